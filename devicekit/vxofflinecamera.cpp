#include "vxofflinecamera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

constexpr char kCameraAck = 0x06;
constexpr char kCameraNak = 0x15;
// Results a slow reader can owe; more are dropped, as a camera drops what nobody reads.
constexpr int kCameraMaxPushesPerRead = 8;

QByteArray readCameraFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject cameraObjectOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray cameraCompact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

quint32 cameraNumber(const QJsonValue &v)
{
    if (!v.isDouble())
        return v.toString().toUInt();
    // Outside 0 to 2^32 - 1 (or NaN) the conversion would be undefined: no number.
    const double d = v.toDouble();
    return d >= 0 && d < 4294967296.0 ? quint32(d) : 0;
}

void cameraAppendLE32(QByteArray &out, quint32 n)
{
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xff);
}

} // namespace

QByteArray VXOffLineCamera::lengthFrame(const QByteArray &text, char kind)
{
    QByteArray payload = "@" + text + ";\x03";
    QByteArray frame;
    frame += char(0x02);
    frame += kind;
    cameraAppendLE32(frame, quint32(payload.size()));
    return frame + payload;
}

QByteArray VXOffLineCamera::keyValue(const QList<QPair<QByteArray, QByteArray>> &fields)
{
    QByteArray out;
    for (const auto &f : fields) {
        if (f.first.isEmpty() || f.first.size() > 255)
            continue;
        out += char(f.first.size());
        out += f.first;
        cameraAppendLE32(out, quint32(f.second.size()));
        out += f.second;
    }
    return out;
}

QMap<QString, QByteArray> VXOffLineCamera::readKeyValue(const QByteArray &payload)
{
    QMap<QString, QByteArray> fields;
    int at = 0;
    while (at < payload.size()) {
        const int n = quint8(payload.at(at));
        if (n == 0 || at + 1 + n + 4 > payload.size())
            break;
        const QString key = QString::fromUtf8(payload.mid(at + 1, n));
        at += 1 + n;
        quint32 length = 0;
        for (int i = 0; i < 4; ++i)
            length |= quint32(quint8(payload.at(at + i))) << (8 * i);
        at += 4;
        if (length < 1 || length > quint32(payload.size() - at))
            break;
        fields.insert(key, payload.mid(at, int(length)));
        at += int(length);
    }
    return fields;
}

bool VXOffLineCamera::load(const QString &folder)
{
    const QJsonObject camera = cameraObjectOf(readCameraFile(folder + QStringLiteral("/camera.json")));
    if (camera.isEmpty())
        return false;
    m_folder = folder;
    m_resources.load(folder);
    m_login = camera.value(QStringLiteral("login")).toObject();
    m_pushIntervalMs = qMax(10, camera.value(QStringLiteral("pushIntervalMs")).toInt(200));
    const QJsonObject store = cameraObjectOf(readCameraFile(folder + QStringLiteral("/solutions/solutions.json")));
    m_current = store.value(QStringLiteral("curUsed")).toString();
    for (const QJsonValue &v : store.value(QStringLiteral("list")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString file = QFileInfo(o.value(QStringLiteral("file")).toString()).fileName();
        Solution s{o.value(QStringLiteral("solId")).toString(), o.value(QStringLiteral("solName")).toString(),
                   cameraNumber(o.value(QStringLiteral("createTime"))), cameraNumber(o.value(QStringLiteral("modifyTime"))),
                   file.isEmpty() ? QByteArray() : readCameraFile(folder + QStringLiteral("/solutions/") + file)};
        if (!s.id.isEmpty())
            m_solutions.append(s);
    }
    const QDir images(folder + QStringLiteral("/images"));
    for (const QString &name : images.entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
        m_images.append(readCameraFile(images.filePath(name)));
    const QDir results(folder + QStringLiteral("/results"));
    for (const QString &name : results.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject o = cameraObjectOf(readCameraFile(results.filePath(name)));
        if (!o.isEmpty())
            m_results.append(o);
    }
    return true;
}

QByteArray VXOffLineCamera::reply(const QString &command, const QByteArray &value, char status) const
{
    return lengthFrame(command.toLatin1() + value + status, 0x07);
}

VXOffLineCamera::Solution *VXOffLineCamera::find(const QString &id)
{
    for (Solution &s : m_solutions)
        if (s.id == id)
            return &s;
    return nullptr;
}

QByteArray VXOffLineCamera::solutionList() const
{
    QJsonArray list;
    for (const Solution &s : m_solutions)
        list.append(QJsonObject{{QStringLiteral("solId"), s.id},
                                {QStringLiteral("solName"), s.name},
                                {QStringLiteral("createTime"), QString::number(s.createTime)},
                                {QStringLiteral("modifyTime"), QString::number(s.modifyTime)}});
    return cameraCompact(QJsonObject{{QStringLiteral("list"), list}, {QStringLiteral("curUsed"), m_current}});
}

QByteArray VXOffLineCamera::answer(const QByteArray &body, qint64 nowMs)
{
    QByteArray text = body;
    if (text.startsWith('#') || text.startsWith('@'))
        text.remove(0, 1);
    if (text.size() < 6)
        return QByteArray();
    const QString command = QString::fromLatin1(text.left(6));
    char status = kCameraAck;
    const QByteArray value = handle(command, text.mid(6), status);
    if (status == kCameraAck && (command == QLatin1String("RUNSTX") || command == QLatin1String("TSTSTX")))
        m_lastPushMs = nowMs - m_pushIntervalMs;
    return reply(command, value, status);
}

QByteArray VXOffLineCamera::handle(const QString &command, const QByteArray &payload, char &status)
{
    const QJsonObject request = cameraObjectOf(payload);
    const QString id = request.value(QStringLiteral("solId")).toString();
    const auto nak = [&status] {
        status = kCameraNak;
        return QByteArray();
    };
    if (command == QLatin1String("USRLGI"))
        return cameraCompact(m_login);
    if (command == QLatin1String("USRLGO") || command == QLatin1String("KEPALV"))
        return QByteArray();
    if (command == QLatin1String("SOLLST"))
        return solutionList();
    if (command == QLatin1String("SOLCUR"))
        return cameraCompact(QJsonObject{{QStringLiteral("solId"), m_current}});
    if (command == QLatin1String("SOLNEW")) {
        const QString name = request.value(QStringLiteral("solName")).toString();
        if (name.isEmpty())
            return nak();
        Solution s;
        do
            s.id = QStringLiteral("sol%1").arg(++m_newIds, 4, 10, QLatin1Char('0'));
        while (find(s.id));
        s.name = name;
        m_solutions.append(s);
        return cameraCompact(QJsonObject{{QStringLiteral("solId"), s.id}});
    }
    if (command == QLatin1String("SOLDEL") || command == QLatin1String("SOLUSE")
        || command == QLatin1String("SOLRNM") || command == QLatin1String("SOLDAT")) {
        Solution *s = find(id);
        if (!s)
            return nak();
        if (command == QLatin1String("SOLDEL")) {
            for (int i = 0; i < m_solutions.size(); ++i)
                if (m_solutions.at(i).id == id) {
                    m_solutions.removeAt(i);
                    break;
                }
            if (m_current == id)
                m_current.clear();
        } else if (command == QLatin1String("SOLUSE")) {
            m_current = id;
        } else if (command == QLatin1String("SOLRNM")) {
            s->name = request.value(QStringLiteral("solName")).toString();
        } else {
            return keyValue({{"solId", s->id.toUtf8()}, {"solData", s->data}});
        }
        return QByteArray();
    }
    if (command == QLatin1String("SOLSAV")) {
        const QMap<QString, QByteArray> fields = readKeyValue(payload);
        Solution *s = find(QString::fromUtf8(fields.value(QStringLiteral("solId"))));
        if (!s || fields.value(QStringLiteral("solData")).isEmpty())
            return nak();
        s->data = fields.value(QStringLiteral("solData"));
        return QByteArray();
    }
    if (command == QLatin1String("RUNSTX")) {
        if (m_current.isEmpty())
            return nak();
        m_running = true;
        return QByteArray();
    }
    if (command == QLatin1String("RUNSTP")) {
        m_running = false;
        return QByteArray();
    }
    if (command == QLatin1String("RUNONE")) {
        if (m_current.isEmpty())
            return nak();
        ++m_pendingOnce;
        return QByteArray();
    }
    if (command == QLatin1String("RUNRST")) {
        m_totalOk = 0;
        m_totalNg = 0;
        return QByteArray();
    }
    if (command == QLatin1String("RUNQTR")) {
        if (m_images.isEmpty())
            return nak();
        const QByteArray image = m_images.at(m_nextImage++ % m_images.size());
        return keyValue({{"imgData", image}, {"imgType", "png"}});
    }
    if (m_resources.handles(command)) {
        bool ok = false;
        const QByteArray value = m_resources.handle(command, payload, ok);
        return ok ? value : nak();
    }
    // Tests run the Solution document they carry: once or continuously, like the runs.
    if (command == QLatin1String("TSTONE") || command == QLatin1String("TSTSTX")) {
        if (payload.trimmed().isEmpty())
            return nak();
        if (command == QLatin1String("TSTONE"))
            ++m_pendingOnce;
        else
            m_running = true;
        return QByteArray();
    }
    if (command == QLatin1String("TSTSTP")) {
        m_running = false;
        return QByteArray();
    }
    if (command == QLatin1String("RUNTPL")) {
        // The OCR template data of the sample: one archive whatever resource is asked for.
        const QByteArray archive = readCameraFile(m_folder + QStringLiteral("/templates/ocr-temp.zip"));
        if (archive.isEmpty() || request.isEmpty())
            return nak();
        return archive;
    }
    return nak();
}

bool VXOffLineCamera::answerFocus(const QString &command, const QString &value, QString *answer)
{
    const auto ack = QStringLiteral("\x06");
    if (command == QLatin1String("FOCAUT") || command == QLatin1String("FOCPOT")) {
        static const QRegularExpression point(QStringLiteral("^\\d+X\\d+Y$"));
        const bool ok = command == QLatin1String("FOCAUT") ? value == QLatin1String("1") : point.match(value).hasMatch();
        if (ok)
            m_focusLeft = 2;
        *answer = command + value + (ok ? ack : QStringLiteral("\x15"));
        return true;
    }
    if (command == QLatin1String("FOCQAT")) {
        const int left = qMax(0, m_focusLeft);
        if (m_focusLeft > 0)
            --m_focusLeft;
        *answer = command + QString::number(left) + ack;
        return true;
    }
    if (command == QLatin1String("FOCPOS")) {
        m_focusLeft = -1;
        *answer = command + QStringLiteral("512") + ack;
        return true;
    }
    return false;
}

QByteArray VXOffLineCamera::nextResult()
{
    QJsonObject result = m_results.isEmpty() ? QJsonObject() : m_results.at(m_nextResult++ % m_results.size());
    QJsonObject count = result.value(QStringLiteral("CountMsg")).toObject();
    const int state = count.value(QStringLiteral("CurStat")).toInt(1);
    if (state == 1)
        ++m_totalOk;
    else
        ++m_totalNg;
    count.insert(QStringLiteral("CurStat"), state);
    count.insert(QStringLiteral("TotalOK"), m_totalOk);
    count.insert(QStringLiteral("TotalNG"), m_totalNg);
    const QJsonArray position = result.value(QStringLiteral("position")).toArray();
    result.remove(QStringLiteral("position"));
    result.insert(QStringLiteral("CountMsg"), count);
    QList<QPair<QByteArray, QByteArray>> fields{{"JsonResult", cameraCompact(result)}};
    if (!m_images.isEmpty()) {
        fields.append(qMakePair(QByteArray("OutputImg"), m_images.at(m_nextImage++ % m_images.size())));
        fields.append(qMakePair(QByteArray("imgType"), QByteArray("png")));
    }
    if (!position.isEmpty())
        fields.append(qMakePair(QByteArray("OutputPos"),
                                 cameraCompact(QJsonObject{{QStringLiteral("position"), position}})));
    return lengthFrame("RUNDAT" + keyValue(fields) + kCameraAck, 0x08);
}

QByteArray VXOffLineCamera::duePushes(qint64 nowMs)
{
    QByteArray out;
    for (; m_pendingOnce > 0; --m_pendingOnce)
        out += nextResult();
    if (!m_running)
        return out;
    int n = 0;
    while (nowMs - m_lastPushMs >= m_pushIntervalMs && n < kCameraMaxPushesPerRead) {
        out += nextResult();
        m_lastPushMs += m_pushIntervalMs;
        ++n;
    }
    if (nowMs - m_lastPushMs >= m_pushIntervalMs)
        m_lastPushMs = nowMs;
    return out;
}
