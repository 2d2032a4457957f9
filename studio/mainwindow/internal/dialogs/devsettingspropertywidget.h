#pragma once

// A settings page of the camera's device settings: every change goes to the device at once
// as a pending edit; a refused change is put back; values the device reports are followed.

#include "studio_mainwindow_global.h"

#include "vxdevicecommandtypes.h"
#include "vxpropertywidget.h"

#include <QPointer>

class VXControlBase;
class VXDeviceCommand;

class STUDIO_MAINWINDOW_TEST_EXPORT DevSettingsPropertyWidget : public VXPropertyWidget
{
    Q_OBJECT
public:
    explicit DevSettingsPropertyWidget(QWidget *parent = nullptr);
    ~DevSettingsPropertyWidget() override;

    bool setDeviceCommand(QPointer<VXDeviceCommand> cmd);
    QPointer<VXDeviceCommand> deviceCommand() const { return m_cmd; }
    bool sendChangedCmd(const ChangedCmdInfo &info, const QString &sendFlag);
    void restoreCmd(const QString &cmd);

    QVariant value(const QString &id) override;
    bool isGroupVisible(const _tagVXPropertyGroup *group) override;
    bool isItemVisible(const _tagVXPropertyItem *item) override;

    static int sendCmdResultCallback(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                                     const QVariant &userData);

signals:
    // Hides the base signal of the same name: connect the base's explicitly.
    void valueChanged(QString propertyId, QVariant propertyValue);

public slots:
    void OnCmdChanged(QStringList cmds, bool bEmitValueChanged);
    void OnCmdValueChanged(QVariantMap changed_cmds, bool bBlockSignals);
    void OnPropertyValueChanged(QString changedId);
    void OnPropertyCustomChanged(QString changedId, QString type, QVariant params);

protected:
    virtual void onValueChanged(VXControlBase *control);
    virtual void onCustomChanged(VXControlBase *control, const QString &type, const QVariant &params);

private:
    // answered false: no answer came (a time-out), told apart from a refusal.
    void onSendCmdResult(bool ok, const ChangedCmdInfo &info, bool answered = true);
    ChangedCmdInfo recordOf(VXControlBase *control) const;

    QPointer<VXDeviceCommand> m_cmd;
};
