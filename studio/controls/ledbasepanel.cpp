/*
 * Shows a device picture whose zones are switched by clicks, and turns the lit zones into one
 * decimal code. createPanel() picks the panel class, initFourZones() loads the pictures and zone
 * rectangles, and setOptions() stores the codes a click may produce. A click toggles a zone,
 * checks the new code against those options, then repaints and emits signal_change. Zone
 * rectangles are kept in picture pixels and mapped to the widget before hit tests and painting.
 */
#include "ledbasepanel.h"

#include "ledpanels.h"
#include "vxpropertyinfo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSet>

LedBasePanel::LedBasePanel(QWidget *parent) : QWidget(parent) {}

// The product name wins over illuminationType: a "tavrent580" of type 7 gets LedTavrent580Panel
// and keeps select-all offered. Matching is case-sensitive. The panel is created without a parent,
// so the caller has to take ownership.
LedBasePanel *LedBasePanel::createPanel(int illuminationType, const QString &productName,
                                        bool *selectAllOffered)
{
    bool offered = true;
    LedBasePanel *panel = nullptr;
    const auto has = [&productName](const char *word) { return productName.contains(QLatin1String(word)); };
    if (has("tavrent520") || has("tavrent560")) {
        panel = new LedTavrent520Panel;
    } else if (has("tavrent580") || has("kq-rb580m")) {
        panel = new LedTavrent580Panel;
    } else if (has("tavrent960")) {
        panel = new LedTavrent960Panel;
    } else {
        switch (illuminationType) {
        case 0: panel = new LedTavrent730_0Panel; break;
        case 1: panel = new LedTavrent730_1Panel; break;
        case 2: panel = new LedTavrent730_2Panel; break;
        case 3: panel = new LedTZK960_3Panel; break;
        case 4: panel = new LedTZK960_4Panel; break;
        case 5: panel = new LedTavrent730QMPanel; break;
        case 6: panel = new LedTavrent730QMRedPanel; break;
        case 7:
            panel = new LedVorlixPanel;
            offered = false;
            break;
        default:
            // Reached just for types outside 0 to 7; the name then decides between two fallbacks.
            if (has("tavrent730") || has("gp470"))
                panel = new LedTavrent730_2Panel;
            else
                panel = new LedDefaultPanel;
        }
    }
    if (selectAllOffered)
        *selectAllOffered = offered;
    return panel;
}

// A picture that cannot be loaded comes back as a null image, which drawImages() tests for.
QImage LedBasePanel::loadPicture(const QString &name)
{
    return QImage(QStringLiteral(":/res/") + name);
}

void LedBasePanel::initFourZones(const QString &base, const QString &lit, int height, const QRect (&rects)[4])
{
    panelHeightPx = height;
    zoneCount = 4;
    baseImage = loadPicture(base);
    litImage = loadPicture(lit);
    // If the base picture fails to load, the former size stays, so the divisions elsewhere still
    // check for zero.
    if (!baseImage.isNull()) {
        imageWidth = baseImage.width();
        imageHeight = baseImage.height();
    }
    for (int i = 0; i < 4; ++i)
        zoneRects[i] = rects[i];
}

int LedBasePanel::widthForHeight(int height) const
{
    return imageHeight == 0 ? 0 : imageWidth * height / imageHeight;
}

// Keeps the entries whose value is also in permitted, keyed by number. When two values give the
// same number the first text stays, and text that is no number counts as code 0.
void LedBasePanel::setOptions(const QVariantList &list, const QStringList &permitted)
{
    options.clear();
    // Long lists ("0-1023" both ways) stay linear: membership through a set.
    const QSet<QString> allowed(permitted.cbegin(), permitted.cend());
    for (const QVariant &entry : list) {
        const VXFeatureInfo info = entry.canConvert<VXFeatureInfo>() ? entry.value<VXFeatureInfo>() : VXFeatureInfo();
        if (!allowed.contains(info.value))
            continue;
        const int code = info.value.toInt();
        if (!options.contains(code))
            options.insert(code, info.text.toString());
    }
}

void LedBasePanel::mapToWidget(const QRect &in, QRect &out) const
{
    const int w = width(), h = height();
    // Without a picture size there is no scale, so the rectangle is used as widget pixels, which
    // also avoids dividing by zero.
    if (imageWidth == 0 || imageHeight == 0) {
        out = in;
        return;
    }
    // Both corners are scaled with integer division: in a 400 pixel wide picture shown 200 wide,
    // left 101 becomes 50.
    out = QRect(QPoint(in.left() * w / imageWidth, in.top() * h / imageHeight),
                QPoint(in.right() * w / imageWidth, in.bottom() * h / imageHeight));
}

void LedBasePanel::updateZoneRects()
{
    imageRect = rect();
    for (int i = 0; i < 4; ++i)
        mapToWidget(zoneRects[i], zoneWidgetRects[i]);
}

// Zone i is bit i of a mask, and the code is the mask less one, wrapped to four bits. Zones 0 and
// 1 give mask 3 and code 2; all four give 14; none gives 15.
int LedBasePanel::ledValue() const
{
    const int m = int(zoneOn[0]) + 2 * int(zoneOn[1]) + 4 * int(zoneOn[2]) + 8 * int(zoneOn[3]);
    return (m - 1) & 15;
}

// Reverses ledValue(): code 2 gives mask 3, code 15 gives mask 0 and all zones dark. Other codes
// leave the zones as they are. No signal is emitted.
void LedBasePanel::setLedValue(int code)
{
    if (code >= 0 && code <= 15) {
        const int mask = (code + 1) & 15;
        setZones(mask & 1, mask & 2, mask & 4, mask & 8);
    }
    update();
}

void LedBasePanel::setZones(bool z0, bool z1, bool z2, bool z3)
{
    zoneOn[0] = z0;
    zoneOn[1] = z1;
    zoneOn[2] = z2;
    zoneOn[3] = z3;
}

void LedBasePanel::emitChange()
{
    emit signal_change(ledValue());
}

// Emits at most one change, and none when the zones already stand as asked.
void LedBasePanel::selectAll(bool on)
{
    bool changed = false;
    for (int i = 1; i < zoneCount && i < 16; ++i) {
        changed |= zoneOn[i] != on;
        zoneOn[i] = on;
    }
    if (zoneCount <= 0)
        return;
    const bool was = zoneOn[0];
    if (on) {
        zoneOn[0] = true;
    } else {
        zoneOn[0] = false;
        // Zone 0 goes last because the code is then final: with the others off it is 15, and if
        // that is not an option, zone 0 stays lit as code 0.
        if (!options.contains(ledValue()))
            zoneOn[0] = true;
    }
    if (changed || was != zoneOn[0]) {
        update();
        emitChange();
    }
}

bool LedBasePanel::isAllSelected() const
{
    for (int i = 0; i < zoneCount && i < 16; ++i)
        if (!zoneOn[i])
            return false;
    return true;
}

void LedBasePanel::mousePressEvent(QMouseEvent *event)
{
    // The widget may have been resized since the last paint, so the rectangles are refreshed
    // before the hit test.
    updateZoneRects();
    const QPoint pos = event->pos();
    for (int i = 0; i < zoneCount && i < 4; ++i) {
        if (!zoneWidgetRects[i].contains(pos))
            continue;
        // Toggled first because ledValue() reads the zone states; a code outside the options is
        // undone without repaint or signal. Where zones overlap, the lowest index takes the click.
        zoneOn[i] = !zoneOn[i];
        if (options.contains(ledValue())) {
            update();
            emitChange();
        } else {
            zoneOn[i] = !zoneOn[i];
        }
        return;
    }
}

// Scales again when the source picture or the widget size changes. The reference points into the
// cache and a later call for the same slot may replace its image.
const QImage &LedBasePanel::scaledPicture(const QImage &source, int slot)
{
    Scaled &cache = scaled[qBound(0, slot, 2)];
    if (cache.key != source.cacheKey() || cache.image.size() != imageRect.size()) {
        cache.key = source.cacheKey();
        cache.image = source.size() == imageRect.size()
            ? source
            : source.scaled(imageRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return cache.image;
}

void LedBasePanel::drawScaled(QPainter *painter, const QImage &base, const QImage &lit, const QVector<QRect> &litRects)
{
    painter->drawImage(imageRect.topLeft(), scaledPicture(base, 0));
    if (litRects.isEmpty())
        return;
    // Compared by address: litImage itself uses slot 1, any other picture slot 2, so the two do
    // not push each other out of the cache.
    const QImage &litScaled = scaledPicture(lit, &lit == &litImage ? 1 : 2);
    for (const QRect &r : litRects)
        painter->drawImage(r.topLeft() + imageRect.topLeft(), litScaled, r);
}

// Returns false if either picture is missing, and paintEvent() then draws plain rectangles.
bool LedBasePanel::drawImages(QPainter *painter)
{
    if (baseImage.isNull() || litImage.isNull())
        return false;
    QVector<QRect> lit;
    for (int i = 0; i < zoneCount && i < 4; ++i)
        if (zoneOn[i])
            lit << zoneWidgetRects[i];
    drawScaled(painter, baseImage, litImage, lit);
    return true;
}

void LedBasePanel::paintEvent(QPaintEvent *)
{
    // Must come before drawing, since imageRect sets the scaled size and the zone rectangles
    // select the lit parts.
    updateZoneRects();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    if (!drawImages(&painter)) {
        painter.fillRect(rect(), QColor(240, 240, 240));
        painter.setPen(Qt::black);
        for (int i = 0; i < zoneCount && i < 4; ++i) {
            if (zoneWidgetRects[i].isNull())
                continue;
            if (zoneOn[i])
                painter.fillRect(zoneWidgetRects[i], QColor(255, 0, 0));
            else
                painter.drawRect(zoneWidgetRects[i]);
        }
    }
    painter.restore();
}

void LedBasePanel::resizeEvent(QResizeEvent *)
{
    update();
}
