/*
 * Shows the stored config libraries side by side in a table, with a column for each library and a
 * row for each setting, and writes edits back to them. init() takes the row layout from the first
 * library, loads the code lists, then fills the columns; m_rows and m_columnIds then map a cell to
 * its setting and library. Item edits, toggles and dialog results all end in setLibValue(), which
 * stores the value, carries it to libraries that must share it and refreshes their columns.
 * Refreshes block table signals, so they don't come back as edits. The copy bar overwrites a whole
 * library, or the reader's current settings, after a confirmation.
 */
#include "configlibsettingswidget.h"

#include <QSet>
#include "wmessagebox.h"

#include "barcodelogging.h"
#include "bcodetoolswidget.h"
#include "comboboxex.h"
#include "configlib.h"
#include "configlibdelegates.h"
#include "configlibdialogs.h"
#include "togglebutton.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

using VXText::tr_;

namespace {
// The leading underscore matters: cellText() reads such keys through ConfigLib::getValue(), while
// keys without it, like FOCPOS, are looked up in the library's sub-tag data.
const QString kName = QStringLiteral("_Name");
const QString kEnable = QStringLiteral("_Enable");
const QString kRetry = QStringLiteral("_RetryCount");
const QString kGroup = QStringLiteral("_ImageGroupNo");
const QString kTask = QStringLiteral("_TaskNo");
const QString kFocus = QStringLiteral("FOCPOS");
// Stands for the reader's current settings in the two copy combos. It sits there next to real
// library ids and copyLibrary() branches on it, so library ids must differ from it.
constexpr int kCurrentConfigId = 255;

// A table item that carries its row's key, control type and values.
class QTableWidgetItemConfig : public QTableWidgetItem
{
public:
    // Item types from 1000 (QTableWidgetItem::UserType) upwards are free for custom items, so row
    // 3 gets type 1003.
    QTableWidgetItemConfig(int row, const QString &text, const QString &key, const QString &controlType,
                           const QString &values)
        : QTableWidgetItem(text, 1000 + row), key(key), controlType(controlType), values(values)
    {
    }
    QString key, controlType, values;
};

// Types drawn as a push button that opens a dialog; ToggleButton has its own cell widget and the
// rest become editable items. A type added here also needs a branch in fillColumn()'s click
// handler, which otherwise opens the codes dialog.
bool isButtonType(const QString &type)
{
    return type == QLatin1String("Button") || type == QLatin1String("_NAME") || type == QLatin1String("LED")
        || type == QLatin1String("PREIMAGE");
}

// A leading '#' marks a translation id; other names are shown as they are.
QString displayText(const QString &name)
{
    return name.startsWith(QLatin1Char('#')) ? tr_(name) : name;
}

// A value as the settings page names it: the option text of the row's list ("3" of the LEDs
// reads "Top and bottom"), else the value itself.
QString optionWords(const QString &values, const QString &value)
{
    QString text;
    // The whole list is translated before the search, and the text found is translated once more.
    // An empty text counts as not found, so the raw value is shown rather than a blank.
    if (!values.isEmpty() && findStringListText(tr_(values), value, &text) && !text.isEmpty())
        return tr_(text);
    return value;
}
} // namespace

// Builds the fixed parts of the page. The table has no rows or columns and the combos no entries
// until init() has a command to read from.
ConfigLibSettingsWidget::ConfigLibSettingsWidget(QWidget *parent) : IPluginWidget(parent)
{
    setObjectName(QStringLiteral("ConfigLibSettingsWidget"));
    resize(960, 672);
    // The cell buttons' and switch cells' looks live here, parsed once for all cells.
    setStyleSheet(QStringLiteral("QWidget {font-size:14px; color:#000000;}"
                                 "QTableWidget {background-color:#f0f0f0;border:1px solid #d8d8d8;gridline-color:#d8d8d8;"
                                 "selection-color:#000000;}"
                                 "QTableWidget QPushButton{border:0px; border-radius:0px; background-color:#f0f0f0; "
                                 "font-size:14px; color:#000000;  text-align: left;} "
                                 "QTableWidget QPushButton:hover,QTableWidget QPushButton:checked{background-color:#1a479f; "
                                 "color:#ffffff;}QTableWidget QPushButton:disabled{background:#f9f9f9; color:#848484;}"
                                 "QWidget#toggleCell{background-color:transparent;}"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    m_tools = new BCodeToolsWidget(this);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    m_tools->setFixedHeight(64);
    v->addWidget(m_tools);

    m_copyBar = new QWidget(this);
    m_copyBar->setObjectName(QStringLiteral("widget"));
    m_copyBar->setFixedHeight(50);
    // The dot selector matches plain QWidget and not its subclasses, so the bar gets the grey
    // background while the combos, label and button inside it don't.
    m_copyBar->setStyleSheet(QStringLiteral(".QWidget{border-radius:3px; background-color: #e6e6e6;}"));
    auto *bar = new QHBoxLayout(m_copyBar);
    bar->setContentsMargins(6, 0, 6, 0);
    m_copyFrom = new ComboBoxEx(m_copyBar);
    m_copyFrom->setObjectName(QStringLiteral("cbxCopyFrom"));
    m_copyFrom->setMinimumSize(150, 30);
    m_copyFrom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *label = new QLabel(tr_("#IDS_CopyTo"), m_copyBar);
    label->setObjectName(QStringLiteral("label"));
    m_copyTo = new ComboBoxEx(m_copyBar);
    m_copyTo->setObjectName(QStringLiteral("cbxCopyTo"));
    m_copyTo->setMinimumSize(150, 30);
    m_copyTo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_btnCopy = new QPushButton(tr_("#IDS_Copy"), m_copyBar);
    m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
    m_btnCopy->setMinimumSize(80, 30);
    m_btnCopy->setStyleSheet(VXStyle::qssPrimaryButton);
    bar->addWidget(m_copyFrom);
    bar->addWidget(label);
    bar->addWidget(m_copyTo);
    bar->addWidget(m_btnCopy);
    bar->addStretch(1);
    v->addWidget(m_copyBar);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("widgetPanel"));
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(panel);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setMinimumSectionSize(150);
    // Columns share the table's width equally, but the minimum of 150 set above still holds, so
    // many libraries lead to scrolling rather than to unreadable cells.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setMinimumWidth(180);
    m_table->verticalHeader()->setDefaultSectionSize(45);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setStyleSheet(
        QStringLiteral(".QHeaderView{background:#f0f0f0;}"
                       "QHeaderView::section{color:#000000;background:transparent;border:0px solid #d8d8d8;"
                       "border-right-width:1px;border-bottom-width:1px;font-size:14px;font-weight:bold;padding:5px;}"));
    // An editor opens as soon as a cell becomes current, by mouse or keyboard, and again on a
    // click into a cell that is already selected.
    m_table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    connect(m_table, &QTableWidget::itemChanged, this, &ConfigLibSettingsWidget::on_tableWidget_itemChanged);
    pv->addWidget(m_table);
    // The tool bar and copy bar have fixed heights, so the stretch factor gives all spare height
    // to the table.
    v->addWidget(panel, 1);

    // The tool bar's signals are passed on as this widget's own, so users of the page need not
    // know about m_tools.
    connect(m_tools, &BCodeToolsWidget::OnSignalConfigLibStreamMode, this,
            &ConfigLibSettingsWidget::OnSignalConfigLibStreamMode);
    connect(m_tools, &BCodeToolsWidget::OnSignalBtnDeviceLogClick, this,
            &ConfigLibSettingsWidget::OnSignalBtnDeviceLogClick);
}

// The rows are members and are destroyed before the QWidget base class deletes its children, the
// table among them. For that short time the table would hold pointers to deleted delegates.
ConfigLibSettingsWidget::~ConfigLibSettingsWidget()
{
    qCDebug(lcBarcode) << "ConfigLibSettingsWidget::~ConfigLibSettingsWidget...";
    // The delegates belong to the rows; the table must not keep using them.
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->setItemDelegateForRow(r, nullptr);
}

// Returns false when there is no command, no library name, no library or no row. The steps depend
// on each other: rows come before columns, and the code lists must be loaded before fillColumn(),
// because cellText() builds the code cells from them.
bool ConfigLibSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &)
{
    if (!connector)
        return false;
    m_command = connector->command();
    if (!m_command)
        return false;
    m_tools->init(m_command);
    const QMap<int, QString> names = m_command->journal().configLibNames();
    if (names.isEmpty())
        return false;
    // With a single library there is nothing to copy between libraries, so the bar is hidden.
    m_copyBar->setVisible(names.size() > 1);
    // Connected before the fill below: the first entry added to the empty m_copyFrom becomes
    // current, and that signal fills m_copyTo without the chosen source. An index of -1 means that
    // no source is selected, so there is nothing to leave out.
    connect(m_copyFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, names](int index) {
        if (index >= 0)
            fillCopyCombo(m_copyTo, names, m_copyFrom->currentData().toInt());
    });
    fillCopyCombo(m_copyFrom, names, -1);
    connect(m_btnCopy, &QPushButton::clicked, this, [this] {
        // The ids are read before the question is shown, so the copy uses the pair that was
        // selected at the click. confirmCopy() also returns false if this widget is gone by then,
        // which keeps copyLibrary() from running on a deleted object.
        const QVariant source = m_copyFrom->currentData(), target = m_copyTo->currentData();
        if (confirmCopy(m_copyFrom->currentText(), m_copyTo->currentText()))
            copyLibrary(source, target);
    });

    m_table->clear();
    const QMap<int, ConfigLib *> libs = m_command->journal().configLibs();
    if (libs.isEmpty())
        return false;
    // The first library decides the rows for all columns. A setting that another library lacks
    // shows as an empty cell there.
    if (!buildRows(libs.first()))
        return false;
    m_codes1D = loadCodeList(libs.first(), QStringLiteral("1D"));
    m_codes2D = loadCodeList(libs.first(), QStringLiteral("2D"));
    // QMap yields keys and values in the same ascending order, so m_columnIds[i] is the id of the
    // library that the loop below puts into column i.
    m_columnIds = QVector<int>::fromList(libs.keys());
    m_table->setColumnCount(libs.size());
    // Holds back repainting while the cells are created; it must be switched on again before
    // returning.
    m_table->setUpdatesEnabled(false);
    int column = 0;
    for (ConfigLib *lib : libs)
        fillColumn(column++, lib);
    m_table->setUpdatesEnabled(true);
    // An import can change values in any library, so all columns are read again.
    connect(m_command, &VXDeviceCommand::MPCADDImportChangeUI, this, &ConfigLibSettingsWidget::refreshAllColumns);
    return true;
}

int ConfigLibSettingsWidget::rowOf(const QString &key) const
{
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r]->key == key)
            return int(r);
    return -1;
}

// Gives -1 for a library without a column; refreshColumn() rejects that, so callers need no check
// of their own.
int ConfigLibSettingsWidget::columnOf(int libId) const { return m_columnIds.indexOf(libId); }

// Collects id and shown name of the codes on one settings page, leaving out those the reader does
// not support. The strings are copied into the list, so the page info can be freed on return. An
// empty list results if the page can't be loaded.
ConfigLibSettingsWidget::CodeList ConfigLibSettingsWidget::loadCodeList(ConfigLib *lib, const QString &pageId)
{
    CodeList codes;
    VXPropertyValue values;
    std::unique_ptr<_tagVXPropertyInfo> info(m_command->pages().loadBarcodePages(
        QStringLiteral("ConfigLib Settings.xml"), &values, pageId, lib));
    if (!info)
        return codes;
    for (const _tagVXPropertyPage *page : info->pages)
        for (const _tagVXPropertyGroup *group : page->groups)
            for (const _tagVXPropertyItem *item : group->items)
                if (m_command->values().isCmdSupported(item->id))
                    codes.append({item->id, displayText(item->displayName)});
    return codes;
}

// Reduces an option list to what may be chosen. With "0:Off|1:On|2:Auto", a limit covering 0 and
// 1, and 1 hidden, the result is "0:Off" if the current value is 0, but "0:Off|1:On" if it is 1.
// An empty limit allows all options; a limit that is given applies to the current value too.
QString ConfigLibSettingsWidget::filterOptions(const QString &stringList, const QString &limit, const QString &hide,
                                               const QString &current)
{
    QVariantList options;
    parseStringList(stringList, &options);
    QStringList limitList, hideList;
    if (!limit.isEmpty())
        parseRangeList(limit, &limitList);
    if (!hide.isEmpty())
        parseRangeList(hide, &hideList);
    hideList.removeAll(current); // the current value stays selectable
    // Sets: the options and the device's range may each expand to tens of thousands of
    // values, which a list look-up per option makes quadratic.
    const QSet<QString> hidden(hideList.cbegin(), hideList.cend());
    const QSet<QString> allowed(limitList.cbegin(), limitList.cend());
    QStringList kept;
    for (const QVariant &v : options) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        if (hidden.contains(f.value))
            continue;
        if (!allowed.isEmpty() && !allowed.contains(f.value))
            continue;
        // Written in the same value:text form, joined by '|', so that parseStringList() can read
        // the result again.
        kept << f.value + QLatin1Char(':') + f.text.toString();
    }
    return kept.join(QLatin1Char('|'));
}

// Creates the row descriptions: first the fixed rows, then one for each of the library's own
// settings that the exposure page knows. A row's position in m_rows is its table row, and cell
// handlers keep that number, so rows must not be inserted, removed or reordered once columns are
// filled.
bool ConfigLibSettingsWidget::buildRows(ConfigLib *lib)
{
    if (!m_command || !lib)
        return false;
    // No cell exists yet, so the counts are set up without refreshing a column.
    updateTaskCounts(false);
    auto add = [this](const QString &key, const QString &header, const QString &type, const QString &values) {
        auto row = std::make_unique<ConfigLibRow>();
        row->key = key;
        row->displayName = header;
        row->controlType = type;
        row->values = values;
        m_rows.push_back(std::move(row));
    };
    add(kName, tr_("#IDS_ConfigName"), QStringLiteral("_NAME"), QString());
    add(kEnable, tr_("#IDS_Enable"), QStringLiteral("ToggleButton"), QStringLiteral("0-1"));
    add(m_key1D, tr_("#IDS_Read1DCode"), QStringLiteral("Button"), QString());
    add(m_key2D, tr_("#IDS_Read2DCode"), QStringLiteral("Button"), QString());
    add(kRetry, tr_("#IDS_RetryCount"), QStringLiteral("SpinBox"), QStringLiteral("1-255"));
    QStringList groups;
    // Groups are stored by id but shown one higher: id "0" becomes "0:1", so the user picks 1 and
    // 0 is stored.
    for (const QString &id : m_command->journal().configLibIdTexts())
        groups << id + QLatin1Char(':') + QString::number(id.toInt() + 1);
    const QString groupOptions = groups.join(QLatin1Char('|'));
    if (lib->hasImageGroup())
        add(kGroup, tr_("#IDS_ImageGroupNo"), QStringLiteral("ComboBox"), groupOptions);
    if (lib->hasTask())
        add(kTask, tr_("#IDS_ImageTaskNo"), QStringLiteral("TaskNo"), groupOptions);

    VXPropertyValue values;
    std::unique_ptr<_tagVXPropertyInfo> info(m_command->pages().loadBarcodePages(
        QStringLiteral("Page Exposure Settings"), &values, QString(), lib));
    if (info) {
        // Points into info, which therefore has to stay alive until the rows have been added. If
        // an id occurs twice, the later item wins.
        QMap<QString, const _tagVXPropertyItem *> items;
        for (const _tagVXPropertyPage *page : info->pages)
            for (const _tagVXPropertyGroup *group : page->groups)
                for (const _tagVXPropertyItem *item : group->items)
                    if (m_command->values().isCmdSupported(item->id))
                        items.insert(item->id, item);
        // Walks the library's data rather than the page, so the rows follow the library's order.
        // Settings that the page lacks or the reader doesn't support get no row.
        for (const auto &entry : lib->subTagDatas()) {
            const _tagVXPropertyItem *item = items.value(entry.first);
            if (!item)
                continue;
            QString rowValues;
            if (item->controlType == QLatin1String("SpinBox")) {
                rowValues = item->limit;
            } else if (item->controlType == QLatin1String("ComboBox")) {
                rowValues = filterOptions(item->stringList, item->limit, item->stringListHide,
                                          QString::fromLatin1(entry.second));
            } else if (item->controlType == QLatin1String("PREIMAGE")) {
                // For this type the item's limit holds the method table, which buttonText() and
                // the pre-image dialog use later, so it goes to m_preImageMethods and not into the
                // row.
                rowValues = item->stringList;
                m_preImageMethods.load(item->limit);
            } else {
                rowValues = item->stringList;
            }
            add(item->id, displayText(item->displayName), item->controlType, rowValues);
        }
    }
    // The row count must be set before the header labels, because QTableWidget ignores labels
    // beyond its last row.
    m_table->setRowCount(int(m_rows.size()));
    QStringList headers;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        ConfigLibRow &row = *m_rows[r];
        // Parsed once here, since cellText() needs the options again for each column and each
        // refresh.
        if (row.controlType == QLatin1String("ComboBox"))
            parseStringList(row.values, &row.options);
        // The table does not take ownership of a row delegate; the row keeps it alive.
        row.delegate.reset(createRowDelegate(row.controlType, row.values));
        if (row.delegate)
            m_table->setItemDelegateForRow(int(r), row.delegate.get());
        headers << row.displayName;
    }
    m_table->setVerticalHeaderLabels(headers);
    return !m_rows.empty();
}

// The caller owns the result. The table is also its QObject parent, but a delegate that is deleted
// first removes itself from its parent, so it isn't freed twice. Null means that the row uses cell
// widgets or the default delegate.
QAbstractItemDelegate *ConfigLibSettingsWidget::createRowDelegate(const QString &controlType, const QString &values)
{
    if (controlType == QLatin1String("ComboBox")) {
        auto *d = new CEComboBoxDelegate(m_table);
        QVariantList options;
        parseStringList(values, &options);
        d->setOptions(options);
        return d;
    }
    if (controlType == QLatin1String("TaskNo")) {
        auto *d = new CETaskNoDelegate(m_table);
        // Passes the address of m_taskCounts, not a copy: updateTaskCounts() refills the same
        // member when libraries change group.
        d->setTaskCounts(&m_taskCounts);
        return d;
    }
    if (controlType == QLatin1String("SpinBox")) {
        auto *d = new CESpinBoxDelegate(m_table);
        // "1-255" and "1|255" both give the range 1 to 255 in steps of 1. Text that splits into
        // two parts neither way leaves the range 0 to 0.
        QStringList parts = values.split(QLatin1Char('-'));
        if (parts.size() != 2)
            parts = values.split(QLatin1Char('|'));
        if (parts.size() == 2)
            d->setRange(parts[0].trimmed().toLongLong(), parts[1].trimmed().toLongLong(), 1);
        else
            d->setRange(0, 0, 1);
        return d;
    }
    return nullptr;
}

// The flag has tells a missing value from one that is stored but empty; the returned text is empty
// in both cases. A null library counts as missing.
QString ConfigLibSettingsWidget::libValue(ConfigLib *lib, const QString &key, bool *has) const
{
    QVariant v;
    const bool ok = lib && lib->getValue(key, v);
    if (has)
        *has = ok;
    return ok ? v.toString() : QString();
}

// Takes a snapshot of the sub-tag data, so that filling a column looks up each row by key instead
// of searching the library every time. It must be taken anew after the library changes.
ConfigLibSettingsWidget::LibValues ConfigLibSettingsWidget::valuesOf(ConfigLib *lib)
{
    LibValues values;
    if (lib)
        for (const auto &entry : lib->subTagDatas())
            values.insert(entry.first, entry.second);
    return values;
}

// Gives the text of one cell. Combo rows turn the stored value into its option text, or show the
// raw value if no option matches. The other types return the value itself, which buttonText() or
// the toggle then interprets.
QString ConfigLibSettingsWidget::cellText(int r, ConfigLib *lib, const LibValues &values) const
{
    const ConfigLibRow &row = *m_rows[size_t(r)];
    bool has = false;
    QString value;
    if (row.key.startsWith(QLatin1Char('_'))) {
        value = libValue(lib, row.key, &has);
    } else {
        auto it = values.constFind(row.key);
        has = it != values.cend();
        if (has)
            value = QString::fromUtf8(it.value());
    }
    if (has) {
        if (row.controlType != QLatin1String("ComboBox"))
            return value;
        for (const QVariant &v : row.options) {
            const VXFeatureInfo f = v.value<VXFeatureInfo>();
            if (f.value == value)
                return f.text.toString();
        }
        return value;
    }
    // The two code rows get here when the library has no entry under their key; their text is a
    // summary of many settings.
    if (row.key == m_key1D)
        return codesText(values, m_codes1D);
    if (row.key == m_key2D)
        return codesText(values, m_codes2D);
    return QString();
}

QString ConfigLibSettingsWidget::buttonText(const ConfigLibRow &row, const QString &text) const
{
    if (row.controlType == QLatin1String("PREIMAGE")) {
        // A result equal to the input means that the method table had no name for the value, so
        // the row's option list is tried next.
        const QString shown = m_preImageMethods.toDisplayText(text);
        return shown != text ? shown : optionWords(row.values, text);
    }
    if (row.controlType == QLatin1String("LED"))
        return optionWords(row.values, text);
    return text;
}

// Creates the cells of one column: a toggle, a button or an item, depending on the row's control
// type. The handlers capture the library id and row number, not pointers, and look the library up
// in the journal on each use, so they don't depend on a ConfigLib object staying alive.
bool ConfigLibSettingsWidget::fillColumn(int column, ConfigLib *lib)
{
    if (m_rows.empty() || !lib)
        return false;
    // Setting items emits itemChanged, which would send every value just read through
    // on_tableWidget_itemChanged() as if the user had typed it.
    QSignalBlocker block(m_table);
    const int libId = lib->id();
    // Level 1 makes the focus cells read-only. Level 2 leaves them editable, but
    // syncFocusPosition() then keeps the libraries on one value.
    const bool focusLocked = m_command && m_command->capabilities().incqfeLevel() == 1;
    const QString textOff = tr_("#IDS_Toggle_Off"), textOn = tr_("#IDS_Toggle_On");
    const LibValues values = valuesOf(lib);
    // Cell widgets are sized before the table shows them: shown unsized, each would measure
    // its own text first, only to be given its cell's size when the table lays them out.
    const QSize cell(m_table->horizontalHeader()->minimumSectionSize(),
                     m_table->verticalHeader()->defaultSectionSize());
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const ConfigLibRow &row = *m_rows[size_t(r)];
        const QString text = cellText(r, lib, values);
        if (row.controlType == QLatin1String("ToggleButton")) {
            auto *box = new QWidget;
            box->setObjectName(QStringLiteral("toggleCell"));
            auto *bl = new QVBoxLayout(box);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->setAlignment(Qt::AlignVCenter);
            auto *toggle = new ToggleButton(box);
            applyToggleButtonStyle(toggle);
            toggle->setFixedSize(72, 28);
            toggle->setText(textOff, textOn);
            toggle->setChecked(text);
            // Connected after setChecked(), so that setting the initial state isn't reported as a
            // change by the user.
            connect(toggle, &ToggleButton::checkedChanged, this,
                    [this, libId, r](bool on) { onToggleChanged(libId, r, on); });
            bl->addWidget(toggle);
            box->resize(cell);
            m_table->setCellWidget(r, column, box);
        } else if (isButtonType(row.controlType)) {
            auto *button = new QPushButton;
            button->setMouseTracking(true);
            button->setObjectName(row.key);
            const QString shown = buttonText(row, text);
            button->setText(shown);
            // Tooltips can be interpreted as rich text; escaping shows characters such as '<' in a
            // name instead of treating them as markup.
            button->setToolTip(shown.toHtmlEscaped());
            button->resize(cell);
            // Copied, because the handler runs long after the local reference to the row has gone.
            const QString type = row.controlType;
            connect(button, &QPushButton::clicked, this, [this, libId, r, button, type] {
                if (type == QLatin1String("_NAME"))
                    onNameButtonClicked(libId, r, button);
                else if (type == QLatin1String("LED"))
                    onLedButtonClicked(libId, r, button);
                else if (type == QLatin1String("PREIMAGE"))
                    onPreImageButtonClicked(libId, r, button);
                else
                    onCodesButtonClicked(libId, r, button);
            });
            m_table->setCellWidget(r, column, button);
        } else {
            auto *item = new QTableWidgetItemConfig(r, text, row.key, row.controlType, row.values);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter); // normal weight: the default
            if (row.key == kFocus && focusLocked) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setToolTip(tr_("#ID_STRING_Disabled"));
            }
            m_table->setItem(r, column, item);
        }
    }
    return true;
}

// Updates the existing cells in place and touches those whose text differs, so open widgets and
// the selection survive. A column out of range, such as the -1 for an unknown library, is ignored.
void ConfigLibSettingsWidget::refreshColumn(int column, ConfigLib *lib)
{
    if (!lib || column < 0 || column >= m_table->columnCount())
        return;
    ++m_refreshCount;
    QSignalBlocker block(m_table);
    const LibValues values = valuesOf(lib);
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const ConfigLibRow &row = *m_rows[size_t(r)];
        const QString text = cellText(r, lib, values);
        if (QTableWidgetItem *item = m_table->item(r, column)) {
            if (item->text() != text)
                item->setText(text);
        } else if (QWidget *w = m_table->cellWidget(r, column)) {
            if (row.controlType == QLatin1String("ToggleButton")) {
                for (ToggleButton *t : w->findChildren<ToggleButton *>()) {
                    if (t->currentUserData() == text)
                        continue;
                    // Blocking the table does not silence the toggle inside it. Without this, the
                    // refresh would reach setLibValue() through onToggleChanged().
                    QSignalBlocker tb(t);
                    t->setChecked(text);
                }
            } else if (auto *button = qobject_cast<QPushButton *>(w)) {
                const QString shown = buttonText(row, text);
                if (button->text() != shown)
                    button->setText(shown);
            }
        }
    }
}

void ConfigLibSettingsWidget::refreshLib(ConfigLib *lib)
{
    if (lib)
        refreshColumn(columnOf(lib->id()), lib);
}

void ConfigLibSettingsWidget::refreshAllColumns()
{
    if (!m_command)
        return;
    for (ConfigLib *lib : m_command->journal().configLibs())
        refreshLib(lib);
}

// Refreshes everything, whichever commands changed: a code that a library doesn't set shows the
// reader's own value, so a change on the reader can alter cells in any column.
void ConfigLibSettingsWidget::OnCmdChanged(QStringList, bool)
{
    ++m_cmdChangedCount;
    refreshAllColumns();
}

// Common end point for edits. A key that the library doesn't have, or an unchanged value, ends
// here with no effect. Values carried to other libraries are written with setValue() directly and
// not through this method, so one edit can't bounce back and forth between them.
void ConfigLibSettingsWidget::setLibValue(ConfigLib *lib, const QString &key, const QString &value)
{
    bool has = false;
    const QString stored = libValue(lib, key, &has);
    if (!lib || !has || stored == value)
        return;
    lib->setValue(key, value, true);
    if (key == kFocus)
        syncFocusPosition(value, lib);
    // Libraries in one image group share their image parameters. If libraries 0 and 1 are both in
    // group 0, an image parameter changed in 0 is written to 1 as well, and the column of 1 is
    // refreshed.
    if (lib->isImageParam(key)) {
        for (ConfigLib *other : librariesInGroup(lib->imageGroupNo(), lib->id())) {
            other->setValue(key, value, true);
            refreshLib(other);
        }
    }
    if (key == kGroup) {
        // The library already carries the new group number, so it is excluded by id. It takes over
        // the parameters of a library that was in the group before it, rather than imposing its
        // own on the group.
        const QList<ConfigLib *> members = librariesInGroup(value.toInt(), lib->id());
        if (!members.isEmpty()) {
            lib->copyImageParams(members.first());
            updateTaskCounts(true);
            // The edited cell is already right, but the copied parameters have changed other rows
            // of this column.
            refreshLib(lib);
        }
    } else if (key == kEnable) {
        emit OnSignalConfigLibEnable();
    } else if (key == kName) {
        emit OnSignalConfigLibNameChange(lib->id(), value);
    }
}

QList<ConfigLib *> ConfigLibSettingsWidget::librariesInGroup(int group, int excludedId) const
{
    QList<ConfigLib *> libs;
    if (m_command)
        for (ConfigLib *lib : m_command->journal().configLibs())
            if (lib->imageGroupNo() == group && lib->id() != excludedId)
                libs.append(lib);
    return libs;
}

// Counts the libraries in each image group and lowers task numbers that exceed the count. With
// groups 0, 0 and 1, m_taskCounts becomes 2, 2, 1, and a library in group 0 with task 3 is set to
// 2. Entries are in column order. If any library has no task, nothing is changed.
void ConfigLibSettingsWidget::updateTaskCounts(bool refresh)
{
    if (!m_command)
        return;
    const QMap<int, ConfigLib *> libs = m_command->journal().configLibs();
    std::map<int, int> perGroup;
    for (ConfigLib *lib : libs) {
        if (!lib->hasTask())
            return;
        ++perGroup[lib->imageGroupNo()];
    }
    m_libraryCount = libs.size();
    m_taskCounts.fill(0, m_libraryCount);
    int column = 0;
    for (ConfigLib *lib : libs) {
        const int count = perGroup[lib->imageGroupNo()];
        m_taskCounts[column] = count;
        if (count < lib->taskNo()) {
            lib->setValue(kTask, count, true);
            if (refresh)
                refreshColumn(column, lib);
        }
        ++column;
    }
}

QString ConfigLibSettingsWidget::codesText(ConfigLib *lib, const CodeList &codes) const
{
    return codesText(valuesOf(lib), codes);
}

// Joins the names of the enabled codes. A code counts as enabled when its value is a non-zero
// integer: with QR at "1" and DM at "0" the text is "QR". If none is enabled, the text says so. A
// value that is stored but empty counts as off and isn't replaced by the reader's.
QString ConfigLibSettingsWidget::codesText(const LibValues &values, const CodeList &codes) const
{
    QStringList names;
    for (const auto &code : codes) {
        // A code the library does not set reads as the reader's own value, as its popup shows it.
        QString value = QString::fromUtf8(values.value(code.first));
        if (!values.contains(code.first) && m_command) {
            QString range, def;
            m_command->values().getCmdValues(code.first, range, def, value, nullptr);
        }
        bool ok = false;
        const int v = value.toInt(&ok);
        if (ok && v != 0)
            names << code.second;
    }
    return names.isEmpty() ? tr_("#IDS_BarCodeIsDisable") : names.join(QLatin1Char(','));
}

// With the options "0:1|1:2", the value "1" gives "2"; a value without an option comes back
// unchanged.
QString ConfigLibSettingsWidget::valueToText(const QString &options, const QString &value)
{
    QVariantList list;
    parseStringList(options, &list);
    for (const QVariant &v : list) {
        const VXFeatureInfo f = v.value<VXFeatureInfo>();
        if (f.value == value)
            return f.text.toString();
    }
    return value;
}

// At level 2, gives all libraries that have a focus position the same one. Those without one, or
// with an empty one, stay as they are. Passing null for lib means the value came from the reader,
// so no library is skipped as the source.
void ConfigLibSettingsWidget::syncFocusPosition(const QString &value, ConfigLib *lib)
{
    if (!m_command || m_command->capabilities().incqfeLevel() != 2)
        return;
    for (ConfigLib *other : m_command->journal().configLibs()) {
        if (other == lib)
            continue;
        bool has = false;
        const QString current = libValue(other, kFocus, &has);
        if (!has || current.isEmpty() || current == value)
            continue;
        other->setValue(kFocus, value, true);
        refreshLib(other);
    }
}

// Refills a combo and keeps its selection where possible. If the target was library 2 and 2 now
// becomes the source, it is left out, and the first entry added stays current.
void ConfigLibSettingsWidget::fillCopyCombo(ComboBoxEx *combo, const QMap<int, QString> &names, int excludedId)
{
    if (!m_command)
        return;
    const QVariant remembered = combo->currentData();
    combo->clear();
    if (m_command->capabilities().isSupportMPCQL0() && excludedId != kCurrentConfigId) {
        combo->addItem(tr_("#IDS_CurrentConfigLib"), kCurrentConfigId);
        if (remembered.isValid() && remembered.toInt() == kCurrentConfigId)
            combo->setCurrentIndex(combo->count() - 1);
    }
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it.key() == excludedId)
            continue;
        combo->addItem(it.value(), it.key());
        if (remembered.isValid() && remembered.toInt() == it.key())
            combo->setCurrentIndex(combo->count() - 1);
    }
}

// Both names go into one arg() call, which fills the places in a single pass; chained calls would
// also replace a "%2" that happens to be part of the source name.
bool ConfigLibSettingsWidget::confirmCopy(const QString &source, const QString &target)
{
    // The target's settings are overwritten: asked first, naming both. The names are the
    // reader's: shown literally.
    const QString text = tr_("#IDS_ConfigLib_Copy_Tips").arg(source, target);
    // The box runs its own event loop, during which this widget can be destroyed; the guard turns
    // that case into a refusal.
    const QPointer<ConfigLibSettingsWidget> self(this);
    return WMessageBox::showPlainMessage(tr_("#IDS_Tips"), text, tr_("#IDS_OK|Cancel"), 350) == 1 && self;
}

// Handles three cases: reader to library, library to reader, and library to library. Invalid ids,
// as an empty combo gives them, and equal ids do nothing.
void ConfigLibSettingsWidget::copyLibrary(const QVariant &source, const QVariant &target)
{
    if (!m_command || !source.isValid() || !target.isValid() || source.toInt() == target.toInt())
        return;
    const int from = source.toInt(), to = target.toInt();
    if (from == kCurrentConfigId) {
        ConfigLib *lib = m_command->journal().configLib(to);
        if (!lib)
            return;
        // A null source stands for the reader's current settings.
        lib->assignFrom(nullptr, false);
        refreshLib(lib);
        // There is no source library here, so the focus position comes from the journal's edited
        // value.
        const QString focus = m_command->journal().getEditedValueString(kFocus);
        if (!focus.isEmpty())
            syncFocusPosition(focus, nullptr);
        emit OnSignalConfigLibEnable();
    } else if (to == kCurrentConfigId) {
        if (ConfigLib *lib = m_command->journal().configLib(from)) {
            lib->applyToDevice();
            emit OnSignalConfigLibEnable();
        }
    } else {
        ConfigLib *src = m_command->journal().configLib(from);
        ConfigLib *dst = m_command->journal().configLib(to);
        if (!src || !dst)
            return;
        dst->assignFrom(src, false);
        refreshLib(dst);
        bool has = false;
        const QString focus = libValue(src, kFocus, &has);
        // The source is skipped as the origin, and a target that already received the same focus
        // position is passed over as unchanged.
        if (has)
            syncFocusPosition(focus, src);
        emit OnSignalConfigLibEnable();
    }
}

// Stores "1" or "0", the same strings that refreshColumn() compares with the toggle's state.
void ConfigLibSettingsWidget::onToggleChanged(int libId, int row, bool on)
{
    if (m_command && row >= 0 && row < int(m_rows.size()))
        setLibValue(m_command->journal().configLib(libId), m_rows[size_t(row)]->key,
            on ? QStringLiteral("1") : QStringLiteral("0"));
}

void ConfigLibSettingsWidget::onNameButtonClicked(int libId, int, QPushButton *button)
{
    if (!m_command)
        return;
    ConfigLibRenameDlg dlg(m_command, libId);
    // exec() runs an event loop in which the connection or the library can go away. That is why
    // the command is tested again and the library is looked up after the dialog, not before it.
    if (dlg.exec() != QDialog::Accepted || !dlg.isNameChanged() || !m_command)
        return;
    ConfigLib *lib = m_command->journal().configLib(libId);
    if (!lib)
        return;
    setLibValue(lib, kName, dlg.newName());
    // Read back from the library, so the button shows the name that is actually stored, whatever
    // became of the typed one.
    button->setText(lib->name());
    button->setToolTip(lib->name().toHtmlEscaped());
}

void ConfigLibSettingsWidget::onCodesButtonClicked(int libId, int row, QPushButton *button)
{
    if (!m_command)
        return;
    const ConfigLibRow &r = *m_rows[size_t(row)];
    // The table's controls work on the frame's device: the dialog is a window of its own.
    TablePopupDlg dlg(VXDeviceContext::of(this));
    dlg.init(m_command, m_command->journal().configLib(libId), r.displayName, r.key);
    if (dlg.exec() != QDialog::Accepted || !m_command)
        return;
    ConfigLib *lib = m_command->journal().configLib(libId);
    if (!lib)
        return;
    // Each changed code goes through setLibValue() singly, so unchanged values are skipped and the
    // usual follow-up steps apply.
    const QMap<QString, QString> changed = dlg.changedValues();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        setLibValue(lib, it.key(), it.value());
    // Rebuilt from the library instead of the dialog, because the summary also covers codes that
    // were not changed.
    const QString text = codesText(lib, r.key == m_key1D ? m_codes1D : m_codes2D);
    button->setText(text);
    button->setToolTip(text.toHtmlEscaped());
}

void ConfigLibSettingsWidget::onLedButtonClicked(int libId, int row, QPushButton *button)
{
    if (!m_command)
        return;
    const ConfigLibRow &r = *m_rows[size_t(row)];
    bool has = false;
    const QString current = libValue(m_command->journal().configLib(libId), r.key, &has);
    // A library without this setting has nothing to edit, so no dialog opens.
    if (!has)
        return;
    LedPopupDlg dlg;
    dlg.command = m_command;
    dlg.value = current.toInt();
    dlg.options = r.values;
    dlg.key = r.key;
    dlg.init();
    dlg.setTitle(r.displayName);
    // Compared as numbers: a stored "03" that is left at 3 isn't rewritten as "3".
    if (dlg.exec() != QDialog::Accepted || !m_command || dlg.value == current.toInt())
        return;
    const QString text = QString::number(dlg.value);
    setLibValue(m_command->journal().configLib(libId), r.key, text);
    // The button shows the option's words, while the library stores the number.
    const QString shown = buttonText(r, text);
    button->setText(shown);
    button->setToolTip(shown.toHtmlEscaped());
}

void ConfigLibSettingsWidget::onPreImageButtonClicked(int libId, int row, QPushButton *button)
{
    if (!m_command)
        return;
    const ConfigLibRow &r = *m_rows[size_t(row)];
    bool has = false;
    const QString current = libValue(m_command->journal().configLib(libId), r.key, &has);
    if (!has)
        return;
    PreImagePopupDlg dlg;
    // The dialog works on the table that buildRows() loaded, so the names offered there match
    // those on the button.
    dlg.methods = &m_preImageMethods;
    dlg.command = m_command;
    dlg.value = current;
    dlg.init();
    dlg.setTitle(r.displayName);
    if (dlg.exec() != QDialog::Accepted || !m_command || dlg.value == current)
        return;
    setLibValue(m_command->journal().configLib(libId), r.key, dlg.value);
    const QString text = buttonText(r, dlg.value);
    button->setText(text);
    button->setToolTip(text.toHtmlEscaped());
}

// Receives edits from item cells; toggles and buttons have handlers of their own. Column and row
// are checked against m_columnIds and m_rows before use, and an item that is in no table gets
// column -1.
void ConfigLibSettingsWidget::on_tableWidget_itemChanged(QTableWidgetItem *item)
{
    if (!item || !m_command)
        return;
    const int column = item->tableWidget() ? item->column() : -1;
    if (column < 0 || column >= m_columnIds.size())
        return;
    ConfigLib *lib = m_command->journal().configLib(m_columnIds[column]);
    if (!lib)
        return;
    const int row = item->row();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const ConfigLibRow &r = *m_rows[size_t(row)];
    QString text = item->data(Qt::EditRole).toString();
    // Reverses cellText(): a combo cell holds the option's text, but the value is stored. In the
    // group row with "0:1|1:2", picking "2" stores "1". If two options share a text, the first one
    // wins; text that matches no option is passed on as it is, just as cellText() shows unknown
    // values raw.
    if (r.controlType == QLatin1String("ComboBox")) {
        QVariantList options;
        parseStringList(r.values, &options);
        for (const QVariant &v : options) {
            const VXFeatureInfo f = v.value<VXFeatureInfo>();
            if (f.text.toString() == text) {
                text = f.value;
                break;
            }
        }
    }
    setLibValue(lib, r.key, text);
}
