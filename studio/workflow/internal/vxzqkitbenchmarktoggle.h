#pragma once
#include "studio_workflow_global.h"

// The benchmark switch of kit tools ("ZqKitBenchMarkToggle"): a two-state switch whose off
// and on states carry the item's two option values and texts ("0:Off|1:On").

#include "vxcontrolbase.h"

#include <QPointer>

#include "togglebutton.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitBenchMarkToggle : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitBenchMarkToggle(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool init(QWidget *parent) override;

    ToggleButton *toggle() const { return m_toggle; }
    QString offText() const { return m_offText; }
    QString onText() const { return m_onText; }

private:
    QPointer<ToggleButton> m_toggle;
    QString m_offText;
    QString m_onText;
};
