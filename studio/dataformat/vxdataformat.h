#pragma once
// The data-format control of a settings page ("DATAFORMAT"): a Setting button that opens
// the list dialog; its value is the device-form list. Inside the barcode-reader frame it
// reads the reader's own texts from the command model and shows the pending "DFMADD" edit.

#include "studio_dataformat_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include <QPushButton>
class VXDeviceCommand;

class STUDIO_DATAFORMAT_CONTROLS_EXPORT VXDataFormat : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXDataFormat(QObject *parent = nullptr);
    ~VXDataFormat() override;

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;

    // Replaces the value without notification (invokable: the group default button reaches
    // it by name).
    Q_INVOKABLE void setRawValue(const QString &raw);
    QString rawValue() const { return m_value; }
    QString slotListText() const { return m_slotList; }
    QString editContext() const { return m_context; }
    QPushButton *settingButton() const { return m_button; }

    // One entry per data-format number, the last of each, in number order.
    static QString normalizedFormats(const QString &list);

public slots:
    void openListDialog();

private:
    bool inFrame() const { return m_context == QLatin1String("BCodeEdit"); }

    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
    QString m_slotList;
    QString m_value;
    QString m_context;
    QPointer<VXDeviceCommand> m_command;
};
