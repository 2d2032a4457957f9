/*
 * Checks the looks and values of a checkable navigation button and of the widgets that show a test
 * result with its statistics. Colours are tested by rendering a widget into an image and reading
 * single pixels, so the sampled positions depend on the sizes set just before. The statistics are
 * read from the labels' rich text, where a number is matched together with the markup around it.
 */
#include "navbutton.h"
#include "resultstatewidgetex.h"

#include "uikit_testutil.h"
#include "vxi18nutil.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TstNavButtonResults : public QObject
{
    Q_OBJECT
private slots:
    void navLooks_data();
    void navLooks();
    void navBrushWins();
    void navHoverFollowsMouse();
    void resultStates_data();
    void resultStates();
    void statistics_data();
    void statistics();
    void statisticsNoOverflow();
    void resetButton();
};

void TstNavButtonResults::navLooks_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("line");
    QTest::newRow("normal") << false << false << QColor(230, 230, 230) << false;
    QTest::newRow("hovered") << false << true << QColor(130, 130, 130) << false;
    QTest::newRow("selected") << true << false << QColor(80, 80, 80) << true;
    // When both states apply, the checked colour is used and the hover colour ignored.
    QTest::newRow("selected wins over hover") << true << true << QColor(80, 80, 80) << true;
}

void TstNavButtonResults::navLooks()
{
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(QColor, background);
    QFETCH(bool, line);
    NavButton b;
    b.setText("Network");
    b.resize(b.sizeHint());
    QCOMPARE(b.size(), QSize(100, 30));
    QVERIFY(b.isCheckable());
    b.setChecked(checked);
    if (hovered) {
        // The event is sent directly, so the hovered look does not depend on where the real mouse
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&b, &enter);
    }
    const QImage img = grabImage(&b);
    // Compares two booleans, so one line covers both cases: the marker colour must be there when
    // line is true and missing when it is false.
    QCOMPARE(img.pixelColor(60, 3), background);
    // The marker line is 5 px on the left edge (centred on x = 0: pixels 0 and 1 drawn).
    QCOMPARE(img.pixelColor(1, 15) == QColor(0, 187, 158), line);
    // Holds for all rows and limits the marker's width: at x = 8 it must have ended.
    QVERIFY(img.pixelColor(8, 15) != QColor(0, 187, 158));
}

// A brush for the normal state beats the normal colour, even one set later. It does not reach the
// checked state, which uses its own colour.
void TstNavButtonResults::navBrushWins()
{
    NavButton b;
    b.resize(100, 30);
    b.setNormalBgBrush(QBrush(QColor(1, 2, 3)));
    QCOMPARE(grabImage(&b).pixelColor(50, 3), QColor(1, 2, 3));
    b.setNormalBgColor(QColor(9, 9, 9)); // the brush still wins
    QCOMPARE(grabImage(&b).pixelColor(50, 3), QColor(1, 2, 3));
    b.setChecked(true);
    b.setCheckedBgColor(QColor(10, 20, 30));
    QCOMPARE(grabImage(&b).pixelColor(50, 3), QColor(10, 20, 30));
}

void TstNavButtonResults::navHoverFollowsMouse()
{
    NavButton b;
    b.resize(100, 30);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&b, &enter);
    QVERIFY(b.isHovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &leave);
    QVERIFY(!b.isHovered());
    // A click on the unchecked button checks it, as for any checkable button.
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(b.isChecked());
}

void TstNavButtonResults::resultStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::newRow("not run") << -1 << ":/res/images/run_bk_notrun.svg"
                             << VXI18nUtil::translate("#IDS_NotRunning");
    QTest::newRow("ng") << 0 << ":/res/images/run_bk_ng.svg" << "NG";
    QTest::newRow("ok") << 1 << ":/res/images/run_bk_ok.svg" << "OK";
    // Only -1 and 0 have a meaning of their own in these rows; 2 is shown like 1.
    QTest::newRow("other is ok") << 2 << ":/res/images/run_bk_ok.svg" << "OK";
}

void TstNavButtonResults::resultStates()
{
    QFETCH(int, state);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    ResultStateWidgetEx w;
    w.resize(110, 120);
    w.setState(state);
    QCOMPARE(w.picturePath(), picture);
    QCOMPARE(w.stateText(), text);
    // The path starts with ":/", so this shows that the picture is built into the program's
    // resources under that name.
    QVERIFY(QFile::exists(picture));
    const QImage img = grabImage(&w);
    QVERIFY(img.pixelColor(55, 20).alpha() > 0); // the picture was drawn
    QCOMPARE(w.sizeHint(), QSize(80, 30));
    if (state == -1) {
        // The white state text lies whole inside the tile, however long it is.
        int left = img.width(), right = -1;
        for (int y = img.height() - 50; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Looks for nearly white pixels in the lowest 50 rows, where the text is drawn.
                // The limit of 250 leaves out the greyer pixels of smoothed letter edges.
                if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        QVERIFY(right >= 0);
        // Two columns must stay free on each side. In an image 110 pixels wide the text may reach
        // from 2 to 107.
        QVERIFY2(left >= 2 && right <= img.width() - 3, qPrintable(QString("%1..%2").arg(left).arg(right)));
    }
}

void TstNavButtonResults::statistics_data()
{
    QTest::addColumn<int>("ok");
    QTest::addColumn<int>("ng");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rate");
    // Without any result there is nothing to divide by, so the rate is "--" and not a percentage.
    QTest::newRow("nothing") << 0 << 0 << "0" << "--";
    // A full score is written without decimals, while other rates have two: 1 of 3 gives "33.33%"
    // and 0 of 4 gives "0.00%".
    QTest::newRow("all ok") << 3 << 0 << "3" << "100%";
    QTest::newRow("third") << 1 << 2 << "3" << "33.33%";
    QTest::newRow("all ng") << 0 << 4 << "4" << "0.00%";
}

void TstNavButtonResults::statistics()
{
    QFETCH(int, ok);
    QFETCH(int, ng);
    QFETCH(QString, total);
    QFETCH(QString, rate);
    ResultStaticsWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.updateState(1, ok, ng);
    QCOMPARE(w.stateWidget()->state(), 1);
    // The markup on both sides pins the whole number, so a total of 3 is not found inside 33.
    QVERIFY(w.totalLabel()->text().contains(QString("'>%1</b>").arg(total)));
    QVERIFY(w.totalLabel()->text().contains(VXI18nUtil::translate("#IDS_Format_Total")));
    QVERIFY(w.ngLabel()->text().contains(QString("'>%1</b>").arg(ng)));
    QVERIFY(w.rateLabel()->text().contains(QString("'>%1</b>").arg(rate)));
    // A new title also resets the results: the state returns to -1 and the rate to "--".
    w.setTitleText("Solution A");
    QCOMPARE(w.titleLabel()->text(), QString("Solution A"));
    QCOMPARE(w.stateWidget()->state(), -1);
    QVERIFY(w.rateLabel()->text().contains("'>--</b>"));
}

// INT_MAX + 1 = 2147483648 does not fit a 32-bit int, so the total must be added in a wider type.
void TstNavButtonResults::statisticsNoOverflow()
{
    ResultStaticsWidget w;
    w.updateState(1, INT_MAX, 1);
    QVERIFY(w.totalLabel()->text().contains("'>2147483648</b>"));
    // One failure among so many rounds up to "100.00%". It keeps its decimals and so still differs
    // from the "100%" of a run without failures.
    QCOMPARE(ResultStaticsWidget::rateText(INT_MAX, qint64(INT_MAX) + 1), QString("100.00%"));
    QVERIFY(w.rateLabel()->text().contains("'>100.00%</b>"));
}

void TstNavButtonResults::resetButton()
{
    ResultStaticsWidget w;
    w.resize(500, 150);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The button is 24 px wide and sits 12 px from the right edge, so its left is at width - 36,
    // for example 464 in a widget 500 px wide.
    QCOMPARE(w.resetButton()->geometry(), QRect(w.width() - 36, 12, 24, 24));
    w.resize(w.width() + 300, 150);
    // After widening, the button must have moved along with the right edge. The wait allows for a
    // layout that is done through the event loop.
    QTRY_COMPARE(w.resetButton()->geometry(), QRect(w.width() - 36, 12, 24, 24));
    QCOMPARE(w.resetButton()->toolTip(), VXI18nUtil::translate("#IDS_Reset"));
    QSignalSpy reset(&w, &ResultStaticsWidget::reset);
    QTest::mouseClick(w.resetButton(), Qt::LeftButton);
    QCOMPARE(reset.count(), 1);
}

#include "vxtestregistry.h"
// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// its meta-object code has to be compiled together with it.
VX_TEST_MAIN(TstNavButtonResults)
#include "tst_navbutton_results.moc"
