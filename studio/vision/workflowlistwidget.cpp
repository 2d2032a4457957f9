/*
 * Holds the workflows as a column of rows, and the rows are the working data: loading makes them
 * from xml, and saving reads their records back. m_saved keeps the records of the last load or
 * clearChanged(), against which isChanged() compares. A row is found by its uuid, which is also
 * its object name. insertItem() doesn't place the row in the grid; relayout() has to follow, and
 * loading calls it once after the last row.
 */
#include "workflowlistwidget.h"

#include "panelwidget.h"
#include "visionlogging.h"
#include "vxsolutiondoc.h"
#include "vxstyle.h"
#include "vxuihelper.h"
#include "workflowlistitem.h"

#include <QDomDocument>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The xml and the nodes are not compared, so new xml alone doesn't make isChanged() true.
bool sameSettings(const WorkflowData &a, const WorkflowData &b)
{
    return a.uuid == b.uuid && a.displayName == b.displayName && a.triggerId == b.triggerId
           && a.needFullResult == b.needFullResult;
}
} // namespace

WorkflowListWidget::WorkflowListWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new PanelWidget(this);
    m_panel->setObjectName(QStringLiteral("workflowPanel"));
    m_panel->setMargins(0, 16, 0, 6);
    m_panel->setSpacing(8);
    m_panel->setColumnCount(1);
    layout->addWidget(m_panel);
    // The rows' looks and button pictures, once for all rows: a sheet of each row's own would be
    // read again for every row.
    QString sheet = QStringLiteral(
        "WorkflowListItem QLabel#labTrigger{border:none; border-top-left-radius:8px; border-bottom-left-radius:8px;"
        " background:#0c3484; font-size:14px; font-weight:bold; color:#FFFFFF;}"
        "WorkflowListItem QLabel#labName{font-size:14px; font-weight:bold;}");
    const struct {
        const char *button, *image;
    } pictures[] = {{"btnRename", "wf_rename"}, {"btnSettings", "wf_settings"}, {"btnEdit", "wf_edit"}, {"btnDelete", "wf_delete"}};
    for (const auto &p : pictures) {
        const QString base = QStringLiteral(":/res/images/%1").arg(QLatin1String(p.image));
        const QString name = QStringLiteral("QPushButton#%1").arg(QLatin1String(p.button));
        // Copies the icon button sheet for each button, narrows its general selector to that
        // button's name and fills in three pictures. For btnEdit these are wf_edit.svg,
        // wf_edit_hover.svg and wf_edit_disable.svg.
        sheet += QString(VXStyle::qssIconButton)
                     .replace(QLatin1String("QAbstractButton"), name)
                     .arg(base + QStringLiteral(".svg"), base + QStringLiteral("_hover.svg"), base + QStringLiteral("_disable.svg"));
    }
    setStyleSheet(sheet);
}

WorkflowListWidget::~WorkflowListWidget() { qCDebug(lcVision) << "WorkflowListWidget::~WorkflowListWidget"; }

bool WorkflowListWidget::fromXml(const QString &xml)
{
    // Rows and snapshot are emptied before parsing, so a failed parse leaves an empty, unchanged
    // list and not the earlier one. No signal comes from this clear, but insertItem() emits
    // listChanged for each row it adds.
    clear(false);
    m_saved.clear();
    QVector<WorkflowData> parsed;
    if (!VXSolution_GetWorkflows(xml, parsed))
        return false;
    m_saved = parsed;
    for (const WorkflowData &w : qAsConst(parsed))
        insertItem(w);
    relayout();
    return true;
}

bool WorkflowListWidget::toXml(QString &xml) const
{
    QDomDocument doc;
    doc.appendChild(toElement(doc));
    xml = doc.toString(1);
    return !xml.isEmpty();
}

// Builds the Workflows element but leaves attaching it to the caller. A row with xml brings its
// parsed element with everything below it; one without gets a blank Workflow. A second call with
// the same doc moves the kept elements out of the root returned earlier, as a node has only one
// parent.
QDomElement WorkflowListWidget::toElement(QDomDocument &doc) const
{
    QDomElement root = doc.createElement(QStringLiteral("Workflows"));
    for (const WorkflowListItem *item : m_items) {
        const WorkflowData &w = item->workflow();
        if (w.uuid.isEmpty())
            continue;
        QDomElement element = item->workflowElement(doc);
        if (element.isNull()) {
            element = doc.createElement(QStringLiteral("Workflow"));
            element.setAttribute(QStringLiteral("Uuid"), w.uuid);
        }
        // Written over the xml's own values, because the rename and settings dialogs change the
        // record's fields and not its xml.
        element.setAttribute(QStringLiteral("DisplayName"), w.displayName);
        element.setAttribute(QStringLiteral("TriggerId"), w.triggerId);
        element.setAttribute(QStringLiteral("NeedFullResult"), w.needFullResult ? QStringLiteral("1") : QStringLiteral("0"));
        root.appendChild(element);
    }
    return root;
}

// Different counts settle it at once. Otherwise each row must match some saved record, whatever
// the order: after removing one workflow and adding another the counts agree, but the new uuid
// matches nothing, so the list is changed.
bool WorkflowListWidget::isChanged() const
{
    if (m_items.size() != m_saved.size())
        return true;
    for (const WorkflowListItem *item : m_items) {
        const WorkflowData &w = item->workflow();
        if (w.uuid.isEmpty())
            continue;
        if (std::none_of(m_saved.cbegin(), m_saved.cend(), [&w](const WorkflowData &s) { return sameSettings(s, w); }))
            return true;
    }
    return false;
}

void WorkflowListWidget::clearChanged()
{
    m_saved.clear();
    for (const WorkflowListItem *item : qAsConst(m_items))
        if (!item->workflow().uuid.isEmpty())
            m_saved << item->workflow();
}

// Duplicates are not checked here; AddWFDlg does that before. The record starts without xml, so
// toElement() writes a blank element for it until updateWorkflow() brings some.
bool WorkflowListWidget::addWorkflow(const QString &name, const QString &triggerId)
{
    WorkflowData w;
    w.uuid = VXUIHelper::getRandString(8);
    w.displayName = name;
    w.triggerId = triggerId;
    w.needFullResult = true;
    if (!insertItem(w))
        return false;
    relayout();
    emit editChanged(true);
    return true;
}

// An empty uuid is refused, since findItem() could not tell such rows apart. setupUi() goes before
// setWorkflow(), which writes to the labels.
WorkflowListItem *WorkflowListWidget::insertItem(const WorkflowData &workflow)
{
    if (workflow.uuid.isEmpty())
        return nullptr;
    // Made inside the panel, where relayout puts it: each move between parents restyles a row.
    auto *item = new WorkflowListItem(this, m_panel->grid()->parentWidget());
    item->setupUi();
    item->setObjectName(workflow.uuid);
    item->installEventFilter(this);
    item->setWorkflow(workflow);
    connect(item, &WorkflowListItem::edit, this, &WorkflowListWidget::editWorkflow);
    connect(item, &WorkflowListItem::remove, this, &WorkflowListWidget::removeWorkflowRequested);
    connect(item, &WorkflowListItem::editChanged, this, &WorkflowListWidget::editChanged);
    m_items << item;
    emit listChanged();
    return item;
}

bool WorkflowListWidget::removeWorkflow(const QString &uuid)
{
    WorkflowListItem *item = findItem(uuid);
    if (!item)
        return false;
    // The request starts in the row's own button click, which may still be running, so the row is
    // deleted later by the event loop. Taking its parent away also takes it out of the grid at
    // once.
    item->setParent(nullptr);
    m_items.removeOne(item);
    item->deleteLater();
    emit listChanged();
    emit editChanged(true);
    relayout();
    return true;
}

// Replaces the whole record, so changed xml is parsed again at the next save. It sends no signal.
bool WorkflowListWidget::updateWorkflow(const WorkflowData &workflow)
{
    WorkflowListItem *item = findItem(workflow.uuid);
    if (!item)
        return false;
    item->setWorkflow(workflow);
    return true;
}

// Deletes the rows at once, unlike removeWorkflow(), so it must not be called from inside a row's
// own signal.
void WorkflowListWidget::clear(bool announce)
{
    // The rows go straight from the panel (each takes itself out of the grid); then the grid's
    // spacer goes.
    qDeleteAll(m_items);
    m_items.clear();
    m_panel->clearWidgets();
    if (announce) {
        emit listChanged();
        emit editChanged(true);
    }
    relayout();
}

void WorkflowListWidget::relayout()
{
    if (m_items.isEmpty())
        return;
    // The rows stay where they are, children of the panel's grid widget, and go back into the
    // grid in order: taken out through no parent, each row and its children would be restyled
    // twice.
    QGridLayout *grid = m_panel->grid();
    QWidget *host = grid->parentWidget();
    while (QLayoutItem *old = grid->takeAt(0))
        delete old; // the layout's entry, not the row
    int row = 0;
    for (WorkflowListItem *item : qAsConst(m_items)) {
        if (item->parentWidget() != host)
            item->setParent(host);
        item->setLayoutMode();
        grid->addWidget(item, row++, 0);
    }
    // Rows of their own height from the top; the room below them stays empty.
    grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0);
    // A hidden list is painted (and its rows polished) when it shows.
    if (isVisible())
        VXUIHelper::repaintNow(this);
}

// An unknown uuid gives a default record, which callers can tell by its empty uuid.
WorkflowData WorkflowListWidget::workflow(const QString &uuid) const
{
    const WorkflowListItem *item = findItem(uuid);
    return item ? item->workflow() : WorkflowData();
}

WorkflowListItem *WorkflowListWidget::findItem(const QString &uuid) const
{
    for (WorkflowListItem *item : m_items)
        if (item->objectName() == uuid)
            return item;
    return nullptr;
}

// Of two rows with the same trigger id, the later one's name is kept.
QMap<QString, QString> WorkflowListWidget::triggerMap() const
{
    QMap<QString, QString> map;
    for (const WorkflowListItem *item : m_items)
        map.insert(item->workflow().triggerId, item->workflow().displayName);
    return map;
}

// An empty uuid asks for all rows. Each copy gets its nodes parsed from the xml and then drops the
// text, while the row keeps its own. A row whose xml can't be parsed is left out, so the result
// may be shorter than the list.
QVector<WorkflowData> WorkflowListWidget::workflows(const QString &uuid) const
{
    QVector<WorkflowData> out;
    for (const WorkflowListItem *item : m_items) {
        WorkflowData w = item->workflow();
        if (!uuid.isEmpty() && w.uuid != uuid)
            continue;
        w.nodes.clear();
        if (!VXSolution_ParseWorkflowNodes(w.xml, w.nodes, false))
            continue;
        w.xml.clear();
        out << w;
    }
    return out;
}
