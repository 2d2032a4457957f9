#include "firmwareupgradewidget.h"

#include "firmwarechooser.h"
#include "toolslogging.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
constexpr int kRefused = 218;

const QString kBarStyle = QStringLiteral(
    "QProgressBar { background-color: #ebebeb;}QProgressBar::chunk { background-color: #76c7c0;}");
} // namespace

QString FirmwareUpgradeWidget::upgradeBlockText(int blockType)
{
    switch (blockType) {
    case 1:
        return tr_("#IDS_UpgradeBlock_Boot");
    case 2:
        return tr_("#IDS_UpgradeBlock_Kernel");
    case 3:
        return tr_("#IDS_UpgradeBlock_Config");
    case 4:
        return tr_("#IDS_UpgradeBlock_Appl");
    default:
        return tr_("#IDS_UpgradeBlock_Other");
    }
}

QString FirmwareUpgradeWidget::upgradeStepText(int step)
{
    switch (step) {
    case 0:
        return tr_("#IDS_UpgradeProgress_SendCmd");
    case 1:
        return tr_("#IDS_UpgradeProgress_SetParam");
    case 2:
        return tr_("#IDS_UpgradeProgress_SendData");
    case 3:
        return tr_("#IDS_UpgradeProgress_WaitFinish");
    default:
        return QString();
    }
}

QString FirmwareUpgradeWidget::upgradeErrorText(int code)
{
    static const QHash<int, const char *> keys {
        { 1, "#IDS_UpgradeError_JSON" },
        { 2, "#IDS_UpgradeError_QRYSYS" },
        { 3, "#IDS_UpgradeError_BASQSY" },
        { 4, "#IDS_UpgradeError_IFPCHK" },
        { 5, "#IDS_UpgradeError_PRODUCT_MISMATCH" },
        { 6, "#IDS_UpgradeError_HARDWARE_MISMATCH" },
        { 7, "#IDS_UpgradeError_CPU_MISMATCH" },
        { 8, "#IDS_UpgradeError_STORAGE_MISMATCH" },
        { 9, "#IDS_UpgradeError_RAWOS_MISMATCH" },
        { 10, "#IDS_UpgradeError_KERNEL_MISMATCH" },
        { 11, "#IDS_UpgradeError_MCU_MISMATCH" },
        { 201, "#ID_DEVICE_ERROR_UNKOWN" },
        { 202, "#ID_DEVICE_ERROR_NOTEXIST" },
        { 203, "#ID_DEVICE_ERROR_NOT_OPEN" },
        { 204, "#ID_DEVICE_ERROR_ALREADY_OPEN" },
        { 205, "#ID_DEVICE_ERROR_ACCESS_DENIED" },
        { 206, "#ID_DEVICE_ERROR_NOT_INITIAL" },
        { 207, "#ID_DEVICE_ERROR_NOT_CHANGE_MI" },
        { 208, "#ID_DEVICE_ERROR_INVALID_PARAMS" },
        { 209, "#ID_DEVICE_ERROR_INVALID_FILE_FORMAT" },
        { 210, "#ID_DEVICE_ERROR_FILENAME_EXT" },
        { 211, "#ID_DEVICE_ERROR_COMMUNICATION" },
        { 212, "#ID_DEVICE_ERROR_MALLOC" },
        { 213, "#ID_DEVICE_ERROR_UPDATE_FAILED" },
        { 214, "#ID_DEVICE_ERROR_NO_UPDATE_OBJECT" },
        { 217, "#ID_DEVICE_ERROR_RESUFE" },
        { 218, "#ID_DEVICE_ERROR_RESUFE" },
        { 601, "#IDS_UpgradeError_SEND" },
        { 602, "#IDS_UpgradeError_READ" },
        { 603, "#IDS_UpgradeError_DATA" },
        { 604, "#IDS_UpgradeError_FILE" },
        { 605, "#IDS_UpgradeError_LUA_INIT" },
        { 606, "#IDS_UpgradeError_LUA" },
        { 607, "#IDS_UpgradeError_LUA_EXE" },
        { 608, "#IDS_UpgradeError_LUA_RESULT" },
        { 609, "#IDS_UpgradeError_CONNECT" },
        { 610, "#ID_UPGRADE_ERROR_FIRMWARE" },
    };
    return tr_(keys.value(code, "#IDS_UpgradeError_Unkonw"));
}

FirmwareUpgradeWidget::FirmwareUpgradeWidget(QPointer<VXDeviceConnector> connector, bool alreadyConnected,
                                             QWidget *parent)
    : WDialogEx(parent)
    , m_connector(connector)
    , m_alreadyConnected(alreadyConnected)
{
    setObjectName(QStringLiteral("FirmwareUpgradeWidget"));
    initLayout();
    // The title names the device this dialog writes, so a wrong pick shows before anything is sent.
    const QString target = m_connector ? deviceName(m_connector->deviceInfoMap()) : QString();
    setTitle(target.isEmpty() ? tr_("#IDS_FirmwareUpgrade")
                              : tr_("#IDS_FirmwareUpgrade") + QStringLiteral(" - ") + target);
    setFixedSize(500, 500);
    QWidget *content = contentWidget();
    content->setStyleSheet(QStringLiteral("font-size:14px; color:#000000;"));

    m_filePathEdit = new QLineEdit(content);
    m_filePathEdit->setObjectName(QStringLiteral("filePathEdit"));
    m_progressLog = new QPlainTextEdit(content);
    m_progressLog->setObjectName(QStringLiteral("progressLog"));
    m_progressLog->setReadOnly(true);
    m_progressLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_deviceInfoView = new QPlainTextEdit(content);
    m_deviceInfoView->setObjectName(QStringLiteral("deviceInfoView"));
    m_deviceInfoView->setReadOnly(true);
    m_btnFile = new QPushButton(tr_("#IDS_SelectFile"), content);
    m_btnFile->setObjectName(QStringLiteral("btn_file"));
    m_btnUpgrade = new QPushButton(tr_("#IDS_UpgradeFirmware"), content);
    m_btnUpgrade->setObjectName(QStringLiteral("btn_upgrade"));
    for (QPushButton *b : { m_btnFile, m_btnUpgrade }) {
        b->setStyleSheet(VXStyle::qssButton);
        b->setMinimumHeight(30);
    }
    m_bar = new QProgressBar(content);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setValue(0);
    m_bar->setStyleSheet(kBarStyle);
    m_bar->hide();

    auto *left = new QVBoxLayout;
    left->setSpacing(5);
    left->setContentsMargins(5, 5, 5, 5);
    left->addWidget(m_filePathEdit);
    left->addWidget(m_progressLog, 2);
    left->addWidget(m_deviceInfoView, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(5);
    right->setContentsMargins(5, 5, 5, 5);
    right->addWidget(m_btnFile);
    right->addWidget(m_btnUpgrade);
    right->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(right);
    auto *v = new QVBoxLayout(content);
    v->addLayout(row, 1);
    v->addWidget(m_bar);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_btnFile, &QPushButton::clicked, this, &FirmwareUpgradeWidget::onBtnClickedSelectFile);
    connect(m_btnUpgrade, &QPushButton::clicked, this, &FirmwareUpgradeWidget::onBtnClickedUpgrade);
    connect(m_progressTimer, &QTimer::timeout, this, &FirmwareUpgradeWidget::onProgressTimer);
    connect(this, &FirmwareUpgradeWidget::UpgradeEnd, this, &FirmwareUpgradeWidget::slotUpgradeEnd);
    connect(this, &FirmwareUpgradeWidget::requestUserChoose, this, &FirmwareUpgradeWidget::slotUserChoose,
            Qt::BlockingQueuedConnection);

    // Device texts are plain text: nothing the device reports is read as markup.
    if (m_connector)
        m_deviceInfoView->appendPlainText(m_connector->deviceInfoText());
    if (m_alreadyConnected)
        m_deviceInfoView->hide();
}

FirmwareUpgradeWidget::~FirmwareUpgradeWidget() = default;

void FirmwareUpgradeWidget::closeEvent(QCloseEvent *event)
{
    // The task reports to this dialog: it stays until the transfer ended.
    if (m_running) {
        event->ignore();
        return;
    }
    WDialogEx::closeEvent(event);
}

void FirmwareUpgradeWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_running && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    WDialogEx::keyPressEvent(event);
}

void FirmwareUpgradeWidget::onBtnClickedSelectFile()
{
    FirmwareChooser::pickPackage(FirmwareChooser::SingleDevice, m_filePathEdit);
}

QString FirmwareUpgradeWidget::deviceName(const VXDeviceInfoMap &info)
{
    QStringList parts;
    for (const char *key : { "Product Name", "Serial Number" }) {
        const QString v = info.value(QLatin1String(key)).trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    const QString ip = info.value(QStringLiteral("Ip Address")).trimmed();
    const QString com = info.value(QStringLiteral("COM")).trimmed();
    if (!ip.isEmpty())
        parts << ip;
    else if (!com.isEmpty())
        parts << QStringLiteral("COM") + com;
    return parts.join(QLatin1Char(' '));
}

bool FirmwareUpgradeWidget::askUser(const QString &textKey, const QString &detail) const
{
    // The question names the device it is about; device and package texts are escaped into
    // the markup.
    QString text = tr_(textKey).toHtmlEscaped();
    if (!detail.isEmpty())
        text = detail.toHtmlEscaped() + QStringLiteral("<br>") + text;
    const QString target = m_connector ? deviceName(m_connector->deviceInfoMap()) : QString();
    if (!target.isEmpty())
        text += QStringLiteral("<br>") + target.toHtmlEscaped();
    return WMessageBox::showMessage(tr_("#IDS_FirmwareUpgrade"), text,
                                    tr_("#IDS_OK") + QLatin1Char('|') + tr_("#IDS_Cancel"), 350)
        == 1;
}

void FirmwareUpgradeWidget::onBtnClickedUpgrade()
{
    if (m_running)
        return;
    m_mismatchAccepted = false;
    m_retryAccepted = false;
    m_isIfpPackage = false;
    m_firmwarePath = m_filePathEdit->text();
    if (m_firmwarePath.isEmpty()) {
        VXNotifier::toast(tr_("#IDS_FileIsEmpty_Tips"));
        return;
    }
    QString productKey;
    bool keyIsHardware = false;
    if (!FirmwareChooser::validatePackage(m_firmwarePath, &productKey, &m_isIfpPackage, &keyIsHardware))
        return;
    if (!m_connector)
        return;
    if (!m_alreadyConnected) {
        const bool direct = m_connector->lacksDeviceType()
            && FirmwareChooser::suffixOf(m_firmwarePath).compare(QLatin1String("efp"), Qt::CaseInsensitive) == 0;
        const bool connected = direct ? m_connector->connectForUpgrade() : m_connector->connectDevice(false, false);
        if (!connected) {
            VXNotifier::toast(tr_("#IDS_DeviceUnconnect"));
            return;
        }
        if (!VXDeviceConfigs::instance()->isModelCompatible(productKey, m_connector->productName(),
                                                            m_connector->deviceInfo(QStringLiteral("PRNQRY")))) {
            if (!askUser(QStringLiteral("#IDS_UpgradeUnmatch_Tips"),
                         FirmwareChooser::mismatchText(productKey, keyIsHardware, m_connector->productName()))) {
                m_connector->disconnectDevice(true);
                return;
            }
            m_mismatchAccepted = true;
        }
    }
    // Each run logs from its first block on.
    m_lastBlockIndex = m_lastBlockType = m_lastStep = -1;
    m_progressTimer->start();
    m_progress = 0;
    m_bar->setValue(0);
    m_bar->show();
    m_running = true;
    contentWidget()->setEnabled(false);
    setCloseButtonEnabled(false);
    qCInfo(lcTools) << "firmware upgrade started" << (m_isIfpPackage ? "ifp" : "package");
    m_taskConnector = m_connector.data();
    QThreadPool::globalInstance()->start([this] { runUpgrade(); });
}

void FirmwareUpgradeWidget::runUpgrade()
{
    // The opener keeps the connector alive while the dialog is open.
    VXDeviceConnector *connector = m_taskConnector;
    if (m_isIfpPackage) {
        const int check = connector->checkUpdateFirmwareInfo(m_firmwarePath);
        if (check != 0) {
            emit UpgradeEnd(false, check);
            return;
        }
    }
    m_needsDeviceRefresh = true;
    unsigned error = 0;
    if (connector->updateFirmwareFile(m_firmwarePath, 1, &error)) {
        emit UpgradeEnd(true, 0);
        return;
    }
    if (!m_isIfpPackage && int(error) == kRefused) {
        // The device refused under its own check: the user decides on a retry without it,
        // unless a mismatch was already accepted for this upgrade (one question per upgrade).
        if (m_mismatchAccepted)
            m_retryAccepted = true;
        else
            emit requestUserChoose();
        if (!m_retryAccepted) {
            emit UpgradeEnd(false, kRefused);
            return;
        }
        error = 0;
        const bool ok = connector->updateFirmwareFile(m_firmwarePath, 0, &error);
        emit UpgradeEnd(ok, ok ? 0 : failureCode(error));
        return;
    }
    emit UpgradeEnd(false, failureCode(error));
}

void FirmwareUpgradeWidget::slotUserChoose()
{
    m_retryAccepted = askUser(QStringLiteral("#IDS_UpgradeRefused_Retry_Tips"));
}

void FirmwareUpgradeWidget::onProgressTimer()
{
    if (!m_connector)
        return;
    int index = 0, type = 0, step = 0;
    m_connector->getUpdateFirmwareState(index, type, step, m_progress);
    if (m_progress > 1000 || m_progress < 0)
        m_progress = 0;
    m_bar->setValue(m_progress);
    logSteps();
}

void FirmwareUpgradeWidget::logSteps()
{
    // Each step the transfer began, not only those a poll happened to see: a reader on a fast
    // link goes through several blocks between two polls.
    for (const VXFirmwareStep &s : m_connector->takeUpdateFirmwareSteps()) {
        if (s.blockIndex != m_lastBlockIndex || s.step != m_lastStep) {
            QString line;
            if (s.blockKind != m_lastBlockType)
                line = upgradeBlockText(s.blockKind) + QStringLiteral("\n");
            line += QLatin1Char('\t') + upgradeStepText(s.step);
            appendLog(line);
        }
        m_lastBlockIndex = s.blockIndex;
        m_lastBlockType = s.blockKind;
        m_lastStep = s.step;
    }
}

void FirmwareUpgradeWidget::slotUpgradeEnd(bool bRet, int nError)
{
    if (m_connector) {
        // the steps since the last poll come before the result
        logSteps();
        m_connector->disconnectDevice(true);
    }
    m_bar->hide();
    m_progressTimer->stop();
    m_running = false;
    contentWidget()->setEnabled(true);
    setCloseButtonEnabled(true);
    qCInfo(lcTools) << "firmware upgrade ended" << bRet << nError;
    if (bRet)
        appendLog(tr_("#IDS_UpgradeSuccess") + QStringLiteral("\n") + tr_("#IDS_UpgradeSuccess_Warm"));
    else
        appendLog(upgradeErrorText(nError) + QStringLiteral("\n") + tr_("#IDS_UpgradeFail"));
}

void FirmwareUpgradeWidget::appendLog(const QString &line)
{
    m_progressLog->appendPlainText(line);
    // The newest line stays in sight. Qt follows the end only while the view is at it, and a
    // user who scrolled up to read the last run cannot scroll down while this one runs.
    m_progressLog->moveCursor(QTextCursor::End);
    m_progressLog->ensureCursorVisible();
}
