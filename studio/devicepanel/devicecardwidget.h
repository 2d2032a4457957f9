#pragma once

// The compact card the settings pages of an open device show: a small model picture, the
// product name, the serial number and the port (COM port or IP address).

#include "studio_devicepanel_global.h"

#include <QPointer>
#include <QWidget>

class LabelEx;
class QLabel;
class VXDeviceConnector;

class STUDIO_DEVICEPANEL_EXPORT DeviceCardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceCardWidget(QWidget *parent = nullptr);
    ~DeviceCardWidget() override;

    // Fills the card; a null pointer leaves it as it is. The connector is not kept.
    void setConnector(QPointer<VXDeviceConnector> connector);

    QLabel *pictureLabel() const { return m_picture; }
    LabelEx *nameLabel() const { return m_name; }
    LabelEx *serialLabel() const { return m_serial; }
    QLabel *portLabel() const { return m_port; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void initUi();

    QLabel *m_picture = nullptr;
    LabelEx *m_name = nullptr;
    LabelEx *m_serial = nullptr;
    QLabel *m_port = nullptr;
};
