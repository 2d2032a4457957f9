#pragma once

// One group row of the model manager; its object name is the group's uuid.

#include "studio_vision_global.h"

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QPushButton;

class STUDIO_VISION_TEST_EXPORT ResGroupItem : public QWidget
{
    Q_OBJECT
public:
    explicit ResGroupItem(QWidget *parent = nullptr);
    void setName(const QString &name);
    QString name() const;
    void setListItem(QListWidgetItem *item) { m_item = item; }
    QListWidgetItem *listItem() const { return m_item; }
    void updateStyle();
    QPushButton *deleteButton() const { return m_delete; }

private:
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QPushButton *m_delete = nullptr;
    QListWidgetItem *m_item = nullptr;
    QString m_fullName;
};
