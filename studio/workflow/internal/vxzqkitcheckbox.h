#pragma once
#include "studio_workflow_global.h"

// Kit outputs and yes/no flags ("ZqKitCheckBox"): without options one box whose value is "1"
// or "0"; with options one box per permitted option, the value the checked options' values
// joined by "|" in their order.

#include "vxcontrolbase.h"

#include <QPointer>

class QCheckBox;

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitCheckBox : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitCheckBox(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool init(QWidget *parent) override;

    QList<QCheckBox *> boxes() const;

private:
    QCheckBox *singleSwitch() const;
    QVariant joined(bool texts) const;

    QPointer<QWidget> m_editor;
};
