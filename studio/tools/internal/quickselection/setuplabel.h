#pragma once

// The mounting diagram of the reader-selection wizard: a top view with the install height,
// the two field widths and the reading range written at their places.

#include "studio_tools_global.h"

#include <QColor>
#include <QLabel>

class STUDIO_TOOLS_TEST_EXPORT SetupLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SetupLabel(QWidget *parent = nullptr);

    QString heightText;
    bool failed = false;
    QString horizontalText;
    QString verticalText;
    QString rangeText;

    // Where each text's baseline starts, in label pixels (the height text ends about 10
    // pixels from the right edge).
    static QPoint horizontalPos() { return {139, 300}; }
    static QPoint verticalPos() { return {8, 220}; }
    QPoint heightPos() const;
    // The range text sits centred in the field under the reader, clear of the picture's lines.
    QPoint rangePos() const;
    // Darker than pure green and red: both keep a contrast of 4.5 on the white picture.
    static QColor rangeColor(bool failed);

protected:
    void paintEvent(QPaintEvent *e) override;
};
