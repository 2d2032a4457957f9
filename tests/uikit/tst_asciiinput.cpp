#include "asciiinputwidget.h"

#include "vxi18nutil.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

class TstAsciiInput : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void pressEmits();
    void rightPressEmitsNothing();
    void tabs();
};

void TstAsciiInput::names_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("NUL") << 0 << "NUL";
    QTest::newRow("US") << 31 << "US";
    QTest::newRow("blank") << 32 << " ";
    QTest::newRow("digit") << 0x30 << "0";
    QTest::newRow("DEL") << 127 << "DEL";
    QTest::newRow("128 blank") << 128 << " ";
    QTest::newRow("159 blank") << 159 << " ";
    QTest::newRow("y diaeresis") << 255 << QString(QChar(0xFF));
}

void TstAsciiInput::names()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    AsciiInputWidget w;
    AsciiItem *item = w.item(code);
    QVERIFY(item);
    QCOMPARE(item->code(), code);
    QCOMPARE(item->name(), name);
    QVERIFY(item->text().isEmpty());
    QVERIFY(!item->isCheckable());
}

void TstAsciiInput::pressEmits()
{
    AsciiInputWidget w;
    w.resize(900, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy spy(&w, &AsciiInputWidget::clicked);
    QTest::mouseClick(w.item(0), Qt::LeftButton);
    QTest::mouseClick(w.item(65), Qt::LeftButton);
    QTest::mouseClick(w.item(65), Qt::LeftButton);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(2).at(0).toInt(), 65);
    w.item(127)->grab(); // paints name over code without trouble
}

void TstAsciiInput::rightPressEmitsNothing()
{
    AsciiInputWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy spy(&w, &AsciiInputWidget::clicked);
    QTest::mouseClick(w.item(10), Qt::RightButton);
    QCOMPARE(spy.count(), 0);
}

void TstAsciiInput::tabs()
{
    AsciiInputWidget w;
    w.resize(900, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.tab(0)->text(), QString("ASCII"));
    QCOMPARE(w.tab(1)->text(), VXI18nUtil::translate("#IDS_ASCII_Ex"));
    QVERIFY(w.page(0)->isVisible() && !w.page(1)->isVisible());
    QTest::mouseClick(w.tab(0), Qt::LeftButton);
    QVERIFY(w.page(0)->isVisible() && w.tab(0)->isChecked());
    QTest::mouseClick(w.tab(1), Qt::LeftButton);
    QVERIFY(!w.page(0)->isVisible() && w.page(1)->isVisible());
    QSignalSpy spy(&w, &AsciiInputWidget::clicked);
    QTest::mouseClick(w.item(200), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 200);
    QTest::mouseClick(w.tab(0), Qt::LeftButton);
    QVERIFY(w.page(0)->isVisible() && !w.page(1)->isVisible());
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstAsciiInput)
#include "tst_asciiinput.moc"
