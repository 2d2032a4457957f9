#pragma once

// Stand-in: the symbology list a property page puts into its "1D", "2D", "OCR" and "Postal"
// panels, until the symbology lists are built. init fails, so the page hides those panels;
// the library calls are recorded for the tests.

#include "studio_barcode_global.h"

#include "vxdevicecommand.h"

#include <QPointer>
#include <QWidget>

class ConfigLib;
class VXDeviceCommand;

class STUDIO_BARCODE_EXPORT BCodeSettingWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~BCodeSettingWidget() override;

protected:
    QPointer<VXDeviceCommand> m_command;
};

class STUDIO_BARCODE_EXPORT CodeSettingWidget : public BCodeSettingWidget
{
    Q_OBJECT
public:
    using BCodeSettingWidget::BCodeSettingWidget;
    bool init(QPointer<VXDeviceCommand> command, const QString &pageName, bool clickable, ConfigLib *lib);
    void setConfigLib(ConfigLib *lib);
    void reloadFromConfigLib();

    QString pageName() const { return m_pageName; }
    ConfigLib *configLib() const { return m_lib; }
    int setConfigLibCount() const { return m_setCount; }
    int reloadCount() const { return m_reloadCount; }

private:
    QString m_pageName;
    ConfigLib *m_lib = nullptr;
    int m_setCount = 0;
    int m_reloadCount = 0;
};
