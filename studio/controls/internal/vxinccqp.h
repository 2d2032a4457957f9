#pragma once

// "VXBQ": per offered print-quality standard (the Limit's "N" list: 0 ISO/IEC 15416,
// 1 ISO/IEC 15415, 2 ISO/IEC TR 29158) a check box and its threshold grade. Value: one
// "<n>N<on>E<grade>T" entry per row, "|"-joined.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxfieldtexts.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGridLayout;

class STUDIO_CONTROLS_TEST_EXPORT VXInccqpControlBase : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXInccqpControlBase(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_editor; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_value; }
    bool init(QWidget *parent) override;

    int rowCount() const;
    QCheckBox *checkBox(int row) const;  // rows from 0, the heading not counted
    QComboBox *threshold(int row) const;

private:
    void updateValue();
    void applyEntry(const VXFieldTexts::QualityEntry &entry);

    QPointer<QWidget> m_editor;
    QGridLayout *m_grid = nullptr;
    QString m_value;
};
