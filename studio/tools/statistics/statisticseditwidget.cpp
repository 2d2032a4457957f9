/*
 * Runs one reader's card in statistics mode. A long job on the command thread connects, then polls
 * counters and pumps the command queue until it is stopped or the reader is removed. Results reach
 * the card as queued signals: pictures go to the image widget, counter responses are parsed, shown
 * and logged at intervals. Card and job share two flags, one asking the job to stop and one
 * telling that it has ended. Shutdown saves the counters, raises the stop flag, waits for a
 * limited time and leaves the deletion of the connector to the event loop.
 */
#include "statisticseditwidget.h"

#include "vxdevicecapabilities.h"
#include "vxdeviceimages.h"
#include "vxdevicequeue.h"
#include "vxdevicesync.h"
#include "vxfilewrite.h"

#include "qstatisticsimagewidget.h"
#include "setbarcodeinfofielddlg.h"
#include "statisticseditframe.h"
#include "statisticshistoryviewdlg.h"
#include "toolbuttonex.h"
#include "toolslogging.h"
#include "vxconfig.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

// Returns an empty path when there is no data folder, and saving then does nothing. The file is
// named after the serial number; if that yields no usable name, the first 12 hex digits of the
// device id's SHA-1 give one that stays the same for that id.
QString StatisticsEditWidget::logPathFor(const QString &deviceId, const VXDeviceInfoMap &info)
{
    const QString folder = VXConfig::instance()->dataSubDir(QStringLiteral("logStatistics"));
    if (folder.isEmpty())
        return QString();
    QString name = VXConfig::safeFolderName(info.value(QStringLiteral("Serial Number")));
    if (name.isEmpty())
        name = QStringLiteral("device-")
            + QString::fromLatin1(QCryptographicHash::hash(deviceId.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("%1/%2.log").arg(folder, name);
}

bool StatisticsEditWidget::parseCounters(const QByteArray &value, qint64 *total, qint64 *successes, qint64 *timeSum)
{
    // The answer may carry bytes after a terminating zero; only what stands before it is parsed.
    const int zero = value.indexOf('\0');
    const VXSplit split(QString::fromLatin1(zero < 0 ? value : value.left(zero)));
    bool okN = false, okM = false, okT = false;
    const qint64 n = split.value(QStringLiteral("N")).toLongLong(&okN);
    const qint64 m = split.value(QStringLiteral("M")).toLongLong(&okM);
    const qint64 t = split.value(QStringLiteral("T")).toLongLong(&okT);
    // All three numbers must convert before any output is written, so a damaged answer leaves the
    // caller's values untouched.
    if (!okN || !okM || !okT)
        return false;
    *total = n;
    *successes = m;
    *timeSum = t;
    return true;
}

// Builds the card and starts its job. The widgets and the connector's device information are set
// up before the signals are connected, and the job is queued last, so that its first results find
// everything in place.
StatisticsEditWidget::StatisticsEditWidget(const QString &deviceId, const VXDeviceInfoMap &info, QWidget *parent)
    : QWidget(parent)
    , m_deviceId(deviceId)
    , m_info(info)
    , m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(QStringLiteral("StatisticsEditWidget"));
    resize(399, 300);
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#StatisticsEditWidget{background-color:rgb(217, 217, 217);} QWidget{font-size:14px;}"));
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout_2"));
    v->setSpacing(0);
    v->setContentsMargins(2, 2, 2, 2);
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("widgetTitle"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(60);
    title->setStyleSheet(QStringLiteral("#widgetTitle{background-color:rgb(210, 210, 210); border-top-left-radius:4px; "
                                        "border-top-right-radius:4px;}"));
    auto *h = new QHBoxLayout(title);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setContentsMargins(2, 2, 2, 2);
    m_icon = new QLabel(title);
    m_icon->setObjectName(QStringLiteral("labIcon"));
    m_icon->setFixedSize(40, 40);
    m_icon->setScaledContents(true);
    auto *texts = new QVBoxLayout;
    m_model = new QLabel(title);
    m_model->setObjectName(QStringLiteral("labModel"));
    m_model->setTextFormat(Qt::PlainText);
    m_sn = new QLabel(title);
    m_sn->setObjectName(QStringLiteral("labSN"));
    m_sn->setTextFormat(Qt::PlainText);
    texts->addWidget(m_model);
    texts->addWidget(m_sn);
    h->addWidget(m_icon);
    h->addLayout(texts);
    h->addStretch(1);
    m_btnView = new ToolButtonEx(title);
    m_btnView->setObjectName(QStringLiteral("toolButtonEdit"));
    m_btnFields = new ToolButtonEx(title);
    m_btnFields->setObjectName(QStringLiteral("toolButtonSetBarcodeInfoField"));
    m_btnReset = new ToolButtonEx(title);
    m_btnReset->setObjectName(QStringLiteral("toolButtonReSet"));
    for (ToolButtonEx *b : { m_btnView, m_btnFields, m_btnReset })
        h->addWidget(b);
    v->addWidget(title);
    m_image = new QStatisticsImageWidget(this);
    v->addWidget(m_image, 1);

    m_connector = std::make_unique<VXDeviceConnector>();
    m_connector->updateDeviceInfo(m_deviceId, m_info);
    initView();
    const QString hidden = VXSettings::instance()->value(QStringLiteral("nodraw"), QStringLiteral("MARKKIT")).toString();
    // The test is for null, not for empty: a value that is present but empty is still applied,
    // while a missing one leaves the fields at their defaults.
    if (!hidden.isNull()) {
        m_fields.fromHiddenString(hidden);
        m_image->overlay().setFields(m_fields);
    }
    m_image->setConnecting(true);

    // The job emits this from the command thread; the queued connection moves the slot to the
    // card's own thread, where widgets may be touched.
    connect(this, &StatisticsEditWidget::signalConnectOK, this, &StatisticsEditWidget::onConnectOK, Qt::QueuedConnection);
    connect(m_connector.get(), &VXDeviceConnector::deviceConnectChanged, this, &StatisticsEditWidget::onDeviceConnectChanged);
    m_command = m_connector->command();
    // Without a command there is nothing to run: the card stays in its connecting state and no job
    // is queued.
    if (!m_command)
        return;
    connect(m_command.data(), &VXDeviceCommand::signal_ImageData, this, &StatisticsEditWidget::OnImageReceived,
            Qt::QueuedConnection);
    connect(m_command.data(), &VXDeviceCommand::signal_ResultGetStatistics, this,
            &StatisticsEditWidget::onSlotResultGetStatistics, Qt::QueuedConnection);
    connect(m_connector.get(), &VXDeviceConnector::batBarcodeReceived, this, [this] {
        // The image of the read, once per batch.
        if (m_command && m_command->capabilities().isSupportGetImage())
            m_command->images().requestTriggerImage();
    });
    m_command->initializeThread(false);
    VXDeviceCommand *cmd = m_command.data();
    VXDeviceConnector *conn = m_connector.get();
    const QString id = m_deviceId;
    auto stop = m_stop;
    auto done = m_jobDone;
    QPointer<StatisticsEditWidget> self(this);
    *done = false;
    // The done flag is cleared before queuing; cleared afterwards, it could overwrite the true of
    // a job that had already ended, and shutdown would wait in vain. The job holds the connector
    // as a plain pointer, which stays valid because shutdown deletes the connector only after the
    // flag is true. The flags are shared pointers and so outlive the card.
    m_command->queue().processAsync(
        [cmd, conn, id, stop, done, self](VXDeviceCommandPtr) {
            runStatistics(cmd, conn, id, stop, self);
            *done = true;
            return VXJobResult();
        },
        nullptr);
}

StatisticsEditWidget::~StatisticsEditWidget()
{
    shutdown();
}

// Can run more than once: the connector is released on the first pass, and a later pass returns at
// the test for it.
void StatisticsEditWidget::shutdown()
{
    saveStatistics();
    *m_stop = true;
    // The job holds the command thread; it sees the flag within 20 ms.
    QElapsedTimer t;
    t.start();
    // The wait blocks the calling thread for at most about 5 seconds. A job that needs longer is
    // left to the timer below.
    while (!*m_jobDone && t.elapsed() < 5000)
        QThread::msleep(5);
    if (!m_connector)
        return;
    // Logging out stops the command thread, which runs an event loop: never inside the
    // destruction of the frame and its parents, so it runs on the next turn of the loop.
    VXDeviceConnector *connector = m_connector.release();
    // From here the connector may outlive the card, so its signals, and those of the command, are
    // cut off from it first.
    connector->disconnect(this);
    if (m_command)
        m_command->disconnect(this);
    // A job still inside a slow connect keeps the connector until it returned.
    auto done = m_jobDone;
    // The function holds a shared pointer to itself so that it can schedule itself again from a
    // later turn of the event loop.
    auto release = std::make_shared<std::function<void()>>();
    *release = [connector, done, release] {
        // Looks again every 50 ms until the job has ended; deleting the connector earlier would
        // pull it away from under the job.
        if (!*done) {
            QTimer::singleShot(50, qApp, *release);
            return;
        }
        // Clearing the stored function afterwards breaks the cycle of it owning itself, which
        // would otherwise never be freed. The timer runs a copy, so the code being executed is not
        // destroyed by that.
        connector->disconnectDevice(true);
        delete connector;
        *release = nullptr;
    };
    QTimer::singleShot(0, qApp, *release);
}

// Fills the title bar from the device information and sets the log path. It needs the buttons and
// labels to exist already, and saving does nothing until it has run.
void StatisticsEditWidget::initView()
{
    const struct
    {
        ToolButtonEx *button;
        const char *normal, *active, *tip;
        void (StatisticsEditWidget::*slot)();
    } buttons[] = {
        { m_btnView, ":/res/output/report0.png", ":/res/output/report1.png", "#ID_STATISTICS_VIEW",
          &StatisticsEditWidget::onBtnClickedView },
        { m_btnFields, ":/res/output/custom0.png", ":/res/output/custom1.png", "#IDS_SetBarcodeInfoField",
          &StatisticsEditWidget::onBtnClickedSetBarcodeInfoField },
        { m_btnReset, ":/res/output/reset0.png", ":/res/output/reset1.png", "#IDS_Reset",
          &StatisticsEditWidget::onBtnClickedReset },
    };
    for (const auto &b : buttons) {
        b.button->setFixedSize(24, 24);
        b.button->setIconSize(QSize(24, 24));
        b.button->setStyleSheet(QStringLiteral("QToolButton{border:none; background:transparent;}"));
        b.button->setNormalIcon(QLatin1String(b.normal));
        b.button->setDisabledIcon(QLatin1String(b.normal));
        b.button->setHoverIcon(QLatin1String(b.active));
        b.button->setCheckedIcon(QLatin1String(b.active));
        // The tip is escaped because Qt tool tips would interpret text that looks like markup.
        b.button->setToolTip(tr_(b.tip).toHtmlEscaped());
        connect(b.button, &QToolButton::clicked, this, b.slot);
    }
    if (m_info.contains(QStringLiteral("Product Name"))) {
        QString text = m_info.value(QStringLiteral("Product Name"));
        if (m_info.contains(QStringLiteral("Ip Address")))
            text += QStringLiteral("   IP:") + m_info.value(QStringLiteral("Ip Address"));
        if (m_info.contains(QStringLiteral("COM")))
            text += QStringLiteral("   COM:") + m_info.value(QStringLiteral("COM"));
        m_model->setText(text);
    }
    if (m_info.contains(QStringLiteral("Serial Number")))
        m_sn->setText(tr_("#IDS_SerialNumber") + QLatin1Char(':') + m_info.value(QStringLiteral("Serial Number")));
    VXUIHelper::loadPixmapToLabel(m_icon, VXDeviceConfigs::instance()->devicePicture(m_info.value(QStringLiteral("Product Name")),
                                                                                    m_info.value(QStringLiteral("PRNQRY"))));
    m_logPath = logPathFor(m_deviceId, m_info);
}

// Body of the job on the command thread. It first retries the connection until it succeeds, then
// serves the reader. It works on the pointers it is given and touches the card only to emit one
// signal.
void StatisticsEditWidget::runStatistics(VXDeviceCommand *cmd, VXDeviceConnector *connector, QString deviceId,
                                         std::shared_ptr<std::atomic<bool>> stop, QPointer<StatisticsEditWidget> card)
{
    Q_UNUSED(deviceId)
    for (;;) {
        if (*stop)
            return;
        // Both steps must succeed; a reader that connects but fails to synchronise its image
        // settings is disconnected and tried again from the start.
        if (connector->connectDevice(false, true) && cmd->sync().syncImageSettings() == 0)
            break;
        connector->disconnectDevice(false);
        // The pause of 101 x 20 ms, about 2 seconds, is cut into slices so that a stop request is
        // noticed within one of them.
        for (int i = 0; i < 101; ++i) {
            if (*stop)
                return;
            QThread::msleep(20);
        }
    }
    cmd->images().loadImageParams();
    // Loading the parameters can take time, so the flag is looked at again before the card is told
    // that the connection stands.
    if (*stop)
        return;
    if (card)
        emit card->signalConnectOK();
    QElapsedTimer pollTimer, requestTimer;
    pollTimer.start();
    const bool images = cmd->capabilities().isSupportGetImage();
    if (images)
        cmd->queue().startImageFetching();
    requestTimer.start();
    while (!*stop) {
        // Removal ends the job; the connecting loop above is not entered again.
        if (cmd->capabilities().isDeviceRemoved())
            break;
        // Counters are requested a little over every 400 ms. The answer is not awaited here but
        // arrives through the result signal.
        if (requestTimer.elapsed() > 400) {
            cmd->capabilities().requestStatistics(false);
            requestTimer.restart();
        }
        // This job occupies the command thread, so it has to process the queue itself, or requests
        // such as a reset from the card would wait until it ends. It sleeps only when the call
        // returns false, to avoid spinning.
        if (!cmd->queue().processOnce(pollTimer, true))
            QThread::msleep(10);
    }
    if (images)
        cmd->queue().stopImageFetching();
}

// Takes the counter tag out of a response, shows the counters and decides whether to log them. A
// response that is empty, lacks the tag or does not parse changes nothing.
void StatisticsEditWidget::onSlotResultGetStatistics(QByteArray byteResponse)
{
    if (byteResponse.isEmpty())
        return;
    VXDataStreamParser parser(byteResponse, DataTypeAnswer, VXDeviceConnector::composedCommandsOf(m_connector.get()));
    QStringList unacked;
    parser.checkAllCmdAck(unacked);
    const QMap<QString, QByteArray> tags = parser.getTagMap(true);
    QByteArray value;
    if (!VXGetDataStreamValue(tags, QStringLiteral("DBGCNT"), value) || value.isEmpty())
        return;
    qint64 total = 0, successes = 0, timeSum = 0;
    if (!parseCounters(value, &total, &successes, &timeSum))
        return;
    // This also fills m_current with the formatted line, which saving needs, so it must come
    // before the save below.
    m_image->setStatistics(total, successes, timeSum, m_current);
    const qint64 now = m_now();
    // Until a save has succeeded, each valid response tries again, so the first counters are
    // logged at once.
    if (m_lastSaved.isEmpty()) {
        saveStatistics();
        m_lastSaveMs = now;
    } else {
        // Whole minutes are compared with a strict greater-than: with a setting of 10, a gap of 10
        // min 59 s counts as 10 and waits, while 11 min saves.
        const qint64 minutes = (now - m_lastSaveMs) / 60000;
        if (minutes > VXSettings::localSettingInt(QStringLiteral("statisticsSaveDate"))) {
            saveStatistics();
            m_lastSaveMs = now;
        }
    }
}

// Writes one log line and returns whether it did. Counters equal to the last saved line are
// skipped, so an idle reader does not fill the log.
bool StatisticsEditWidget::saveStatistics()
{
    if (m_logPath.isEmpty() || m_current.isEmpty() || m_current == m_lastSaved)
        return false;
    // A full log keeps one older generation beside it.
    if (QFileInfo(m_logPath).size() > LogLimit) {
        const QString older = m_logPath + QStringLiteral(".1");
        // QFile::rename does not replace an existing file, so the earlier generation is removed
        // first.
        QFile::remove(older);
        QFile::rename(m_logPath, older);
    }
    // A line holds the time followed by total, successes, rate and average, for example the time,
    // then 200,199,99.50%,45.00.
    const QByteArray line = (QDateTime::fromMSecsSinceEpoch(m_now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                             + QLatin1Char(',') + m_current + QStringLiteral("\r\n"))
                                .toLatin1();
    // Checked through the close, where a full volume refuses what the buffer took.
    const QString error = VXFileWrite::writeFile(m_logPath, line, true);
    if (!error.isEmpty()) {
        qCWarning(lcTools).noquote() << "statistics log not written:" << error;
        return false;
    }
    // Remembered only after a successful write, so counters that could not be written still count
    // as unsaved.
    m_lastSaved = m_current;
    return true;
}

void StatisticsEditWidget::OnImageReceived(bool bResult, QByteArray, QByteArray ext_data, QImage image)
{
    if (!m_command || !bResult)
        return;
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.isNull())
        return;
    bool overlay = false;
    // The overlay needs more than 6 bytes of extra data that do not begin with IMGGET. Otherwise
    // the picture is shown without it, which also keeps the overlay of an earlier read off the new
    // picture.
    if (ext_data.size() > 6 && !ext_data.startsWith("IMGGET")) {
        m_image->overlay().parseExtData(QVariant(ext_data));
        overlay = true;
    }
    m_image->setImage(pixmap, overlay);
}

void StatisticsEditWidget::onDeviceConnectChanged(bool) {}

void StatisticsEditWidget::onConnectOK()
{
    m_image->setConnecting(false);
}

// The card sits in the frame's content widget, so the frame is its grandparent. A card placed
// anywhere else finds no frame and is refused, which makes its buttons do nothing.
bool StatisticsEditWidget::passLock()
{
    QWidget *p = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    auto *frame = qobject_cast<StatisticsEditFrame *>(p);
    return frame && frame->checkPassword();
}

void StatisticsEditWidget::onBtnClickedView()
{
    if (!passLock())
        return;
    StatisticsHistoryViewDlg dlg(m_logPath);
    dlg.exec();
}

void StatisticsEditWidget::onBtnClickedSetBarcodeInfoField()
{
    if (!passLock())
        return;
    SetBarcodeInfoFieldDlg dlg;
    dlg.loadFields(m_command, m_fields);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The choice takes effect only on acceptance. It is stored under the key that new cards read
    // when they are built; other cards already open keep their fields until then.
    m_fields = dlg.selectedFields();
    VXSettings::instance()->setValue(QStringLiteral("nodraw"), m_fields.toHiddenString(), QStringLiteral("MARKKIT"));
    m_image->overlay().setFields(m_fields);
    m_image->update();
}

void StatisticsEditWidget::onBtnClickedReset()
{
    if (!passLock() || !m_command)
        return;
    // The counts reached so far are logged before the request goes out, since the next response
    // may replace them.
    saveStatistics();
    m_command->capabilities().requestStatistics(true);
}
