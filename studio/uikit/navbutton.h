#pragma once
#include "studio_uikit_global.h"

#include <QBrush>
#include <QPushButton>

// A checkable button painted by itself with normal, hovered and selected looks, a marker
// line along one edge when selected and an optional triangle.
class STUDIO_UIKIT_EXPORT NavButton : public QPushButton
{
    Q_OBJECT
public:
    explicit NavButton(QWidget *parent = nullptr);

    void setCornerRadius(int r);
    void setPaddingLeft(int p);
    void setShowIcon(bool on);
    void setIconSpace(int s);
    void setIconSize(const QSize &s);
    void setIconNormal(const QPixmap &p);
    void setIconHover(const QPixmap &p);
    void setIconChecked(const QPixmap &p);
    void setShowLine(bool on);
    void setNormalBgColor(const QColor &c);
    void setHoverBgColor(const QColor &c);
    void setCheckedBgColor(const QColor &c);
    void setNormalTextColor(const QColor &c);
    void setHoverTextColor(const QColor &c);
    void setCheckedTextColor(const QColor &c);
    // A brush other than Qt::NoBrush wins over the state's colour.
    void setNormalBgBrush(const QBrush &b);
    void setHoverBgBrush(const QBrush &b);
    void setCheckedBgBrush(const QBrush &b);

    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override { return QSize(100, 30); }

protected:
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_cornerRadius = 0;
    int m_paddingLeft = 20;
    int m_paddingRight = 5;
    int m_paddingTop = 5;
    int m_paddingBottom = 5;
    int m_textAlign = Qt::AlignLeft;
    bool m_showTriangle = false;
    int m_triangleLen = 5;
    int m_trianglePosition = 1;
    QColor m_triangleColor{255, 255, 255};
    bool m_showIcon = false;
    int m_iconSpace = 10;
    QSize m_iconSize{16, 16};
    QPixmap m_iconNormal, m_iconHover, m_iconChecked;
    bool m_showLine = true;
    int m_lineSpace = 0;
    int m_lineWidth = 5;
    int m_linePosition = 0;
    QColor m_lineColor{0, 187, 158};
    QColor m_normalBgColor{230, 230, 230};
    QColor m_hoverBgColor{130, 130, 130};
    QColor m_checkedBgColor{80, 80, 80};
    QColor m_normalTextColor{100, 100, 100};
    QColor m_hoverTextColor{255, 255, 255};
    QColor m_checkedTextColor{255, 255, 255};
    QBrush m_normalBgBrush{Qt::NoBrush};
    QBrush m_hoverBgBrush{Qt::NoBrush};
    QBrush m_checkedBgBrush{Qt::NoBrush};
    bool m_hovered = false;
};
