#pragma once

// An output item with an on/off switch and the parameter pages the camera's resource
// package describes under the item's object name.

#include "outputconfigitem.h"
#include "vxpropertyvalue.h"

class QLabel;
class ToggleButton;
class VXPropertyWidget;

class STUDIO_VISION_EXPORT CommonOutputSetting : public OutputConfigItem
{
    Q_OBJECT
public:
    explicit CommonOutputSetting(QWidget *parent = nullptr);
    ~CommonOutputSetting() override;

    bool setDevice(QPointer<VXDeviceConnector> device) override;
    bool setTitle(const QString &title) override;
    bool fromXml(const QString &xml) override;
    void toXml(QString &xml) override;
    bool isChanged() override;
    void clearChanged() override;

    ToggleButton *toggle() const { return m_switch; }
    VXPropertyWidget *propertyWidget() const { return m_property; }

protected:
    // The item's page set, read and valued, just before the property widget shows it.
    virtual void preparePages(struct _tagVXPropertyInfo *) {}

    QPointer<VXDeviceConnector> m_device;

private:
    void setOn(bool on);

    QLabel *m_header = nullptr;
    ToggleButton *m_switch = nullptr;
    VXPropertyWidget *m_property = nullptr;
    // The "Property" the document held, and the values as the widget first showed them.
    VXPropertyValue m_loaded;
    VXPropertyValue m_shown;
};
