// The tag commands: the access string built and read, the forms (masked password, the
// selected tag as match data, each command's own fields) and kill, read and write of the
// fake reader's tags with their passwords.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "comboboxex.h"
#include "resultoutputtableviewmodel.h"
#include "spinboxex.h"
#include "tagaccessstring.h"
#include "vxhexedit.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtagaccesscontrol.h"
#include "vxtagaccessform.h"
#include "wmessagebox.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QItemSelectionModel>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

using namespace TagAccess;

namespace {


// A control of the kind on an item with the given Limit and attributes.
struct ControlFixture
{
    ControlFixture(Kind kind, const QString &limit, const QMap<QString, QVariant> &attributes = {})
        : control(kind)
    {
        item.id = commandName(kind).mid(1);
        item.limit = limit;
        item.attributes = attributes;
        control.create(&item, nullptr);
    }
    _tagVXPropertyItem item;
    VXTagAccessControl control;
};

QString boxText(QWidget *d)
{
    auto *box = qobject_cast<WMessageBox *>(d);
    return box ? QTextDocumentFragment::fromHtml(box->messageLabel()->text()).toPlainText() : QString();
}

// The box a send ends with: its text, once it shows. A question before an irreversible
// command is answered with OK and kept in asked.
QString sendAndAnswer(VXTagAccessForm &form, QString *asked = nullptr)
{
    QString text;
    const auto answer = [&](QWidget *d) {
        if (d->findChild<QAbstractButton *>("IDD_CANCEL") && d->findChild<QAbstractButton *>("IDD_CANCEL")->isVisible()) {
            if (asked)
                *asked = boxText(d);
            ModalAnswers::first()(d);
            return;
        }
        text = boxText(d);
        d->close();
    };
    ModalAnswers answers({answer, answer});
    form.sendButton()->click();
    for (int i = 0; i < 500 && text.isEmpty(); ++i)
        QTest::qWait(20);
    return text;
}

QString translated(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

QJsonObject fakeTag(DeviceFixture &device, const QString &epc)
{
    for (const QJsonValue &v : rfidtest::tags(device))
        if (v.toObject().value("epc").toString().compare(epc, Qt::CaseInsensitive) == 0)
            return v.toObject();
    return {};
}

} // namespace

class TstRfidTagAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void accessStrings_data();
    void accessStrings();
    void limitsAndReplies();
    void formFields();
    void passwordNeverShows();
    void tagsOnTheReader();
    void slowAndSilentReader();
    void lateAnswerShown();
    void answersBelongToTheirRequest_data();
    void answersBelongToTheirRequest();
    void refusalsNameTheCause();
    void lockedMemoryFoundLocked();
    void irreversibleAsksFirst();
};

void TstRfidTagAccess::accessStrings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("sent");
    // The defaults (no password given: the "no password" value goes).
    QTest::newRow("kill default") << int(Kill) << "" << "" << "00000000K1M32P8L00V1000T1N";
    QTest::newRow("lock default") << int(Lock) << "" << "" << "00000000W1M32P8L00V1X0Y1000T1N";
    QTest::newRow("read default") << int(Read) << "" << "" << "00000000W1M32P8L00V2X0Y6Z1000T1N";
    QTest::newRow("write default") << int(Write) << "" << "" << "00000000W1M32P8L00V3X0Y0000Z1000T1N";
    QTest::newRow("odd match") << int(Kill) << "5E6F7001" << "ABC" << "5E6F7001K1M32P16LABC0V1000T1N";
    QTest::newRow("empty match") << int(Read) << "1A2B3C01" << "-" << "1A2B3C01W1M32P0LV2X0Y6Z1000T1N";
}

void TstRfidTagAccess::accessStrings()
{
    QFETCH(int, kind);
    QFETCH(QString, password);
    QFETCH(QString, match);
    QFETCH(QString, sent);
    Fields f = parse(Kind(kind), defaultString(Kind(kind)));
    QVERIFY(f.password.isEmpty());
    f.password = password;
    if (match == "-")
        f.match.clear();
    else if (!match.isEmpty())
        f.match = match;
    QCOMPARE(build(Kind(kind), f), sent);
    // Read back: the fields again; the kept string has no password.
    const Fields back = parse(Kind(kind), sent);
    QCOMPARE(back.match, padMatch(f.match));
    QCOMPARE(back.timeout, 1000);
    QVERIFY(!withoutPassword(Kind(kind), sent).contains(password.isEmpty() ? NoPassword : password));
    QVERIFY(withoutPassword(Kind(kind), sent).startsWith(passwordTag(Kind(kind))));
}

void TstRfidTagAccess::limitsAndReplies()
{
    const Ranges full = ranges("4N100-10000T0-255Y1-32Z");
    QCOMPARE(full.antennas, 4);
    QCOMPARE(full.tLo, 100);
    QCOMPARE(full.tHi, 10000);
    QCOMPARE(full.yHi, 255);
    QCOMPARE(full.zLo, 1);
    QCOMPARE(full.zHi, 32);
    // Without T, N or Z: a stored 1000 ms still fits, one antenna, any word count.
    const Ranges bare = ranges("0-255Y");
    QCOMPARE(bare.antennas, 1);
    QCOMPARE(bare.tHi, 60000);
    QCOMPARE(bare.zHi, 65535);
    QCOMPARE(ranges("999999999N").antennas, 64);
    QVERIFY(succeeded("0R"));
    QVERIFY(succeeded("0R0123ABCD"));
    for (const char *failed : {"1R", "3R", "", "R", "0"})
        QVERIFY2(!succeeded(failed), failed);
    QCOMPARE(readData("0R0123ABCD"), QString("0123ABCD"));
    QCOMPARE(readData("0R"), QString());
}

void TstRfidTagAccess::formFields()
{
    {
        // Lock: the default opens on User and Lock; a code no item has takes the first.
        ControlFixture lock(Lock, "4N100-10000T");
        VXTagAccessForm form(&lock.control);
        QCOMPARE(form.areaBox()->currentData().toInt(), 1);
        QCOMPARE(form.actionBox()->currentData().toInt(), 0);
        QCOMPARE(form.antennaBox()->count(), 4);
        form.applyParamString("W1M32P96LABCDV5X9Y1000T3N", QString());
        QCOMPARE(form.areaBox()->currentIndex(), 0);
        QCOMPARE(form.antennaBox()->currentData().toInt(), 3);
        QVERIFY(form.buildParamString().contains("V0X0Y1000T3N"));
    }
    {
        // Write: the EPC tip follows the bank; data limited by MaxLength in any case.
        ControlFixture write(Write, "4N100-10000T0-255Y", {{"MAXLENGTH", 8}});
        VXTagAccessForm form(&write.control);
        form.show();
        QCOMPARE(form.areaBox()->currentData().toInt(), 3);
        QVERIFY(!form.epcTip()->isVisible());
        form.areaBox()->setCurrentIndex(1);
        QVERIFY(form.epcTip()->isVisible());
        // Eight bytes as pairs with blanks or as plain digits, by the studio's input setting.
        const int length = form.dataField()->lineEdit()->maxLength();
        QVERIFY2(length == 3 * 8 - 1 || length == 2 * 8, qPrintable(QString::number(length)));
        form.dataField()->setText("CAFE", true);
        QVERIFY(form.buildParamString().contains("X0YCAFEZ"));
    }
    {
        // Read without T or Z in its Limit: 1000 ms and word counts above 99 are kept.
        ControlFixture read(Read, "0-255Y");
        read.control.setParamString("W1M32P96L0102V3X4Y120Z1000T1N");
        VXTagAccessForm form(&read.control);
        QCOMPARE(form.timeoutBox()->value(), 1000);
        QCOMPARE(form.countBox()->value(), 120);
        QCOMPARE(form.startBox()->value(), 4);
        QCOMPARE(form.antennaBox()->count(), 1);
        QCOMPARE(form.buildParamString(), QString("00000000W1M32P16L0102V3X4Y120Z1000T1N"));
    }
}

void TstRfidTagAccess::passwordNeverShows()
{
    ControlFixture kill(Kill, "4N100-10000T");
    auto *form = new VXTagAccessForm(&kill.control);
    form->show();
    form->passwordField()->setText("5E6F7001", true);
    QCOMPARE(form->passwordField()->hexText(), QString("5E6F7001"));
    // No child holds the digits readably: the line is masked, no companion line or editor.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text().remove(' ').contains("5E6F7001"))
                QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
        if (auto *l = qobject_cast<QLabel *>(w))
            QVERIFY(!l->text().contains("5E6F"));
        QVERIFY(!w->toolTip().contains("5E6F"));
    }
    auto *reveal = form->passwordField()->findChild<QToolButton *>("revealButton");
    QVERIFY(reveal);
    reveal->click();
    QCOMPARE(form->passwordField()->lineEdit()->echoMode(), QLineEdit::Normal);
    reveal->click();
    QCOMPARE(form->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    // The string kept for the next dialog has no password: that one starts empty.
    kill.control.setParamString(form->buildParamString());
    QVERIFY(!kill.control.paramString().contains("5E6F7001"));
    delete form;
    VXTagAccessForm next(&kill.control);
    QVERIFY(next.passwordField()->hexText().isEmpty());
    // The hint of a tag without a password is masked as a password is, until revealed.
    QCOMPARE(next.passwordField()->placeholderText(), NoPassword);
    QCOMPARE(next.passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(!next.passwordField()->lineEdit()->placeholderText().contains('0'));
    auto *nextReveal = next.passwordField()->findChild<QToolButton *>("revealButton");
    nextReveal->click();
    QCOMPARE(next.passwordField()->lineEdit()->placeholderText(), NoPassword);
    QCOMPARE(next.passwordField()->lineEdit()->echoMode(), QLineEdit::Normal);
    nextReveal->click();
    QVERIFY(!next.passwordField()->lineEdit()->placeholderText().contains('0'));
}

void TstRfidTagAccess::tagsOnTheReader()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    RFIDSettingsWidget *settings = frame.settingsPage();
    settings->findChild<QSpinBox *>("spinBox_Syn")->setValue(300);
    settings->findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!settings->inventoryRunning(), 10000);
    QTRY_COMPARE(settings->tagModel()->rowCount(), 20);
    int row = -1;
    for (int r = 0; r < 20 && row < 0; ++r) {
        QVariant epc;
        settings->tagModel()->cellData(r, 0, epc);
        if (epc.toString() == rfidtest::kTag1)
            row = r;
    }
    QVERIFY(row >= 0);
    settings->tagView()->selectRow(row);
    QCOMPARE(frame.selectedTagKey(), rfidtest::kTag1);

    auto control = [&](const char *id) { return qobject_cast<VXTagAccessControl *>(page->findControl(id)); };
    {
        // Read the user bank: the selected tag is the match data.
        VXTagAccessForm read(control("URFTRD"));
        QCOMPARE(read.matchField()->hexText(), rfidtest::kTag1);
        read.passwordField()->setText("1A2B3C01", true);
        read.areaBox()->setCurrentIndex(3);
        read.startBox()->setValue(0);
        read.countBox()->setValue(4);
        QCOMPARE(sendAndAnswer(read), translated("#ID_READ_TAG_OK"));
        QCOMPARE(read.resultEdit()->toPlainText(), QString("51554F5242495820"));
        const QString sent = rfidtest::seen(device).last();
        QVERIFY2(sent.startsWith("URFTRD<8>W1M32P96L" + rfidtest::kTag1 + "V3X0Y4Z"), qPrintable(sent));
    }
    {
        // Write, then a wrong password changes nothing.
        VXTagAccessForm write(control("URFTWR"));
        write.passwordField()->setText("1A2B3C01", true);
        write.startBox()->setValue(0);
        write.dataField()->setText("CAFE", true);
        QCOMPARE(sendAndAnswer(write), translated("#ID_WRITE_TAG_OK"));
        QVERIFY(fakeTag(device, rfidtest::kTag1).value("user").toString().startsWith("CAFE", Qt::CaseInsensitive));
        write.passwordField()->setText("00000001", true);
        write.dataField()->setText("BEEF", true);
        // The box names the cause the reader's answer gives.
        QCOMPARE(sendAndAnswer(write), translated("#ID_WRITE_TAG_ERROR") + "\n" + translated("#ID_TAG_CAUSE_PASSWORD"));
        QVERIFY(fakeTag(device, rfidtest::kTag1).value("user").toString().startsWith("CAFE", Qt::CaseInsensitive));
    }
    {
        // Kill: the tag leaves the field.
        VXTagAccessForm kill(control("URFTKL"));
        QCOMPARE(kill.matchField()->hexText(), rfidtest::kTag1);
        kill.passwordField()->setText("5E6F7001", true);
        QString asked;
        QCOMPARE(sendAndAnswer(kill, &asked), translated("#ID_KILL_TAG_OK"));
        // Asked first, naming the tag.
        QCOMPARE(asked, translated("#ID_KILL_TAG_CONFIRM").arg(rfidtest::namedTag(rfidtest::kTag1)));
        QVERIFY(fakeTag(device, rfidtest::kTag1).isEmpty());
    }
    settings->findChild<QPushButton *>("pushButton_Syn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!settings->inventoryRunning(), 10000);
    QTRY_COMPARE(settings->tagModel()->rowCount(), 19);
    // The page button opens the form in its dialog, which closes.
    ModalAnswers answers({});
    rfidtest::buttonOf(page, "URFTLK")->click();
    QCOMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    // No password reached the fake's log: lengths only.
    for (const QString &s : rfidtest::seen(device))
        QVERIFY2(!s.contains("1A2B3C01") && !s.contains("5E6F7001"), qPrintable(s));
}

// The read of the first tag's first four user words, with its password.
void readFirstUserWords(VXTagAccessForm &read)
{
    read.passwordField()->setText("1A2B3C01", true);
    read.matchField()->setText(rfidtest::kTag1, true);
    read.areaBox()->setCurrentIndex(3);
    read.startBox()->setValue(0);
    read.countBox()->setValue(4);
}

// The reader answers a tag command only once the tag operation is over: a read that takes 7 s
// with the form's time-out at 10 s is waited for and shown; a reader that stays silent is
// reported as giving no answer once the time-out and the link's margin have passed, never as
// a refusal. The wait shows on the form.
void TstRfidTagAccess::slowAndSilentReader()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    VXTagAccessForm read(qobject_cast<VXTagAccessControl *>(page->findControl("URFTRD")));
    readFirstUserWords(read);
    read.timeoutBox()->setValue(10000);
    QCOMPARE(read.timeoutBox()->value(), 10000);
    QCOMPARE(read.waitLimitMs(), 10000 + LinkMarginMs);

    QVERIFY(device.fake().control("tag-op-delay 7000"));
    QElapsedTimer clock;
    clock.start();
    bool progressShown = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (read.isRunning() && !read.progressRow()->isHidden() && !read.sendButton()->isEnabled())
            progressShown = true;
    });
    probe.start(50);
    QCOMPARE(sendAndAnswer(read), translated("#ID_READ_TAG_OK"));
    QVERIFY2(clock.elapsed() >= 6500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(read.resultEdit()->toPlainText(), QString("51554F5242495820"));
    QVERIFY(progressShown);
    QVERIFY(!read.isRunning() && read.sendButton()->isEnabled() && read.progressRow()->isHidden());

    // Silence: no answer, after the whole wait and not before.
    read.timeoutBox()->setValue(1000);
    QVERIFY(device.fake().control("tag-op-delay silent"));
    clock.restart();
    const QString silent = sendAndAnswer(read);
    QVERIFY2(clock.elapsed() >= 1000 + LinkMarginMs - 200, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(silent, translated("#ID_TAG_NO_ANSWER").arg((1000 + LinkMarginMs + 999) / 1000));
    QVERIFY(!silent.contains(translated("#ID_READ_TAG_ERROR")));
    QVERIFY(device.fake().control("tag-op-delay 0"));
}

// An answer that comes after the studio gave up is shown on the form in place of the "no
// answer", with what it did; once it came nothing is owed, and the next answer is the next
// command's.
void TstRfidTagAccess::lateAnswerShown()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    VXTagAccessForm read(qobject_cast<VXTagAccessControl *>(page->findControl("URFTRD")));
    readFirstUserWords(read);
    read.timeoutBox()->setValue(1000);
    const int waitMs = read.waitLimitMs();
    // The reader answers 2 s after the studio gave up.
    QVERIFY(device.fake().control(QString("tag-op-delay %1").arg(waitMs + 2000).toUtf8()));
    QCOMPARE(sendAndAnswer(read), translated("#ID_TAG_NO_ANSWER").arg((waitMs + 999) / 1000));
    QVERIFY(!read.lateRow()->isHidden());
    QCOMPARE(read.lateRow()->text(), translated("#ID_TAG_LATE_WAITING").arg((waitMs + 999) / 1000));
    QVERIFY(device.fake().control("tag-op-delay 0"));
    QTRY_VERIFY_WITH_TIMEOUT(read.lateRow()->text().endsWith(translated("#ID_READ_TAG_OK")), 10000);
    // Some 8.5 s after the command, to the nearest second.
    const QString late = read.lateRow()->text();
    QVERIFY2(late == translated("#ID_TAG_LATE_ANSWER").arg("9", translated("#ID_READ_TAG_OK"))
                 || late == translated("#ID_TAG_LATE_ANSWER").arg("10", translated("#ID_READ_TAG_OK")),
             qPrintable(late));
    QCOMPARE(read.resultEdit()->toPlainText(), QString("51554F5242495820"));

    QCOMPARE(sendAndAnswer(read), translated("#ID_READ_TAG_OK"));
    QCOMPARE(read.resultEdit()->toPlainText(), QString("51554F5242495820\n51554F5242495820"));
    QVERIFY(read.lateRow()->isHidden());
}

namespace {

enum class Path {
    LostThenRetried,   // the reader drops the command, then answers the retry at once
    LateAfterClose,    // answered after the studio gave up and the dialog was closed
    OtherNameBetween,  // read dropped, a write answered, the read retried
    LateDuringOther,   // read answered late, its dialog closed, while a write waits
    LateAfterRetry,    // read dropped, retried and answered, a third answered late after close
};

// The form of a kind filled for the fake's first tag (with its passwords), time-out 1 s.
void fillForm(VXTagAccessForm &form, Kind kind, const QString &data = QStringLiteral("CAFE"))
{
    form.matchField()->setText(rfidtest::kTag1, true);
    form.passwordField()->setText(kind == Kill ? "5E6F7001" : "1A2B3C01", true);
    if (kind == Read)
        readFirstUserWords(form);
    if (kind == Write) {
        form.areaBox()->setCurrentIndex(2); // User
        form.startBox()->setValue(0);
        form.dataField()->setText(data, true);
    }
    if (kind == Lock) {
        form.areaBox()->setCurrentIndex(1); // User
        form.actionBox()->setCurrentIndex(0); // lock
    }
    form.timeoutBox()->setValue(1000);
}

QString okText(VXTagAccessForm &form, Kind kind)
{
    const QString text = translated(qPrintable(keyPrefix(kind) + "_OK"));
    return kind == Lock ? form.actionBox()->currentText() + text : text;
}

int arrivals(DeviceFixture &device, Kind kind)
{
    int n = 0;
    for (const QString &s : rfidtest::seen(device))
        n += s.startsWith(commandName(kind).mid(1));
    return n;
}

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(TagAccess::Kind)

void TstRfidTagAccess::answersBelongToTheirRequest_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<TagAccess::Kind>("kind");
    QTest::newRow("read lost, then retried") << Path::LostThenRetried << Read;
    QTest::newRow("write CAFE lost, then BEEF") << Path::LostThenRetried << Write;
    QTest::newRow("lock lost, then retried") << Path::LostThenRetried << Lock;
    QTest::newRow("kill lost, then retried") << Path::LostThenRetried << Kill;
    QTest::newRow("read late, dialog closed") << Path::LateAfterClose << Read;
    QTest::newRow("write late, dialog closed") << Path::LateAfterClose << Write;
    QTest::newRow("read lost, a write, read retried") << Path::OtherNameBetween << Read;
    QTest::newRow("read late after close, during a write") << Path::LateDuringOther << Read;
    // The late answer is the last read's, not that of the dropped one before the retry.
    QTest::newRow("read dropped, retried, then late after close") << Path::LateAfterRetry << Read;
}

// One answer belongs to one request: a command the reader dropped never takes its retry's
// answer (the retry is told what the reader did, and the tag shows it), an answer that comes
// after the dialog closed is told in a toast naming the tag and the command, and commands of
// other names in between keep their own answers.
void TstRfidTagAccess::answersBelongToTheirRequest()
{
    QFETCH(Path, path);
    QFETCH(TagAccess::Kind, kind);
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    auto control = [&](Kind k) { return qobject_cast<VXTagAccessControl *>(page->findControl(commandName(k).mid(1))); };
    VXNotifier::clearToastCalls();
    const QString noAnswer = translated("#ID_TAG_NO_ANSWER").arg((1000 + LinkMarginMs + 999) / 1000);
    const QString waiting = translated("#ID_TAG_LATE_WAITING").arg((1000 + LinkMarginMs + 999) / 1000);

    if (path == Path::LostThenRetried || path == Path::OtherNameBetween) {
        VXTagAccessForm form(control(kind));
        fillForm(form, kind);
        QVERIFY(device.fake().control("tag-op-delay silent"));
        QCOMPARE(sendAndAnswer(form), noAnswer);
        QCOMPARE(form.lateRow()->text(), waiting);
        QVERIFY(device.fake().control("tag-op-delay 0"));
        if (path == Path::OtherNameBetween) {
            VXTagAccessForm write(control(Write));
            fillForm(write, Write, "BEEF");
            QCOMPARE(sendAndAnswer(write), translated("#ID_WRITE_TAG_OK"));
            QVERIFY(write.lateRow()->isHidden());
        }
        if (kind == Write)
            form.dataField()->setText("BEEF", true);
        QCOMPARE(sendAndAnswer(form), okText(form, kind));
        QCOMPARE(arrivals(device, kind), 2);
        // The dropped command's answer is still owed, and nothing claimed to be it.
        QCOMPARE(form.lateRow()->text(), waiting);
        const QJsonObject tag = fakeTag(device, rfidtest::kTag1);
        switch (kind) {
        case Read:
            QCOMPARE(form.resultEdit()->toPlainText(), QString(path == Path::OtherNameBetween ? "BEEF4F5242495820" : "51554F5242495820"));
            break;
        case Write:
            QVERIFY2(tag.value("user").toString().startsWith("BEEF"), qPrintable(tag.value("user").toString()));
            break;
        case Lock:
            QCOMPARE(tag.value("locks").toObject().value("user").toString(), QString("locked"));
            break;
        case Kill:
            QVERIFY(tag.isEmpty());
            break;
        }
        QTest::qWait(300);
        QCOMPARE(rfidtest::toastTexts(), QStringList());
        return;
    }

    if (path == Path::LateAfterRetry) {
        VXTagAccessForm form(control(kind));
        fillForm(form, kind);
        QVERIFY(device.fake().control("tag-op-delay silent"));
        QCOMPARE(sendAndAnswer(form), noAnswer);
        QVERIFY(device.fake().control("tag-op-delay 0"));
        QCOMPARE(sendAndAnswer(form), okText(form, kind));
    }
    // Answered 3 s after the studio gave up; the dialog is closed before that.
    const int waitMs = 1000 + LinkMarginMs;
    QVERIFY(device.fake().control(QString("tag-op-delay %1").arg(waitMs + 3000).toUtf8()));
    {
        VXTagAccessForm form(control(kind));
        fillForm(form, kind);
        QCOMPARE(sendAndAnswer(form), noAnswer);
    }
    QString lateWrite;
    if (path == Path::LateDuringOther) {
        // A write waits while the read's answer comes; the reader answers in order.
        QVERIFY(device.fake().control("tag-op-delay 0"));
        VXTagAccessForm write(control(Write));
        fillForm(write, Write, "BEEF");
        QCOMPARE(sendAndAnswer(write), translated("#ID_WRITE_TAG_OK"));
        QVERIFY(write.lateRow()->isHidden());
        QVERIFY(fakeTag(device, rfidtest::kTag1).value("user").toString().startsWith("BEEF"));
    }
    const QString tag = translated("#ID_TAG_NAMED").arg(rfidtest::kTag1);
    const QString what = kind == Write ? translated("#ID_WRITE_TAG") + " CAFE" : translated("#ID_READ_TAG");
    const QString said = kind == Write ? translated("#ID_WRITE_TAG_OK")
                                       : translated("#ID_READ_TAG_OK") + " " + translated("#ID_TAG_LATE_DATA").arg("51554F5242495820");
    QTRY_VERIFY_WITH_TIMEOUT(!rfidtest::toastTexts().isEmpty(), 15000);
    const QString toast = rfidtest::toastTexts().first();
    const QString expected = translated("#ID_TAG_LATE_CLOSED").arg(what, tag).arg("SECONDS").arg(said);
    const QRegularExpression shape("^" + QRegularExpression::escape(expected).replace("SECONDS", "\\d+") + "$");
    QVERIFY2(shape.match(toast).hasMatch(), qPrintable(toast));
    QCOMPARE(rfidtest::toastTexts().size(), 1);
    // Some 9.5 s after its own command, to the nearest second.
    const int seconds = QRegularExpression("(\\d+) s").match(toast.section(':', 1)).captured(1).toInt();
    QVERIFY2(seconds >= 9 && seconds <= 12, qPrintable(toast));
    if (kind == Write)
        QVERIFY(fakeTag(device, rfidtest::kTag1).value("user").toString().startsWith("CAFE"));
}

// A refusal keeps the control's error text and adds what the reader's code says.
void TstRfidTagAccess::refusalsNameTheCause()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    auto control = [&](const char *id) { return qobject_cast<VXTagAccessControl *>(page->findControl(id)); };
    struct Case
    {
        const char *id;
        const char *password;
        const char *match;
        int area; // index in the area list
        int start;
        const char *said; // the control's text
        const char *cause; // the cause added, none for a success
        int action = 0; // index in the lock's action list
    };
    // In order: the lock makes the user bank need the password for the write after it; locked
    // for ever, no password opens it, which the refusal says whether the right password was
    // given (the reader's answer tells) or none (the last lock tells).
    const Case cases[] = {
        {"URFTRD", "1A2B3C01", "DEADBEEF", 3, 0, "#ID_READ_TAG_ERROR", "#ID_TAG_CAUSE_NO_TAG"},
        {"URFTRD", "1A2B3C01", nullptr, 3, 250, "#ID_READ_TAG_ERROR", "#ID_TAG_CAUSE_PARAMETERS"},
        {"URFTWR", "00000001", nullptr, 2, 0, "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_PASSWORD"},
        {"URFTLK", "1A2B3C01", nullptr, 1, 0, "#ID_LOCK_TAG_OK", nullptr},
        {"URFTWR", "", nullptr, 2, 0, "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_LOCKED"},
        {"URFTLK", "1A2B3C01", nullptr, 1, 0, "#ID_LOCK_TAG_OK", nullptr, 2},
        {"URFTWR", "1A2B3C01", nullptr, 2, 0, "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_LOCKED_FOREVER"},
        {"URFTWR", "", nullptr, 2, 0, "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_LOCKED_FOREVER"},
    };
    for (const Case &c : cases) {
        VXTagAccessForm form(control(c.id));
        form.matchField()->setText(c.match ? QString(c.match) : rfidtest::kTag1, true);
        form.passwordField()->setText(c.password, true);
        form.areaBox()->setCurrentIndex(c.area);
        if (form.actionBox())
            form.actionBox()->setCurrentIndex(c.action);
        if (form.startBox())
            form.startBox()->setValue(c.start);
        if (form.countBox())
            form.countBox()->setValue(4);
        if (form.dataField())
            form.dataField()->setText("CAFE", true);
        const QString text = sendAndAnswer(form);
        const QString expected = c.cause ? translated(c.said) + "\n" + translated(c.cause)
                                         : form.actionBox()->currentText() + translated(c.said);
        QCOMPARE(text, expected);
    }
}

// A reader whose tags come locked, the studio never having locked them: with the right
// password an ordinary lock opens and a permanent one refuses, which is then named; without
// a password the lock asks for it.
void TstRfidTagAccess::lockedMemoryFoundLocked()
{
    QTemporaryDir dir;
    const QString fixture = dir.filePath("locked.json");
    {
        QFile f(fixture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"reader": {"antennas": 4, "connected": [1], "level": 1}, "tags": [
            {"epc": "E20000172211000000000101", "tid": "E2801160200000000000A001", "user": "0000000000000000",
             "antenna": 1, "access": "1A2B3C01", "kill": "5E6F7001", "locks": {"user": "perma-locked"}},
            {"epc": "E20000172211000000000102", "tid": "E2801160200000000000A002", "user": "0000000000000000",
             "antenna": 1, "access": "1A2B3C02", "kill": "5E6F7002", "locks": {"user": "locked"}}]})");
    }
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device, {"--rfid-tags", fixture}));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    const struct
    {
        const char *epc, *password, *said, *cause;
    } cases[] = {
        {"E20000172211000000000101", "1A2B3C01", "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_LOCKED_FOREVER"},
        {"E20000172211000000000102", "", "#ID_WRITE_TAG_ERROR", "#ID_TAG_CAUSE_LOCKED"},
        {"E20000172211000000000102", "1A2B3C02", "#ID_WRITE_TAG_OK", nullptr},
    };
    for (const auto &c : cases) {
        VXTagAccessForm form(qobject_cast<VXTagAccessControl *>(page->findControl("URFTWR")));
        form.matchField()->setText(c.epc, true);
        form.passwordField()->setText(c.password, true);
        form.areaBox()->setCurrentIndex(2); // User
        form.startBox()->setValue(0);
        form.dataField()->setText("CAFE", true);
        const QString expected = c.cause ? translated(c.said) + "\n" + translated(c.cause) : translated(c.said);
        QCOMPARE(sendAndAnswer(form), expected);
    }
}

// Kill and the locks for ever ask first, naming the tag; a cancel sends nothing. A kill with a
// zero password is refused before sending, saying why.
void TstRfidTagAccess::irreversibleAsksFirst()
{
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    RFIDEditFrame frame;
    RfidPropertyWidget *page = rfidtest::openPage(frame, device.deviceId(), "Tag");
    QVERIFY(page);
    auto control = [&](const char *id) { return qobject_cast<VXTagAccessControl *>(page->findControl(id)); };
    const int before = rfidtest::seen(device).size();
    struct Case
    {
        const char *id;
        int action; // lock action, -1 for a kill
        const char *password;
        const char *said; // the one box shown
        bool question;
        QString match = rfidtest::kTag1;
    };
    // The question names the tag as a sentence: by its match data, or the default "00", or as
    // the first tag found when there is none.
    const Case cases[] = {
        {"URFTKL", -1, "", "#ID_KILL_TAG_ZERO_PASSWORD", false},
        {"URFTKL", -1, "00000000", "#ID_KILL_TAG_ZERO_PASSWORD", false},
        {"URFTKL", -1, "5E6F7001", "#ID_KILL_TAG_CONFIRM", true},
        {"URFTKL", -1, "5E6F7001", "#ID_KILL_TAG_CONFIRM", true, "00"},
        {"URFTKL", -1, "5E6F7001", "#ID_KILL_TAG_CONFIRM", true, ""},
        {"URFTLK", 2, "1A2B3C01", "#ID_LOCK_TAG_CONFIRM", true},
        {"URFTLK", 3, "1A2B3C01", "#ID_LOCK_TAG_CONFIRM", true, ""},
    };
    for (const Case &c : cases) {
        VXTagAccessForm form(control(c.id));
        form.matchField()->setText(c.match, true);
        // EPC bytes have no characters to show beside them.
        QVERIFY(!form.matchField()->previewEdit()->isVisibleTo(&form));
        form.passwordField()->setText(c.password, true);
        if (form.actionBox())
            form.actionBox()->setCurrentIndex(c.action);
        QStringList texts;
        bool hadCancel = false;
        ModalAnswers answers({[&](QWidget *d) {
            texts << boxText(d);
            auto *cancel = d->findChild<QAbstractButton *>("IDD_CANCEL");
            hadCancel = cancel && cancel->isVisible();
            ModalAnswers::second()(d);
        }});
        form.sendButton()->click();
        QTRY_COMPARE(answers.seen.size(), 1);
        QCOMPARE(hadCancel, c.question);
        const QString tag = c.match.isEmpty() ? translated("#ID_TAG_FIRST_ON_ANTENNA").arg(1) : rfidtest::namedTag(c.match);
        const QString expected = QString(c.said) == "#ID_LOCK_TAG_CONFIRM"
                                     ? translated(c.said).arg(form.actionBox()->currentText(),
                                                              form.areaBox()->currentText(), tag)
                                     : QString(c.said) == "#ID_KILL_TAG_CONFIRM" ? translated(c.said).arg(tag)
                                                                                  : translated(c.said);
        QCOMPARE(texts.value(0), expected);
        QTest::qWait(100);
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(!form.isRunning());
    }
    // Nothing reached the reader.
    QCOMPARE(rfidtest::seen(device).size(), before);
}

VX_RFID_TEST_MAIN(TstRfidTagAccess)
#include "tst_rfidtagaccess.moc"
