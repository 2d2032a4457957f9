/*
 * Exercises three container widgets and a progress bar by building them on the stack, driving them
 * and reading the result back from their layouts, button group or painted pixels. Each test makes
 * its own widgets, so no state passes between slots. Tests that depend on real geometry show the
 * widget and wait for exposure first, and those where the layout settles later use the QTRY
 * macros. Grid tests need no window, since cell positions are known as soon as the widgets are
 * set.
 */
#include "listingoptions.h"
#include "overlayscrollarea.h"
#include "panelwidget.h"
#include "progresswidget.h"
#include "uikit_testutil.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TstPanels : public QObject
{
    Q_OBJECT
private slots:
    void listingExclusiveAndCentred();
    void listingClearAndBadModes();
    // Qt Test pairs this with panelGrid by name and runs panelGrid once for each row, so the two
    // have to be renamed together.
    void panelGrid_data();
    void panelGrid();
    void panelFewWidgetsAndColumns();
    void panelClearDeletes();
    void progressTrack();
    void overlayKeepsFullWidth();
};

void TstPanels::listingExclusiveAndCentred()
{
    ListingOptions opts;
    opts.setLayoutMode(1);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString("page %1").arg(i));
        b->setFixedHeight(30);
        opts.addButton(b, i);
        buttons << b;
    }
    // A null button has to be tolerated; the clicks and the checked id below are tested with it
    // already offered.
    opts.addButton(nullptr, 9);
    opts.resize(300, 200);
    opts.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opts));
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QVERIFY(buttons[1]->isChecked());
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QVERIFY(buttons[2]->isChecked() && !buttons[1]->isChecked() && !buttons[0]->isChecked());
    QCOMPARE(opts.buttonGroup()->checkedId(), 2);
    // Centred between the spacers, then at the left once they are gone.
    const int centredX = buttons[0]->mapTo(&opts, QPoint()).x();
    // The buttons share a 300 px wide widget, so a left edge beyond 50 can only come from the
    // space in front of them.
    QVERIFY(centredX > 50);
    opts.removeSpacers();
    QTRY_VERIFY(buttons[0]->mapTo(&opts, QPoint()).x() < centredX);
}

void TstPanels::listingClearAndBadModes()
{
    ListingOptions opts;
    opts.setLayoutMode(0);
    // QPointer turns null when its button dies, so the later delete of b is harmless whether or
    // not b still exists.
    QPointer<QPushButton> a = new QPushButton("a");
    QPointer<QPushButton> b = new QPushButton("b");
    opts.addButton(a, 1);
    opts.addButton(b, 2);
    delete a; // the owner deletes some buttons itself
    opts.clearButtons();
    // One button was deleted behind the widget's back and one is alive; clearing has to cope with
    // both and leave neither in the group nor in the layout.
    QVERIFY(opts.buttonGroup()->buttons().isEmpty());
    QCOMPARE(opts.innerLayout()->indexOf(b), -1);
    delete b;
    auto *c = new QPushButton("c");
    opts.addButton(c, 3);
    QCOMPARE(opts.buttons().size(), 1);

    ListingOptions bad;
    // Mode 5 gives no inner layout, and every call after it has to do nothing. The parent passed
    // to each child owns it, since no layout takes it in.
    bad.setLayoutMode(5);
    auto *d = new QPushButton("d", &bad);
    bad.addButton(d, 1);
    bad.addWidget(new QLabel("x", &bad));
    bad.removeSpacers();
    bad.setSpacing(3);
    QVERIFY(!bad.innerLayout());
    QVERIFY(!d->isCheckable());
}

void TstPanels::panelGrid_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("singleAt");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<QPoint>>("cells"); // (row, column) of each widget
    QTest::newRow("five in three") << 3 << 5 << -1 << 2
                                   << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    // With 3 columns, widgets 0 and 1 start row 0, widget 2 takes all of row 1, and 3 and 4 go on
    // in row 2: three rows, although five widgets would otherwise fit in two.
    QTest::newRow("single third") << 3 << 5 << 2 << 3
                                  << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}};
    QTest::newRow("single first") << 2 << 3 << 0 << 2
                                  << QList<QPoint>{{0, 0}, {1, 0}, {1, 1}};
    // Four widgets fill two rows of two exactly, and no empty third row may be counted.
    QTest::newRow("exact rows") << 2 << 4 << -1 << 2
                                << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
}

void TstPanels::panelGrid()
{
    QFETCH(int, columns);
    QFETCH(int, count);
    QFETCH(int, singleAt);
    QFETCH(int, rows);
    QFETCH(QList<QPoint>, cells);
    PanelWidget panel;
    panel.setColumnCount(columns);
    QList<QWidget *> widgets;
    for (int i = 0; i < count; ++i) {
        auto *w = new QLabel(QString::number(i));
        // The mark is a dynamic property on the widget, so it has to be set before the panel lays
        // the widgets out.
        if (i == singleAt)
            w->setProperty("singlerow", true);
        widgets << w;
    }
    QCOMPARE(panel.setWidgets(widgets, true), rows);
    for (int i = 0; i < count; ++i) {
        int r, c, rs, cs;
        panel.grid()->getItemPosition(panel.grid()->indexOf(widgets[i]), &r, &c, &rs, &cs);
        QCOMPARE(QPoint(r, c), cells[i]);
        QCOMPARE(cs, i == singleAt ? columns : 1);
    }
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
}

void TstPanels::panelFewWidgetsAndColumns()
{
    PanelWidget panel;
    panel.setColumnCount(4);
    // Zero and negative counts are ignored, which keeps the 4 set before.
    panel.setColumnCount(0);
    panel.setColumnCount(-2);
    QCOMPARE(panel.columnCount(), 4);
    // Two widgets leave a four-column row part empty; an expanding spacer in the last column, 3,
    // takes up the rest.
    QCOMPARE(panel.setWidgets({new QLabel("a"), new QLabel("b")}), 1);
    QLayoutItem *spacer = nullptr;
    for (int i = 0; i < panel.grid()->count(); ++i) {
        int r, c, rs, cs;
        panel.grid()->getItemPosition(i, &r, &c, &rs, &cs);
        if (panel.grid()->itemAt(i)->spacerItem() && r == 0 && c == 3)
            spacer = panel.grid()->itemAt(i);
    }
    QVERIFY(spacer);
    QCOMPARE(spacer->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void TstPanels::panelClearDeletes()
{
    PanelWidget panel;
    panel.setColumnCount(2);
    QPointer<QLabel> a = new QLabel("a");
    QPointer<QLabel> child = new QLabel("child", a);
    panel.setWidgets({a, new QLabel("b")}, true);
    panel.setWidgets({new QLabel("c")});
    // No event loop runs between setWidgets and this check, so the old widgets have to be deleted
    // at once, not with deleteLater. The child goes with its parent.
    QVERIFY(a.isNull());
    QVERIFY(child.isNull());
    int spacers = 0;
    for (int i = 0; i < panel.grid()->count(); ++i)
        if (panel.grid()->itemAt(i)->spacerItem())
            ++spacers;
    QCOMPARE(spacers, 1); // only the new horizontal one
}

void TstPanels::progressTrack()
{
    ProgressWidget bar;
    bar.resize(200, 20);
    bar.setProgressColor(QColor(255, 0, 0));
    bar.setBackgroundColor(QColor(0, 0, 255));
    QCOMPARE(bar.progressColor(), QColor(255, 0, 0));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.delegate()->setOffset(0.25); // segment from 2 * 200 * 0.25 - 100 = 0 to 100
    QImage img = grabImage(&bar);
    // Row 10 is on the track. The segment ends at x 100, so x 50 shows the progress colour and x
    // 150 the background.
    QCOMPARE(img.pixelColor(50, 10), QColor(255, 0, 0));
    QCOMPARE(img.pixelColor(150, 10), QColor(0, 0, 255));
    QVERIFY(img.pixelColor(50, 2) != QColor(255, 0, 0)); // outside the 6 px track
    bar.setEnabled(false);
    img = grabImage(&bar);
    // Disabled, the bar draws no segment: the pixel that was red now shows the background.
    QCOMPARE(img.pixelColor(50, 10), QColor(0, 0, 255));
}

void TstPanels::overlayKeepsFullWidth()
{
    OverlayScrollArea area;
    auto *content = new QWidget;
    content->setMinimumHeight(2000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_VERIFY(area.verticalScrollBar()->isVisible());
    area.resize(301, 200); // margins follow the next resize
    // The bar's width counts zero times: although visible, it takes nothing from the viewport,
    // which loses only the frame on both sides.
    QTRY_COMPARE(area.viewport()->width(), area.width() - 2 * area.frameWidth()
                                               + 0 * area.verticalScrollBar()->width());
    QCOMPARE(area.style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents), 0);
}

#include "vxtestregistry.h"
// The Q_OBJECT class is defined in a source file, so its moc output is included at the end, after
// the class.
VX_TEST_MAIN(TstPanels)
#include "tst_panels.moc"
