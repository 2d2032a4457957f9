// The key table: key codes from left presses with the latched modifiers, both pages from
// one table, presses that must not emit, the latch across page switches and hide/show, and
// the focus staying in the field being filled.
#include "dataformattest.h"
#include "keyboardwidget.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

class TstKeyboardWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { dftest::registerControls(); }
    void codes_data();
    void codes();
    void pressesThatEmitNothing();
    void latchAcrossPagesAndHiding();
    void pagesFromOneTable();
    void focusStaysInTheField();
};

void TstKeyboardWidget::codes_data()
{
    QTest::addColumn<bool>("euro");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("A") << false << QStringList{"1F"} << QStringList{"001F"};
    QTest::newRow("Shift A, then A") << false << QStringList{"2C", "1F", "1F"} << QStringList{"011F", "001F"};
    QTest::newRow("Shift twice") << false << QStringList{"2C", "2C", "1F"} << QStringList{"011F"};
    QTest::newRow("right Shift, left Ctrl, right Alt, F1") << false << QStringList{"39", "3A", "3E", "70"} << QStringList{"1A70"};
    QTest::newRow("left Ctrl, right Alt, Delete") << false << QStringList{"3A", "3E", "4C"} << QStringList{"184C"};
    QTest::newRow("all six, Space") << false << QStringList{"2C", "39", "3C", "3E", "3A", "40", "3D"} << QStringList{"3F3D"};
    QTest::newRow("unnamed key") << false << QStringList{"3B"} << QStringList{"003B"};
    QTest::newRow("main 7 and keypad 7") << false << QStringList{"08", "5B"} << QStringList{"0008", "005B"};
    QTest::newRow("main / and keypad /") << false << QStringList{"37", "5F"} << QStringList{"0037", "005F"};
    QTest::newRow("Euro key left of Enter") << true << QStringList{"2A"} << QStringList{"002A"};
    QTest::newRow("Euro Enter") << true << QStringList{"2C", "2B"} << QStringList{"012B"};
}

void TstKeyboardWidget::codes()
{
    QFETCH(bool, euro);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, codes);
    KeyboardWidget k;
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    if (euro)
        k.euroButton()->click();
    QSignalSpy spy(&k, &KeyboardWidget::clicked);
    for (const QString &n : presses) {
        QPushButton *b = k.key(euro, n);
        QVERIFY2(b, qPrintable(n));
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    QStringList got;
    for (const QList<QVariant> &args : spy) {
        QCOMPARE(args.at(0), args.at(1));
        got << args.at(1).toString();
    }
    QCOMPARE(got, codes);
}

void TstKeyboardWidget::pressesThatEmitNothing()
{
    KeyboardWidget k;
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    QSignalSpy spy(&k, &KeyboardWidget::clicked);
    QPushButton *a = k.key(false, "1F");
    QTest::mousePress(a, Qt::RightButton);
    QTest::mousePress(a, Qt::MiddleButton);
    QTest::mousePress(k.key(false, "2C"), Qt::LeftButton); // a modifier alone
    QTest::mousePress(k.usaButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    // A double click: press, release, then a double-click event; one code.
    const QPoint at = a->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, a->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(a, &e);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString("011F"));
    QVERIFY(!k.key(false, "2A"));
    QVERIFY(!k.key(true, "1D"));
}

void TstKeyboardWidget::latchAcrossPagesAndHiding()
{
    KeyboardWidget k;
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    QSignalSpy spy(&k, &KeyboardWidget::clicked);
    QTest::mousePress(k.key(false, "3A"), Qt::LeftButton); // left Ctrl on the USA page
    k.euroButton()->click();
    QCOMPARE(k.stackedWidget()->currentWidget(), k.euroPage());
    QVERIFY(k.euroButton()->isChecked() && !k.usaButton()->isChecked());
    QTest::mousePress(k.key(true, "2C"), Qt::LeftButton); // left Shift on the Euro page
    k.hide();
    k.show();
    k.usaButton()->click();
    QCOMPARE(k.stackedWidget()->currentWidget(), k.usaPage());
    QTest::mousePress(k.key(false, "1F"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QString("111F"));
}

void TstKeyboardWidget::pagesFromOneTable()
{
    KeyboardWidget k;
    QVERIFY(k.usaButton()->isChecked());
    QCOMPARE(k.stackedWidget()->currentWidget(), k.usaPage());
    for (QWidget *page : {k.usaPage(), k.euroPage()}) {
        const QList<QPushButton *> keys = page->findChildren<QPushButton *>();
        QCOMPARE(keys.size(), 104);
        QSet<QString> numbers;
        for (QPushButton *b : keys) {
            const QString first = b->text().section('\n', 0, 0);
            QVERIFY2(QRegularExpression("^[0-9A-F]{2}$").match(first).hasMatch(), qPrintable(b->text()));
            numbers.insert(first);
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(b->minimumWidth() >= 35 && b->minimumHeight() >= 35);
        }
        QCOMPARE(numbers.size(), 104);
    }
    QCOMPARE(k.key(false, "01")->text(), QString("01\n~"));
    QCOMPARE(k.key(true, "01")->text(), QString("01\n|"));
    QCOMPARE(k.key(true, "1B")->text(), QString::fromUtf8("1B\n\u00c5"));
    QCOMPARE(k.key(false, "3B")->text(), QString("3B\n"));
    QCOMPARE(k.key(false, "2B")->minimumSize(), QSize(90, 35));
    QCOMPARE(k.key(true, "2B")->minimumSize(), QSize(35, 90));
    QCOMPARE(k.key(false, "40")->minimumSize(), QSize(35, 35));
    QCOMPARE(k.key(false, "7C")->minimumSize(), QSize(120, 35));
    QCOMPARE(k.key(true, "2A")->objectName(), QString("BackslashBtn_2"));
    QCOMPARE(k.usaButton()->text(), dftest::tr_("#IDS_Keyboard_USA"));
}

void TstKeyboardWidget::focusStaysInTheField()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *edit = new QLineEdit(&host);
    auto *k = new KeyboardWidget(&host);
    layout->addWidget(edit);
    layout->addWidget(k);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QString last;
    connect(k, &KeyboardWidget::clicked, edit, [&](const QString &, const QString &real) { edit->insert(real); });
    QTest::mouseClick(k->key(false, "1F"), Qt::LeftButton);
    QTest::mouseClick(k->euroButton(), Qt::LeftButton);
    QTest::mouseClick(k->key(true, "2A"), Qt::LeftButton);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QString("001F002A"));
}

DF_TEST_MAIN(TstKeyboardWidget)
#include "tst_keyboardwidget.moc"
