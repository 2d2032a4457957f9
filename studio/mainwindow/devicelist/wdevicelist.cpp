/*
 * Builds the device list as a scrolling column of groups, each a clickable title above its device
 * rows. Incoming device data enters through updateDevice, which finds or creates the target group,
 * takes the device out of other groups where the mode calls for it, and hands it to addDevice,
 * which updates a listed item or inserts a new one in order. Clicks travel the other way: a group
 * filters the mouse events of its rows and title and emits signals, and the list answers them by
 * moving the selection or toggling the group. Groups and devices are identified by their widgets'
 * object names, and titles, heights and counts are recomputed after a change.
 */
#include "wdevicelist.h"

#include "mainwindowlogging.h"
#include "vxdevicealias.h"
#include "vxdeviceconfigs.h"
#include "vxtr.h"
#include "wdevicelistitem.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const QString kUngroup = WDeviceList::ungroupId();
constexpr int kTitleHeight = 40;

// Dotted decimal only, as the devices report their addresses.
bool parseIpv4(const QString &text, quint32 &value)
{
    // Empty parts are kept by the split, so "1..2.3" still gives four parts and is turned down in
    // the loop for its empty one. On failure value is left as it was.
    const QVector<QStringRef> parts = text.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 v = 0;
    for (const QStringRef &p : parts) {
        bool ok = false;
        const uint octet = p.toUInt(&ok);
        if (!ok || octet > 255 || p.isEmpty() || p.size() > 3)
            return false;
        v = (v << 8) | octet;
    }
    value = v;
    return true;
}

// The sort key of an address: addresses that do not parse go after all others.
qint64 ipKey(const QString &text)
{
    quint32 v = 0;
    return parseIpv4(text, v) ? qint64(v) : qint64(1) << 32;
}
} // namespace

// ---- title ----

WDeviceGroupTitle::WDeviceGroupTitle(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kTitleHeight);
    setStyleSheet(QStringLiteral("background-color:transparent;color:#595959;font-size:14px;"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(24, 1, 3, 1);
    lay->setSpacing(6);
    // Children are made in place: a styled label moved into a parent is styled again.
    m_arrow = new QLabel(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labGroupTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(false);
    m_title->setStyleSheet(QStringLiteral(
        "QLabel{font-size:14px;font-weight:bold;}QToolTip{border:1px solid #dbdbdb; padding:1px; "
        "color:#000000; background:#F0F0F0; font-size:14px;}"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("labGroupCount"));
    m_count->setStyleSheet(QStringLiteral("font-size:14px;font-weight:bold;"));
    lay->addWidget(m_arrow);
    lay->addWidget(m_title);
    lay->addWidget(m_count);
    lay->addStretch(1);
    setExpanded(false);
    setTitle(title);
}

void WDeviceGroupTitle::setTitle(const QString &text)
{
    // The label holds text cut to 210 pixels and the tool tip the whole title. A tool tip decides
    // for itself whether its text is markup, so the title is escaped there, while the label is
    // fixed to plain text.
    m_title->setText(m_title->fontMetrics().elidedText(text, Qt::ElideRight, 210));
    m_title->setToolTip(text.toHtmlEscaped());
}

void WDeviceGroupTitle::setCount(int count)
{
    m_count->setText(count == 0 ? QStringLiteral("(0)") : QStringLiteral("(%1)").arg(count));
}

void WDeviceGroupTitle::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_arrow->setPixmap(QPixmap(expanded ? QStringLiteral(":/res/icon/arrow_down_normal.png")
                                        : QStringLiteral(":/res/icon/arrow_up_normal.png")));
}

void WDeviceGroupTitle::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setPen(QPen(QColor(0x0c, 0x34, 0x84), 0.3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPointF(0, height()), QPointF(width(), height()));
}

// ---- group ----

WDeviceGroupItem::WDeviceGroupItem(const QString &groupId, const QString &title,
                                   WDeviceGroupItem *parentGroup, QWidget *parent)
    : QLabel(parent)
    , m_parentGroup(parentGroup)
    , m_level(parentGroup ? parentGroup->level() + 1 : 0)
{
    // The object name is the group's id: findGroup compares it, insertItem picks the sort order by
    // it, and the signals carry it. It must not be changed for styling or other purposes.
    setObjectName(groupId);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Nesting is shown by indentation alone, 15 pixels a level: a group at level 2 starts 30
    // pixels in. Child groups are not placed inside their parent but follow as widgets of the
    // list's own layout.
    for (int i = 0; i < m_level; ++i)
        row->addSpacerItem(new QSpacerItem(15, 10, QSizePolicy::Fixed, QSizePolicy::Expanding));
    m_column = new QVBoxLayout;
    m_column->setAlignment(Qt::AlignTop);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    row->addLayout(m_column);
    m_title = new WDeviceGroupTitle(title, this);
    m_title->installEventFilter(this);
    m_column->addWidget(m_title);
    m_title->setCount(0);
    recalculateHeight();
}

// The items are also child widgets, but a deleted child leaves its parent's list, so none is
// deleted twice. Items already given to deleteLater are no longer in m_items and go with the
// widget's children. Child groups belong to the list's content widget and are not touched.
WDeviceGroupItem::~WDeviceGroupItem() { qDeleteAll(m_items); }

// The deep flag matters for boxes only: without it the box itself is returned, which is what
// m_items holds; with it, the row inside the box that carries the id. Returns null when the id is
// unknown.
WBaseDeviceListItem *WDeviceGroupItem::findItem(const QString &deviceId, bool deep) const
{
    // Plain rows by id at once; only boxes (two devices each) are searched.
    if (WBaseDeviceListItem *row = m_rowIndex.value(deviceId))
        return row;
    for (WBaseDeviceListItem *item : m_boxes)
        if (WBaseDeviceListItem *found = item->findItem(deviceId, deep))
            return found;
    return nullptr;
}

// Adds a device, or updates it if its id is already listed; both give true. False means the
// configuration does not allow the product. A placeholder skips that check because its product
// name is empty; its caller has checked the master instead.
bool WDeviceGroupItem::addDevice(const QString &deviceId, const VXDeviceInfoMap &infos, bool placeholder)
{
    if (!placeholder && !VXDeviceConfigs::instance()->isDeviceAllowed(infos.value(QStringLiteral("Product Name")),
                                          infos.value(QStringLiteral("ZQI SUPPORT"))))
        return false;
    // The search is shallow so that a device in a box yields the box. A row inside a box is not in
    // m_items, and its index could not be looked up below.
    if (WBaseDeviceListItem *item = findItem(deviceId, false)) {
        item->setDeviceInfos(infos);
        // The item stays where it is; its key follows its new address for later inserts.
        const int at = m_items.indexOf(item);
        if (at >= 0)
            m_ipKeys[at] = ipKey(item->deviceInfos().value(QStringLiteral("Ip Address")));
    } else {
        WBaseDeviceListItem *created = nullptr;
        if (infos.value(QStringLiteral("Base Som")) == QLatin1String("1")) {
            // The group must be the box's parent: the box installs its parentWidget() as the event
            // filter of its inner rows, which is how their clicks reach eventFilter below.
            auto *box = new WBoxDeviceListItem(this);
            connect(box, &WBoxDeviceListItem::editAlias, this, &WDeviceGroupItem::editAlias);
            connect(box, &WBoxDeviceListItem::deviceClicked, this, &WDeviceGroupItem::deviceClicked);
            connect(box, &WBoxDeviceListItem::recalculateHeight, this, &WDeviceGroupItem::recalculateHeight);
            created = box;
        } else {
            // Made in place: rows carry no style sheet, so growing inside the list is cheap.
            auto *row = new WDeviceListItem(this);
            row->installEventFilter(this);
            connect(row, &WDeviceListItem::addDevToNetGroup, this, &WDeviceGroupItem::addDevToNetGroup);
            connect(row, &WDeviceListItem::editAlias, this, &WDeviceGroupItem::editAlias);
            connect(row, &WDeviceListItem::deviceBlink, this, &WDeviceGroupItem::deviceBlink);
            created = row;
        }
        // Mode, group id and object name must be set before the infos. A row reads the first two
        // in setDeviceInfos to decide on its alias and blink buttons, and a box copies all three
        // to its first row when it makes it. The insert comes after, as it sorts by the infos and
        // indexes by the object name.
        created->setMode(m_mode);
        created->setGroupId(objectName());
        created->setObjectName(deviceId);
        created->setDeviceInfos(infos);
        insertItem(created);
        // A layout shows a widget added to a visible parent unless it was hidden explicitly, so a
        // new item in a collapsed group needs this call to stay hidden.
        created->setVisible(isExpanded());
    }
    afterChange();
    return true;
}

// Chooses the position by group: by address in the network and ungrouped groups, by "Gr ID" for
// members of an enabled network group elsewhere, and otherwise at the end. The existing items are
// not sorted again.
void WDeviceGroupItem::insertItem(WBaseDeviceListItem *item)
{
    const VXDeviceInfoMap &infos = item->deviceInfos();
    int index = m_items.size();
    const QString id = objectName();
    const qint64 added = ipKey(infos.value(QStringLiteral("Ip Address")));
    if (id == QLatin1String("ID_DEVGROUP_NETWORK") || id == kUngroup) {
        for (int i = 0; i < m_ipKeys.size(); ++i) {
            const qint64 existing = m_ipKeys[i];
            // An address that does not parse sorts after every other, and after a new one too.
            if (existing > added || existing == (qint64(1) << 32)) {
                index = i;
                break;
            }
        }
    } else if (infos.value(QStringLiteral("Gr En")) == QLatin1String("1")) {
        const int own = infos.value(QStringLiteral("Gr ID")).toInt();
        for (int i = 0; i < m_items.size(); ++i) {
            // The comparison is strict, so equal positions keep their order of arrival: adding 3
            // to 1, 3, 3, 5 gives index 3. A missing "Gr ID" reads as 0.
            if (m_items[i]->deviceInfos().value(QStringLiteral("Gr ID")).toInt() > own) {
                index = i;
                break;
            }
        }
    }
    // m_items and m_ipKeys run in parallel: the key at an index belongs to the item at that index.
    // Whatever inserts or removes in one must do the same in the other, or later addresses are
    // compared with the wrong rows.
    m_items.insert(index, item);
    m_ipKeys.insert(index, added);
    if (qobject_cast<WDeviceListItem *>(item))
        m_rowIndex.insert(item->objectName(), item);
    else
        m_boxes.append(item);
    // Position 0 of the column is the title, hence the offset of one.
    m_column->insertWidget(index + 1, item);
}

// Detaches an item from the lookups and the layout and schedules its deletion. Its entries in
// m_items and m_ipKeys are left to the caller, which lets clear() walk m_items while calling this.
void WDeviceGroupItem::takeOut(WBaseDeviceListItem *item)
{
    if (m_rowIndex.value(item->objectName()) == item)
        m_rowIndex.remove(item->objectName());
    m_boxes.removeOne(item);
    m_column->removeWidget(item);
    if (item == m_lastClicked)
        m_lastClicked = nullptr;
    item->hide();
    // Deletion waits for the event loop, so an item can be removed from within a handler of its
    // own click. It is hidden first because it would otherwise stay on screen until then.
    item->deleteLater();
}

// To be called after m_items has its new content, as both the height and the count are read from
// it. A parent's title includes its children's devices, so the change is also carried up.
void WDeviceGroupItem::afterChange()
{
    recalculateHeight();
    m_title->setCount(deviceCount());
    if (m_parentGroup)
        updateCounts();
}

bool WDeviceGroupItem::removeItem(const QString &deviceId)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // Either id of a box matches, so removing one of its two devices takes out the whole box.
        if (m_items[i]->hasDeviceId(deviceId)) {
            m_ipKeys.remove(i);
            takeOut(m_items.takeAt(i));
            afterChange();
            return true;
        }
    }
    return false;
}

void WDeviceGroupItem::clear()
{
    for (WBaseDeviceListItem *item : qAsConst(m_items))
        takeOut(item);
    m_items.clear();
    m_ipKeys.clear();
    m_lastClicked = nullptr;
    afterChange();
}

// Counts the items that match the current filter, here and in the child groups, so a title's
// number drops while a filter is set. A box counts as one, although it can show two devices.
int WDeviceGroupItem::deviceCount() const
{
    int n = 0;
    for (WBaseDeviceListItem *item : m_items)
        n += item->isMatched() ? 1 : 0;
    for (WDeviceGroupItem *child : m_children)
        n += child->deviceCount();
    return n;
}

void WDeviceGroupItem::setExpanded(bool expanded)
{
    // The title keeps the expanded state, so it must change before recalculateHeight reads it at
    // the end.
    m_title->setExpanded(expanded);
    // Items the filter has ruled out are left alone, so opening a group does not bring them back.
    for (WBaseDeviceListItem *item : qAsConst(m_items))
        if (item->isMatched())
            item->setVisible(expanded);
    for (WDeviceGroupItem *child : qAsConst(m_children))
        child->setVisible(expanded);
    recalculateHeight();
}

// The height is fixed by hand from the title and the matching items: an expanded group with one
// opened box of two devices is 40 + 112 = 152 pixels, a collapsed one 40. It has to run again
// whenever items, filter, expansion or a box's state change.
void WDeviceGroupItem::recalculateHeight()
{
    int h = kTitleHeight;
    if (isExpanded())
        for (WBaseDeviceListItem *item : qAsConst(m_items))
            if (item->isMatched())
                h += item->itemHeight();
    setFixedHeight(h);
    update();
}

void WDeviceGroupItem::clearSelection()
{
    for (WBaseDeviceListItem *item : qAsConst(m_items))
        item->setSelected(false, QString());
}

// Takes the first item that matches the filter, copies its infos out and returns its id. With no
// match the result is empty and infos keeps what it held. The empty answer doubles as the sign
// that nothing has been found yet.
QString WDeviceGroupItem::selectFirst(VXDeviceInfoMap &infos)
{
    QString answer;
    for (WBaseDeviceListItem *item : qAsConst(m_items)) {
        if (answer.isEmpty() && item->isMatched()) {
            item->setSelected(true, QString());
            answer = item->objectName();
            infos = item->deviceInfos();
        } else {
            item->setSelected(false, QString());
        }
    }
    return answer;
}

void WDeviceGroupItem::updateAlias(const QString &serialNumber, const QString &alias)
{
    for (WBaseDeviceListItem *item : qAsConst(m_items)) {
        const VXDeviceInfoMap &m = item->deviceInfos();
        // A missing key reads as an empty string, so without the contains() test an empty serial
        // number would match items that have none. The loop goes on after a hit, since several
        // items may share a serial number.
        if (m.contains(QStringLiteral("Serial Number")) && m.value(QStringLiteral("Serial Number")) == serialNumber) {
            qCDebug(lcMainWindow) << "WDeviceGroupItem::updateAlias" << serialNumber;
            item->updateAlias(alias);
        }
    }
}

void WDeviceGroupItem::updateCounts()
{
    for (WDeviceGroupItem *g = this; g; g = g->m_parentGroup)
        g->m_title->setCount(g->deviceCount());
}

// Watches the title, the plain rows and the rows inside boxes. Presses are reported and then
// passed on; a double click on a row is consumed.
bool WDeviceGroupItem::eventFilter(QObject *watched, QEvent *event)
{
    // The cast is valid for mouse events only, so the event type has to be tested before this is
    // called, as the conditions below do.
    const auto isLeft = [event] { return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton; };
    if (auto *row = qobject_cast<WDeviceListItem *>(watched)) {
        if (event->type() == QEvent::MouseButtonPress && isLeft()) {
            // In this mode the add-to-group button follows the click: the row clicked before in
            // this group loses it, so that one row at a time offers it.
            if (m_mode == 2) {
                if (m_lastClicked && m_lastClicked != row)
                    m_lastClicked->setAddGroupButtonVisible(false);
                row->setAddGroupButtonVisible(true);
                m_lastClicked = row;
            }
            emit deviceClicked(objectName(), row->objectName());
        } else if (event->type() == QEvent::MouseButtonDblClick && isLeft()) {
            emit deviceDClicked(objectName(), row->objectName());
            return true;
        }
    } else if (qobject_cast<WDeviceGroupTitle *>(watched)) {
        if (event->type() == QEvent::MouseButtonPress && isLeft())
            emit titleClicked(objectName());
    }
    return QLabel::eventFilter(watched, event);
}

// ---- list ----

WDeviceList::WDeviceList(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFrameShadow(QFrame::Plain);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignLeft);
    // Transparent by fill, not by a style sheet: a sheet here would style every row below it.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("deviceListWidget"));
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The content gets its layout before it is handed over; a layout added afterwards would leave
    // it without a proper size. The scroll area then owns the content.
    m_scroll->setWidget(m_content);
    lay->addWidget(m_scroll);
}

WDeviceList::~WDeviceList()
{
    qDeleteAll(m_groups);
    m_groups.clear();
}

bool WDeviceList::isVirtualGroup(const QString &groupId)
{
    return groupId == QLatin1String("ID_DEVGROUP_VIRTUAL")
        || groupId == QLatin1String("ID_DEVICEGROUP_VIRTUAL_HAND_HELD")
        || groupId == QLatin1String("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")
        || groupId == QLatin1String("ID_DEVICEGROUP_VIRTUAL_ENGINE");
}

// Fails on an id already in use, which keeps ids unique for findGroup, and on a parent that does
// not exist. A parent must therefore be added before its children.
bool WDeviceList::addGroup(const QString &groupId, const QString &title, const QString &parentGroupId,
                           bool expanded)
{
    if (findGroup(groupId))
        return false;
    WDeviceGroupItem *parentGroup = nullptr;
    if (!parentGroupId.isEmpty() && !(parentGroup = findGroup(parentGroupId)))
        return false;
    // The layout ends in a stretch that keeps the groups at the top. It is taken off here and a
    // new one is added below, so that an appended group does not land behind it.
    if (m_layout->count() > 1)
        delete m_layout->takeAt(m_layout->count() - 1);
    auto *group = new WDeviceGroupItem(groupId, title, parentGroup, m_content);
    if (parentGroup)
        parentGroup->addChildGroup(group);
    connect(group, &WDeviceGroupItem::titleClicked, this, &WDeviceList::OnGroupTitleClicked);
    connect(group, &WDeviceGroupItem::deviceClicked, this, &WDeviceList::OnDeviceClicked);
    connect(group, &WDeviceGroupItem::deviceDClicked, this, &WDeviceList::OnDeviceDClicked);
    connect(group, &WDeviceGroupItem::addDevToNetGroup, this, &WDeviceList::addDevToNetGroup);
    connect(group, &WDeviceGroupItem::editAlias, this, &WDeviceList::editAlias);
    connect(group, &WDeviceGroupItem::deviceBlink, this, &WDeviceList::deviceBlink);
    group->setExpanded(expanded);
    group->setMode(m_mode);
    // A child group starts hidden whatever its own expanded flag says; the parent's setExpanded
    // shows it.
    if (parentGroup)
        group->hide();
    if (objectName() == QLatin1String("GROUP_DEVICE_LIST") && groupId != kUngroup) {
        QStringList ids;
        for (WDeviceGroupItem *g : qAsConst(m_groups))
            ids << g->objectName();
        std::sort(ids.begin(), ids.end());
        ids.removeOne(kUngroup);
        // Groups appear in id order with the ungrouped one last. With "A-1", "C-1" and the
        // ungrouped group present, "B-1" gets position 1; leaving the ungrouped id out of the
        // search keeps new groups ahead of it.
        const int pos = int(std::upper_bound(ids.begin(), ids.end(), groupId) - ids.begin());
        m_layout->insertWidget(pos, group);
    } else {
        m_layout->addWidget(group);
    }
    m_layout->addStretch(5);
    // This list is in order of creation, not of display, and the searches and selectFirstDevice
    // follow it.
    m_groups.append(group);
    return true;
}

WDeviceGroupItem *WDeviceList::findGroup(const QString &groupId) const
{
    for (WDeviceGroupItem *g : m_groups)
        if (g->objectName() == groupId)
            return g;
    return nullptr;
}

bool WDeviceList::removeGroup(const QString &groupId)
{
    WDeviceGroupItem *g = findGroup(groupId);
    if (!g)
        return false;
    m_layout->removeWidget(g);
    m_groups.removeOne(g);
    g->hide();
    g->deleteLater();
    return true;
}

// Files a device under a group. Direct calls add it as given, with no alias lookup, no new group
// and no look at other groups. Otherwise the mode decides: 0 adds to the named group and leaves
// copies elsewhere, the others keep a device in one group, and 1 also creates a group that is
// missing.
bool WDeviceList::updateDevice(const QString &groupId, const QString &deviceId,
                               const VXDeviceInfoMap &infos, bool direct)
{
    if (direct) {
        WDeviceGroupItem *g = findGroup(groupId);
        return g && g->addDevice(deviceId, infos);
    }
    VXDeviceInfoMap work = infos;
    work[QStringLiteral("L Alias")] = VXDeviceAlias::instance()->alias(work.value(QStringLiteral("Serial Number")));
    WDeviceGroupItem *target = findGroup(groupId);
    if (!target) {
        if (m_mode != 1)
            return false;
        // Network group ids are "<name>-<master serial>"; names may hold "-" themselves.
        QString title = groupId;
        // The last dash is the one before the serial: "Line-A-S1" gives the title "Line-A". An id
        // without a dash is its own title.
        const int dash = groupId.lastIndexOf(QLatin1Char('-'));
        if (groupId == kUngroup)
            title = tr_("#IDS_DeviceGroup_Unknow");
        else if (!work.value(QStringLiteral("Gr Name")).isEmpty())
            title = work.value(QStringLiteral("Gr Name")); // the master's serial may hold "-" too
        else if (dash >= 0)
            title = groupId.left(dash);
        addGroup(groupId, title, QString(), true);
        target = findGroup(groupId);
        if (!target)
            return false;
    }
    if (m_mode == 0)
        return target->addDevice(deviceId, work);

    // removeGroup changes m_groups inside the loop, so the loop runs over a copy.
    const QList<WDeviceGroupItem *> snapshot = m_groups;
    for (WDeviceGroupItem *g : snapshot) {
        if (g == target || !g->findItem(deviceId, true))
            continue;
        g->removeItem(deviceId);
        // A group that loses its last device this way disappears; the ungrouped one stays even
        // when empty.
        if (g->deviceCount() == 0 && g->objectName() != kUngroup)
            removeGroup(g->objectName());
    }
    const QString en = work[QStringLiteral("Gr En")];
    const QString role = work[QStringLiteral("Gr Role")];
    if (en != QLatin1String("1")) {
        // An off-line device outside a network group is not added, yet this counts as handled. A
        // device that does not report "Online" is taken as present.
        if (work.contains(QStringLiteral("Online")) && work.value(QStringLiteral("Online")) == QLatin1String("0"))
            return true;
        return target->addDevice(deviceId, work);
    }
    if (role == QLatin1String("2")) {
        // The slave heard from replaces the placeholder its master's list made for it, also
        // when it is listed under another id than its MAC address; it goes where its own
        // position puts it, not where the placeholder's counted one did.
        const QString mac = work.value(QStringLiteral("MAC Address"));
        // addDevice would update the placeholder where it stands; taking it out first makes the
        // device a new insert, placed by its own "Gr ID".
        if (isPlaceholder(target->findItem(deviceId, false)))
            target->removeItem(deviceId);
        if (!mac.isEmpty() && mac != deviceId && isPlaceholder(target->findItem(mac, false)))
            target->removeItem(mac);
        return target->addDevice(deviceId, work);
    }
    if (role != QLatin1String("1"))
        return true;
    fileSlavePlaceholders(target, work);
    return target->addDevice(deviceId, work);
}

// Recognises the entries made by fileSlavePlaceholders: off line and without a product name. A
// real device that went off line still has its name and is not replaced. Null is accepted so that
// a findItem result can be passed straight in.
bool WDeviceList::isPlaceholder(WBaseDeviceListItem *item)
{
    if (!item)
        return false;
    const VXDeviceInfoMap &m = item->deviceInfos();
    return m.value(QStringLiteral("Online")) == QLatin1String("0") && m.value(QStringLiteral("Product Name")).isEmpty();
}

// Finds a device that is listed under some other id than its MAC address, which a search by id
// would miss.
bool WDeviceList::hasDeviceWithMac(const WDeviceGroupItem *group, const QString &mac)
{
    for (WBaseDeviceListItem *item : group->items())
        if (item->deviceInfos().value(QStringLiteral("MAC Address")) == mac)
            return true;
    return false;
}

// Adds an off-line entry for each slave in the master's list that the group does not show yet. The
// list has the form "<address,MAC,serial>,<address,MAC,serial>".
void WDeviceList::fileSlavePlaceholders(WDeviceGroupItem *target, VXDeviceInfoMap &master)
{
    bool ok = false;
    int counter = master[QStringLiteral("Gr Max")].toInt(&ok);
    // Positions count down from the group's maximum, or from 256 if that is missing, unreadable or
    // 0.
    if (!ok || counter == 0)
        counter = 256;
    const QString slaves = master[QStringLiteral("Gr slave")];
    // The slaves of a master the list does not show are not shown either.
    if (slaves.isEmpty()
        || !VXDeviceConfigs::instance()->isDeviceAllowed(master.value(QStringLiteral("Product Name")),
                                                         master.value(QStringLiteral("ZQI SUPPORT"))))
        return;
    static const char *const kCopied[] = {"Gr Name", "Gr Mst IP", "Gr Mst MAC", "Gr Mst SN", "Gr Max",
                                          "Gr mode", "Gr sync mode", "Gr sync min", "Gr sync max"};
    for (QString part : slaves.split(QStringLiteral(">,<"))) {
        // Splitting at ">,<" leaves the outermost brackets on the first and last part, and these
        // are removed here.
        part.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        const QStringList f = part.split(QLatin1Char(','));
        // A part without address, MAC and serial number describes no slave.
        if (f.size() < 3)
            continue;
        VXDeviceInfoMap p;
        p[QStringLiteral("Product Name")] = QString();
        p[QStringLiteral("Online")] = QStringLiteral("0");
        p[QStringLiteral("Ip Address")] = f[0];
        p[QStringLiteral("MAC Address")] = f[1];
        p[QStringLiteral("Serial Number")] = f[2];
        p[QStringLiteral("Gr En")] = QStringLiteral("1");
        p[QStringLiteral("Gr Role")] = QStringLiteral("2");
        // With a "Gr Max" of 8 the first two slaves get 8 and 7. The number is used up even when
        // the slave is already listed, so the positions of the rest do not depend on who has
        // answered so far.
        p[QStringLiteral("Gr ID")] = QString::number(counter--);
        for (const char *k : kCopied)
            p[QLatin1String(k)] = master[QLatin1String(k)];
        if (!target->findItem(f[1], true) && !hasDeviceWithMac(target, f[1]))
            target->addDevice(f[1], p, true);
    }
}

// With a group id the result tells whether the device was found there. Without one the device is
// removed from all groups and the result is true even if it was in none. Groups left empty remain.
bool WDeviceList::removeDevice(const QString &deviceId, const QString &groupId)
{
    if (!groupId.isEmpty()) {
        WDeviceGroupItem *g = findGroup(groupId);
        return g && g->removeItem(deviceId);
    }
    for (WDeviceGroupItem *g : qAsConst(m_groups))
        g->removeItem(deviceId);
    return true;
}

// Searches inside boxes, so the second device of a box gives its own infos. Without a group id the
// first group holding the device answers; infos is unchanged when nothing is found.
bool WDeviceList::deviceInfos(const QString &deviceId, VXDeviceInfoMap &infos, const QString &groupId) const
{
    if (!groupId.isEmpty()) {
        WDeviceGroupItem *g = findGroup(groupId);
        if (!g)
            return false;
        qCDebug(lcMainWindow) << "device_id=" << deviceId;
        if (WBaseDeviceListItem *item = g->findItem(deviceId, true)) {
            infos = item->deviceInfos();
            return true;
        }
        return false;
    }
    for (WDeviceGroupItem *g : m_groups) {
        if (WBaseDeviceListItem *item = g->findItem(deviceId, true)) {
            infos = item->deviceInfos();
            return true;
        }
    }
    return false;
}

// Appends to what the caller passes in, without clearing it. A box contributes the map of its
// first device, and a device filed in several groups appears once for each.
bool WDeviceList::allDeviceInfos(QList<VXDeviceInfoMap> &infos) const
{
    for (WDeviceGroupItem *g : m_groups)
        for (WBaseDeviceListItem *item : g->items())
            infos.append(item->deviceInfos());
    return true;
}

QPair<QString, QString> WDeviceList::currentDevice() const
{
    for (WDeviceGroupItem *g : m_groups)
        for (WBaseDeviceListItem *item : g->items())
            if (item->isSelected())
                return {g->objectName(), item->objectName()};
    return {};
}

// Goes through the groups until one has a matching device and clears the selection in those after
// it. A group tried on the way is expanded even if it has no match. The choice is remembered but
// deviceClicked is not emitted.
QString WDeviceList::selectFirstDevice(VXDeviceInfoMap &infos, bool includeVirtual)
{
    QString answer;
    for (WDeviceGroupItem *g : qAsConst(m_groups)) {
        if (!includeVirtual && isVirtualGroup(g->objectName()))
            continue;
        if (!answer.isEmpty()) {
            g->clearSelection();
            continue;
        }
        answer = g->selectFirst(infos);
        if (!g->isExpanded())
            g->setExpanded(true);
        m_selectedGroup = g->objectName();
        m_selectedDevice = answer;
    }
    return answer;
}

// Repeats the click on the remembered device so that listeners get it again. If none is
// remembered, deviceListChanged is emitted instead; if the device is no longer listed, nothing is
// emitted.
bool WDeviceList::reselectCurrent()
{
    if (m_selectedGroup.isEmpty() || m_selectedDevice.isEmpty()) {
        emit deviceListChanged();
        return false;
    }
    VXDeviceInfoMap infos;
    deviceInfos(m_selectedDevice, infos, m_selectedGroup);
    if (infos.isEmpty())
        return false;
    OnDeviceClicked(m_selectedGroup, m_selectedDevice);
    return true;
}

void WDeviceList::setFilter(const QString &text)
{
    for (WDeviceGroupItem *g : qAsConst(m_groups)) {
        int count = 0;
        for (WBaseDeviceListItem *item : g->items())
            count += item->applyFilter(text) ? 1 : 0;
        // applyFilter shows the items that match, without regard to the group's state, so a
        // collapsed group has to hide them again.
        if (!g->isExpanded())
            for (WBaseDeviceListItem *item : g->items())
                item->hide();
        // This count leaves out child groups. They come later in m_groups, since a parent is added
        // first, and their updateCounts then sets the parent's title to the full total.
        g->title()->setCount(count);
        if (g->parentGroup())
            g->updateCounts();
        g->recalculateHeight();
    }
}

void WDeviceList::updateAlias(const QString &serialNumber, const QString &alias)
{
    for (WDeviceGroupItem *g : qAsConst(m_groups))
        g->updateAlias(serialNumber, alias);
}

// Empties the groups. In mode 1, where updateDevice creates groups as needed, the groups go as
// well. The remembered selection is kept, so reselectCurrent can find the device again once the
// list is refilled.
void WDeviceList::clear()
{
    for (WDeviceGroupItem *g : qAsConst(m_groups))
        g->clear();
    if (m_mode != 1)
        return;
    qDeleteAll(m_groups);
    m_groups.clear();
    // The deleted groups have already left the layout; this removes the remaining stretch, so the
    // next addGroup starts from an empty layout.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
}

// Keeps the devices of the virtual groups, and keeps the emptied groups themselves in every mode.
void WDeviceList::clearDiscoveredDevices()
{
    for (WDeviceGroupItem *g : qAsConst(m_groups))
        if (!isVirtualGroup(g->objectName()))
            g->clear();
}

void WDeviceList::OnGroupTitleClicked(QString group_id)
{
    if (WDeviceGroupItem *g = findGroup(group_id))
        g->setExpanded(!g->isExpanded());
}

void WDeviceList::OnDeviceClicked(QString group_id, QString device_id)
{
    WDeviceGroupItem *clicked = findGroup(group_id);
    if (!clicked)
        return;
    for (WDeviceGroupItem *g : qAsConst(m_groups)) {
        if (g != clicked) {
            g->clearSelection();
            continue;
        }
        // The id is passed along with the flag because a box goes by the id to select the right
        // one of its two rows.
        for (WBaseDeviceListItem *item : g->items())
            item->setSelected(item->hasDeviceId(device_id), device_id);
    }
    qCDebug(lcMainWindow) << "DeviceList::OnDeviceClicked..." << group_id << device_id;
    // Remembered before the signal goes out, so a slot that calls reselectCurrent already works
    // with the new device.
    m_selectedGroup = group_id;
    m_selectedDevice = device_id;
    emit deviceClicked(group_id, device_id);
}

// Changes no selection: the first press of a double click has already gone through
// OnDeviceClicked.
void WDeviceList::OnDeviceDClicked(QString group_id, QString device_id)
{
    if (!findGroup(group_id))
        return;
    qCDebug(lcMainWindow) << "WDeviceList::OnDeviceDClicked..." << group_id << device_id;
    emit deviceDClicked(group_id, device_id);
}
