/*
 * Gives each reader model its pictures and zone rectangles, and translates between the zones
 * switched on and the number that stands for them. The four-zone panels hand their data to
 * initFourZones, while the ten-zone and two-colour panels build zone groups in initPanel, which
 * has to run before anything is drawn or hit. For those two, updateZoneRects maps the groups to
 * widget scale, and both the hit test and drawImages read the mapped rectangles. A mouse press
 * changes zoneOn, asks for a repaint and emits the change; setLedValue repaints without emitting.
 */
#include "ledpanels.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Rectangles are x, y, width, height in picture pixels. The position in the array is the zone
// number, so reordering the entries changes which zoneOn flag belongs to which part of the
// picture.
const QRect kTzkZones[4] = {{80, 210, 100, 70}, {80, 60, 100, 70}, {320, 210, 80, 70}, {320, 60, 80, 70}};
const QRect kQmZones[4] = {{370, 150, 62, 200}, {150, 66, 190, 44}, {68, 150, 62, 200}, {150, 400, 190, 44}};

// A null second rectangle means a zone of one piece. The caller owns the new group; the panels
// keep it in zoneGroups and delete it in their destructors.
LedZoneGroup *group(const QRect &a, const QRect &b = QRect())
{
    auto *g = new LedZoneGroup;
    g->groupImageRects[0] = a;
    g->groupImageRects[1] = b;
    g->groupRectCount = b.isNull() ? 1 : 2;
    return g;
}

// Fills groupWidgetRects from groupImageRects. It has to run again whenever the widget's size
// changes, or hits and lit parts stay at the old scale.
void mapGroups(const LedBasePanel *panel, const QList<LedZoneGroup *> &groups)
{
    for (LedZoneGroup *g : groups)
        for (int r = 0; r < g->groupRectCount; ++r)
            panel->mapToWidget(g->groupImageRects[r], g->groupWidgetRects[r]);
}

// Tries the zones in the given order and returns the first that contains the point, -1 for none. A
// zone number beyond the list yields a null group and is passed over.
int hitGroup(const QList<LedZoneGroup *> &groups, const QList<int> &order, const QPoint &pos)
{
    for (int zone : order) {
        const LedZoneGroup *g = groups.value(zone);
        for (int r = 0; g && r < g->groupRectCount; ++r)
            if (g->groupWidgetRects[r].contains(pos))
                return zone;
    }
    return -1;
}
} // namespace

// ---- base family ----------------------------------------------------------------------

void LedDefaultPanel::initPanel()
{
    // Same pictures as the kTzkZones panels, but zones 2 and 3 are swapped: here zone 2 is the
    // upper right rectangle (y 60), there the lower right one (y 210). The tables are not
    // interchangeable.
    static const QRect zones[4] = {{80, 210, 100, 70}, {80, 60, 100, 70}, {320, 60, 80, 70}, {320, 210, 80, 70}};
    initFourZones(QStringLiteral("led/TZK960_white0.png"), QStringLiteral("led/TZK960_white1.png"), 140, zones);
}

void LedTavrent520Panel::initPanel()
{
    static const QRect zones[4] = {{130, 20, 240, 80}, {130, 200, 240, 50}, {372, 40, 98, 200}, {30, 40, 98, 200}};
    initFourZones(QStringLiteral("led/Tavrent520src.png"), QStringLiteral("led/Tavrent520Red.png"), 120, zones);
}

void LedTavrent580Panel::initPanel()
{
    static const QRect zones[4] = {{100, 48, 80, 76}, {320, 164, 80, 76}, {100, 164, 80, 76}, {320, 48, 80, 76}};
    initFourZones(QStringLiteral("led/Tavrent580src.png"), QStringLiteral("led/Tavrent580Red.png"), 120, zones);
}

// ---- bit-mask family ------------------------------------------------------------------

void LedTavrent730_0Panel::initPanel()
{
    static const QRect zones[4] = {{130, 110, 240, 60}, {90, 190, 320, 70}, {90, 440, 320, 60}, {130, 520, 240, 60}};
    initFourZones(QStringLiteral("led/Tavrent730src_1.png"), QStringLiteral("led/Tavrent730Red_1.png"), 260, zones);
}

int LedTavrent730_0Panel::ledValue() const
{
    // Zone i is bit i: zones 0 and 2 on give 1 + 4 = 5, all four give 15.
    int code = 0;
    for (int i = 0; i < zoneCount && i < 16; ++i)
        if (zoneOn[i])
            code |= 1 << i;
    return code;
}

void LedTavrent730_0Panel::setLedValue(int code)
{
    // Every zone takes its bit, so zones missing from the code go dark; bits above the last zone
    // are ignored. No change is emitted, as the value comes from the program and not from the
    // user.
    for (int i = 0; i < zoneCount && i < 16; ++i)
        zoneOn[i] = (code >> i) & 1;
    update();
}

void LedTavrent730_0Panel::selectAll(bool on)
{
    // The change is emitted once after the loop, and not at all when the zones already stood that
    // way.
    bool changed = false;
    for (int i = 0; i < zoneCount && i < 16; ++i) {
        changed |= zoneOn[i] != on;
        zoneOn[i] = on;
    }
    if (changed) {
        update();
        emitChange();
    }
}

void LedTavrent730_2Panel::initPanel()
{
    static const QRect zones[4] = {{120, 100, 250, 80}, {80, 180, 340, 90}, {80, 420, 340, 80}, {120, 510, 250, 90}};
    initFourZones(QStringLiteral("led/Tavrent730src_2.png"), QStringLiteral("led/Tavrent730Red_2.png"), 260, zones);
}

void LedTZK960_3Panel::initPanel()
{
    initFourZones(QStringLiteral("led/TZK960_white0.png"), QStringLiteral("led/TZK960_white1.png"), 140, kTzkZones);
}

void LedTZK960_4Panel::initPanel()
{
    initFourZones(QStringLiteral("led/TZK960_red0.png"), QStringLiteral("led/TZK960_red1.png"), 140, kTzkZones);
}

void LedTavrent730QMPanel::initPanel()
{
    initFourZones(QStringLiteral("led/Tavrent730qmsrc.png"), QStringLiteral("led/Tavrent730qmwhite.png"), 260, kQmZones);
}

void LedTavrent730QMRedPanel::initPanel()
{
    initFourZones(QStringLiteral("led/Tavrent730qmsrc.png"), QStringLiteral("led/Tavrent730qmRed.png"), 260, kQmZones);
}

void LedTavrent960Panel::initPanel()
{
    static const QRect zones[4] = {{172, 70, 158, 50}, {172, 400, 158, 40}, {78, 78, 46, 286}, {380, 78, 40, 286}};
    initFourZones(QStringLiteral("led/Tavrent960src.png"), QStringLiteral("led/Tavrent960Red.png"), 260, zones);
}

// ---- ten zones ------------------------------------------------------------------------

LedTavrent730_1Panel::~LedTavrent730_1Panel()
{
    // The groups come from plain new in initPanel and belong to this panel alone.
    qDeleteAll(zoneGroups);
}

void LedTavrent730_1Panel::initPanel()
{
    // Call it once per panel: the groups are appended to zoneGroups, and their number becomes
    // zoneCount.
    panelHeightPx = 260;
    baseImage = loadPicture(QStringLiteral("led/Tavrent730src.png"));
    litImage = loadPicture(QStringLiteral("led/Tavrent730Red.png"));
    if (!baseImage.isNull()) {
        imageWidth = baseImage.width();
        imageHeight = baseImage.height();
    }
    // Zones 0 to 3 are single bars around the edge, 4 to 9 consist of two rectangles each. The
    // order of the groups fixes the bit of each zone.
    zoneGroups << group({94, 60, 306, 50}) << group({404, 112, 46, 468}) << group({94, 580, 306, 88})
               << group({50, 112, 42, 468}) << group({106, 124, 134, 98}, {192, 222, 30, 32})
               << group({260, 124, 134, 98}, {276, 222, 34, 32}) << group({260, 470, 134, 96}, {276, 436, 34, 34})
               << group({106, 470, 134, 96}, {192, 436, 30, 34}) << group({110, 230, 58, 54}, {336, 230, 54, 54})
               << group({110, 400, 58, 56}, {336, 400, 54, 56});
    zoneCount = zoneGroups.size();
}

int LedTavrent730_1Panel::ledValue() const
{
    // Ten bits: zones 0 to 7 together give 255, zones 8 and 9 together 256 + 512 = 768.
    int code = 0;
    for (int i = 0; i < zoneCount && i < 16; ++i)
        if (zoneOn[i])
            code |= 1 << i;
    return code;
}

void LedTavrent730_1Panel::setLedValue(int code)
{
    for (int i = 0; i < zoneCount && i < 16; ++i)
        zoneOn[i] = (code >> i) & 1;
    update();
}

void LedTavrent730_1Panel::selectAll(bool on)
{
    // "All" means zones 0 to 7, since 8 and 9 exclude them. Starting from those two makes
    // switching them off count as a change even if the other eight already match.
    bool changed = zoneOn[8] || zoneOn[9];
    for (int i = 0; i < 8; ++i) {
        changed |= zoneOn[i] != on;
        zoneOn[i] = on;
    }
    zoneOn[8] = zoneOn[9] = false;
    if (changed) {
        update();
        emitChange();
    }
}

bool LedTavrent730_1Panel::isAllSelected() const
{
    // Either complete set counts as all: zones 8 and 9 together, or zones 0 to 7 together.
    if (zoneOn[8] && zoneOn[9])
        return true;
    for (int i = 0; i < 8; ++i)
        if (!zoneOn[i])
            return false;
    return true;
}

void LedTavrent730_1Panel::updateZoneRects()
{
    imageRect = rect();
    mapGroups(this, zoneGroups);
}

bool LedTavrent730_1Panel::drawImages(QPainter *painter)
{
    // Nothing is painted when a picture is missing; false tells the caller so.
    if (baseImage.isNull() || litImage.isNull())
        return false;
    QVector<QRect> lit;
    for (int i = 0; i < zoneGroups.size() && i < 16; ++i) {
        if (!zoneOn[i])
            continue;
        const LedZoneGroup *g = zoneGroups.at(i);
        for (int r = 0; r < g->groupRectCount; ++r)
            lit << g->groupWidgetRects[r];
    }
    drawScaled(painter, baseImage, litImage, lit);
    return true;
}

void LedTavrent730_1Panel::mousePressEvent(QMouseEvent *event)
{
    // Map the groups to the present widget size first, as the hit test compares with widget
    // coordinates.
    updateZoneRects();
    const int zone = hitGroup(zoneGroups, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, event->pos());
    if (zone < 0)
        return;
    zoneOn[zone] = !zoneOn[zone];
    // Only switching on clears the other set. With zones 0 and 3 on, a click on 8 leaves 8 alone;
    // a click on 9 then gives 8 and 9.
    if (zoneOn[zone]) {
        if (zone >= 8) {
            for (int i = 0; i < 8; ++i)
                zoneOn[i] = false;
        } else {
            zoneOn[8] = zoneOn[9] = false;
        }
    }
    update();
    emitChange();
}

// ---- two colours ----------------------------------------------------------------------

LedVorlixPanel::~LedVorlixPanel()
{
    qDeleteAll(zoneGroups);
}

void LedVorlixPanel::initPanel()
{
    sourceImage = loadPicture(QStringLiteral("led/Vorlixsrc.png"));
    redImage = loadPicture(QStringLiteral("led/VorlixRed.png"));
    blueImage = loadPicture(QStringLiteral("led/VorlixBlue.png"));
    // The rectangles are scaled by the red picture's size. Without that picture the default size
    // stays and drawImages declines to draw.
    if (!redImage.isNull()) {
        imageWidth = redImage.width();
        imageHeight = redImage.height();
    }
    panelHeightPx = 260;
    zoneGroups << group({40, 60, 100, 100}, {246, 60, 100, 100}) << group({40, 186, 66, 80}, {292, 186, 66, 80})
               << group({40, 280, 94, 90}, {265, 280, 94, 90}) << group({40, 376, 320, 100}, {140, 314, 120, 64});
    zoneCount = 4;
}

int LedVorlixPanel::ledValue() const
{
    // Zones 1 and 3 stand alone with one code each, so they are tested first. Zones 0 and 2 add up
    // in the shared colour: both blue give 1 + 8 = 9, both red 2 + 16 = 18.
    if (zoneOn[1])
        return 4;
    if (zoneOn[3])
        return 32;
    int code = 0;
    if (zoneOn[0])
        code += blueLight ? 1 : 2;
    if (zoneOn[2])
        code += blueLight ? 8 : 16;
    return code;
}

void LedVorlixPanel::setLedValue(int code)
{
    // Zero has no bit for the loop below to act on, so the dark state is set here.
    if (code == 0) {
        setZones(false, false, false, false);
        blueLight = false;
        update();
        return;
    }
    // Bits are applied from low to high and a later one overrides what it conflicts with. For 18,
    // bit 1 lights zone 0 red and bit 4 adds zone 2, also red.
    for (int bit = 0; bit < 6; ++bit) {
        if (!((code >> bit) & 1))
            continue;
        switch (bit) {
        case 0:
        case 1:
            zoneOn[0] = true;
            zoneOn[1] = zoneOn[3] = false;
            blueLight = bit == 0;
            break;
        case 2:
            setZones(false, true, false, false);
            blueLight = false;
            break;
        case 3:
        case 4:
            zoneOn[2] = true;
            zoneOn[1] = zoneOn[3] = false;
            blueLight = bit == 3;
            break;
        case 5:
            setZones(false, false, false, true);
            blueLight = false;
            break;
        }
    }
    update();
}

void LedVorlixPanel::updateZoneRects()
{
    imageRect = rect();
    mapGroups(this, zoneGroups);
}

bool LedVorlixPanel::drawImages(QPainter *painter)
{
    if (sourceImage.isNull() || redImage.isNull() || blueImage.isNull())
        return false;
    QVector<QRect> lit;
    for (int i = 0; i < zoneGroups.size(); ++i) {
        if (!zoneOn[i])
            continue;
        const LedZoneGroup *g = zoneGroups.at(i);
        for (int r = 0; r < g->groupRectCount; ++r)
            lit << g->groupWidgetRects[r];
    }
    // One lit picture serves all zones, since there is a single colour flag. Selecting zone 1 or 3
    // resets blueLight, so those are drawn from the red picture.
    drawScaled(painter, sourceImage, blueLight ? blueImage : redImage, lit);
    return true;
}

// Dark, red, blue, dark; the other colour zone keeps its state and shares the colour.
void LedVorlixPanel::cycleColour(int zone)
{
    // With zone 2 red (16), clicks on zone 0 give 18, then 9 as both turn blue, then 8 as zone 0
    // goes dark and zone 2 stays blue.
    if (!zoneOn[zone]) {
        zoneOn[zone] = true;
        blueLight = false;
    } else if (!blueLight) {
        blueLight = true;
    } else {
        zoneOn[zone] = false;
    }
    // ledValue looks at zones 1 and 3 first, so one left on would hide the colour zones from the
    // code.
    zoneOn[1] = zoneOn[3] = false;
}

void LedVorlixPanel::mousePressEvent(QMouseEvent *event)
{
    updateZoneRects();
    switch (hitGroup(zoneGroups, {0, 1, 3, 2}, event->pos())) {
    case 0: cycleColour(0); break;
    case 2: cycleColour(2); break;
    case 1:
    case 3: {
        const int zone = hitGroup(zoneGroups, {0, 1, 3, 2}, event->pos());
        // The new state is taken before all zones are cleared; afterwards the old one is gone and
        // a second click could not switch the zone off.
        const bool on = !zoneOn[zone];
        setZones(false, false, false, false);
        zoneOn[zone] = on;
        blueLight = false;
        break;
    }
    default: break;
    }
    update();
    emitChange();
}
