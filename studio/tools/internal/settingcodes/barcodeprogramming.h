#pragma once

// The setting-code sheet: the setting changes of a device (or typed command text) as codes a
// reader scans to take them over, in a chosen symbology and size, printed or saved as PDF or
// HTML. Nothing is sent to a device.

#include "settingcodeencoder.h"
#include "studio_tools_global.h"
#include "wdialogex.h"

#include <QHash>
#include <QStringList>

class ComboBoxEx;
class MakeBarcodeWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SliderEx;
class SpinBoxEx;

class STUDIO_TOOLS_TEST_EXPORT BarcodeProgramming : public WDialogEx
{
    Q_OBJECT
public:
    explicit BarcodeProgramming(QWidget *parent = nullptr);

    QString productName;

    void addCommand(const QString &cmd, const QString &value);
    void clearCommands() { commandList.clear(); }
    void buildCodeList();

    const QStringList &commands() const { return commandList; }
    MakeBarcodeWidget *sheet() const { return sheetWidget; }
    QLineEdit *encodedData() const { return encodedDataEdit; }
    ComboBoxEx *codeTypes() const { return codeTypeBox; }
    QCheckBox *digitSplitting() const { return digEnableBox; }
    SpinBoxEx *digitMax() const { return digMaxSpin; }
    QPushButton *pdfOutput() const { return pdfButton; }
    QPushButton *htmlOutput() const { return wordButton; }
    QPushButton *printOutput() const { return printButton; }
    // Selects the code type by its value (the list's item data).
    void selectCodeType(int type);
    void setHeaderTexts(const QString &title, const QString &note);

public slots:
    void OnBtnClickPdf();
    void OnBtnClickWord();
    void OnBtnClickPrint();
    void onGenerate();

private:
    void onCodeTypeChanged();
    void applyRatio();
    void relayout();
    void setOutputsEnabled(bool on);
    void setHeaderLines();
    int currentType() const;
    int digitMaximum() const;
    bool addText(const QString &text);
    bool buildCode128Codes(int digMax);
    bool buildBatchCodes(int type);
    void addSplitCommandCodes(const QString &s);
    bool addDigitCodes(const QString &value);

    QLineEdit *encodedDataEdit = nullptr;
    ComboBoxEx *codeTypeBox = nullptr;
    SpinBoxEx *spacingSpin = nullptr;
    QLabel *spacingLabel = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLineEdit *noteEdit = nullptr;
    QCheckBox *digEnableBox = nullptr;
    QLabel *digMaxLabel = nullptr;
    SpinBoxEx *digMaxSpin = nullptr;
    MakeBarcodeWidget *sheetWidget = nullptr;
    SliderEx *hRatioSlider = nullptr;
    SliderEx *vRatioSlider = nullptr;
    SliderEx *ratioSlider = nullptr;
    QLabel *hRatioLabel = nullptr;
    QLabel *vRatioLabel = nullptr;
    QLabel *ratioLabel = nullptr;
    QCheckBox *captionBox = nullptr;
    QCheckBox *aboveBox = nullptr;
    QStringList commandList;
    // The Code 128 codes of the sheet being built, by text.
    QHash<QString, SettingCodeEntry> m_encoded;
    int maxBatchCodeLength = 512;
    QPushButton *pdfButton = nullptr;
    QPushButton *wordButton = nullptr;
    QPushButton *printButton = nullptr;
    bool m_notSplit = false;
};
