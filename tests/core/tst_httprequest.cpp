/*
 * Tests VXHttpRequest against a real HTTP server, a Python script run as a child process that
 * prints its port numbers once it is up. Requests report through callbacks, so most tests run the
 * event loop until a callback has stored its result; fetch() does that for downloads. Downloaded
 * files are compared with payload(), which has to yield the same bytes as the script. Refusals
 * that need no network arrive before the call returns, and earlyFailures() depends on that.
 */
#include "../common/coretest.h"

#include "vxhttprequest.h"

#include <QCryptographicHash>
#include <QProcess>

class TestHttpRequest : public QObject
{
    Q_OBJECT
    QProcess m_peer;
    // Zero means not announced yet: initTestCase() keeps reading until both ports are set.
    int m_port = 0;
    int m_other = 0;
    QString m_dir;

    QUrl url(const QString &path) const
    {
        // The path is inserted last on purpose: arg() does not look at text it inserted in the
        // final step, so the "%20" in a path such as "/file/my%20pkg.zip" is not taken for a place
        // marker.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // Byte i is (7i + 3) mod 251: 3, 10, 17 and so on up to 248 at i = 35, then 4. The pattern
    // repeats every 251 bytes, which fits no power-of-two buffer size, so a lost or doubled block
    // shifts the rest and shows in the comparison.
    static QByteArray payload(int size)
    {
        QByteArray out(size, '\0');
        for (int i = 0; i < size; ++i)
            out[i] = char((i * 7 + 3) % 251);
        return out;
    }

    struct Download {
        // Starts as a failure, so a callback that never came cannot pass for success.
        VXHttpRequest::ErrorCode code = VXHttpRequest::Cancelled;
        QString path;
        QList<int> progress;
        bool done = false;
    };
    // Starts a download and waits for its final callback, for 10 seconds at most. The timeout
    // argument goes to the request and is separate from that wait; expected is the size to assume,
    // with 0 for unknown.
    Download fetch(VXHttpRequest &http, const QUrl &u, const QString &name = QString(),
                   qint64 expected = 0, int timeout = 30000)
    {
        Download d;
        http.download(u, m_dir, [&d](VXHttpRequest::ErrorCode c, const QString &p) {
            d.code = c;
            d.path = p;
            d.done = true;
        }, [&d](int p) { d.progress << p; }, name, expected, timeout);
        QElapsedTimer waited;
        waited.start();
        while (!d.done && waited.elapsed() < 10000)
            QTest::qWait(10);
        return d;
    }

private slots:
    void initTestCase()
    {
        m_peer.start("/usr/bin/python3", {QStringLiteral(VX_SOURCE_DIR "/tests/peers/httppeer.py")});
        QVERIFY(m_peer.waitForStarted(5000));
        // The two lines may arrive together or apart, so this goes on until both are read. A
        // silent script fails the check after 5 seconds instead of looping forever.
        while (m_port == 0 || m_other == 0) {
            QVERIFY(m_peer.waitForReadyRead(5000));
            // A half-received line stays in the buffer until the rest has come.
            while (m_peer.canReadLine()) {
                const QList<QByteArray> parts = m_peer.readLine().trimmed().split(' ');
                // value() yields an empty array for a missing part, where indexing a short line
                // would go out of range.
                if (parts.value(0) == "PORT")
                    m_port = parts.value(1).toInt();
                else if (parts.value(0) == "OTHER")
                    m_other = parts.value(1).toInt();
            }
        }
        m_dir = coretest::root().path() + "/downloads";
    }
    void cleanupTestCase()
    {
        m_peer.closeWriteChannel();
        m_peer.terminate();
        // Waiting lets the script end by itself; a QProcess destroyed while its child still runs
        // kills it.
        m_peer.waitForFinished(3000);
    }

    void postEcho()
    {
        VXHttpRequest http;
        VXHttpRequest::ErrorCode code = VXHttpRequest::Cancelled;
        QByteArray bytes;
        bool done = false;
        QList<int> progress;
        http.post(url("/echo"), "{\"AppName\":\"Quorbix\"}", [&](auto c, const QByteArray &b) {
            code = c;
            bytes = b;
            done = true;
        }, [&](int p) { progress << p; });
        QVERIFY(http.isRequesting());
        // A second request while one runs is refused to its own caller only.
        VXHttpRequest::ErrorCode second = VXHttpRequest::NoError;
        // The refusal comes before post() returns, so it can be checked at once. The first request
        // must still finish with its own body.
        http.post(url("/echo"), "{}", [&](auto c, const QByteArray &) { second = c; });
        QCOMPARE(second, VXHttpRequest::AlreadyRequesting);
        QTRY_VERIFY(done);
        QCOMPARE(code, VXHttpRequest::NoError);
        QCOMPARE(bytes, QByteArray("{\"AppName\":\"Quorbix\"}"));
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 100);
    }

    // An HTTP error status still delivers the body of the reply, while a bad URL or a refused
    // connection delivers none.
    void postErrors_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << "/status/404" << int(VXHttpRequest::NetworkError) << QByteArray("status 404");
        QTest::newRow("500") << "/status/500" << int(VXHttpRequest::NetworkError) << QByteArray("status 500");
        QTest::newRow("invalid url") << "" << int(VXHttpRequest::UrlIsInvalid) << QByteArray();
        QTest::newRow("refused") << "refused" << int(VXHttpRequest::NetworkError) << QByteArray();
    }
    void postErrors()
    {
        QFETCH(QString, target);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QUrl u = target.isEmpty() ? QUrl() : url(target);
        // "refused" is a marker and not a path: it is swapped for a port where no server is
        // expected to listen.
        if (target == "refused")
            u = QUrl("http://127.0.0.1:1/echo");
        VXHttpRequest http;
        // No result yet. The wait below relies on the error codes being zero or more.
        int got = -1;
        QByteArray bytes;
        http.post(u, "{}", [&](auto c, const QByteArray &b) {
            got = c;
            bytes = b;
        });
        QTRY_VERIFY(got >= 0);
        QCOMPARE(got, code);
        QCOMPARE(bytes, body);
        QVERIFY(!http.isRequesting());
    }

    // An empty name means the file is named after the URL path, decoded and without the query:
    // "/file/my%20pkg.zip?size=10" is stored as "my pkg.zip". An expected size stands in for the
    // length that a chunked reply does not state.
    void downloads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("middleProgress");
        QTest::newRow("with length") << "/file/pkg.zip?size=200000" << "" << qint64(0) << 200000 << "pkg.zip" << true;
        QTest::newRow("decoded name") << "/file/my%20pkg.zip?size=10" << "" << qint64(0) << 10 << "my pkg.zip" << false;
        QTest::newRow("chunked, expected size") << "/chunked/c.bin?size=300000" << "c.bin" << qint64(300000) << 300000 << "c.bin" << true;
        QTest::newRow("chunked, no expected size") << "/chunked/d.bin?size=300000" << "" << qint64(0) << 300000 << "d.bin" << false;
        QTest::newRow("same-origin redirect") << "/same/r.bin?size=5000" << "" << qint64(0) << 5000 << "r.bin" << false;
    }
    void downloads()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(qint64, expected);
        QFETCH(int, size);
        QFETCH(QString, stored);
        QFETCH(bool, middleProgress);
        VXHttpRequest http;
        const Download d = fetch(http, url(path), name, expected);
        QCOMPARE(d.code, VXHttpRequest::NoError);
        QCOMPARE(d.path, m_dir + "/" + stored);
        QCOMPARE(coretest::readFile(d.path), payload(size));
        QVERIFY(!QFileInfo::exists(d.path + ".part"));
        QCOMPARE(d.progress.first(), 0);
        QCOMPARE(d.progress.last(), 100);
        // Without a known total there is no percentage to compute, so at most one value may come
        // between 0 and 100. For the other rows the number of steps is left open, as it depends on
        // how the data arrives.
        if (!middleProgress)
            QVERIFY(d.progress.size() <= 3);
        if (size < 1000)
            QCOMPARE(d.progress, (QList<int>{0, 100}));
        const QString md5 = QCryptographicHash::hash(payload(size), QCryptographicHash::Md5).toHex();
        // toHex() gives lower case, so the upper-case copy checks that the comparison ignores
        // case.
        QVERIFY(VXHttpRequest::checkFileMd5(d.path, md5.toUpper(), false));
    }

    // A name has to be a single plain file name. Separators, ".." and the empty name of a URL
    // ending in "/" are all refused with the same code.
    void downloadFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("404") << "/status/404" << "x.bin" << int(VXHttpRequest::NetworkError);
        QTest::newRow("cross-origin redirect") << "/cross/x.bin?size=10" << "" << int(VXHttpRequest::NetworkError);
        QTest::newRow("climbing name") << "/file/x?size=10" << "../evil.zip" << int(VXHttpRequest::NotAllowedToWriteFile);
        QTest::newRow("dot-dot") << "/file/x?size=10" << ".." << int(VXHttpRequest::NotAllowedToWriteFile);
        QTest::newRow("url without name") << "/file/?size=10" << "" << int(VXHttpRequest::NotAllowedToWriteFile);
        QTest::newRow("slash") << "/file/x?size=10" << "a/b" << int(VXHttpRequest::NotAllowedToWriteFile);
    }
    void downloadFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(int, code);
        // Planted exactly where "../evil.zip" would lead from the download folder, so a climbing
        // name would be noticed by the changed content.
        coretest::writeFile(coretest::root().path() + "/evil.zip", "keep");
        VXHttpRequest http;
        const Download d = fetch(http, url(path), name);
        QCOMPARE(int(d.code), code);
        QCOMPARE(d.path, QString());
        QVERIFY(QDir(m_dir).entryList({"*.part"}).isEmpty());
        QCOMPARE(coretest::readFile(coretest::root().path() + "/evil.zip"), QByteArray("keep"));
    }

    void earlyFailures()
    {
        // One object serves all three calls, which also shows that a refusal leaves it ready for
        // the next request.
        VXHttpRequest http;
        int code = -1;
        http.download(url("/file/a?size=1"), QString(), [&](auto c, const QString &) { code = c; });
        QCOMPARE(code, int(VXHttpRequest::LocalDirIsInvalid));
        http.download(QUrl(), m_dir, [&](auto c, const QString &) { code = c; });
        QCOMPARE(code, int(VXHttpRequest::UrlIsInvalid));
        coretest::writeFile(coretest::root().path() + "/plainfile", "x");
        // No directory can be made below a regular file, whatever rights the test runs with.
        http.download(url("/file/a?size=1"), coretest::root().path() + "/plainfile/sub",
                      [&](auto c, const QString &) { code = c; });
        QCOMPARE(code, int(VXHttpRequest::CannotCreateLocalDir));
    }

    void oldFileGoneEvenOnFailure()
    {
        coretest::writeFile(m_dir + "/old.bin", "old");
        VXHttpRequest http;
        // The old file is removed although nothing replaces it, so a caller never finds a stale
        // copy after a failure. Progress ends at 100 here too: it means finished, not successful.
        const Download d = fetch(http, url("/status/500"), "old.bin");
        QCOMPARE(d.code, VXHttpRequest::NetworkError);
        QVERIFY(!QFileInfo::exists(m_dir + "/old.bin"));
        QCOMPARE(d.progress.last(), 100);
    }

    void timeout()
    {
        VXHttpRequest http;
        // The request's own limit has to strike while fetch() is still waiting, otherwise the code
        // would remain Cancelled. It is reported as a plain network error.
        const Download d = fetch(http, url("/slow"), "slow.bin", 0, 300);
        QCOMPARE(d.code, VXHttpRequest::NetworkError);
        QVERIFY(!QFileInfo::exists(m_dir + "/slow.bin.part"));
    }

    // The last argument asks for the file to be deleted on a mismatch. An empty checksum fails but
    // spares the file even then, and a missing file simply fails. The order matters, since the
    // file must survive until the call that deletes it.
    void md5()
    {
        const QString file = coretest::root().path() + "/md5.bin";
        coretest::writeFile(file, "abc");
        QVERIFY(VXHttpRequest::checkFileMd5(file, "900150983CD24FB0D6963F7D28E17F72", false));
        QVERIFY(!VXHttpRequest::checkFileMd5(file, "", true));
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(!VXHttpRequest::checkFileMd5(file, "00", false));
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(!VXHttpRequest::checkFileMd5(file, "00", true));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!VXHttpRequest::checkFileMd5(file, "00", true));
    }
};

VX_CORE_TEST_MAIN(TestHttpRequest)
#include "tst_httprequest.moc"
