// Any bytes as an imported script file: the decoder never keeps a byte order mark, stops
// UTF-8 at the first zero, gives UTF-16 half the bytes less the mark, and the Lua check
// takes whatever it gives without running anything.
#include "fuzzquiet.h"
#include "luasyntax.h"
#include "vxscripttext.h"

#include <QTextCodec>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 1 << 16)));
    static QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QString text = VXScriptText::decode(bytes, gbk);
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16 && text.size() != bytes.size() / 2 - 1)
        __builtin_trap();
    if (!utf16 && bytes.startsWith("\xEF\xBB\xBF") && text.contains(QChar(0)))
        __builtin_trap();
    if (!utf16 && !bytes.startsWith("\xEF\xBB\xBF") && !text.contains(QChar(0xFFFD))) {
        // Valid UTF-8 comes back byte for byte up to its first zero.
        const int zero = bytes.indexOf('\0');
        const bool valid = QString::fromUtf8(bytes).toUtf8() == bytes;
        if (valid && text.toUtf8() != (zero < 0 ? bytes : bytes.left(zero)))
            __builtin_trap();
    }
    const int status = vxLuaCompile(text.toUtf8());
    if (bytes.startsWith("\x1bLua") && status == 0)
        __builtin_trap();
    return 0;
}
