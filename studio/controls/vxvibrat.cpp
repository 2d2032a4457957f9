#include "vxvibrat.h"

#include "spinboxex.h"
#include "vxcustomspinbox.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QPushButton>

using VXText::tr_;

VXVIBRAT::VXVIBRAT(QObject *parent) : VXControlBase(parent) {}

bool VXVIBRAT::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setMaximumWidth(350);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spin = new SpinBoxEx(m_container);
    m_spin->m_clampToMaximum = true;
    m_spin->setMinimumWidth(100);
    layout->addWidget(m_spin);
    m_button = new QPushButton(tr_("#ID_FRDTEXT_SET_VIBRAT"), m_container);
    m_button->setFixedWidth(100);
    m_button->setCursor(Qt::PointingHandCursor);
    // With a border of its own the sheet draws the flat grey; without one the native
    // gradient and frame stay and the caption reads faint against them.
    m_button->setStyleSheet(QStringLiteral("QPushButton{background-color:rgb(204,204,204); color:#000000; "
                                           "border:1px solid #b3b3b3; border-radius:4px; padding:4px 8px;} "
                                           "QPushButton:hover{background-color:rgba(204,204,204,200);}"));
    layout->addWidget(m_button);
    if (m_item) {
        applySpinAttributes(m_item->attributes, m_spin);
        if (!m_item->limit.isEmpty()) {
            QStringList bounds = m_item->limit.section(QLatin1Char('_'), 0, 0).split(QLatin1Char('-'));
            if (bounds.size() != 2)
                bounds = m_item->limit.split(QLatin1Char('|'));
            if (bounds.size() == 2)
                m_spin->setRange(bounds.at(0).toInt(), bounds.at(1).toInt());
        }
        if (m_item->value.isValid())
            setValue(m_item->value);
    }
    connect(m_button, &QPushButton::clicked, this, &VXVIBRAT::onSetClicked);
    return VXControlBase::init(parent);
}

void VXVIBRAT::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_spin || !value.isValid())
        return;
    m_value = value;
    const QSignalBlocker block(m_spin);
    m_spin->setValue(value.toString().toInt());
}

void VXVIBRAT::onSetClicked()
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command || !m_item)
        return;
    const QByteArray strength = QByteArray::number(m_spin->value());
    QByteArray answer;
    const EDataResult result = command->queue().sendCommand(
        DataProtocolShort, QLatin1Char('@') + m_item->id, answer, strength, nullptr, 60000);
    if (result != DataResultAck) {
        VXDeviceContext::notify(this, QStringLiteral("#IDS_CmdSave_Fail"));
        return;
    }
    // The device holds the new strength now: the model follows, so an export or a
    // comparison writes what the device has. The page itself does not change.
    if (command)
        command->values().updateTagValue(m_item->id, strength + char(DataResultAck));
}
