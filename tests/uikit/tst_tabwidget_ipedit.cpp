/*
 * Checks a tab widget that sizes its tabs for bold text, and an IPv4 input made of four line
 * edits. Address values come in two ways: keys and pastes arrive at a single field and meet its
 * limits, while setText takes a whole address or nothing. The table-driven tests read their rows
 * from the slot of the same name ending in _data. Tests that check focus show and activate the
 * widget first.
 */
#include "ipeditwidget.h"
#include "tabwidgetex.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TstTabWidgetIpEdit : public QObject
{
    Q_OBJECT
private slots:
    void tabWidth();
    void typingMovesFocus();
    void dotKey();
    void octetLimits_data();
    void octetLimits();
    void setText_data();
    void setText();
    void emptyFields();
    void paste_data();
    void paste();
    void enabledStyle();
};

void TstTabWidgetIpEdit::tabWidth()
{
    TabWidgetEx tabs;
    const QString caption = "Performance analysis";
    tabs.addTab(new QWidget, caption);
    tabs.addTab(new QWidget, "x");
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QFont bold = tabs.tabBar()->font();
    bold.setWeight(QFont::Bold);
    // The tab has to hold its caption in bold with 10 pixels to spare, so that the text is not cut
    // when drawn bold.
    const int boldWidth = QFontMetrics(bold).horizontalAdvance(caption) + 10;
    QVERIFY(tabs.tabBar()->tabRect(0).width() >= boldWidth);
    // tabSizeHint is protected in QTabBar; the using declaration opens it, so that a stock bar can
    // supply the expected height.
    struct PlainBar : QTabBar
    {
        using QTabBar::tabSizeHint;
    } plain;
    plain.addTab(caption);
    QCOMPARE(tabs.tabBar()->tabRect(0).height(), plain.tabSizeHint(0).height());
}

void TstTabWidgetIpEdit::typingMovesFocus()
{
    IpEditWidget ip;
    ip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ip));
    // hasFocus is true only inside the active window, so the focus checks depend on this.
    QApplication::setActiveWindow(&ip);
    ip.setFocusFirst();
    QTRY_VERIFY(ip.field(0)->hasFocus());
    // The third digit completes the field and moves the focus on without a dot.
    QTest::keyClicks(ip.field(0), "192");
    QVERIFY(ip.field(1)->hasFocus());
    ip.field(1)->setText("55");
    // With "55" selected, the typed digit replaces it and leaves a single "0" instead of adding to
    // the old text.
    ip.field(1)->selectAll();
    QTest::keyClicks(ip.field(1), "0");
    QVERIFY(ip.field(1)->hasFocus()); // one digit: stays until a dot
    QTest::keyClick(ip.field(1), Qt::Key_Period);
    QVERIFY(ip.field(2)->hasFocus());
    // The dot moved the focus but was not entered as text.
    QCOMPARE(ip.field(1)->text(), QString("0"));
}

void TstTabWidgetIpEdit::dotKey()
{
    IpEditWidget ip;
    ip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ip));
    QApplication::setActiveWindow(&ip);
    ip.field(2)->setFocus();
    QTRY_VERIFY(ip.field(2)->hasFocus());
    QTest::keyClick(ip.field(2), Qt::Key_Period); // empty: nothing moves
    QVERIFY(ip.field(2)->hasFocus());
    QVERIFY(ip.field(2)->text().isEmpty());
    // QTest sends keys straight to the given widget, so this field takes the digit before it has
    // the focus.
    QTest::keyClicks(ip.field(3), "7");
    ip.field(3)->setFocus();
    QTest::keyClick(ip.field(3), Qt::Key_Period); // last field: no next one
    QVERIFY(ip.field(3)->hasFocus());
    QCOMPARE(ip.field(3)->text(), QString("7"));
}

void TstTabWidgetIpEdit::octetLimits_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // "2" and "25" pass, but "256" exceeds 255, so the last digit is refused and "25" remains.
    QTest::newRow("256 refused at third digit") << false << 1 << "256" << "25";
    QTest::newRow("255 kept") << false << 1 << "255" << "255";
    QTest::newRow("leading zero refused") << false << 1 << "01" << "0";
    QTest::newRow("host mode refuses 0") << true << 0 << "0" << "";
    // Host mode allows 1 to 223 in the first field: "22" is in range, and the 4 that would make
    // 224 is refused.
    QTest::newRow("host mode refuses 224") << true << 0 << "224" << "22";
    QTest::newRow("host mode takes 223") << true << 0 << "223" << "223";
    QTest::newRow("host mode only first field") << true << 1 << "0" << "0";
}

void TstTabWidgetIpEdit::octetLimits()
{
    QFETCH(bool, host);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    IpEditWidget ip;
    if (host)
        ip.setHostAddressMode();
    ip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ip));
    // All the keys go to this one field, even if completing it moves the focus on.
    QTest::keyClicks(ip.field(field), typed);
    QCOMPARE(ip.field(field)->text(), kept);
}

void TstTabWidgetIpEdit::setText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("changes");
    // The last column counts valueChanged signals: four empty fields filled make four.
    QTest::newRow("valid") << "10.0.0.1" << "10.0.0.1" << 4;
    // A bad address is refused as a whole; the valid leading parts are not stored either.
    QTest::newRow("three parts") << "10.0.1" << "0.0.0.0" << 0;
    QTest::newRow("part above 255") << "10.0.0.256" << "0.0.0.0" << 0;
    QTest::newRow("letters") << "a.b.c.d" << "0.0.0.0" << 0;
    // Typing refuses a second digit after 0, but setText accepts the part and keeps its zero.
    QTest::newRow("leading zero kept as written") << "010.0.0.1" << "010.0.0.1" << 4;
}

void TstTabWidgetIpEdit::setText()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, changes);
    IpEditWidget ip;
    QSignalSpy spy(&ip, &IpEditWidget::valueChanged);
    ip.setText(text);
    QCOMPARE(ip.text(), result);
    QCOMPARE(spy.count(), changes);
    // Only changed fields report.
    if (changes) {
        spy.clear();
        QStringList parts = text.split('.');
        parts[3] = "9";
        ip.setText(parts.join('.'));
        QCOMPARE(spy.count(), 1);
        ip.setText(parts.join('.'));
        QCOMPARE(spy.count(), 1);
    }
}

void TstTabWidgetIpEdit::emptyFields()
{
    IpEditWidget ip;
    QCOMPARE(ip.text(), QString("0.0.0.0"));
    QVERIFY(!ip.isValid());
    ip.setText("1.2.3.4");
    QVERIFY(ip.isValid());
    ip.field(2)->clear();
    QVERIFY(!ip.isValid());
    // An empty field reads as 0 in text(), so only isValid() tells a missing part from a typed
    // zero.
    QCOMPARE(ip.text(), QString("1.2.0.4"));
    QCOMPARE(ip.sizeHint(), QSize(165, 25));
}

void TstTabWidgetIpEdit::paste_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field2");
    // A full address pasted into field 2 is spread over all four fields, so field 2 ends with "5",
    // not with the whole text.
    QTest::newRow("address") << "172.16.5.20" << "172.16.5.20" << "5";
    // Four parts are treated as an address; 999 is out of range, so nothing is filled in.
    QTest::newRow("four parts invalid") << "999.1.1.1" << "0.0.0.0" << "";
    // Text that is not an address pastes like ordinary input, into the focused field alone.
    QTest::newRow("plain number pastes") << "42" << "0.0.42.0" << "42";
    QTest::newRow("two parts refused by validator") << "1.2" << "0.0.0.0" << "";
}

void TstTabWidgetIpEdit::paste()
{
    QFETCH(QString, clip);
    QFETCH(QString, text);
    QFETCH(QString, field2);
    IpEditWidget ip;
    ip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ip));
    QApplication::clipboard()->setText(clip);
    ip.field(2)->setFocus();
    QTest::keySequence(ip.field(2), QKeySequence::Paste);
    QCOMPARE(ip.text(), text);
    QCOMPARE(ip.field(2)->text(), field2);
}

void TstTabWidgetIpEdit::enabledStyle()
{
    IpEditWidget ip;
    ip.setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!ip.field(i)->isEnabled());
        QVERIFY(ip.field(i)->styleSheet().contains("#dbdbdb"));
    }
    ip.setEnabled(true);
    QVERIFY(ip.field(0)->isEnabled());
    QVERIFY(ip.field(0)->styleSheet().contains("#000000"));
    // Read back right after the call on a widget that was never shown, so the height cannot wait
    // for a later layout pass.
    ip.setEditHeight(30);
    QCOMPARE(ip.field(3)->height(), 30);
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstTabWidgetIpEdit)
#include "tst_tabwidget_ipedit.moc"
