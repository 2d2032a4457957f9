#pragma once

// Chooses the tool of a new workflow node: the catalogue's groups on the left, the group's
// tools as tiles on the right; a double-clicked tile is the result. Tools at their limit in
// the workflow are not offered.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"
#include "vxvisiontools.h"
#include "wdialogex.h"

#include <QMap>
#include <QPointer>

class ListingOptions;
class QLabel;
class QListWidget;
class VXDeviceResource;

class STUDIO_VISION_EXPORT AddWFNodeDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AddWFNodeDlg(QWidget *parent = nullptr);

    bool init(QPointer<VXDeviceResource> resource, const QMap<QString, int> &counts, const QString &anchor);
    void showGroupTools(const QString &groupId);
    void showNodeTips(const VXToolNode &tool);
    void clearNodeTips();
    bool eventFilter(QObject *watched, QEvent *event) override;

    VXToolNode selectedNode;
    QListWidget *toolList() const { return m_list; }
    ListingOptions *groupButtons() const { return m_groups; }

private slots:
    void OnGroupClicked();

private:
    VXVisionTools *tools() const;

    // The group's tools that may still be added (under their maximum count).
    QVector<VXToolNode> offeredTools(const VXToolGroup &group) const;

    QString m_anchor;
    QPointer<VXDeviceResource> m_resource;
    QVector<VXToolGroup> m_toolGroups;
    QMap<QString, int> m_counts;
    ListingOptions *m_groups = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_label = nullptr;
    QWidget *m_tips = nullptr;
    QLabel *m_tip = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_help = nullptr;
};
