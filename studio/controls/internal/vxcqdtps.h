#pragma once

// "CQDTPS": the print-quality grading setting. The device holds it as hex of a JSON object
// (sections of numbers, strings and inner objects); the control shows one ordinary control
// per value, from the device's "CQDTPS" page with the grading panels in it, and writes the
// JSON back in the shape and member order of the device's current answer.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxcqdtpspages.h"
#include "vxcqdtpsvalue.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>


class STUDIO_CONTROLS_TEST_EXPORT CQDTPSWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CQDTPSWidget(QWidget *parent = nullptr);

    void init(const QString &id);
    void setValue(const QVariant &value, bool asStored);
    QString buildValue() const;
    void applyValues(const _tagCQDTPSValue &doc, bool asStored);
    QString valueText() const { return m_value; }
    // Without a readable current answer nothing can be written in the device's shape.
    bool isReadOnly() const { return m_readOnly; }
    CQDTPSPropertyWidget *propertyWidget() const { return m_property; }
    const _tagCQDTPSValue &currentDocument() const { return m_current; }

signals:
    void valueChanged();

public slots:
    void OnPropertyValueChanged(QString changedId);

private:
    QPointer<CQDTPSPropertyWidget> m_property;
    _tagCQDTPSValue m_range;
    _tagCQDTPSValue m_current;
    _tagCQDTPSValue m_defaults;
    QMap<QString, QString> m_returnTypes;
    QString m_value;
    bool m_readOnly = false;
};

class STUDIO_CONTROLS_TEST_EXPORT VXCQDTPS : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXCQDTPS(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override { return value(); }
    void restoreValue(bool notify) override;
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;
    CQDTPSWidget *gradingWidget() const { return m_grading; }

private:
    QPointer<QWidget> m_container;
    QPointer<CQDTPSWidget> m_grading;
};
