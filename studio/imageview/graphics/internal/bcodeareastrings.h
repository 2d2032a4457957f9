#pragma once

#include "studio_imageview_graphics_global.h"
// The reader's code areas as one text ("nS" and records "iIlLtTrRbB") and as ROI entry strings
// ("id#rect#x1,y1|x2,y2"): the two conversions, pure functions over reader text.

#include <QString>
#include <QStringList>

namespace BCodeAreaStrings {

// The rectangle entries as a code-area string. Each record takes its entry's position in the
// list as its index (a skipped entry leaves a gap); corners are rounded to whole pixels and an
// angle is dropped. count -1 writes as many as there are entries; otherwise the header says
// count and indexes up to count - 1 are filled with empty records "iI0L0T0R0B".
STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT QString toCodeAreaString(const QStringList &entries, int count);

// Appends one "index#rect#left,top|right,bottom" entry per record that is wider and higher than
// one pixel, reading at most n records (n the number before the first "S"). False when the text
// has no header, n is below 1 or no entry was appended. Numbers beyond an int read as 0.
STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT bool fromCodeAreaString(const QString &text, QStringList &entries);

} // namespace BCodeAreaStrings
