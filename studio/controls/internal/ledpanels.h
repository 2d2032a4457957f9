#pragma once

#include "studio_controls_global.h"

// The illumination panels of the reader models. Three families: the base code
// (Default, Tavrent520, Tavrent580), the bit mask (Tavrent730_0 and its subclasses), and
// the two panels with zone groups (Tavrent730_1 with ten zones, Vorlix in two colours).

#include "ledbasepanel.h"

#include <QList>

// One zone of the panels with zone groups: up to two rectangles.
struct STUDIO_CONTROLS_TEST_EXPORT LedZoneGroup
{
    QRect groupImageRects[2];
    QRect groupWidgetRects[2];
    int groupRectCount = 1;
};

class STUDIO_CONTROLS_TEST_EXPORT LedDefaultPanel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent520Panel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent580Panel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    void initPanel() override;
};

// Zones as bits: lit zone i adds 2^i.
class STUDIO_CONTROLS_TEST_EXPORT LedTavrent730_0Panel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    void initPanel() override;
    void selectAll(bool on) override;
    int ledValue() const override;
    void setLedValue(int code) override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent730_2Panel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTZK960_3Panel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTZK960_4Panel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent730QMPanel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent730QMRedPanel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

class STUDIO_CONTROLS_TEST_EXPORT LedTavrent960Panel : public LedTavrent730_0Panel
{
    Q_OBJECT
public:
    using LedTavrent730_0Panel::LedTavrent730_0Panel;
    void initPanel() override;
};

// Ten zones: the outer and inner fields (0-7) never shine with the round lamps (8, 9).
class STUDIO_CONTROLS_TEST_EXPORT LedTavrent730_1Panel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    ~LedTavrent730_1Panel() override;
    void initPanel() override;
    void selectAll(bool on) override;
    bool isAllSelected() const override;
    int ledValue() const override;
    void setLedValue(int code) override;
    void updateZoneRects() override;
    bool drawImages(QPainter *painter) override;
    const QList<LedZoneGroup *> &groups() const { return zoneGroups; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<LedZoneGroup *> zoneGroups;
};

// Four zone pairs; the upper and lower pairs shine red or blue, the others in one colour.
class STUDIO_CONTROLS_TEST_EXPORT LedVorlixPanel : public LedBasePanel
{
    Q_OBJECT
public:
    using LedBasePanel::LedBasePanel;
    ~LedVorlixPanel() override;
    void initPanel() override;
    int ledValue() const override;
    void setLedValue(int code) override;
    void updateZoneRects() override;
    bool drawImages(QPainter *painter) override;
    bool isBlueLight() const { return blueLight; }
    const QList<LedZoneGroup *> &groups() const { return zoneGroups; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void cycleColour(int zone);
    QImage sourceImage;
    QImage redImage;
    QImage blueImage;
    bool blueLight = false;
    QList<LedZoneGroup *> zoneGroups;
};
