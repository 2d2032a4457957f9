#pragma once
// The driving-licence output control of a settings page ("LICENSECODE"): the advanced and
// extract switches, the field picker, a Clear button and the chosen fields; it always edits
// the reader setting "DLPSET".

#include "licensecodec.h"
#include "studio_dataformat_controls_global.h"
#include "vxcontrolbase.h"
#include "vxdevicecommandtypes.h"

#include <QPointer>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

class STUDIO_DATAFORMAT_CONTROLS_TEST_EXPORT VXLicenseCode : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXLicenseCode(QObject *parent = nullptr);
    ~VXLicenseCode() override;

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;

    void updateValue(bool notify);
    void initFieldTables() { m_tables.init(); }
    QString encodeValue(const LicenseCodeSelection &selection, const QString &extra, bool advanced, bool extract) const
    {
        return LicenseCodeTables::encodeValue(selection, extra, advanced, extract);
    }
    // Refills the selection and sets the switches whose blocks it reads.
    bool decodeValue(const QString &text);
    void appendEntryByCode(int kind, int code);

    int maxLength() const { return m_maxLength; }
    QString valueText() const { return m_value; }
    const LicenseCodeSelection &selection() const { return m_selection; }
    LicenseCodeTables &tables() { return m_tables; }
    QListWidget *listWidget() const { return m_list; }
    QCheckBox *advancedBox() const { return m_ckbAdvanced; }
    QCheckBox *extractBox() const { return m_ckbExtract; }
    QPushButton *infoButton() const { return m_btnInfo; }
    QPushButton *clearButton() const { return m_btnClear; }

public slots:
    void clearFields();

private slots:
    void onBtnLicenseCodeInfo();
    void ckbAdvancedChanged();
    void ckbExtractChanged();

private:
    static VXJobResult clearDeviceJob(VXDeviceCommandPtr command);
    static void onClearDeviceResult(QPointer<VXLicenseCode> control, VXDeviceCommandPtr command,
                                    const VXJobResult &result);
    void refillList();
    void resetSelection();
    // barcodeFrame: the device is edited in the barcode frame (or a tool acting as one).
    bool liveCommand(bool *barcodeFrame, QPointer<VXDeviceCommand> *command) const;

    QPointer<QWidget> m_container;
    QPointer<QListWidget> m_list;
    QPointer<QCheckBox> m_ckbAdvanced;
    QPointer<QCheckBox> m_ckbExtract;
    QPointer<QPushButton> m_btnInfo;
    QPointer<QPushButton> m_btnClear;
    LicenseCodeTables m_tables;
    int m_maxLength = 500;
    QString m_value;
    LicenseCodeSelection m_selection;
};
