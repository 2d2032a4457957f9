/*
 * Hosts the chain editor for one property item and keeps m_setting in step with it. setValue()
 * passes changed text to the editor, while the editor's signal stores the new string and notifies
 * the page. init() fails without a device command.
 */
#include "vxpreimagecontrol.h"

#include "visionframeservices.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxpreimagedlg.h"
#include "vxpropertyinfo.h"

#include <QVBoxLayout>

VXPreImageControl::VXPreImageControl(QObject *parent) : VXControlBase(parent) {}

VXPreImageControl::~VXPreImageControl() = default;

void VXPreImageControl::setValue(const QVariant &value)
{
    if (!value.isValid())
        return;
    const QString text = value.toString();
    if (text != m_setting) {
        m_setting = text;
        if (m_editor)
            m_editor->setValue(text);
    }
    VXControlBase::setValue(value);
}

bool VXPreImageControl::init(QWidget *parent)
{
    const QPointer<VXDeviceConnector> connector = VisionFrameServices::connectorOf(this);
    const QPointer<VXDeviceCommand> command = connector ? connector->command() : QPointer<VXDeviceCommand>();
    if (!command)
        return false;
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    // The table must be loaded before the editor is created, because the editor fills its method
    // box in its constructor and load() does not inform it later.
    if (m_item)
        m_table.load(m_item->limit);
    m_editor = new VXPreImageDlg(command, &m_table);
    layout->addWidget(m_editor);
    if (m_item) {
        // The value the page reports is the one its editor shows, until the user changes it.
        m_setting = m_item->value.toString();
        m_editor->setValue(m_setting);
    }
    // m_setting is updated before the notification, so setValue() with the same text does not
    // reach the editor again.
    connect(m_editor, &VXPreImageDlg::signal_change, this, [this](const QString &setting) {
        m_setting = setting;
        notifyValueChanged(true);
    });
    return VXControlBase::init(parent);
}
