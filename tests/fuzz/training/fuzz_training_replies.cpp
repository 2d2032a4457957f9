// Training server replies as any server may send them: read as the envelope, as a status
// reply's data, as a log step and as a model list. No crash; status is 200 only for the
// number 200; the log's percent stays in 0..100 and its row count is never negative.
#include "trainingreply.h"

#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    const TrainingReply r = TrainingReply::parse(body);
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    if (r.ok() && o.value(QStringLiteral("status")).toDouble() != 200.0)
        abort();
    const QJsonObject d = r.dataObject();
    (void)d.value(QStringLiteral("status")).toString();
    (void)d.value(QStringLiteral("message")).toString();
    const TrainingLogStep step = TrainingLogStep::fromData(d);
    if (!(step.percent >= 0.0 && step.percent <= 100.0) || step.rows < 0)
        abort();
    if (r.data.isObject())
        (void)QJsonDocument(r.data.toObject()).toJson(QJsonDocument::Compact);
    return 0;
}
