// Device bytes through everything that reads them: the frame splitter as the connector
// drives it, the parser of every frame cut out, the command lookups on raw answers, the
// image-reply readers and the value descriptions. Checks the splitter's promises on the way.
#include "private/vxextendreply_p.h"
#include "private/vxframe_p.h"
#include "vxdatastreamextend.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdatastreamvalue.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

// Refusals and diagnostics are expected here; printing them only slows the fuzzer down.
const bool quiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
}();

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void parseFrame(const QByteArray &frame)
{
    for (const EDataType type : { DataTypeAnswer, DataTypeCommand }) {
        VXDataStreamParser parser(frame, type, nullptr);
        QStringList failed;
        parser.checkAllCmdAck(failed);
        // The in-place lookup on the frame must agree with the parsed tag list.
        if (type == DataTypeAnswer) {
            for (const auto &pair : parser.getSubTagDatas()) {
                if (pair.first.size() != 6 || pair.first.toUtf8().size() != 6)
                    continue;
                QByteArray inList("-"), inFrame("-");
                check(VXGetDataStreamResult(parser.getTagList(), pair.first, inList)
                    == VXGetDataStreamResult(frame, pair.first, inFrame, QString(), DataProtocolShort, nullptr));
                check(inList == inFrame);
            }
        }
        // Whatever was read must write out as a request that reads back.
        const QByteArray again = parser.toByteArray(true);
        if (parser.isValid() && parser.getProtocol() == DataProtocolShort) {
            VXDataStreamParser reread(again, DataTypeCommand, nullptr);
            reread.getAllCmds();
        }
    }
    QString command;
    QByteArray value;
    VXCheckDataStreamCmd(frame, command, value);
}

void imageReplies(const QByteArray &bytes)
{
    static const char *const commands[] = { "IMGGET", "IMGTGT", "IMGBGT", "IMGJGT", "IMGGLI" };
    static const char *const parameters[] = { "", "1T", "2T", "3T", "4T" };
    for (const char *command : commands) {
        for (const char *params : parameters) {
            QByteArray header, data;
            if (VXGetDataStreamExtendData(bytes, command, params, header, data))
                check(header.size() + data.size() < bytes.size());
            const qint64 length = VXExtendReplyLength(bytes, command, params);
            check(length == -1 || length > 0);
            // Cutting by the expected length never yields bytes that are not there.
            QByteArray before, frame, rest;
            if (VXSplitFirstFrame(bytes, before, frame, rest, length))
                check(before.size() + frame.size() + rest.size() <= bytes.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    // The connector's loop: cut, hand the frame on, drop what the splitter gives up.
    QByteArray buffer = bytes;
    QByteArray before, frame, rest;
    int rounds = 0;
    while (VXSplitFirstFrame(buffer, before, frame, rest)) {
        check(++rounds <= bytes.size() + 1);
        if (frame.isEmpty()) {
            check(!before.isEmpty() && before.size() <= buffer.size());
            buffer.remove(0, before.size());
            continue;
        }
        check(before.size() + frame.size() + rest.size() == buffer.size());
        check(buffer.startsWith(before) && buffer.mid(before.size()).startsWith(frame));
        parseFrame(frame);
        buffer = rest;
        frame.clear();
    }
    VXFindReplyFrame(bytes, DataProtocolShort, { "IMGGET" });
    VXFindReplyFrame(bytes, DataProtocolLength, {});
    VXFrameEndByLength(DataProtocolPush, bytes);

    QByteArray value;
    VXGetDataStreamResult(bytes, "IMGGET", value, QString(), DataProtocolShort, nullptr);
    VXGetDataStreamResult(bytes, "RUNDAT", value, QString(), DataProtocolPush, nullptr);

    imageReplies(bytes);

    _tagDataStreamSubTagValue description;
    if (VXParseDataStreamValue(QString::fromUtf8(bytes), description)) {
        const qint64 count = VXRangesCount(description.ranges);
        QList<qint64> numbers;
        const bool all = VXParseRangesToInt(description.ranges, numbers);
        check(numbers.size() <= VXRangeExpansionLimit);
        check(!all || numbers.size() == count);
        if (count > 0 && all)
            check(VXRangesContain(description.ranges, numbers.first()));
    }
    return 0;
}
