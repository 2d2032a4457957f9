#pragma once

// The camera's template groups and the thumbnails of one group for one operator: new and
// delete group, import a bitmap or set a camera image as template, delete a template, and in
// pick mode a double-clicked template is the result. Thumbnails are fetched lazily.

#include "resmanagedlgbase.h"

#include <QPointer>

class ImageClipLabel;
class QStackedWidget;
class TemplateItem;
class VisionFrameServices;

class STUDIO_VISION_EXPORT TemplateManageDlg : public ResManageDlgBase
{
    Q_OBJECT
public:
    explicit TemplateManageDlg(const QString &op, QWidget *parent = nullptr);
    ~TemplateManageDlg() override;

    bool init(QPointer<VXDeviceConnector> connector, bool select);
    // The run view whose camera images become templates; none: no image to take.
    void setFrameServices(VisionFrameServices *services);
    VisionFrameServices *frameServices() const;

    VisionResInfo selectedTemplate;

    int maxTemplates() const { return m_maxTemplates; }
    QSize imageSize() const { return QSize(m_width, m_height); }
    QListWidget *templateList() const { return m_listItems; }
    QPushButton *importButton() const { return m_btnImport; }
    QPushButton *getImageButton() const { return m_btnGetImage; }
    QLabel *maxTips() const { return m_labMaxTips; }
    ImageClipLabel *imageView() const { return m_imageView; }
    QStringList templateNames(const QString &groupUuid) const;
    void addTemplate(const QString &groupUuid, const QString &name, const QByteArray &bytes);
    void setAsTemplate();

public slots:
    void on_btnImport_clicked();
    void updateTemplates(const QString &groupId);
    void deleteTemplate(const QString &groupId, const QString &templateId, const QString &templateName);
    void updateImage();

protected:
    ResGroupItem *createGroupRow() override;
    void showGroupItems(const QString &groupId) override { updateTemplates(groupId); }
    bool pickTile(QObject *watched) override;
    void groupsChanged() override { updateCountLimit(); }
    void groupDeleted(const VisionResGroup &group) override;
    void setAddEnabled(bool enabled) override;

private:
    void buildUi();
    QWidget *createImageToolbar();
    void addTemplateItem(const QString &groupUuid, const VisionResInfo &info);
    void updateCountLimit();
    void requestImage(TemplateItem *item, bool small);
    void onGetImageToggled(bool checked);

    int m_width = 0;
    int m_height = 0;
    int m_maxTemplates = -1;
    QPushButton *m_btnGetImage = nullptr;
    QLabel *m_labMaxTips = nullptr;
    QStackedWidget *m_stack = nullptr;
    ImageClipLabel *m_imageView = nullptr;
    QPointer<VisionFrameServices> m_services;
};
