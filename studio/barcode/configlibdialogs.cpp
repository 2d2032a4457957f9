/*
 * Dialogs around configuration libraries: switching libraries on and off, renaming one, choosing
 * its codes from a table, and editing an LED or pre-image value. Each constructor calls initLayout
 * before content is placed in contentWidget(). The LED and pre-image popups read their input from
 * fields, which must be set before init(). The enable popup writes to the library at once, while
 * the others only keep their result in members such as m_newName, m_changedValues or value.
 */
#include "configlibdialogs.h"

#include "barcodelogging.h"
#include "configlib.h"
#include "devicecodec.h"
#include "ledbasepanel.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxtr.h"
#include "vxpreimagedlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using VXText::tr_;

// ---- enable popup ------------------------------------------------------------------------

ConfigLibEnableDlg::ConfigLibEnableDlg(QPointer<VXDeviceCommand> command, QWidget *parent)
    : WDialogEx(parent), m_command(command)
{
    initLayout();
    // Closing deletes the popup, so it has to be created with new, and no plain pointer to it may
    // be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose);
    setObjectName(QStringLiteral("ConfigLibEnableDlg"));
    if (!m_command)
        return;
    auto *grid = new QGridLayout(contentWidget());
    grid->setSpacing(Spacing);
    grid->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    int widest = 0, row = 0;
    // Adds one row per library and keeps the width of the widest, from which the dialog's fixed
    // width follows.
    for (ConfigLib *lib : m_command->journal().configLibs())
        widest = qMax(widest, addLibraryRow(grid, row++, lib));
    if (titleWidget())
        titleWidget()->hide();
    // The two outer margins and the gap between the columns use three of the four spacings; the
    // fourth is slack.
    setFixedWidth(widest + 4 * Spacing);
    // Counts at least one row, so the height limit does not drop to zero when there are no
    // libraries.
    setMaximumHeight((RowHeight + Spacing) * qMax(1, row));
    move(QCursor::pos());
}

ConfigLibEnableDlg::~ConfigLibEnableDlg()
{
    qCDebug(lcBarcode) << "ConfigLibEnableDlg::~ConfigLibEnableDlg";
}

int ConfigLibEnableDlg::addLibraryRow(QGridLayout *grid, int row, ConfigLib *lib)
{
    auto *label = new QLabel(contentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setText(lib->name());
    label->setStyleSheet(QStringLiteral("font-size:14px;"));
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(lib->name()) + 8);
    label->setMaximumHeight(RowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    auto *toggle = new ToggleButton;
    toggle->setObjectName(QStringLiteral("enable%1").arg(lib->id()));
    applyToggleButtonStyle(toggle);
    toggle->setFixedSize(SwitchWidth, RowHeight);
    toggle->setText(tr_("#IDS_Disable"), tr_("#IDS_Enable"));
    // Set before the signal is connected, so showing the present state is not handled as a toggle.
    toggle->setChecked(lib->isEnabled());
    grid->addWidget(toggle, row, 1, Qt::AlignRight);
    // The popup does not own the library, which may be deleted while the row is still on screen; a
    // toggle is then ignored.
    QPointer<ConfigLib> guarded(lib);
    connect(toggle, &ToggleButton::checkedChanged, this, [this, guarded](bool on) {
        if (guarded)
            onEnableToggled(guarded, on);
    });
    return label->width() + SwitchWidth;
}

void ConfigLibEnableDlg::onEnableToggled(ConfigLib *lib, bool on)
{
    lib->setValue(QStringLiteral("_Enable"), on ? 1 : 0, true);
    // The owner is called by method name, so it needs an invokable method of exactly this name
    // without arguments, but no particular class.
    if (owner)
        QMetaObject::invokeMethod(owner, "OnSignalConfigLibEnable");
}

bool ConfigLibEnableDlg::event(QEvent *e)
{
    // Clicking elsewhere closes, and so deletes, the popup.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
    // Deletion on close is deferred to the event loop, so the object still exists for this call.
    return WDialogEx::event(e);
}

// ---- rename dialog -----------------------------------------------------------------------

ConfigLibRenameDlg::ConfigLibRenameDlg(QPointer<VXDeviceCommand> command, int libId, QWidget *parent)
    : WDialogEx(parent), m_command(command), m_libId(libId)
{
    initLayout();
    setObjectName(QStringLiteral("ConfigLibRenameDlg"));
    // Both early returns come before the editor is made, and onOk refuses to accept while there is
    // none.
    if (!m_command)
        return;
    setTitle(tr_("#IDS_ChangeConfigName"));
    ConfigLib *lib = m_command->journal().configLib(libId);
    if (!lib)
        return;
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    m_currentName = lib->name();
    m_editor = new QLineEdit(contentWidget());
    m_editor->setObjectName(QStringLiteral("editName"));
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_editor->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
    // This limit counts characters, not bytes. A Chinese character takes two bytes in GBK, so 20
    // of them pass here but need 40 bytes; onTextChanged makes the byte check.
    m_editor->setMaxLength(MaxNameBytes);
    // Filled before the connection below, so the library's present name does not pass through
    // onTextChanged.
    m_editor->setText(m_currentName);
    connect(m_editor, &QLineEdit::textChanged, this, &ConfigLibRenameDlg::onTextChanged);
    v->addWidget(m_editor);
    setFooterButtons(true, true);
    setFixedWidth(300);
    setMaximumHeight(130);
    move(QCursor::pos());
}

void ConfigLibRenameDlg::onTextChanged(const QString &text)
{
    // The reader keeps 32 bytes of GBK: a name never grows past that while typing.
    if (toDeviceBytes(text).size() <= MaxNameBytes) {
        m_currentName = text;
        return;
    }
    // Puts the last accepted text back in place of one that is too long. Without the blocker,
    // setText would call this slot again.
    QSignalBlocker block(m_editor);
    m_editor->setText(m_currentName);
}

// Colons go before the trimming, so spaces that stood beside an outer colon go too: ": Lib 1"
// becomes "Lib 1".
QString ConfigLibRenameDlg::cleanName(const QString &text)
{
    QString name = text;
    name.remove(QLatin1Char(':'));
    return name.trimmed();
}

bool ConfigLibRenameDlg::nameExists(const QString &name) const
{
    if (!m_command)
        return false;
    const QMap<int, QString> names = m_command->journal().configLibNames();
    // The library's own entry is skipped, so confirming an unchanged name is no clash. The
    // comparison is exact, including upper and lower case.
    for (auto it = names.begin(); it != names.end(); ++it)
        if (it.key() != m_libId && it.value() == name)
            return true;
    return false;
}

// Returns false in every case, so that onOk can show the reason, move the focus to the editor and
// stay open in one statement.
bool ConfigLibRenameDlg::refuse(const char *key)
{
    ToastLabel::toast(this, tr_(key), 3000, 12);
    if (m_editor)
        m_editor->setFocus();
    return false;
}

bool ConfigLibRenameDlg::onOk()
{
    if (!m_editor)
        return false;
    // The checks work on the cleaned name, so a text of only colons and spaces counts as empty.
    // m_newName is set only after all of them pass.
    const QString name = cleanName(m_editor->text());
    if (name.isEmpty())
        return refuse("#IDS_ConfigNameIsEmpty");
    if (nameExists(name))
        return refuse("#IDS_ConfigNameIsExist");
    if (toDeviceBytes(name).size() > MaxNameBytes)
        return refuse("#IDS_ConfigNameTooLong");
    if (name != m_newName)
        m_nameChanged = true;
    m_newName = name;
    return true;
}

// ---- code-list popup ---------------------------------------------------------------------

TablePopupDlg::TablePopupDlg(VXPageDeviceLink *link, QWidget *parent) : VXPageDialog(link, parent)
{
    initLayout();
    setObjectName(QStringLiteral("TablePopupDlg"));
    setFixedWidth(350);
    setMaximumHeight(600);
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(2);
    v->setContentsMargins(1, 1, 1, 1);
    v->setAlignment(Qt::AlignTop);
    m_propertyWidget = new VXPropertyWidget;
    m_propertyWidget->setChangedTips(true);
    m_propertyWidget->setStyleSheet(QStringLiteral("border-radius:0px;"));
    connect(m_propertyWidget, &VXPropertyWidget::valueChanged, this, &TablePopupDlg::OnPropertyValueChanged);
    v->addWidget(m_propertyWidget);
    setFooterButtons(true, true);
}

TablePopupDlg::~TablePopupDlg()
{
    qCDebug(lcBarcode) << "TablePopupDlg::~TablePopupDlg()...";
}

// Accepts two keys: "_1DCode" opens page "1D" at a height of 600 and "_2DCode" opens page "2D" at
// 300. Any other key returns false, as do a null command, a null library and pages that fail to
// load.
bool TablePopupDlg::init(QPointer<VXDeviceCommand> command, ConfigLib *lib, const QString &title,
                         const QString &key)
{
    if (!command || !lib)
        return false;
    setTitle(title);
    QString pageId;
    int height = 0;
    if (key == QLatin1String("_1DCode")) {
        pageId = QStringLiteral("1D");
        height = 600;
    } else if (key == QLatin1String("_2DCode")) {
        pageId = QStringLiteral("2D");
        height = 300;
    } else {
        return false;
    }
    VXPropertyValue values;
    _tagVXPropertyInfo *info = command->pages().loadBarcodePages(
        QStringLiteral("ConfigLib Settings.xml"), &values, pageId, lib);
    if (!info)
        return false;
    for (_tagVXPropertyPage *page : info->pages)
        for (_tagVXPropertyGroup *group : page->groups) {
            if (group->id != pageId)
                continue;
            // Runs backwards because takeAt moves the later items down. Removing index 2 of 5
            // shifts 3 and 4, which have already been looked at. Each item leaves the list before
            // it is freed, so the list never holds a dead pointer.
            for (int i = group->items.size() - 1; i >= 0; --i)
                if (!command->values().isCmdSupported(group->items[i]->id))
                    delete group->items.takeAt(i);
        }
    m_propertyWidget->setProperty(info, values);
    setFixedHeight(height);
    return true;
}

void TablePopupDlg::OnPropertyValueChanged(QString changedId)
{
    if (!m_propertyWidget)
        return;
    QVariant v;
    // Keeps one entry per id, so a later change replaces the earlier one and ids the user did not
    // touch are absent.
    if (m_propertyWidget->getValue(changedId, v))
        m_changedValues.insert(changedId, v.toString());
}

// ---- LED popup ---------------------------------------------------------------------------

LedPopupDlg::LedPopupDlg(QWidget *parent) : WDialogEx(parent)
{
    initLayout();
    setObjectName(QStringLiteral("LedPopupDlg"));
}

// Without a command, or when no panel fits the type and model, the dialog stays without its panel
// and footer buttons.
void LedPopupDlg::init()
{
    if (!command)
        return;
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(4);
    v->setContentsMargins(8, 8, 8, 8);
    v->setAlignment(Qt::AlignTop);
    bool ok = false;
    int type = QString::fromLatin1(command->values().getOriginalValue(QStringLiteral("ILLTYP")))
                   .toInt(&ok);
    // A failed conversion returns 0, which could be read as a real type, so -1 marks it instead.
    if (!ok)
        type = -1;
    QString model;
    if (QPointer<VXDeviceConnector> c = command->connector())
        model = c->productName().toLower();
    bool showSelectAll = false;
    m_panel = LedBasePanel::createPanel(type, model, &showSelectAll);
    if (!m_panel)
        return;
    QVariantList optionList;
    parseStringList(options, &optionList);
    QStringList allowed;
    parseRangeList(command->values().getOriginalValueString(key), &allowed);
    // The options and the allowed values go in before initPanel builds from them, and the current
    // value is set once the panel has its size.
    m_panel->setOptions(optionList, allowed);
    m_panel->initPanel();
    v->addWidget(m_panel);
    const int h = m_panel->panelHeight();
    const int w = m_panel->widthForHeight(h);
    m_panel->setFixedSize(w, h);
    // Set before signal_change is connected, so loading the value does not run slot_change.
    m_panel->setLedValue(value);
    if (showSelectAll) {
        m_selectAllBox = new QCheckBox(tr_("#IDS_SelectAll"), contentWidget());
        m_selectAllBox->setObjectName(QStringLiteral("selectAll"));
        {
            QSignalBlocker block(m_selectAllBox);
            m_selectAllBox->setChecked(m_panel->isAllSelected());
        }
        connect(m_selectAllBox, &QCheckBox::clicked, m_panel, &LedBasePanel::selectAll);
        v->addWidget(m_selectAllBox);
    }
    connect(m_panel, &LedBasePanel::signal_change, this, &LedPopupDlg::slot_change);
    setFooterButtons(true, true);
    setFixedWidth(w + 20);
    // With a panel 200 high this allows 200 + 60 + 80 = 340, or 370 when the select-all box is
    // shown.
    setMaximumHeight(h + 60 + (m_selectAllBox ? 30 : 0) + 80);
    setStyleSheet(QStringLiteral("QWidget{font-size:14px;}"));
}

void LedPopupDlg::slot_change(int nValue)
{
    // Keeps the field up to date while the popup is open, so the caller can read the result from
    // it. The box then follows the panel with its signals blocked.
    value = nValue;
    if (m_selectAllBox && m_panel) {
        QSignalBlocker block(m_selectAllBox);
        m_selectAllBox->setChecked(m_panel->isAllSelected());
    }
}

// ---- pre-image popup ---------------------------------------------------------------------

PreImagePopupDlg::PreImagePopupDlg(QWidget *parent) : WDialogEx(parent)
{
    initLayout();
    setObjectName(QStringLiteral("PreImagePopupDlg"));
}

void PreImagePopupDlg::init()
{
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setSpacing(4);
    v->setContentsMargins(8, 8, 8, 8);
    v->setAlignment(Qt::AlignTop);
    m_editor = new VXPreImageDlg(command, methods);
    v->addWidget(m_editor);
    // Set before the connection below, so loading the value is not reported back as a change.
    m_editor->setValue(value);
    connect(m_editor, &VXPreImageDlg::signal_change, this, &PreImagePopupDlg::slot_change);
    setFooterButtons(true, true);
    // The width and height read below are meaningful only after the editor has taken its preferred
    // size. An editor 200 wide gives 260 + 20 = 280, one 400 wide gives 420.
    m_editor->adjustSize();
    setFixedWidth(qMax(m_editor->width(), 260) + 20);
    setMaximumHeight(m_editor->height() + 60 + 100);
}

void PreImagePopupDlg::slot_change(QString strValue) { value = strValue; }
