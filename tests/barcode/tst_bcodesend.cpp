// Sending page changes to the fake reader over TCP: what goes on the wire, what the reader
// keeps in use and stores, what the controls and toasts show afterwards, and answers that
// arrive after their page is gone.
#include "../common/barcodepagetest.h"
#include "bcodepropertywidget.h"
#include "../common/modalanswers.h"
#include "vxdataformat.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <memory>

using namespace bctest;

namespace {

QStringList g_log;
QtMessageHandler g_previousSendHandler = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_log.append(text);
    Q_UNUSED(type)
    Q_UNUSED(context)
}

QString retry() { return VXI18nUtil::translate(QStringLiteral("#IDS_SendFail_Retry")); }

} // namespace

class TstBCodeSend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { delete m_device; }
    void acceptedSettingIsInUseNotStored();
    void settingOnAnUnopenedTab();
    void refusedSettingSnapsBackWithToast();
    void rebootSettingOnlyRecorded();
    void lateAnswerIsDropped_data();
    void lateAnswerIsDropped();
    void asyncButtonActionSendsOnce_data();
    void asyncButtonActionSendsOnce();
    void otherCustomChangeGoesOutEmpty();
    void actionCommandClearsDataFormats_data();
    void actionCommandClearsDataFormats();
    void passwordMaskedInLogAndHistory();
    void actionWaitsForTheSaveSequence();

private:
    std::unique_ptr<CommandPropertyWidget> page(const QString &file);
    DeviceFixture *m_device = nullptr;
};

void TstBCodeSend::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    registerControls();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TstBCodeSend::init()
{
    m_device->clearFrames();
    MainFrame::clearToastCalls();
}

void TstBCodeSend::cleanup()
{
    if (VXDeviceCommand *cmd = m_device->command())
        if (!cmd->journal().changedCmds().isEmpty())
            cmd->saveSequence().restoreChangedCmds(nullptr, true);
}

std::unique_ptr<CommandPropertyWidget> TstBCodeSend::page(const QString &file)
{
    auto p = std::make_unique<CommandPropertyWidget>();
    p->setObjectName(file);
    if (!p->initPages(QPointer<VXDeviceCommand>(m_device->command()), file))
        return nullptr;
    p->show();
    return p;
}

void TstBCodeSend::acceptedSettingIsInUseNotStored()
{
    auto p = page("Page Device Settings");
    QVERIFY(p);
    QSignalSpy acked(p.get(), qOverload<QString, QVariant>(&BCodePropertyWidget::valueChanged));
    QVERIFY(userSets(p.get(), "TRGMOD", QString("1")));
    QVERIFY(DeviceFixture::waitFor([&] { return acked.count() == 1; }));
    QCOMPARE(acked.first().at(0).toString(), QString("TRGMOD"));
    QVERIFY(sentCommands(*m_device).contains("TRGMOD"));
    const QVector<ChangedCmdInfo> history = m_device->command()->journal().changedCmds();
    QVERIFY2(history.size() == 1 && history.first().value.toString() == "1",
             qPrintable(history.isEmpty() ? QString("none") : history.first().value.toString()));
    QCOMPARE(m_device->currentState({"TRGMOD"}).value("TRGMOD").toString(), QString("1"));
    QCOMPARE(m_device->storedState().value("TRGMOD").toString(), QString("0"));
    QCOMPARE(m_device->command()->journal().changedCmds().size(), 1);
    QVERIFY(toastTexts().isEmpty());
}

// A setting on a tab the user has not opened yet: set, it reaches the reader; found (as the
// command search jumps to it), its tab shows it in view with the focus.
void TstBCodeSend::settingOnAnUnopenedTab()
{
    auto p = page("1D");
    QVERIFY(p);
    QVERIFY(p->tabWidget()->count() > 2);
    QCOMPARE(p->currentPageId(), QString("C39ENA"));
    QSignalSpy acked(p.get(), qOverload<QString, QVariant>(&BCodePropertyWidget::valueChanged));
    const QString before = m_device->currentState({"128ENA"}).value("128ENA").toString();
    const QString other = before == "0" ? "1" : "0";
    QVERIFY(userSets(p.get(), "128ENA", other));
    QVERIFY(DeviceFixture::waitFor([&] { return acked.count() == 1; }));
    QVERIFY(sentCommands(*m_device).contains("128ENA"));
    QCOMPARE(m_device->currentState({"128ENA"}).value("128ENA").toString(), other);
    QCOMPARE(p->currentPageId(), QString("C39ENA"));

    // The last tab, never opened.
    auto *area = qobject_cast<QScrollArea *>(p->tabWidget()->widget(p->tabWidget()->count() - 1));
    QVERIFY(area && area->widget());
    const QString last = area->widget()->objectName();
    _tagVXPropertyPage *lastPage = p->findPage(last);
    QVERIFY(lastPage && lastPage->id != "128ENA");
    const QString item = lastPage->groups.first()->items.first()->id;
    p->showItem(last, item);
    QCOMPARE(p->currentPageId(), last);
    VXControlBase *control = p->findControl(item);
    QVERIFY(control && control->widget());
    QTRY_VERIFY(control->widget()->isVisible());
    QWidget *focus = control->widget()->window()->focusWidget();
    QVERIFY(focus && (focus == control->widget() || control->widget()->isAncestorOf(focus)));
}

void TstBCodeSend::refusedSettingSnapsBackWithToast()
{
    auto p = page("Page Device Settings");
    QVERIFY(p);
    QVERIFY(m_device->script("SCNDLY", {"nak"}));
    QVERIFY(userSets(p.get(), "SCNDLY", 700));
    QVERIFY(DeviceFixture::waitFor([] { return !MainFrame::toastCalls().isEmpty(); }));
    QCOMPARE(toastTexts().first(), QString("Scan delay 700 %1").arg(retry()));
    QCOMPARE(MainFrame::toastCalls().first().durationMs, 3000);
    VXControlBase *c = p->findControl("SCNDLY");
    QCOMPARE(c->value().toInt(), 500);
    QVERIFY(!c->isChanged());
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    QCOMPARE(m_device->currentState({"SCNDLY"}).value("SCNDLY").toString(), QString("500"));
}

void TstBCodeSend::rebootSettingOnlyRecorded()
{
    auto p = page("Page Interface");
    QVERIFY(p);
    QVERIFY(userSets(p.get(), "232BAD", QString("2")));
    QVERIFY(DeviceFixture::waitFor(
        [&] { return !m_device->command()->journal().changedCmds().isEmpty(); }));
    QTest::qWait(100);
    QVERIFY(!sentCommands(*m_device).join(",").contains("232BAD"));
    QCOMPARE(m_device->command()->journal().changedCmds().first().value.toString(), QString("2"));
    QCOMPARE(m_device->currentState({"232BAD"}).value("232BAD").toString(), QString("4"));
    QVERIFY(toastTexts().isEmpty());
}

void TstBCodeSend::lateAnswerIsDropped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("reply");
    QTest::newRow("setting, accepted") << "Page Device Settings" << "SCNDLY" << "ack";
    QTest::newRow("setting, refused") << "Page Device Settings" << "SCNDLY" << "nak";
    QTest::newRow("action command, accepted") << "Page Prefix Suffix" << "DFMCAL" << "ack";
    QTest::newRow("action command, refused") << "Page Prefix Suffix" << "DFMCAL" << "nak";
}

void TstBCodeSend::lateAnswerIsDropped()
{
    QFETCH(QString, file);
    QFETCH(QString, cmd);
    QFETCH(QString, reply);
    auto p = page(file);
    QVERIFY(p);
    QVERIFY(m_device->script(cmd, {reply}));
    // Every answer of the reader comes late, after the page is gone.
    QVERIFY(m_device->fake().control("rtt 300"));
    const auto unpaced = qScopeGuard([this] { m_device->fake().control("rtt 0"); });
    ModalAnswers confirm({ModalAnswers::first()});
    if (cmd == "DFMCAL")
        p->findControl(cmd)->notifyCustomChanged("ButtonClicked", QVariantMap{{"text", ""}}, true);
    else
        QVERIFY(userSets(p.get(), cmd, 900));
    p.reset();
    // A job in turn with the requests calls back once the answer has been handed out.
    bool answered = false;
    m_device->command()->queue().processAsync(
        VXJobContext{nullptr, true}, [](VXDeviceCommandPtr) { return vxJobDone(true); },
        [&](QObject *, VXJobResult) { answered = true; });
    QVERIFY(DeviceFixture::waitFor([&] { return answered; }));
    QCoreApplication::processEvents();
    // Nothing restores, nothing shows, nothing of the page is called.
    QVERIFY(sentCommands(*m_device).contains(cmd));
    QVERIFY(toastTexts().isEmpty());
    VXNotifier::closeWaitting();
}

void TstBCodeSend::asyncButtonActionSendsOnce_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("toast");
    QTest::newRow("acknowledged") << "ack" << false;
    QTest::newRow("refused") << "nak" << true;
}

void TstBCodeSend::asyncButtonActionSendsOnce()
{
    QFETCH(QString, reply);
    QFETCH(bool, toast);
    auto p = page("Page Other");
    QVERIFY(p);
    VXControlBase *beeper = p->findControl("BEPTST");
    QVERIFY(beeper);
    QVERIFY(m_device->script("BEPTST", {reply}));
    beeper->notifyCustomChanged("ButtonClicked",
                                QVariantMap{{"id", "2"}, {"text", "Long"}, {"sync", "0"}}, true);
    QCOMPARE(p->pendingActionCmd(), QString("@BEPTST2"));
    QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(*m_device).contains("BEPTST"); }));
    QTest::qWait(100);
    QCOMPARE(sentCommands(*m_device).count("BEPTST"), 1);
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    QCOMPARE(m_device->storedState().value("BEPTST").toString(), QString("0"));
    if (toast) {
        QVERIFY(DeviceFixture::waitFor([] { return !MainFrame::toastCalls().isEmpty(); }));
        QCOMPARE(toastTexts().first(), QString("Beeper test Long %1").arg(retry()));
    } else {
        QVERIFY(toastTexts().isEmpty());
    }
}

void TstBCodeSend::otherCustomChangeGoesOutEmpty()
{
    auto p = page("Page Prefix Suffix");
    QVERIFY(p);
    QSignalSpy acked(p.get(), qOverload<QString, QVariant>(&BCodePropertyWidget::valueChanged));
    p->findControl("PRESTR")->notifyCustomChanged("Extended", QVariantMap{{"id", "x"}}, true);
    QVERIFY(DeviceFixture::waitFor([&] { return acked.count() == 1; }));
    QCOMPARE(acked.first().at(1).toString(), QString());
    QVERIFY(sentCommands(*m_device).contains("PRESTR"));
}

void TstBCodeSend::actionCommandClearsDataFormats_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("toast");
    QTest::newRow("acknowledged") << "ack" << VXI18nUtil::translate("#IDS_SaveChangedCmds_Success");
    QTest::newRow("refused") << "nak" << QString("Clear all data formats  %1").arg(retry());
}

void TstBCodeSend::actionCommandClearsDataFormats()
{
    QFETCH(QString, reply);
    QFETCH(QString, toast);
    auto p = page("Page Prefix Suffix");
    QVERIFY(p);
    auto *formats = qobject_cast<VXDataFormat *>(p->findControl("DFMADD"));
    QVERIFY(formats);
    formats->setRawValue("0:2|1");
    QVERIFY(m_device->script("DFMCAL", {reply}));
    // The erase is asked about first; confirmed here.
    ModalAnswers confirm({ModalAnswers::first()});
    p->findControl("DFMCAL")->notifyCustomChanged("ButtonClicked", QVariantMap{{"text", ""}}, true);
    QVERIFY(DeviceFixture::waitFor([] { return !MainFrame::toastCalls().isEmpty(); }));
    QVERIFY(sentCommands(*m_device).contains("DFMCAL"));
    // Emptied whatever the answer: the reader may have cleared some before refusing.
    QCOMPARE(formats->rawValue(), QString());
    QCOMPARE(toastTexts().first(), toast);
}

void TstBCodeSend::passwordMaskedInLogAndHistory()
{
    auto p = page("Page Other");
    QVERIFY(p);
    g_log.clear();
    g_previousSendHandler = qInstallMessageHandler(keepLog);
    const bool set = userSets(p.get(), "NETPWD", "Open-Sesame9");
    const bool recorded = DeviceFixture::waitFor(
        [&] { return !m_device->command()->journal().changedCmds().isEmpty(); });
    qInstallMessageHandler(g_previousSendHandler);
    QVERIFY(set && recorded);
    QVERIFY2(!g_log.join("\n").contains("Open-Sesame9"), qPrintable(g_log.join("\n")));
    const ChangedCmdInfo entry = m_device->command()->journal().changedCmds().first();
    QCOMPARE(entry.value.toString(), QString("Open-Sesame9"));
    QCOMPARE(entry.displayValue.toString(), QString("******"));
    QCOMPARE(m_device->currentState({"NETPWD"}).value("NETPWD").toString(), QString("Open-Sesame9"));
}

void TstBCodeSend::actionWaitsForTheSaveSequence()
{
    auto p = page("Page Prefix Suffix");
    QVERIFY(p);
    _struResultUserDatas none;
    QVERIFY(m_device->command()->edits().setCmdValue(
        ChangedCmdInfo { "232BAD", "Baud rate", "2", "38400", 1 }, none));
    QVERIFY(DeviceFixture::waitFor(
        [&] { return !m_device->command()->journal().changedCmds().isEmpty(); }));
    m_device->clearFrames();
    // The question about the pending edit is closed: cancelled, the action is not sent.
    ModalAnswers answers({[](QWidget *d) { d->close(); }});
    const ChangedCmdInfo clear{"DFMCAL", "Clear all data formats", QVariant(), QVariant(), 0};
    QVERIFY(!p->sendChangedCmd(clear, "@"));
    QCOMPARE(answers.seen, QStringList{"SaveChangedCmdsTipDlg"});
    QTest::qWait(100);
    QVERIFY(!sentCommands(*m_device).contains("DFMCAL"));
    QCOMPARE(m_device->command()->journal().changedCmds().size(), 1);
    QVERIFY(toastTexts().isEmpty());
}

VX_TEST_MAIN(TstBCodeSend)
#include "tst_bcodesend.moc"
