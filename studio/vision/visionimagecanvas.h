#pragma once

// The run view's picture: a camera image fitted to the widget (or at actual size) with the
// result marks of each result id drawn over it, the pixel under the mouse reported.
// It reads the marks' element JSON (type, id, points, radius, style) itself.

#include "studio_vision_global.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

struct STUDIO_VISION_EXPORT VisionRunMark
{
    QString id;
    QString type;
    QByteArray data;
    bool enabled = true;
};
// Result id to the marks of that result.
using VisionRunMarks = QMap<QString, QVector<VisionRunMark>>;

class STUDIO_VISION_EXPORT VisionImageCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit VisionImageCanvas(QWidget *parent = nullptr);

    // "position"[i]."elements": one mark per typed element under the result id "i".
    static void parseResultElements(const QByteArray &json, VisionRunMarks *marks);

    void setImageData(const QByteArray &bytes, const VisionRunMarks &marks);
    void setImage(const QImage &image, const VisionRunMarks &marks);
    bool showResult(const VisionRunMarks &marks);
    // 0 or 3 fit, 1 zoom in, 2 zoom out, 4 actual size.
    void zoom(int mode);
    void clearImage();
    QStringList visibleMarkIds() const { return m_visibleIds; }
    void setVisibleMarkIds(const QStringList &ids);

    QImage image() const { return m_image; }
    VisionRunMarks marks() const { return m_marks; }
    // Where the image is drawn, in widget pixels.
    QRectF imageRect() const;
    // The border and OK/NG colours of the judgment mark.
    struct Look
    {
        bool border = true;
        QColor ok = QColor(0, 255, 0);
        QColor ng = QColor(255, 0, 0);
        int penWidth = 2;
        int fontSize = 36;
    };
    void setLook(const Look &look);
    Look look() const { return m_look; }

signals:
    void hoverMoveEvent(QPointF pt, QColor color);
    void msgNotified(int type, QVariant message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void drawMark(QPainter &p, const VisionRunMark &mark, double scale) const;

    QImage m_image;
    VisionRunMarks m_marks;
    QStringList m_visibleIds;
    double m_scale = 0; // 0: fit
    Look m_look;
};
