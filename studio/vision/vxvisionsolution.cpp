/*
 * Lists, creates, renames, switches, reads and saves the solutions on a camera, and starts runs
 * and tests whose outcome arrives through a callback. The waiting commands go through send(), and
 * the cached m_list and m_current change only after an acknowledged answer. Runs and tests go
 * through sendAsync(), which keeps a record in m_pending under a token; the answer, a failed send
 * or the destructor takes it out and calls the completion, so one record cannot be reported twice.
 */
#include "vxvisionsolution.h"

#include "visionlogging.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxjson.h"
#include "vxuihelper.h"
#include "vxsolutiontypes.h"
#include "vxvisionfolder.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include <memory>

namespace {

QByteArray jsonPayload(std::initializer_list<QPair<const char *, QString>> members)
{
    QJsonObject o;
    for (const auto &m : members)
        o.insert(QLatin1String(m.first), m.second);
    return jsonObjectToBytes(o);
}

// Accepts a time as a JSON number or as text and sends both through toUInt(), so one range check
// covers them. "1700000000" gives 1700000000; a missing key, "-5" or "5000000000", which exceeds
// 32 bits, gives 0.
quint32 timeOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    const QString text = v.isDouble() ? QString::number(jsonNumberAs<qint64>(v.toDouble(), -1)) : v.toString();
    bool ok = false;
    const quint32 t = text.isEmpty() ? 0 : text.toUInt(&ok);
    return ok ? t : 0;
}

} // namespace

VXVisionSolution::VXVisionSolution(QPointer<VXDeviceConnector> connector, QObject *parent)
    : VXDeviceService(parent)
    , m_connector(connector)
{
}

VXVisionSolution::~VXVisionSolution()
{
    qCDebug(lcVision) << "VXVisionSolution::~VXVisionSolution...";
    // Callers wait for these answers to unlock their pages: each learns of its end once.
    const auto pending = std::exchange(m_pending, {});
    for (const Pending &p : pending)
        if (p.completion)
            p.completion(p.msgId, false, p.context.data());
}

// Only a missing folder makes this fail. The result of the first list request is ignored, so the
// service can start with an empty list.
bool VXVisionSolution::init()
{
    m_folder = visionDeviceFolder(m_connector.data());
    if (m_folder.isEmpty())
        return false;
    refreshSolutionList();
    return true;
}

// Returns true only for DataResultAck and writes answer only then. False can also mean that this
// object was destroyed during the wait, so callers return at once without touching members.
bool VXVisionSolution::send(const QString &command, const QByteArray &payload, QByteArray *answer)
{
    if (!m_connector)
        return false;
    QPointer<VXVisionSolution> self(this);
    QByteArray value;
    int error = 0;
    const EDataResult result = m_connector->sendCommand(DataProtocolLength, command, value, payload,
                                                        &error, m_commandTimeoutMs);
    if (!self)
        return false;
    qCDebug(lcVision).noquote() << command << "sent" << payload.size() << "bytes, answer"
                                << value.size() << "bytes, status" << int(result);
    if (result != DataResultAck)
        return false;
    if (answer)
        *answer = value;
    return true;
}

bool VXVisionSolution::refreshSolutionList()
{
    QByteArray answer;
    if (!send(QStringLiteral("SOLLST"), QByteArray(), &answer))
        return false;
    qCDebug(lcVision).noquote() << "SOLLST:" << answer.left(200);
    const QJsonObject o = jsonObjectFromBytes(answer);
    // An unreadable or empty answer keeps the previous list, since clearing comes after this
    // check.
    if (o.isEmpty())
        return false;
    m_list.clear();
    for (const QJsonValue &v : jsonArrayOf(o, QStringLiteral("list"))) {
        const QJsonObject e = v.toObject();
        SolutionInfo info;
        jsonGetString(e, QStringLiteral("solId"), info.solId);
        jsonGetString(e, QStringLiteral("solName"), info.solName);
        info.createTime = timeOf(e, "createTime");
        info.modifyTime = timeOf(e, "modifyTime");
        // The modification time is the key; an entry whose time could not be read goes under 0.
        m_list.insert(info.modifyTime, info);
    }
    QString current;
    // An answer without curUsed leaves the known current solution in place.
    if (o.contains(QStringLiteral("curUsed")) && jsonGetString(o, QStringLiteral("curUsed"), current))
        m_current = current;
    // Emitted last, so that receivers already see the new list and the new current id.
    emit solutionListChanged();
    return true;
}

// True means that the camera returned an id for the new solution; the refresh and the switch that
// follow do not affect the result.
bool VXVisionSolution::newSolution(const QString &name)
{
    QByteArray answer;
    if (!send(QStringLiteral("SOLNEW"), jsonPayload({{"solName", name}}), &answer))
        return false;
    QString id;
    jsonGetStringFromBytes(answer, QStringLiteral("solId"), id);
    if (id.isEmpty())
        return false;
    QPointer<VXVisionSolution> self(this);
    refreshSolutionList();
    // The refresh waits for the camera and emits a signal, and this object may be gone afterwards,
    // hence the check. The new solution is put to use only if no current one is known.
    if (self && m_current.isEmpty())
        useSolution(id);
    return true;
}

// Stays true when the refresh fails; m_list then keeps the deleted entry until a later refresh
// succeeds.
bool VXVisionSolution::deleteSolution(const QString &solId)
{
    if (!send(QStringLiteral("SOLDEL"), jsonPayload({{"solId", solId}}), nullptr))
        return false;
    refreshSolutionList();
    return true;
}

// Changes the name in the cached list instead of fetching it again. The signal is sent even if the
// list holds no such id.
bool VXVisionSolution::renameSolution(const QString &solId, const QString &name)
{
    if (!send(QStringLiteral("SOLRNM"), jsonPayload({{"solId", solId}, {"solName", name}}), nullptr))
        return false;
    for (auto it = m_list.begin(); it != m_list.end(); ++it)
        if (it->solId == solId)
            it->solName = name;
    emit solutionInfoChanged(solId);
    return true;
}

bool VXVisionSolution::useSolution(const QString &solId)
{
    if (!send(QStringLiteral("SOLUSE"), jsonPayload({{"solId", solId}}), nullptr))
        return false;
    m_current = solId;
    emit currentSolutionChanged(solId);
    return true;
}

// Answers from m_current unless forced or empty. Without a connector the cached id is returned
// even when forced, while a failed query returns an empty string and leaves the cached id alone.
QString VXVisionSolution::queryCurrentSolution(bool force)
{
    if (!force && !m_current.isEmpty())
        return m_current;
    if (!m_connector)
        return m_current;
    QByteArray answer;
    if (!send(QStringLiteral("SOLCUR"), QByteArray(), &answer))
        return QString();
    const QJsonObject o = jsonObjectFromBytes(answer);
    if (o.isEmpty())
        return QString();
    jsonGetString(o, QStringLiteral("solId"), m_current);
    qCDebug(lcVision).noquote() << "SOLCUR:" << answer << m_current;
    return m_current;
}

// Returns the name, not the id. It may ask the camera when no id is cached, and is empty when the
// id is not in m_list.
QString VXVisionSolution::currentSolution()
{
    const QString id = queryCurrentSolution(false);
    if (id.isEmpty())
        return QString();
    for (const SolutionInfo &info : qAsConst(m_list))
        if (info.solId == id)
            return info.solName;
    return QString();
}

QString VXVisionSolution::getSolutionData(const QString &solId)
{
    if (solId.isEmpty())
        return QString();
    QByteArray answer;
    if (!send(QStringLiteral("SOLDAT"), jsonPayload({{"solId", solId}}), &answer))
        return QString();
    const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(answer);
    // The answer must name the requested solution, so the text of another one is never returned as
    // this one's. Every failure yields an empty string.
    if (fields.value(QStringLiteral("solId")) != solId.toUtf8() || !fields.contains(QStringLiteral("solData")))
        return QString();
    return QString::fromUtf8(fields.value(QStringLiteral("solData")));
}

// Refuses an empty id or text before sending. Receivers of the signal get the very text that was
// sent, after the camera acknowledged it.
bool VXVisionSolution::saveSolution(const QString &solId, const QString &solData)
{
    if (!m_connector || solId.isEmpty() || solData.isEmpty())
        return false;
    QByteArray payload;
    VXUIHelper::appendLengthPrefixedUtf8(payload, QStringLiteral("solId"), solId);
    VXUIHelper::appendLengthPrefixedUtf8(payload, QStringLiteral("solData"), solData);
    qCDebug(lcVision) << "SOLSAV:" << payload.size() << "bytes";
    QByteArray answer;
    if (!send(QStringLiteral("SOLSAV"), payload, &answer))
        return false;
    qCDebug(lcVision).noquote() << "SOLSAV:" << answer.left(200);
    emit solutionDataChanged(solId, solData);
    return true;
}

// The operation selects the command by position: SOLOperationStart is 2 and takes commands[1],
// which is RUNSTX for a run. Accept (4) and Cancel (5) are out of range; for them, or without a
// connector, the completion is called with false before this returns.
QString VXVisionSolution::sendAsync(const char *const commands[3], int op, const QByteArray &payload,
                                    const Completion &completion, QObject *context)
{
    if (!m_connector || op < SOLOperationOnce || op > SOLOperationStop) {
        if (completion)
            completion(QString(), false, context);
        return QString();
    }
    const QString command = QLatin1String(commands[op - 1]);
    // Shared with the callback, because the answer can arrive after this method has returned.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Kept before the send: a failure may be answered before the send returns.
    const quint64 token = ++m_nextToken;
    m_pending.insert(token, Pending{completion, QPointer<QObject>(context), QString()});
    QPointer<VXVisionSolution> self(this);
    const QString msgId = m_connector->sendCommandAsync(
        DataProtocolLength, command,
        [self, started, token](const QString &id, EDataResult result, int, const QByteArray &, QObject *) {
            if (!self)
                return;
            const auto it = self->m_pending.find(token);
            if (it == self->m_pending.end())
                return;
            const Pending pending = it.value();
            // Removed before the completion is called, so the completion may start another command
            // without meeting its own old record.
            self->m_pending.erase(it);
            const bool ok = result == DataResultAck;
            if (ok && started->elapsed() < RunPacingMs)
                QThread::msleep(quint32(RunPacingMs - started->elapsed()));
            if (pending.completion)
                pending.completion(id, ok, pending.context.data());
        },
        context, payload, m_runTimeoutMs);
    const auto it = m_pending.find(token);
    if (msgId.isEmpty()) {
        // If the record is still here, the callback has not reported the failure and it is done
        // now; if it is gone, the completion has already run.
        if (it != m_pending.end()) {
            m_pending.erase(it);
            if (completion)
                completion(QString(), false, context);
        }
        return QString();
    }
    // Stored so that the destructor can name the message when it ends the wait; an answer that
    // came during the send has already removed the record.
    if (it != m_pending.end())
        it->msgId = msgId;
    return msgId;
}

// An empty triggerId sends no payload at all rather than a JSON member with an empty value.
QString VXVisionSolution::runCommand(int op, const QString &triggerId, const Completion &completion,
                                     QObject *context)
{
    static const char *const commands[3] = {"RUNONE", "RUNSTX", "RUNSTP"};
    const QByteArray payload = triggerId.isEmpty() ? QByteArray() : jsonPayload({{"triggerId", triggerId}});
    return sendAsync(commands, op, payload, completion, context);
}

QString VXVisionSolution::testCommand(int op, const QString &solution, const Completion &completion,
                                      QObject *context)
{
    static const char *const commands[3] = {"TSTONE", "TSTSTX", "TSTSTP"};
    // The solution text itself is the payload, so an empty one is refused for every operation,
    // stop included, and the completion is told at once.
    if (solution.isEmpty()) {
        if (completion)
            completion(QString(), false, context);
        return QString();
    }
    return sendAsync(commands, op, solution.toUtf8(), completion, context);
}
