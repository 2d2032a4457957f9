#pragma once

// Contrast measured on rendered pixels (WCAG 2 relative luminance), for checks that a text
// or glyph stands out from what it is drawn on.

#include <QImage>
#include <QMap>
#include <QRect>

#include <cmath>

namespace vxtest {

inline double luminance(QRgb c)
{
    auto ch = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(qRed(c)) + 0.7152 * ch(qGreen(c)) + 0.0722 * ch(qBlue(c));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The commonest colour of a region: the background under a text or glyph.
inline QRgb commonest(const QImage &img, const QRect &r)
{
    QMap<QRgb, int> counts;
    const QRect in = r & img.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            ++counts[img.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), best = it.key();
    return best;
}

// The strongest contrast any pixel of the region has against the background: that of the
// text's or glyph's own colour (anti-aliased edges only lower it).
inline double strongest(const QImage &img, const QRect &r, QRgb background)
{
    double best = 1.0;
    const QRect in = r & img.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            best = qMax(best, contrast(img.pixel(x, y), background));
    return best;
}

} // namespace vxtest
