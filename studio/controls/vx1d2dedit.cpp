/*
 * Lets the user choose which symbologies a reader decodes, as a list of cells with a tick box and
 * a settings pop-up each. VX1D2DEdit::init creates the VXCodeSettingWidget, calls initLayout and
 * then loadCodes, which makes one VXCodeItem per visible page. The cells hold state and values but
 * are not shown themselves: the delegate paints them from the list entries and passes clicks and
 * keys back. Ticks and pop-up edits end up in the cell's own values, which saveAsJson joins into
 * the control's value and setValue fills from JSON.
 */
#include "vx1d2dedit.h"

#include "controlslogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QDebug>
#include <QHelpEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Off is "0" for every symbology, but two of them are switched on with "2" instead of "1". Code
// that reads the setting therefore compares with "0" and never with "1".
QString enableValue(const QString &id, bool checked)
{
    if (!checked)
        return QStringLiteral("0");
    return id == QLatin1String("D12ENA") || id == QLatin1String("D14ENA") ? QStringLiteral("2") : QStringLiteral("1");
}

// Searches every group of every page and stops at the first parameter with this id. The record is
// a copy, so a change to it has to be written back with setParam under the returned group and
// page. On false the output arguments are left untouched.
bool findEnable(const VXPropertyValue &values, const QString &id, _tagVXPropertyParam &record, QString &group,
                QString &page)
{
    for (auto p = values.cbegin(); p != values.cend(); ++p) {
        for (auto g = p.value().cbegin(); g != p.value().cend(); ++g) {
            const auto it = g.value().constFind(id);
            if (it != g.value().cend()) {
                record = it.value();
                group = g.key();
                page = p.key();
                return true;
            }
        }
    }
    return false;
}
// The list entry's cell.
constexpr int kCellRole = Qt::UserRole + 1;

// Null for an invalid index or an entry without a cell. The entry holds a plain pointer, which is
// why loadCodes removes the entry as soon as its cell is destroyed.
VXCodeItem *cellOf(const QModelIndex &index)
{
    return qobject_cast<VXCodeItem *>(index.data(kCellRole).value<QObject *>());
}

// Where a cell's box and name sit, as the cell's own layout placed them: margins 4, 0, 2, 0,
// the box 18 wide, spacing 2, the name's margin 2.
struct CellGeometry
{
    QRect box;       // the indicator; empty when the box is hidden
    QRect boxHit;    // what a click on the box hits
    QRect name;      // the name label
    QRect nameText;  // inside its margin
};

// Painting, clicks and tips all use this one calculation, so what is hit is what is drawn. For a
// 120 x 60 cell at x 0 the box gets x 4 to 21, the name 24 to 117 and its text 26 to 115; without
// a box the name starts at 4.
CellGeometry cellGeometry(const QRect &rect, const VXCodeItem *cell, const QStyle *style, const QCheckBox *probe)
{
    CellGeometry g;
    int x = rect.left() + 4;
    // With the box hidden, box and boxHit stay empty rectangles, which contain no point and fail
    // isValid(), so callers need no separate test.
    if (cell->boxShown()) {
        QStyleOptionButton box;
        box.rect = QRect(x, rect.top(), 18, rect.height());
        g.box = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, probe);
        // Three pixels more on each side make the small indicator easier to hit.
        g.boxHit = g.box.adjusted(-3, -3, 3, 3);
        x += 18 + 2;
    }
    g.name = QRect(QPoint(x, rect.top()), QPoint(rect.right() - 2, rect.bottom()));
    g.nameText = g.name.adjusted(2, 2, -2, -2);
    return g;
}

QFont nameFont(const QFont &base)
{
    // A pixel size keeps the name's height independent of the point size in the view's font.
    QFont font = base;
    font.setPixelSize(14);
    return font;
}

// Draws the cells of the symbology list and takes what the user does with them: a click on
// the box ticks it (Space on the current cell too), a click on the name opens the
// symbology's settings, and the tips of box and name. Drawn, not made of widgets: a list of
// cell widgets was polished and laid out cell by cell, most of the time of building the page.
class VXCodeCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The box every cell is drawn as, so a style sheet's rules for boxes apply as they did to
    // the cells' own boxes; never shown.
    QCheckBox *boxProbe() const
    {
        if (!m_probe)
            m_probe.reset(new QCheckBox);
        return m_probe.data();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // loadCodes gives each entry a fixed size, which spares measuring the text.
        const QVariant hint = index.data(Qt::SizeHintRole);
        return hint.isValid() ? hint.toSize() : QStyledItemDelegate::sizeHint(option, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        VXCodeItem *cell = cellOf(index);
        if (!cell)
            return;
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        const CellGeometry g = cellGeometry(option.rect, cell, style, boxProbe());
        const bool enabled = option.state & QStyle::State_Enabled;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor(0xB6, 0xB6, 0xB6));
        painter->setBrush(Qt::NoBrush);
        // The half pixel puts the one-pixel pen on pixel centres; on whole coordinates the
        // antialiased border would blur over two pixels.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter->restore();
        if (g.box.isValid()) {
            QStyleOptionButton box;
            box.rect = g.box;
            box.palette = option.palette;
            box.direction = option.direction;
            box.fontMetrics = option.fontMetrics;
            // The tick comes from the cell, while enabled and hover come from the view, as the
            // cell itself is not on screen.
            box.state = (enabled ? QStyle::State_Enabled : QStyle::State_None)
                | (cell->isChecked() ? QStyle::State_On : QStyle::State_Off)
                | (option.state & QStyle::State_MouseOver);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, boxProbe());
        }
        painter->save();
        painter->setFont(nameFont(option.font));
        painter->setPen(option.palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
        painter->drawText(g.nameText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          cell->name());
        painter->restore();
        // The frame marks the cell that Space and Enter act on, so it appears only while the list
        // has the keyboard focus.
        if ((option.state & QStyle::State_HasFocus) && view && view->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(2, 2, -2, -2);
            focus.palette = option.palette;
            focus.state = option.state;
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        VXCodeItem *cell = cellOf(index);
        if (!cell)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        const CellGeometry g = cellGeometry(option.rect, cell, style, boxProbe());
        // True means the event has been dealt with here; false leaves it to the view.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            // A box ticks on release, as a box does.
            if (g.boxHit.contains(mouse->pos()))
                return true;
            // Only the first press opens the settings. A double click delivers a second event of
            // its own type, which would otherwise open another pop-up.
            if (event->type() == QEvent::MouseButtonPress && cell->isClickable() && g.name.contains(mouse->pos())) {
                cell->openPopup(mouse->globalPos());
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !g.boxHit.contains(mouse->pos()))
                return false;
            // click() on the cell's real box runs the whole chain: toggled updates m_checked and
            // repaints, then clicked writes the value. setChecked() would do only the first half.
            cell->checkBox()->click();
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // A cell without a box has nothing to tick, so the key goes back to the view.
            if ((key != Qt::Key_Space && key != Qt::Key_Select) || !cell->boxShown())
                return false;
            cell->checkBox()->click();
            return true;
        }
        default:
            return false;
        }
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        VXCodeItem *cell = cellOf(index);
        if (!cell || event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const CellGeometry g = cellGeometry(option.rect, cell, view->style(), boxProbe());
        // The tip stays up while the mouse is inside this rectangle, so moving from box to name
        // fetches the other text.
        const QRect over = g.boxHit.contains(event->pos()) ? g.boxHit : g.name;
        const QString tip = g.boxHit.contains(event->pos()) ? cell->boxTip() : cell->nameTip();
        // An empty tip takes down the one still showing from a neighbouring area.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view->viewport(), over);
        return true;
    }

private:
    // Mutable because paint() is const and may be the first to need the box. It has no parent, so
    // the pointer owns it.
    mutable QScopedPointer<QCheckBox> m_probe;
};

} // namespace

// ---- cell --------------------------------------------------------------------------------

VXCodeItem::VXCodeItem(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable,
                       VXPageDeviceLink *link, QWidget *parent)
    : QWidget(parent), m_pageFile(pageFile), m_command(command), m_clickable(clickable)
{
    // The cell keeps the link for openPopup, which hands it on to the pop-up.
    VXPageDeviceLink::handTo(this, link);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

// The box is made on first demand, from the fields that held its state until then. From that
// moment the widget is the authority, and the getters and setters below ask it first.
QCheckBox *VXCodeItem::checkBox() const
{
    if (m_check)
        return m_check;
    // No layout: the list draws the cell (margins 4, 0, 2, 0, spacing 2, see cellGeometry).
    auto *self = const_cast<VXCodeItem *>(this);
    m_check = new QCheckBox(self);
    m_check->setFixedWidth(18);
    // The state is set before the signals are connected, so creating the box does not report a
    // change.
    m_check->setChecked(m_checked);
    m_check->setToolTip(m_boxTip);
    if (m_unknown) {
        m_check->hide();
        m_check->setProperty("Checkable", false);
    }
    // clicked comes from the user or click() and writes the value; toggled also follows
    // setChecked() and only refreshes the drawing.
    connect(m_check, &QCheckBox::clicked, self, &VXCodeItem::OnItemEnableClicked);
    connect(m_check, &QCheckBox::toggled, self, [self](bool on) {
        self->m_checked = on;
        emit self->drawnStateChanged();
    });
    return m_check;
}

// Made on first demand like the box. Once it exists, its text and tip take precedence over m_text
// and m_nameTip.
QLabel *VXCodeItem::nameLabel() const
{
    if (m_name)
        return m_name;
    auto *self = const_cast<VXCodeItem *>(this);
    m_name = new QLabel(m_text, self);
    m_name->setObjectName(QStringLiteral("ID_CodeName"));
    // The name is shown literally, so characters such as < are not taken for markup.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMargin(2);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name->setToolTip(m_nameTip);
    if (m_clickable)
        m_name->installEventFilter(self);
    return m_name;
}

bool VXCodeItem::isChecked() const { return m_check ? m_check->isChecked() : m_checked; }

// Changes the tick and the drawing only: no value is written and enableChanged is not emitted.
// Callers acting for the user have to do both themselves, as OnSelectAllClicked does.
void VXCodeItem::setChecked(bool checked)
{
    if (m_check) {
        // Here the toggled connection updates m_checked and emits drawnStateChanged, and only if
        // the state really changes.
        m_check->setChecked(checked);
    } else if (m_checked != checked) {
        m_checked = checked;
        emit drawnStateChanged();
    }
}

void VXCodeItem::setUnknown()
{
    // Remembered in the flag as well, so a box created later starts hidden and not checkable.
    m_unknown = true;
    if (m_check) {
        m_check->hide();
        m_check->setProperty("Checkable", false);
    }
    emit drawnStateChanged();
}

bool VXCodeItem::boxShown() const
{
    // Explicitly hidden, not merely never shown: the cell itself never is.
    if (!m_check)
        return !m_unknown;
    return !(m_check->isHidden() && m_check->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool VXCodeItem::isCheckable() const
{
    if (!m_check)
        return !m_unknown;
    // A box without the property counts as checkable; only setUnknown's explicit false takes the
    // cell out of the select-all state.
    const QVariant checkable = m_check->property("Checkable");
    return !checkable.isValid() || checkable.toBool();
}

QString VXCodeItem::name() const { return m_name ? m_name->text() : m_text; }
QString VXCodeItem::nameTip() const { return m_name ? m_name->toolTip() : m_nameTip; }

void VXCodeItem::setName(const QString &name, const QString &tip)
{
    m_text = name;
    m_nameTip = tip;
    if (m_name) {
        m_name->setText(name);
        m_name->setToolTip(tip);
    }
    emit drawnStateChanged();
}

QString VXCodeItem::boxTip() const { return m_check ? m_check->toolTip() : m_boxTip; }

void VXCodeItem::setBoxTip(const QString &tip)
{
    m_boxTip = tip;
    if (m_check)
        m_check->setToolTip(tip);
}

void VXCodeItem::OnItemEnableClicked(bool checked)
{
    qCDebug(lcControls) << "VXCodeItem::OnItemEnableClicked..." << checked;
    // Sent before the new value is stored: a slot can rely on isChecked() at this point, but not
    // yet on values().
    emit enableChanged(checked);
    _tagVXPropertyParam record;
    QString group, page;
    if (!findEnable(m_values, objectName(), record, group, page))
        return;
    // Only the value of the copied record changes; it goes back to the page and group it was found
    // in, so its other fields survive.
    record.value = enableValue(objectName(), checked);
    VXPropertyWidget::setParam(m_values, objectName(), record, group, page, true);
}

// Replaces the cell's whole set of values. The tick follows the parameter named like the cell: "1"
// and "2" both tick it, "0" clears it, and a missing parameter leaves it as it was. enableChanged
// is not emitted.
void VXCodeItem::setValues(const VXPropertyValue &values)
{
    m_values = values;
    _tagVXPropertyParam record;
    QString group, page;
    if (findEnable(m_values, objectName(), record, group, page))
        setChecked(record.value.toString() != QLatin1String("0"));
}

QWidget *VXCodeItem::openPopup(const QPoint &globalPos)
{
    auto *popup = new VXCodePopupWidget(this, VXPageDeviceLink::of(this));
    // The pop-up names the symbology it edits.
    popup->setTitle(name());
    if (m_command) {
        // The loader also delivers values, but the pop-up is filled from m_values, which carries
        // the edits already made in this cell.
        VXPropertyValue scratch;
        if (_tagVXPropertyInfo *info
            = m_command->pages().loadBarcodePages(m_pageFile, &scratch, objectName()))
            popup->propertyWidget()->setProperty(info, m_values);
    }
    popup->popupAt(globalPos);
    // The page's own content height: the page is not laid out yet when it is first shown.
    const int content = qMax(popup->propertyWidget()->currentPageSize().height(),
                             popup->propertyWidget()->pageContentHeight());
    // The part of the pop-up's height outside the property widget. With a pop-up of 200 and a
    // property widget of 180 this is 20, so content of 300 gives 330. Content of 500 would give
    // 530 but is held at the maximum of 450.
    const int chrome = popup->height() - popup->propertyWidget()->height();
    popup->resize(popup->width(), content + chrome + 10);
    // Comes after the resize, because the final height decides whether the pop-up still fits.
    VXUIHelper::moveInsideScreen(popup);
    return popup;
}

bool VXCodeItem::eventFilter(QObject *watched, QEvent *event)
{
    // For the label made by nameLabel(); in the drawn list the delegate's editorEvent does the
    // same job. The press is passed on and not swallowed.
    if (watched == m_name && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPopup(static_cast<QMouseEvent *>(event)->globalPos());
    return QWidget::eventFilter(watched, event);
}

// ---- popup -------------------------------------------------------------------------------

VXCodePopupWidget::VXCodePopupWidget(VXCodeItem *owner, VXPageDeviceLink *link)
    : WPopupWidget(nullptr), m_owner(owner)
{
    VXPageDeviceLink::handTo(this, link);
    setAttribute(Qt::WA_StyledBackground);
    // The pop-up has no parent and frees itself on closing. Its destructor depends on this to hand
    // the values back, so do not keep the pointer from openPopup past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(1, 1, 1, 1);
    setStyleSheet(QStringLiteral(".VXCodePopupWidget{border:1px solid #B6B6B6;border-radius:2px;}"));
    setFixedWidth(380);
    setMaximumHeight(450);
    auto *layout = new QVBoxLayout(contentWidget() ? contentWidget() : this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_property = new VXPropertyWidget(this);
    m_property->setStyleSheet(QStringLiteral("border-radius:0px;"));
    layout->addWidget(m_property);
    connect(m_property, &VXPropertyWidget::valueChanged, this, &VXCodePopupWidget::OnPropertyValueChanged);
}

VXCodePopupWidget::~VXCodePopupWidget()
{
    // With no page set there are no edited values, and setValues would replace the cell's own with
    // nothing. The property widget is a child and still exists in this destructor body.
    if (!m_owner || !m_property->pageSet())
        return;
    m_owner->setValues(m_property->values(false));
}

void VXCodePopupWidget::OnPropertyValueChanged(QString changedId)
{
    VXControlBase *control = m_property->findControl(changedId);
    if (!control || !m_owner)
        return;
    // Only the enabling parameter, whose id is the cell's object name, is shown on the cell at
    // once. Other edits reach it when the pop-up is destroyed.
    if (control->id() != m_owner->objectName())
        return;
    const bool enabled = control->value().toString() != QLatin1String("0");
    if (m_owner->boxShown())
        m_owner->setChecked(enabled);
    // setChecked does not emit this, and the select-all box needs it to follow a tick made in the
    // pop-up.
    emit m_owner->enableChanged(enabled);
}

// ---- list --------------------------------------------------------------------------------

VXCodeSettingWidget::~VXCodeSettingWidget()
{
    // The cells go before the list, each taking its entry with it.
    delete m_shelf;
}

// Has to run before loadCodes, which uses the list and the select-all box without testing them.
void VXCodeSettingWidget::initLayout()
{
    // The cells' border and name font are drawn by the list's delegate.
    setStyleSheet(QStringLiteral("QListWidget{border-style:none;background:transparent;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(10);
    m_selectAll = new QCheckBox(tr_("#IDS_SelectAll"), this);
    // Connected to clicked and not toggled: refreshSelectAll sets this box from code, and that
    // must not tick or clear every cell.
    connect(m_selectAll, &QCheckBox::clicked, this, &VXCodeSettingWidget::OnSelectAllClicked);
    layout->addWidget(m_selectAll);
    m_list = new QListWidget(this);
    // Nothing is selected, but the list still has a current entry, which the keyboard uses.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setContentsMargins(0, 2, 0, 2);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSpacing(7);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bars are needed, as loadCodes makes the list tall enough for its rows.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new VXCodeCellDelegate(m_list));
    // The filter sees Enter before the list does; Space reaches the delegate.
    m_list->installEventFilter(this);
    m_list->hide();
    layout->addWidget(m_list);
    layout->addStretch();
}

QList<VXCodeItem *> VXCodeSettingWidget::items() const
{
    // Gives the cells in list order. Before initLayout there is no list and the result is empty.
    QList<VXCodeItem *> cells;
    for (int i = 0; m_list && i < m_list->count(); ++i) {
        if (VXCodeItem *cell = cellOf(m_list->model()->index(i, 0)))
            cells << cell;
    }
    return cells;
}

void VXCodeSettingWidget::loadCodes(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable)
{
    if (!command)
        return;
    setObjectName(pageFile);
    // One read gives every cell's values: a page filter per cell would read the file again.
    VXPropertyValue all;
    // The result belongs to this method and is deleted below; null means there is nothing to show,
    // and the list stays as it is.
    _tagVXPropertyInfo *info = command->pages().loadBarcodePages(pageFile, &all);
    if (!info)
        return;
    // The shelf has no parent and stays hidden. It keeps the cells alive without the list having
    // to lay them out, and the destructor deletes it.
    if (!m_shelf)
        m_shelf = new QWidget;
    // One layout of the list for all cells, not one per inserted row.
    m_list->setUpdatesEnabled(false);
    for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
        bool visible = false;
        for (const _tagVXPropertyGroup *group : page->groups)
            visible = visible || group->visible;
        // A page gets a cell if at least one of its groups is visible; a page without groups gets
        // none.
        if (!visible)
            continue;
        auto *cell = new VXCodeItem(command, pageFile, clickable, VXPageDeviceLink::of(this), m_shelf);
        // The page id is the key to everything about the cell: the enabling parameter, the page
        // its pop-up loads and the page that setValue looks for.
        cell->setObjectName(page->id);
        // The label is drawn as plain text, but tool tips may be read as rich text, so the tip is
        // escaped.
        cell->setName(page->displayName, page->displayName.toHtmlEscaped());
        // The box has no caption of its own: its tip says what ticking it does.
        cell->setBoxTip(
            tr_("#IDS_ReadCode_Tip").arg(page->displayName).toHtmlEscaped());
        // A symbology the device does not support keeps its cell and name but loses the box, and
        // no longer counts for select-all.
        if (!command->values().isCmdSupported(page->id)) {
            cell->setUnknown();
        }
        // The cell gets its own page only, so saveAsJson can join the cells without one carrying
        // another's values.
        VXPropertyValue values;
        if (all.contains(page->id))
            values.insert(page->id, all.value(page->id));
        // The box shows what the device has enabled.
        cell->setValues(values);
        connect(cell, &VXCodeItem::enableChanged, this, &VXCodeSettingWidget::OnCodeItemEnableChanged);
        QWidget *viewport = m_list->viewport();
        // The cell is not on screen and cannot repaint itself. With the viewport as context, the
        // connection ends when the viewport goes.
        connect(cell, &VXCodeItem::drawnStateChanged, viewport, [viewport] { viewport->update(); });
        // Filled before it joins the list: each change of a listed entry is a change the view takes.
        auto *row = new QListWidgetItem;
        row->setSizeHint(QSize(120, 60));
        // The text serves type-ahead and accessibility; the cell draws itself.
        row->setData(Qt::DisplayRole, page->displayName);
        // Stored as QObject pointer, the exact type that cellOf and the destroyed handler read
        // back.
        row->setData(kCellRole, QVariant::fromValue(static_cast<QObject *>(cell)));
        QListWidget *list = m_list;
        connect(cell, &QObject::destroyed, m_list, [list](QObject *gone) {
            for (int i = 0; i < list->count(); ++i) {
                // By the time destroyed is emitted the cell is no longer a VXCodeItem and cellOf
                // would give null, so only the addresses are compared.
                if (list->item(i)->data(kCellRole).value<QObject *>() == gone) {
                    // takeItem removes the entry and passes its ownership on, hence the delete.
                    delete list->takeItem(i);
                    return;
                }
            }
        });
        if (clickable)
            viewport->setCursor(Qt::PointingHandCursor);
        m_list->addItem(row);
    }
    m_list->setUpdatesEnabled(true);
    const int cells = m_list->count();
    // Three cells to a row, rounded up: 7 cells make (7 + 2) / 3 = 3 rows and 3 * 68 + 10 = 214
    // pixels.
    m_list->setFixedHeight((cells + 2) / 3 * 68 + 10);
    m_list->setVisible(cells > 0);
    delete info;
    refreshSelectAll();
}

void VXCodeSettingWidget::OnSelectAllClicked(bool checked)
{
    for (VXCodeItem *cell : items()) {
        if (!cell->boxShown())
            continue;
        // setChecked changes only the tick, so the next call writes the value and emits
        // enableChanged. Each emission refreshes the select-all box: ticking three empty cells
        // clears it twice and sets it after the third. The loop is unaffected, as it works with
        // its own copy of checked.
        cell->setChecked(checked);
        cell->OnItemEnableClicked(checked);
    }
}

bool VXCodeSettingWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the current cell opens its settings, as a click on its name does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        VXCodeItem *cell = cellOf(current);
        // Any other key, or a cell that is not clickable, falls through to the list's normal
        // handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cell && cell->isClickable()) {
            cell->openPopup(m_list->viewport()->mapToGlobal(m_list->visualRect(current).center()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VXCodeSettingWidget::OnCodeItemEnableChanged(bool)
{
    if (qobject_cast<VXCodeItem *>(sender()))
        refreshSelectAll();
}

void VXCodeSettingWidget::refreshSelectAll()
{
    // Ticked when no checkable cell is unticked. Cells without support are passed over, as their
    // missing tick would otherwise keep the box clear for good.
    bool all = true;
    for (VXCodeItem *cell : items()) {
        if (!cell->isCheckable())
            continue;
        all = all && cell->isChecked();
    }
    m_selectAll->setChecked(all);
}

void VXCodeSettingWidget::setValue(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    VXPropertyValue values;
    // Text that is not a JSON object, or that importJson rejects, leaves every cell unchanged.
    if (!doc.isObject() || !VXPropertyWidget::importJson(doc.object(), values))
        return;
    const QList<VXCodeItem *> cells = items();
    // Pages are matched to cells by id. A page without a cell is ignored, and a cell whose page is
    // not in the text keeps its values.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        for (VXCodeItem *cell : cells) {
            if (cell->objectName() == it.key()) {
                VXPropertyValue one;
                one.insert(it.key(), it.value());
                cell->setValues(one);
            }
        }
    }
    refreshSelectAll();
}

QString VXCodeSettingWidget::saveAsJson() const
{
    QJsonObject all;
    for (VXCodeItem *cell : items()) {
        QJsonObject one;
        // A cell that cannot be exported is logged and left out; the others are still saved.
        if (!VXPropertyWidget::exportJson(cell->values(), one)) {
            qCDebug(lcControls) << "VXCodeSettingWidget::saveAsJson fail!" << cell->objectName();
            continue;
        }
        for (auto it = one.constBegin(); it != one.constEnd(); ++it)
            all.insert(it.key(), it.value());
    }
    // No exported cell gives an empty string and not "{}".
    if (all.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

// ---- control -----------------------------------------------------------------------------

bool VX1D2DEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_setting = new VXCodeSettingWidget(m_container);
    m_setting->initLayout();
    layout->addWidget(m_setting);
    QString pageFile;
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            // The loop runs on after a match, so the last matching attribute decides. Without one,
            // pageFile stays empty.
            if (isStringEqual(it.key(), QStringLiteral("Xml")))
                pageFile = it.value().toString();
        }
    }
    // The device of the frame that holds the page: the camera's or the reader's.
    const QPointer<VXDeviceConnector> connector = VXDeviceContext::connectorOf(this);
    // Without a connected command the control is still built, but its list has no cells.
    if (connector && connector->command())
        m_setting->loadCodes(connector->command(), pageFile, true);
    const bool ok = VXControlBase::init(parent);
    // Has to follow loadCodes: a value is handed to existing cells and would be lost on an empty
    // list.
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    return ok;
}

// Built from the cells on each call, so it includes ticks and closed pop-ups; before init it is an
// invalid variant.
QVariant VX1D2DEdit::value() const { return m_setting ? QVariant(m_setting->saveAsJson()) : QVariant(); }

void VX1D2DEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    // An invalid value goes to the base class only and leaves the cells as they are.
    if (m_setting && value.isValid())
        m_setting->setValue(value.toString());
}
