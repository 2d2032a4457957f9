#pragma once
#include "studio_training_global.h"

#include "controlbasewidget.h"

class QCheckBox;
class QLineEdit;

// One augmentation operation: a check box that switches it on and a field of four
// comma-separated numbers (its range, step and copy count).
class STUDIO_TRAINING_TEST_EXPORT DataAugmentationParamWidget : public ControlBaseWidget
{
    Q_OBJECT
public:
    explicit DataAugmentationParamWidget(QWidget *parent = nullptr);

    void setControlAttr(const ControlAttr &attr) override;
    bool checkValue() override;
    QString displayName() const override;
    void setJsonValue(const QJsonObject &values) override;
    void getJsonValue(QJsonObject &values) const override;

    QCheckBox *checkBox() const { return m_check; }
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QCheckBox *m_check;
    QLineEdit *m_edit;
};
