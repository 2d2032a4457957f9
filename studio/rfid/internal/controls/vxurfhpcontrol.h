#pragma once

// "URFHP": the reader's frequency list, the one RFID control that holds a setting value (the
// chosen frequencies joined by "|").

#include "studio_rfid_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "urfhpwidget.h"

class STUDIO_RFID_TEST_EXPORT VXUrfhpControlBase : public VXControlBase
{
    Q_OBJECT
public:
    using VXControlBase::VXControlBase;
    QWidget *widget() const override;
    bool init(QWidget *parent) override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    URFHPWidget *editor() const { return m_widget; }

private:
    QPointer<URFHPWidget> m_widget;
};
