#pragma once

// One template tile: its thumbnail from the local template cache, the name and a delete
// button. Its object name is the template's uuid.

#include "studio_vision_global.h"
#include "visionresinfo.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;

class STUDIO_VISION_TEST_EXPORT TemplateItem : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateItem(QWidget *parent = nullptr);
    ~TemplateItem() override;
    void setInfo(const QString &groupUuid, const VisionResInfo &info, const QString &thumbnailPath);
    bool reloadImage();
    bool hasImage() const { return !m_image.isNull(); }
    QString groupUuid() const { return m_groupUuid; }
    VisionResInfo info() const { return m_info; }
    QLabel *nameLabel() const { return m_name; }

signals:
    void remove(QString group_id, QString template_id, QString template_name);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QLabel *m_name = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_path;
    QPixmap m_image;
    QString m_groupUuid;
    VisionResInfo m_info;
};
