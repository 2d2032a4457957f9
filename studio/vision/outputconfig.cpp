/*
 * Builds the output page and keeps its items in a map from object name to item. Loading splits the
 * page's XML into its Config elements and gives each item the one whose Id equals its map key;
 * saving asks every item for its text and joins the pieces under one root. Device, change state
 * and reset are passed on to the items in the same way.
 */
#include "outputconfig.h"

#include "commonoutputsetting.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QDomDocument>
#include <QTextStream>
#include <QVBoxLayout>

using VXText::tr_;

OutputConfig::OutputConfig(QWidget *parent)
    : EditNavPage(parent)
{
    setObjectName(QStringLiteral("OutputConfig"));
    setWindowTitle(QStringLiteral("Form"));
    resize(488, 585);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    outer->addWidget(widget);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    auto *item = new CommonOutputSetting(widget);
    item->setObjectName(QStringLiteral("SolutionOutputs"));
    item->setTitle(tr_("#IDS_OutputConfig_ResultOutput"));
    layout->addWidget(item);
    // The object name doubles as the Id looked up in fromXml, so renaming the item would cut it
    // off from settings already saved under "SolutionOutputs".
    m_items.insert(item->objectName(), item);
    connect(item, &OutputConfigItem::configChanged, this, &EditNavPage::pageValueChanged);
}

bool OutputConfig::setDevice(QPointer<VXDeviceConnector> device)
{
    // The base page has to accept the device first; when it refuses, no item sees the new one.
    if (!EditNavPage::setDevice(device))
        return false;
    for (OutputConfigItem *item : qAsConst(m_items))
        item->setDevice(device);
    return true;
}

bool OutputConfig::fromXml(const QString &xml, const QVariant &)
{
    QMap<QString, QString> configs;
    QDomDocument doc;
    // Text that does not parse, or has another root element, leaves the map empty. The items are
    // still loaded then, each with an empty string.
    if (doc.setContent(xml) && doc.documentElement().tagName() == elementName()) {
        for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Config")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Config"))) {
            if (!e.hasAttribute(QStringLiteral("Id")))
                continue;
            QString text;
            QTextStream stream(&text);
            e.save(stream, 4);
            // With two elements of the same Id the later one wins, because insert replaces the
            // value.
            configs.insert(e.attribute(QStringLiteral("Id")), text);
        }
    }
    // Stops at the first item that rejects its text; items before it keep what they have just
    // loaded.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (!it.value()->fromXml(configs.value(it.key())))
            return false;
    return true;
}

bool OutputConfig::toXml(QString &xml, const QVariant &)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(elementName());
    doc.appendChild(root);
    bool failed = false;
    for (OutputConfigItem *item : qAsConst(m_items)) {
        QString text;
        item->toXml(text);
        // A failing item does not end the loop, so xml still receives the parts that worked.
        // Callers must go by the return value, not by whether xml has text.
        if (text.isEmpty() || !VXUIHelper::appendXmlFragment(root, text))
            failed = true;
    }
    xml = doc.toString(1);
    return !failed && !xml.isEmpty();
}

bool OutputConfig::isChanged()
{
    for (OutputConfigItem *item : qAsConst(m_items))
        if (item->isChanged())
            return true;
    return false;
}

void OutputConfig::clearChanged()
{
    for (OutputConfigItem *item : qAsConst(m_items))
        item->clearChanged();
}
