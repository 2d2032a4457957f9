/*
 * Lets the user give a region either by drawing a shape or by picking inherited regions from a
 * list, and posts each choice as an attribute map through the base class. init() reads the item's
 * parameters, builds one or both panels depending on EditType and ends by loading the stored
 * value. Panel visibility is the state the rest relies on: value() reads the list only while the
 * inherit panel is not hidden. The mode radios, the options button and the list's selection signal
 * each lead to a post that carries the complete current state.
 */
#include "vxroibutton.h"

#include "multiselectcombobox.h"
#include "pushbuttonex.h"
#include "vxiconhelper.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using VXText::tr_;

namespace {

// kShowGlyph is on the options button while it is unchecked, kHideGlyph while it is checked.
const int kShowGlyph = 0xF06E;
const int kHideGlyph = 0xF070;

} // namespace

// With m_originIsWhole set, the base's onShapeClicked() sends "#" instead of an empty shape name
// when the origin button is checked.
VXROIButton::VXROIButton(QObject *parent) : VXRoiControlBase(parent) { m_originIsWhole = true; }

VXROIButton::~VXROIButton() = default;

bool VXROIButton::init(QWidget *parent)
{
    buildContainer(parent, true);
    bool found = false;
    const QString mutex = param(QStringLiteral("Mutex"), &found);
    // Exclusive unless told otherwise: a missing Mutex or "1" gives true, and other text, such as
    // "0", gives false.
    m_mutex = !found || mutex == QLatin1String("1");
    m_text = param(QStringLiteral("Text"));
    const QString editType = param(QStringLiteral("EditType"), &found);
    // -1 (parameter absent) builds both panels, 0 only the shapes, 1 only the inherit list. Text
    // that is no number becomes 0 through toInt(), and any other number builds neither panel.
    m_editType = found ? editType.toInt() : -1;
    static const QStringList known = {QStringLiteral("RowCount"), QStringLiteral("ShapeType"), QStringLiteral("MaxCount"),
                                      QStringLiteral("Mutex"),    QStringLiteral("Text"),      QStringLiteral("EditType")};
    // Parameters this control does not use itself are collected and travel unchanged in each post
    // as roiAttrs. The comparison ignores case, so "rowcount" counts as known; of two unknown
    // entries with the same name the later one stays.
    for (const auto &p : params()) {
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const QString &k) {
            return k.compare(p.first, Qt::CaseInsensitive) == 0;
        });
        if (!isKnown)
            m_shapeAttrs.insert(p.first, p.second);
    }
    auto *layout = static_cast<QBoxLayout *>(m_container->layout());
    if (m_editType == -1 || m_editType == 0)
        buildShapePanel(offeredShapes(param(QStringLiteral("ShapeType")), QStringLiteral("origin|rect|circle|polygon"),
                                      QStringLiteral("origin|line|rect|circle|ring|polygon")));
    if (m_editType == -1 || m_editType == 1) {
        m_inheritPanel = new QWidget(m_container);
        m_inheritPanel->setObjectName(QStringLiteral("vx_roi_inherit"));
        auto *row = new QHBoxLayout(m_inheritPanel);
        row->setContentsMargins(0, 0, 0, 0);
        m_inheritList = new MultiSelectComboBox(m_inheritPanel);
        m_inheritList->setObjectName(QStringLiteral("vx_roi_inheritlist"));
        m_inheritList->setSearchHidden(true);
        // m_maxCount was read by buildContainer(). Only exactly 1 limits the list to one entry; an
        // absent MaxCount is 0 and allows several.
        m_inheritList->setSingleSelection(m_maxCount == 1);
        m_inheritList->setElideWidth(170);
        setWidgetWidthLimits(m_inheritList, 200, QWIDGETSIZE_MAX);
        connect(m_inheritList, &MultiSelectComboBox::selectionChanged, this, &VXROIButton::onInheritROISelectionChanged);
        m_showOptions = new QPushButton(m_inheritPanel);
        m_showOptions->setObjectName(QStringLiteral("vx_roi_showoptions"));
        m_showOptions->setCheckable(true);
        m_showOptions->setFixedSize(28, 28);
        m_showOptions->setStyleSheet(QStringLiteral("QPushButton{font-size:16px; color:#5e819d;}"
                                                    "QToolTip{color:#000000; font-size:14px;}"));
        m_showOptions->setToolTip(tr_("#IDS_Show_Options"));
        VXIconHelper::setIcon(m_showOptions, kShowGlyph, 12);
        connect(m_showOptions, &QPushButton::clicked, this, &VXROIButton::onShowOptions);
        row->addWidget(m_inheritList, 1);
        row->addWidget(m_showOptions);
        setWidgetHeightLimits(m_inheritPanel, 0, 30);
    }
    // The mode radios exist only when there are two panels to switch between, so m_draw, m_inherit
    // and m_modes stay unused with a single panel.
    if (m_shapePanel && m_inheritPanel) {
        m_container->setFixedHeight(65);
        auto *radios = new QWidget(m_container);
        auto *radioRow = new QHBoxLayout(radios);
        radioRow->setContentsMargins(0, 0, 0, 0);
        radioRow->setSpacing(40);
        radioRow->addStretch();
        m_draw = new QRadioButton(tr_("#IDS_Draw"), radios);
        m_inherit = new QRadioButton(tr_("#IDS_Inherit"), radios);
        m_modes = new QButtonGroup(m_container);
        // These ids, 0 for draw and 1 for inherit, are what onModeClicked() receives.
        m_modes->addButton(m_draw, 0);
        m_modes->addButton(m_inherit, 1);
        radioRow->addWidget(m_draw);
        radioRow->addWidget(m_inherit);
        connect(m_modes, &QButtonGroup::idClicked, this, &VXROIButton::onModeClicked);
        layout->addWidget(radios);
        layout->addWidget(m_inheritPanel);
        layout->addWidget(m_shapePanel);
    } else if (m_shapePanel) {
        layout->addWidget(m_shapePanel);
    } else if (m_inheritPanel) {
        layout->addWidget(m_inheritPanel);
    }
    if (m_inheritList && m_item) {
        QVariantList options;
        // The item's own string list comes first; the "StringList" element is read only when that
        // is empty.
        if (!m_item->stringList.isEmpty())
            parseStringList(m_item->stringList, &options);
        else
            options = m_item->elements.value(QStringLiteral("StringList")).toList();
        // Signals are blocked while the list is filled and cleared, so that
        // onInheritROISelectionChanged() does not post half-built states before the stored value
        // is loaded.
        const bool was = m_inheritList->blockSignals(true);
        for (const QVariant &o : qAsConst(options)) {
            const VXFeatureInfo info = o.value<VXFeatureInfo>();
            m_inheritList->addItem(info.value, info.text.toString());
        }
        m_inheritList->clearSelection();
        m_inheritList->blockSignals(was);
    }
    // This has to come last: it calls setValue(), which selects entries in the filled list and
    // shows or hides the finished panels.
    return finishInit(parent);
}

void VXROIButton::showMode(bool draw)
{
    QRadioButton *radio = draw ? m_draw : m_inherit;
    if (radio) {
        // Blocking the radio's signals does not keep the exclusive group from unchecking the other
        // radio.
        const bool was = radio->blockSignals(true);
        radio->setChecked(true);
        radio->blockSignals(was);
    }
    // With one panel only, that panel stays: there is nothing to switch to.
    if (m_shapePanel && m_inheritPanel) {
        m_shapePanel->setVisible(draw);
        m_inheritPanel->setVisible(!draw);
    }
}

// The value holds only inherited ids: "3|7" selects entries 3 and 7 and shows the inherit panel,
// while an empty or invalid value switches to draw mode.
void VXROIButton::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    QStringList ids;
    if (value.isValid() && m_inheritList)
        ids = value.toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    showMode(ids.isEmpty());
    // ids can be filled only if m_inheritList exists, so the pointer needs no second check here.
    if (!ids.isEmpty())
        m_inheritList->setSelectedIds(ids);
}

// Gives an invalid value before init() and also when the inherit panel is shown with nothing
// selected. Draw mode gives an empty string, since a drawn shape is reported by posts and is not
// part of the value.
QVariant VXROIButton::value() const
{
    if (!m_container)
        return QVariant();
    // isHidden() tells only whether the panel itself was hidden, so the answer is right even while
    // the surrounding window is not on screen yet.
    if (m_inheritPanel && !m_inheritPanel->isHidden() && m_inheritList) {
        const QStringList ids = m_inheritList->selectedIds();
        return ids.isEmpty() ? QVariant() : QVariant(ids.join(QLatin1Char('|')));
    }
    return QString();
}

// Replaces the base's defaults for the mutex, text and attribute entries and adds empty inherit
// entries, so draw and inherit posts carry the same keys. postInherit() then fills in the inherit
// ones.
QVariantMap VXROIButton::attributeMap(const QString &roiType, const QString &shape) const
{
    QVariantMap map = VXRoiControlBase::attributeMap(roiType, shape);
    map.insert(QStringLiteral("roiMutex"), m_mutex);
    map.insert(QStringLiteral("roiText"), m_text);
    map.insert(QStringLiteral("roiAttrs"), m_shapeAttrs);
    map.insert(QStringLiteral("roiInherit"), QVariantMap());
    map.insert(QStringLiteral("roiSelected"), QStringList());
    map.insert(QStringLiteral("inheritVisible"), false);
    return map;
}

void VXROIButton::onModeClicked(int id)
{
    const bool draw = id == 0;
    if (m_shapePanel && m_inheritPanel) {
        m_shapePanel->setVisible(draw);
        m_inheritPanel->setVisible(!draw);
    }
    if (!draw) {
        postInherit();
        return;
    }
    // Returning to draw mode posts the shape button that is still checked, so an earlier choice
    // takes effect again without another click.
    post(attributeMap(m_item ? m_item->controlType : QString(), checkedShape()));
}

// Sends "#" as the shape, together with every list entry as an id-to-text map, the selected ids
// and the state of the options button. Receivers thus get the full picture whichever of the three
// triggers caused the post.
void VXROIButton::postInherit()
{
    QVariantMap map = attributeMap(m_item ? m_item->controlType : QString(), QStringLiteral("#"));
    QVariantMap rows;
    if (m_inheritList) {
        const QMap<QString, QString> texts = m_inheritList->itemTexts();
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            rows.insert(it.key(), it.value());
        map.insert(QStringLiteral("roiSelected"), m_inheritList->selectedIds());
    }
    map.insert(QStringLiteral("roiInherit"), rows);
    map.insert(QStringLiteral("inheritVisible"), m_showOptions && m_showOptions->isChecked());
    post(map);
}

void VXROIButton::onInheritROISelectionChanged(QStringList, QStringList) { postInherit(); }

void VXROIButton::onShowOptions(bool checked)
{
    // Tool tip and glyph describe what the next click will do, not the present state.
    m_showOptions->setToolTip(
        tr_(checked ? QStringLiteral("#IDS_Hide_Options") : QStringLiteral("#IDS_Show_Options")));
    VXIconHelper::setIcon(m_showOptions, checked ? kHideGlyph : kShowGlyph, 12);
    postInherit();
}
