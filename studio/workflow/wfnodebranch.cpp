/*
 * Shows one branch of a condition as a row in the workflow list and keeps the BranchCondition
 * behind it. Stored JSON is parsed into m_condition when property values arrive, refreshDisplay
 * puts its name beside the node's display name, and toNodeElement turns it back into JSON for the
 * XML. The buttons change nothing themselves: they emit add and remove, and whoever listens edits
 * the list.
 */
#include "wfnodebranch.h"

#include "vxuihelper.h"
#include "wfnodelistwidget.h"
#include "wfnodesettingsjson.h"
#include "wfrowparts.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QLabel>
#include <QToolButton>

namespace {
// The initialiser runs with the program's other static objects, so the row type is registered
// without an explicit call.
const bool registered = WFNodeListWidget::registerRowType(
    VXTools::branch(), [](QWidget *parent) -> WFNode * { return new WFNodeBranch(parent); });
} // namespace

WFNodeBranch::WFNodeBranch(QWidget *parent)
    : WFNode(parent)
{
    initUi();
}

void WFNodeBranch::initUi()
{
    auto *layout = new QHBoxLayout(m_content);
    layout->setContentsMargins(9, 6, 9, 9);
    layout->setSpacing(9);
    auto *texts = new QHBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_content);
    m_title->setObjectName(QStringLiteral("labTitle"));
    m_title->setTextFormat(Qt::PlainText);
    wfrowparts::setTitleFont(m_title, true);
    m_conditionLabel = new QLabel(m_content);
    m_conditionLabel->setObjectName(QStringLiteral("labCondition"));
    m_conditionLabel->setTextFormat(Qt::PlainText); // an operation name as the user typed it
    wfrowparts::setTitleFont(m_conditionLabel, false);
    texts->addWidget(m_title);
    texts->addWidget(m_conditionLabel, 1);
    layout->addLayout(texts, 1);
    m_addButton = wfrowparts::makeButton(m_content, QStringLiteral("btnAdd"), QStringLiteral("wf_add"), "#IDS_AddTool",
                                         false);
    m_deleteButton = wfrowparts::makeButton(m_content, QStringLiteral("btnDelete"), QStringLiteral("wf_delete"),
                                            "#IDS_DeleteTool", false);
    layout->addWidget(m_addButton);
    layout->addWidget(m_deleteButton);
    connect(m_addButton, &QToolButton::clicked, this, [this] { emit add(objectName(), QVariant()); });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] { emit remove(uuid()); });
}

QString WFNodeBranch::toConditionsJson(const BranchCondition &condition)
{
    return WFNodeSettingsJson::branchToJson(condition);
}

bool WFNodeBranch::fromConditionsJson(const QString &text, BranchCondition &condition)
{
    return WFNodeSettingsJson::branchFromJson(text, condition);
}

// Updates the copy in memory and the label, not the stored settings. The change still reaches the
// XML because toNodeElement serialises m_condition.
void WFNodeBranch::setBranchCondition(const BranchCondition &condition)
{
    m_condition = condition;
    refreshDisplay();
}

void WFNodeBranch::refreshDisplay()
{
    m_title->ensurePolished(); // the style sheet's font sets the width
    VXUIHelper::fitLabelToText(m_title, m_toolNode.displayName);
    m_conditionLabel->setText(m_condition.name);
    update();
}

// With no stored settings, m_condition keeps what it held.
void WFNodeBranch::onSetPropertyValues()
{
    QString json;
    if (wfrowparts::storedSettings(this, json))
        fromConditionsJson(json, m_condition);
}

// The branch's own values come from m_condition. The override, the found flag and the running
// index are passed on to the child rows, which are appended after the values.
QDomElement WFNodeBranch::toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found)
{
    QDomElement element = makeNodeElement(doc, index, QStringLiteral("Nodes"));
    wfrowparts::appendValuesWith(this, element, toConditionsJson(m_condition));
    wfrowparts::appendChildElements(this, element, doc, index, override, found);
    return element;
}
