#pragma once

// One tool tile of the tool picker: the tool's icon above its name.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

class STUDIO_VISION_TEST_EXPORT AddNodeItem : public QWidget
{
    Q_OBJECT
public:
    explicit AddNodeItem(QWidget *parent = nullptr);
    ~AddNodeItem() override;
    void setTool(const VXToolNode &tool, const QString &iconPath);
    VXToolNode toolNode() const { return m_tool; }
    QLabel *caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_icon;
    QLabel *m_caption = nullptr;
    VXToolNode m_tool;
};
