// The updater's process layer against real processes: a C stand-in of the studio is copied
// to two places, started, found by its path only and ended.

#include "os/processcontrol.h"

#include "vxtestregistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <unistd.h>

class TestUpdateProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QList<QProcess *> m_started;
    QList<qint64> m_detached;

    QString path(const QString &rel) const { return m_tmp->filePath(rel); }
    QString markers() const { return path("markers"); }

    QString installCopy(const QString &folder)
    {
        const QString target = path(folder + "/Quorbix");
        QDir().mkpath(path(folder));
        if (!QFile::copy(FAKESTUDIO, target))
            return QString();
        return target;
    }

    QStringList markerLines() const
    {
        QFile f(markers());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    bool waitForMarker(const QString &line, int ms = 3000) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (markerLines().contains(line))
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    // Starts a stand-in and waits until it is running its own code.
    QProcess *start(const QString &program, const QStringList &extraEnv = {},
                    const QStringList &wrapper = {})
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAKESTUDIO_MARKERS", markers());
        for (const QString &kv : extraEnv)
            env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        p->setProcessEnvironment(env);
        if (wrapper.isEmpty())
            p->start(program, QStringList());
        else
            p->start(wrapper.first(), wrapper.mid(1) + QStringList{program});
        m_started << p;
        if (!p->waitForStarted(3000))
            return nullptr;
        if (wrapper.isEmpty() && !waitForMarker(QStringLiteral("started-%1 1").arg(p->processId())))
            return nullptr;
        return p;
    }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
    }

    void cleanup()
    {
        for (QProcess *p : qAsConst(m_started)) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
            delete p;
        }
        m_started.clear();
        for (qint64 pid : qAsConst(m_detached))
            ::kill(pid_t(pid), SIGKILL);
        m_detached.clear();
        m_tmp.reset();
    }

    void findsOnlyTheInstalledCopy()
    {
        const QString inst = installCopy("inst");
        const QString other = installCopy("other");
        QVERIFY(!inst.isEmpty() && !other.isEmpty());
        QProcess *a = start(inst);
        QProcess *b = start(other);
        QVERIFY(a && b);
        QCOMPARE(VXProcessControl::findStudioProcesses(inst), QList<qint64>{a->processId()});
        QCOMPARE(VXProcessControl::findStudioProcesses(other), QList<qint64>{b->processId()});
        QVERIFY(VXProcessControl::findStudioProcesses(path("inst/Missing")).isEmpty());
    }

    void endsByTermOrKill_data()
    {
        QTest::addColumn<bool>("ignoreTerm");
        QTest::newRow("ends on SIGTERM") << false;
        QTest::newRow("ignores SIGTERM, killed") << true;
    }

    void endsByTermOrKill()
    {
        QFETCH(bool, ignoreTerm);
        const QString inst = installCopy("inst");
        const QString other = installCopy("other");
        QProcess *victim = start(inst, ignoreTerm ? QStringList{"FAKESTUDIO_IGNORE_TERM=1"} : QStringList{});
        QProcess *bystander = start(other);
        QVERIFY(victim && bystander);
        const qint64 pid = victim->processId();

        int error = -1;
        QVERIFY(VXProcessControl::endProcess(pid, inst, 200, &error));
        QCOMPARE(error, 0);
        QVERIFY(victim->waitForFinished(2000));
        QCOMPARE(victim->exitStatus(), ignoreTerm ? QProcess::CrashExit : QProcess::NormalExit);
        QCOMPARE(markerLines().contains(QStringLiteral("term-%1").arg(pid)), !ignoreTerm);
        QVERIFY(VXProcessControl::findStudioProcesses(inst).isEmpty());
        QCOMPARE(bystander->state(), QProcess::Running);
        QVERIFY(VXProcessControl::isStudioProcess(bystander->processId(), other));
    }

    void zombieCountsAsEnded()
    {
        const QString inst = installCopy("inst");
        QProcess *p = start(inst);
        QVERIFY(p);
        const qint64 pid = p->processId();
        // Not reaped yet: the test process is its parent and has not waited for it.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QElapsedTimer t;
        t.start();
        while (VXProcessControl::isStudioProcess(pid, inst) && t.elapsed() < 2000)
            QThread::msleep(10);
        QVERIFY(!VXProcessControl::isStudioProcess(pid, inst));
        QVERIFY(VXProcessControl::endProcess(pid, inst, 200));
    }

    void replacedProgramIsStillFound()
    {
        const QString inst = installCopy("inst");
        QProcess *p = start(inst);
        QVERIFY(p);
        QVERIFY(QFile::remove(inst));
        QVERIFY(QFile::copy(FAKESTUDIO, inst));
        QCOMPARE(VXProcessControl::findStudioProcesses(inst), QList<qint64>{p->processId()});
    }

    void otherUsersAreLeftAlone()
    {
        if (::getuid() != 0)
            QSKIP("needs root to start a process as another user");
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is not installed");
        // nobody must be able to reach and run the copy
        QFile::setPermissions(m_tmp->path(), QFileDevice::Permissions(0x7755));
        const QString inst = installCopy("inst");
        QProcess *foreign = start(inst, {}, {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                             "--clear-groups"});
        QVERIFY(foreign);
        QTest::qWait(100);
        QCOMPARE(foreign->state(), QProcess::Running);
        QVERIFY(VXProcessControl::findStudioProcesses(inst).isEmpty());
        QVERIFY(!VXProcessControl::isStudioProcess(foreign->processId(), inst));
        VXProcessControl::endProcess(foreign->processId(), inst, 200);
        QTest::qWait(100);
        QCOMPARE(foreign->state(), QProcess::Running);
    }

    void startsDetachedWithoutArguments()
    {
        const QString inst = installCopy("inst");
        qputenv("FAKESTUDIO_MARKERS", QFile::encodeName(markers()));
        const qint64 pid = VXProcessControl::startDetached(inst, path("inst"), 3, 50);
        qunsetenv("FAKESTUDIO_MARKERS");
        QVERIFY(pid > 0);
        m_detached << pid;
        QVERIFY(waitForMarker(QStringLiteral("started-%1 1").arg(pid)));
        QVERIFY(VXProcessControl::isStudioProcess(pid, inst));
        QCOMPARE(VXProcessControl::startDetached(path("inst/Missing"), path("inst"), 2, 10), 0);
    }
};

VX_TEST_GUILESS_MAIN(TestUpdateProcess)
#include "tst_updateprocess.moc"
