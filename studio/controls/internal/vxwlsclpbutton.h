#pragma once

// "WLSCLP": a confirmed command after which the device restarts, so the studio goes back to
// its main page. A device that refuses the command keeps the studio on the page.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"

#include <QMap>
#include <QPointer>

#include <QPushButton>
class VXDeviceCommand;

class STUDIO_CONTROLS_TEST_EXPORT VXWLSCLPButton : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXWLSCLPButton(QObject *parent = nullptr) : VXControlBase(parent) {}
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &) override {}
    QVariant value() const override { return QVariant(); }
    QVariant text() const override;
    bool init(QWidget *parent) override;
    QPushButton *button() const { return m_button; }

private:
    void onClicked();
    static QMap<QString, QByteArray> runCommand(QPointer<VXDeviceCommand> command, const QString &id);
    void onCommandDone(QPointer<VXDeviceCommand> command, const QMap<QString, QByteArray> &result);

    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
};
