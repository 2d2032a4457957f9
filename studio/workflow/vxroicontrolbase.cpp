/*
 * Holds what the region controls share: reading parameters from the item, building shape buttons
 * from one table and turning clicks into posted change events. A derived init() must call
 * buildContainer() before buildShapePanel(), because the panel is parented to the container, and
 * finishInit() last, because it loads the stored value. The buttons are in no button group;
 * onShapeClicked() itself keeps at most one of them checked. The chosen shape leaves through
 * post() and is not part of value().
 */
#include "vxroicontrolbase.h"

#include "pushbuttonex.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using VXText::tr_;

namespace {

// Ties a shape's name in the ShapeType parameter to the button shown for it and to the name that
// is posted.
struct ShapeButton
{
    const char *name;
    // Becomes the button's object name and so the roiShape that is posted. It is empty for
    // "origin", which therefore looks like "no shape" unless checkedShape() is asked through its
    // any argument.
    const char *object;
    // Base name from which the normal, "_hover" and "_disable" picture paths are made; null gives
    // a text button instead.
    const char *icon;
    const char *tip;
};

// The panel's order; "lines" shows the line pictures.
const ShapeButton kShapes[] = {
    {"origin", "", nullptr, "#IDS_OriginalImage"},
    {"rect", "rect", "roi_rectangle", "#IDS_Rect"},
    {"circle", "circle", "roi_circle", "#IDS_Circle"},
    {"ring", "ring", "roi_ring", "#IDS_Ring"},
    {"polygon", "polygon", "roi_polygon", "#IDS_Polygon"},
    {"line", "line", "roi_line", "#IDS_Line"},
    {"line_line", "line_line", "roi_line_line", "#IDS_LineAndLine"},
    {"lines", "lines", "roi_line", "#IDS_Lines"},
    {"point", "point", "roi_point", "#IDS_Point"},
    {"point_line", "point_line", "roi_point_line", "#IDS_PointAndLine"},
};

const char *kButtonStyle = "QAbstractButton{border:none; border-radius:3px; background-color:transparent;}"
                           "QAbstractButton:hover,QAbstractButton:checked{background-color:#5e819d;}";

} // namespace

VXRoiControlBase::VXRoiControlBase(QObject *parent) : VXControlBase(parent) {}

// Flattens the item's elements into name and text pairs. "StringList" is skipped because it holds
// selectable options, and entries that do not convert to VXFeatureInfo are dropped. Duplicate
// names are kept, which matters to param().
QList<QPair<QString, QString>> VXRoiControlBase::params() const
{
    QList<QPair<QString, QString>> out;
    if (!m_item)
        return out;
    for (auto it = m_item->elements.constBegin(); it != m_item->elements.constEnd(); ++it) {
        if (it.key().compare(QLatin1String("StringList"), Qt::CaseInsensitive) == 0)
            continue;
        for (const QVariant &v : it.value().toList())
            if (v.canConvert<VXFeatureInfo>()) {
                const VXFeatureInfo info = v.value<VXFeatureInfo>();
                out.append({info.value, info.text.toString()});
            }
    }
    return out;
}

// The loop runs to the end on purpose of its result: with duplicates the last match wins. found
// separates a parameter that is absent from one that is present but empty, as both return an empty
// string.
QString VXRoiControlBase::param(const QString &name, bool *found) const
{
    QString value;
    bool seen = false;
    for (const auto &p : params())
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            value = p.second;
            seen = true;
        }
    if (found)
        *found = seen;
    return value;
}

// An empty ShapeType means whenEmpty and "all" means forAll. The result follows the order of
// kShapes, without duplicates or unknown names: "polygon|rect|foo" gives rect, polygon. Names must
// match exactly, including case; only blanks around the whole text are trimmed.
QStringList VXRoiControlBase::offeredShapes(const QString &shapeType, const QString &whenEmpty, const QString &forAll)
{
    QString text = shapeType.trimmed();
    if (text.isEmpty())
        text = whenEmpty;
    else if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        text = forAll;
    const QStringList named = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (const ShapeButton &s : kShapes)
        if (named.contains(QString::fromLatin1(s.name)))
            out << QString::fromLatin1(s.name);
    return out;
}

QWidget *VXRoiControlBase::buildContainer(QWidget *parent, bool vertical)
{
    m_container = new QWidget(parent);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(m_container))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(m_container));
    layout->setContentsMargins(0, 0, 0, 0);
    // A missing or non-numeric MaxCount becomes 0. It is read here so that derived classes can use
    // it while they build their panels.
    m_maxCount = param(QStringLiteral("MaxCount")).toInt();
    return m_container;
}

QWidget *VXRoiControlBase::buildShapePanel(const QStringList &shapes)
{
    m_shapePanel = new QWidget(m_container);
    m_shapePanel->setObjectName(QStringLiteral("vx_roi_shapes"));
    auto *grid = new QGridLayout(m_shapePanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignRight);
    // Counts buttons per row: with 3, the fourth button (n = 3) lands in row 1, column 0. Zero,
    // negative or missing puts them all in one row.
    const int rowCount = param(QStringLiteral("RowCount")).toInt();
    int n = 0;
    for (const ShapeButton &s : kShapes) {
        if (!shapes.contains(QString::fromLatin1(s.name)))
            continue;
        auto *button = new PushButtonEx(m_shapePanel);
        button->setObjectName(QString::fromLatin1(s.object));
        button->setCheckable(true);
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(20, 20));
        const QString icon = s.icon ? QStringLiteral(":/res/images/%1").arg(QString::fromLatin1(s.icon)) : QString();
        VXUIHelper::setupIconButton(button, QString::fromLatin1(kButtonStyle),
                                    tr_(QString::fromLatin1(s.tip)),
                                    icon.isEmpty() ? QString() : icon + QStringLiteral(".svg"),
                                    icon.isEmpty() ? QString() : icon + QStringLiteral("_hover.svg"),
                                    icon.isEmpty() ? QString() : icon + QStringLiteral("_disable.svg"));
        if (!s.icon)
            button->setText(QStringLiteral("\u2b1a")); // the whole picture: a dotted frame
        // clicked is emitted for user clicks but not for setChecked(), so checking buttons from
        // code does not come back here.
        connect(button, &QPushButton::clicked, this, &VXRoiControlBase::onShapeClicked);
        if (rowCount > 0)
            grid->addWidget(button, n / rowCount, n % rowCount);
        else
            grid->addWidget(button, 0, n);
        m_buttons << button;
        // Counts only the shapes offered, so skipped ones leave no gaps in the grid.
        ++n;
    }
    setWidgetHeightLimits(m_shapePanel, 0, 30);
    return m_shapePanel;
}

// An empty string once the container exists, an invalid value before that.
QVariant VXRoiControlBase::value() const { return m_container ? QVariant(QString()) : QVariant(); }

// The whole init() for controls that have nothing but a row of shapes.
bool VXRoiControlBase::initShapeRow(QWidget *parent, const QString &whenEmpty, const QString &forAll)
{
    buildContainer(parent, false);
    m_container->layout()->addWidget(buildShapePanel(offeredShapes(param(QStringLiteral("ShapeType")), whenEmpty, forAll)));
    return finishInit(parent);
}

// Loads the item's value after the base's init() and whatever that returned; without an item an
// invalid value is set.
bool VXRoiControlBase::finishInit(QWidget *parent)
{
    const bool ok = VXControlBase::init(parent);
    setValue(m_item ? m_item->value : QVariant());
    return ok;
}

// An empty result with any set to true means the origin button is checked; with false, no button
// is.
QString VXRoiControlBase::checkedShape(bool *any) const
{
    for (const PushButtonEx *b : m_buttons)
        if (b->isChecked()) {
            if (any)
                *any = true;
            return b->objectName();
        }
    if (any)
        *any = false;
    return QString();
}

// Supplies the keys common to all region posts. changedId is the label's object name if there is a
// label, otherwise the control's own id.
QVariantMap VXRoiControlBase::attributeMap(const QString &roiType, const QString &shape) const
{
    return QVariantMap{
        {QStringLiteral("changedId"), m_label ? m_label->objectName() : id()},
        {QStringLiteral("roiType"), roiType},
        {QStringLiteral("roiShape"), shape},
        {QStringLiteral("maxCount"), m_maxCount},
        {QStringLiteral("roiMutex"), true},
        {QStringLiteral("roiText"), QString()},
        {QStringLiteral("roiAttrs"), QVariantMap()},
    };
}

// The event takes its id from the map, so a map passed here must contain changedId.
void VXRoiControlBase::post(const QVariantMap &map)
{
    deliver(new VXROIChangedEvent(map.value(QStringLiteral("changedId")).toString(), this, QVariant(map)), false);
}

void VXRoiControlBase::onShapeClicked(bool checked)
{
    auto *sender = qobject_cast<QPushButton *>(this->sender());
    // sender() is null when this is called directly and not through a signal; there is then no
    // button to judge by.
    if (!sender)
        return;
    // "-" stands for a cleared choice, which happens when the checked button is clicked again. No
    // button has that object name, so the loop below unchecks them all.
    QString roiType = QStringLiteral("-");
    QString shape = QStringLiteral("-");
    if (checked) {
        roiType = m_item ? m_item->controlType : QString();
        shape = sender->objectName();
    }
    for (PushButtonEx *b : qAsConst(m_buttons)) {
        const bool was = b->blockSignals(true);
        b->setChecked(b->objectName() == shape);
        b->blockSignals(was);
    }
    // Has to follow the loop: "#" is no button's object name, so set any earlier it would uncheck
    // the origin button just clicked.
    if (checked && shape.isEmpty() && m_originIsWhole)
        shape = QStringLiteral("#");
    post(attributeMap(roiType, shape));
}

// Only the pictures are refreshed; the check marks stay as they are.
void VXRoiControlBase::updateEnabledState()
{
    for (PushButtonEx *b : qAsConst(m_buttons))
        b->refreshIcon();
}

// Handles "Enable" itself and leaves other keys to the base. A false value clears the checked
// shape without posting anything; true, or a value that cannot become a bool, changes nothing.
void VXRoiControlBase::setLimit(const QString &key, const QVariant &value)
{
    if (key.compare(QLatin1String("Enable"), Qt::CaseInsensitive) != 0) {
        VXControlBase::setLimit(key, value);
        return;
    }
    if (!value.canConvert<bool>() || value.toBool())
        return;
    for (PushButtonEx *b : qAsConst(m_buttons)) {
        const bool was = b->blockSignals(true);
        b->setChecked(false);
        b->blockSignals(was);
    }
}
