/*
 * Implements a workflow row: a widget shown in a flat list that also belongs to a tree through
 * parent and child pointers. Tool defaults and parameters come from the device reached through the
 * list, so a row needs its list item before setToolNode can fetch them. Tree changes touch
 * pointers, indent and visibility; placeChildRows then brings the list rows into tree order.
 * Values may refer to other nodes by uuid, and dropBindings resets those whose node is gone. The
 * tree is written out as XML, with one running index passed through all the rows.
 */
#include "wfnode.h"

#include "visionframeservices.h"
#include "visionimagewidget.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxiconhelper.h"
#include "vxpropertywidget.h"
#include "vxuihelper.h"
#include "vxvisiontools.h"
#include "wfnodelistwidget.h"
#include "wfrowparts.h"

#include <QBoxLayout>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QPainter>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QToolButton>

namespace {
constexpr int IndentStep = 25;
constexpr int ExpandedGlyph = 61655;
constexpr int CollapsedGlyph = 61658;

QStringList splitTypes(const QString &types)
{
    // "A|B||C" gives A, B and C. Empty text gives an empty list, on which the callers return no
    // results instead of matching everything.
    return types.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The expand button: its glyph in blue on a light box, no frame, in every state.
class ExpandButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xed, 0xf0, 0xf6));
        painter.setPen(QColor(0x0c, 0x34, 0x84));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};
} // namespace

WFNode::WFNode(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The spacer's width is the only record of the row's indent: indent() reads it back and
    // setIndent() changes it. The layout owns the item.
    m_indentSpacer = new QSpacerItem(0, 10, QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addItem(m_indentSpacer);
    // The content sits right in the row; rows with an expand button put both in an outer box.
    m_content = new QWidget(this);
    row->addWidget(m_content);
}

WFNode::~WFNode() = default;

// Both buttons are made on the first call that finds moveButtonsBefore() directly in the content's
// box layout, and reused afterwards. Until then the result is null, so callers must check it.
QToolButton *WFNode::moveButton(WFNodeOperator direction)
{
    // Never shown by the list: built only when asked for, as a list holds hundreds of rows.
    QToolButton *before = moveButtonsBefore();
    auto *layout = qobject_cast<QBoxLayout *>(m_content->layout());
    if (!m_moveUpButton && before && layout && layout->indexOf(before) >= 0) {
        m_moveUpButton = wfrowparts::makeButton(m_content, QStringLiteral("btnMoveUp"), QStringLiteral("wf_moveup"),
                                                "#IDS_MoveUp", true);
        m_moveDownButton = wfrowparts::makeButton(m_content, QStringLiteral("btnMoveDown"),
                                                  QStringLiteral("wf_movedown"), "#IDS_MoveDown", true);
        m_moveUpButton->hide();
        m_moveDownButton->hide();
        const int at = layout->indexOf(before);
        // Both inserts use the same index, so the last one ends up first. With before at 3, the
        // down button goes to 3, then the up button takes 3 and pushes down to 4 and before to 5.
        layout->insertWidget(at, m_moveDownButton);
        layout->insertWidget(at, m_moveUpButton);
        // The uuid is read at the click, not captured here, so the signal stays right after
        // setToolNode gives the row another node.
        connect(m_moveUpButton, &QToolButton::clicked, this, [this] { emit move(uuid(), WFNodeUp); });
        connect(m_moveDownButton, &QToolButton::clicked, this, [this] { emit move(uuid(), WFNodeDown); });
    }
    return direction == WFNodeUp ? m_moveUpButton : direction == WFNodeDown ? m_moveDownButton : nullptr;
}

const QStringList &WFNode::fixedMethods()
{
    // The order counts: operationFlags takes the last entry as the row that the top-level row
    // after it may not move above.
    static const QStringList methods{QStringLiteral("zqCamera"), QStringLiteral("zqBenchMarkMap")};
    return methods;
}

bool WFNode::isFixedMethod(const QString &method)
{
    return fixedMethods().contains(method);
}

void WFNode::setToolNode(const VXToolNode &node)
{
    m_toolNode = node;
    // A node that comes without a uuid gets one at once, because bindings, outputs and the saved
    // XML all refer to it that way.
    if (m_toolNode.uuid.isEmpty())
        m_toolNode.uuid = VXUIHelper::getRandString(8);
    setObjectName(m_toolNode.uuid);

    // Defaults and the tool function's parameters come from the open device's catalogue;
    // without one the row keeps what it has.
    WFNodeListWidget *list = nodeList();
    QPointer<VXDeviceConnector> connector = list ? list->device() : nullptr;
    QPointer<VXDeviceResource> resource = connector ? connector->deviceResource() : nullptr;
    QPointer<VXVisionTools> tools = resource ? resource->visionTools() : nullptr;
    if (tools) {
        QString method;
        VXPropertyValue defaults;
        // On success the defaults replace all the row's values, so values of the node's own must
        // be set after this call, through setPropertyValues. On failure the old values stay.
        if (tools->getToolProperty(m_toolNode.method, method, defaults)) {
            m_values = defaults;
            onSetPropertyValues();
        }
        const auto params = tools->getFunctionParamsOf(m_toolNode.method, m_toolNode.type);
        m_inputParams = params.first;
        m_outputParams = params.second;
    }
    refreshDisplay();
}

QString WFNode::boundNode(const QString &binding)
{
    // Only the whole of "uuid#output" names a node: a script's or a literal's text that holds
    // a "#" (a comment, a colour) before its first ":" is no binding, and is never reset.
    static const QRegularExpression reference(QStringLiteral("^([A-Za-z0-9_-]+)#[A-Za-z0-9_.-]+$"));
    // Only the part before the first ":" is tested. "ab12#width:3" is cut to "ab12#width" and
    // gives "ab12"; "#ff0000" has nothing before its "#" and gives an empty string.
    const QRegularExpressionMatch match = reference.match(binding.section(QLatin1Char(':'), 0, 0));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Resets the values in each page's conditions group that are bound to a node exists() turns down,
// and returns the names of the parameters affected, followed by whatever dropOwnBindings reports.
// Records are kept, only their values change, so the loop's iterators stay good.
QStringList WFNode::dropBindings(const std::function<bool(const QString &uuid)> &exists)
{
    QStringList reset;
    // What a new node of this tool starts with, read once when needed.
    bool defaultsRead = false;
    VXPropertyValue defaults;
    for (auto page = m_values.begin(); page != m_values.end(); ++page) {
        auto group = page->find(conditionsGroupId());
        if (group == page->end())
            continue;
        for (auto record = group->begin(); record != group->end(); ++record) {
            // A JSON record, such as the one setConditionsJson writes, holds a whole structure and
            // not one binding, so it is passed over here.
            if (record->type == QLatin1String("JSON") || !record->value.canConvert<QString>())
                continue;
            const QString node = boundNode(record->value.toString());
            if (node.isEmpty() || exists(node))
                continue;
            if (!defaultsRead) {
                // Set before the lookup, so a row without a device does not try again for each
                // record. The defaults then stay empty and the fallback comes from the input
                // parameters.
                defaultsRead = true;
                WFNodeListWidget *list = nodeList();
                QPointer<VXDeviceConnector> connector = list ? list->device() : nullptr;
                QPointer<VXDeviceResource> resource = connector ? connector->deviceResource() : nullptr;
                QPointer<VXVisionTools> tools = resource ? resource->visionTools() : nullptr;
                QString toolMethod;
                if (tools)
                    tools->getToolProperty(m_toolNode.method, toolMethod, defaults);
            }
            QString fallback;
            // Tells a tool default that is empty, which is used as it is, from no default at all,
            // where the parameter's own default is taken.
            bool known = false;
            const auto defaultPage = defaults.constFind(page.key());
            if (defaultPage != defaults.constEnd()) {
                const auto defaultGroup = defaultPage->constFind(group.key());
                if (defaultGroup != defaultPage->constEnd() && defaultGroup->contains(record.key())) {
                    fallback = defaultGroup->value(record.key()).value.toString();
                    known = true;
                }
            }
            // The record's key is reported only if no input parameter supplies a readable name for
            // it.
            QString name = record.key();
            for (const VXParamMap &param : qAsConst(m_inputParams)) {
                if (param.value(QStringLiteral("id")) != record.key())
                    continue;
                if (!known)
                    fallback = param.value(QStringLiteral("default")).trimmed();
                if (!param.value(QStringLiteral("name")).isEmpty())
                    name = param.value(QStringLiteral("name"));
                break;
            }
            // The default can itself be bound to a missing node. If it is "cam1#image" and cam1 is
            // gone, the value becomes empty, so the reset never puts back a dead binding.
            const QString defaultNode = boundNode(fallback);
            if (!defaultNode.isEmpty() && !exists(defaultNode))
                fallback.clear();
            record->value = fallback;
            // The same parameter can turn up on several pages; its name is listed once.
            if (!reset.contains(name))
                reset.append(name);
        }
    }
    // Runs before the refresh below, so that one redraw covers both kinds of reset.
    const QStringList own = dropOwnBindings(exists);
    if (!reset.isEmpty())
        onSetPropertyValues();
    if (!reset.isEmpty() || !own.isEmpty())
        refreshDisplay();
    return reset + own;
}

VXNodeData WFNode::nodeData() const
{
    VXNodeData data(m_toolNode);
    data.values = m_values;
    return data;
}

void WFNode::setPropertyValues(const VXPropertyValue &values)
{
    m_values = values;
    // The hook runs before the redraw, so anything it derives from the new values is ready when
    // the display is built.
    onSetPropertyValues();
    refreshDisplay();
}

void WFNode::setFunctionParams(const VXParamMaps &inputs, const VXParamMaps &outputs)
{
    m_inputParams = inputs;
    m_outputParams = outputs;
}

QString WFNode::conditionsJson() const
{
    _tagVXPropertyParam record;
    if (!VXPropertyWidget::findParam(m_values, conditionsParamId(), record, conditionsGroupId(),
                                     conditionsPageId()))
        return QString();
    return record.value.toString();
}

void WFNode::setConditionsJson(const QString &json)
{
    _tagVXPropertyParam record;
    // The existing record is read first so that its other fields survive the write; only value and
    // type are replaced. Unlike setPropertyValues, this calls neither the hook nor refreshDisplay.
    VXPropertyWidget::findParam(m_values, conditionsParamId(), record, conditionsGroupId(), conditionsPageId());
    record.value = json;
    record.type = QStringLiteral("JSON");
    VXPropertyWidget::setParam(m_values, conditionsParamId(), record, conditionsGroupId(), conditionsPageId(), true);
}

// Counts the parents above the row: 0 for a top-level row, 2 for a grandchild. The parent chain
// must not form a loop, or this never ends.
int WFNode::depth() const
{
    int d = 0;
    for (const WFNode *p = m_parent; p; p = p->m_parent)
        ++d;
    return d;
}

int WFNode::indent() const
{
    return m_indentSpacer ? m_indentSpacer->sizeHint().width() : 0;
}

void WFNode::setIndent(int pixels)
{
    // changeSize does not tell the layout, so without the invalidate below the old width could
    // stay on screen.
    m_indentSpacer->changeSize(pixels, 10, QSizePolicy::Fixed, QSizePolicy::Expanding);
    if (layout())
        layout()->invalidate();
}

void WFNode::setListRowHidden(bool hidden)
{
    // Without a list item the call does nothing and the state is not remembered, so a row that
    // gets its item later has to be hidden then.
    if (m_listItem && m_listItem->listWidget())
        m_listItem->setHidden(hidden);
}

// Takes the child away from any other parent first, then inserts it behind after, or at the end
// when after is null or not a child of this row. Adding a child that is already here moves it.
// List rows are not reordered.
bool WFNode::addChildNode(WFNode *child, WFNode *after)
{
    if (!child || child == this)
        return false;
    if (child->m_parent && child->m_parent != this)
        child->m_parent->removeChildNode(child);
    // Must come before the search for after, since removal shifts positions. Putting A behind B in
    // A, B, C first leaves B, C, then finds B at 0 and inserts at 1, giving B, A, C.
    m_children.removeAll(child);
    child->m_parent = this;
    // depth() follows m_parent, so the parent has to be set first. At depth 2 the indent is 50
    // pixels.
    child->setIndent(child->depth() * IndentStep);
    child->setListRowHidden(!m_expanded);
    const int at = after ? m_children.indexOf(after) : -1;
    if (at >= 0)
        m_children.insert(at + 1, child);
    else
        m_children.append(child);
    return true;
}

// Only detaches the child: the widget is not deleted and its list row stays where it is.
bool WFNode::removeChildNode(WFNode *child)
{
    if (!hasChildNode(child))
        return false;
    m_children.removeAll(child);
    child->m_parent = nullptr;
    child->setIndent(0);
    return true;
}

bool WFNode::moveChildNode(WFNode *child, WFNodeOperator op)
{
    if (!child || (op != WFNodeUp && op != WFNodeDown))
        return false;
    const int i = m_children.indexOf(child);
    if (i < 0)
        return true; // not ours: the order stays
    int target = op == WFNodeUp ? i - 1 : i + 1;
    // Moves past either end are clamped and leave the order alone. In a list of three, moving the
    // last one down gives target 3, which becomes 2, its own place.
    if (target >= m_children.size())
        target = m_children.size() - 1;
    if (target < 0)
        target = 0;
    m_children.move(i, target);
    return true;
}

// Gives null, not this row, when there are no children. If the last child is C and its last child
// is D, the plain call returns C and the recursive one D, the final row of the subtree.
WFNode *WFNode::lastDescendant(bool recursive) const
{
    if (m_children.isEmpty())
        return nullptr;
    WFNode *last = m_children.last();
    while (recursive && !last->m_children.isEmpty())
        last = last->m_children.last();
    return last;
}

QList<WFNode *> WFNode::descendants() const
{
    QList<WFNode *> out;
    // Each child comes directly before its own descendants, the same order in which the rows are
    // meant to stand in the list.
    for (WFNode *child : m_children) {
        out.append(child);
        out.append(child->descendants());
    }
    return out;
}

// Null until the row has an item in such a list. The device, image view and sibling lookups all
// start here, so each caller must cope with null.
WFNodeListWidget *WFNode::nodeList() const
{
    return m_listItem ? qobject_cast<WFNodeListWidget *>(m_listItem->listWidget()) : nullptr;
}

bool WFNode::placeChildRows()
{
    WFNodeListWidget *list = nodeList();
    if (!list || m_children.isEmpty())
        return false;
    WFNode *previous = this;
    for (WFNode *child : qAsConst(m_children)) {
        // Looked up again for each child, because every move can shift the row numbers.
        const int row = previous->m_listItem ? list->row(previous->m_listItem) : -1;
        if (row < 0)
            continue;
        if (list->moveRowTo(child, row + 1)) {
            // The next child goes behind the whole subtree of this one. If that subtree ends at
            // row 6, the next child is placed at row 7 and does not split the grandchildren from
            // their parent.
            WFNode *deepest = child->lastDescendant(true);
            previous = deepest ? deepest : child;
        }
    }
    return true;
}

// Applies to the whole subtree: expanding a row also expands every row below it, whatever state
// they had before.
void WFNode::setExpanded(bool expanded)
{
    m_expanded = expanded;
    if (m_expandButton) {
        // setChecked does not emit clicked, so this cannot call back into setExpanded through the
        // button's connection.
        m_expandButton->setChecked(expanded);
        VXIconHelper::setIcon(m_expandButton, expanded ? ExpandedGlyph : CollapsedGlyph, 14);
    }
    for (WFNode *child : qAsConst(m_children)) {
        child->setListRowHidden(!expanded);
        child->setExpanded(expanded);
    }
}

void WFNode::addExpandButton()
{
    auto *row = qobject_cast<QHBoxLayout *>(layout());
    // A second call does nothing, so the content is wrapped only once.
    if (!row || m_expandButton || m_outer)
        return;
    m_outer = new QWidget(this);
    auto *box = new QHBoxLayout(m_outer);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // replaceWidget hands back the old layout item, which the caller then owns, hence the delete.
    // The content widget itself lives on and moves into the outer box.
    delete row->replaceWidget(m_content, m_outer);
    m_content->setParent(m_outer);
    box->addWidget(m_content);
    m_expandButton = new ExpandButton(m_outer);
    m_expandButton->setObjectName(QStringLiteral("btnExpand"));
    m_expandButton->setFixedSize(32, 32);
    m_expandButton->setCheckable(true);
    m_expandButton->setChecked(true);
    VXIconHelper::setIcon(m_expandButton, ExpandedGlyph, 14);
    // The content is already in the box, so these go in front of it: a gap of 10 at index 0, the
    // button at 1, the content at 2.
    box->insertSpacing(0, 10);
    box->insertWidget(1, m_expandButton);
    connect(m_expandButton, &QToolButton::clicked, this, [this](bool on) { setExpanded(on); });
}

// Status 1 shows an OK badge and 0 an NG badge; other values show none, and -1 is what
// clearDetectionStatus sets. An unchanged status causes no refresh.
void WFNode::setDetectionStatus(int status)
{
    if (status == m_detectionStatus)
        return;
    m_detectionStatus = status;
    refreshDisplay();
}

void WFNode::clearDetectionStatus()
{
    if (m_detectionStatus == -1)
        return;
    m_detectionStatus = -1;
    refreshDisplay();
}

QString WFNode::displayText(bool withNumber) const
{
    // A tool named Edge with number 2 reads "Edge 2". Fixed methods show their name alone even
    // when the number is asked for.
    if (withNumber && !isFixedMethod(m_toolNode.method))
        return QStringLiteral("%1 %2").arg(m_toolNode.displayName).arg(m_toolNode.displayNo);
    return m_toolNode.displayName;
}

_tagVXPropertyParam WFNode::propertyItem(const QString &paramId, const QString &groupId,
                                         const QString &pageId) const
{
    _tagVXPropertyParam record;
    // A failed lookup returns a fresh record, so nothing the call may have written into this one
    // reaches the caller.
    if (!VXPropertyWidget::findParam(m_values, paramId, record, groupId, pageId))
        return _tagVXPropertyParam();
    return record;
}

QVariantList WFNode::kitInputsOfTypes(const QString &types) const
{
    const QStringList wanted = splitTypes(types);
    QVariantList out;
    if (wanted.isEmpty())
        return out;
    for (auto page = m_values.constBegin(); page != m_values.constEnd(); ++page) {
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            if (group.key() != conditionsGroupId())
                continue;
            // An id stored more than once is listed once, and value() then gives the entry
            // inserted last.
            for (const QString &id : group->uniqueKeys()) {
                const _tagVXPropertyParam record = group->value(id);
                if (!wanted.contains(record.type))
                    continue;
                const QVariant value = record.value.canConvert<QString>() ? QVariant(record.value.toString())
                                                                          : QVariant();
                out.append(QVariant::fromValue(VXFeatureInfo{record.type, id, value}));
            }
        }
    }
    return out;
}

QVariantList WFNode::outputsOfTypes(const QString &types) const
{
    const QStringList wanted = splitTypes(types);
    QVariantList out;
    if (wanted.isEmpty())
        return out;
    for (const VXParamMap &param : m_outputParams) {
        const QString type = param.value(QStringLiteral("type"));
        if (!wanted.contains(type))
            continue;
        // The second field has the "uuid#output" form that boundNode reads, the third is the
        // label. Output w, named Width, of node ab12 shown as "Edge 2" gives "ab12#w" and "Edge
        // 2.Width".
        out.append(QVariant::fromValue(VXFeatureInfo{
            type, QStringLiteral("%1#%2").arg(uuid(), param.value(QStringLiteral("id"))),
            QStringLiteral("%1.%2").arg(displayText(true), param.value(QStringLiteral("name")))}));
    }
    return out;
}

QVariantList WFNode::roiOutputs() const
{
    QVariantList out;
    if (nodeKind() != Normal)
        return out;
    WFNodeListWidget *list = nodeList();
    VisionFrameServices *view = list ? list->frameServices() : nullptr;
    VisionImageWidget *image = view ? view->getImageWidget() : nullptr;
    QMap<QString, QString> rois;
    // Any missing link on the way from the row to its image view means no regions, not an error.
    if (!image || !image->roiInfo(uuid(), rois))
        return out;
    for (auto it = rois.constBegin(); it != rois.constEnd(); ++it) {
        // Regions carry no type, so this field is empty, and the label joins its parts with "#"
        // where outputsOfTypes uses a dot.
        out.append(QVariant::fromValue(VXFeatureInfo{
            QString(), QStringLiteral("%1#%2").arg(uuid(), it.key()),
            QStringLiteral("%1#%2").arg(displayText(true), it.key())}));
    }
    return out;
}

int WFNode::operationFlags() const
{
    WFNodeListWidget *list = nodeList();
    if (!list)
        return 0;
    int flags = 0;
    // Top-level rows have no parent to hold their order, so their neighbours come from the list;
    // for child rows the parent's child list decides.
    if (!m_parent) {
        WFNode *previous = list->previousSibling(const_cast<WFNode *>(this));
        // The first row cannot move up, and neither can the one right below the last fixed method,
        // which keeps the fixed rows on top.
        if (previous && previous->method() != fixedMethods().last())
            flags |= CanMoveUp;
        if (list->nextSibling(const_cast<WFNode *>(this)))
            flags |= CanMoveDown;
        return flags;
    }
    const QList<WFNode *> &siblings = m_parent->m_children;
    if (siblings.size() < 2)
        return 0;
    if (siblings.first() != this)
        flags |= CanMoveUp;
    if (siblings.last() != this)
        flags |= CanMoveDown;
    return flags;
}

bool WFNode::check()
{
    for (WFNode *child : qAsConst(m_children))
        child->check();
    return true;
}

// Does nothing for a plain row. It is called after the values have been replaced or reset, and
// before the display is refreshed.
void WFNode::onSetPropertyValues() {}

QDomElement WFNode::makeNodeElement(QDomDocument &doc, int &index, const QString &tagName)
{
    QDomElement element = doc.createElement(tagName);
    // The caller's counter is raised first, so a count starting at 0 numbers the first element 1,
    // and later elements continue from there.
    element.setAttribute(QStringLiteral("Index"), ++index);
    element.setAttribute(QStringLiteral("Method"), m_toolNode.method);
    element.setAttribute(QStringLiteral("DisplayName"), m_toolNode.displayName);
    // A negative number means the node has none, and the attribute is left out, as are an empty
    // uuid and type below.
    if (m_toolNode.displayNo >= 0)
        element.setAttribute(QStringLiteral("DisplayNo"), m_toolNode.displayNo);
    if (!m_toolNode.uuid.isEmpty())
        element.setAttribute(QStringLiteral("Uuid"), m_toolNode.uuid);
    if (!m_toolNode.type.isEmpty())
        element.setAttribute(QStringLiteral("Type"), m_toolNode.type);
    return element;
}

// Writes the children in order, handing index, override and found on to each, so numbering and the
// stop signal work across all levels of the tree.
QDomElement WFNode::makeChildrenElement(QDomDocument &doc, int &index, const QString &tagName,
                                        const VXNodeData &override, bool &found)
{
    QDomElement element = doc.createElement(tagName);
    element.setAttribute(QStringLiteral("Uuid"), uuid());
    for (WFNode *child : qAsConst(m_children)) {
        const QDomElement childElement = child->toNodeElement(doc, index, override, found);
        if (childElement.hasChildNodes())
            element.appendChild(childElement);
        // Tested after the append, so the child that set found is still written and only the
        // siblings after it are left out.
        if (found)
            break;
    }
    return element;
}

void WFNode::enterEvent(QEvent *event)
{
    update();
    QWidget::enterEvent(event);
}

void WFNode::leaveEvent(QEvent *event)
{
    update();
    QWidget::leaveEvent(event);
}

void WFNode::paintEvent(QPaintEvent *event)
{
    // Qt paints child widgets after their parent, so an opaque child lying over the badge area
    // would cover it.
    QWidget::paintEvent(event);
    if (m_detectionStatus != 0 && m_detectionStatus != 1)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QColor colour = m_detectionStatus == 1 ? QColor(30, 200, 40) : QColor(234, 0, 0);
    // Placed from the right edge so that it keeps its distance when the row widens. At a width of
    // 800 it runs from x 674 to 719, and at the constructor's height of 80 it is 30 high.
    const QRectF badge(rect().right() - 125, rect().top() + 25, 45, height() - 50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(badge, 1, 1);
    QFont font = painter.font();
    font.setPointSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter | Qt::TextWordWrap,
                     m_detectionStatus == 1 ? QStringLiteral("OK") : QStringLiteral("NG"));
}
