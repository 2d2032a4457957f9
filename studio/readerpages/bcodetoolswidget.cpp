/*
 * Builds a device's tool bar and carries out its actions: importing and exporting settings, saving
 * to the reader, running default commands, and opening the console, search and history. init binds
 * the bar to a command object and rebuilds the buttons; a click on one of them arrives in a single
 * slot that tells them apart by object name. Imports, saves and default commands run as jobs on
 * the command's queue, and their results come back through a second callback. Dialogs and jobs can
 * outlast the device or the bar, so the pointers are tested again afterwards.
 */
#include "bcodetoolswidget.h"

#include "readerpageslogging.h"
#include "bcodetoolhooks.h"
#include "changedcmdslistdlg.h"
#include "devicepaneldialogs.h"
#include "popuphoverguard.h"
#include "vxdatastreamframe.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
#include "vxsavesequence.h"
#include "vxsearchcmd.h"
#include "vxsettings.h"
#include "vxsettingsfile.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"
#include <QMutex>

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

using VXText::tr_;

namespace {
const QString kFilter = QStringLiteral("Quorbix Files (*.xml)");
// Button strings are text keys: the message box shows what it is given.
QString okCancel() { return tr_("#IDS_OK|Cancel"); }
QString okOnly() { return tr_("#IDS_MessageBox_OK"); }

// Plain ASCII ranges, so that capital letters and digits of other scripts, which QChar's own tests
// accept, do not pass as command characters.
bool isCommandChar(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }
} // namespace

// Makes just the empty styled strip and its layout. The buttons depend on the device and are added
// by init.
BCodeToolsWidget::BCodeToolsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("widgetTools"));
    inner->setStyleSheet(VXStyle::qssPanel);
    outer->addWidget(inner);
    m_buttonLayout = new QHBoxLayout(inner);
    m_buttonLayout->setContentsMargins(24, 0, 24, 0);
    m_buttonLayout->setSpacing(16);
}

BCodeToolsWidget::~BCodeToolsWidget()
{
    qCDebug(lcReaderPages) << "BCodeToolsWidget::~BCodeToolsWidget";
}

// The object name is more than a label: OnToolBtnClicked picks the action by it, so a name changed
// here must be changed there as well. A button with an unknown name does nothing when clicked.
QPushButton *BCodeToolsWidget::createToolButton(const QString &objectName, const QString &textKey)
{
    auto *button = new QPushButton(this);
    button->setMinimumWidth(88);
    button->setFixedHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(VXStyle::qssButton);
    button->setObjectName(objectName);
    VXUIHelper::setButtonTextMinSize(button, tr_(textKey), -1, -1, QSize(6, 6));
    connect(button, &QPushButton::clicked, this, &BCodeToolsWidget::OnToolBtnClicked);
    return button;
}

// Gives null for a button that init left out, such as Id_Btn_SendCmd on an offline device, so the
// result needs a test before use.
QPushButton *BCodeToolsWidget::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

bool BCodeToolsWidget::init(QPointer<VXDeviceCommand> command)
{
    if (!command)
        return false;
    // init may be called again for another device. Without this, signals of the earlier command
    // object connected to this bar would still arrive.
    if (m_command)
        disconnect(m_command.data(), nullptr, this, nullptr);
    // Stored before the buttons are made, because buildDefaultMenu asks offersDefault, which reads
    // m_command.
    m_command = command;
    m_deviceId = command->connector() ? command->connector()->deviceId() : QString();
    if (!m_buttonLayout)
        return false;
    VXUIHelper::clearLayoutWidget(m_buttonLayout);
    // Deletes the items still in the layout, such as the stretch added further down. takeAt hands
    // over ownership, so each item has to be deleted here; left in place they would pile up with
    // repeated calls.
    while (m_buttonLayout->count() > 0)
        delete m_buttonLayout->takeAt(0);
    // An offline device gets import, export, search and history. The console, the defaults, saving
    // to the device and the log are offered online.
    const bool online = !command->capabilities().isOffline();
    m_buttonLayout->addWidget(createToolButton(QStringLiteral("Id_Btn_ImportCfg"), QStringLiteral("#IDS_ImportConfig")));
    m_buttonLayout->addWidget(createToolButton(QStringLiteral("Id_Btn_ExportCfg"), QStringLiteral("#IDS_ExportConfig")));
    if (online)
        m_buttonLayout->addWidget(createToolButton(QStringLiteral("Id_Btn_SendCmd"), QStringLiteral("#IDS_CmdInteraction")));
    m_buttonLayout->addWidget(createToolButton(QStringLiteral("Id_Btn_SearchCmd"), QStringLiteral("#ID_STRING_CMD_SEARCH")));
    if (online) {
        QPushButton *defaults = createToolButton(QStringLiteral("Id_Btn_Default"), QStringLiteral("#ID_FRDTEXT_DEFAULT"));
        m_buttonLayout->addWidget(defaults);
        m_buttonLayout->addWidget(createToolButton(QStringLiteral("Id_Btn_SaveToDevice"), QStringLiteral("#IDS_SaveToDevice")));
        buildDefaultMenu(defaults);
        // A reader without any default command: nothing to offer, and the button says why.
        if (m_defaultMenu->isEmpty()) {
            defaults->setEnabled(false);
            defaults->setToolTip(tr_("#IDS_Defaults_NoneSupported"));
        }
    }
    m_buttonLayout->addStretch(1);
    QPushButton *history = createToolButton(QStringLiteral("Id_Btn_ConfigHistory"), QStringLiteral("#ID_CONFIG_HISTORY"));
    m_buttonLayout->addWidget(history);
    // Sets the visibility for the changes that exist now; the connection below keeps it up to date
    // from here on.
    history->setVisible(!command->journal().changedCmds().isEmpty());
    // The button itself is the receiver, so this connection ends when the button is destroyed. The
    // disconnect at the top names the bar as receiver and does not cover it.
    connect(command.data(), &VXDeviceCommand::signal_ChangedCmdsHistoryChange, history, &QWidget::setVisible);
    if (online && offersDeviceLog()) {
        QPushButton *log = createToolButton(QStringLiteral("Id_Btn_DeviceLog"), QStringLiteral("#ID_GRPNAME_DBGLVL"));
        m_buttonLayout->addWidget(log);
        // The hook may be unset, so it is tested before the call; without it the button is made
        // but stays hidden. The connection state is read once, at this point.
        log->setVisible(bcodeToolHooks().isLogConnected && bcodeToolHooks().isLogConnected(m_deviceId));
    }
    return true;
}

void BCodeToolsWidget::buildDefaultMenu(QPushButton *button)
{
    // The menu is a child of its button and is destroyed with it, so a rebuilt bar gets a new menu
    // along with its new button.
    m_defaultMenu = new QMenu(button);
    m_defaultMenu->setObjectName(QStringLiteral("defaultMenu"));
    PopupHoverGuard::watch(button, m_defaultMenu);
    auto add = [this](const char *key, void (BCodeToolsWidget::*slot)()) {
        QAction *action = m_defaultMenu->addAction(tr_(key));
        // The untranslated key serves as the object name, which lets an action be found whatever
        // language is shown.
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, slot);
    };
    bool inc = false;
    // One unnamed struct serves both tables: the command to test for, the text key and the slot to
    // run. The order of the rows is the order in the menu.
    const struct {
        const char *cmd, *key;
        void (BCodeToolsWidget::*slot)();
    } increments[] = {{"INCFMC", "#ID_FRDTEXT_INCFMC", &BCodeToolsWidget::OnMenuActionTriggeredINCFMC},
                      {"INCFCM", "#ID_FRDTEXT_INCFCM", &BCodeToolsWidget::OnMenuActionTriggeredINCFCM},
                      {"INCFOT", "#ID_FRDTEXT_INCFOT", &BCodeToolsWidget::OnMenuActionTriggeredINCFOT}},
      defaults[] = {{"FACDEF", "#ID_FRDTEXT_DEFAULT_FACTORY", &BCodeToolsWidget::OnMenuActionTriggeredDefaultFactory},
                    {"CUSDEF", "#ID_FRDTEXT_DEFAULT_LOAD_CUSTOM",
                     &BCodeToolsWidget::OnMenuActionTriggeredDefaultLoadCustom},
                    {"CUSSAV", "#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM",
                     &BCodeToolsWidget::OnMenuActionTriggeredDefaultSaveCustom}};
    for (const auto &e : increments)
        if (offersDefault(QLatin1String(e.cmd))) {
            add(e.key, e.slot);
            inc = true;
        }
    // The separator is added when at least one increment entry exists. A reader that supports
    // INCFOT and FACDEF gets INCFOT, the separator and FACDEF; one with FACDEF alone gets no
    // separator.
    if (inc)
        m_defaultMenu->addSeparator();
    for (const auto &e : defaults)
        if (offersDefault(QLatin1String(e.cmd)))
            add(e.key, e.slot);
}

bool BCodeToolsWidget::offersDefault(const QString &cmd) const
{
    return m_command && m_command->values().isCmdSupported(cmd);
}

void BCodeToolsWidget::OnToolBtnClicked()
{
    // sender() is valid during a signal's delivery, so this slot relies on being called through a
    // button's clicked signal. A direct call finds no button and returns.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!m_command || !button)
        return;
    // Every action of the bar saves, reads or lists the settings: a value still being typed
    // is settled first.
    m_command->edits().settleEdits();
    // Tested again because the command object may be gone once the edits have been settled.
    if (!m_command)
        return;
    const QString name = button->objectName();
    if (name == QLatin1String("Id_Btn_ImportCfg")) {
        importSettings(button);
    } else if (name == QLatin1String("Id_Btn_ExportCfg")) {
        exportSettings(button);
    } else if (name == QLatin1String("Id_Btn_SendCmd")) {
        openCommandConsole(m_command->connector(), nullptr);
    } else if (name == QLatin1String("Id_Btn_SaveToDevice")) {
        saveToDevice();
    } else if (name == QLatin1String("Id_Btn_Default")) {
        // exec blocks until the menu closes. The chosen entry runs through its own triggered
        // connection, so the returned action is not needed.
        if (m_defaultMenu)
            m_defaultMenu->exec(QCursor::pos());
    } else if (name == QLatin1String("Id_Btn_DeviceLog")) {
        emit OnSignalBtnDeviceLogClick();
    } else if (name == QLatin1String("Id_Btn_ConfigHistory")) {
        openHistory();
    } else if (name == QLatin1String("Id_Btn_SearchCmd")) {
        auto *search = new VXSearchCmd(this);
        prepareSearch(search);
        search->showForCommand(m_command);
    }
}

void BCodeToolsWidget::openHistory()
{
    // Asked once and kept, so that the dialog and the test after it work from the same answer.
    const bool settingCodes = offersSettingCodes();
    int result = 0;
    {
        // The inner scope destroys the dialog before the sheet opens, so the two modal windows are
        // never on screen together.
        ChangedCmdsListDlg dlg(m_command, true, nullptr, settingCodes);
        result = dlg.exec();
    }
    // The sheet of the bar's own device, as the frame's menu opens it.
    if (result == 1 && settingCodes && m_command)
        openSettingCodes(m_command, m_command->connector() ? m_command->connector()->productName() : QString());
}

// ---- folder -------------------------------------------------------------------------------

QString BCodeToolsWidget::startFolder()
{
    // The application folder is not writable here: the documents are the default.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString folder = VXSettings::instance()->value(QStringLiteral("folder"), QStringLiteral("EXPORT"), documents).toString();
    // A folder that is not there would be taken by the save dialog for the file's name.
    if (!QFileInfo(folder).isDir()) {
        folder = documents;
        // The documents folder may itself not exist yet, so it is created. If that fails too, the
        // home folder is returned on the next line.
        QDir().mkpath(folder);
    }
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString BCodeToolsWidget::proposedExportName(const QString &model, const QString &serial, const QDate &date)
{
    // Device texts become part of a path: only plain name characters are kept.
    auto plain = [](const QString &text) {
        // Other characters turn into a dash rather than vanish, so QX 20/A becomes QX-20-A and a
        // slash cannot start a new folder level. Letters outside ASCII are replaced as well.
        QString out;
        for (const QChar c : text.trimmed())
            out += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-') || c == QLatin1Char('.')
                       ? c
                       : QLatin1Char('-');
        // Leading dots are dropped, since they would make a hidden file on some systems: ..12
        // becomes 12. A text of dots alone ends up empty and is left out of the name.
        while (out.startsWith(QLatin1Char('.')))
            out.remove(0, 1);
        return out;
    };
    // Model QX 20/A and serial ..12 give QX-20-A_12_ followed by the date. With both texts empty
    // the name is the date alone, without a leading underscore.
    QStringList parts;
    for (const QString &part : {plain(model), plain(serial)})
        if (!part.isEmpty())
            parts.append(part);
    parts.append(date.toString(QStringLiteral("yyyyMMdd")));
    return parts.join(QLatin1Char('_')) + QStringLiteral(".xml");
}

void BCodeToolsWidget::storeFolder(const QString &filePath)
{
    // canonicalPath is empty for a file that does not exist, so an export that left no file behind
    // does not change the remembered folder. A folder equal to the present start folder is not
    // written again.
    const QString folder = QFileInfo(filePath).canonicalPath();
    if (!folder.isEmpty() && folder != startFolder())
        VXSettings::instance()->setValue(QStringLiteral("folder"), folder, QStringLiteral("EXPORT"));
}

// ---- export -------------------------------------------------------------------------------

void BCodeToolsWidget::exportSettings(QPushButton *button)
{
    // Without a connector both device texts are empty, and the proposed name falls back to the
    // date.
    QPointer<VXDeviceConnector> connector = m_command ? m_command->connector() : nullptr;
    const QString name = proposedExportName(connector ? connector->productName() : QString(),
                                            connector ? connector->deviceInfo(QStringLiteral("Serial Number")) : QString(),
                                            QDate::currentDate());
    const QStringList files = VXUIHelper::showFileDialog(QStringLiteral("savefile"), button->text(), kFilter, nullptr,
                                                         startFolder() + QLatin1Char('/') + name);
    // A cancelled dialog ends here, before the wait message is shown.
    if (files.size() != 1 || files.first().isEmpty())
        return;
    QString path = files.first();
    // A name typed without the suffix gets it: settings becomes settings.xml, while settings.XML
    // stays as typed because the test ignores case.
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        path += QStringLiteral(".xml");
    VXNotifier::showWaitting(tr_("#IDS_ExportConfig_ing"), QString());
    const bool ok = m_command->settingsFile().exportSettings(path);
    VXNotifier::closeWaitting();
    VXNotifier::toast(tr_(ok ? "#IDS_ExportConfig_Success" : "#IDS_ExportConfig_Failed"), 3000, 12);
    storeFolder(path);
}

// ---- import -------------------------------------------------------------------------------

QStringList BCodeToolsWidget::filterImportNames(const QStringList &names, QStringList *rejected)
{
    // Strips one leading @ or # and keeps names of exactly six capital letters or digits. @AUTOUR
    // and AUTOUR give a single AUTOUR, in the order of first appearance; abc is rejected.
    QStringList kept;
    for (const QString &name : names) {
        QString n = name;
        if (n.startsWith(QLatin1Char('@')) || n.startsWith(QLatin1Char('#')))
            n.remove(0, 1);
        bool ok = n.size() == 6;
        for (int i = 0; ok && i < n.size(); ++i)
            ok = isCommandChar(n.at(i));
        if (ok) {
            if (!kept.contains(n))
                kept.append(n);
        } else if (rejected) {
            // The rejected list takes the name as it came in, with its prefix, so the user can
            // recognise it from the file. Passing null for the list simply drops such names.
            rejected->append(name);
        }
    }
    return kept;
}

// Nine names come out as lines of three, five and one. A line ends with its comma, so the text
// stays one continuous list; an empty list gives an empty text.
QString BCodeToolsWidget::joinCmdList(const QStringList &names)
{
    QString out;
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += QLatin1Char(',');
            // Before the 4th, 9th, 14th, ... name (index 3, 8, 13, ...).
            if (i % 5 == 3)
                out += QLatin1Char('\n');
        }
        out += names.at(i);
    }
    return out;
}

void BCodeToolsWidget::importSettings(QPushButton *button)
{
    const QStringList files = VXUIHelper::showFileDialog(QStringLiteral("openfile"), button->text(), kFilter, nullptr,
                                                         startFolder());
    if (files.size() != 1 || files.first().isEmpty())
        return;
    const QString path = files.first();
    // Emptied first, so that names from an earlier import are not asked about again.
    m_notInDeviceCmds.clear();
    // 0 goes straight on, 4 goes on if the user confirms the mismatch, and another result ends the
    // import without a message from here.
    const int check = m_command->settingsFile().checkImportFile(path, m_notInDeviceCmds);
    if (check == 4) {
        if (WMessageBox::showMessage(tr_("#IDS_ImportConfig"), tr_("#IDS_ImportConfig_Unmatch_Tips"), okCancel(), 350) != 1)
            return;
    } else if (check != 0) {
        return;
    }
    // The question above may have been open for a while, and the command object may have gone
    // meanwhile.
    if (!m_command)
        return;
    // Stays up after this method returns, while the job runs. onImportDone closes it on each of
    // its paths.
    VXNotifier::showWaitting(tr_("#IDS_ImportConfig_ing"), QString());
    m_importPath = path;
    QStringList rejected;
    const QStringList asked = filterImportNames(m_notInDeviceCmds, &rejected);
    const bool mpcadd = m_command->capabilities().isSupportMPCADD();
    // Read before the import can change it. onImportDone compares this value with the later one to
    // see whether the mode has switched.
    const QByteArray ippopm
        = mpcadd ? m_command->journal().getEditedValue(QStringLiteral("IPPOPM")) : QByteArray();
    // The bar may be destroyed while the import runs, so the callback holds a guarded pointer
    // instead of this. The job gets copies of what it needs and touches no widget.
    QPointer<BCodeToolsWidget> self(this);
    m_command->queue().processAsync(
        [path, asked, rejected, mpcadd, ippopm](VXDeviceCommandPtr cmd) {
            return BCodeToolsWidget::importJob(cmd, path, asked, rejected, mpcadd, ippopm);
        },
        [self, path](VXDeviceCommandPtr cmd, VXJobResult result) {
            BCodeToolsWidget::onImportDone(self, cmd, result, path);
        });
}

VXJobResult BCodeToolsWidget::importJob(VXDeviceCommandPtr command, const QString &path,
                                        const QStringList &notInDevice, const QStringList &rejected, bool hasMPCADD,
                                        const QByteArray &ippopmBefore)
{
    // Starts as failed, so a return before the import has succeeded reports a failure. The other
    // keys are added when there is something to report.
    VXJobResult result{{QStringLiteral("result"), QByteArray("0")}};
    if (!command)
        return result;
    if (hasMPCADD)
        result.insert(QStringLiteral("IPPOPM"), ippopmBefore);
    QStringList failed;
    if (command->settingsFile().importSettings(path, failed))
        result[QStringLiteral("result")] = "1";
    // Names that cannot be commands are not put to the device: they failed, and so did the
    // import as a whole.
    for (const QString &name : rejected)
        if (!failed.contains(name))
            failed.append(name);
    // Overrides a successful import: if the file's settings all went through but abc was among the
    // names, the result is still 0 and abc is listed as failed.
    if (!rejected.isEmpty())
        result[QStringLiteral("result")] = "0";
    // Values outside what the reader announced were not sent: the user is told which and why.
    QStringList leftOut;
    // The lambda fills a local variable by reference and the next line reads it, so this relies on
    // onModelThread returning after the lambda has run.
    command->onModelThread([&] { leftOut = command->saveSequence().takeLeftOut(failed); });
    if (!leftOut.isEmpty())
        result.insert(QStringLiteral("LeftOut"), leftOut.join(QLatin1Char('\n')).toUtf8());
    // Counted after the rejected names have joined the list, so the number and the names shown to
    // the user agree.
    if (!failed.isEmpty()) {
        result.insert(QStringLiteral("FailCmdsCnt"), QByteArray::number(failed.size()));
        result.insert(QStringLiteral("FailCmds"), joinCmdList(failed).toUtf8());
    }
    if (!notInDevice.isEmpty() && command) {
        // The names go out together in one request: AUTOUR and KBWCDM make @AUTOUR^;KBWCDM^;. An
        // empty list skips the request altogether.
        QString query = QStringLiteral("@");
        for (const QString &name : notInDevice)
            query += name + QStringLiteral("^;");
        TagList tags;
        QStringList unknown;
        if (command->queue().sendCommandParsed(DataProtocolShort, query, tags, nullptr, 60000)) {
            for (const auto &tag : qAsConst(tags))
                for (const _tagDataStreamSubTag &sub : tag.second) {
                    QByteArray value;
                    // A name counts as unknown when its answer is ENQ; it is put together again
                    // from the tag and the sub tag. If the request itself fails, no name is
                    // reported as unknown.
                    if (VXParseDataStreamResult(sub.data, value, DataProtocolShort) == DataResultEnq)
                        unknown.append(tag.first + sub.name);
                }
        }
        if (!unknown.isEmpty()) {
            result.insert(QStringLiteral("UnknownCmdsCnt"), QByteArray::number(unknown.size()));
            result.insert(QStringLiteral("UnknownCmds"), joinCmdList(unknown).toUtf8());
        }
    }
    return result;
}

// Works without the bar: messages are still shown when it has gone, while the mode signal and the
// remembered folder need it.
void BCodeToolsWidget::onImportDone(QPointer<BCodeToolsWidget> bar, VXDeviceCommandPtr command,
                                    const VXJobResult &result, const QString &path)
{
    if (!command) {
        VXNotifier::closeWaitting();
        return;
    }
    // A key the job did not set gives an empty value, which reads as 0 or as an empty text, so
    // missing counts need no special case.
    const int ok = result.value(QStringLiteral("result")).toInt();
    const int unknownCount = result.value(QStringLiteral("UnknownCmdsCnt")).toInt();
    const int failCount = result.value(QStringLiteral("FailCmdsCnt")).toInt();
    const QString unknown = QString::fromUtf8(result.value(QStringLiteral("UnknownCmds")));
    const QString failed = QString::fromUtf8(result.value(QStringLiteral("FailCmds")));
    const QString before = QString::fromUtf8(result.value(QStringLiteral("IPPOPM"))).trimmed();
    // The earlier value is empty when the device has no MPCADD support or had no value to give;
    // there is then nothing to compare and no signal.
    if (!before.isEmpty() && bar) {
        const QString now = command->journal().getEditedValueString(QStringLiteral("IPPOPM"));
        const bool wasStream = before == QLatin1String("1");
        const bool isStream = now == QLatin1String("1");
        // Just a change into or out of 1 counts. From 1 to 0 emits false and from 0 to 1 emits
        // true, while from 0 to 2 emits nothing.
        if (wasStream != isStream)
            emit bar->OnSignalConfigLibStreamMode(isStream);
    }
    // Closed before the message boxes below, which block until answered and would otherwise leave
    // the wait message up behind them.
    VXNotifier::closeWaitting();
    const QString second = tr_("#ID_CFG_MAIN_ERROR_OPENCONFIG2");
    // Command names come from the file and the device: shown as plain text.
    if (unknownCount > 0)
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"),
                                      QStringLiteral("%1%2\n%3 %4")
                                          .arg(tr_("#ID_CFG_MAIN_ERROR_OPENCONFIG1"))
                                          .arg(unknownCount)
                                          .arg(second, unknown),
                                      okOnly(), 350);
    // Separate from the message about unknown commands: an import can succeed and still have had
    // unknown names, and then both messages appear.
    if (ok == 1)
        VXNotifier::toast(tr_("#IDS_ImportConfig_Success"), 3000, 12);
    else
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"),
                                      QStringLiteral("%1%2\n%3 %4")
                                          .arg(tr_("#IDS_ImportConfig_Failed"))
                                          .arg(failCount)
                                          .arg(second, failed),
                                      okOnly(), 350);
    const QString leftOut = QString::fromUtf8(result.value(QStringLiteral("LeftOut")));
    // Shown after a success as well as after a failure, since values can be left out in either
    // case.
    if (!leftOut.isEmpty())
        WMessageBox::showPlainMessage(tr_("#IDS_Tips"), tr_("#IDS_ValuesLeftOut") + QLatin1Char('\n') + leftOut,
                                      okOnly(), 450);
    // The message boxes above run event loops, so the bar may have gone since it was tested before
    // the signal.
    if (bar)
        storeFolder(path);
}

// ---- save to device -----------------------------------------------------------------------

void BCodeToolsWidget::saveToDevice()
{
    QString message;
    // Kept for the whole save: it decides on the question here, is passed to the job, and later
    // chooses how the result is shown.
    const bool interfaceChanged = m_command->saveSequence().checkInterfaceChange(&message);
    if (interfaceChanged
        && WMessageBox::showPlainMessage(tr_("#IDS_Tips"), message, okCancel(), 350) != 1)
        return;
    // With neither changed nor imported commands waiting there is nothing to save, and the method
    // ends without a message. The command object is tested first because the question may have
    // been open for some time.
    if (!m_command
        || (m_command->journal().changedCmds().isEmpty()
            && m_command->journal().pendingImportCmds().isEmpty()))
        return;
    VXNotifier::showWaitting(tr_("#IDS_SaveChangedCmds_ing"), QString());
    // After the edits already queued, which the save must carry.
    m_command->queue().processAsync(
        VXJobContext{this, true},
        [interfaceChanged](VXDeviceCommandPtr model) {
            QString failText;
            // A null model short-circuits to a failed job, so the result callback still runs and
            // can close the wait message.
            return vxJobDone(
                model && model->saveSequence().saveChangedCmds(&failText, interfaceChanged));
        },
        [interfaceChanged](QObject *receiver, VXJobResult result) {
            auto *bar = qobject_cast<BCodeToolsWidget *>(receiver);
            // The cast gives null when the receiver is gone. The wait message belongs to no bar
            // and has to be closed even then, or it would stay on screen.
            if (!bar) {
                VXNotifier::closeWaitting();
                return;
            }
            bar->onSaveToDeviceResult(vxJobSucceeded(result), interfaceChanged);
        });
}

// A save ends in one of three ways: success, an interface switch that left the answer open, or a
// failure. The first two report by toast, and the last by a box that has to be closed.
void BCodeToolsWidget::onSaveToDeviceResult(bool ok, bool interfaceChanged)
{
    VXNotifier::closeWaitting();
    auto backHome = [] {
        VXAppVerbs::verbs().showHomePage();
    };
    if (ok) {
        VXNotifier::toast(tr_(m_command && m_command->capabilities().isOffline()
                                  ? "#IDS_SaveChangedCmds_SuccessOffline"
                                  : "#IDS_SaveChangedCmds_Success"),
            3000, 12);
        // After an interface change the view goes back to the home page; after an ordinary save
        // the user stays where they are.
        if (interfaceChanged)
            backHome();
        return;
    }
    // A failed save counts as a switch in progress if the interface was changed and the journal
    // still holds a changed AUTOUR or KBWCDM. Other failures fall through to the error box and
    // stay on the page.
    if (interfaceChanged && m_command
        && (m_command->journal().getChangedValue(QStringLiteral("AUTOUR")).isValid()
            || m_command->journal().getChangedValue(QStringLiteral("KBWCDM")).isValid())) {
        // The reader switched its interface and could not answer: sent, to be checked after
        // reconnecting, not a success.
        VXNotifier::toast(tr_("#IDS_SaveChangedCmds_InterfaceSwitching"), 3000, 12);
        backHome();
        return;
    }
    WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_SaveChangedCmds_Failed_2"), okOnly(),
                             350);
}

// ---- default commands ---------------------------------------------------------------------

VXJobFunction BCodeToolsWidget::sendDefaultCmdJob(const QString &command)
{
    // The command text is captured by value, because the job runs after the caller has returned.
    // Success needs an ACK; another answer, or a missing model, is a failure.
    return [command](VXDeviceCommandPtr model) {
        QByteArray reply;
        return vxJobDone(model
            && model->queue().sendCommand(
                   DataProtocolShort, command, reply, QByteArray(), nullptr, 60000)
                == DataResultAck);
    };
}

// Called from a callback that does not capture the bar, so it must not rely on the bar's members.
void BCodeToolsWidget::defaultCmdDone(bool ok, const QString &doneText)
{
    if (!ok) {
        // A refused default leaves the reader as it was: say so and stay.
        VXNotifier::toast(tr_("#IDS_DefaultCmd_Failed"), 2000, 12);
        return;
    }
    VXNotifier::toast(doneText, 2000, 12);
    VXAppVerbs::verbs().showHomePage();
}

// Unlike defaultCmdDone it stays on the page after a success: the reader's settings have been
// stored, not replaced.
void BCodeToolsWidget::customSaveDone(bool ok)
{
    VXNotifier::toast(tr_(ok ? "#ID_CUSTOM_SAVE_OK" : "#ID_CUSTOM_SAVE_ERROR"), 2000, 12);
}

// Shared path of the commands that change the reader's settings: ask, queue the job, then report
// through defaultCmdDone. Anything but a confirmed question sends nothing.
void BCodeToolsWidget::runDefaultCmd(const QString &questionKey, const QString &command)
{
    if (!m_command)
        return;
    if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_(questionKey), okCancel(), 350) != 1)
        return;
    // The question blocks in its own event loop, and the device may have been closed before it was
    // answered.
    if (!m_command)
        return;
    const QString doneText = tr_("#ID_FRDTEXT_DEFAULT_ERROR_RETURN");
    m_command->queue().processAsync(VXJobContext{this, true}, sendDefaultCmdJob(command),
                            [doneText](QObject *, VXJobResult result) {
                                defaultCmdDone(vxJobSucceeded(result), doneText);
                            });
}

void BCodeToolsWidget::OnMenuActionTriggeredDefaultFactory()
{
    // The command is sent with a leading @, while buildDefaultMenu tests for support with the bare
    // name FACDEF. A new entry needs both forms.
    runDefaultCmd(QStringLiteral("#ID_FRDTEXT_DEFAULT_FACTORY_INFO1"), QStringLiteral("@FACDEF"));
}

void BCodeToolsWidget::OnMenuActionTriggeredDefaultLoadCustom()
{
    runDefaultCmd(QStringLiteral("#ID_FRDTEXT_DEFAULT_LOAD_CUSTOM_INFO1"), QStringLiteral("@CUSDEF"));
}

void BCodeToolsWidget::OnMenuActionTriggeredINCFCM()
{
    // The three increment commands ask the same question and differ in the command sent.
    runDefaultCmd(QStringLiteral("#ID_FRDTEXT_INC_ERROR_RETURN"), QStringLiteral("@INCFCM"));
}

void BCodeToolsWidget::OnMenuActionTriggeredINCFMC()
{
    runDefaultCmd(QStringLiteral("#ID_FRDTEXT_INC_ERROR_RETURN"), QStringLiteral("@INCFMC"));
}

void BCodeToolsWidget::OnMenuActionTriggeredINCFOT()
{
    runDefaultCmd(QStringLiteral("#ID_FRDTEXT_INC_ERROR_RETURN"), QStringLiteral("@INCFOT"));
}

void BCodeToolsWidget::OnMenuActionTriggeredDefaultSaveCustom()
{
    // Does not use runDefaultCmd, whose ending would go to the home page. The job is the same, but
    // the result goes to customSaveDone.
    if (!m_command)
        return;
    // The custom defaults already on the reader are overwritten: asked first.
    if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM_INFO1"), okCancel(), 350) != 1)
        return;
    if (!m_command)
        return;
    m_command->queue().processAsync(VXJobContext { this, true },
        sendDefaultCmdJob(QStringLiteral("@CUSSAV")),
        [](QObject *, VXJobResult result) { customSaveDone(vxJobSucceeded(result)); });
}
