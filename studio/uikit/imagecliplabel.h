#pragma once
#include "studio_uikit_global.h"

#include <QLabel>
#include <QPen>
#include <QPointer>

// Shows an encoded device image fitted into the label, outlines a clip rectangle that can
// be dragged inside the picture, and offers a one-shot pick of a picture point.
class STUDIO_UIKIT_EXPORT ImageClipLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageClipLabel(QWidget *parent = nullptr);

    void setImageData(const QByteArray &bytes, const QRect &initialClip = QRect());
    void setPickMode(bool on);
    bool pickMode() const { return m_pickMode; }
    void setBottomWidget(QWidget *w);

    QRect imageRect() const { return m_imageRect; }
    QRect clipRect() const { return m_clipRect; }
    double scale() const { return m_scale; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // The image as it was given, not cropped.
    QByteArray imageBytes() const { return m_data; }
    // Region of the clip rectangle under a point: 0 outside, 1 inside, 2-9 the handles.
    int hitTest(const QPoint &pt) const;

signals:
    void clipImageChanged();
    void mouseClick(QPoint pt);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void updateScaledImage();
    void placeClipRect();
    void placeBottomWidget();
    void updateCursor();

    QByteArray m_data;
    QPixmap m_picture;
    QPixmap m_shown;
    QPen m_pen;
    QRect m_imageRect;
    QRect m_clipRect;
    QRect m_initialClip;
    double m_scale = 1.0;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_region = 0;
    QPoint m_lastPoint;
    QPoint m_currentPoint;
    int m_handleSize = 8;
    QPointer<QWidget> m_bottomWidget;
    bool m_pickMode = false;
};
