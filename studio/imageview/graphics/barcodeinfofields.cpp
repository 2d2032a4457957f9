/*
 * Turns a set of display flags into a short text of the letters that are off, and back again. Both
 * directions walk kLetters and reach the members through flag(), so a letter needs a place in
 * both; reserved has none and takes no part in the text.
 */
#include "barcodeinfofields.h"

#include <QStringList>

namespace {
// The order of the stored text.
const char kLetters[] = "TPMCXDAQG";
} // namespace

bool *BarcodeInfoFields::flag(QChar letter)
{
    switch (letter.unicode()) {
    case 'T': return &type;
    case 'P': return &ppm;
    case 'M': return &time;
    case 'C': return &contrast;
    case 'X': return &signal;
    case 'D': return &definition;
    case 'A': return &defaced;
    case 'Q': return &quality;
    case 'G': return &content;
    default: return nullptr;
    }
}

QString BarcodeInfoFields::toHiddenString() const
{
    QStringList off;
    // flag() hands out writable pointers and so is not const; here the flags are only read.
    auto *self = const_cast<BarcodeInfoFields *>(this);
    for (const char *l = kLetters; *l; ++l)
        if (!*self->flag(QLatin1Char(*l)))
            off.append(QString(QLatin1Char(*l)));
    return off.join(QLatin1Char(','));
}

void BarcodeInfoFields::fromHiddenString(const QString &text)
{
    for (const char *l = kLetters; *l; ++l)
        *flag(QLatin1Char(*l)) = true;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        // An empty text splits into one empty part, which is skipped here, so all nine flags stay
        // on.
        if (part.size() != 1)
            continue;
        if (bool *f = flag(part.at(0)))
            *f = false;
    }
}

bool BarcodeInfoFields::operator==(const BarcodeInfoFields &o) const
{
    return contrast == o.contrast && signal == o.signal && definition == o.definition
           && defaced == o.defaced && quality == o.quality && reserved == o.reserved
           && time == o.time && type == o.type && ppm == o.ppm && content == o.content;
}
