/*
 * Shows one output item as a switch over a property widget and converts it to and from a "Config"
 * element. The object name is the key throughout: it selects the pages to load and must match the
 * element's Id, so it has to be set, along with the device, before fromXml. Switch toggles and
 * value edits both end in configChanged, while isChanged compares the present state with a
 * baseline that loading and clearChanged move.
 */
#include "commonoutputsetting.h"

#include "togglebutton.h"
#include "visionlogging.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxi18nutil.h"
#include "vxpropertywidget.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const char *const kDefault = "Default";
} // namespace

CommonOutputSetting::CommonOutputSetting(QWidget *parent)
    : OutputConfigItem(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("widgetHeader"));
    header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(3, 3, 0, 3);
    m_header = new QLabel(QStringLiteral("-"), header);
    m_header->setObjectName(QStringLiteral("labTitle"));
    m_header->setTextFormat(Qt::PlainText);
    m_header->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold;"));
    m_switch = new ToggleButton(header);
    m_switch->setObjectName(QStringLiteral("btnSwitch"));
    m_switch->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_switch->setFixedWidth(72);
    m_switch->setMaximumHeight(28);
    m_switch->setRectRadius(16);
    m_switch->setSpace(4);
    m_switch->setButtonStyle(ToggleButton::ButtonStyle(1));
    m_switch->setBgColor(QColor(96, 96, 96), QColor(12, 52, 132));
    m_switch->setSliderColor(Qt::white, Qt::white);
    m_switch->setTextColor(Qt::white, Qt::white);
    m_switch->setText(tr_("#IDS_Toggle_Off"),
                      tr_("#IDS_Toggle_On"));
    m_switch->setUserData(QStringLiteral("0"), QStringLiteral("1"));
    headerLayout->addWidget(m_header);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_switch);
    layout->addWidget(header);
    m_property = new VXPropertyWidget(this);
    m_property->setObjectName(QStringLiteral("propertyWidget"));
    m_property->setLabelVisibleFlag(true);
    layout->addWidget(m_property, 1);
    // The dynamic property is the switch's baseline for isChanged. State and baseline start equal,
    // so a new item does not count as switched.
    m_switch->setChecked(true);
    m_switch->setProperty(kDefault, true);

    connect(m_property, &VXPropertyWidget::valueChanged, this, &OutputConfigItem::configChanged);
    connect(m_property, &VXPropertyWidget::customChanged, this, &OutputConfigItem::configChanged);
    connect(m_switch, &ToggleButton::checkedChanged, this, [this](bool on) {
        m_property->setVisible(on);
        emit configChanged();
    });
}

CommonOutputSetting::~CommonOutputSetting() = default;

bool CommonOutputSetting::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!device)
        return false;
    m_device = device;
    return true;
}

bool CommonOutputSetting::setTitle(const QString &title)
{
    m_title = title;
    m_header->setText(title);
    return true;
}

void CommonOutputSetting::setOn(bool on)
{
    // With signals blocked the checkedChanged handler does not run, so loading reports no
    // configChanged from the switch. That handler would also have shown or hidden the pages, which
    // is why visibility is set by hand below.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(on);
    m_switch->setProperty(kDefault, on);
    m_property->setVisible(on);
}

bool CommonOutputSetting::fromXml(const QString &xml)
{
    if (!m_device || !m_device->command())
        return false;
    // Values kept from an earlier document must go first, or toXml would merge the new edits into
    // the old document.
    m_loaded.clear();
    m_shown.clear();
    VXPropertyValue values;
    _tagVXPropertyInfo *info = m_device->command()->pages().loadToolPages(objectName(), &values);
    if (!info)
        return false;
    QDomDocument doc;
    const QDomElement root = doc.setContent(xml) ? doc.documentElement() : QDomElement();
    // An unparsable document, or one with another Id, is not an error: the pages appear with the
    // values loadToolPages gave, and the switch stays as it is.
    if (root.tagName() != QLatin1String("Config") || !root.hasAttribute(QStringLiteral("Id"))
        || root.attribute(QStringLiteral("Id")) != objectName()) {
        preparePages(info);
        m_property->setProperty(info, values);
        return true;
    }
    // Without the attribute the switch keeps its state. Only the exact text "1" means on, so
    // "true" would switch the item off.
    if (root.hasAttribute(QStringLiteral("Enable")))
        setOn(root.attribute(QStringLiteral("Enable")) == QLatin1String("1"));
    QString property;
    if (VXUIHelper::findChildElement(root, QStringLiteral("Property"), property)) {
        VXPropertyValue loaded;
        // The text is imported twice: alone into loaded, to remember just what the document held,
        // and into values, which loadToolPages has already been given and which go to the pages.
        if (!VXPropertyWidget::importXml(property, loaded) || !VXPropertyWidget::importXml(property, values)
            || !VXPropertyWidget::applyValues(info, values)) {
            // The property widget has not received the page set yet, so it is freed here.
            delete info;
            return false;
        }
        preparePages(info);
        m_property->setProperty(info, values);
        m_loaded = loaded;
        // Read back from the widget rather than copied from values, so that toXml compares like
        // with like and a difference made by the display is not taken for an edit.
        m_shown = m_property->values();
        return true;
    }
    preparePages(info);
    m_property->setProperty(info, values);
    return true;
}

void CommonOutputSetting::toXml(QString &xml)
{
    QDomDocument doc;
    QDomElement config = doc.createElement(QStringLiteral("Config"));
    config.setAttribute(QStringLiteral("Id"), objectName());
    config.setAttribute(QStringLiteral("Enable"), m_switch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    doc.appendChild(config);
    QString property;
    // What the camera's document held is written back as it came, with the edits.
    const VXPropertyValue values = m_loaded.isEmpty()
        ? m_property->values()
        : VXPropertyWidget::withEdits(m_loaded, m_shown, m_property->values());
    // If the export fails, the element is still written with its Id and Enable, but without a
    // "Property" child.
    if (VXPropertyWidget::exportXml(values, property))
        VXUIHelper::appendXmlFragment(config, property);
    xml = doc.toString(1);
}

bool CommonOutputSetting::isChanged()
{
    if (m_switch->isChecked() != m_switch->property(kDefault).toBool())
        return true;
    return !m_property->changedControls().isEmpty();
}

// Makes the present state the new baseline for isChanged. The loaded and first shown values stay
// untouched, so a later toXml still carries the edits made since fromXml.
void CommonOutputSetting::clearChanged()
{
    if (m_switch->isChecked() != m_switch->property(kDefault).toBool())
        m_switch->setProperty(kDefault, m_switch->isChecked());
    for (VXControlBase *control : m_property->changedControls())
        control->commitValue();
}
