#pragma once

// One place of the vision image wall: the thumbnail, its two-digit number or the reference
// label, and the OK/NG badge.

#include "studio_vision_global.h"

#include <QPushButton>

struct WallImageEntry;

class STUDIO_VISION_TEST_EXPORT VisionWallItem : public QPushButton
{
    Q_OBJECT
public:
    explicit VisionWallItem(QWidget *parent = nullptr);

    void show(WallImageEntry *entry, int slotNumber);
    WallImageEntry *entry() const { return m_entry; }
    int slotNumber() const { return m_slotNumber; }
    // What the place shows under its picture: "03", the reference label or nothing.
    QString label() const;
    using QPushButton::show;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_slotNumber = -1;
    WallImageEntry *m_entry = nullptr;
};
