#pragma once

// The smart camera's general settings: one navigation button per entry of the camera's
// "DeviceSettings" layout, one settings page per visited entry. Changes are pending edits of
// the device until Save keeps them or Cancel takes them back.

#include "studio_mainwindow_global.h"

#include "wdialogex.h"

#include <QList>
#include <QMap>
#include <QPointer>

class ListingOptions;
class QLabel;
class QPushButton;
class QStackedWidget;
class VXDeviceConnector;
struct _tagVXPropertyInfo;
class VXPropertyValue;

class STUDIO_MAINWINDOW_TEST_EXPORT DeviceSettingsDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit DeviceSettingsDlg(QWidget *parent = nullptr);
    ~DeviceSettingsDlg() override;

    void init(QPointer<VXDeviceConnector> connector);
    void showPage(const QString &name, const QString &file);
    static void fitChoices(QWidget *page);
    bool doSaveChangedCmds(bool bSave);
    bool onClose() override;

    // The camera package's layout entries and page files (its "common" folder).
    static bool loadUILayout(VXDeviceConnector *connector, const QString &name,
                             QList<QMap<QString, QString>> &entries);
    static _tagVXPropertyInfo *loadCommonPages(VXDeviceConnector *connector, const QString &file,
                                               VXPropertyValue *values);

    ListingOptions *navigation() const { return m_nav; }
    QStackedWidget *pages() const { return m_pages; }

private slots:
    void OnSettingsClicked();
    void on_btnCancel_clicked();
    void on_btnSave_clicked();

private:
    void initUi();

    QPointer<VXDeviceConnector> m_connector;
    ListingOptions *m_nav = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_tips = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnSave = nullptr;
};
