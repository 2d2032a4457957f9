/*
 * Lays out the common row for nodes that hold other nodes: an expand button, a title, and add,
 * edit and delete buttons. Clicks are passed on as signals and the row itself changes nothing.
 * WFNodeCondition builds on it and adds the data.
 */
#include "wfnodecontainer.h"

#include "wfrowparts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

WFNodeContainer::WFNodeContainer(QWidget *parent)
    : WFNode(parent)
{
    initUi();
}

void WFNodeContainer::initUi()
{
    addExpandButton();
    auto *layout = new QHBoxLayout(m_content);
    layout->setContentsMargins(9, 6, 9, 9);
    layout->setSpacing(9);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_content);
    m_title->setObjectName(QStringLiteral("labTitle"));
    m_title->setTextFormat(Qt::PlainText); // node names come from the camera's package
    wfrowparts::setTitleFont(m_title, true);
    texts->addWidget(m_title);
    layout->addLayout(texts, 1);

    m_addButton = wfrowparts::makeButton(m_content, QStringLiteral("btnAdd"), QStringLiteral("wf_add"), "#IDS_AddTool", false);
    m_editButton = wfrowparts::makeButton(m_content, QStringLiteral("btnEdit"), QStringLiteral("wf_edit"), "#IDS_Edit", false);
    m_deleteButton = wfrowparts::makeButton(m_content, QStringLiteral("btnDelete"), QStringLiteral("wf_delete"),
                                     "#IDS_DeleteTool", false);
    for (QToolButton *b : {m_addButton, m_editButton, m_deleteButton})
        layout->addWidget(b);

    connect(m_addButton, &QToolButton::clicked, this, [this] { emit add(objectName(), QVariant()); });
    // The node and its values are read at the moment of the click, so the receiver gets the
    // current ones, not those from construction.
    connect(m_editButton, &QToolButton::clicked, this, [this] { emit edit(m_toolNode, m_values); });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] { emit remove(uuid()); });
}

// The null check lets this run before initUi has made the title.
void WFNodeContainer::refreshDisplay()
{
    if (m_title)
        m_title->setText(displayText(true));
    update();
}

// Adds deletion to whatever the base row already permits.
int WFNodeContainer::operationFlags() const { return WFNode::operationFlags() | CanDelete; }
