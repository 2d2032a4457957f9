#pragma once
#include "studio_workflow_global.h"

// A rectangle typed as numbers ("ZqRectangleBox"): left and top, right and bottom on two
// spin-box pairs; the value "left,top,right,bottom". "Minimum" and "Maximum" take four
// numbers in the same order, "Step" one for all.

#include "vxcontrolbase.h"

#include <QPointer>

#include "vxpointcontrols.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqRectangleBox : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqRectangleBox(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    VXPointPrivate *topLeft() const { return m_first; }
    VXPointPrivate *bottomRight() const { return m_second; }

private:
    QPointer<VXPointPrivate> m_first;
    QPointer<VXPointPrivate> m_second;
    QPointer<QWidget> m_container;
};
