/*
 * Works out the module size of a barcode, in mil, from its printed length in millimetres and a
 * count of its elements. One record per barcode type holds the captions, the picture, the last
 * input and result, and a pointer to the method that calculates it. The combo box carries these
 * records as item data, so choosing a type shows its record, and the button writes the input into
 * the record, runs its method and shows the result.
 */
#include "vxbarcodetoolmil.h"

#include "comboboxex.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using VXText::tr_;
} // namespace

// One mil is a thousandth of an inch, 0.0254 mm; the calculations divide by this factor to get
// from millimetres to mil.
VXBarcodeToolMil::VXBarcodeToolMil(QWidget *parent)
    : QWidget(parent)
    , m_milToMm(0.0254)
{
    qRegisterMetaType<LPSTRU_BARCODE_CALC_MIL>("LPSTRU_BARCODE_CALC_MIL");
    setObjectName(QStringLiteral("VXBarcodeToolMil"));
    buildForm();
    init();
}

// The combo box holds bare pointers to the records and does not free them; m_records owns them.
VXBarcodeToolMil::~VXBarcodeToolMil() { qDeleteAll(m_records); }

// Creates the widgets with their object names and places them; texts, ranges and signals follow in
// init, which therefore has to run afterwards.
void VXBarcodeToolMil::buildForm()
{
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_labelType = label("label_TYPE_SELECT");
    m_type = new ComboBoxEx(this);
    m_type->setObjectName(QStringLiteral("comboBox_TYPE_SELECT"));
    m_labelNumber = label("label_Number");
    m_number = new QDoubleSpinBox(this);
    m_number->setObjectName(QStringLiteral("doubleSpinBox_Number"));
    m_labelLen = label("label_LEN");
    m_len = new QDoubleSpinBox(this);
    m_len->setObjectName(QStringLiteral("doubleSpinBox_LEN"));
    m_calc = new QPushButton(this);
    m_calc->setObjectName(QStringLiteral("pushButton_CALC"));
    m_calc->setMinimumHeight(30);
    grid->addWidget(m_labelType, 0, 0);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(m_labelNumber, 0, 2);
    grid->addWidget(m_number, 0, 3);
    grid->addWidget(m_labelLen, 1, 0);
    grid->addWidget(m_len, 1, 1);
    grid->addWidget(m_calc, 1, 3);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    lay->addLayout(grid);
    lay->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *results = new QGridLayout;
    results->setObjectName(QStringLiteral("gridLayout_2"));
    results->setSpacing(0);
    results->setColumnStretch(0, 1);
    results->setColumnStretch(1, 2);
    m_leftType = label("label_Left_Type");
    m_rightType = label("label_Right_Type");
    m_rightType->setWordWrap(true);
    m_leftImage = label("label_Left_Image");
    m_rightImage = label("label_Right_Image");
    m_rightImage->setMinimumSize(400, 300);
    m_rightImage->setAlignment(Qt::AlignCenter);
    m_leftResult = label("label_Left_Result");
    m_rightResult = label("label_Right_Result");
    // Descriptions and results are shown literally, so a character such as "<" is not taken as
    // markup.
    for (QLabel *l : {m_rightType, m_rightResult})
        l->setTextFormat(Qt::PlainText);
    results->addWidget(m_leftType, 0, 0);
    results->addWidget(m_rightType, 0, 1);
    results->addWidget(m_leftImage, 2, 0);
    results->addWidget(m_rightImage, 2, 1);
    results->addWidget(m_leftResult, 3, 0);
    results->addWidget(m_rightResult, 3, 1);
    lay->addLayout(results);
}

void VXBarcodeToolMil::init()
{
    // Runs before the signals are connected, so filling the combo box does not call onTypeChanged
    // for a half-built list.
    initBarcodeTypes();
    m_len->setDecimals(2);
    m_len->setRange(0, 9999);
    m_len->setValue(0);
    m_number->setDecimals(0);
    m_number->setRange(0, 9999);
    m_number->setValue(0);
    m_labelType->setText(tr_("#ID_TOOL_MIL12") + QLatin1Char(':'));
    m_labelLen->setText(tr_("#ID_TOOL_MIL13") + QLatin1Char(':'));
    m_labelNumber->setText(tr_("#ID_TOOL_MIL14") + QLatin1Char(':'));
    m_calc->setText(tr_("#ID_TOOL_TM6"));
    m_leftType->setText(tr_("#ID_TOOL_MIL16"));
    m_leftImage->setText(tr_("#ID_TOOL_MIL17"));
    m_leftResult->setText(tr_("#ID_TOOL_MIL15"));
    m_leftType->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0;border-top-left-radius:10; padding: 10px;"));
    m_rightType->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0; padding: 10px;color:#b00000;"));
    m_leftImage->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0; padding: 10px;"));
    m_rightImage->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0; padding: 10px;"));
    m_leftResult->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0; border-bottom-left-radius:10;padding: 10px;"));
    m_rightResult->setStyleSheet(QStringLiteral("border: 1px solid #F0F0F0;border-bottom-right-radius:10; padding: 10px;color:green;"));
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VXBarcodeToolMil::onTypeChanged);
    connect(m_calc, &QPushButton::clicked, this, [this] { onCalcClicked(); });
}

// Languages other than "zh_cn" share the English pictures.
QString VXBarcodeToolMil::pictureFolder(const QString &language)
{
    return language == QLatin1String("zh_cn") ? QStringLiteral("cn") : QStringLiteral("en");
}

void VXBarcodeToolMil::initBarcodeTypes()
{
    const QString folder = VXConfig::barcodeSettingDir() + QStringLiteral("/tool/")
                           + pictureFolder(VXSettings::instance()->language()) + QLatin1Char('/');
    struct Row
    {
        const char *name, *desc1, *desc2, *lenKey, *countKey;
        bool hide;
        // A member pointer lets each row name its own formula, so a new type needs a row here and,
        // if its geometry differs, one more method.
        bool (VXBarcodeToolMil::*f)(STRU_BARCODE_CALC_MIL *);
        const char *picture;
    };
    // The two matrix codes share one formula, as both are measured by modules along a side. EAN-13
    // hides the count because its width in modules is fixed.
    const Row rows[] = {
        {"Code 128", "#ID_TOOL_MIL1", nullptr, "#ID_TOOL_MIL2", "#ID_TOOL_MIL3", false, &VXBarcodeToolMil::calcCode128, "Code 128.png"},
        {"Code 93", "#ID_TOOL_MIL5", nullptr, "#ID_TOOL_MIL2", "#ID_TOOL_MIL3", false, &VXBarcodeToolMil::calcCode93, "Code93.png"},
        {"EAN-13", "#ID_TOOL_MIL6", nullptr, "#ID_TOOL_MIL2", "#ID_TOOL_MIL3", true, &VXBarcodeToolMil::calcEAN13, "EAN13.png"},
        {"QR Code", "#ID_TOOL_MIL7", "#ID_TOOL_MIL8", "#ID_TOOL_MIL9", "#ID_TOOL_MIL10", false, &VXBarcodeToolMil::calcMatrix, "QR.png"},
        {"Data Matrix", "#ID_TOOL_MIL7", "#ID_TOOL_MIL11", "#ID_TOOL_MIL9", "#ID_TOOL_MIL10", false, &VXBarcodeToolMil::calcMatrix, "DM.png"},
    };
    for (const Row &row : rows) {
        auto *r = new STRU_BARCODE_CALC_MIL;
        r->name = QLatin1String(row.name);
        // A second description goes on a line of its own; a null one leaves the first alone.
        r->description = row.desc2 ? QStringLiteral("%1\r\n%2").arg(tr_(row.desc1), tr_(row.desc2)) : tr_(row.desc1);
        r->lengthCaption = tr_(row.lenKey);
        r->countCaption = tr_(row.countKey);
        r->hideCount = row.hide;
        r->calcFunc = row.f;
        r->imagePath = folder + QLatin1String(row.picture);
        m_records.append(r);
        m_type->addItem(QIcon(), r->name, QVariant::fromValue<LPSTRU_BARCODE_CALC_MIL>(r));
    }
    m_type->setCurrentIndex(0);
    // Index 0 is already current after the first item is added and no handler is connected yet, so
    // the first record is shown by hand.
    showBarcodeType(currentRecord());
}

STRU_BARCODE_CALC_MIL *VXBarcodeToolMil::currentRecord() const
{
    return m_type->currentData().value<LPSTRU_BARCODE_CALC_MIL>();
}

// Restores the input last calculated for this type. Numbers typed but not calculated are not in
// the record, so switching type drops them.
void VXBarcodeToolMil::showBarcodeType(STRU_BARCODE_CALC_MIL *r)
{
    if (!r)
        return;
    m_labelLen->setText(r->lengthCaption + QLatin1Char(':'));
    m_labelNumber->setText(r->countCaption + QLatin1Char(':'));
    m_len->setValue(r->length);
    m_number->setValue(r->count);
    showResult(r);
    m_labelNumber->setVisible(!r->hideCount);
    m_number->setVisible(!r->hideCount);
}

void VXBarcodeToolMil::showResult(STRU_BARCODE_CALC_MIL *r)
{
    m_rightResult->setText(QStringLiteral("%1").arg(r->mil, 6, 'f', 6, QLatin1Char(' ')));
    m_rightType->setText(r->description);
    const QPixmap pm(r->imagePath);
    // Scaled to the minimum size, not the current one, so that the picture does not depend on how
    // far the layout has stretched the label. A picture that cannot be loaded clears the previous
    // one.
    m_rightImage->setPixmap(pm.isNull() ? QPixmap()
                                        : pm.scaled(m_rightImage->minimumSize(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
}

void VXBarcodeToolMil::onTypeChanged(int) { showBarcodeType(currentRecord()); }

void VXBarcodeToolMil::onCalcClicked()
{
    STRU_BARCODE_CALC_MIL *r = currentRecord();
    if (!r)
        return;
    // The formula reads its input from the record, so both fields are stored before the call.
    r->length = m_len->value();
    r->count = int(m_number->value());
    (this->*(r->calcFunc))(r);
    showResult(r);
}

bool VXBarcodeToolMil::calcCode128(STRU_BARCODE_CALC_MIL *r)
{
    // Eleven modules and three bars a character, plus a final bar of two modules. With 4 bars that
    // is 3 * 11 / 3 + 2 = 13 modules, so 16.51 mm gives 50 mil. A count below 1 gives 0.
    r->mil = r->count >= 1 ? r->length / ((double(r->count - 1) * 11.0 / 3.0 + 2.0) * m_milToMm) : 0.0;
    return true;
}

// With 4 bars the code is 3 * 9 / 3 + 1 = 10 modules wide, so 2.54 mm gives 10 mil.
bool VXBarcodeToolMil::calcCode93(STRU_BARCODE_CALC_MIL *r)
{
    // Nine modules a character, three bars each, and a one-module end bar.
    r->mil = r->count >= 1 ? r->length / ((double(r->count - 1) * 9.0 / 3.0 + 1.0) * m_milToMm) : 0.0;
    return true;
}

bool VXBarcodeToolMil::calcEAN13(STRU_BARCODE_CALC_MIL *r)
{
    // The symbol is 95 modules wide whatever its digits: 24.13 mm gives 10 mil.
    r->mil = r->length / (m_milToMm * 95.0);
    return true;
}

bool VXBarcodeToolMil::calcMatrix(STRU_BARCODE_CALC_MIL *r)
{
    // Returns before the division, leaving mil at its earlier value.
    if (r->count == 0)
        return false;
    // A side of 5.08 mm with 20 modules gives 0.254 mm a module, or 10 mil.
    r->mil = r->length / r->count / m_milToMm;
    return true;
}
