// The console's log line of arbitrary wire and typed bytes, for every record kind and every
// display mode; a login value never shows.
#include "sendcmddlg.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray all(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // The first byte picks the kind; a 0xFF byte splits typed from wire bytes.
    const int kinds[] = {-1, 1, 2};
    const int split = all.indexOf('\xff');
    CmdLogRecord record;
    record.type = kinds[data[0] % 3];
    record.typed = split < 0 ? QByteArray() : all.left(split);
    record.wire = split < 0 ? all : all.mid(split + 1);
    for (int mode = 0; mode < 16; ++mode) {
        CmdLineOptions o;
        o.showTags = mode & 1;
        o.showHeadTail = mode & 2;
        o.hexDisplay = mode & 4;
        o.hexInput = mode & 8;
        SendCmdDlg::recordLine(record, o);
    }
    const QByteArray masked = SendCmdDlg::maskCredentials(record.wire);
    if (SendCmdDlg::maskCredentials(masked) != masked)
        std::abort();
    // A request line never carries what follows a login command.
    const QByteArray secret("USRLGIs3cr3tPW");
    CmdLogRecord login{1, secret, all + secret};
    CmdLineOptions plain;
    if (SendCmdDlg::recordLine(login, plain).contains(QLatin1String("s3cr3tPW")))
        std::abort();
    return 0;
}
