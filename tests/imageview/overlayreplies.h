#pragma once

// The image replies that carry the results an overlay paints, as the reader sends them.

#include <QByteArray>

namespace ivtest {

inline QByteArray tgt(const char *kind, const QByteArray &text)
{
    return "IMGTGT" + QByteArray(kind) + "0R0F#" + text;
}

// The reader's 8 (learn) and 16 (decode) leading bytes: a length, and zeros before it.
inline QByteArray jgt(const QByteArray &json)
{
    return "IMGJGT1T#" + QByteArray::number(json.size(), 16).rightJustified(8, '0') + json;
}

inline QByteArray gli(const QByteArray &json)
{
    return "IMGGLI1T#00000000" + QByteArray::number(json.size(), 16).rightJustified(8, '0') + json;
}

} // namespace ivtest
