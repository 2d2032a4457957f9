#pragma once

// The data-format list of a settings page: shows the device's format text read-only until
// the list editor replaces it. The page empties it after the device cleared its formats.

#include "studio_dataformat_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

class QPlainTextEdit;

class STUDIO_DATAFORMAT_CONTROLS_EXPORT VXDataFormat : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    // The device's text as it stands, shown without reporting a change (invokable: the
    // group default button reaches it by name).
    Q_INVOKABLE void setRawValue(const QString &raw);
    QString rawValue() const { return m_raw; }

private:
    QPointer<QPlainTextEdit> m_view;
    QString m_raw;
};
