#include "comboboxex.h"
#include "multiselectcombobox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QItemDelegate>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TstComboBoxes : public QObject
{
    Q_OBJECT
private slots:
    void wheelChangesNothing();
    void textsWithSeparator();
    void singleSelection();
    void multiSelection();
    void setSelectedIdsSingle();
    void search_data();
    void search();
    void elidedDisplay();
    void popupOpensAndCloses();
    void plainPopupRows();
    void sheetFontBeforePopup();

private:
    static QCheckBox *box(MultiSelectComboBox &c, int row)
    {
        return qobject_cast<QCheckBox *>(c.listWidget()->itemWidget(c.listWidget()->item(row)));
    }
};

void TstComboBoxes::wheelChangesNothing()
{
    QScrollArea area;
    auto *content = new QWidget;
    auto *lay = new QVBoxLayout(content);
    auto *plain = new ComboBoxEx;
    plain->addItems({"a", "b", "c"});
    plain->setCurrentIndex(1);
    auto *multi = new MultiSelectComboBox;
    multi->addItem("1", "one");
    lay->addWidget(plain);
    lay->addWidget(multi);
    lay->addSpacing(2000);
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.verticalScrollBar()->setValue(0);
    for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(multi)}) {
        const QPoint at = w->rect().center();
        QWheelEvent ev(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &ev);
        QVERIFY(ev.isAccepted()); // swallowed: the page does not scroll either
    }
    QCOMPARE(plain->currentIndex(), 1);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    QVERIFY(multi->selectedIds().isEmpty());
}

void TstComboBoxes::textsWithSeparator()
{
    MultiSelectComboBox c;
    c.setSingleSelection(false);
    c.addItem("r1", "a;b");
    c.addItem("r2", "c");
    QSignalSpy spy(&c, &MultiSelectComboBox::selectionChanged);
    box(c, 1)->setChecked(true);
    box(c, 2)->setChecked(true);
    // One row, one text: a ";" inside a row's text does not split it.
    QCOMPARE(c.selectedIds(), QStringList({"r1", "r2"}));
    QCOMPARE(c.selectedTexts(), QStringList({"a;b", "c"}));
    QCOMPARE(c.displayField()->toolTip(), QString("a;b;c"));
    QCOMPARE(spy.last().at(1).toStringList(), QStringList({"a;b", "c"}));
    QCOMPARE(c.selectedItems().value("r1").toString(), QString("a;b"));
}

void TstComboBoxes::singleSelection()
{
    MultiSelectComboBox c;
    c.addItem("r1", "first");
    c.addItem("r2", "second", 42);
    QCOMPARE(box(c, 2)->property("DATA").toInt(), 42);
    QVERIFY(!box(c, 1)->property("DATA").isValid());
    box(c, 1)->setChecked(true);
    QSignalSpy spy(&c, &MultiSelectComboBox::selectionChanged);
    box(c, 2)->setChecked(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), QStringList({"r2"}));
    QCOMPARE(c.displayField()->text(), QString("second"));
    QVERIFY(!box(c, 1)->isChecked());
    box(c, 2)->setChecked(false);
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(1).at(0).toStringList().isEmpty());
    QVERIFY(spy.at(1).at(1).toStringList().isEmpty());
    QVERIFY(c.displayField()->text().isEmpty());
    QVERIFY(c.selectedTexts().isEmpty());
}

void TstComboBoxes::multiSelection()
{
    MultiSelectComboBox c;
    c.setSingleSelection(false);
    for (int i = 1; i <= 3; ++i)
        c.addItem(QString("r%1").arg(i), QString("t%1").arg(i));
    c.setSelectedIds({"r3", "r1"});
    QCOMPARE(c.selectedIds(), QStringList({"r1", "r3"}));
    QCOMPARE(c.displayField()->text(), QString("t1;t3"));
    // Clicking a popup row toggles it; the search row does nothing.
    c.itemClicked(2);
    QCOMPARE(c.selectedIds(), QStringList({"r1", "r2", "r3"}));
    c.itemClicked(0);
    QCOMPARE(c.selectedIds().size(), 3);
    c.clearSelection();
    QVERIFY(c.selectedIds().isEmpty());
    QVERIFY(c.displayField()->text().isEmpty());
}

void TstComboBoxes::setSelectedIdsSingle()
{
    MultiSelectComboBox c;
    c.addItem("r1", "a");
    c.addItem("r2", "b");
    c.addItem("r3", "c");
    c.setSelectedIds({"r3", "r1"});
    QCOMPARE(c.selectedIds(), QStringList({"r3"}));
    c.setSelectedIds({"R2"}); // exact, case-sensitive
    QCOMPARE(c.selectedIds(), QStringList({"r3"}));
}

void TstComboBoxes::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("hidden");
    QTest::newRow("lower finds upper") << "abc" << QList<bool>{false, true, false};
    QTest::newRow("empty shows all") << "" << QList<bool>{false, false, false};
    QTest::newRow("no match") << "zzz" << QList<bool>{true, true, true};
}

void TstComboBoxes::search()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, hidden);
    MultiSelectComboBox c;
    c.addItem("1", "XABCX");
    c.addItem("2", "other");
    c.addItem("3", "abc");
    c.searchField()->setText("o");
    c.searchField()->setText(text);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(c.listWidget()->item(i + 1)->isHidden(), hidden.at(i));
    c.setSearchHidden(true);
    QVERIFY(c.listWidget()->item(0)->isHidden());
    c.setSearchHidden(false);
    QVERIFY(!c.listWidget()->item(0)->isHidden());
    // Qt fades the clear button with a parentless animation that frees itself only when it
    // ends, never when its button dies first: the box outlives the fade.
    auto *clear = c.searchField()->findChild<QToolButton *>();
    QVERIFY(clear);
    QTRY_COMPARE(clear->property("opacity").toReal(), text.isEmpty() ? 0.0 : 1.0);
}

void TstComboBoxes::elidedDisplay()
{
    MultiSelectComboBox c;
    c.setSingleSelection(false);
    c.setElideWidth(200);
    const QString longText(80, QChar('W'));
    c.addItem("1", longText);
    c.addItem("2", "second");
    QVERIFY(box(c, 1)->text() != longText);
    QCOMPARE(box(c, 1)->toolTip(), longText);
    box(c, 1)->setChecked(true);
    box(c, 2)->setChecked(true);
    const QString joined = longText + ";second";
    const QFontMetrics fm(c.displayField()->font());
    QCOMPARE(c.displayField()->text(), fm.elidedText(joined, Qt::ElideRight, 170));
    QVERIFY(fm.horizontalAdvance(c.displayField()->text()) <= 170);
    QCOMPARE(c.displayField()->toolTip(), joined);
}

void TstComboBoxes::popupOpensAndCloses()
{
    QWidget host;
    auto *lay = new QVBoxLayout(&host);
    auto *c = new MultiSelectComboBox;
    c->addItem("1", "one");
    lay->addWidget(c);
    host.resize(300, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(c->displayField(), Qt::LeftButton);
    QTRY_VERIFY(c->view()->isVisible());
    QCursor::setPos(host.mapToGlobal(QPoint(280, 290)));
    QTest::mouseClick(c->displayField(), Qt::LeftButton);
    QTRY_VERIFY(!c->view()->isVisible());
    // A disabled box does not open.
    c->setEnabled(false);
    QTest::mouseClick(c->displayField(), Qt::LeftButton);
    QVERIFY(!c->view()->isVisible());
}

// The popup's list is made when it first opens, with styled rows as wide as the widest text;
// a delegate the box's user set is kept.
void TstComboBoxes::plainPopupRows()
{
    for (const bool own : {false, true}) {
        QWidget host;
        auto *lay = new QVBoxLayout(&host);
        auto *c = new ComboBoxEx;
        c->addItems({"a", "a much longer option text", "b"});
        lay->addWidget(c);
        host.resize(300, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!c->findChild<QAbstractItemView *>());
        auto *mine = own ? new QItemDelegate(c) : nullptr;
        if (mine)
            c->setItemDelegate(mine);
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        if (own)
            QCOMPARE(c->itemDelegate(), mine);
        else
            QVERIFY(qobject_cast<QStyledItemDelegate *>(c->itemDelegate()));
        const int widest = QFontMetrics(c->font()).horizontalAdvance("a much longer option text");
        QCOMPARE(c->view()->minimumWidth(), widest + 15);
        c->hidePopup();
        QTRY_VERIFY(!c->view()->isVisible());
    }
}

// A font the style sheet gives the box at polish does not make the popup; the box is sized by
// that font as a box given it directly, and the popup shows it when it opens and after later
// changes.
void TstComboBoxes::sheetFontBeforePopup()
{
    // The application's sheet, as the studio sets it: a widget's own sheet restyles its children.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet("QComboBox{font-size:23px;}");
    const auto restore = qScopeGuard([&] { qApp->setStyleSheet(before); });
    // Made on its page, as the pages make it: a box moved under another parent is restyled.
    QWidget host;
    auto *lay = new QVBoxLayout(&host);
    auto *c = new ComboBoxEx(&host);
    c->addItems({"a", "a much longer option text"});
    lay->addWidget(c);
    host.resize(500, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(c->font().pixelSize(), 23);
    QVERIFY(!c->findChild<QAbstractItemView *>());

    QWidget plainHost;
    auto *plain = new QComboBox(&plainHost);
    plain->addItems({"a", "a much longer option text"});
    plain->ensurePolished();
    QCOMPARE(c->sizeHint(), plain->sizeHint());
    QCOMPARE(c->minimumSizeHint(), plain->minimumSizeHint());

    c->showPopup();
    QTRY_VERIFY(c->view()->isVisible());
    // The popup holds the box's font as Qt's own path gives it, the list under it included.
    QCOMPARE(c->view()->window()->font().pixelSize(), 23);
    QCOMPARE(c->view()->window()->font(), plain->view()->window()->font());
    QCOMPARE(c->view()->font(), plain->view()->font());
    c->hidePopup();
    QTRY_VERIFY(!c->view()->isVisible());
    QFont bigger = c->font();
    bigger.setPixelSize(31);
    c->setFont(bigger);
    QCOMPARE(c->view()->window()->font().pixelSize(), 31);
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstComboBoxes)
#include "tst_comboboxes.moc"
