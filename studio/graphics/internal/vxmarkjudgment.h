#pragma once
#include "studio_graphics_global.h"

// The verdict of a whole image: a frame round it and an OK or NG badge in its top-left
// corner, in the verdict colours, while the display settings show the OK/NG border.

#include "vxmarkbase.h"

#include <QPolygonF>

class STUDIO_GRAPHICS_TEST_EXPORT VXMarkJudgment : public VXMarkBase
{
    Q_OBJECT
public:
    explicit VXMarkJudgment(QObject *parent = nullptr);

    // data: the state as decimal text, 1 for OK.
    void parse(const QRectF &rect, const QVariant &data) override;
    void paint(QPainter *painter) override;
    QColor color() const override;

    bool isOk() const { return m_ok; }
    // The badge in image coordinates at the current view scale.
    QRectF badgeRect() const;
    // The badge's narrowest width on the screen, in screen pixels.
    static constexpr double kMinScreenWidth = 120.0;

private:
    void readSettings();

    QRectF m_imageRect;
    bool m_ok = true;
    bool m_border = false;
    bool m_customColor = false;
};
