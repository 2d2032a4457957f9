#pragma once

#include "studio_imageview_global.h"

// The parameters with which the studio asks the reader for images: size, interval, type,
// ratio, format, quality, preprocessing and the position switch. Only what the reader
// announced is offered; OK stores the choice in "IMGGET" and reloads every logged-in device.

#include "wdialogex.h"

#include <QPointer>

class ComboBoxEx;
class QLineEdit;
class SpinBoxEx;
class VXDeviceCommand;

class STUDIO_IMAGEVIEW_TEST_EXPORT GetImageSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit GetImageSettingDlg(QPointer<VXDeviceCommand> command, QWidget *parent = nullptr);
    ~GetImageSettingDlg() override;

    void init();
    bool onOk() override;

    QLineEdit *resolutionEdit() const { return m_resolution; }
    SpinBoxEx *intervalSpin() const { return m_interval; }
    ComboBoxEx *typeCombo() const { return m_type; }
    ComboBoxEx *ratioCombo() const { return m_ratio; }
    ComboBoxEx *formatCombo() const { return m_format; }
    ComboBoxEx *qualityCombo() const { return m_quality; }
    ComboBoxEx *preproCombo() const { return m_prepro; }
    ComboBoxEx *positionCombo() const { return m_position; }
    QWidget *qualityRow() const { return m_qualityRow; }
    QWidget *preproRow() const { return m_preproRow; }
    QWidget *positionRow() const { return m_positionRow; }
    // How often the format and quality lists were refilled for a change into or out of
    // type "255".
    int typeRefills() const { return m_refills; }

private:
    void fill();
    void fillCombo(ComboBoxEx *combo, const QString &key, const QStringList &values, const QString &current);
    void onTypeChanged(int index);
    void onFormatChanged(int index);
    void onPositionChanged(int index);
    void fitHeight();

    QPointer<VXDeviceCommand> m_command;
    QString m_lastType = QStringLiteral("0");
    QLineEdit *m_resolution = nullptr;
    SpinBoxEx *m_interval = nullptr;
    ComboBoxEx *m_type = nullptr, *m_ratio = nullptr, *m_format = nullptr, *m_quality = nullptr,
               *m_prepro = nullptr, *m_position = nullptr;
    QWidget *m_qualityRow = nullptr, *m_preproRow = nullptr, *m_positionRow = nullptr;
    int m_refills = 0;
};
