#pragma once

// Extended answers of the image commands: echo, header, 8-hex-digit data length, data,
// status byte.

#include "vxdatastreamtypes.h"

#include <QList>
#include <QPair>

// Where the header ends (the data length begins), or -1.
qint64 VXFindExtendHeaderEnd(
    const QByteArray &answer, const QByteArray &command, const QByteArray &parameters);

// The length the answer must reach to be complete, or -1 while it cannot be told.
VXDEVICEKIT_INTERNAL qint64 VXExtendReplyLength(
    const QByteArray &answer, const QByteArray &command, const QByteArray &parameters);

// Finds count texts of four image sizes ("640W480H|...", four of them) from position
// from on; appends (position, text) of each.
VXDEVICEKIT_INTERNAL bool VXFindImageSizes(
    const QByteArray &answer, QList<QPair<int, QByteArray>> &sizes, int count, qint64 from = 0);

// Exactly 8 hexadecimal digits at pos, at most VXExtendBlockLimit; -1 otherwise.
VXDEVICEKIT_INTERNAL qint64 VXReadBlockLength(const QByteArray &bytes, qint64 pos);
