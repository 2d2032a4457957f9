#include "private/vxcommandscanner_p.h"

#include "private/vxcommandtext_p.h"
#include "private/vxlogging_p.h"
#include "vxcomposedcommands.h"

#include <cstring>

namespace {

constexpr int FrameLeadInSize = 6;

const char *findOrEnd(const char *p, const char *end, char c)
{
    const auto *found = static_cast<const char *>(std::memchr(p, c, size_t(end - p)));
    return found ? found : end;
}

} // namespace

VXCommandScanner::VXCommandScanner(
    const char *body, int size, EDataProtocol protocol, const VXComposedCommands *composed)
    : pos(body)
    , end(body + qMax(size, 0))
    , shortFrame(protocol == DataProtocolShort)
    , composed(composed && !composed->isEmpty() ? composed : nullptr)
{
}

bool VXCommandScanner::frameBody(const QByteArray &frame, const char *&body, int &size)
{
    if (frame.size() < FrameLeadInSize + 3 || !frame.endsWith(";\x03"))
        return false;
    const char *text = frame.constData() + FrameLeadInSize;
    const int length = frame.size() - FrameLeadInSize - 2;
    if (length == 0) {
        qCDebug(lcDeviceKit) << "parseCmd fail temp length = 0";
        return false;
    }
    if (text[0] != '@' && text[0] != '#')
        return false;
    body = text + 1;
    size = length - 1;
    return true;
}

bool VXCommandScanner::next(VXScannedSubTag &subTag)
{
    for (;;) {
        if (inCommand) {
            if (entry < commandEnd || singleEntry) {
                const char *from = entry;
                const char *to = singleEntry ? commandEnd : findOrEnd(entry, commandEnd, ',');
                // A composed value takes the rest of the group.
                if (composed && to < commandEnd && commandEnd - from >= 3) {
                    char name[6];
                    std::memcpy(name, tag, 3);
                    std::memcpy(name + 3, from, 3);
                    if (composed->contains(name))
                        to = commandEnd;
                }
                entry = to < commandEnd ? to + 1 : commandEnd;
                singleEntry = false;
                const int size = int(to - from);
                if (size >= 3) {
                    subTag = { tag, from, from + 3, size - 3 };
                    return true;
                }
                if (VXIsQueryMarker(from, size)) {
                    subTag = { tag, nullptr, from, size };
                    return true;
                }
                continue;
            }
            inCommand = false;
        }

        if (bodyDone)
            return false;
        const char *from = pos;
        const char *to = end;
        if (shortFrame) {
            if (pos >= end)
                return false;
            to = findOrEnd(pos, end, ';');
            pos = to < end ? to + 1 : end;
        } else {
            bodyDone = true; // one command only
        }
        const int size = int(to - from);
        if (size >= 3) {
            inCommand = true;
            singleEntry = !shortFrame;
            tag = from;
            entry = from + 3;
            commandEnd = to;
        } else if (VXIsQueryMarker(from, size)) {
            // A query marker standing alone: nameless tag, nameless sub-tag.
            subTag = { nullptr, nullptr, from, size };
            return true;
        }
    }
}
