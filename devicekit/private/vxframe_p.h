#pragma once

// Finding frames in received bytes. Used by the parser and the connector threads.

#include "vxdatastreamtypes.h"

#include <QStringList>

// A frame end at or beyond this position cannot be real (it exceeds the transport's
// receive buffer); the splitter drops the lead-in so the stream can resynchronise.
constexpr qint64 VXImplausibleFrameEnd = 16777215;

// Where the first reply or push frame of a buffer lies, without copying anything.
struct VXFrameSpan
{
    enum Status {
        None, // no complete frame yet (or no lead-in at all)
        Frame, // [begin, end) is a complete frame
        Resync, // implausible length at begin: drop [0, end) and look again
    };
    Status status = None;
    qint64 begin = -1;
    qint64 end = -1;
    EDataProtocol kind = DataProtocolRaw;
};

// The kind of a complete frame, or DataProtocolRaw.
VXDEVICEKIT_INTERNAL EDataProtocol VXDetectFrameKind(const QByteArray &bytes);
VXDEVICEKIT_INTERNAL bool VXIsCompleteFrame(const QByteArray &bytes);
// The bytes contain ";" 0x03 anywhere.
bool VXHasFrameEnd(const QByteArray &bytes);

// Locates the first 0x02-led frame. A short frame (kind 1) ends at the first ";" 0x03 after
// its lead-in; callers that know a short frame carries binary data (image replies) pass
// its expected length so the end is looked for no earlier than that.
VXDEVICEKIT_INTERNAL VXFrameSpan VXLocateFirstFrame(
    const char *data, qint64 size, qint64 shortFrameMinLength = 0);

// Cuts the first complete frame out of a receive buffer. True with before/frame/rest set
// when a frame was found; true with only before set (everything up to and including an
// implausible lead-in) when the caller should drop those bytes; false otherwise.
VXDEVICEKIT_INTERNAL bool VXSplitFirstFrame(const QByteArray &buffer, QByteArray &before,
    QByteArray &frame, QByteArray &rest, qint64 shortFrameMinLength = 0);

// Position of the first reply frame of a kind whose first command is one of the commands
// (any frame of the kind when the list is empty), or -1.
VXDEVICEKIT_INTERNAL int VXFindReplyFrame(
    const QByteArray &buffer, EDataProtocol kind, const QStringList &commands);

// End position of the first length frame of a kind (7, 8 or 9), or -1.
VXDEVICEKIT_INTERNAL qint64 VXFrameEndByLength(EDataProtocol kind, const QByteArray &buffer);
