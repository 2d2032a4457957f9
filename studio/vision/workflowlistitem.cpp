/*
 * Shows one workflow as a row and holds its record, which the list reads back when it saves or
 * compares. Renaming and settings are handled here: a dialog supplies the change, the labels are
 * refreshed and editChanged goes out. Edit and delete are only passed up, as signals carrying the
 * object name, which the list sets to the workflow's uuid. setupUi() has to run once before
 * setWorkflow(), since refresh() writes to labels made there.
 */
#include "workflowlistitem.h"

#include "changewfsettingdlg.h"
#include "renamewfdlg.h"
#include "visionlogging.h"
#include "vxsolutiondoc.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowlistwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using VXText::tr_;

WorkflowListItem::WorkflowListItem(WorkflowListWidget *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
}

WorkflowListItem::~WorkflowListItem() { qCDebug(lcVision) << "WorkflowListItem::~WorkflowListItem()..."; }

void WorkflowListItem::setupUi()
{
    setFixedHeight(72);
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_badge = new QLabel(QStringLiteral("-"), this);
    m_badge->setObjectName(QStringLiteral("labTrigger"));
    m_badge->setFixedWidth(48);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setTextFormat(Qt::PlainText);
    // The badge's and the name's looks are in the list's one style sheet.
    m_icon = new QLabel(this);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    // Static, so the picture is loaded for the first row and shared by the later ones.
    static const QPixmap picture(QStringLiteral(":/res/images/wf_default_icon.svg"));
    m_icon->setPixmap(picture);
    m_name = new QLabel(QStringLiteral("-"), this);
    m_name->setObjectName(QStringLiteral("labName"));
    m_name->setTextFormat(Qt::PlainText);
    // Makes the layout that the button loop below reaches through layout(); before this call that
    // pointer is null.
    setLayoutMode();

    const struct {
        const char *name, *key;
    } buttons[] = {{"btnRename", "#IDS_Rename"},
                   {"btnSettings", "#IDS_Settings"},
                   {"btnEdit", "#IDS_Edit"},
                   {"btnDelete", "#IDS_DeleteWorkflow"}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(16, 16);
        button->setCursor(Qt::PointingHandCursor);
        // The pictures come from the list's one style sheet (one per row would be slow).
        button->setToolTip(tr_(b.key));
        layout()->addWidget(button);
    }
    // The object name is read at the click, not now: the list sets it after setupUi() has
    // returned.
    connect(button(QStringLiteral("btnEdit")), &QPushButton::clicked, this, [this] { emit edit(objectName()); });
    connect(button(QStringLiteral("btnDelete")), &QPushButton::clicked, this, [this] { emit remove(objectName()); });
    connect(button(QStringLiteral("btnRename")), &QPushButton::clicked, this, &WorkflowListItem::onRename);
    connect(button(QStringLiteral("btnSettings")), &QPushButton::clicked, this, &WorkflowListItem::onSettings);
}

// Does nothing once the row has a layout, so relayout() can call it for each row on every pass.
void WorkflowListItem::setLayoutMode()
{
    if (layout())
        return;
    auto *row = new QHBoxLayout(this);
    row->setSpacing(16);
    row->setContentsMargins(0, 0, 16, 0);
    row->addWidget(m_badge);
    row->addWidget(m_icon);
    row->addWidget(m_name);
    row->addStretch(1);
}

QPushButton *WorkflowListItem::button(const QString &name) const
{
    return findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
}

void WorkflowListItem::setWorkflow(const WorkflowData &workflow)
{
    m_workflow = workflow;
    refresh();
}

// Gives the stored xml as an element of doc, kept between calls. It is parsed again when the text
// has changed, when the last result was null, or when doc is another document, since a node
// belongs to the document it was imported into. Null for empty or unparsable xml; the list then
// makes a blank element. The caller's element and the kept one share their data, so attributes set
// on one show in both.
QDomElement WorkflowListItem::workflowElement(QDomDocument &doc) const
{
    if (m_workflow.xml.isEmpty())
        return QDomElement();
    if (m_elementXml != m_workflow.xml || m_element.isNull() || m_element.ownerDocument() != doc) {
        m_elementXml = m_workflow.xml;
        QDomDocument parsed;
        m_element = VXSolution_ParseElement(m_workflow.xml, parsed)
                        ? doc.importNode(parsed.documentElement(), true).toElement()
                        : QDomElement();
    }
    return m_element;
}

void WorkflowListItem::refresh()
{
    m_badge->setText(m_workflow.triggerId);
    m_name->setText(m_workflow.displayName);
}

// The new name goes into the record's field, not into its xml; the list's toElement() writes it
// over DisplayName.
void WorkflowListItem::onRename()
{
    auto *dialog = new RenameWFDlg(this);
    if (dialog->exec() == QDialog::Accepted) {
        m_workflow.displayName = dialog->name();
        refresh();
        emit editChanged(true);
    }
    dialog->deleteLater();
}

void WorkflowListItem::onSettings()
{
    auto *dialog = new ChangeWFSettingDlg(this);
    // The dialog works on the row's own record and has already changed it when exec() returns
    // Accepted, so nothing is copied back.
    dialog->setWorkflow(&m_workflow, m_list ? m_list->triggerMap() : QMap<QString, QString>());
    if (dialog->exec() == QDialog::Accepted) {
        refresh();
        emit editChanged(true);
    }
    dialog->deleteLater();
}

void WorkflowListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 6, 6);
}
