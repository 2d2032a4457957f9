/*
 * Drives the focusing of a connected device, either automatic or at a point clicked in the
 * picture, and shows images while it runs. The caller supplies a connector and the frame services
 * after construction. A run goes from a button slot through doFocus, which locks the toolbar, to
 * focusCommand, which starts the run, polls until it ends and reads the position. Waiting for an
 * answer can process events, so the code checks that the dialog and the command object still exist
 * before going on. The enabled state of the toolbar also tells onClose whether closing is allowed.
 */
#include "autofocusdlg.h"

#include "imagecliplabel.h"
#include "spinboxex.h"
#include "toastlabel.h"
#include "visionframeservices.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "waittingwidget.h"
#include "wmessagebox.h"
#include "workflowlogging.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using VXText::tr_;

// A short answer's value as text: the device may pad it with blanks or a NUL.
QString answerText(const QByteArray &value)
{
    // Cuts at the first NUL before trimming, so the bytes "12", NUL, "x" give "12". Without a NUL
    // the whole value is used.
    const int zero = value.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? value : value.left(zero)).trimmed();
}

QPushButton *toolButton(QWidget *parent, const char *name, const char *key)
{
    auto *b = new QPushButton(tr_(key), parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(30);
    return b;
}

QFrame *separator(QWidget *parent, int width, const char *colour)
{
    auto *f = new QFrame(parent);
    f->setFixedSize(width, 24);
    f->setStyleSheet(QStringLiteral("background-color:%1;").arg(QLatin1String(colour)));
    return f;
}

} // namespace

AutoFocusDlg::AutoFocusDlg(QWidget *parent) : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AutoFocusDlg"));
    initLayout();
    buildForm();
    // Links slots to children by object name, so the form must be built first. The names set in
    // buildForm are part of the wiring: renaming btnAutoFocus would leave on_btnAutoFocus_clicked
    // unconnected.
    QMetaObject::connectSlotsByName(this);
    initForm();
}

AutoFocusDlg::~AutoFocusDlg()
{
    qCDebug(lcWorkflow) << "AutoFocusDlg::~AutoFocusDlg()...";
}

// A setting that is not a number, or is zero or negative, falls back to the default, so "abc" and
// "-5" both give DefaultFocusTimeoutMs. The polling loop can thus rely on a positive limit.
int AutoFocusDlg::focusTimeoutMs()
{
    bool ok = false;
    const int ms = VXSettings::instance()
                       ->value(QStringLiteral("FocusTimeoutMs"), QStringLiteral("VISION"), DefaultFocusTimeoutMs)
                       .toInt(&ok);
    return ok && ms > 0 ? ms : DefaultFocusTimeoutMs;
}

void AutoFocusDlg::buildForm()
{
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *stack = new QStackedWidget(main);
    mainLayout->addWidget(stack);
    auto *page = new QWidget(stack);
    page->setObjectName(QStringLiteral("pagePanel"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#pagePanel{background-color:#ffffff;}"));
    stack->addWidget(page);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_widgetTool = new QWidget(page);
    m_widgetTool->setObjectName(QStringLiteral("widgetTool"));
    m_widgetTool->setAttribute(Qt::WA_StyledBackground);
    auto *tool = new QHBoxLayout(m_widgetTool);
    tool->setContentsMargins(12, 8, 12, 8);
    m_widgetBtns = new QWidget(m_widgetTool);
    m_widgetBtns->setObjectName(QStringLiteral("widgetBtns"));
    auto *btns = new QHBoxLayout(m_widgetBtns);
    btns->setContentsMargins(0, 0, 0, 0);
    btns->setSpacing(8);
    m_btnGetImage = toolButton(m_widgetBtns, "btnGetImage", "#IDS_GetImage");
    m_btnAutoFocus = toolButton(m_widgetBtns, "btnAutoFocus", "#IDS_AutoFocus");
    m_btnStartPointFocus = toolButton(m_widgetBtns, "btnStartPointFocus", "#IDS_PointFocus_2");
    m_chkPlayImage = new QCheckBox(tr_("#IDS_AutoFocus_PlayImage") + QLatin1Char(' '), m_widgetBtns);
    m_chkPlayImage->setObjectName(QStringLiteral("chkPlayImage"));
    m_chkPlayImage->setCursor(Qt::PointingHandCursor);
    m_chkPlayImage->setChecked(true);
    auto *intervalLabel = new QLabel(tr_("#IDS_AutoFocus_PlayInterval"), m_widgetBtns);
    intervalLabel->setObjectName(QStringLiteral("label_2"));
    m_sbPlayInterval = new SpinBoxEx(m_widgetBtns);
    m_sbPlayInterval->setObjectName(QStringLiteral("sbPlayInterval"));
    // Milliseconds: focusCommand compares this value with QElapsedTimer::elapsed().
    m_sbPlayInterval->setRange(50, 60000);
    m_sbPlayInterval->setValue(100);
    m_sbPlayInterval->setMinimumWidth(70);
    m_sbPlayInterval->setStyleSheet(QStringLiteral("QSpinBox::up-button, QSpinBox::down-button {width:0px;}"));
    btns->addWidget(m_btnGetImage);
    btns->addWidget(separator(m_widgetBtns, 2, "#0c3484"));
    btns->addWidget(m_btnAutoFocus);
    btns->addWidget(m_btnStartPointFocus);
    btns->addWidget(m_chkPlayImage);
    btns->addWidget(separator(m_widgetBtns, 1, "#c0c0c0"));
    btns->addWidget(intervalLabel);
    btns->addWidget(m_sbPlayInterval);
    // A sibling of m_widgetBtns and not its child, so the cancel button stays usable while the
    // other buttons are disabled for picking a point.
    m_widgetPointFocus = new QWidget(m_widgetTool);
    m_widgetPointFocus->setObjectName(QStringLiteral("widgetPointFocus"));
    auto *pf = new QHBoxLayout(m_widgetPointFocus);
    pf->setContentsMargins(0, 0, 0, 0);
    m_btnStopPointFocus = toolButton(m_widgetPointFocus, "btnStopPointFocus", "#IDS_Cancel");
    pf->addWidget(m_btnStopPointFocus);
    tool->addWidget(m_widgetBtns);
    tool->addWidget(m_widgetPointFocus);
    tool->addStretch(1);
    v->addWidget(m_widgetTool);

    m_widgetImageView = new QWidget(page);
    m_widgetImageView->setObjectName(QStringLiteral("widgetImageView"));
    m_widgetImageView->setAttribute(Qt::WA_StyledBackground);
    m_widgetImageView->setStyleSheet(QStringLiteral("#widgetImageView{background-color:#000000;}"));
    auto *iv = new QVBoxLayout(m_widgetImageView);
    iv->setContentsMargins(0, 0, 0, 0);
    m_labImageView = new ImageClipLabel(m_widgetImageView);
    m_labImageView->setObjectName(QStringLiteral("labImageView"));
    iv->addWidget(m_labImageView);
    v->addWidget(m_widgetImageView, 1);

    auto *status = new QWidget(page);
    status->setObjectName(QStringLiteral("widgetStatus"));
    status->setAttribute(Qt::WA_StyledBackground);
    status->setStyleSheet(QStringLiteral("#widgetStatus{background-color:#f0f0f0;}"));
    auto *sl = new QHBoxLayout(status);
    sl->setContentsMargins(12, 6, 12, 6);
    m_labTips = new QLabel(status);
    m_labTips->setObjectName(QStringLiteral("labTips"));
    m_labTips->setTextFormat(Qt::PlainText);
    sl->addWidget(m_labTips, 1);
    v->addWidget(status);
}

void AutoFocusDlg::initForm()
{
    setTitle(tr_("#IDS_AutoFocus"));
    setFixedSize(1012, 694);
    m_widgetTool->setStyleSheet(QStringLiteral("#widgetTool{background-color:#f0f0f0;}") + qssPrimaryButton
                                + QStringLiteral("QPushButton{padding:0px 14px;}"));
    // The button has no on_btnGetImage_clicked slot, so it is connected by hand to pass the flag
    // that shows the waiting overlay.
    connect(m_btnGetImage, &QPushButton::clicked, this, [this] { updateImage(true); });
    connect(m_chkPlayImage, &QCheckBox::clicked, this, [this](bool checked) {
        m_sbPlayInterval->setEnabled(checked);
        if (checked)
            m_sbPlayInterval->setFocus();
    });
    m_widgetPointFocus->hide();
    setTips(QStringLiteral("#IDS_SelectFocus_Tips"));
    // The first picture is delayed because the connector and the services are set only after the
    // constructor has returned; updateImage does nothing without a connector. With this as
    // context, the timer does not fire into a destroyed dialog.
    QTimer::singleShot(300, this, [this] {
        updateImage(true);
        qCDebug(lcWorkflow) << "AutoFocusDlg::initForm...singleShot...end...";
    });
}

void AutoFocusDlg::setTips(const QString &key)
{
    m_labTips->setText(tr_(key));
}


// A null connector is refused and the one set before stays in use.
bool AutoFocusDlg::setConnector(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return false;
    m_connector = connector;
    return true;
}

// Runs one focus operation from start to end and returns the position as text. An empty string
// stands for every kind of failure: no connector, a refused start, a removed device, an unreadable
// state or a timeout. The caller must check that the dialog still exists before it uses any member
// after this call.
QString AutoFocusDlg::focusCommand(bool pointFocus, QPoint pt)
{
    QPointer<VXDeviceConnector> connector = m_connector;
    if (!connector || !connector->command())
        return QString();
    // Each command waits in an event loop: the dialog or the device may go meanwhile.
    const QPointer<AutoFocusDlg> self(this);
    const QPointer<VXDeviceCommand> command = connector->command();
    QByteArray value;
    // A point run sends the coordinates as text, so the point (120, 45) becomes "X120Y45". The
    // automatic run sends "1" and ignores pt.
    const EDataResult started = pointFocus
        ? command->queue().sendCommand(DataProtocolShort, QStringLiteral("@FOCPOT"), value,
            QStringLiteral("%1X%2Y").arg(pt.x()).arg(pt.y()).toLatin1())
        : command->queue().sendCommand(
            DataProtocolShort, QStringLiteral("@FOCAUT"), value, QByteArrayLiteral("1"));
    // self is tested first, since setTips and the lines below use members of a dialog that may
    // have been destroyed during the command.
    if (!self || started != DataResultAck)
        return QString();
    setTips(QStringLiteral("#IDS_Focusing_InProgress"));
    // The playback choices and the timeout are read once, so they stay the same for the whole run.
    const bool play = m_chkPlayImage->isChecked();
    const int interval = m_sbPlayInterval->value();
    const int timeout = focusTimeoutMs();
    QElapsedTimer total, frame;
    total.start();
    frame.start();
    // A command object that has gone counts as a removed device. The pointer test comes first so
    // that capabilities() is not called through null.
    auto removed = [&] { return !command || command->capabilities().isDeviceRemoved(); };
    while (true) {
        if (removed())
            return QString();
        value.clear();
        const EDataResult r = command->queue().sendCommand(
            DataProtocolShort, QStringLiteral("FOCQAT"), value, QByteArrayLiteral("*"));
        if (!self || !command)
            return QString();
        // An answer other than Ack does not end the run: the loop asks again until the time limit.
        // An acknowledged answer that is not a number does end it, as a failure.
        if (r == DataResultAck) {
            bool ok = false;
            const int state = answerText(value).toInt(&ok, 10);
            if (!ok)
                return QString();
            // State 0 is the only value that ends the loop normally; any other number means
            // another round.
            if (state == 0)
                break;
        }
        // With an interval of 100 ms, a round at 60 ms only sleeps for 25 ms, and the first round
        // at 100 ms or later requests a frame and restarts the frame clock. The sleep keeps the
        // loop from sending state queries without a pause.
        if (play && frame.elapsed() >= interval) {
            updateImage(false);
            frame.restart();
        } else {
            QThread::msleep(25);
        }
        // Checked at the end of a round, so the state is queried at least once, and a run that
        // reports 0 in its last round still succeeds. The time spent waiting for answers counts
        // too.
        if (total.elapsed() > timeout)
            return QString();
    }
    // Requests one more picture after the run has ended, even with playback off, so the view can
    // show the final focus.
    updateImage(false);
    value.clear();
    const EDataResult r = command->queue().sendCommand(
        DataProtocolShort, QStringLiteral("@FOCPOS"), value, QByteArrayLiteral("*"));
    if (!self || r != DataResultAck)
        return QString();
    return answerText(value);
}

// Wraps focusCommand with the locking of the toolbar and the report to the user. Both success and
// failure pass through the same unlocking code; only a destroyed dialog leaves early.
void AutoFocusDlg::doFocus(bool pointFocus, QPoint pt)
{
    const QPointer<AutoFocusDlg> self(this);
    setTips(QStringLiteral("#IDS_Focusing_Start_Tips"));
    // Events are still handled while focusCommand waits, so without this a second click could
    // start a run inside the first. It also makes onClose refuse to close.
    m_widgetTool->setEnabled(false);
    const QString text = focusCommand(pointFocus, pt);
    if (!self)
        return;
    // A position the device did not write as a number is a failed run, not position 0.
    bool ok = false;
    const int position = text.toInt(&ok, 10);
    QString message;
    if (ok) {
        message = tr_("#IDS_Focus_Success_Tips").arg(position);
        // Sent only for a position that parsed as a number, and before the message box, so
        // receivers get the value without waiting for the user to dismiss it.
        emit valueChanged(position);
    } else {
        if (!text.isEmpty())
            qCWarning(lcWorkflow) << "AutoFocusDlg: focus position is not a number:" << text;
        message = tr_("#IDS_Focus_Failed_Tips");
    }
    // A point run arrives here with m_widgetBtns disabled by on_btnStartPointFocus_clicked.
    // Enabling the toolbar alone would not bring those buttons back.
    m_widgetBtns->setEnabled(true);
    m_widgetTool->setEnabled(true);
    setTips(QStringLiteral("#IDS_SelectFocus_Tips"));
    WMessageBox::showMessage(tr_("#IDS_Tips"), message, tr_("#IDS_MessageBox_OK"), 350, nullptr);
}

void AutoFocusDlg::on_btnAutoFocus_clicked()
{
    doFocus(false, QPoint(0, 0));
}

// Only prepares the pick: the run starts in onPointFocusClicked once the user clicks the picture,
// or is given up in on_btnStopPointFocus_clicked.
void AutoFocusDlg::on_btnStartPointFocus_clicked()
{
    // Drops every connection from the picture to this dialog, so that repeated starts leave a
    // single one and a click begins one run.
    disconnect(m_labImageView, nullptr, this, nullptr);
    connect(m_labImageView, &ImageClipLabel::mouseClick, this, &AutoFocusDlg::onPointFocusClicked, Qt::UniqueConnection);
    // The user needs a picture to click on; an existing one is kept as it is.
    if (!m_labImageView->hasPicture())
        updateImage(true);
    m_labImageView->setPickMode(true);
    m_widgetBtns->setEnabled(false);
    m_widgetPointFocus->show();
    setTips(QStringLiteral("#IDS_PointFocus_Click_Tips"));
}

void AutoFocusDlg::onPointFocusClicked(QPoint pt)
{
    m_widgetPointFocus->hide();
    doFocus(true, pt);
}

// Undoes the steps of the start slot. The disconnect matters most, as a later click in the picture
// would otherwise still start a focus run.
void AutoFocusDlg::on_btnStopPointFocus_clicked()
{
    disconnect(m_labImageView, nullptr, this, nullptr);
    m_labImageView->setPickMode(false);
    m_widgetBtns->setEnabled(true);
    m_widgetPointFocus->hide();
    setTips(QStringLiteral("#IDS_SelectFocus_Tips"));
}

void AutoFocusDlg::toastFailed()
{
    ToastLabel::toast(this, tr_("#IDS_GetImage_Failed"), 3000, 12);
}

void AutoFocusDlg::closeOverlay()
{
    if (m_waitingWidget)
        m_waitingWidget->close();
    m_waitingWidget = nullptr;
}

void AutoFocusDlg::setFrameServices(VisionFrameServices *services) { m_services = services; }

// Requests a frame and returns before it is shown; the callback puts it on the label. waitting is
// true for requests that show the overlay, and false for the frames of a focus run, which must not
// cover the picture each time.
void AutoFocusDlg::updateImage(bool waitting)
{
    if (!m_connector)
        return;
    if (waitting)
        showWaitting(tr_("#IDS_GetImage_ing"), QString(), {});
    VisionFrameServices *view = m_services.data();
    if (!view) {
        toastFailed();
        // The overlay was opened above, and no callback will come to close it on this path.
        if (waitting)
            closeOverlay();
        return;
    }
    view->getImageAsync(waitting, [this, waitting](bool ok, QByteArray answer) {
        QByteArray image;
        QString type;
        if (ok) {
            const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(answer);
            image = fields.value(QStringLiteral("imgData"));
            type = QString::fromLatin1(fields.value(QStringLiteral("imgType")));
        }
        qCDebug(lcWorkflow) << "AutoFocusDlg::updateImage()...imgData..." << type << image.left(30).toHex()
                            << image.right(30).toHex();
        // An empty image covers both a failed request and an answer without an "imgData" field.
        // The label is not touched then, so the previous picture stays.
        if (!image.isEmpty())
            m_labImageView->setImageData(image, QRect());
        else
            toastFailed();
        if (waitting)
            closeOverlay();
    }, this);
}

void AutoFocusDlg::showWaitting(const QString &text, const QString &cancelText,
                                const std::function<void(const QString &)> &onCancel)
{
    // An overlay that is still open is reused and only gets new texts, so overlapping requests do
    // not stack several of them.
    if (!m_waitingWidget) {
        m_waitingWidget = new WaittingWidget(QStringLiteral("AutoFocusDlg"), this);
        m_waitingWidget->setHostWidget(this, m_widgetImageView);
        // Resetting the pointer when the overlay closes makes the next call create a new one
        // instead of writing to a closed widget.
        connect(m_waitingWidget, &WaittingWidget::closed, this, [this] { m_waitingWidget = nullptr; });
        connect(m_waitingWidget, &WaittingWidget::canceled, this, [onCancel](const QString &id) {
            if (onCancel)
                onCancel(id);
        });
    }
    m_waitingWidget->setTexts(text, cancelText);
}

bool AutoFocusDlg::onClose()
{
    qCDebug(lcWorkflow) << "AutoFocusDlg::onClose...start...";
    // isEnabled() is also false when a parent is disabled, so this one test covers a running
    // focus, where the whole toolbar is off, and a pending point pick, where only the buttons are.
    if (m_widgetBtns->isEnabled())
        return true;
    WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Focusing_Tips"), tr_("#IDS_MessageBox_OK"), 350, nullptr);
    return false;
}
