/*
 * Runs a settings control whose value is a list of data formats joined with '|', and registers the
 * creators for two control names. init builds the button and reads the slot list and current
 * formats from the device command, so the connector has to be reachable by then for them to be
 * filled. The dialog, setValue and setRawValue all write m_value, and value and text are answered
 * from it. The editor name stored by init decides whether setValue and isValueChanged consult the
 * device or fall back on the base class.
 */
#include "vxdataformat.h"

#include "dataformatdialogs.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxlicensecode.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QMap>
#include <QPushButton>

using VXText::tr_;

namespace {
// The name of the frame kind that edits the device, as the control reports it.
QString editorName(const VXDeviceContext *context)
{
    return context ? VXDeviceContext::editorName(context->editor()) : QString();
}
} // namespace

VXDataFormat::VXDataFormat(QObject *parent) : VXControlBase(parent) {}

VXDataFormat::~VXDataFormat() = default;

QWidget *VXDataFormat::widget() const { return m_container; }

bool VXDataFormat::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *outer = new QHBoxLayout(m_container);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setAlignment(Qt::AlignRight);
    m_button = new QPushButton(tr_("#IDS_Setting"), m_container);
    m_button->setObjectName(QStringLiteral("btnDataFormatSetting"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(VXStyle::qssPrimaryButton);
    m_button->setMinimumHeight(28);
    setWidgetWidthLimits(m_button, 72, -1);
    inner->addWidget(m_button);
    outer->addLayout(inner);
    connect(m_button, &QPushButton::clicked, this, &VXDataFormat::openListDialog);

    const VXDeviceContext *context = VXDeviceContext::of(this);
    const QPointer<VXDeviceConnector> connector = context ? context->connector() : QPointer<VXDeviceConnector>();
    // Taken once here: before init the name is empty, so inFrame is false and the device paths
    // stay unused.
    m_context = editorName(context);
    if (connector) {
        m_command = connector->command();
        if (m_command) {
            m_slotList = m_command->values().getThirdValueString(QStringLiteral("DFMQFA"));
            if (m_slotList.isEmpty())
                m_slotList = m_command->values().getValueString(QStringLiteral("DFMQCU"));
            m_value = m_command->scripts().currentDataFormats();
        }
    }
    return VXControlBase::init(parent);
}

void VXDataFormat::openListDialog()
{
    auto *dlg = new DataFormatListDlg;
    dlg->loadDataFormats(m_slotList, m_value);
    if (dlg->exec() == QDialog::Accepted) {
        // Accepting without an entry list empties the value; rejecting the dialog leaves m_value
        // as it was.
        m_value = dlg->entries() ? DataFormatCmdConfig::joinDataFormats(*dlg->entries()) : QString();
        notifyValueChanged(true);
    }
    // The dialog has no parent, so it must be released here after either outcome.
    dlg->deleteLater();
}

void VXDataFormat::setValue(const QVariant &value)
{
    if (inFrame()) {
        if (!m_command)
            return;
        // In the frame the argument is ignored. A null variant means no edit is waiting, and the
        // reader's current formats are shown instead.
        const QVariant pending = m_command->journal().getChangedValue(QStringLiteral("DFMADD"));
        m_value = pending.isNull() ? m_command->scripts().currentDataFormats() : pending.toString();
        VXControlBase::setValue(m_value);
        return;
    }
    VXControlBase::setValue(value);
    // An invalid variant still reaches the base class but leaves m_value unchanged.
    if (value.isValid())
        m_value = value.toString();
}

QVariant VXDataFormat::value() const { return m_value; }

QVariant VXDataFormat::text() const
{
    QStringList lines;
    // For example "1AB|2CD" becomes "Data Format 1:1AB|Data Format 2:2CD"; the first character
    // serves as the number and empty parts are dropped.
    for (const QString &part : m_value.split(QLatin1Char('|'))) {
        if (!part.isEmpty())
            lines.append(QStringLiteral("Data Format %1:%2").arg(part.at(0)).arg(part));
    }
    return lines.join(QLatin1Char('|'));
}

bool VXDataFormat::isValueChanged(const QVariant &value) const
{
    // Both sides are normalised, so a different order or an overridden duplicate does not count as
    // a change.
    if (inFrame() && m_command)
        return normalizedFormats(m_command->scripts().currentDataFormats())
            != normalizedFormats(value.toString());
    return VXControlBase::isValueChanged(value);
}

void VXDataFormat::setRawValue(const QString &raw) { m_value = raw; }

QString VXDataFormat::normalizedFormats(const QString &list)
{
    // The map sorts by number and a later insert replaces an earlier one: "2X|1Y|2Z" gives
    // "1Y|2Z". A part that does not start with a digit goes under 0 and so competes with a real
    // format 0.
    QMap<int, QString> byNumber;
    for (const QString &part : list.split(QLatin1Char('|'))) {
        if (part.isEmpty())
            continue;
        const QChar c = part.at(0);
        byNumber.insert(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0, part);
    }
    return QStringList(byNumber.values()).join(QLatin1Char('|'));
}

void registerDataFormatControls()
{
    VXControlCreator *creator = VXControlCreator::instance();
    creator->registerControl(QStringLiteral("DATAFORMAT"), &vxCreateControl<VXDataFormat>, &deleteControl, QString());
    creator->registerControl(QStringLiteral("LICENSECODE"), &vxCreateControl<VXLicenseCode>, &deleteControl, QString());
}
