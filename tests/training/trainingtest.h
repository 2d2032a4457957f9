/*
 * Gives tests a bounded wait that keeps the event loop turning, short poll settings, a child
 * server process driven by text lines, and numbered project folders and pictures. Constructing a
 * FakeServer writes its scenario into the test home, launches the script, waits for the first
 * output line and stores the address found there in the training settings, so code that reads its
 * address from them talks to that process. Replies and logged requests land in one list of lines,
 * which fills while Qt events are processed. Static counters number the scenario files and project
 * folders, so repeated calls in one process get distinct paths.
 */
#pragma once

// Shared start of the training tests: the core's test home, and the fake training server
// (tests/peers/fake_training_server.py) run by QProcess with its arrival log collected.

#include "../common/coretest.h"

#include "trainprojectinfo.h"
#include "vxi18nutil.h"
#include "vxsettings.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

namespace trainingtest {

// The condition is tested before the clock, so one that already holds returns true at once. Events
// are processed between tests because process output and timers are delivered by the event loop; a
// plain sleep would leave them waiting.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

inline void setTraining(const QString &key, const QVariant &value)
{
    VXSettings::instance()->setValue(key, value, QStringLiteral("training"));
}

// Polls fast so a run takes well under a second; the shipped English texts.
inline void fastPolling()
{
    VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
    setTraining(QStringLiteral("pollDelayMs"), 50);
    setTraining(QStringLiteral("statusPollMs"), 50);
    setTraining(QStringLiteral("logPollMs"), 50);
    setTraining(QStringLiteral("windDownMs"), 50);
}

class FakeServer
{
public:
    explicit FakeServer(const QJsonObject &scenario = QJsonObject())
    {
        QString path = coretest::root().path() + QStringLiteral("/scenario-%1.json").arg(++counter());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(scenario).toJson());
        f.close();
        m_proc.setProgram(QStringLiteral("python3"));
        m_proc.setArguments({QStringLiteral(VX_SOURCE_DIR "/tests/peers/fake_training_server.py"),
                             QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                             QStringLiteral("--scenario"), path});
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_proc, &QProcess::readyReadStandardOutput, [this]() {
            while (m_proc.canReadLine())
                m_lines << QString::fromUtf8(m_proc.readLine()).trimmed();
        });
        m_proc.start();
        // The lambda connected above runs inside this wait. If no line comes in ten seconds,
        // value(0) gives an empty string, m_base stays empty and ready() reports false.
        waitUntil([this]() { return !m_lines.isEmpty(); }, 10000);
        const QStringList words = m_lines.value(0).split(QLatin1Char(' '));
        if (words.size() == 3 && words.at(0) == QLatin1String("READY"))
            m_base = QStringLiteral("http://") + words.at(2);
        setTraining(QStringLiteral("url"), m_base);
    }
    ~FakeServer()
    {
        // A polite quit comes first, and kill follows after three seconds without an exit. The
        // last wait lets QProcess collect the ended child before m_proc is destroyed.
        m_proc.write("quit\n");
        if (!m_proc.waitForFinished(3000))
            m_proc.kill();
        m_proc.waitForFinished(1000);
    }

    bool ready() const { return !m_base.isEmpty(); }
    QString base() const { return m_base; }
    void command(const QByteArray &line)
    {
        // The search starts at the lines already present, so an OK left by an earlier command
        // cannot end this wait.
        const int before = m_lines.size();
        m_proc.write(line + "\n");
        waitUntil([&]() {
            for (int i = before; i < m_lines.size(); ++i)
                if (m_lines.at(i).startsWith(QLatin1String("OK ")))
                    return true;
            return false;
        });
    }
    // The requests seen, in arrival order.
    QList<QJsonObject> arrivals() const
    {
        QList<QJsonObject> out;
        for (const QString &line : m_lines) {
            // A request is a line that begins with a brace; READY and OK lines share the list and
            // are passed over.
            if (line.startsWith(QLatin1Char('{')))
                out << QJsonDocument::fromJson(line.toUtf8()).object();
        }
        return out;
    }
    QList<QJsonObject> arrivals(const QString &path) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : arrivals())
            if (o.value(QStringLiteral("path")).toString() == path)
                out << o;
        return out;
    }
    QStringList lines() const { return m_lines; }

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
    QProcess m_proc;
    QStringList m_lines;
    QString m_base;
};

// A project of the given type in a fresh folder, opened as the studio opens one.
inline QString makeProject(const QString &name, const QString &type)
{
    static int n = 0;
    // The project path is the parent folder, while the returned path also holds the name: "detect"
    // as the first project gives projects1/detect/, ready for a file name to be appended.
    const QString base = coretest::root().path() + QStringLiteral("/projects%1/").arg(++n);
    QDir().mkpath(base + name);
    TrainProjectInfo *info = TrainProjectInfo::instance();
    info->setProjectName(name);
    info->setDevice(QStringLiteral("VXS-FR100"));
    info->setTrainType(type);
    info->setProjectPath(base);
    info->save();
    info->writeDefaultParams();
    return base + name + QLatin1Char('/');
}

// An image whose bytes do not compress.
inline QString noisyImage(const QString &path, int w, int h, uint seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    // Xorshift maps zero to zero, so the added 1 keeps seed 0 from giving a blank picture. Equal
    // seeds give equal pixels.
    quint32 x = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int i = 0; i < w; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            line[i] = x;
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path);
    return path;
}

} // namespace trainingtest
