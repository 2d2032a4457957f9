#pragma once

// What the model and the template managers share: the group column (new, refresh, delete
// group), the item panel with its header, the operator filter, the groups as last read and
// the waiting overlay. The managers add their own header buttons, tiles and uploads.

#include "studio_vision_global.h"
#include "visionresinfo.h"
#include "wdialogex.h"

#include <QPointer>

class PushButtonEx;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class ResGroupItem;
class VXDeviceConnector;
class VXVisionResource;
class WaittingWidget;

class STUDIO_VISION_TEST_EXPORT ResManageDlgBase : public WDialogEx
{
    Q_OBJECT
public:
    // The camera commands of one kind of resource and the texts that differ between them.
    struct Kind
    {
        const char *listCommand;
        const char *newGroupCommand;
        const char *deleteGroupCommand;
        const char *titleKey;
        const char *pickHintKey;
        const char *listFailedKey;
    };

    ResManageDlgBase(const QString &op, const QString &name, const Kind &kind, QWidget *parent);
    ~ResManageDlgBase() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool onClose() override;

    QString selectedGroupId;

    QListWidget *groupList() const { return m_listGroups; }
    QList<VisionResGroup> groups() const { return m_groups; }
    // A resource without operator serves every tool; otherwise the operator, case ignored.
    bool matches(const VisionResInfo &info) const;
    // Lists the groups that hold a resource for this operator (or nothing at all).
    void setGroups(const QList<VisionResGroup> &groups);
    void selectGroup(const QString &uuid);

public slots:
    void on_btnNew_clicked();
    void updateGroupList();
    void OnGroupSelectChanged();

protected:
    virtual ResGroupItem *createGroupRow() = 0;
    // Shows the tiles of one group.
    virtual void showGroupItems(const QString &groupId) = 0;
    // A double-clicked tile in pick mode: takes it as the result.
    virtual bool pickTile(QObject *watched) = 0;
    // The groups or their items changed in number.
    virtual void groupsChanged() {}
    // A group deleted on the camera, before it is forgotten.
    virtual void groupDeleted(const VisionResGroup &) {}
    virtual void setAddEnabled(bool enabled);

    // The camera's name for a thing to delete goes into markup: escaped.
    bool confirmDelete(const char *questionKey, const QString &name);
    void rememberItem(const QString &groupId, const VisionResInfo &info);
    void forgetItem(const QString &groupId, const QString &itemId);
    ResGroupItem *selectedGroupRow() const;
    QString selectedGroupUuid() const;
    void refreshGroupState();
    void showWaiting(const QString &text, QWidget *host);
    void closeWaiting();
    void setPickMode(bool select);

    QString m_op;
    Kind m_kind;
    QList<VisionResGroup> m_groups;
    bool m_select = false;
    QPointer<VXVisionResource> m_service;
    bool m_closing = false;
    WaittingWidget *m_waiting = nullptr;
    PushButtonEx *m_btnNew = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnImport = nullptr;
    QListWidget *m_listGroups = nullptr;
    QListWidget *m_listItems = nullptr;
    QLabel *m_label = nullptr;
    // Where the managers put their own widgets: the item panel's header row and the panel.
    QHBoxLayout *m_headerLayout = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;

private:
    void buildUi();
    void addGroupItem(const VisionResGroup &group);
    void updateGroupStyles();
    bool deleteGroup(ResGroupItem *row);
};
