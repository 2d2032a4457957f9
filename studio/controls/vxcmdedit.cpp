/*
 * Edits a device setting made of several segments by giving each segment a page of ordinary
 * controls. The range text decides which fields a page has, while the current and default texts
 * fill them in. Reading the value collects the pages' texts again and joins the segments with '|';
 * setting it spreads the segments over the pages by index. CmdEditWidget looks up the device
 * command through itself, so VXCmdEdit creates it inside its container before calling init() on
 * it. Change signals are connected after the controls are filled, so the first fill is not
 * reported as an edit.
 */
#include "vxcmdedit.h"

#include "controlslogging.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QDebug>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// The one setting id whose format is indexed and whose first two pages carry captions.
const QString kIocset = QStringLiteral("IOCSET");

// What the tool tip shows of a field's range and default, by control type.
void describe(_tagVXPropertyItem *item, const QString &range, const QString &def, QString &tip)
{
    const QString type = item->controlType;
    QString shownRange = range;
    QString shownDefault = def;
    // Buttons hold no value worth a note, so both parts are dropped.
    if (type == QLatin1String("Button") || type == QLatin1String("ButtonGroup")) {
        shownRange.clear();
        shownDefault.clear();
    } else if (type == QLatin1String("ComboBox") || type == QLatin1String("ToggleButton")
               || type == QLatin1String("Radio")) {
        // For a choice the option list stands in for the range, and the default is shown as the
        // option's text rather than its stored code.
        shownRange.clear();
        if (!def.isEmpty())
            shownDefault = item->optionText(def);
    } else if (type == QLatin1String("COMBOBOXCUSTOM")) {
        // Only the part before the first underscore is shown: "1-5_x" gives "1-5", and a text
        // without an underscore is shown whole.
        shownRange = range.section(QLatin1Char('_'), 0, 0);
    }
    // A note needs both the device's text and something left to show of it; otherwise the tip
    // stays as it was.
    if (!range.isEmpty() && !shownRange.isEmpty())
        tip += QStringLiteral("  %1:%2").arg(tr_("#IDS_Range"), shownRange);
    if (!def.isEmpty() && !shownDefault.isEmpty())
        tip += QStringLiteral("  %1:%2").arg(tr_("#IDS_DefaultValue"), shownDefault);
}
} // namespace

// ---- field page -----------------------------------------------------------------------

void CmdPropertyWidget::applyFields(const CmdFieldList &fields, bool store)
{
    // Without a page set there is nothing to look the ids up in. Fields that have no item or no
    // control on the page are skipped, so a segment may carry more than the page shows.
    if (!pageSet)
        return;
    for (const auto &field : fields) {
        _tagVXPropertyItem *item = pageSet->findPropertyInfo(field.first);
        VXControlBase *control = item ? findControlByItem(item) : nullptr;
        if (!control)
            continue;
        // Storing puts the text into the item before restoreValue(), because a control restores
        // from its item's value, as VXCmdEdit does below. The other branch changes what is shown
        // and leaves the item alone.
        if (store) {
            item->value = QVariant(field.second);
            control->restoreValue(true);
        } else {
            // Shown by the program, not typed: the field's control must not report it.
            VXNotifyBlocker block(control);
            control->setValue(QVariant(field.second));
        }
    }
}

void CmdPropertyWidget::showEvent(QShowEvent *event)
{
    qCDebug(lcControls) << "CmdPropertyWidget::showEvent...";
    VXPropertyWidget::showEvent(event);
    fitHeight();
}

void CmdPropertyWidget::onPageCreated(const QString &) { fitHeight(); }

// The fixed height keeps each page exactly as tall as its content, so the pages stack in the
// editor's layout without sharing out spare room. It is worked out again when the page is shown
// and when a page is created.
void CmdPropertyWidget::fitHeight() { setFixedHeight(pageContentHeight()); }

// ---- editor ---------------------------------------------------------------------------

CmdEditWidget::CmdEditWidget(QWidget *parent) : QWidget(parent) {}

CmdEditWidget::~CmdEditWidget()
{
    qCDebug(lcControls) << "CmdEditWidget::~CmdEditWidget()...";
}

bool CmdEditWidget::setupMarkers(const QString &rangeText, const QString &split, const QString &format)
{
    return m_format.setup(rangeText, split, format);
}

CmdFieldList CmdEditWidget::parseSegment(const QString &segment) const { return m_format.parseSegment(segment); }

void CmdEditWidget::init(const QString &id, const QString &split, const QString &format)
{
    // Without a device command no page is built; value() then gives an empty text and setValue()
    // finds no page to fill.
    const QPointer<VXDeviceCommand> model = VXDeviceContext::commandOf(this);
    if (!model)
        return;
    // The setting's original text serves as its range description. If it is empty, or the format
    // cannot be set up from it, init() leaves before it makes a layout.
    const QString rangeText = model->values().getOriginalValueString(id);
    if (rangeText.isEmpty() || !setupMarkers(rangeText, split, format))
        return;
    setObjectName(id);
    m_format.setIndexed(id == kIocset);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // One range list serves all segments, while defaults and current values are taken segment by
    // segment.
    const CmdFieldList rangeFields = parseSegment(m_format.readableRange(rangeText));
    const QStringList defaults = m_format.segments(model->values().getThirdValueString(id));
    const QStringList currents = m_format.segments(model->values().getValueString(id));
    // The current value decides how many pages there are. The page set is read afresh on each pass
    // because preparePages() deletes items from it and writes this segment's values into the rest,
    // so two pages cannot share one.
    for (int i = 0; i < currents.size(); ++i) {
        _tagVXPropertyInfo *pageSet
            = model->pages().readBarcodePageSet(QStringLiteral("CmdEdit Settings"), id);
        if (!pageSet)
            continue;
        const CmdFieldList currentFields = parseSegment(currents.at(i));
        // With three current segments and two defaults, the third page gets an empty default list
        // and its items keep the default they were read with.
        const CmdFieldList defaultFields = i < defaults.size() ? parseSegment(defaults.at(i)) : CmdFieldList();
        VXPropertyValue values;
        preparePages(pageSet, values, rangeFields, defaultFields, currentFields);
        // Page 0 is titled as the success signal and page 1 as the failure signal; later pages
        // have no caption.
        if (id == kIocset && i < 2) {
            auto *caption = new QLabel(tr_(i == 0 ? QStringLiteral("#IDS_ReadCodeSuccessSignal")
                                                                    : QStringLiteral("#IDS_ReadCodeFailSignal")),
                                       this);
            caption->setTextFormat(Qt::PlainText);
            caption->setStyleSheet(QStringLiteral("font-size:14px;min-height:28px;"));
            layout->addWidget(caption);
        }
        auto *page = new CmdPropertyWidget(this);
        page->setChangedTips(true);
        page->setCompactMargins(true);
        page->setTabBarAutoHide(true);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The segment index is kept as the object name: setValue() finds the page by it and
        // value() turns it back into a number. A segment skipped for want of a page set leaves a
        // gap, and the later pages still match their own segments.
        page->setObjectName(QString::number(i));
        // applyFields() finds its items through this pointer, so it must be the same page set the
        // controls are built from.
        page->pageSet = pageSet;
        page->setProperty(pageSet, values);
        layout->addWidget(page);
        connect(page, &VXPropertyWidget::valueChanged, this, &CmdEditWidget::OnPropertyValueChanged);
        m_pages.append(page);
    }
}

// Cuts the page set down to the fields named in the range list and fills both the items and the
// value tree from the three lists. All three loops run backwards, so that removing an entry does
// not shift those still to be visited. Returns false only for a null page set.
bool CmdEditWidget::preparePages(_tagVXPropertyInfo *pageSet, VXPropertyValue &values, const CmdFieldList &rangeFields,
                                 const CmdFieldList &defaultFields, const CmdFieldList &currentFields)
{
    if (!pageSet)
        return false;
    for (int p = pageSet->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = pageSet->pages.at(p);
        VXPropertyGroups pageValues;
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            _tagVXPropertyGroup *group = page->groups.at(g);
            VXPropertyParams groupValues;
            for (int i = group->items.size() - 1; i >= 0; --i) {
                _tagVXPropertyItem *item = group->items.at(i);
                // A field the range does not name is unknown to this device. The item is taken out
                // of its group before it is deleted, so the group holds no dead pointer.
                if (!hasField(rangeFields, item->id)) {
                    group->items.remove(i);
                    delete item;
                    continue;
                }
                QString tip = QStringLiteral("%1(%2)").arg(page->id, item->id);
                const QString range = fieldText(rangeFields, item->id);
                const QString def = fieldText(defaultFields, item->id);
                const QString current = fieldText(currentFields, item->id);
                item->value = QVariant(current);
                // An empty range or default leaves the item's own limit or default in force. The
                // current value was written above even when empty.
                if (!range.isEmpty())
                    item->limit = range;
                if (!def.isEmpty())
                    item->defaultValue = QVariant(def);
                describe(item, range, def, tip);
                item->toolTip = tip;
                _tagVXPropertyParam param;
                param.value = QVariant(current);
                param.type = item->returnType;
                param.flags = item->flags;
                groupValues.insert(item->id, param);
            }
            // Emptied groups go first, then pages left without groups, so the user sees no bare
            // titles.
            if (group->items.isEmpty()) {
                page->groups.remove(g);
                delete group;
            } else if (!groupValues.isEmpty()) {
                pageValues.insert(group->id, groupValues);
            }
        }
        if (page->groups.isEmpty()) {
            pageSet->pages.remove(p);
            delete page;
        } else if (!pageValues.isEmpty()) {
            values.insert(page->id, pageValues);
        }
    }
    return true;
}

// Flattens page, group and item into one list of id and text pairs, the form the format object
// writes a segment from. A null page gives an empty list.
CmdFieldList CmdEditWidget::collectTextValues(VXPropertyWidget *page)
{
    CmdFieldList fields;
    if (!page)
        return fields;
    const VXPropertyValue values = page->values(false);
    for (auto p = values.cbegin(); p != values.cend(); ++p) {
        for (auto g = p.value().cbegin(); g != p.value().cend(); ++g) {
            for (auto i = g.value().cbegin(); i != g.value().cend(); ++i) {
                // Any value with a text form: a spin box's int is a field like a line edit's text.
                const QVariant &v = i.value().value;
                if (v.isValid() && v.canConvert<QString>())
                    fields.append({i.key(), v.toString()});
            }
        }
    }
    return fields;
}

// Rebuilds the setting from what the controls hold now. Each page writes its segment under its own
// index, empty segments are left out, and the segments "a" and "b" come back as "a|b".
QVariant CmdEditWidget::value() const
{
    QStringList parts;
    for (CmdPropertyWidget *page : m_pages) {
        const QString segment = m_format.writeSegment(page->objectName().toInt(), collectTextValues(page));
        if (!segment.isEmpty())
            parts.append(segment);
    }
    return QVariant(parts.join(QLatin1Char('|')));
}

// An invalid or empty value leaves the pages as they stand. Segments beyond the last page are
// ignored, and pages beyond the last segment keep their values.
void CmdEditWidget::setValue(const QVariant &value, bool store)
{
    if (!value.isValid() || value.toString().isEmpty())
        return;
    const QStringList parts = m_format.segments(value.toString());
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = QString::number(i);
        for (CmdPropertyWidget *page : qAsConst(m_pages)) {
            if (page->objectName() == name) {
                page->applyFields(parseSegment(parts.at(i)), store);
                break;
            }
        }
    }
}

// Relies on sender(), so it has an effect only when called through a page's signal. The id must
// belong to a control of that page.
void CmdEditWidget::OnPropertyValueChanged(QString changedId)
{
    auto *page = qobject_cast<CmdPropertyWidget *>(sender());
    if (page && page->findControl(changedId))
        emit valueChanged();
}

// ---- control --------------------------------------------------------------------------

bool VXCmdEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CmdEditWidget(m_container);
    m_editor->setAttribute(Qt::WA_StyledBackground);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(m_editor);
    // The separator and the format come from the item's attributes and stay empty when the item
    // does not name them.
    QString split, format;
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (isStringEqual(it.key(), QStringLiteral("Split")))
                split = it.value().toString();
            else if (isStringEqual(it.key(), QStringLiteral("Format")))
                format = it.value().toString();
        }
    }
    // The order matters: the pages are built first, then the base is set up, then the item's value
    // is spread over the pages. The signal is connected last, so none of this counts as an edit.
    m_editor->init(id(), split, format);
    const bool ok = VXControlBase::init(parent);
    setValue(m_item ? m_item->value : QVariant());
    connect(m_editor, &CmdEditWidget::valueChanged, this, [this] {
        qCDebug(lcControls) << "VXCmdEdit::ValueChanged" << value();
        notifyValueChanged(true);
    });
    return ok;
}

void VXCmdEdit::setValue(const QVariant &value)
{
    // The base gets the value as well, and the editor only shows it, without writing to the field
    // items.
    VXControlBase::setValue(value);
    if (m_editor)
        m_editor->setValue(value, false);
}

QVariant VXCmdEdit::value() const { return m_editor ? m_editor->value() : QVariant(); }

void VXCmdEdit::restoreValue(bool)
{
    if (!m_editor)
        return;
    // Passing true also stores each field's text in its own item, so the fields take the restored
    // value as their stored one. Without an item the value is invalid and the pages stay as they
    // are. The label is then built from the pages, not from the item.
    m_editor->setValue(m_item ? m_item->value : QVariant(), true);
    updateLabel(value());
}
