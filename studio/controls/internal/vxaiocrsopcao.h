#pragma once

// "AIOCR_CAO": the settings of one OCR type. The value (Base64 of JSON) names the type and
// holds its attributes; the control shows the device's "AIOCR" page cut down to what the
// reader's "SOPQAO" capability lists, with each type's fields shown while it is selected.

#include "studio_controls_global.h"
#include "vxaiocrconfig.h"
#include "vxcontrolbase.h"
#include "vxcqdtpspages.h"

#include <QPointer>
#include <QWidget>

class STUDIO_CONTROLS_TEST_EXPORT OCRPropertyWidget : public FittedPropertyWidget
{
    Q_OBJECT
public:
    using FittedPropertyWidget::FittedPropertyWidget;
};

class STUDIO_CONTROLS_TEST_EXPORT OCRWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OCRWidget(QWidget *parent = nullptr);
    ~OCRWidget() override;

    void init(const QString &id);
    void setValue(const QVariant &value, bool asStored);
    QString buildValue() const;
    QString valueText() const { return m_value; }
    OCRPropertyWidget *propertyWidget() const { return m_property; }
    const _tagAIOCRConfig &capability() const { return m_capability; }
    bool preparePages(_tagVXPropertyInfo *info, VXPropertyValue &tree, const QMap<QString, QString> &range,
                      const QMap<QString, QString> &defaults, const QMap<QString, QString> &current,
                      const QMap<QString, QString> &conditions, const QString &selectorId,
                      QMap<QString, QString> &returnTypes);

signals:
    void valueChanged();

public slots:
    void OnPropertyValueChanged(QString changedId);

private:
    QPointer<OCRPropertyWidget> m_property;
    _tagAIOCRConfig m_capability;
    _tagOCRTypeConfig m_current;
    _tagAIOCRConfig m_defaults;
    QMap<QString, QString> m_returnTypes;
    QString m_value;
};

class STUDIO_CONTROLS_TEST_EXPORT VXAIOCR_SOPCAO : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXAIOCR_SOPCAO(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override { return value(); }
    void restoreValue(bool notify) override;
    bool init(QWidget *parent) override;
    bool isValueChanged(const QVariant &value) const override;
    OCRWidget *ocrWidget() const { return m_ocr; }

private:
    QPointer<QWidget> m_container;
    QPointer<OCRWidget> m_ocr;
};
