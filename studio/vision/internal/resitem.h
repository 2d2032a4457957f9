#pragma once

// One model tile of the model manager: name and version split from the stored name, and a
// delete button in its corner. Its object name is the model's uuid.

#include "studio_vision_global.h"
#include "visionresinfo.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;

class STUDIO_VISION_TEST_EXPORT ResItem : public QWidget
{
    Q_OBJECT
public:
    explicit ResItem(QWidget *parent = nullptr);
    void setInfo(const QString &groupUuid, const VisionResInfo &info);
    VisionResInfo info() const { return m_info; }
    QString groupUuid() const { return m_groupUuid; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *versionLabel() const { return m_version; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void remove(QString group_id, QString res_id, QString res_name);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QLabel *m_name = nullptr;
    QLabel *m_version = nullptr;
    QPushButton *m_delete = nullptr;
    QPixmap m_icon;
    QString m_groupUuid;
    VisionResInfo m_info;
};
