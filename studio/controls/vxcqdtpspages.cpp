/*
 * Prepares the page descriptions for the grading setting and builds the widgets that show them.
 * The prepare functions drop items the device does not report, fill in values, limits, defaults
 * and tool tips, and collect a value tree; the widgets are then made from both. Panels on the main
 * page are placeholders that buildPages() fills with a list of tiles read from further page files.
 * The tiles' controls are merged into one map with the page's own, so values are read from a
 * single place. Changes travel from tile to setting widget to page, keeping the id of the changed
 * control.
 */
#include "vxcqdtpspages.h"

#include "controlslogging.h"
#include "vxconfig.h"
#include "vxcontrolbase.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QDebug>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Sorts control types by which range and default notes their tool tip can carry.
enum class Kind { Button, Choice, CustomCombo, Value };

Kind kindOf(const _tagVXPropertyItem *item, bool gradingPage)
{
    const QString &type = item->controlType;
    if (type == QLatin1String("Button") || type == QLatin1String("ButtonGroup"))
        return Kind::Button;
    // On grading tiles these two types count as buttons and get no notes; elsewhere they fall
    // through to Value.
    if (gradingPage && (type == QLatin1String("AIOCR") || type == QLatin1String("AIOCR_CAO")))
        return Kind::Button;
    if (type == QLatin1String("ComboBox") || type == QLatin1String("ToggleButton") || type == QLatin1String("Radio"))
        return Kind::Choice;
    if (type == QLatin1String("COMBOBOXCUSTOM"))
        return Kind::CustomCombo;
    return Kind::Value;
}

// Adds range and default to the tip by kind. A button gets neither, a choice only its default as
// option text, a custom combo the range up to the first underscore, and a plain value both as they
// are. With range "0-10" and default "5" a plain value gets both notes, each led by two spaces.
void appendNotes(_tagVXPropertyItem *item, const QString &range, const QString &defaultText, bool gradingPage)
{
    const Kind kind = kindOf(item, gradingPage);
    QString rangeNote;
    if (kind == Kind::Value)
        rangeNote = range;
    else if (kind == Kind::CustomCombo)
        rangeNote = range.section(QLatin1Char('_'), 0, 0);
    if (!rangeNote.isEmpty())
        item->toolTip += QStringLiteral("  %1:%2").arg(tr_("#IDS_Range"), rangeNote);
    QString defaultNote;
    if (kind == Kind::Value || kind == Kind::CustomCombo)
        defaultNote = defaultText;
    else if (kind == Kind::Choice && !defaultText.isEmpty())
        defaultNote = item->optionText(defaultText);
    if (!defaultNote.isEmpty())
        item->toolTip +=
            QStringLiteral("  %1:%2").arg(tr_("#IDS_DefaultValue"), defaultNote);
}

_tagVXPropertyParam paramOf(const _tagVXPropertyItem *item, const QVariant &value)
{
    _tagVXPropertyParam param;
    param.value = value;
    param.type = item->returnType;
    param.flags = item->flags;
    return param;
}

// Brings a number to plain integer form: " 007 " becomes "7". Text that is no int, such as "3.5"
// or a number too large, becomes "0", while an empty text stays empty so that "no value" is not
// turned into zero.
QString intText(const QString &text)
{
    if (text.isEmpty())
        return text;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return QString::number(ok ? n : 0);
}

QString translated(const QString &text) { return tr_(text); }
} // namespace

// Escaping makes a '<' in device text appear as such, and the pre style keeps the double spaces
// between the notes. Call it once, after the last note: a second pass would show the markup
// itself, and later notes would fall outside the paragraph.
QString deviceTextToolTip(const QString &plain)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(plain.toHtmlEscaped());
}

// Missing page and group levels are created by the index operators. Removing the id first leaves a
// single entry, the latest one.
void insertItemValue(VXPropertyValue &tree, const QString &pageId, const QString &groupId,
                     const _tagVXPropertyItem *item, const QVariant &value)
{
    VXPropertyParams &params = tree[pageId][groupId];
    params.remove(item->id);
    params.insert(item->id, paramOf(item, value));
}

// Deletes groups without items and then pages without groups. Going backwards keeps the remaining
// indexes valid, and the groups go first because removing them may be what empties the page.
void pruneEmptyPages(_tagVXPropertyInfo *info)
{
    for (int p = info->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = info->pages.at(p);
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            if (page->groups.at(g)->items.isEmpty())
                delete page->groups.takeAt(g);
        }
        if (page->groups.isEmpty())
            delete info->pages.takeAt(p);
    }
}

// Gives callers outside this unit access to the notes helper, which is local to it.
void appendPageNotes(_tagVXPropertyItem *item, const QString &range, const QString &defaultText, bool gradingTile)
{
    appendNotes(item, range, defaultText, gradingTile);
}

// Keeps the items the range names, plus the panels, and fills item, tree and return types together
// so that they agree. The types map is cleared even when there is no page set, which is the one
// case that returns false.
bool prepareCQDTPSPages(_tagVXPropertyInfo *info, VXPropertyValue &tree, const QMap<QString, QString> &range,
                        const QMap<QString, QString> &defaults, const QMap<QString, QString> &current,
                        QMap<QString, QString> &returnTypes)
{
    returnTypes.clear();
    if (!info)
        return false;
    for (int p = info->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = info->pages.at(p);
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            _tagVXPropertyGroup *group = page->groups.at(g);
            for (int i = group->items.size() - 1; i >= 0; --i) {
                _tagVXPropertyItem *item = group->items.at(i);
                // A panel has no value of its own and is not listed in the range. It has to
                // survive the cut because buildPages() fills it with tiles later, and it gets no
                // tree entry here.
                if (item->controlType == QLatin1String("Panel"))
                    continue;
                if (!range.contains(item->id)) {
                    delete group->items.takeAt(i);
                    continue;
                }
                const QString rangeText = range.value(item->id);
                item->toolTip = QStringLiteral("%1(%2)").arg(page->id, item->displayName);
                // When the device gives no default or current text for the id, the one from the
                // page description is used.
                QString def = defaults.contains(item->id) ? defaults.value(item->id) : item->defaultValue.toString();
                QString cur = current.contains(item->id) ? current.value(item->id) : item->value.toString();
                // Normalised before being stored, so that item, tree and tool tip all show the
                // same form of the number.
                if (item->returnType == QLatin1String("int")) {
                    cur = intText(cur);
                    def = intText(def);
                }
                item->value = cur;
                // An empty limit or default from the device does not wipe out the one in the page
                // description.
                if (!rangeText.isEmpty())
                    item->limit = rangeText;
                if (!def.isEmpty())
                    item->defaultValue = def;
                appendNotes(item, rangeText, def, false);
                // Wrapped last, once the notes are in the plain text.
                item->toolTip = deviceTextToolTip(item->toolTip);
                insertItemValue(tree, page->id, group->id, item, cur);
                if (!item->returnType.isEmpty())
                    returnTypes.insert(item->id, item->returnType);
            }
        }
    }
    pruneEmptyPages(info);
    return true;
}

// Succeeds only when current, default and range texts all know the id. Otherwise it returns before
// touching the item, so the caller can still choose between keeping it with its own default and
// deleting it.
bool readGradingItemValues(_tagVXPropertyItem *item, const QMap<QString, QString> &current,
                           const QMap<QString, QString> &defaults, const QMap<QString, QString> &range,
                           _tagVXPropertyParam &value)
{
    if (!item || !current.contains(item->id) || !defaults.contains(item->id) || !range.contains(item->id))
        return false;
    const QString cur = current.value(item->id);
    const QString rangeText = range.value(item->id);
    const QString def = defaults.value(item->id);
    item->value = cur;
    // The tip of a tile item starts from the bare id, where the main page uses page id and display
    // name.
    item->toolTip = item->id;
    if (!rangeText.isEmpty())
        item->limit = rangeText;
    if (!def.isEmpty())
        item->defaultValue = def;
    appendNotes(item, rangeText, def, true);
    item->toolTip = deviceTextToolTip(item->toolTip);
    value = paramOf(item, cur);
    return true;
}

// Like prepareCQDTPSPages(), but stricter on values, translating the texts, and able to keep items
// the device does not report. Names are translated before an item's fate is decided, which does no
// harm to those deleted.
void prepareGradingPages(_tagVXPropertyInfo *info, const QMap<QString, QString> &current,
                         const QMap<QString, QString> &defaults, const QMap<QString, QString> &range,
                         VXPropertyValue &tree)
{
    if (!info)
        return;
    for (int p = info->pages.size() - 1; p >= 0; --p) {
        _tagVXPropertyPage *page = info->pages.at(p);
        page->displayName = translated(page->displayName);
        for (int g = page->groups.size() - 1; g >= 0; --g) {
            _tagVXPropertyGroup *group = page->groups.at(g);
            group->displayName = translated(group->displayName);
            const bool fixedGroup = group->attributes.contains(QStringLiteral("Fixed"));
            for (int i = group->items.size() - 1; i >= 0; --i) {
                _tagVXPropertyItem *item = group->items.at(i);
                item->displayName = translated(item->displayName);
                if (!item->stringList.isEmpty())
                    item->stringList = translated(item->stringList);
                _tagVXPropertyParam param;
                // Three outcomes: an item the device fully reports gets its values; one marked
                // "Fixed", in a "Fixed" group or being a panel stays with its own default; any
                // other is deleted.
                if (readGradingItemValues(item, current, defaults, range, param)) {
                    insertItemValue(tree, page->id, group->id, item, param.value);
                } else if (fixedGroup || item->controlType == QLatin1String("Panel")
                           || item->attributes.contains(QStringLiteral("Fixed"))) {
                    insertItemValue(tree, page->id, group->id, item, item->defaultValue);
                } else {
                    delete group->items.takeAt(i);
                }
            }
        }
    }
    pruneEmptyPages(info);
}

FittedPropertyWidget::FittedPropertyWidget(QWidget *parent) : VXPropertyWidget(parent)
{
    setChangedTips(true);
    setCompactMargins(true);
    // The fixed vertical policy goes with fitHeight(), which sets the height from the content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FittedPropertyWidget::fitHeight() { setFixedHeight(pageContentHeight()); }

void FittedPropertyWidget::showEvent(QShowEvent *event)
{
    // The base handles the event first, so the height is measured after its work is done.
    VXPropertyWidget::showEvent(event);
    fitHeight();
}

// Not the base's: the page-created signal would reach the host page as one of its own.
void FittedPropertyWidget::onPageCreated(const QString &) { fitHeight(); }

// Opening or closing a group changes the content's height, so the widget has to follow at once.
void FittedPropertyWidget::groupExpandChanged() { fitHeight(); }

CQDTPSPropertyWidget::CQDTPSPropertyWidget(QWidget *parent) : FittedPropertyWidget(parent) {}

// Builds the main page and then puts a tile list into each known panel. The page set must have
// been through prepareCQDTPSPages(), which keeps the panels. Returns false only for a null page
// set.
bool CQDTPSPropertyWidget::buildPages(_tagVXPropertyInfo *info, const VXPropertyValue &tree,
                                      const QMap<QString, QString> &current, const QMap<QString, QString> &defaults,
                                      const QMap<QString, QString> &range)
{
    if (!info)
        return false;
    m_controls.clear();
    setProperty(info, tree);
    // Named by its class to get the base's map, which covers the page's own controls; those of the
    // tiles are added below.
    m_controls = VXPropertyWidget::controlMap();
    static const QStringList panels = {QStringLiteral("ISO15415.xml"), QStringLiteral("ISO15416.xml"),
                                       QStringLiteral("ISO29158.xml")};
    for (VXControlBase *panel : controls(QStringLiteral("Panel"))) {
        QWidget *host = panel->widget();
        if (!host || !panels.contains(panel->id()))
            continue;
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *setting = new VXCQDTPSSettingWidget(host);
        // Dropping four characters removes ".xml": "ISO15415.xml" becomes "ISO15415", and load()
        // adds the folder and the ending again.
        setting->load(panel->id().chopped(4), current, defaults, range);
        if (setting->tileCount() == 0) {
            // Nothing of this standard on the device: no empty panel under its title.
            host->hide();
            // Climbs to the nearest ancestor that carries a group context and hides its title row
            // and line. The loop stops there, so the titles of outer groups stay visible.
            for (QWidget *w = host->parentWidget(); w; w = w->parentWidget()) {
                const QVariant context = w->property("groupContextValue");
                if (!context.isValid())
                    continue;
                const GroupContextValue rows = context.value<GroupContextValue>();
                if (rows.titleRow)
                    rows.titleRow->hide();
                if (rows.line)
                    rows.line->hide();
                break;
            }
            // The widget is in no layout and has no connection to this object yet, so it can be
            // deleted directly.
            delete setting;
            continue;
        }
        layout->addWidget(setting);
        connect(setting, &VXCQDTPSSettingWidget::valueChanged, this, &CQDTPSPropertyWidget::OnPropertyValueChanged);
        // From here on a tile control is read and written like one of the page's own; on equal ids
        // the tile's control takes the place.
        const QMap<QString, VXControlBase *> tiles = setting->controlMap();
        for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
            m_controls.insert(it.key(), it.value());
    }
    fitHeight();
    return true;
}

// Adds to the map without clearing it. This brings in the types of the tile items, which
// prepareCQDTPSPages() never sees.
void CQDTPSPropertyWidget::collectReturnTypes(QMap<QString, QString> &returnTypes) const
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (it.value() && it.value()->item() && !it.value()->item()->returnType.isEmpty())
            returnTypes.insert(it.key(), it.value()->item()->returnType);
    }
}

// The text of every control by id, which is the input for rebuilding the device value.
QMap<QString, QString> CQDTPSPropertyWidget::controlValues() const
{
    QMap<QString, QString> values;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (it.value())
            values.insert(it.key(), it.value()->value().toString());
    }
    return values;
}

// Sent again from this object, so that sender() in CQDTPSWidget is this widget, as its slot
// requires.
void CQDTPSPropertyWidget::OnPropertyValueChanged(QString changedId) { emit valueChanged(changedId); }

VXCQDTPSSettingWidget::VXCQDTPSSettingWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(10);
    m_tiles = new QListWidget(this);
    m_tiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_tiles->setContentsMargins(0, 2, 0, 2);
    m_tiles->setViewMode(QListView::IconMode);
    m_tiles->setSpacing(7);
    m_tiles->setResizeMode(QListView::Adjust);
    m_tiles->setMovement(QListView::Static);
    m_tiles->setStyleSheet(QStringLiteral("QListWidget{border-style:none;background:transparent;}"));
    // No scroll bars are needed because load() gives the list the height of all its rows.
    m_tiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stays hidden until load() has put at least one tile in.
    m_tiles->hide();
    layout->addWidget(m_tiles);
}

VXCQDTPSSettingWidget::~VXCQDTPSSettingWidget()
{
    qCDebug(lcControls) << "VXCQDTPSSettingWidget::~VXCQDTPSSettingWidget";
}

int VXCQDTPSSettingWidget::tileCount() const { return m_tiles->count(); }

// Reads the named page file and makes one tile for each page set the current answer has a key for.
// With no match the list stays empty, which buildPages() takes as the sign to drop the whole
// panel; the return value does not tell.
bool VXCQDTPSSettingWidget::load(const QString &name, const QMap<QString, QString> &current,
                                 const QMap<QString, QString> &defaults, const QMap<QString, QString> &range)
{
    setObjectName(name);
    m_controls.clear();
    hide();
    const QString path = QStringLiteral("%1/pages/%2.xml").arg(VXConfig::barcodeSettingDir(), name);
    const QList<QPair<QString, _tagVXPropertyInfo *>> pages = readPropertyPages(path);
    for (const auto &entry : pages) {
        // The page sets arrive as bare pointers, so one that gets no tile is deleted here.
        if (!current.contains(entry.first)) {
            delete entry.second;
            continue;
        }
        // Made where the list keeps its item widgets: adopted from elsewhere, a tile and all
        // it holds would take the style sheets a second time.
        auto *tile = new VXPropertyWidget(m_tiles->viewport());
        tile->setChangedTips(true);
        tile->setCompactMargins(true);
        tile->setStyleSheet(QStringLiteral("VXPropertyWidget{border-radius:0px;}"));
        tile->setLabelWidth(180);  // "Lowest passing grade:" on one line
        VXPropertyValue tree;
        // Has to run before setProperty(), since it removes items and fills the tree the controls
        // are made from.
        prepareGradingPages(entry.second, current, defaults, range, tree);
        tile->setProperty(entry.second, tree);
        connect(tile, &VXPropertyWidget::valueChanged, this, &VXCQDTPSSettingWidget::OnPropertyValueChanged);
        // One map across all tiles lets a "ref" in one tile reach a control in another.
        const QMap<QString, VXControlBase *> controls = tile->controlMap();
        for (auto it = controls.cbegin(); it != controls.cend(); ++it)
            m_controls.insert(it.key(), it.value());
        // Constructing the item with the list as parent appends it, and setItemWidget() needs it
        // to be in the list already.
        auto *item = new QListWidgetItem(m_tiles);
        item->setSizeHint(QSize(290, 240));
        m_tiles->setItemWidget(item, tile);
    }
    // Two tiles to a row, rounded up: five tiles make 3 rows and a height of 248 * 3 + 10 = 754.
    const int rows = (m_tiles->count() + 1) / 2;
    m_tiles->setFixedHeight(248 * rows + 10);
    m_tiles->setVisible(m_tiles->count() > 0);
    fitTiles();
    show();
    return true;
}

void VXCQDTPSSettingWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width changes what two tiles can share, so the sizes are worked out again.
    fitTiles();
}

// Two tiles a row, as the list's height counts them; on a wide page they share its width so
// that the labels have room instead of wrapping beside an empty two thirds.
void VXCQDTPSSettingWidget::fitTiles()
{
    // With a spacing of 7 and a viewport of 1000 each tile gets (1000 - 28) / 2 - 1 = 485. At 500
    // the half would be 235, so the minimum of 290 applies.
    const int spacing = m_tiles->spacing();
    const int half = (m_tiles->viewport()->width() - 4 * spacing) / 2 - 1;
    const int width = qMax(290, half);
    for (int i = 0; i < m_tiles->count(); ++i) {
        QListWidgetItem *item = m_tiles->item(i);
        // Only hints that really change are written, as every write makes the list lay out again.
        if (item->sizeHint().width() != width)
            item->setSizeHint(QSize(width, 240));
    }
    m_tiles->doItemsLayout();
}

// Passes a changed value on as a limit of other controls before reporting it. The "ref" attribute
// holds one or two pairs of limit name and target id: "a:X:b:Y" sets limit a of X and limit b of Y
// to the new value. An id that belongs to no tile is not reported.
void VXCQDTPSSettingWidget::OnPropertyValueChanged(QString changedId)
{
    VXControlBase *control = m_controls.value(changedId, nullptr);
    if (!control)
        return;
    const QVariant ref = control->attribute(QStringLiteral("ref"));
    if (ref.isValid()) {
        const QStringList parts = ref.toString().split(QLatin1Char(':'));
        // Any other number of parts sets no limit, but the change is still reported below.
        if (parts.size() == 2 || parts.size() == 4) {
            const QVariant value = control->value();
            for (int i = 0; i + 1 < parts.size(); i += 2) {
                // A target may be absent because its item was dropped for this device; the other
                // pair still takes effect.
                if (VXControlBase *target = m_controls.value(parts.at(i + 1), nullptr))
                    target->setLimit(parts.at(i), value);
            }
        }
    }
    // Sent last, so listeners find the dependent limits already updated.
    emit valueChanged(changedId);
}
