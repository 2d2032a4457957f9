// Device bytes shown as text in every mode, and the text read back.
#include "vxuihelper.h"

#include <cstdint>
#include <cstdlib>

// Takes the input through display text and back in modes 0 to 5, then feeds it to the one-way
// converters, whose results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (int mode = 0; mode <= 5; ++mode) {
        const QString text = VXUIHelper::bytesToDisplayText(bytes, mode);
        const QByteArray back = VXUIHelper::textToBytesByMode(text, mode);
        // Mode 5 runs too, but its bytes may come back different.
        if (mode <= 4 && back != bytes)
            std::abort();
    }
    VXUIHelper::bytesToDecodedText(bytes, true);
    VXUIHelper::bytesToDecodedText(bytes, false);
    VXUIHelper::bytesToEscapedText(bytes, true);
    // Latin-1 turns each byte into one character, so zeros and bytes above 127 reach the hex
    // functions.
    VXUIHelper::removeNonHexChars(QString::fromLatin1(bytes.constData(), bytes.size()));
    VXUIHelper::hexTextToBytes(QString::fromLatin1(bytes.constData(), bytes.size()));
    VXUIHelper::hexToText(QString::fromLatin1(bytes.constData(), bytes.size()));
    return 0;
}
