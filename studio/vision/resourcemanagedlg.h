#pragma once

// The camera's model groups and the models of one group for one operator: new and delete
// group, import a model archive, delete a model, and in pick mode a double-clicked model is
// the result.

#include "studio_vision_global.h"
#include "visionresinfo.h"
#include "wdialogex.h"

#include <QPointer>

class PushButtonEx;
class QLabel;
class QListWidget;
class QPushButton;
class ResGroupItem;
class VXDeviceConnector;
class VXVisionResource;
class WaittingWidget;

class STUDIO_VISION_EXPORT ResourceManageDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ResourceManageDlg(const QString &op, QWidget *parent = nullptr);
    ~ResourceManageDlg() override;

    bool setSelectMode(QPointer<VXDeviceConnector> connector, bool select);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool onClose() override;

    QString selectedGroupId;
    VisionResInfo selectedRes;

    QListWidget *groupList() const { return m_listGroups; }
    QListWidget *modelList() const { return m_listItems; }
    QList<VisionResGroup> groups() const { return m_groups; }
    bool matches(const VisionResInfo &info) const;
    void selectGroup(const QString &uuid);
    void addRes(const QString &groupUuid, const QString &name, const QString &path);

public slots:
    void on_btnNew_clicked();
    void on_btnImport_clicked();
    void updateGroupList();
    void updateRess(const QString &groupId);
    void deleteRes(const QString &groupId, const QString &resId, const QString &resName);
    void OnGroupSelectChanged();

private:
    void buildUi();
    void initUi();
    void addGroupItem(const VisionResGroup &group);
    void addResItem(const QString &groupUuid, const VisionResInfo &info);
    void refreshGroupState();
    void deleteGroup(const QString &name, ResGroupItem *row);
    bool removeListItem(QListWidget *list, const QString &name);
    void showWaiting(const QString &text);
    QString selectedGroupUuid() const;

    WaittingWidget *m_waiting = nullptr;
    QString m_op;
    QList<VisionResGroup> m_groups;
    bool m_select = false;
    QPointer<VXVisionResource> m_service;
    bool m_closing = false;
    PushButtonEx *m_btnNew = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnImport = nullptr;
    QListWidget *m_listGroups = nullptr;
    QListWidget *m_listItems = nullptr;
    QLabel *m_label = nullptr;
};
