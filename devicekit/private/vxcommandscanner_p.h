#pragma once

// Walks the sub-tags of a command text in place, without copying or allocating: the one
// reading of the grammar that the parser and the answer lookups share.

#include "vxdatastreamtypes.h"

class VXComposedCommands;

struct VXScannedSubTag
{
    const char *tag = nullptr; // three bytes, or nullptr for a lone query marker
    const char *name = nullptr; // three bytes, or nullptr for a query marker entry
    const char *value = nullptr;
    int valueSize = 0;
};

class VXDEVICEKIT_INTERNAL VXCommandScanner
{
public:
    // body: the text after the frame's lead-in and prefix, without the closing ";" 0x03.
    // Under the short frame commands are split at ";" and sub-tags at ","; under every
    // other protocol the body is one command with one sub-tag. A command in composed (the
    // device's own set; none when null) takes the rest of its group as its value.
    VXCommandScanner(const char *body, int size, EDataProtocol protocol,
        const VXComposedCommands *composed);

    // The next sub-tag, in text order; false at the end.
    bool next(VXScannedSubTag &subTag);

    // The body of a frame: after its 6-byte lead-in and "@" or "#" prefix, before ";" 0x03.
    // False when the frame has no such body.
    static bool frameBody(const QByteArray &frame, const char *&body, int &size);

private:
    const char *pos;
    const char *const end;
    const bool shortFrame;
    const VXComposedCommands *const composed;
    bool bodyDone = false;
    // The command being walked: its tag and what is left of its sub-tag entries.
    bool inCommand = false;
    bool singleEntry = false;
    const char *tag = nullptr;
    const char *entry = nullptr;
    const char *commandEnd = nullptr;
};
