/*
 * Builds a two-page dialog, one page for how results are drawn and one for where and how much the
 * image saver stores. The controls are filled from the settings when the dialog is built and hold
 * the edits until onOk() writes them back. onOk() stores and announces the display settings first,
 * then hands over to saveImageSaverSettings(), whose answer it returns. Menu rows and stack pages
 * are paired by index, so both lists must keep the same order.
 */
#include "visionimagesettingdlg.h"

#include "colorpickerbutton.h"
#include "comboboxex.h"
#include "deviceimagesaver.h"
#include "spinboxex.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "visionlogging.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionsettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using VXText::tr_;

// Constructing the layout on the box installs it there and gives the box ownership, so callers
// only add rows.
QFormLayout *groupForm(QGroupBox *box)
{
    auto *form = new QFormLayout(box);
    form->setSpacing(10);
    form->setContentsMargins(14, 16, 14, 12);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    return form;
}

QVBoxLayout *pageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(16);
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// Takes a translation key, not text. The label wraps, so a long translation grows downwards
// instead of widening the page.
QLabel *hint(const char *key, QWidget *parent)
{
    auto *label = new QLabel(tr_(key), parent);
    label->setWordWrap(true);
    // Darker than the design's #848484, which reads too faintly on the page (contrast 3.4).
    label->setStyleSheet(QStringLiteral("font-size:12px; color:#666666;"));
    return label;
}

// The range is set here, before the caller sets a stored value; the default range of a spin box
// could cut off a large one.
SpinBoxEx *spin(int low, int high, int step, int width, QWidget *parent)
{
    auto *s = new SpinBoxEx(parent);
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setFixedSize(width, 30);
    return s;
}

// Used when no folder is stored. It only names the path; the folder is created by
// saveImageSaverSettings() if it is missing.
QString defaultSaveFolder()
{
    return VXConfig::instance()->dataPath() + QStringLiteral("/images");
}

} // namespace

VisionImageSettingDlg::VisionImageSettingDlg(QWidget *parent)
    : WDialogEx(parent)
{
    buildUi();
}

VisionImageSettingDlg::~VisionImageSettingDlg()
{
    // Only logs; the child widgets are deleted by their Qt parents.
    qCDebug(lcVision) << "VisionImageSettingDlg::~VisionImageSettingDlg()...";
}

void VisionImageSettingDlg::buildUi()
{
    initLayout();
    setFixedSize(720, 520);
    setTitle(tr_("#IDS_ImageParamSettings"));
    setFooterButtons(true, true, tr_("#IDS_OK"), tr_("#IDS_Cancel"));
    // With both flags off, Enter pressed in a field doesn't trigger OK. The cast skips this step
    // if the button is of another kind.
    if (auto *ok = qobject_cast<QPushButton *>(okButton())) {
        ok->setDefault(false);
        ok->setAutoDefault(false);
    }
    setStyleSheet(QStringLiteral(
        "QWidget{font-size:14px; color:#000000;}QLineEdit,QComboBox,SpinBoxEx{height:30px; max-height:30px;}"
        "QGroupBox{border:1px solid #d0d4dc; border-radius:2px; margin-top:10px; padding-top:8px; font-weight:bold;}"
        "QGroupBox::title{subcontrol-origin:margin; left:10px; padding:0 4px;}"));
    auto *main = new QHBoxLayout(contentWidget());
    main->setSpacing(6);
    main->setContentsMargins(3, 3, 3, 3);
    m_menuList = new QListWidget(contentWidget());
    m_menuList->setObjectName(QStringLiteral("menuList"));
    m_menuList->setFixedWidth(160);
    m_menuList->setIconSize(QSize(20, 20));
    // Clicking the menu leaves the keyboard focus where it was.
    m_menuList->setFocusPolicy(Qt::NoFocus);
    m_menuList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_menuList->setStyleSheet(QStringLiteral(
        "QListWidget{background:#f4f6fa; border:none; border-right:1px solid #d0d4dc; outline:none; font-size:14px;}"
        "QListWidget::item{height:42px; padding-left:18px;}"
        "QListWidget::item:hover{background:#e3e8f2; color:#0c3484;}"
        "QListWidget::item:selected{background:#0c3484; color:#ffffff; border-left:3px solid #1a479f;}"));
    // Row 0 must match the first page added to the stack and row 1 the second, because
    // onMenuItemChanged() uses the row as the page index.
    m_menuList->addItem(tr_("#IDS_Vision_ResultShow"));
    m_menuList->addItem(tr_("#IDS_Vision_ImageSave"));
    m_pageStack = new QStackedWidget(contentWidget());
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    m_pageStack->setContentsMargins(20, 16, 16, 16);
    // Both pages are built without a parent; addWidget() below makes the stack their owner.
    m_resultPage = buildResultPage();
    m_imageSavePage = buildImageSavePage();
    m_pageStack->addWidget(m_resultPage);
    m_pageStack->addWidget(m_imageSavePage);
    m_pageStack->setCurrentIndex(0);
    main->addWidget(m_menuList);
    main->addWidget(m_pageStack, 1);
    // Connected once both pages are in the stack, so any row change the handler sees, including
    // the selection of row 0 below, finds its page.
    connect(m_menuList, &QListWidget::currentRowChanged, this, &VisionImageSettingDlg::onMenuItemChanged);
    m_menuList->setCurrentRow(0);
}

// The groups sit inside a scroll area because the dialog's height is fixed and the contents may
// need more. The current settings are read while the controls are built.
QWidget *VisionImageSettingDlg::buildResultPage()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("resultPage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);
    VXVisionSettings *settings = VXVisionSettings::instance();
    // One label's text width serves as the minimum for all labels on this page, so the fields of
    // the separate forms line up. A longer translation can still widen its own form.
    const int labelWidth = page->fontMetrics().horizontalAdvance(tr_("#IDS_CustomColorSetting")) + 8;
    const auto label = [&](const char *key) {
        auto *l = new QLabel(tr_(key));
        l->setMinimumWidth(labelWidth);
        return l;
    };

    auto *colors = new QGroupBox(tr_("#IDS_ColorAndStyle"), page);
    QFormLayout *form = groupForm(colors);
    m_borderToggle = new ToggleButton(colors);
    m_borderToggle->setObjectName(QStringLiteral("borderToggle"));
    m_customColorToggle = new ToggleButton(colors);
    m_customColorToggle->setObjectName(QStringLiteral("customColorToggle"));
    for (ToggleButton *t : {m_borderToggle, m_customColorToggle}) {
        applyToggleButtonStyle(t);
        t->setFixedSize(72, 28);
    }
    m_borderToggle->setChecked(settings->showOKNGBorder());
    m_customColorToggle->setChecked(settings->customColor());
    form->addRow(label("#IDS_ShowResultBorder"), m_borderToggle);
    form->addRow(label("#IDS_CustomColorSetting"), m_customColorToggle);
    // Both colour rows share one container, so a single setVisible() shows or hides them. Hidden
    // pickers keep their colours, and onOk() stores those too.
    m_colorRow = new QWidget(colors);
    m_colorRow->setObjectName(QStringLiteral("colorRow"));
    auto *colorForm = new QFormLayout(m_colorRow);
    colorForm->setContentsMargins(0, 0, 0, 0);
    colorForm->setSpacing(10);
    m_okColorButton = new ColorPickerButton(m_colorRow);
    m_okColorButton->setObjectName(QStringLiteral("okColorButton"));
    m_ngColorButton = new ColorPickerButton(m_colorRow);
    m_ngColorButton->setObjectName(QStringLiteral("ngColorButton"));
    for (ColorPickerButton *b : {m_okColorButton, m_ngColorButton})
        b->setFixedSize(64, 30);
    m_okColorButton->setColor(settings->stateConfig(VXVisionSettings::OK).color);
    m_ngColorButton->setColor(settings->stateConfig(VXVisionSettings::NG).color);
    colorForm->addRow(label("#IDS_OKColor"), m_okColorButton);
    colorForm->addRow(label("#IDS_NGColor"), m_ngColorButton);
    form->addRow(m_colorRow);
    // Connected only after the toggle got its stored state, as the slot uses m_colorRow, which
    // didn't exist at that point. The line below therefore sets the initial visibility itself.
    connect(m_customColorToggle, &ToggleButton::checkedChanged, this, &VisionImageSettingDlg::onCustomColorToggled);
    m_colorRow->setVisible(settings->customColor());
    layout->addWidget(colors);

    auto *display = new QGroupBox(tr_("#IDS_DisplayParam"), page);
    QFormLayout *displayForm = groupForm(display);
    m_penWidthSpin = spin(1, 10, 1, 120, display);
    m_penWidthSpin->setObjectName(QStringLiteral("penWidthSpin"));
    m_penWidthSpin->setValue(settings->penWidth());
    m_fontSizeSpin = spin(6, 72, 1, 120, display);
    m_fontSizeSpin->setObjectName(QStringLiteral("fontSizeSpin"));
    m_fontSizeSpin->setValue(settings->fontSize());
    m_colorFormatCombo = new ComboBoxEx(display);
    m_colorFormatCombo->setObjectName(QStringLiteral("colorFormatCombo"));
    m_colorFormatCombo->setFixedSize(120, 30);
    // The format name is both the text and the item data; findData() looks up the stored name and
    // onOk() saves the data.
    for (const QString &f : {QStringLiteral("RGB"), QStringLiteral("HSV")})
        m_colorFormatCombo->addItem(f, f);
    const int current = m_colorFormatCombo->findData(settings->colorFormat());
    // findData() returns -1 for a name not in the list. RGB is then selected, and confirming the
    // dialog stores it.
    m_colorFormatCombo->setCurrentIndex(current >= 0 ? current : 0);
    displayForm->addRow(label("#IDS_BorderWidth"), m_penWidthSpin);
    displayForm->addRow(label("#IDS_FontSize"), m_fontSizeSpin);
    displayForm->addRow(label("#IDS_ColorFormat"), m_colorFormatCombo);
    layout->addWidget(display);
    layout->addStretch(1);
    // The scroll area takes ownership of the page, which had no parent until now.
    scroll->setWidget(page);
    return scroll;
}

QWidget *VisionImageSettingDlg::buildImageSavePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("imageSavePage"));
    QVBoxLayout *layout = pageLayout(page);
    VXSettings *settings = VXSettings::instance();
    auto *pathBox = new QGroupBox(tr_("#IDS_SavePath"), page);
    QFormLayout *form = groupForm(pathBox);
    auto *row = new QWidget(pathBox);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    QString folder = settings->value(QStringLiteral("savepath"), QStringLiteral("IMGSAVER"), QString()).toString();
    // An empty stored path is treated like a missing one, so the field starts out with a usable
    // folder name.
    if (folder.isEmpty())
        folder = defaultSaveFolder();
    m_savePathEdit = new QLineEdit(folder, row);
    m_savePathEdit->setObjectName(QStringLiteral("savePathEdit"));
    // The path can't be typed; it changes through onBrowseSavePath().
    m_savePathEdit->setReadOnly(true);
    // Qt shows a tooltip that looks like markup as rich text, so the path is escaped to keep a
    // tag-like folder name from being formatted.
    m_savePathEdit->setToolTip(folder.toHtmlEscaped());
    m_savePathEdit->setPlaceholderText(tr_("#IDS_SelectSaveImagePath_Tips"));
    m_savePathEdit->setMinimumWidth(280);
    m_browseButton = new QPushButton(tr_("#IDS_BrowseFolder"), row);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setCursor(Qt::PointingHandCursor);
    connect(m_browseButton, &QPushButton::clicked, this, &VisionImageSettingDlg::onBrowseSavePath);
    rowLayout->addWidget(m_savePathEdit, 1);
    rowLayout->addWidget(m_browseButton);
    form->addRow(new QLabel(tr_("#IDS_SaveFolder")), row);
    form->addRow(hint("#IDS_SaveFolderFromat_Tips", pathBox));
    layout->addWidget(pathBox);

    auto *disk = new QGroupBox(tr_("#IDS_DiskManager"), page);
    QFormLayout *diskForm = groupForm(disk);
    // In megabytes: from 100 up to 1048576, which is 1024 GB, in steps of 100. Without a stored
    // value it starts at 5120, or 5 GB.
    m_diskLimitSpin = spin(100, 1048576, 100, 140, disk);
    m_diskLimitSpin->setObjectName(QStringLiteral("diskLimitSpin"));
    m_diskLimitSpin->setValue(settings->value(QStringLiteral("disk_limit_mb"), QStringLiteral("IMGSAVER"), 5120).toInt());
    // In seconds: from 10 up to 86400, one day. The default of 300 is five minutes.
    m_checkIntervalSpin = spin(10, 86400, 10, 140, disk);
    m_checkIntervalSpin->setObjectName(QStringLiteral("checkIntervalSpin"));
    m_checkIntervalSpin->setValue(
        settings->value(QStringLiteral("check_interval_sec"), QStringLiteral("IMGSAVER"), 300).toInt());
    diskForm->addRow(new QLabel(tr_("#IDS_DiskLimitMb")), m_diskLimitSpin);
    diskForm->addRow(hint("#IDS_DiskLimitMb_Tips", disk));
    diskForm->addRow(new QLabel(tr_("#IDS_CheckIntervalSec")), m_checkIntervalSpin);
    diskForm->addRow(hint("#IDS_CheckIntervalSec_Tips", disk));
    layout->addWidget(disk);
    layout->addStretch(1);
    return page;
}

void VisionImageSettingDlg::onMenuItemChanged(int index)
{
    // Qt reports row -1 when no item is current; the page in view then stays.
    if (index >= 0 && index < m_pageStack->count())
        m_pageStack->setCurrentIndex(index);
}

void VisionImageSettingDlg::onCustomColorToggled(bool checked)
{
    m_colorRow->setVisible(checked);
}

void VisionImageSettingDlg::onBrowseSavePath()
{
    // Browsing starts at the folder now in the field, or at the home directory if it is empty.
    const QString start = m_savePathEdit->text().isEmpty() ? QDir::homePath() : m_savePathEdit->text();
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr_("#IDS_SelectImageSaveFolder_Tips"), start,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // Cancelling the chooser gives an empty string, and the old path is kept.
    if (chosen.isEmpty())
        return;
    // Changes just the field; the setting itself is written on OK.
    m_savePathEdit->setText(QDir::toNativeSeparators(chosen));
    m_savePathEdit->setToolTip(m_savePathEdit->text().toHtmlEscaped());
}

bool VisionImageSettingDlg::onOk()
{
    VXVisionSettings *settings = VXVisionSettings::instance();
    {
        // One notification for the whole dialog.
        const QSignalBlocker blocker(settings);
        settings->setShowOKNGBorder(m_borderToggle->isChecked());
        settings->setCustomColor(m_customColorToggle->isChecked());
        // The whole config is read, given the new colour and written back, so whatever else it
        // holds is kept.
        VXVisionSettings::StateConfig ok = settings->stateConfig(VXVisionSettings::OK);
        ok.color = m_okColorButton->color();
        settings->setStateConfig(VXVisionSettings::OK, ok);
        VXVisionSettings::StateConfig ng = settings->stateConfig(VXVisionSettings::NG);
        ng.color = m_ngColorButton->color();
        settings->setStateConfig(VXVisionSettings::NG, ng);
        settings->setPenWidth(m_penWidthSpin->value());
        settings->setFontSize(m_fontSizeSpin->value());
        settings->setColorFormat(m_colorFormatCombo->currentData().toString());
    }
    // Must come after the inner scope, since the blocker would swallow the signal. It is sent
    // before the folder check, so the display settings apply even when false is returned below.
    emit settings->settingChanged();
    return saveImageSaverSettings();
}

// All checks run before the first setValue(), so a refused input leaves the stored saver settings
// as they were. Each refusal shows a toast and returns false.
bool VisionImageSettingDlg::saveImageSaverSettings()
{
    // A path of nothing but spaces becomes empty here and is refused.
    const QString folder = m_savePathEdit->text().trimmed();
    if (folder.isEmpty()) {
        ToastLabel::toast(this, tr_("#IDS_SaveFolderEmpty_Tips"), 3000, 12);
        return false;
    }
    // mkpath() also creates missing parent folders, so the default folder needs no preparation. It
    // fails where the user may not write, for example.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        ToastLabel::toast(this, tr_("#IDS_SaveFolderCreateFail_Tips"), 3000, 12);
        return false;
    }
    if (m_diskLimitSpin->value() == 0 || m_checkIntervalSpin->value() == 0) {
        ToastLabel::toast(this, tr_("#IDS_CheckIntervalError_Tips"), 3000, 12);
        return false;
    }
    VXSettings *settings = VXSettings::instance();
    // The argument order differs from reading: setValue() takes key, value, group, while value()
    // takes key, group, default.
    settings->setValue(QStringLiteral("savepath"), folder, QStringLiteral("IMGSAVER"));
    settings->setValue(QStringLiteral("disk_limit_mb"), quint64(m_diskLimitSpin->value()), QStringLiteral("IMGSAVER"));
    settings->setValue(QStringLiteral("check_interval_sec"), uint(m_checkIntervalSpin->value()),
                       QStringLiteral("IMGSAVER"));
    // Sent after all three values are stored, so a listener that reads them again gets the
    // complete new set.
    ImageSaverConfigNotifier::instance()->notifySettingsChanged();
    return true;
}
