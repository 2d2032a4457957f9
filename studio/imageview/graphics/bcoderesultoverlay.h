#pragma once

// STAND-IN for the decode-result overlay: reads the code positions of an image's extension
// data and draws each code's corners. The result overlay with its AI boxes replaces it.

#include "vxsplit.h"

#include <QVariant>
#include <QVector>

class QPainter;
class QRectF;

class BCodeResultOverlay
{
public:
    BCodeResultOverlay() = default;
    void reset();
    void hideAllFields() { reset(); }
    // The text after the first "#" of the extension data, read in the result kind that the
    // header's "T" field gives. False when the data has no result text.
    bool parseExtData(const QVariant &extData);
    // Corners scaled from image pixels (imageWidth x imageHeight) into target.
    void paint(QPainter *painter, const QRectF &target, double imageWidth, double imageHeight) const;

    int resultCount() const { return m_codes.size(); }
    const QVector<CodePositionRecord> &codes() const { return m_codes; }

private:
    QVector<CodePositionRecord> m_codes;
};
