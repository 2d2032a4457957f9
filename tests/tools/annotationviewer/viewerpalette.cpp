/*
 * Gives each label a colour and keeps it until the label is removed. Labels and colours sit in two
 * lists matched by index, so both must always change together.
 */
#include "viewerpalette.h"

namespace {
const char *const kPalette[] = {"#FF8C00", "#00BFFF", "#FF1493", "#7CFC00", "#FFD700", "#9370DB", "#00FA9A", "#FF6347"};
}

// With A, B and C listed and B removed, the next new label takes B's "#00BFFF". When all eight
// colours are held, the ninth label gets index 8 % 8 = 0, "#FF8C00". An empty label gets a fixed
// green and is not listed.
QString ViewerPalette::colorOf(const QString &label)
{
    if (label.isEmpty())
        return QStringLiteral("#00FF00");
    const int at = m_labels.indexOf(label);
    if (at >= 0)
        return m_colours.at(at);
    // The first palette colour no listed label holds; past the palette, round again.
    QString colour = QLatin1String(kPalette[m_labels.size() % 8]);
    for (const char *c : kPalette) {
        if (!m_colours.contains(QLatin1String(c))) {
            colour = QLatin1String(c);
            break;
        }
    }
    m_labels << label;
    m_colours << colour;
    return colour;
}

// Frees the old label first, so the new one can take over its colour.
void ViewerPalette::addLabel(const QString &oldLabel, const QString &newLabel)
{
    updateLabels({oldLabel});
    colorOf(newLabel);
}

// Removes the given labels; unknown ones are skipped.
void ViewerPalette::updateLabels(const QSet<QString> &labels)
{
    for (const QString &label : labels) {
        const int at = m_labels.indexOf(label);
        if (at >= 0) {
            m_labels.removeAt(at);
            m_colours.removeAt(at);
        }
    }
}
