#pragma once

#include "studio_mainwindow_global.h"

// Edits the alias a device is listed under: on the device itself ("P Alias", written through
// the kit's alias broadcast) or kept by the studio only ("L Alias").

#include "wdialogex.h"

#include <QMap>
#include <QTimer>

class QLineEdit;
class QValidator;

class STUDIO_MAINWINDOW_TEST_EXPORT DeviceAliasEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit DeviceAliasEditDlg(QWidget *parent = nullptr);
    explicit DeviceAliasEditDlg(const QMap<QString, QString> &info, QWidget *parent = nullptr);
    ~DeviceAliasEditDlg() override;

    void setDeviceInfo(const QMap<QString, QString> &info);
    QString alias() const;
    QString aliasText() const { return alias(); }
    QLineEdit *aliasEdit() const { return m_edit; }
    bool isWaiting() const { return m_timer.isActive(); }
    bool onOk() override;

    // Text that would add keys to the alias broadcast ("key=value;...") or is not printable.
    static bool isAcceptableAlias(const QString &alias);
    // Characters typed for a device alias that the device's code page cannot hold.
    void tellNotHeld(const QString &characters);

private slots:
    void OnDeviceAliasChanged(QString device_sn, QString device_mac, int result);

private:
    void setInputsEnabled(bool enabled);

    QMap<QString, QString> m_info;
    QTimer m_timer;
    QLineEdit *m_edit = nullptr;
    QValidator *m_validator = nullptr;
};
