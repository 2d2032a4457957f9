/*
 * Runs the editor page for a workflow: it hosts the node list, opens pickers and property panels,
 * starts tests, and converts the page to and from XML. List signals and buttons lead to handlers
 * that change the list, then emit nodeChanged and call resetNodes, which clears old test results
 * and marks the page changed. After a removal, clear or move, dropLostSources must run on the
 * updated list so that no input keeps a source it can't read. While a property panel is open, its
 * unsaved values take precedence over those in the row. Branch, condition and loop editing is
 * delegated to callbacks installed from outside.
 */
#include "wfnodeedit.h"

#include "addwfnodedlg.h"
#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "visionframeservices.h"
#include "vxbuttoncontrols.h"
#include "vxcontrolbase.h"
#include "visionimagewidget.h"
#include "visiontoast.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisiontools.h"
#include "wfeditframe.h"
#include "wfnode.h"
#include "wfnodelistwidget.h"
#include "wftestbuttons.h"
#include "toastlabel.h"
#include "workflowlogging.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>


namespace {
using VXText::tr_;

// Callbacks shared by all editor pages. An empty one means that the matching request is ignored.
struct Flows
{
    WFNodeEdit::AddBranchFlow addBranch;
    WFNodeEdit::ConditionEditFlow editCondition;
    WFNodeEdit::LoopEditFlow editLoop;
};

// A function-local static is built on first use, so a flow can be installed even while other
// files' static objects are still being initialised.
Flows &flows()
{
    static Flows f;
    return f;
}

QPointer<VXDeviceResource> editorResource(const QPointer<VXDeviceConnector> &connector)
{
    return connector ? connector->deviceResource() : nullptr;
}

// Yields null if the connector, its resource or the tools are missing, so callers need one check
// instead of three.
QPointer<VXVisionTools> editorTools(const QPointer<VXDeviceConnector> &connector)
{
    QPointer<VXDeviceResource> resource = editorResource(connector);
    return resource ? resource->visionTools() : nullptr;
}

// The kit input type an input item binds to.
QString inputTypeOf(const _tagVXPropertyItem *item)
{
    // The attribute comes in two shapes: a map with a "type" key, or a list of id/value entries. A
    // list holding {id: "type", value: "int"} gives "int", and "text" is used if the entry has no
    // "value". A map without "type" gives an empty string; the item's returnType is reached only
    // when no list entry matches.
    const QVariant data = item->attributes.value(QStringLiteral("zqKitInputs"));
    if (data.type() == QVariant::Map)
        return data.toMap().value(QStringLiteral("type")).toString();
    for (const QVariant &entry : data.toList()) {
        const QVariantMap m = entry.toMap();
        if (m.value(QStringLiteral("id")).toString() == QLatin1String("type"))
            return m.value(QStringLiteral("value"), m.value(QStringLiteral("text"))).toString();
    }
    return item->returnType;
}
} // namespace

// Replaces the flow for every page and reports whether one is now set, so passing an empty
// function removes it and returns false.
bool WFNodeEdit::setAddBranchFlow(const AddBranchFlow &flow)
{
    flows().addBranch = flow;
    return bool(flow);
}

bool WFNodeEdit::setConditionEditFlow(const ConditionEditFlow &flow)
{
    flows().editCondition = flow;
    return bool(flow);
}

bool WFNodeEdit::setLoopEditFlow(const LoopEditFlow &flow)
{
    flows().editLoop = flow;
    return bool(flow);
}

WFNodeEdit::WFNodeEdit(QWidget *frame)
    : EditNavPage(frame)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WFNodeEdit"));
    buildForm();
    init();
}

WFNodeEdit::~WFNodeEdit() { qCDebug(lcWorkflow) << "WFNodeEdit::~WFNodeEdit()..." << objectName(); }

void WFNodeEdit::buildForm()
{
    resize(529, 651);
    setWindowTitle(QStringLiteral("Form"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetEdit = new QWidget(this);
    m_widgetEdit->setObjectName(QStringLiteral("widgetEdit"));
    auto *verticalLayout2 = new QVBoxLayout(m_widgetEdit);
    verticalLayout2->setContentsMargins(0, 0, 0, 0);
    m_widgetTools = new QWidget(m_widgetEdit);
    m_widgetTools->setObjectName(QStringLiteral("widgetTools"));
    m_widgetTools->setFixedHeight(40);
    auto *tools = new QHBoxLayout(m_widgetTools);
    tools->setContentsMargins(3, 3, 0, 3);
    m_btnAdd = new PushButtonEx(m_widgetTools);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnAdd->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_btnAdd->setMinimumWidth(100);
    m_btnAdd->setToolTipDuration(3000);
    m_labMaxTips = new QLabel(m_widgetTools);
    m_labMaxTips->setObjectName(QStringLiteral("labMaxTips"));
    m_labMaxTips->setTextFormat(Qt::PlainText);
    m_btnClear = new QPushButton(m_widgetTools);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    m_btnClear->setFixedSize(24, 24);
    tools->addWidget(m_btnAdd);
    tools->addWidget(m_labMaxTips);
    tools->addSpacerItem(new QSpacerItem(267, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    tools->addWidget(m_btnClear);
    verticalLayout2->addWidget(m_widgetTools);
    m_list = new WFNodeListWidget(m_widgetEdit);
    m_list->setObjectName(QStringLiteral("listNodes"));
    verticalLayout2->addWidget(m_list, 1);
    verticalLayout->addWidget(m_widgetEdit, 1);
    m_widgetBtns = new QWidget(this);
    m_widgetBtns->setObjectName(QStringLiteral("widgetBtns"));
    m_widgetBtns->setFixedHeight(32);
    verticalLayout->addWidget(m_widgetBtns);
    // Connects on_btnAdd_clicked and on_btnClear_clicked by matching child object names. It has to
    // come after the buttons exist and are named; renaming btnAdd or btnClear would silently break
    // the link.
    QMetaObject::connectSlotsByName(this);
}

void WFNodeEdit::init()
{
    VXUIHelper::setupIconTextButton(m_btnAdd, VXStyle::qssOutlineButton, tr_("#IDS_AddTool"),
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QStringLiteral(":/res/images/add.svg"));
    m_btnAdd->setToolTip(tr_("#IDS_AddToolAfter_Tips"));
    VXUIHelper::setupImageButton(m_btnClear, VXStyle::qssIconButton, QStringLiteral(":/res/images/clear.svg"),
                                 QStringLiteral(":/res/images/clear_hover.svg"), tr_("#IDS_ClearTools"),
                                 QStringLiteral(":/res/images/clear_disable.svg"));
    m_labMaxTips->setStyleSheet(QStringLiteral("font-size:12px; color:#848484;"));
    m_labMaxTips->hide();
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(4);
    // Setting a style sheet replaces the previous one, so the frame rules and the row rules are
    // joined and set together.
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget{border:none; background:transparent; color:#000000; padding:0px;}"
        "QListWidget::Item{background:#ffffff; border:1px solid #d5d5d5; border-radius:8px;}"
        "QListWidget::Item:hover{border:2px solid #497EE9;}QListWidget::Item:selected{border:2px solid #497EE9;}")
        + WFNodeListWidget::rowStyleSheet());
    connect(m_list, &QListWidget::itemSelectionChanged, this, &WFNodeEdit::OnNodeItemSelectChanged);
    // The list has two add signals, with and without a value. Both end in onAddRequested, and the
    // value is dropped here.
    connect(m_list, qOverload<QString, QVariant>(&WFNodeListWidget::add), this,
            [this](const QString &nodeId, const QVariant &) { onAddRequested(nodeId); });
    connect(m_list, qOverload<QString>(&WFNodeListWidget::add), this, &WFNodeEdit::onAddRequested);
    connect(m_list, qOverload<QString>(&WFNodeListWidget::remove), this, &WFNodeEdit::OnNodeRemove);
    connect(m_list, &WFNodeListWidget::move, this, &WFNodeEdit::OnNodeMove);
    connect(m_list, &WFNodeListWidget::editNode, this, &WFNodeEdit::editNode);
    connect(m_list, &WFNodeListWidget::listChanged, this, &WFNodeEdit::onListChanged);
    m_widgetBtns->setStyleSheet(VXStyle::qssPrimaryButton);
    auto *buttons = new QHBoxLayout(m_widgetBtns);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->setAlignment(Qt::AlignRight);
    // OnBtnTestClicked looks up its button by the name ID_TEST, so that id must stay the same in
    // both places.
    setTestButtons({QStringLiteral("ID_TEST_ONCE"), QStringLiteral("ID_TEST")});
}

// Null when the page sits in another kind of frame; the handlers that need the frame test for
// this.
WFEditFrame *WFNodeEdit::editFrame() const { return qobject_cast<WFEditFrame *>(frame()); }

VisionFrameServices *WFNodeEdit::frameServices() const
{
    WFEditFrame *wf = editFrame();
    return wf ? wf->frameServices() : nullptr;
}

VisionImageWidget *WFNodeEdit::imageWidget() const
{
    VisionFrameServices *view = frameServices();
    return view ? view->getImageWidget() : nullptr;
}

void WFNodeEdit::setTestButtons(const QStringList &ids)
{
    WFTestButtons::create(m_widgetBtns, ids, [this] { OnBtnTestOnceClicked(); },
                          [this](bool checked) { OnBtnTestClicked(checked); });
}

// The base class must accept the device before it is used here. If the device reports no maxTools,
// m_toolLimit keeps its value. The final onListChanged applies a new limit to rows already in the
// list.
bool WFNodeEdit::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!EditNavPage::setDevice(device))
        return false;
    m_list->setEditContext(device, frameServices());
    const QVariantMap properties = device->deviceProperties();
    if (properties.contains(QStringLiteral("maxTools"))) {
        m_toolLimit = properties.value(QStringLiteral("maxTools")).toInt();
        m_labMaxTips->setText(tr_("#IDS_MaxTool_Tips").arg(m_toolLimit));
    }
    onListChanged();
    return true;
}

// The page may be left only while its edit area is enabled. OnBtnTestClicked hands that same
// widget to WFTestButtons::applyResult when a continuous test is started or stopped.
bool WFNodeEdit::canLeavePage() { return m_widgetEdit->isEnabled(); }

void WFNodeEdit::onListChanged()
{
    qCDebug(lcWorkflow) << "WFNodeEditPage::listChanged..." << m_toolLimit << m_list->count();
    // Zero or less means no limit, and the add button is then left alone.
    if (m_toolLimit <= 0)
        return;
    // The allowance of two matches the camera and map rows from addFixedNodes, which count()
    // includes. With a limit of 8, nine rows still leave room, while ten disable the button and
    // show the tip.
    const bool room = m_list->count() < m_toolLimit + 2;
    m_btnAdd->setEnabled(room);
    m_labMaxTips->setVisible(!room);
}

void WFNodeEdit::OnNodeItemSelectChanged()
{
    WFNode *current = m_list->currentNode();
    if (!current)
        return;
    // At the limit onListChanged has already disabled the button, and selecting another row must
    // not enable it again.
    if (m_toolLimit > 0 && m_list->count() >= m_toolLimit + 2)
        return;
    // A new row would go after the selected one, so adding is blocked when a fixed row comes next,
    // which keeps the fixed rows together.
    WFNode *next = m_list->nextSibling(current);
    const bool blocked = current->nodeKind() == WFNode::Branch || (next && WFNode::isFixedMethod(next->method()));
    m_btnAdd->setEnabled(!blocked);
}

// On a condition row the request means a new branch and goes to the installed flow, which returns
// true if it changed something. For other rows the picker opens with that row as the parent.
void WFNodeEdit::onAddRequested(const QString &nodeId)
{
    WFNode *row = m_list->findNode(nodeId);
    if (!row)
        return;
    if (row->nodeKind() == WFNode::Condition) {
        if (!flows().addBranch)
            return;
        if (flows().addBranch(this, row)) {
            emit nodeChanged();
            resetNodes();
        }
        return;
    }
    addNode(row);
}

void WFNodeEdit::on_btnAdd_clicked()
{
    WFNode *current = m_list->currentNode();
    WFNode *parent = nullptr;
    if (current)
        parent = current->nodeKind() == WFNode::Branch ? current : current->parentNode();
    addNode(parent);
}

// Lets the user pick a tool and inserts it under parent, or at the top level when parent is null.
// Returns null if the device has no tools, the picker is cancelled, or the list adds nothing; only
// a real addition reports a change.
WFNode *WFNodeEdit::addNode(WFNode *parent)
{
    QPointer<VXDeviceResource> resource = editorResource(m_device);
    if (!resource || !resource->visionTools())
        return nullptr;
    auto *picker = new AddWFNodeDlg;
    picker->init(resource, m_list->methodCounts(), parent ? parent->uuid() : QString());
    // exec() runs its own event loop, in which this page or the dialog may be destroyed. Both are
    // therefore held by guarded pointers and tested before use.
    QPointer<WFNodeEdit> self(this);
    QPointer<AddWFNodeDlg> guard(picker);
    const int result = picker->exec();
    WFNode *row = nullptr;
    if (self && guard && result == QDialog::Accepted) {
        QPointer<WFNode> parentGuard(parent);
        if (!parent || parentGuard)
            row = m_list->addNode(guard->selectedNode, parent ? parent->uuid() : QString(), true);
        m_list->checkNodes();
    }
    // The picker has no parent to delete it, so it is released here on every outcome unless it is
    // already gone.
    if (guard)
        guard->deleteLater();
    if (self && row) {
        emit nodeChanged();
        resetNodes();
    }
    return row;
}

void WFNodeEdit::on_btnClear_clicked()
{
    m_list->clearNodes();
    if (VisionImageWidget *image = imageWidget()) {
        // The map is looked up after the list was cleared, so the uuid names a row that is still
        // there. Image items of that first map stay and those of other nodes go.
        const QStringList maps = nodeUuidsOfMethod(QStringLiteral("zqBenchMarkMap"));
        image->removeNodesExcept(maps.isEmpty() ? QStringList() : QStringList{maps.first()});
    }
    dropLostSources(QStringLiteral("#IDS_Inputs_Lost_Source"));
    emit nodeChanged();
    resetNodes();
}

void WFNodeEdit::OnNodeRemove(QString nodeId)
{
    WFNode *row = m_list->findNode(nodeId);
    if (!row)
        return;
    qCDebug(lcWorkflow) << "OnNodeRemove:" << row->displayText(true);
    if (WFNode *previous = m_list->previousSibling(row))
        qCDebug(lcWorkflow) << "OnNodeRemove: prev NodeItem" << previous->displayText(true);
    if (WFNode *next = m_list->nextSibling(row))
        qCDebug(lcWorkflow) << "OnNodeRemove: next NodeItem" << next->displayText(true);
    // One removal can take several nodes with it, so the regions of every returned uuid are
    // removed from the image. The sibling logging has to come first, while the row is still in the
    // list.
    const QStringList removed = m_list->removeNode(row);
    if (VisionImageWidget *image = imageWidget()) {
        for (const QString &uuid : removed)
            image->removeNodeROIs(uuid, QString());
    }
    // Inputs bound to the removed nodes go back to their defaults: row, panel and the saved
    // workflow then name no node that is gone.
    dropLostSources(QStringLiteral("#IDS_Inputs_Lost_Source"));
    emit nodeChanged();
    resetNodes();
}

// Resets inputs whose source is missing or comes too late, tells the user which ones, and updates
// an open panel. Does nothing visible when all bindings hold. The notice id supplies the sentence,
// and the input names are joined with "; ".
void WFNodeEdit::dropLostSources(const QString &noticeId)
{
    // A panel open on a node holds that node's values being edited: they count, and the panel
    // is opened again on what is left of them.
    PropertySettingPanel *panel = openPanel();
    WFNode *open = panel ? m_list->findNode(panel->toolNode().uuid) : nullptr;
    // The panel's edits must be in the row before the check, or a binding chosen in the panel
    // would be missed. They stay in the row even if nothing is reset.
    if (open)
        open->setPropertyValues(panel->propertyValue());
    QStringList touched;
    const QStringList inputs = m_list->dropDanglingBindings(&touched);
    if (inputs.isEmpty())
        return;
    qCInfo(lcWorkflow) << "inputs that lost their source reset:" << inputs;
    m_lostSources = tr_(noticeId).arg(inputs.join(QStringLiteral("; ")));
    // A toast is one line: centred over the whole window, where the page's column is too narrow.
    ToastLabel::toast(window(), m_lostSources, 8000, 12);
    // If the open node lost nothing, its controls already show the right values.
    if (!open || !touched.contains(open->uuid()))
        return;
    // The open panel shows the inputs as they are now.
    const VXPropertyValue values = open->propertyValues();
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        // Only the group of input conditions is refreshed; the pages' other groups are skipped.
        const auto group = page->constFind(WFNode::conditionsGroupId());
        if (group == page->constEnd())
            continue;
        for (const QString &id : group->uniqueKeys()) {
            const QVariant now = group->value(id).value;
            VXControlBase *control = panel->propertyWidget() ? panel->propertyWidget()->findControl(id) : nullptr;
            // Controls are written only when their text differs, so inputs that kept their value
            // are not set again.
            if (control && control->value().toString() != now.toString())
                control->setValue(now);
        }
    }
}

void WFNodeEdit::OnNodeMove(QString nodeId, WFNodeOperator op)
{
    WFNode *row = m_list->findNode(nodeId);
    if (!row)
        return;
    qCDebug(lcWorkflow) << "OnNodeMove:" << row->displayText(true) << op;
    // A tool reads only the tools above it: inputs whose source now comes after them go back
    // to their defaults, as after a delete.
    if (m_list->moveNode(row, op))
        dropLostSources(QStringLiteral("#IDS_Inputs_Source_Moved_After"));
    emit nodeChanged();
    resetNodes();
}

// Results shown on the rows belong to the workflow before the change, so they are cleared from
// every row. It also sets m_changed and announces it, so calling this marks the page as modified.
void WFNodeEdit::resetNodes()
{
    for (WFNode *row : m_list->allNodes())
        row->clearDetectionStatus();
    m_changed = true;
    emit pageValueChanged();
}

void WFNodeEdit::updateDetectionStatus()
{
    qCDebug(lcWorkflow) << "WFNodeEdit::updateDetectionStatus()...";
    for (WFNode *row : m_list->allNodes())
        row->setDetectionStatus(1);
}

// Adds the two rows an empty workflow starts with: camera settings as number 0, then the map as
// number 1. Neither is given a uuid here, and both go to the top level.
void WFNodeEdit::addFixedNodes()
{
    VXToolNode camera;
    camera.method = QStringLiteral("zqCamera");
    camera.displayName = tr_("#IDS_Tool_CameraSettings");
    camera.displayNo = 0;
    VXToolNode map;
    map.method = QStringLiteral("zqBenchMarkMap");
    map.displayName = tr_("#IDS_BenchMarkMap");
    map.displayNo = 1;
    m_list->addNode(camera, QString(), false);
    m_list->addNode(map, QString(), false);
}

// Loads a workflow in place of the current list. Text that isn't XML, such as an empty string, and
// a root without children both give the two fixed rows and true. A root with another tag name
// returns false, with the list already emptied. Otherwise the list's own parser decides the
// result, and the page isn't marked as changed.
bool WFNodeEdit::fromXml(const QString &xml, const QVariant &)
{
    m_list->clearAll();
    QDomDocument doc;
    if (doc.setContent(xml)) {
        const QDomElement root = doc.documentElement();
        if (root.tagName() != elementName())
            return false;
        if (root.hasChildNodes()) {
            const bool ok = m_list->fromXml(xml);
            // The template image is taken from the map row's values, so it can be shown only once
            // the rows are loaded.
            if (ok)
                refreshTemplateImage();
            return ok;
        }
    }
    addFixedNodes();
    resetNodes();
    return true;
}

// Null when there is no frame, no popup, or a popup of another kind.
PropertySettingPanel *WFNodeEdit::openPanel() const
{
    EditNavFrame *f = frame();
    return f ? qobject_cast<PropertySettingPanel *>(f->currentPopupPanel()) : nullptr;
}

// The parameter selects the mode. A VXNodeData with a uuid asks for XML with that node's values
// overridden, and the rows are left as they are. Anything else is a plain save, which may first
// change rows and show a notice.
bool WFNodeEdit::toXml(QString &xml, const QVariant &param)
{
    VXNodeData override;
    if (param.canConvert<VXNodeData>())
        override = param.value<VXNodeData>();
    if (override.uuid.isEmpty()) {
        // Values being edited in an open panel are saved with the workflow, but never a binding
        // to a node that is gone or after its reader, whatever the panel or a loaded workflow
        // held: such inputs go out at their defaults, and the notice says which.
        dropLostSources(QStringLiteral("#IDS_Inputs_Saved_Without_Source"));
    }
    return m_list->toXml(xml, override);
}

// Gives the values being edited if the panel is open on this node, otherwise those in the row. On
// false, the caller's values are untouched.
bool WFNodeEdit::getNodeSettings(const VXToolNode &node, VXPropertyValue &values)
{
    if (node.uuid.isEmpty())
        return false;
    PropertySettingPanel *panel = openPanel();
    if (panel && panel->toolNode().uuid == node.uuid) {
        values = panel->propertyValue();
        return true;
    }
    WFNode *row = m_list->findNode(node.uuid);
    if (!row)
        return false;
    values = row->propertyValues();
    return true;
}

QStringList WFNodeEdit::nodeUuidsOfMethod(const QString &method) const
{
    QStringList uuids;
    for (WFNode *row : m_list->nodesOfMethod(method))
        uuids << row->objectName();
    return uuids;
}

// Shows the template stored in the first map row and does nothing without one. It runs after
// loading, and after a cancelled map edit to replace the preview.
void WFNodeEdit::refreshTemplateImage()
{
    const QList<WFNode *> maps = m_list->nodesOfMethod(QStringLiteral("zqBenchMarkMap"));
    if (maps.isEmpty())
        return;
    _tagVXPropertyParam record;
    VXPropertyWidget::findParam(maps.first()->propertyValues(), QStringLiteral("zqKitTmpl"), record,
                                QStringLiteral("zqKitInputs"));
    if (VisionFrameServices *view = frameServices())
        view->setTemplateImage(record.value);
}

// Lists the image outputs that can be chosen, starting with a NULL entry for none. Each id joins
// node and output: uuid "a1", output id "OUT" named "Result" on "Crop" number 3 gives "a1.OUT",
// labelled "Crop 3 -> Result".
QVariantList WFNodeEdit::imageOutputOptions() const
{
    QVariantList options;
    options << QVariant::fromValue(VXFeatureInfo{QString(), QStringLiteral("NULL"), tr_("#IDS_NONE")});
    QPointer<VXDeviceResource> resource = m_device ? m_device->deviceResource() : nullptr;
    QPointer<VXVisionTools> tools = resource ? resource->visionTools() : nullptr;
    for (WFNode *row : m_list->allNodes()) {
        const VXToolNode node = row->toolNode();
        // The camera has a fixed output id and needs no tool description, so it is offered even
        // when the device's tools are unavailable.
        if (node.method == QLatin1String("zqCamera")) {
            options << QVariant::fromValue(VXFeatureInfo{
                QString(), QStringLiteral("%1.ZQ_INPUT_IMAGE").arg(row->uuid()),
                QStringLiteral("%1 -> %2").arg(node.displayName, tr_("#IDS_CameraImage"))});
            continue;
        }
        if (!tools)
            continue;
        for (const VXParamMap &output : tools->getFunctionParams(node).second) {
            const QString id = output.value(QStringLiteral("id"));
            const QString name = output.value(QStringLiteral("name"));
            if (output.value(QStringLiteral("type")) != QLatin1String("ZQ_IMAGE_INFO") || id.isEmpty() || name.isEmpty())
                continue;
            options << QVariant::fromValue(VXFeatureInfo{
                QString(), QStringLiteral("%1.%2").arg(row->uuid(), id),
                QStringLiteral("%1 %2 -> %3").arg(node.displayName).arg(node.displayNo).arg(name)});
        }
    }
    return options;
}

// Opens the editor that fits the node. Conditions and loops go to their flows; other tools get a
// property panel. The reset comes first, so old results disappear and the page counts as changed
// as soon as editing is requested.
void WFNodeEdit::editNode(VXToolNode toolNode, VXPropertyValue values)
{
    resetNodes();
    WFEditFrame *wf = editFrame();
    QPointer<VXVisionTools> tools = editorTools(m_device);
    WFNode *row = m_list->findNode(toolNode.uuid);
    if (!wf || !tools || !row)
        return;
    if (toolNode.method == QLatin1String("zqConditionNode")) {
        if (flows().editCondition)
            flows().editCondition(this, row, m_list->availableInputs(toolNode.uuid, QStringLiteral("int|float|char*")));
        return;
    }
    if (toolNode.method == QLatin1String("zqLoopNode")) {
        if (flows().editLoop)
            flows().editLoop(this, row);
        return;
    }
    // Its controls are built before it is placed over the editor: they find the run view
    // (and its camera) and the device context of the frame above through the panel.
    const QPointer<VisionFrameServices> view(frameServices());
    // The page's own device link is preferred, with the run view's link as the fallback.
    VXPageDeviceLink *device = VXPageDeviceLink::of(this);
    auto *panel = new PropertySettingPanel(device ? device : VXPageDeviceLink::of(view), view);
    panel->setObjectName(QStringLiteral("PropertySettingPanel"));
    panel->setImageWidget(imageWidget());
    connect(this, &WFNodeEdit::doTestResult, panel, &PropertySettingPanel::OnDoTestResult);
    connect(panel, &PropertySettingPanel::operationChanged, this, &WFNodeEdit::OnNodeOperationChanged);
    connect(panel, &PropertySettingPanel::propertyValueChanged, this, &WFNodeEdit::OnNodePropertyValueChanged);
    // Undoes the image wall limit set below. The view is held by a guarded pointer because it may
    // be gone before the panel closes.
    connect(panel, &PropertySettingPanel::closed, this, [view] {
        if (view)
            view->setImageWallLimit(false);
    });
    // The panel's property widget takes the description over.
    _tagVXPropertyInfo *info = tools->loadToolProperty(toolNode.method);
    if (info) {
        // The choices depend on the node's place in the workflow, so they are filled into the
        // description before setParam hands it to the panel.
        for (const QString &type : {QStringLiteral("ZqKitInputEdit"), QStringLiteral("ZqKitLocatorContext")}) {
            for (_tagVXPropertyItem *item : info->findItemsOfType(type))
                item->setElementValue(QStringLiteral("StringList"),
                                      m_list->availableInputs(toolNode.uuid, inputTypeOf(item)));
        }
        if (_tagVXPropertyItem *roi = info->findPropertyInfo(QStringLiteral("zqKitROI")))
            roi->setElementValue(QStringLiteral("StringList"), m_list->availableROIs(toolNode.uuid));
        if (view)
            view->setImageWallLimit(true);
    }
    panel->setParam(toolNode, info, values);
    // A panel the frame didn't take would have nobody to close it, so it is deleted here.
    if (!wf->showPopupPanel(panel))
        panel->deleteLater();
}

// Carries out what the user pressed in the panel. Accept is the case that copies the values into
// the row; the test operations send them along in node.values, so unsaved edits can be tried out.
void WFNodeEdit::OnNodeOperationChanged(SOLOperation op, VXToolNode toolNode, VXPropertyValue values)
{
    qCDebug(lcWorkflow) << "WFNodeEdit::OnNodeOperationChanged..." << op << toolNode.uuid << toolNode.method;
    WFEditFrame *wf = editFrame();
    WFNode *row = m_list->findNode(toolNode.uuid);
    if (!wf || !row)
        return;
    QPointer<WFNodeEdit> self(this);
    VXNodeData node(toolNode);
    node.values = values;
    switch (op) {
    case SOLOperationAccept:
        row->setPropertyValues(values);
        break;
    case SOLOperationOnce:
    case SOLOperationStart:
        // The answer may arrive after the page has been destroyed, so the callback checks self
        // before it emits doTestResult, to which the panel listens.
        wf->doTest(op, node, [self, op](const QString &, bool ok, QObject *) {
            if (self)
                emit self->doTestResult(op, ok);
        }, {}, this);
        break;
    case SOLOperationStop:
        wf->doTest(op, node, [self, op](const QString &, bool ok, QObject *) {
            if (self)
                emit self->doTestResult(op, ok);
        }, [](int attempt, const QString &id) {
            qCDebug(lcWorkflow) << "WFNodeEdit::OnNodeOperationChanged...retry..." << attempt << id;
        }, this);
        break;
    // Cancel puts back what was previewed: the node's image state and, for the map, the template
    // stored in the row.
    case SOLOperationCancel:
        if (VisionImageWidget *image = imageWidget())
            image->restoreNodeState(toolNode.uuid);
        if (toolNode.method == QLatin1String("zqBenchMarkMap"))
            refreshTemplateImage();
        break;
    default:
        break;
    }
}

void WFNodeEdit::OnNodePropertyValueChanged(QString controlType, QString controlId, QVariant controlValue)
{
    qCDebug(lcWorkflow) << "WFNodeEdit::OnNodePropertyValueChanged..." << controlType << controlId << controlValue;
    // A newly chosen template is shown at once, before it is accepted; the Cancel case above
    // reverts it.
    if (controlType == QLatin1String("ZqKitTmpl")) {
        if (VisionFrameServices *view = frameServices())
            view->setTemplateImage(controlValue);
    }
}

void WFNodeEdit::OnBtnTestClicked(bool checked)
{
    qCDebug(lcWorkflow) << "WFNodeEdit::OnBtnTestClicked" << checked;
    WFEditFrame *wf = editFrame();
    if (!wf)
        return;
    QPointer<QPushButton> button = m_widgetBtns->findChild<QPushButton *>(QStringLiteral("ID_TEST"));
    WFNode *current = m_list->currentNode();
    if (!current) {
        showToast(this, tr_("#IDS_TestNodeEmpty_Tips"));
        // The click has already toggled the button. Nothing was started or stopped, so it goes
        // back to its former state.
        if (button)
            button->setChecked(!checked);
        return;
    }
    QPointer<WFNodeEdit> self(this);
    // The selected row's tool node is sent without values, unlike a test from the panel. Button
    // and page are both guarded, since the result can outlive them.
    wf->doTest(checked ? SOLOperationStart : SOLOperationStop, VXNodeData(current->toolNode()),
               [self, button, checked](const QString &, bool ok, QObject *) {
                   if (self)
                       WFTestButtons::applyResult(self->m_widgetBtns, button, self->m_widgetEdit, checked, ok);
               },
               [](int attempt, const QString &id) {
                   qCDebug(lcWorkflow) << "WFNodeEdit::OnBtnTestClicked...retry..." << attempt << id;
               },
               this);
}

void WFNodeEdit::OnBtnTestOnceClicked()
{
    qCDebug(lcWorkflow) << "WFNodeEdit::OnBtnTestOnceClicked";
    WFEditFrame *wf = editFrame();
    if (!wf)
        return;
    WFNode *current = m_list->currentNode();
    if (!current) {
        showToast(this, tr_("#IDS_TestNodeEmpty_Tips"));
        return;
    }
    // The buttons are disabled before the call, because a callback that ran immediately would
    // otherwise be undone by the later disable. It enables them again whether or not the test
    // succeeded.
    m_widgetBtns->setEnabled(false);
    QPointer<WFNodeEdit> self(this);
    wf->doTest(SOLOperationOnce, VXNodeData(current->toolNode()), [self](const QString &, bool, QObject *) {
        if (self)
            self->m_widgetBtns->setEnabled(true);
    }, {}, this);
}
