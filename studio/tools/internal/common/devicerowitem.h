#pragma once

// The common part of a device's row in the tools' device lists: picture, name with address,
// serial number and firmware version, painted on a light fill that darkens under the mouse
// with an accent line along the bottom. Its object name is the device id; subclasses lay the
// labels out with their own controls.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QLabel;

class STUDIO_TOOLS_TEST_EXPORT DeviceRowItem : public QWidget
{
    Q_OBJECT
public:
    DeviceRowItem(const QString &deviceId, int height, QWidget *parent = nullptr);

    virtual void setDeviceInfo(const VXDeviceInfoMap &info);
    VXDeviceInfoMap deviceInfoMap() const { return m_info; }
    QString serialNumber() const { return m_info.value(QStringLiteral("Serial Number")); }
    QLabel *pictureLabel() const { return m_picture; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *infoLabel() const { return m_infoLabel; }

    // The row's tick box; a click anywhere on the row outside its buttons toggles it.
    QCheckBox *makeTickBox();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_infoLabel = nullptr;
    QCheckBox *m_tick = nullptr;
    bool m_hover = false;
    QColor m_normal { 240, 240, 240 };
    QColor m_hoverColor { 210, 210, 210 };
    VXDeviceInfoMap m_info;
};
