/*
 * Hosts one device settings frame at a time in a stacked widget and forwards the host's questions
 * and life-cycle calls to it. init and changeEditMode keep the current frame where it fits the
 * mode, otherwise create one through VXEditFrames, and then load the device into it; changeDevice
 * swaps just the device. Without a frame the calls that ask for permission answer true, so an
 * empty panel does not hold up the host.
 */
#include "deviceeditclient.h"

#include "studioregistration.h"
#include "vxeditframes.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Relies on the order of the enumerators: a mode placed outside these two bounds is treated as
// invalid by changeEditMode.
bool isEditMode(int mode) { return mode >= DeviceEditMode_QuickSettings && mode <= DeviceEditMode_Statistics; }
} // namespace

DeviceEditClient::DeviceEditClient(QWidget *parent)
    : IMainFramePanel(parent)
{
    // A host that did not register the frames (a test's panel) still gets them.
    registerStudioPanels();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceEditClient"));
    resize(1673, 672);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);}"));
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout_4"));
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto *w = new QWidget(this);
    w->setObjectName(QStringLiteral("widget"));
    auto *h = new QHBoxLayout(w);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setSpacing(0);
    h->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(w);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    h->addWidget(m_stack);
    v->addWidget(w);
}

DeviceEditClient::~DeviceEditClient()
{
    // At once, not later: the frame's live pointer must not outlast the panel.
    delete m_frame;
    m_frame = nullptr;
}

void DeviceEditClient::changeEditMode(DeviceEditMode mode, QString device_id, QVariant)
{
    // An invalid mode does not replace a frame that is already there.
    if (m_frame && isEditMode(mode) && !VXEditFrames::fits(mode, m_frame)) {
        m_stack->removeWidget(m_frame);
        m_frame->hide();
        // The old frame lives on until control is back in the event loop, so a call that started
        // in one of its own slots can still return.
        m_frame->deleteLater();
        m_frame = nullptr;
    }
    if (!m_frame) {
        m_frame = VXEditFrames::create(mode, this);
        // The stack is empty at this point, so Qt makes the added frame the current page by
        // itself.
        if (m_frame)
            m_stack->addWidget(m_frame);
    }
    // No frame could be created for this mode; the device id and mode keep their former values.
    if (!m_frame)
        return;
    m_deviceId = device_id;
    // An invalid mode is recorded as quick settings if the frame really is that page; otherwise
    // m_mode keeps its last value.
    if (isEditMode(mode))
        m_mode = mode;
    else if (VXEditFrames::fits(DeviceEditMode_QuickSettings, m_frame))
        m_mode = DeviceEditMode_QuickSettings; // an invalid param opens the quick page
    // The frame gets 1 for advanced settings and an invalid QVariant for other modes; the caller's
    // own third argument is not passed on.
    m_frame->init(device_id, mode == DeviceEditMode_AdvancedSettings ? QVariant(1) : QVariant());
}

void DeviceEditClient::changeDevice(QString device_id, QVariant params)
{
    if (!m_frame)
        return;
    m_deviceId = device_id;
    m_frame->init(device_id, params);
}

bool DeviceEditClient::init(const QString &device_id, const QVariant &param)
{
    // A missing param means quick settings. A value that is no number converts to 0 and is then
    // judged like any other mode.
    const int mode = param.isValid() ? param.toInt() : int(DeviceEditMode_QuickSettings);
    changeEditMode(DeviceEditMode(mode), device_id, param);
    return true;
}

bool DeviceEditClient::isVisionFrame() const
{
    return m_frame && VXEditFrames::isRegistered(DeviceEditMode_Vision)
        && VXEditFrames::fits(DeviceEditMode_Vision, m_frame);
}

bool DeviceEditClient::canLeave() { return m_frame ? m_frame->canLeave() : true; }
bool DeviceEditClient::canClose() { return m_frame ? m_frame->canClose() : true; }
// Without a frame nothing can be running, so this one answers false.
bool DeviceEditClient::isBusy() { return m_frame && m_frame->isBusy(); }
bool DeviceEditClient::stopBusy() { return m_frame ? m_frame->stopBusy() : true; }
bool DeviceEditClient::enter(const QVariant &param) { return m_frame ? m_frame->enter(param) : true; }
bool DeviceEditClient::leave(const QVariant &param) { return m_frame ? m_frame->leave(param) : true; }
bool DeviceEditClient::close(const QVariant &param) { return m_frame ? m_frame->close(param) : true; }
