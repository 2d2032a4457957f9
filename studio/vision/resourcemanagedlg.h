#pragma once

// The camera's model groups and the models of one group for one operator: new and delete
// group, import a model archive, delete a model, and in pick mode a double-clicked model is
// the result.

#include "resmanagedlgbase.h"

class STUDIO_VISION_EXPORT ResourceManageDlg : public ResManageDlgBase
{
    Q_OBJECT
public:
    explicit ResourceManageDlg(const QString &op, QWidget *parent = nullptr);
    ~ResourceManageDlg() override;

    bool setSelectMode(QPointer<VXDeviceConnector> connector, bool select);

    VisionResInfo selectedRes;

    QListWidget *modelList() const { return m_listItems; }
    void addRes(const QString &groupUuid, const QString &name, const QString &path);

public slots:
    void on_btnImport_clicked();
    void updateRess(const QString &groupId);
    void deleteRes(const QString &groupId, const QString &resId, const QString &resName);

protected:
    ResGroupItem *createGroupRow() override;
    void showGroupItems(const QString &groupId) override { updateRess(groupId); }
    bool pickTile(QObject *watched) override;

private:
    void addResItem(const QString &groupUuid, const VisionResInfo &info);
};
