#pragma once
#include "studio_training_global.h"

#include "controlbasewidget.h"

class QLabel;
class QLineEdit;

// A caption and a field: whole numbers, decimals with a fixed number of places, or text.
// A rejected entry puts the last accepted value back.
class STUDIO_TRAINING_TEST_EXPORT LineEditWidget : public ControlBaseWidget
{
    Q_OBJECT
public:
    explicit LineEditWidget(QWidget *parent = nullptr);

    void setControlAttr(const ControlAttr &attr) override;
    bool checkValue() override;
    QString displayName() const override;
    void setJsonValue(const QJsonObject &values) override;
    void getJsonValue(QJsonObject &values) const override;

    bool checkText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    int acceptedInt() const { return m_int; }
    double acceptedDouble() const { return m_double; }

public slots:
    void textChanged(const QString &text);

private:
    bool isInt() const { return m_attr.lineEditType == QLatin1String("int"); }
    bool isDouble() const { return m_attr.lineEditType == QLatin1String("double"); }
    void showText(const QString &text);
    static QString doubleText(double v);

    QLabel *m_label = nullptr;
    QLineEdit *m_edit;
    int m_int = 0;
    double m_double = 0.0;
};
