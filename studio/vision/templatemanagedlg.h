#pragma once

// The camera's template groups and the thumbnails of one group for one operator: new and
// delete group, import a bitmap or set a camera image as template, delete a template, and in
// pick mode a double-clicked template is the result. Thumbnails are fetched lazily.

#include "studio_vision_global.h"
#include "visionresinfo.h"
#include "wdialogex.h"

#include <QPointer>

class ImageClipLabel;
class PushButtonEx;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TemplateGroupItem;
class TemplateItem;
class VXDeviceConnector;
class VXVisionResource;
class WaittingWidget;

class STUDIO_VISION_EXPORT TemplateManageDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit TemplateManageDlg(const QString &op, QWidget *parent = nullptr);
    ~TemplateManageDlg() override;

    bool init(QPointer<VXDeviceConnector> connector, bool select);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool onClose() override;

    QString selectedGroupId;
    VisionResInfo selectedTemplate;

    int maxTemplates() const { return m_maxTemplates; }
    QSize imageSize() const { return QSize(m_width, m_height); }
    QListWidget *groupList() const { return m_listGroups; }
    QListWidget *templateList() const { return m_listItems; }
    QPushButton *importButton() const { return m_btnImport; }
    QPushButton *getImageButton() const { return m_btnGetImage; }
    QLabel *maxTips() const { return m_labMaxTips; }
    ImageClipLabel *imageView() const { return m_imageView; }
    // Fills the tiles from groups already read (the benchmark's and tests' entry).
    void setGroups(const QList<VisionResGroup> &groups);
    void selectGroup(const QString &uuid);
    QStringList templateNames(const QString &groupUuid) const;
    void addTemplate(const QString &groupUuid, const QString &name, const QByteArray &bytes);
    void setAsTemplate();

public slots:
    void on_btnNew_clicked();
    void on_btnImport_clicked();
    void updateGroupList();
    void updateTemplates(const QString &groupId);
    void deleteTemplate(const QString &groupId, const QString &templateId, const QString &templateName);
    void OnGroupSelectChanged();
    void updateImage();

private:
    void buildUi();
    void initUi();
    QWidget *createImageToolbar();
    void addGroupItem(const VisionResGroup &group);
    void addTemplateItem(const QString &groupUuid, const VisionResInfo &info);
    TemplateGroupItem *selectedGroupItem() const;
    void refreshGroupState();
    void updateCountLimit();
    void showWaiting(const QString &text);
    void closeWaiting();
    bool deleteGroup(const QString &name, TemplateGroupItem *row);
    void requestImage(TemplateItem *item, bool small);
    void onGetImageToggled(bool checked);
    bool matches(const VisionResInfo &info) const;

    WaittingWidget *m_waiting = nullptr;
    QString m_op;
    QList<VisionResGroup> m_groups;
    bool m_select = false;
    int m_width = 0;
    int m_height = 0;
    int m_maxTemplates = -1;
    QPointer<VXVisionResource> m_service;
    bool m_closing = false;
    PushButtonEx *m_btnNew = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnImport = nullptr;
    QPushButton *m_btnGetImage = nullptr;
    QListWidget *m_listGroups = nullptr;
    QListWidget *m_listItems = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_labMaxTips = nullptr;
    QStackedWidget *m_stack = nullptr;
    ImageClipLabel *m_imageView = nullptr;
};
