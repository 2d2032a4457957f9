/*
 * Turns the server's JSON replies into plain values, replacing missing or odd fields with defaults
 * instead of failing. parse reads the common envelope of status, message and data, failureText
 * words a refusal from it, and fromData reads one step of the training log.
 */
#include "trainingreply.h"
#include "vxtr.h"


#include <QJsonDocument>

#include <cmath>

using VXText::tr_;

TrainingReply TrainingReply::parse(const QByteArray &body)
{
    TrainingReply r;
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    const QJsonValue status = o.value(QStringLiteral("status"));
    // A body that is no JSON object has no status either, so it ends up as not readable. A status
    // of 200.44 is readable but becomes 0.
    r.readable = status.isDouble();
    if (status.isDouble()) {
        const double d = status.toDouble();
        // Only a whole number is a status: 200.44 is no success.
        r.status = (std::isfinite(d) && std::abs(d) < 1e9 && d == std::trunc(d)) ? int(d) : 0;
    }
    r.message = o.value(QStringLiteral("message")).toString();
    r.data = o.value(QStringLiteral("data"));
    return r;
}

QString TrainingReply::failureText() const
{
    if (!readable)
        return tr_("#IDS_Training_Reply_Unreadable");
    // Without a message from the server, the text carries the status number instead.
    if (message.isEmpty())
        return tr_("#IDS_Training_Reply_Refused").arg(status);
    return message;
}

TrainingLogStep TrainingLogStep::fromData(const QJsonObject &data)
{
    TrainingLogStep s;
    s.log = data.value(QStringLiteral("log_context")).toString();
    const double rows = data.value(QStringLiteral("log_context_row")).toDouble();
    // The range test comes before the cast because converting an oversized double to int is
    // undefined; 12.7 gives 12.
    s.rows = (std::isfinite(rows) && rows > 0 && rows < 1e9) ? int(rows) : 0;
    bool ok = false;
    const double fraction = data.value(QStringLiteral("progress")).toString().toDouble(&ok);
    // The fraction arrives as text: "0.425" gives 42.5, "1.2" is held at 100, and text that is no
    // number gives 0.
    s.percent = (ok && std::isfinite(fraction)) ? qBound(0.0, fraction * 100.0, 100.0) : 0.0;
    s.metrics = data.value(QStringLiteral("best_metrics")).toString();
    return s;
}
