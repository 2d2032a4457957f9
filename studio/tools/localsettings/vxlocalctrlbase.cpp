/*
 * Holds one setting for a row of the settings page: the constructor loads it into m_value, derived
 * controls change it, and saveValue writes it back. Derived constructors call initUi before adding
 * their editor, because it creates the layout and the leading label.
 */
#include "vxlocalctrlbase.h"

#include "vxsavelog.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

using VXText::tr_;

namespace {
const QString kHighDpi = QStringLiteral("HighDpiScalingEnable");
} // namespace

VXLocalCtrlBase::VXLocalCtrlBase(const VXLocalCtrlInfo &info, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
{
    // Entries without a settings key take their label as object name and neither load nor save a
    // value.
    setObjectName(info.ConfigNode.isEmpty() ? info.Label : info.ConfigNode);
    if (info.ConfigNode.isEmpty())
        return;
    // This key bypasses the settings object, and its fallback is "0" whatever default the entry
    // names.
    if (info.ConfigNode == kHighDpi)
        m_value = VXSettings::registryValue(kHighDpi, QStringLiteral("0")).toString();
    else
        m_value = VXSettings::instance()->value(info.ConfigNode, info.ConfigGroup, info.Default).toString();
}

QString VXLocalCtrlBase::labelText(const QString &key)
{
    return tr_(QLatin1Char('#') + key);
}

void VXLocalCtrlBase::initUi()
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(12);
    m_layout->addItem(new QSpacerItem(30, 10, QSizePolicy::Fixed, QSizePolicy::Expanding));
    auto *label = new QLabel(QStringLiteral("%1:").arg(labelText(m_info.Label)), this);
    label->setObjectName(QStringLiteral("labName"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setFixedWidth(130);
    m_layout->addWidget(label);
}

void VXLocalCtrlBase::saveValue()
{
    const QString &key = m_info.ConfigNode;
    if (key.isEmpty())
        return;
    // Read before the application object exists: the registry only.
    if (key == kHighDpi) {
        VXSettings::setRegistryValue(kHighDpi, m_value);
        return;
    }
    VXSettings::publishLocalSetting(key, m_value);
    VXSettings::instance()->setValue(key, m_value, m_info.ConfigGroup);
    // The running logger takes the new level at once, with no restart.
    if (key == QLatin1String("appLogLevel"))
        VXSaveLog::instance()->setMsgLevel(m_value);
}
