#include "wfnodeloop.h"

#include "wfnodecondition.h"
#include "wfnodelistwidget.h"
#include "wfnodesettingsjson.h"
#include "wfrowparts.h"

#include <QDomDocument>

namespace {
const bool registered = WFNodeListWidget::registerRowType(
    VXTools::loop(), [](QWidget *parent) -> WFNode * { return new WFNodeLoop(parent); });
} // namespace

WFNodeLoop::WFNodeLoop(QWidget *parent)
    : WFNodeContainer(parent)
{
}

QString WFNodeLoop::toConditionsJson(const LoopSettings &settings) { return WFNodeSettingsJson::loopToJson(settings); }

bool WFNodeLoop::fromConditionsJson(const QString &text, LoopSettings &settings)
{
    return WFNodeSettingsJson::loopFromJson(text, settings);
}

void WFNodeLoop::loopEditData(QList<ConditionData> &candidates, LoopSettings &settings) const
{
    for (WFNode *child : m_children) {
        if (child->nodeKind() != Condition)
            continue;
        if (auto *condition = qobject_cast<WFNodeCondition *>(child)) {
            const ConditionData data = condition->conditionData();
            if (!data.compareOps.isEmpty() || !data.logicOps.isEmpty())
                candidates.append(data);
        }
    }
    settings = m_settings;
}

void WFNodeLoop::setLoopSettings(const LoopSettings &settings)
{
    m_settings = settings;
    refreshDisplay();
}

void WFNodeLoop::onSetPropertyValues()
{
    QString json;
    if (wfrowparts::storedSettings(this, json))
        fromConditionsJson(json, m_settings);
}

QDomElement WFNodeLoop::toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found)
{
    QDomElement element = makeNodeElement(doc, index, QStringLiteral("Node"));
    wfrowparts::appendValuesWith(this, element, toConditionsJson(m_settings));
    const QDomElement body = makeChildrenElement(doc, index, QStringLiteral("Nodes"), override, found);
    if (body.hasChildNodes())
        element.appendChild(body);
    return element;
}
