#pragma once

#include "vxdatastreamtypes.h"

#include <QStringList>

// The most numbers VXParseRangesToInt lists from one call. Devices describe settings such
// as "0-4000000000"; such ranges are tested with VXRangesContain instead of being listed.
constexpr qint64 VXRangeExpansionLimit = 100000;

// Reads a value description "a-b|c_v:label|w:other" into description (appending).
// True when description holds at least one range or option.
VXDEVICEKIT_EXPORT bool VXParseDataStreamValue(
    const QString &text, _tagDataStreamSubTagValue &description);

// Appends every integer of every (from, to) range, in order. False when a bound is not an
// unsigned decimal number, and when the ranges hold more than VXRangeExpansionLimit numbers:
// then only the first VXRangeExpansionLimit are appended.
VXDEVICEKIT_EXPORT bool VXParseRangesToInt(const VXValuePairList &ranges, QList<qint64> &numbers);

// How many integers the ranges hold (saturating at the largest qint64), or -1 when a bound
// is not a number.
VXDEVICEKIT_TEST_EXPORT qint64 VXRangesCount(const VXValuePairList &ranges);

// value lies in one of the ranges; ranges whose bounds are not numbers are passed over.
VXDEVICEKIT_TEST_EXPORT bool VXRangesContain(const VXValuePairList &ranges, qint64 value);

// Cuts "1920W1080H" into ("W", "1920"), ("H", "1080") for the keys W and H, appending to
// parts; true when parts then holds exactly one entry per key.
VXDEVICEKIT_TEST_EXPORT bool VXSplitValues(
    const QString &text, const QStringList &keys, QList<QPair<QString, QString>> &parts);
