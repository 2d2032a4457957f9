#pragma once

// The module-size calculator: the length of a printed code and a count read off it give its
// module width in mil. Each symbology keeps its last inputs and result while the tool is open.

#include "studio_tools_global.h"

#include <QMetaType>
#include <QWidget>

class ComboBoxEx;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class VXBarcodeToolMil;

struct STRU_BARCODE_CALC_MIL
{
    double length = 0.0;
    int count = 0;
    double mil = 0.0;
    QString name;
    QString description;
    QString imagePath;
    QString lengthCaption;
    QString countCaption;
    bool hideCount = false;
    bool (VXBarcodeToolMil::*calcFunc)(STRU_BARCODE_CALC_MIL *) = nullptr;
};
using LPSTRU_BARCODE_CALC_MIL = STRU_BARCODE_CALC_MIL *;
Q_DECLARE_METATYPE(LPSTRU_BARCODE_CALC_MIL)

class STUDIO_TOOLS_TEST_EXPORT VXBarcodeToolMil : public QWidget
{
    Q_OBJECT
public:
    explicit VXBarcodeToolMil(QWidget *parent = nullptr);
    ~VXBarcodeToolMil() override;

    bool calcCode128(STRU_BARCODE_CALC_MIL *r);
    bool calcCode93(STRU_BARCODE_CALC_MIL *r);
    bool calcMatrix(STRU_BARCODE_CALC_MIL *r);
    bool calcEAN13(STRU_BARCODE_CALC_MIL *r);

    void onTypeChanged(int index);
    void onCalcClicked();
    STRU_BARCODE_CALC_MIL *currentRecord() const;
    const QList<STRU_BARCODE_CALC_MIL *> &records() const { return m_records; }
    // The folder of the pictures: "cn" for the language "zh_cn", else "en".
    static QString pictureFolder(const QString &language);

private:
    void buildForm();
    void init();
    void initBarcodeTypes();
    void showBarcodeType(STRU_BARCODE_CALC_MIL *r);
    void showResult(STRU_BARCODE_CALC_MIL *r);

    ComboBoxEx *m_type = nullptr;
    QDoubleSpinBox *m_number = nullptr;
    QDoubleSpinBox *m_len = nullptr;
    QPushButton *m_calc = nullptr;
    QLabel *m_labelType = nullptr, *m_labelNumber = nullptr, *m_labelLen = nullptr;
    QLabel *m_leftType = nullptr, *m_rightType = nullptr, *m_leftImage = nullptr, *m_rightImage = nullptr,
           *m_leftResult = nullptr, *m_rightResult = nullptr;
    const double m_milToMm;
    QList<STRU_BARCODE_CALC_MIL *> m_records;
};
