#pragma once

#include "studio_imageview_graphics_global.h"

// Which result fields the decode-result drawings show for each code. Stored across runs as the
// "nodraw" text (settings group "MARKKIT"): the letters of the fields that are off.

#include <QString>

struct STUDIO_IMAGEVIEW_GRAPHICS_EXPORT BarcodeInfoFields
{
    bool contrast = false;   // "C"
    bool signal = false;     // "X"
    bool definition = false; // "D"
    bool defaced = false;    // "A"
    bool quality = false;    // "Q"
    bool reserved = true;    // no letter: never stored
    bool time = true;        // "M"
    bool type = true;        // "T"
    bool ppm = true;         // "P"
    bool content = true;     // "G"

    // The letters of the lettered flags that are off, in the order T,P,M,C,X,D,A,Q,G, joined
    // by ","; empty when all nine are on. The defaults give "C,X,D,A,Q".
    QString toHiddenString() const;
    // Turns the nine lettered flags on, then off for every listed letter (exact capitals; other
    // parts are ignored), so a stored text gives back exactly the choice that wrote it.
    void fromHiddenString(const QString &text);

    // The flag of one of the nine letters; null for anything else.
    bool *flag(QChar letter);
    bool operator==(const BarcodeInfoFields &o) const;
    bool operator!=(const BarcodeInfoFields &o) const { return !(*this == o); }
};
