#pragma once

// The display settings of the vision image view (OK/NG border, custom colours, pen width,
// font size, pixel read-out format) and where the camera's image saver stores images. Both
// pages are stored on OK.

#include "studio_vision_global.h"
#include "wdialogex.h"

class ColorPickerButton;
class ComboBoxEx;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class ToggleButton;

class STUDIO_VISION_TEST_EXPORT VisionImageSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VisionImageSettingDlg(QWidget *parent = nullptr);
    ~VisionImageSettingDlg() override;

    bool onOk() override;

    QListWidget *menuList() const { return m_menuList; }
    QStackedWidget *pageStack() const { return m_pageStack; }
    ToggleButton *borderToggle() const { return m_borderToggle; }
    ToggleButton *customColorToggle() const { return m_customColorToggle; }
    QWidget *colorRow() const { return m_colorRow; }
    ColorPickerButton *okColorButton() const { return m_okColorButton; }
    ColorPickerButton *ngColorButton() const { return m_ngColorButton; }
    QSpinBox *fontSizeSpin() const { return m_fontSizeSpin; }
    QSpinBox *penWidthSpin() const { return m_penWidthSpin; }
    ComboBoxEx *colorFormatCombo() const { return m_colorFormatCombo; }
    QLineEdit *savePathEdit() const { return m_savePathEdit; }
    QSpinBox *diskLimitSpin() const { return m_diskLimitSpin; }
    QSpinBox *checkIntervalSpin() const { return m_checkIntervalSpin; }

public slots:
    void onMenuItemChanged(int index);
    void onBrowseSavePath();
    void onCustomColorToggled(bool checked);

private:
    void buildUi();
    QWidget *buildResultPage();
    QWidget *buildImageSavePage();
    bool saveImageSaverSettings();

    QListWidget *m_menuList = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    QWidget *m_resultPage = nullptr;
    ToggleButton *m_borderToggle = nullptr;
    ToggleButton *m_customColorToggle = nullptr;
    QWidget *m_colorRow = nullptr;
    ColorPickerButton *m_okColorButton = nullptr;
    ColorPickerButton *m_ngColorButton = nullptr;
    QSpinBox *m_fontSizeSpin = nullptr;
    QSpinBox *m_penWidthSpin = nullptr;
    ComboBoxEx *m_colorFormatCombo = nullptr;
    QWidget *m_imageSavePage = nullptr;
    QLineEdit *m_savePathEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QSpinBox *m_diskLimitSpin = nullptr;
    QSpinBox *m_checkIntervalSpin = nullptr;
};
