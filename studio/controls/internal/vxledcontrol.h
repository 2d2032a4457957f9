#pragma once

// "LED": the lit illumination zones of the reader as one decimal code, chosen on a picture
// of the device's front (ledbasepanel.h) with an optional select-all box.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "ledbasepanel.h"
#include <QCheckBox>

class STUDIO_CONTROLS_TEST_EXPORT VXLedControl : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXLedControl(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;
    LedBasePanel *ledPanel() const { return panel; }
    QCheckBox *selectAllCheckBox() const { return selectAllBox; }

public slots:
    void slot_change(int nValue);

private:
    void syncSelectAll();
    QPointer<QWidget> container;
    QPointer<QCheckBox> selectAllBox;
    QPointer<LedBasePanel> panel;
    QString ledText;
};
