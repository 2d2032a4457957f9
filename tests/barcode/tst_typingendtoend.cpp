// Numbers typed into the advanced page of the fake reader, as a user types them: the reader
// gets the finished number once (after a pause, or on Return), never its first digits; a
// number outside the field's range is refused with the range shown and nothing sent; the
// refusal of an earlier number that arrives while the user types on leaves the typing alone.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "devicefixture.h"
#include "../common/studiopath.h"
#include "vxscreenaudit.h"

#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "mainframe.h"
#include "toastlabel.h"
#include "vxcommoncontrols.h"
#include "vxcontrolbase.h"
#include "vxeditcommit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QWindow>

namespace {

// The sample reader, its scan timeout offered as 0-65535 but refused below 1000, as a
// reader with a lower bound it does not announce does.
QString strictTimeoutTable(const QTemporaryDir &dir)
{
    QFile in(FakeReaderProcess::sampleTable());
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(in.readAll());
    const QString old = QStringLiteral("<CommandName>SCNTMO</CommandName>\n"
                                       "        <SettingsList>0-4000000000</SettingsList>\n"
                                       "        <Default>3000</Default>\n"
                                       "        <Minimum>0</Minimum>\n"
                                       "        <Maximum>4000000000</Maximum>");
    if (!xml.contains(old))
        return QString();
    xml.replace(old, QStringLiteral("<CommandName>SCNTMO</CommandName>\n"
                                    "        <SettingsList>0-65535</SettingsList>\n"
                                    "        <Default>3000</Default>\n"
                                    "        <Minimum>1000</Minimum>\n"
                                    "        <Maximum>65535</Maximum>"));
    const QString path = dir.filePath(QStringLiteral("strict.xml"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml.toUtf8()) < 0)
        return QString();
    return path;
}

int count(const QStringList &sent, const QString &cmd) { return int(sent.count(cmd)); }

// The field's text selected, as a user selects it before typing over it.
QSpinBox *selectField(CommandPropertyWidget *page, const QString &id)
{
    VXControlBase *control = page ? page->findControl(id) : nullptr;
    auto *spin = control ? qobject_cast<QSpinBox *>(control->widget()) : nullptr;
    if (!spin)
        return nullptr;
    spin->setFocus(Qt::MouseFocusReason);
    spin->selectAll();
    return spin;
}

// The window audited and pictured with its toasts, each a window of its own placed over it.
bool shootWithToasts(QWidget *window, const char *name)
{
    if (!QDir().mkpath(QStringLiteral(VX_BINARY_DIR "/screenshots")) || !vxtest::auditScreen(window))
        return false;
    QPixmap shot = window->grab();
    for (ToastLabel *t : window->findChildren<ToastLabel *>()) {
        QPainter painter(&shot);
        painter.drawPixmap(t->pos() - window->mapToGlobal(QPoint(0, 0)), t->grab());
    }
    return shot.save(QStringLiteral(VX_BINARY_DIR "/screenshots/%1.png").arg(QLatin1String(name)));
}

QStringList toastsOver(QWidget *window)
{
    QStringList texts;
    for (ToastLabel *t : window->findChildren<ToastLabel *>())
        texts << t->text();
    return texts;
}

} // namespace

class TstTypingEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void typedNumbersReachTheReaderOnce();
    void quickReturnThroughTheWindow();
    void textLongerThanTheReaderTakes();
};

void TstTypingEndToEnd::typedNumbersReachTheReaderOnce()
{
    QTemporaryDir dir;
    const QString table = strictTimeoutTable(dir);
    QVERIFY(!table.isEmpty());
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    main.activateWindow();
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings, 20000, table);
    QVERIFY(frame);

    // Scan timeout: 4000 typed is sent once, after the pause; the reader would refuse 4.
    CommandPropertyWidget *scanning = studiopath::openTopic(frame, "Page Scanning Options.xml");
    QVERIFY(scanning);
    QSpinBox *timeout = selectField(scanning, "SCNTMO");
    QVERIFY(timeout);
    QCOMPARE(timeout->text(), QString("3000"));
    device.clearFrames();
    QTest::keyClicks(timeout, "4000");
    QTRY_COMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("4000"));
    QTest::qWait(200);
    QCOMPARE(count(sentCommands(device), "SCNTMO"), 1);
    QCOMPARE(timeout->text(), QString("4000"));

    // 99999 is outside 0-65535: nothing is sent, the range is shown, the field keeps 4000.
    MainFrame::clearToastCalls();
    device.clearFrames();
    timeout->selectAll();
    QTest::keyClicks(timeout, "99999");
    QCOMPARE(timeout->text(), QString("99999")); // as typed, not clamped
    QTest::keyClick(timeout, Qt::Key_Return);
    QCOMPARE(timeout->text(), QString("4000"));
    QTRY_VERIFY(!toastsOver(&main).filter("99999").isEmpty());
    const QString toast = toastsOver(&main).filter("99999").first();
    QVERIFY2(toast.contains("0") && toast.contains("65535"), qPrintable(toast));
    QVERIFY2(!toast.contains("#IDS_"), qPrintable(toast));
    // The refusal as the user sees it over the page, once the toast has faded in.
    QTest::qWait(500);
    QVERIFY(shootWithToasts(&main, "typing-outofrange"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    QCOMPARE(count(sentCommands(device), "SCNTMO"), 0);
    QCOMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("4000"));

    // The reader refuses 5 slowly; its refusal comes while 5000 is being typed: the field
    // keeps the typing, and 5000 then goes out and is kept.
    QVERIFY(device.script("SCNTMO", {"delay:200"}));
    device.clearFrames();
    MainFrame::clearToastCalls();
    timeout->selectAll();
    QTest::keyClicks(timeout, "5");
    QTRY_COMPARE(count(sentCommands(device), "SCNTMO"), 1);
    QTest::keyClicks(timeout, "0");
    // The refusal of 5 is told, well before the pause after "0" ends.
    QTRY_VERIFY_WITH_TIMEOUT(!bctest::toastTexts().filter("not accepted").isEmpty(), VXEditCommit::idleMs() - 100);
    QCOMPARE(timeout->text(), QString("50"));
    QTest::keyClicks(timeout, "00");
    QTest::keyClick(timeout, Qt::Key_Return);
    QTRY_COMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("5000"));
    QCOMPARE(timeout->text(), QString("5000"));

    // Scan delay: 1234 and Return sends 1234 at once, once.
    CommandPropertyWidget *settings = studiopath::openTopic(frame, "Page Device Settings.xml");
    QVERIFY(settings);
    QSpinBox *delay = selectField(settings, "SCNDLY");
    QVERIFY(delay);
    device.clearFrames();
    QTest::keyClicks(delay, "1234");
    QTest::keyClick(delay, Qt::Key_Return);
    QTRY_COMPARE(device.currentState({"SCNDLY"}).value("SCNDLY").toString(), QString("1234"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    QCOMPARE(count(sentCommands(device), "SCNDLY"), 1);
    // The reader takes 7 slowly; its answer comes while 700 is being typed and leaves it.
    QVERIFY(device.script("SCNDLY", {"delay:150"}));
    device.clearFrames();
    delay->selectAll();
    QTest::keyClicks(delay, "7");
    QTRY_COMPARE(count(sentCommands(device), "SCNDLY"), 1);
    QTest::keyClicks(delay, "0");
    QTest::qWait(350); // the answer to 7 comes meanwhile, before the pause ends
    QCOMPARE(delay->text(), QString("70"));
    QTest::keyClicks(delay, "0");
    QTest::keyClick(delay, Qt::Key_Return);
    QTRY_COMPARE(device.currentState({"SCNDLY"}).value("SCNDLY").toString(), QString("700"));
    QCOMPARE(delay->text(), QString("700"));
    QCOMPARE(count(sentCommands(device), "SCNDLY"), 2);
    // An arrow step goes at once.
    QTest::keyClick(delay, Qt::Key_Up);
    QTRY_COMPARE(device.currentState({"SCNDLY"}).value("SCNDLY").toString(), QString("701"));
}

// Keys as the window system delivers them: to the window first, then to the focused field.
// A number typed over a selected one and Return at once, well before the pause: the reader
// gets the typed number, once, and never the one it replaced.
void TstTypingEndToEnd::quickReturnThroughTheWindow()
{
    QTemporaryDir dir;
    const QString table = strictTimeoutTable(dir);
    QVERIFY(!table.isEmpty());
    const QString log = dir.filePath("commands.log");
    DeviceFixture device;
    device.setFakeArgs({"--command-log", log});
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings, 20000, table);
    QVERIFY(frame);
    CommandPropertyWidget *scanning = studiopath::openTopic(frame, "Page Scanning Options.xml");
    QVERIFY(scanning);
    QWindow *window = main.windowHandle();
    QVERIFY(window);
    // As the window system hands a key to the application: to the window, which passes it
    // to its focused field.
    auto key = [window](int code, const QString &text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, code, Qt::NoModifier, text);
            QCoreApplication::sendEvent(window, &e);
        }
    };
    auto typeAndReturn = [&](QSpinBox *box, const char *digits) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        for (const char *c = digits; *c; ++c)
            key(Qt::Key_0 + (*c - '0'), QString(QLatin1Char(*c)));
        key(Qt::Key_Return, QStringLiteral("\r"));
    };
    QSpinBox *timeout = selectField(scanning, "SCNTMO");
    QVERIFY(timeout);
    typeAndReturn(timeout, "6000");
    QTRY_COMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("6000"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    device.clearFrames();
    typeAndReturn(timeout, "7000");
    QCOMPARE(timeout->text(), QString("7000"));
    QTRY_COMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("7000"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    QCOMPARE(count(sentCommands(device), "SCNTMO"), 1);
    QCOMPARE(device.currentState({"SCNTMO"}).value("SCNTMO").toString(), QString("7000"));
    // What reached the reader, value by value: each typed number once, nothing in between.
    QCOMPARE(bctest::receivedCommands(log, "SCNTMO"), (QStringList{"#SCNTMO6000", "#SCNTMO7000"}));
}

// A text setting the reader takes 0 to 10 long: a longer prefix is refused in the field with
// the range, and nothing is sent; one within the range reaches the reader as typed.
void TstTypingEndToEnd::textLongerThanTheReaderTakes()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("commands.log");
    DeviceFixture device;
    device.setFakeArgs({"--command-log", log, "--text-commands", "PRESTR=0-10"});
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings, 20000);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Prefix Suffix.xml");
    QVERIFY(page);
    VXControlBase *control = page->findControl("PRESTR");
    auto *edit = control ? qobject_cast<QLineEdit *>(control->widget()) : nullptr;
    QVERIFY(edit);
    int lo = -1, hi = -1;
    QVERIFY(qobject_cast<VXLineEdit *>(control)->lengthRange(&lo, &hi));
    QCOMPARE(lo, 0);
    QCOMPARE(hi, 10);
    const QString before = edit->text();
    MainFrame::clearToastCalls();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "ABCDEFGHIJKL");
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!toastsOver(&main).filter("ABCDEFGHIJKL").isEmpty());
    const QString toast = toastsOver(&main).filter("ABCDEFGHIJKL").first();
    QVERIFY2(toast.contains("12") && toast.contains("0") && toast.contains("10") && !toast.contains("#IDS_"), qPrintable(toast));
    QCOMPARE(edit->text(), before);
    QTest::qWait(400);
    QVERIFY(shootWithToasts(&main, "typing-text-too-long"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    QCOMPARE(bctest::receivedCommands(log, "PRESTR"), QStringList());

    edit->selectAll();
    QTest::keyClicks(edit, "ABCDE");
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(device.currentState({"PRESTR"}).value("PRESTR").toString(), QString("ABCDE"));
    QTest::qWait(VXEditCommit::idleMs() + 200);
    QCOMPARE(bctest::receivedCommands(log, "PRESTR"), QStringList{"#PRESTRABCDE"});
}

VX_BARCODE_TEST_MAIN(TstTypingEndToEnd)
#include "tst_typingendtoend.moc"
