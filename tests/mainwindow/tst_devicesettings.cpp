// The camera's device settings dialog against the fake camera over TCP with the sample
// package: navigation from the layout, pages made once, every change sent as a pending edit,
// refused changes put back, Save/Cancel/close and a connector that went away.
#include "../common/mainwindowtest.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "devicefixture.h"
#include "visionservices.h"
#include "devicesettingsdlg.h"
#include "vxcontrolcreator.h"
#include "devsettingspropertywidget.h"
#include "listingoptions.h"
#include "toastlabel.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxpropertyinfo.h"
#include "vxsavesequence.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

const QString kCamera = QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/visioncamera.xml");

// Answers the coming message boxes: a failed save "Retry" as often as asked, then "Exit";
// the question whether to save with the given answer; any other note with OK.
struct MessageAnswers
{
    explicit MessageAnswers(int retries, int question = 1)
        : retries(retries), question(question)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            const QString text = box->messageLabel()->text();
            texts.append(text);
            int answer = 1;
            if (text.contains("could not be saved"))
                answer = failures++ < this->retries ? 1 : 0;
            else if (text.contains("Save the changes"))
                answer = this->question;
            if (answer == 1)
                box->accept();
            else
                box->reject();
        });
        timer.start(20);
    }
    bool asked(const QString &part) const
    {
        for (const QString &t : texts)
            if (t.contains(part))
                return true;
        return false;
    }
    int retries = 0;
    int question = 1;
    int failures = 0;
    QStringList texts;
    QTimer timer;
};

QByteArray deviceValue(VXDeviceCommand *cmd, const QString &name)
{
    QByteArray value;
    cmd->queue().sendCommand(DataProtocolShort, "@" + name, value);
    if (value.endsWith('\x06'))
        value.chop(1);
    return value;
}

} // namespace

class TstDeviceSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void buttonsFromLayout();
    void pageMadeOnce();
    void pagesReachTheCamera();
    void changeSentAsPendingEdit();
    void refusedChangeRevertedWithToast();
    void devicePushIsNotAnEdit();
    void triggerOnCommandWithoutControl();
    void saveKeepsOnDevice();
    void failedSaveRetryThenExit();
    void closeAsks_data();
    void closeAsks();
    void cancelTakesBack();
    void connectorGone();
    // After the shared device's tests: a second link to the same reader takes its place.
    void unansweredChangeIsNoRefusal();

private:
    DeviceSettingsDlg *open();
    DevSettingsPropertyWidget *currentPage(DeviceSettingsDlg *dlg) const;
    void userSets(DevSettingsPropertyWidget *page, const QString &id, const QVariant &value);
    QStringList sentCommands();
    DeviceFixture *m_device = nullptr;
};

void TstDeviceSettings::initTestCase()
{
    VXControlsMnt::instance()->registerDefaultControls();
    // The dialog reads the camera's pages through its tool catalogue, as in the studio.
    registerVisionServices();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp, kCamera, {{"ZQI SUPPORT", "1"}}));
    QVERIFY(m_device->connector()->deviceResource());
    QVERIFY(!m_device->connector()->deviceResource()->resourceFolder().isEmpty());
    QCOMPARE(m_device->command()->values().getValueString("CAMEXP"), QString("2000"));
}

// The fixture owns the fake reader process and the connection; a leak check sees both.
void TstDeviceSettings::cleanupTestCase()
{
    delete m_device;
    m_device = nullptr;
}

void TstDeviceSettings::init()
{
    m_device->clearFrames();
}

void TstDeviceSettings::cleanup()
{
    if (VXDeviceCommand *cmd = m_device->command())
        if (!cmd->journal().changedCmds().isEmpty())
            cmd->saveSequence().restoreChangedCmds(nullptr, true);
}

DeviceSettingsDlg *TstDeviceSettings::open()
{
    auto *dlg = new DeviceSettingsDlg;
    dlg->init(QPointer<VXDeviceConnector>(m_device->connector()));
    dlg->show();
    return dlg;
}

DevSettingsPropertyWidget *TstDeviceSettings::currentPage(DeviceSettingsDlg *dlg) const
{
    return qobject_cast<DevSettingsPropertyWidget *>(dlg->pages()->currentWidget());
}

void TstDeviceSettings::userSets(DevSettingsPropertyWidget *page, const QString &id, const QVariant &value)
{
    VXControlBase *c = page->findControl(id);
    QVERIFY2(c, qPrintable(id));
    c->setBlockNotify(true);
    c->setValue(value);
    c->setBlockNotify(false);
    c->notifyValueChanged(true);
}

QStringList TstDeviceSettings::sentCommands()
{
    QStringList sent;
    for (const DeviceFrame &f : m_device->frames())
        sent += f.commands;
    return sent;
}

void TstDeviceSettings::buttonsFromLayout()
{
    DeviceSettingsDlg *dlg = open();
    const QList<QAbstractButton *> buttons = dlg->navigation()->buttons();
    // The entry without a page file is left out.
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->objectName(), QString("Id_DevSet_Image"));
    QCOMPARE(buttons.at(0)->text(), QString("Image"));
    QCOMPARE(buttons.at(1)->property("propertyId").toString(), QString("DevSetNetwork.xml"));
    // The first entry's page is open.
    QVERIFY(buttons.at(0)->isChecked());
    QCOMPARE(dlg->pages()->count(), 1);
    QCOMPARE(currentPage(dlg)->objectName(), QString("Id_DevSet_Image"));
    {
        _tagVXPropertyInfo *set = currentPage(dlg)->pageSet();
        QString dump;
        if (set)
            for (auto *p : set->pages)
                for (auto *g : p->groups)
                    for (auto *i : g->items)
                        dump += i->id + " ";
        QVERIFY2(currentPage(dlg)->findControl("CAMEXP"), qPrintable(QString("set=%1 items=%2").arg(set != nullptr).arg(dump)));
    }
    QCOMPARE(currentPage(dlg)->findControl("CAMEXP")->value().toInt(), 2000);
    delete dlg;
}

void TstDeviceSettings::pageMadeOnce()
{
    DeviceSettingsDlg *dlg = open();
    QAbstractButton *network = dlg->navigation()->buttons().at(1);
    network->click();
    network->click();
    QCOMPARE(dlg->pages()->count(), 2);
    QCOMPARE(currentPage(dlg)->objectName(), QString("Id_DevSet_Network"));
    DevSettingsPropertyWidget *page = currentPage(dlg);
    dlg->navigation()->buttons().at(0)->click();
    network->click();
    QCOMPARE(dlg->pages()->count(), 2);
    QCOMPARE(currentPage(dlg), page);
    delete dlg;
}

void TstDeviceSettings::pagesReachTheCamera()
{
    // A window of its own: the controls of each page reach the camera through the dialog,
    // not through the frame that opened it.
    DeviceSettingsDlg *dlg = open();
    QVERIFY(!dlg->navigation()->buttons().isEmpty());
    for (QAbstractButton *button : dlg->navigation()->buttons()) {
        button->click();
        DevSettingsPropertyWidget *page = currentPage(dlg);
        QVERIFY(page);
        const QList<VXControlBase *> controls = page->controlMap().values();
        QVERIFY(!controls.isEmpty());
        for (VXControlBase *control : controls)
            QVERIFY2(VXDeviceContext::connectorOf(control).data() == m_device->connector(),
                     qPrintable(page->objectName() + ": " + control->objectName()));
    }
    delete dlg;
    // Without a device there is nothing to reach.
    DeviceSettingsDlg none;
    none.init(QPointer<VXDeviceConnector>());
    QVERIFY(!VXDeviceContext::of(&none));
}

void TstDeviceSettings::changeSentAsPendingEdit()
{
    DeviceSettingsDlg *dlg = open();
    DevSettingsPropertyWidget *page = currentPage(dlg);
    QSignalSpy acked(page, &DevSettingsPropertyWidget::valueChanged);
    userSets(page, "CAMEXP", 3000);
    QTRY_COMPARE(acked.size(), 1);
    QCOMPARE(acked.first().value(0).toString(), QString("CAMEXP"));
    QVERIFY(sentCommands().contains("CAMEXP"));
    VXDeviceCommand *cmd = m_device->command();
    QCOMPARE(cmd->journal().changedCmds().size(), 1);
    QCOMPARE(cmd->journal().changedCmds().first().cmd, QString("CAMEXP"));
    // A temporary set: the device's stored value is unchanged.
    QCOMPARE(m_device->storedState().value("CAMEXP").toString(), QString("2000"));
    // A change whose command is "@" is never sent.
    m_device->clearFrames();
    ChangedCmdInfo at;
    at.cmd = "@";
    QVERIFY(page->sendChangedCmd(at, QString()));
    QTest::qWait(100);
    QVERIFY(sentCommands().isEmpty());
    delete dlg;
}

void TstDeviceSettings::refusedChangeRevertedWithToast()
{
    QVERIFY(m_device->script("CAMGAN", {"nak"}));
    DeviceSettingsDlg *dlg = open();
    DevSettingsPropertyWidget *page = currentPage(dlg);
    userSets(page, "CAMGAN", 20);
    QTRY_VERIFY(page->findChild<ToastLabel *>());
    QCOMPARE(page->findChild<ToastLabel *>()->text(), QString("Gain 20 was not accepted; try again"));
    QCOMPARE(page->findControl("CAMGAN")->value().toInt(), 8);
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    delete dlg;
}

// A reader that drops the link instead of answering has refused nothing; its own fixture,
// since the link goes.
void TstDeviceSettings::unansweredChangeIsNoRefusal()
{
    DeviceFixture silent;
    QVERIFY(silent.start(DeviceFixture::Tcp, kCamera, {{"ZQI SUPPORT", "1"}}));
    QVERIFY(silent.script("CAMGAN", {"close"}));
    auto *dlg = new DeviceSettingsDlg;
    dlg->init(QPointer<VXDeviceConnector>(silent.connector()));
    dlg->show();
    DevSettingsPropertyWidget *page = currentPage(dlg);
    userSets(page, "CAMGAN", 20);
    // The kit gives up on the dropped link after about five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<ToastLabel *>(), 15000);
    QCOMPARE(page->findChild<ToastLabel *>()->text(),
             QString("Gain 20 %1").arg(VXI18nUtil::translate("#IDS_SendFail_NoAnswer")));
    // The field shows what the studio knows the camera holds, not the unconfirmed 20: the 8
    // it had, or, once the link is back and the settings read again, the camera's own value
    // (this camera took the 20 before it dropped the link, which a busy machine may read
    // before the kit gives up on the answer).
    QTRY_COMPARE(page->findControl("CAMGAN")->value().toString(),
                 QString::fromUtf8(silent.connector()->command()->values().getValue("CAMGAN")));
    delete dlg;
    silent.stop();
    QTRY_VERIFY(!silent.connector());
}

void TstDeviceSettings::devicePushIsNotAnEdit()
{
    DeviceSettingsDlg *dlg = open();
    DevSettingsPropertyWidget *page = currentPage(dlg);
    VXDeviceCommand *cmd = m_device->command();
    QVERIFY(cmd->values().updateTagValue("CAMEXP", "4500\x06"));
    emit cmd->cmdChanged({"CAMEXP", "MPCADD", "NOSUCH"});
    QVERIFY2(page->findControl("CAMEXP")->value().toInt() == 4500,
             qPrintable(page->findControl("CAMEXP")->value().toString() + " item " + page->pageSet()->findPropertyInfo("CAMEXP")->value.toString()
                        + " dev " + cmd->values().getValueString("CAMEXP")));
    QTest::qWait(150);
    QVERIFY(sentCommands().isEmpty());
    QVERIFY(cmd->journal().changedCmds().isEmpty());
    QVERIFY(cmd->values().updateTagValue("CAMEXP", "2000\x06"));
    emit cmd->cmdChanged({"CAMEXP"});
    delete dlg;
}

void TstDeviceSettings::triggerOnCommandWithoutControl()
{
    DeviceSettingsDlg *dlg = open();
    DevSettingsPropertyWidget *page = currentPage(dlg);
    VXDeviceCommand *cmd = m_device->command();
    _tagVXPropertyGroup *trigger = page->pageSet()->findGroup("Trigger");
    QVERIFY(trigger);
    QVERIFY(!page->findControl("CAMSRC"));
    QVERIFY(page->isGroupVisible(trigger)); // CAMSRC is 1 on the device
    QVERIFY(cmd->values().updateTagValue("CAMSRC", "0\x06"));
    QVERIFY(!page->isGroupVisible(trigger));
    // A value push of a trigger command rebuilds the page: the group's controls go.
    // A value push of a trigger command rebuilds the page against the new values.
    QVERIFY(page->findControl("CAMTRG"));
    page->OnCmdValueChanged({{"CAMSRC", "0"}, {"CAMTRG", "0"}}, true);
    QVERIFY(!page->isGroupVisible(trigger = page->pageSet()->findGroup("Trigger")));
    QVERIFY(cmd->values().updateTagValue("CAMSRC", "1\x06"));
    page->OnCmdValueChanged({{"CAMSRC", "1"}}, true);
    QVERIFY(page->isGroupVisible(page->pageSet()->findGroup("Trigger")));
    QCOMPARE(page->isGroupVisible(nullptr), false);
    delete dlg;
}

void TstDeviceSettings::saveKeepsOnDevice()
{
    DeviceSettingsDlg *dlg = open();
    const int next = deviceValue(m_device->command(), "CAMEXP").toInt() + 100;
    userSets(currentPage(dlg), "CAMEXP", next);
    QTRY_COMPARE(m_device->command()->journal().changedCmds().size(), 1);
    dlg->findChild<QPushButton *>("btnSave")->click();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QTRY_COMPARE(m_device->storedState().value("CAMEXP").toString(), QString::number(next));
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    delete dlg;
}

void TstDeviceSettings::failedSaveRetryThenExit()
{
    DeviceSettingsDlg *dlg = open();
    const QByteArray before = deviceValue(m_device->command(), "CAMEXP");
    userSets(currentPage(dlg), "CAMEXP", before.toInt() + 11);
    QTRY_COMPARE(m_device->command()->journal().changedCmds().size(), 1);
    // From now on the camera refuses every set of the command.
    QVERIFY(m_device->setAnswer("*", "CAMEXP", QString::number(before.toInt() + 11), DataResultNak));
    MessageAnswers answers(1); // Retry once, then Exit
    dlg->findChild<QPushButton *>("btnSave")->click();
    QVERIFY2(answers.failures == 2, qPrintable(answers.texts.join(" / ")));
    // Left with Exit: rejected, the edit still pending.
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), 0);
    QCOMPARE(m_device->command()->journal().changedCmds().size(), 1);
    delete dlg;
    QVERIFY(m_device->setAnswer("*", "CAMEXP", QString::fromLatin1(before)));
}

void TstDeviceSettings::closeAsks_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept"); // the edit is on the device afterwards, stored
    QTest::newRow("no edits: no question") << false << -1 << false;
    QTest::newRow("Yes saves") << true << 1 << true;
    QTest::newRow("No takes back") << true << 0 << false;
}

void TstDeviceSettings::closeAsks()
{
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, kept);
    VXDeviceCommand *cmd = m_device->command();
    const QByteArray before = deviceValue(cmd, "CAMEXP");
    const QString storedBefore = m_device->storedState().value("CAMEXP").toString();
    const QByteArray next = QByteArray::number(before.toInt() + 50);
    DeviceSettingsDlg *dlg = open();
    if (edit) {
        userSets(currentPage(dlg), "CAMEXP", QString::fromLatin1(next));
        QTRY_COMPARE(cmd->journal().changedCmds().size(), 1);
        QCOMPARE(deviceValue(cmd, "CAMEXP"), next);
    }
    MessageAnswers box(0, answer);
    QVERIFY(dlg->onClose());
    QCOMPARE(box.asked("Save the changes on the device?"), edit);
    QVERIFY(cmd->journal().changedCmds().isEmpty());
    QCOMPARE(deviceValue(cmd, "CAMEXP"), kept ? next : before);
    QCOMPARE(m_device->storedState().value("CAMEXP").toString(), kept ? QString::fromLatin1(next) : storedBefore);
    delete dlg;
}

void TstDeviceSettings::cancelTakesBack()
{
    const QByteArray before = deviceValue(m_device->command(), "CAMEXP");
    DeviceSettingsDlg *dlg = open();
    userSets(currentPage(dlg), "CAMEXP", before.toInt() + 7);
    QTRY_COMPARE(m_device->command()->journal().changedCmds().size(), 1);
    m_device->clearFrames();
    dlg->findChild<QPushButton *>("btnCancel")->click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    QVERIFY(sentCommands().contains("CAMEXP"));
    QCOMPARE(deviceValue(m_device->command(), "CAMEXP"), before);
    delete dlg;
}

void TstDeviceSettings::connectorGone()
{
    DeviceFixture other;
    QVERIFY(other.start(DeviceFixture::Tcp, kCamera, {{"ZQI SUPPORT", "1"}}));
    auto *dlg = new DeviceSettingsDlg;
    dlg->init(QPointer<VXDeviceConnector>(other.connector()));
    QCOMPARE(dlg->navigation()->buttons().size(), 2);
    other.stop();
    QTRY_VERIFY(!other.connector());
    dlg->show();
    // Save and Cancel keep the dialog; closing does not ask; no page is made.
    dlg->findChild<QPushButton *>("btnSave")->click();
    QVERIFY(dlg->isVisible());
    dlg->findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(dlg->isVisible());
    dlg->navigation()->buttons().at(1)->click();
    QCOMPARE(dlg->pages()->count(), 1);
    QVERIFY(dlg->onClose());
    delete dlg;

    // A null connector: an empty list.
    DeviceSettingsDlg empty;
    empty.init(QPointer<VXDeviceConnector>());
    QVERIFY(empty.navigation()->buttons().isEmpty());
}

MW_TEST_MAIN(TstDeviceSettings)
#include "tst_devicesettings.moc"
