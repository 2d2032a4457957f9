/*
 * Helps choose a reader: from a device, barcode type, module size and mounting mode it works out
 * reading range, field widths, mounting height or number of devices. The constructor only lays out
 * the widgets; build loads the table, fills the lists and connects the signals. Changed inputs
 * refresh the working range, and the button refreshes it again before one of three calculations
 * chosen by the mounting mode. These share the depths in m_nearDepth and m_farDepth and the
 * device's farLimit, so updateWorkingRange has to run before them. Results go to the labels and to
 * the texts painted over the mounting picture.
 */
#include "vxquickselectiontool.h"

#include "comboboxex.h"
#include "setuplabel.h"
#include "vxbarcodetoolmildialog.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
using VXText::tr_;
QString num(int v) { return QString::number(v); }
const QColor kBlack(0, 0, 0, 255);
const QColor kRed(255, 0, 0, 255);
} // namespace

// Pointers to the widgets, gathered in one place. The widgets belong to their Qt parents, so
// deleting the Form frees the pointers and not the widgets.
struct VXQuickSelectionTool::Form
{
    QLabel *step[3] = {};
    QLabel *title[3] = {};
    QLabel *deviceCaption = nullptr, *codeTypeCaption = nullptr, *moduleSizeCaption = nullptr,
           *maxLengthCaption = nullptr, *mountingCaption = nullptr, *heightCaption = nullptr,
           *horizontalWidthCaption = nullptr, *verticalWidthCaption = nullptr;
    ComboBoxEx *deviceBox = nullptr, *codeTypeBox = nullptr, *mountingBox = nullptr;
    QDoubleSpinBox *moduleSizeBox = nullptr;
    QPushButton *moduleSizeButton = nullptr, *calculateButton = nullptr;
    QSpinBox *maxLengthBox = nullptr, *heightBox = nullptr, *horizontalWidthBox = nullptr,
             *verticalWidthBox = nullptr;
    QLabel *capOk = nullptr, *valOk = nullptr, *capHeight = nullptr, *valHeight = nullptr,
           *capCnt = nullptr, *valCnt = nullptr, *capH = nullptr, *valH = nullptr, *capV = nullptr,
           *valV = nullptr, *capNear = nullptr, *valNear = nullptr, *capFar = nullptr, *valFar = nullptr;
    QLabel *topTitle = nullptr, *devicePicture = nullptr;
};

VXQuickSelectionTool::VXQuickSelectionTool(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    setObjectName(QStringLiteral("VXQuickSelectionTool"));
    buildForm();
}

VXQuickSelectionTool::~VXQuickSelectionTool() { delete m_form; }

// Creates and places the widgets in three steps: device and code, mounting, results. Captions,
// ranges and signals are left to init, so until then the result fields show "/".
void VXQuickSelectionTool::buildForm()
{
    Form &f = *m_form;
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto *top = new QHBoxLayout(this);
    top->setObjectName(QStringLiteral("horizontalLayout_4"));
    auto *left = named(new QWidget(this), "widget");
    left->setMinimumWidth(300);
    left->setMaximumWidth(500);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setObjectName(QStringLiteral("verticalLayout"));
    leftLay->setSpacing(6);
    leftLay->setContentsMargins(0, 0, 0, 0);
    auto header = [&](int i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        f.step[i] = static_cast<QLabel *>(named(new QLabel(left), i == 0 ? "label_Step1" : i == 1 ? "label_Step2" : "label_Step3"));
        f.title[i] = static_cast<QLabel *>(named(new QLabel(left), i == 0 ? "label_Title1" : i == 1 ? "label_Title2" : "label_Title3"));
        f.step[i]->setMinimumHeight(33);
        f.title[i]->setMinimumHeight(33);
        f.title[i]->setAlignment(Qt::AlignCenter);
        row->addWidget(f.step[i]);
        row->addWidget(f.title[i], 1);
        leftLay->addLayout(row);
    };
    auto caption = [&](const char *name) {
        auto *l = static_cast<QLabel *>(named(new QLabel(left), name));
        l->setWordWrap(true);
        // Beside a 400-pixel picture column in an 840-pixel dialog the captions get what is left.
        l->setMinimumWidth(120);
        return l;
    };
    auto spin = [&](const char *name) { return static_cast<QSpinBox *>(named(new QSpinBox(left), name)); };
    auto combo = [&](const char *name) { return static_cast<ComboBoxEx *>(named(new ComboBoxEx(left), name)); };

    header(0);
    auto *g1 = new QGridLayout;
    f.deviceCaption = caption("label_Device");
    f.deviceBox = combo("comboBox_Device");
    g1->addWidget(f.deviceCaption, 0, 0);
    g1->addWidget(f.deviceBox, 0, 1, 1, 2);
    f.codeTypeCaption = caption("label_BarcodeType");
    f.codeTypeBox = combo("comboBox_BarcodeType");
    g1->addWidget(f.codeTypeCaption, 1, 0);
    g1->addWidget(f.codeTypeBox, 1, 1, 1, 2);
    f.moduleSizeCaption = caption("label_Mil");
    f.moduleSizeBox = static_cast<QDoubleSpinBox *>(named(new QDoubleSpinBox(left), "doubleSpinBox_Mil"));
    f.moduleSizeButton = static_cast<QPushButton *>(named(new QPushButton(left), "pushButton_Mil"));
    g1->addWidget(f.moduleSizeCaption, 2, 0);
    g1->addWidget(f.moduleSizeBox, 2, 1);
    g1->addWidget(f.moduleSizeButton, 2, 2);
    f.maxLengthCaption = caption("label_BarcodeMaxLen");
    f.maxLengthBox = spin("spinBox_BarcodeMaxLen");
    g1->addWidget(f.maxLengthCaption, 3, 0);
    g1->addWidget(f.maxLengthBox, 3, 1, 1, 2);
    leftLay->addLayout(g1);

    header(1);
    auto *g2 = new QGridLayout;
    f.mountingCaption = caption("label_Setup");
    f.mountingBox = combo("comboBox_Setup");
    f.mountingBox->setMaximumWidth(180);
    g2->addWidget(f.mountingCaption, 0, 0);
    g2->addWidget(f.mountingBox, 0, 1);
    // Names, captions and spin boxes are parallel arrays: entry i of each belongs to the same row.
    // Pointers to the Form members let the loop store each new widget directly in its field.
    const char *rows[][2] = {{"label_SetupHeight", "spinBox_SetupHeight"},
                             {"label_WidthN", "spinBox_WidthN"},
                             {"label_Width_M", "spinBox_Width_M"}};
    QLabel **caps[] = {&f.heightCaption, &f.horizontalWidthCaption, &f.verticalWidthCaption};
    QSpinBox **spins[] = {&f.heightBox, &f.horizontalWidthBox, &f.verticalWidthBox};
    for (int i = 0; i < 3; ++i) {
        *caps[i] = caption(rows[i][0]);
        *spins[i] = spin(rows[i][1]);
        (*spins[i])->setMaximumWidth(180);
        g2->addWidget(*caps[i], i + 1, 0);
        g2->addWidget(*spins[i], i + 1, 1);
    }
    f.calculateButton = static_cast<QPushButton *>(named(new QPushButton(left), "pushButton_Calc"));
    f.calculateButton->setMinimumSize(80, 30);
    g2->addWidget(f.calculateButton, 5, 2);
    leftLay->addLayout(g2);

    header(2);
    auto *g3 = new QGridLayout;
    const char *results[][2] = {{"label_Result_Cap_DeviceOK", "label_Result_DeviceOK"},
                                {"label_Result_Cap_INSTALL_HEIGHT", "label_Result_INSTALL_HEIGHT"},
                                {"label_Result_Cap_DeviceCnt", "label_Result_DeviceCnt"},
                                {"label_Result_Cap_horizontal", "label_Result_horizontal"},
                                {"label_Result_Cap_vertical", "label_Result_vertical"},
                                {"label_Result_Cap_NEAR", "label_Result_NEAR"},
                                {"label_Result_Cap_FAR", "label_Result_FAR"}};
    // The order must match the names above, and the loop bound of 7 has to change with them, or a
    // value would appear beside the wrong caption.
    QLabel **rc[] = {&f.capOk, &f.capHeight, &f.capCnt, &f.capH, &f.capV, &f.capNear, &f.capFar};
    QLabel **rv[] = {&f.valOk, &f.valHeight, &f.valCnt, &f.valH, &f.valV, &f.valNear, &f.valFar};
    for (int i = 0; i < 7; ++i) {
        *rc[i] = static_cast<QLabel *>(named(new QLabel(left), results[i][0]));
        (*rc[i])->setMinimumWidth(120);
        (*rc[i])->setWordWrap(true);
        *rv[i] = static_cast<QLabel *>(named(new QLabel(QStringLiteral("/"), left), results[i][1]));
        (*rv[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*rv[i])->setTextFormat(Qt::PlainText);
        g3->addWidget(*rc[i], i, 0, 1, 2);
        g3->addWidget(*rv[i], i, 2);
    }
    // The usable indicator is coloured markup of our own texts.
    f.valOk->setTextFormat(Qt::RichText);
    f.capOk->setText(QStringLiteral("设备是否可用:"));
    leftLay->addLayout(g3);
    leftLay->addStretch(1);
    top->addWidget(left);

    auto *right = named(new QWidget(this), "widget_Image");
    right->setMinimumWidth(400);
    auto *rightLay = new QVBoxLayout(right);
    f.topTitle = static_cast<QLabel *>(named(new QLabel(right), "label"));
    f.topTitle->setAlignment(Qt::AlignCenter);
    rightLay->addWidget(f.topTitle);
    f.devicePicture = static_cast<QLabel *>(named(new QLabel(QStringLiteral("TextLabel"), right), "label_Image_Device"));
    f.devicePicture->setFixedSize(260, 260);
    f.devicePicture->setAlignment(Qt::AlignCenter);
    rightLay->addWidget(f.devicePicture, 0, Qt::AlignHCenter);
    m_setup = static_cast<SetupLabel *>(named(new SetupLabel(right), "label_Image_Setup"));
    m_setup->setFixedSize(273, 300);
    rightLay->addWidget(m_setup, 0, Qt::AlignHCenter);
    rightLay->addStretch(1);
    top->addWidget(right, 1);
}

// Call once, after construction: a second call would connect the handlers again and run each
// twice. The device and type lists are filled before init connects their signals, so loading does
// not start calculations for a list still being filled.
void VXQuickSelectionTool::build()
{
    m_table.load();
    m_table.fillDeviceCombo(m_form->deviceBox);
    m_table.fillBarcodeTypeCombo(m_form->codeTypeBox);
    init();
    fillMountingTypes(MountAtHeight);
}

void VXQuickSelectionTool::init()
{
    Form &f = *m_form;
    const QString stepText = QStringLiteral("  ") + tr_("#ID_TOOL_STEP");
    const char *titles[] = {"#ID_TOOL_QUICK8", "#ID_TOOL_QUICK7", "#ID_TOOL_QUICK12"};
    for (int i = 0; i < 3; ++i) {
        f.step[i]->setText(stepText + QString::number(i + 1));
        f.title[i]->setText(tr_(titles[i]));
        f.step[i]->setStyleSheet(QStringLiteral(
            "QLabel {border-image: url(:/res/quickselection/step.png);background-repeat: stretch;color: white;font-size: 16px;border: none;padding: 0px;}"));
        f.title[i]->setStyleSheet(QStringLiteral(
            "QLabel {border-image: url(:/res/quickselection/title.png);background-repeat: stretch;color:black;font-size: 16px;border: none;padding: 0px;}"));
    }
    auto cap = [](QLabel *l, const char *key) { l->setText(tr_(key) + QLatin1Char(':')); };
    cap(f.deviceCaption, "#ID_TOOL_QUICK9");
    cap(f.codeTypeCaption, "#ID_TOOL_QUICK10");
    cap(f.moduleSizeCaption, "#ID_TOOL_QUICK11");
    cap(f.maxLengthCaption, "#ID_TOOL_QUICK27");
    cap(f.mountingCaption, "#ID_TOOL_QUICK23");
    cap(f.heightCaption, "#ID_TOOL_QUICK5");
    cap(f.horizontalWidthCaption, "#ID_TOOL_QUICK2");
    cap(f.verticalWidthCaption, "#ID_TOOL_QUICK3");
    f.calculateButton->setText(tr_("#ID_TOOL_TM6"));
    cap(f.capHeight, "#ID_TOOL_QUICK39");
    cap(f.capCnt, "#ID_TOOL_QUICK4");
    cap(f.capH, "#ID_TOOL_QUICK14");
    cap(f.capV, "#ID_TOOL_QUICK15");
    cap(f.capNear, "#ID_TOOL_QUICK16");
    cap(f.capFar, "#ID_TOOL_QUICK17");
    f.topTitle->setText(tr_("#ID_TOOL_TOPVIEW1"));

    // Ranges are set before values, since a spin box clamps to its current range: 300 would become
    // 99 under the default maximum. Both come before the connections, so the defaults set off no
    // handler.
    f.moduleSizeBox->setRange(0.0, 999999.0);
    f.moduleSizeBox->setDecimals(2);
    f.moduleSizeBox->setValue(10.0);
    for (QSpinBox *s : {f.maxLengthBox, f.heightBox, f.horizontalWidthBox, f.verticalWidthBox})
        s->setRange(0, 999999);
    f.maxLengthBox->setValue(5);
    f.heightBox->setValue(300);
    f.horizontalWidthBox->setValue(300);
    f.verticalWidthBox->setValue(400);
    m_setup->setPixmap(QPixmap(QStringLiteral(":/res/quickselection/topview.png")));
    m_setup->setScaledContents(true);

    connect(f.moduleSizeBox, &QDoubleSpinBox::textChanged, this, [this] { onModuleSizeChanged(); });
    connect(f.deviceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onDeviceChanged(); });
    connect(f.codeTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onBarcodeTypeChanged(); });
    connect(f.mountingBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onMountingChanged(); });
    connect(f.calculateButton, &QPushButton::clicked, this, [this] { onCalculate(); });

    // The mounting list depends on the chosen device, and the visible rows and the range depend on
    // the mounting mode, so the list is filled before the updates below.
    fillMountingTypes(MountAtHeight);
    updateInputVisibility();
    updateResultVisibility();
    updateWorkingRange();
    showDeviceImage();
    VXUIHelper::adjustComboPopupWidth(f.mountingBox);

    f.moduleSizeButton->setCursor(Qt::PointingHandCursor);
    f.moduleSizeButton->setFixedWidth(30);
    f.moduleSizeButton->setIcon(QIcon(QStringLiteral("://res/icon/help1.png")));
    f.moduleSizeButton->setToolTip(tr_("#ID_TOOL_QUICK31"));
    f.moduleSizeButton->setText(QString());
    connect(f.moduleSizeButton, &QPushButton::clicked, this, [this] { onModuleCalculator(); });
}

// Gives null when nothing is selected, as an empty item converts to no device; callers test for
// that. The pointer is not const because updateWorkingRange writes farLimit through it.
STRU_DEVICE_QUICK_INFO *VXQuickSelectionTool::currentDevice() const
{
    const QVariant v = m_form->deviceBox->currentData();
    return v.canConvert<LP_STRU_DEVICE_QUICK_INFO>() ? v.value<LP_STRU_DEVICE_QUICK_INFO>() : nullptr;
}

STRU_BARCODE_TYPE_INFO *VXQuickSelectionTool::currentBarcodeType() const
{
    const QVariant v = m_form->codeTypeBox->currentData();
    return v.canConvert<LP_STRU_BARCODE_TYPE_INFO>() ? v.value<LP_STRU_BARCODE_TYPE_INFO>() : nullptr;
}

// Gives 0 while the list is empty, which happens for a moment whenever fillMountingTypes refills
// it.
int VXQuickSelectionTool::mountingType() const
{
    return m_form->mountingBox->count() == 0 ? 0 : m_form->mountingBox->currentData().toInt();
}

// Rebuilds the modes the current device supports and selects the preferred one if it is still
// there. Signals stay live during the refill, so onMountingChanged can run while the list is empty
// or incomplete and has to cope with that.
void VXQuickSelectionTool::fillMountingTypes(int preferred)
{
    const STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!dev)
        return;
    ComboBoxEx *c = m_form->mountingBox;
    c->clear();
    c->addItem(QIcon(), tr_("#ID_TOOL_QUICK24"), int(MountAtHeight));
    if (dev->LiquidLens)
        c->addItem(QIcon(), tr_("#ID_TOOL_QUICK25"), int(MountFromFieldOfView));
    c->addItem(QIcon(), tr_("#ID_TOOL_QUICK26"), int(MountMultiDevice));
    // If a liquid-lens device was in field-of-view mode and the new device lacks the lens, the
    // search gives -1 and the last of the two remaining entries, the multi-device mode, is chosen.
    const int at = c->findData(preferred);
    c->setCurrentIndex(at >= 0 ? at : c->count() - 1);
}

void VXQuickSelectionTool::setRowVisible(QWidget *caption, QWidget *field, bool on)
{
    caption->setVisible(on);
    field->setVisible(on);
}

void VXQuickSelectionTool::updateInputVisibility()
{
    Form &f = *m_form;
    const int type = mountingType();
    // An empty list leaves the rows as they were, so a refill does not make them flicker through a
    // wrong state.
    if (type < MountAtHeight || type > MountMultiDevice)
        return;
    // The code length matters just for overlapping devices, the height is an input except where it
    // is the result, and the field widths are needed in the two modes that start from an area to
    // cover.
    setRowVisible(f.maxLengthCaption, f.maxLengthBox, type == MountMultiDevice);
    setRowVisible(f.heightCaption, f.heightBox, type != MountFromFieldOfView);
    setRowVisible(f.horizontalWidthCaption, f.horizontalWidthBox, type != MountAtHeight);
    setRowVisible(f.verticalWidthCaption, f.verticalWidthBox, type != MountAtHeight);
    // A failed calculation may have hidden these rows; a change of mode brings them back.
    setFieldWidthResultsVisible(true);
}

void VXQuickSelectionTool::updateResultVisibility()
{
    Form &f = *m_form;
    const STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!dev)
        return;
    const int type = mountingType();
    if (type >= MountAtHeight && type <= MountMultiDevice) {
        setRowVisible(f.maxLengthCaption, f.maxLengthBox, type == MountMultiDevice);
        setRowVisible(f.capHeight, f.valHeight, type == MountFromFieldOfView);
        setRowVisible(f.capCnt, f.valCnt, type == MountMultiDevice);
        // Indexed by mode less one, so the keys must stay in the order of the mounting modes, and
        // a new mode needs a key here as well as a wider range check.
        const char *keys[] = {"#ID_TOOL_QUICK35", "#ID_TOOL_QUICK36", "#ID_TOOL_QUICK13"};
        setUsableCaption(tr_(keys[type - 1]));
    }
    // Near and far depths are computed for devices without a liquid lens; for the others the rows
    // would show figures that do not belong to them.
    setDepthResultsVisible(!dev->LiquidLens);
}

// Resets the calculated fields to "/" but shows the current depths, so call it after
// updateWorkingRange, or it shows those of the previous input.
void VXQuickSelectionTool::showResults()
{
    Form &f = *m_form;
    f.valH->setText(QStringLiteral("/"));
    f.valV->setText(QStringLiteral("/"));
    f.valCnt->setText(QStringLiteral("/"));
    f.valNear->setText(num(m_nearDepth));
    f.valFar->setText(num(m_farDepth));
    setUsableText(m_usableText, kBlack);
}

void VXQuickSelectionTool::showDeviceImage()
{
    const STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!dev)
        return;
    QLabel *l = m_form->devicePicture;
    const QPixmap pm(VXConfig::barcodeSettingDir() + QStringLiteral("/tool/") + dev->image);
    // Removes the placeholder text, so a device whose picture cannot be loaded shows an empty
    // label.
    l->setText(QString());
    l->setPixmap(pm.isNull() ? QPixmap() : pm.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The label renders rich text for the sake of the colour, so the text is escaped: a "<" in a
// translation would otherwise be read as a tag.
void VXQuickSelectionTool::setUsableText(const QString &text, const QColor &colour)
{
    m_form->valOk->setText(QStringLiteral("<font color='%1'>%2</font>").arg(colour.name(), text.toHtmlEscaped()));
}

void VXQuickSelectionTool::setUsableCaption(const QString &text) { m_form->capOk->setText(text + QLatin1Char(':')); }

void VXQuickSelectionTool::setFieldWidthResultsVisible(bool on)
{
    setRowVisible(m_form->capH, m_form->valH, on);
    setRowVisible(m_form->capV, m_form->valV, on);
}

void VXQuickSelectionTool::setDepthResultsVisible(bool on)
{
    setRowVisible(m_form->capNear, m_form->valNear, on);
    setRowVisible(m_form->capFar, m_form->valFar, on);
}

void VXQuickSelectionTool::onModuleSizeChanged()
{
    resetResults();
    // While the user has the field emptied there is no module size to work with, so the range
    // waits for the next edit.
    if (!m_form->moduleSizeBox->text().isEmpty()) {
        updateWorkingRange();
        showResults();
    }
}

void VXQuickSelectionTool::onDeviceChanged()
{
    showDeviceImage();
    resetResults();
    // The previous choice survives when the new device offers it.
    const int before = mountingType();
    // The earlier mode has to be read before this call, which clears the list. The updates below
    // come after it because they depend on the mode that ends up selected.
    fillMountingTypes(before);
    updateInputVisibility();
    updateResultVisibility();
    updateWorkingRange();
    showResults();
}

void VXQuickSelectionTool::onBarcodeTypeChanged()
{
    resetResults();
    updateWorkingRange();
    showResults();
}

void VXQuickSelectionTool::onMountingChanged()
{
    // The verdict on show was reached for the former mode and does not hold for the new one.
    setUsableText(QStringLiteral("/"), kBlack);
    updateInputVisibility();
    updateResultVisibility();
}

// A separate aid: its result is not carried back, so the user enters the module size by hand.
void VXQuickSelectionTool::onModuleCalculator()
{
    VXBarcodeToolMilDialog dlg(nullptr);
    dlg.exec();
}

void VXQuickSelectionTool::repaintDiagram() { m_setup->update(); }

// Takes the vertical width first, while showFieldWidths takes the horizontal one first. Both are
// plain integers, so the compiler does not notice a swap.
void VXQuickSelectionTool::setDiagram(bool failed, int wv, int wh, const QString &heightText)
{
    m_setup->failed = failed;
    m_setup->verticalText = num(wv);
    m_setup->horizontalText = num(wh);
    m_setup->heightText = heightText;
    repaintDiagram();
}

void VXQuickSelectionTool::showFieldWidths(int wh, int wv)
{
    m_form->valH->setText(num(wh));
    m_form->valV->setText(num(wv));
}

// Finds the angles for height h, turns them into field widths and shows them. The horizontal angle
// is handed back because calcDeviceCount needs it for the reading distance. Where the table has no
// entry for h, aH keeps the caller's value and the vertical angle stays 0.
void VXQuickSelectionTool::showFieldWidthsAt(const STRU_DEVICE_QUICK_INFO *dev, int h, double &aH, int &wh, int &wv)
{
    double aV = 0.0;
    angleForDistance(dev->angleH, h, aH);
    angleForDistance(dev->angleV, h, aV);
    wh = m_table.calcFieldOfView(h, aH, dev->offset);
    wv = m_table.calcFieldOfView(h, aV, dev->offset);
    showFieldWidths(wh, wv);
}

QString VXQuickSelectionTool::outOfRangeText(int h, int limit)
{
    // A single arg call replaces all five markers in one pass, so a percent sign followed by a
    // digit inside a translation is not taken for another marker.
    return QStringLiteral("%1:%2mm%3%4mm\r\n%5")
        .arg(tr_("#ID_TOOL_QUICK32"), num(h), tr_("#ID_TOOL_QUICK33"), num(limit), tr_("#ID_TOOL_QUICK34"));
}

void VXQuickSelectionTool::clearDiagram()
{
    m_setup->failed = false;
    m_setup->verticalText.clear();
    m_setup->horizontalText.clear();
    m_setup->heightText.clear();
    repaintDiagram();
}

void VXQuickSelectionTool::message(const QString &text)
{
    WMessageBox::showPlainMessage(tr_("#IDS_Tips"), text, tr_("#IDS_MessageBox_OK"), 350, nullptr);
}

// Computes how far the device can read the current code and stores what the calculations need:
// farLimit in the device, and the two depths in this object for devices without a liquid lens.
// Returns the unclamped reading distance, or 0 without a device or type, in which case the stored
// values stay as they were.
int VXQuickSelectionTool::updateWorkingRange()
{
    STRU_BARCODE_TYPE_INFO *type = currentBarcodeType();
    STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!type || !dev)
        return 0;
    const int h = m_form->heightBox->value();
    const double mil = m_form->moduleSizeBox->value();
    const int n = m_form->horizontalWidthBox->value();
    double value = 0.0, coefficient = 0.0;
    dev->findBarcodeNode(type, value, coefficient);
    double angle = 0.0;
    // In field-of-view mode the height is still unknown, so the angle is looked up by the wanted
    // width; the other modes look it up by the mounting height.
    if (mountingType() == MountFromFieldOfView)
        angleForDistance(dev->angleViewH, n, angle);
    else
        angleForDistance(dev->angleH, h, angle);
    const int dist = m_table.calcMaxReadDistance(dev->width, mil, value, angle);
    // Keeps the limit within the device's own span. With min 100 and max 800, a distance of 50
    // becomes 100 and one of 1200 becomes 800; a max of 0 means no upper bound.
    dev->farLimit = std::max(dist, dev->min);
    if (dev->max != 0)
        dev->farLimit = std::min(dev->farLimit, dev->max);
    QString range;
    if (dev->LiquidLens) {
        range = QStringLiteral("%1[%2,%3]").arg(tr_("#ID_RANGE")).arg(dev->min).arg(dev->farLimit);
    } else {
        // The far depth also takes the reading distance, so dist has to be worked out first.
        m_nearDepth = m_table.calcNearDistance(dev->width, mil, dev->angeldistance, dev->distance, dev->focus,
                                               dev->aperture, coefficient);
        m_farDepth = m_table.calcFarDistance(dev->width, mil, dev->angeldistance, dev->distance, dev->focus,
                                             dev->aperture, coefficient, dist);
        range = QStringLiteral("%1[%2,%3]").arg(tr_("#ID_RANGE")).arg(m_nearDepth).arg(m_farDepth);
    }
    m_form->heightBox->setToolTip(range);
    m_setup->rangeText = range;
    repaintDiagram();
    return dist;
}

// Judges a given height: shows the field widths there and whether the height lies in the working
// range. Returns true for an unusable height too, because the diagram then shows the failure;
// false means that no device or type is selected and the diagram is to be cleared.
bool VXQuickSelectionTool::calcAtHeight()
{
    STRU_BARCODE_TYPE_INFO *type = currentBarcodeType();
    STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!type || !dev)
        return false;
    Form &f = *m_form;
    const int h = f.heightBox->value();
    double aH = 0.0;
    int wh = 0, wv = 0;
    showFieldWidthsAt(dev, h, aH, wh, wv);
    bool usable = false;
    int limit = 0;
    QString heightText;
    if (!dev->LiquidLens) {
        f.valNear->setText(num(m_nearDepth));
        f.valFar->setText(num(m_farDepth));
        // Both ends count as usable: with depths 200 and 500, heights 200 and 500 pass and 501
        // fails.
        usable = m_nearDepth <= h && h <= m_farDepth;
        limit = m_farDepth;
    } else {
        limit = dev->farLimit;
        if (dev->max > 0 && dev->max < limit)
            limit = dev->max;
        usable = dev->min <= h && h <= limit;
        heightText = num(h);
    }
    if (usable)
        setUsableText(tr_("#ID_TOOL_QUICK18"), kBlack);
    // Fields, verdict and diagram are set before the message is raised, so they already match it
    // when the user reads it.
    setDiagram(!usable, wv, wh, heightText);
    if (!usable) {
        setUsableText(tr_("#ID_TOOL_QUICK19"), kRed);
        message(outOfRangeText(h, limit));
    }
    return true;
}

// Works backwards from the wanted field, n by m, to the mounting height. The taller of the two
// axis requirements is compared with the reading distance: needing 400 and 550 with a distance of
// 500 fails and shows "550 > 500", while a distance of 600 succeeds with 550.
bool VXQuickSelectionTool::calcInstallHeight()
{
    STRU_BARCODE_TYPE_INFO *type = currentBarcodeType();
    STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!type || !dev)
        return false;
    Form &f = *m_form;
    const double mil = f.moduleSizeBox->value();
    const int n = f.horizontalWidthBox->value();
    const int m = f.verticalWidthBox->value();
    double aH = 0.0, aV = 0.0, value = 0.0, coefficient = 0.0;
    // These tables are keyed by field width, not by height as in showFieldWidthsAt, because the
    // height is what is being sought.
    angleForDistance(dev->angleViewH, n, aH);
    angleForDistance(dev->angleViewV, m, aV);
    dev->findBarcodeNode(type, value, coefficient);
    const int hReq = std::max(m_table.calcDistanceForFieldOfView(n, aH), m_table.calcDistanceForFieldOfView(m, aV));
    const int dist = m_table.calcMaxReadDistance(dev->width, mil, value, aH);
    // Beyond the reading distance the widths are worked out at that distance, the furthest the
    // device could be mounted.
    const int hUse = std::min(hReq, dist);
    const int wh = m_table.calcFieldOfView(hUse, aH, 0);
    const int wv = m_table.calcFieldOfView(hUse, aV, 0);
    showFieldWidths(wh, wv);
    if (hReq > dist) {
        // On failure this field shows the greatest possible height, not the required one, so the
        // caption below changes with it; the other branch has to set both again.
        f.valHeight->setText(num(dist));
        setDiagram(true, wv, wh, QStringLiteral("%1 > %2").arg(hReq).arg(dist));
        setUsableText(tr_("#ID_TOOL_QUICK19"), kRed);
        f.capHeight->setText(tr_("#ID_TOOL_QUICK37") + QLatin1Char(':'));
        setFieldWidthResultsVisible(false);
        message(QStringLiteral("%1:%2mm,%3:%4mm.\r\n%5")
                    .arg(tr_("#ID_TOOL_QUICK37"), num(dist), tr_("#ID_TOOL_QUICK29"), num(hReq), tr_("#ID_TOOL_QUICK30")));
    } else {
        // Undoes the hiding done by an earlier failure, as the mode need not have changed in
        // between.
        setFieldWidthResultsVisible(true);
        f.valHeight->setText(num(hReq));
        setDiagram(false, wv, wh, num(hReq));
        setUsableText(tr_("#ID_TOOL_QUICK18"), kBlack);
        f.capHeight->setText(tr_("#ID_TOOL_QUICK38") + QLatin1Char(':'));
    }
    return true;
}

// Counts the devices needed to cover an area of n by m from height h, with fields overlapping by
// the longest code length. An unusable height still yields a count for the hidden row and returns
// true; a missing selection or a field too narrow for the overlap returns false.
bool VXQuickSelectionTool::calcDeviceCount()
{
    STRU_BARCODE_TYPE_INFO *type = currentBarcodeType();
    STRU_DEVICE_QUICK_INFO *dev = currentDevice();
    if (!type || !dev)
        return false;
    Form &f = *m_form;
    const int h = f.heightBox->value();
    const double mil = f.moduleSizeBox->value();
    const int n = f.horizontalWidthBox->value();
    const int m = f.verticalWidthBox->value();
    const int l = f.maxLengthBox->value();
    double aH = 0.0, value = 0.0, coefficient = 0.0;
    int wh = 0, wv = 0;
    showFieldWidthsAt(dev, h, aH, wh, wv);
    dev->findBarcodeNode(type, value, coefficient);
    const int dist = m_table.calcMaxReadDistance(dev->width, mil, value, aH);
    QString text;
    bool usable = false;
    if (dev->LiquidLens) {
        usable = h <= dist;
        if (!usable)
            text = outOfRangeText(h, dist);
    } else {
        // The bounds are exclusive here: depths 200 and 500 accept 201 to 499. Equal or crossed
        // depths leave no range at all.
        usable = m_nearDepth < m_farDepth && m_nearDepth < h && h < m_farDepth;
        if (!usable)
            text = tr_("#ID_TOOL_QUICK30");
    }
    m_usableText = tr_(usable ? "#ID_TOOL_QUICK18" : "#ID_TOOL_QUICK19");
    setUsableText(m_usableText, usable ? kBlack : kRed);
    // These rows follow the verdict in both directions, so a good result brings back what a bad
    // one hid.
    setRowVisible(f.capCnt, f.valCnt, usable);
    setFieldWidthResultsVisible(usable);
    if (!dev->LiquidLens)
        setDepthResultsVisible(usable);

    // Along one axis: one field covers S when S <= W; beyond, the fields overlap by L so that
    // every barcode lies whole in one of them. A field no wider than L cannot overlap so.
    bool refused = false;
    auto cover = [&](int s, int w) {
        // A positive length that fits in one field gives 1. Testing this first means that a field
        // no wider than the overlap is still accepted when it covers the whole length.
        if (s <= w)
            return divideRoundUp(s, w);
        if (w <= l) {
            refused = true;
            return 0;
        }
        // The first field covers w and each further one adds w - l. For 1000 with fields of 300
        // and an overlap of 50 this is 950 / 250, rounded up to 4, which reach 300 + 3 * 250 =
        // 1050. The test above keeps the divisor positive.
        return divideRoundUp(s - l, w - l);
    };
    // Tries the device both ways round. For an area of 1000 by 400, fields of 300 by 200 and an
    // overlap of 50, the first way needs 4 * 3 = 12 and the turned one 7 * 2 = 14, so 12 is shown.
    const int c1 = cover(n, wh) * cover(m, wv);
    const int c2 = cover(n, wv) * cover(m, wh);
    // Tested before the count is written, since a refused axis contributes 0 and would pass for
    // the smallest number. The flag is shared by both orientations, so a refusal in one rejects
    // the calculation.
    if (refused) {
        message(tr_("#ID_TOOL_QUICK40"));
        return false;
    }
    f.valCnt->setText(num(std::min(c1, c2)));
    setDiagram(!usable, wv, wh, num(h));
    if (!text.isEmpty())
        message(text);
    return true;
}

// Runs the calculation for the current mounting mode. The range is refreshed first because the
// calculations read the stored depths and farLimit, and init connects no handler to the height and
// width boxes, so edits there have not reached those values yet.
void VXQuickSelectionTool::onCalculate()
{
    updateWorkingRange();
    bool ok = false;
    switch (mountingType()) {
    case MountAtHeight:
        ok = calcAtHeight();
        break;
    case MountFromFieldOfView:
        ok = calcInstallHeight();
        break;
    case MountMultiDevice:
        ok = calcDeviceCount();
        break;
    default:
        return;
    }
    // A calculation that could not be carried out must not leave the figures of an earlier one on
    // the picture.
    if (!ok)
        clearDiagram();
}
