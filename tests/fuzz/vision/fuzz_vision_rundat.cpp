// A pushed frame as the run view reads it: the frame, its "RUNDAT" value, the key/value
// fields, the count message by the brace scan and whole, the statistics and the marks.
// No widget: the run view's readers are static.
#include "visioneditframe.h"
#include "visionimageviewprivate.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxjson.h"
#include "vxuihelper.h"

#include <cstdint>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The bytes as a whole frame, and as the value of a well-formed push.
    QByteArray pushed("\x02\x08", 2);
    const QByteArray body = "@RUNDAT" + bytes + char(0x06) + ";\x03";
    for (int i = 0; i < 4; ++i)
        pushed += char((quint32(body.size()) >> (8 * i)) & 0xff);
    pushed += body;
    for (const QByteArray &input : {bytes, pushed}) {
        VXDataStreamParser parser(input, DataTypeAnswer, nullptr);
        if (!parser.isValid())
            continue;
        QByteArray value;
        if (VXGetDataStreamResult(parser.getTagList(), QStringLiteral("RUNDAT"), value, QString(), DataProtocolPush)
            != DataResultAck)
            continue;
        const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(value);
        const QByteArray json = fields.value(QStringLiteral("JsonResult"));
        int state = -1, ok = 0, ng = 0;
        QMap<QString, QString> statistics;
        const QByteArray fragment = VisionEditFrame::countMessage(json);
        if (fragment.isEmpty()
            || !VisionEditFrame::readCountMessage(jsonObjectFromBytes(fragment), state, ok, ng, statistics))
            VisionEditFrame::readCountMessage(jsonObjectFromBytes(json).value(QStringLiteral("CountMsg")).toObject(),
                                              state, ok, ng, statistics);
        const VXMarkInfoMap marks = VisionImageViewPrivate::marksFor(fields.value(QStringLiteral("OutputPos")),
                                                                     statistics);
        Q_UNUSED(marks)
    }
    return 0;
}
