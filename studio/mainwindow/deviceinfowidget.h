#pragma once

// The home page's panel of the selected device: its picture and a plain-text summary.

#include "vxdevicekittypes.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class VXDeviceConnector;

class DeviceInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceInfoWidget(QWidget *parent = nullptr);
    // The connector's device: its picture (by product name or "PRNQRY") and information.
    void setConnector(QPointer<VXDeviceConnector> connector);
    QLabel *pictureLabel() const { return m_picture; }
    QPlainTextEdit *infoText() const { return m_text; }

private:
    QLabel *m_picture = nullptr;
    QPlainTextEdit *m_text = nullptr;
};
