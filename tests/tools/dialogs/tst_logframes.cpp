// Log frames cut from the bytes of a log port, in any pieces: the records, their order, the
// pairs of a payload, and bytes that are not a frame (other command bytes, a length no frame
// can have, garbage without a magic) passed over without holding up the frames after them.
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

#include "logdataparseworker.h"
#include "logframes.h"
#include "toolstest.h"
#include "vxtestregistry.h"

using logframes::frame;

namespace {
struct Expected
{
    int level;
    QString data;
};
using Pieces = QList<QByteArray>;
using Records = QList<QPair<int, QString>>;

Records records(const QList<stLogData> &list)
{
    Records out;
    for (const stLogData &r : list)
        out.append({ r.level, r.data });
    return out;
}
} // namespace

Q_DECLARE_METATYPE(Records)

class TstLogFrames : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data()
    {
        QTest::addColumn<Pieces>("pieces");
        QTest::addColumn<Records>("expected");
        QTest::addColumn<int>("emits");
        const QByteArray boot = frame("Log Lvl=3;Log Data=Boot done\n;");
        QTest::newRow("two frames in one piece")
            << Pieces { boot + frame("Log Lvl=1;Log Data=b") } << Records { { 3, "Boot done" }, { 1, "b" } } << 1;
        QTest::newRow("one frame in three pieces")
            << Pieces { boot.left(5), boot.mid(5, 10), boot.mid(15) } << Records { { 3, "Boot done" } } << 1;
        QTest::newRow("garbage ahead") << Pieces { "xx\x01VXSC" + boot } << Records { { 3, "Boot done" } } << 1;
        QTest::newRow("level not a number") << Pieces { frame("Log Lvl=ab;Log Data=x") } << Records { { -1, "x" } } << 1;
        // The level reads as a decimal number does anywhere else: blanks around it, a sign.
        QTest::newRow("level with blanks") << Pieces { frame("Log Lvl= 5 ;Log Data=x") } << Records { { 5, "x" } } << 1;
        QTest::newRow("level with sign") << Pieces { frame("Log Lvl=+2;Log Data=x") } << Records { { 2, "x" } } << 1;
        QTest::newRow("level trailing text") << Pieces { frame("Log Lvl=3x;Log Data=x") } << Records { { -1, "x" } } << 1;
        QTest::newRow("level too large") << Pieces { frame("Log Lvl=99999999999;Log Data=x") } << Records { { -1, "x" } } << 1;
        // Nine digits read straight off, ten through the general reading; both as toInt.
        QTest::newRow("level of nine digits") << Pieces { frame("Log Lvl=007654321;Log Data=x") } << Records { { 7654321, "x" } } << 1;
        QTest::newRow("level of ten digits") << Pieces { frame("Log Lvl=2147483647;Log Data=x") } << Records { { 2147483647, "x" } } << 1;
        QTest::newRow("level past int") << Pieces { frame("Log Lvl=2147483648;Log Data=x") } << Records { { -1, "x" } } << 1;
        QTest::newRow("nine digits, the rest short") << Pieces { frame("Log Lvl=123456789;Log D") }
                                                     << Records { { 123456789, "" } } << 1;
        QTest::newRow("level without its ;") << Pieces { frame("Log Lvl=12345678") } << Records { { 12345678, "" } } << 1;
        // The line after a level read straight off: cut at its ";" or the payload's end,
        // short or long.
        for (int n : { 1, 7, 8, 15, 16, 17, 63, 64, 65, 300 }) {
            const QByteArray text(n, 'a');
            QTest::newRow(qPrintable(QStringLiteral("line of %1 cut at ;").arg(n)))
                << Pieces { frame("Log Lvl=1;Log Data=" + text + "\n;Log Lvl=6;x=y") } << Records { { 6, text } } << 1;
            QTest::newRow(qPrintable(QStringLiteral("line of %1 to the end").arg(n)))
                << Pieces { frame("Log Lvl=1;Log Data=" + text + "\n") } << Records { { 1, text } } << 1;
        }
        // A short line read with the bytes after its payload: the next frame's length byte
        // is a ";" (59), which is not the line's.
        QTest::newRow("short line before a frame")
            << Pieces { frame("Log Lvl=1;Log Data=a") + frame("Log Lvl=2;Log Data=" + QByteArray(40, 'b')) + boot }
            << Records { { 1, "a" }, { 2, QByteArray(40, 'b') }, { 3, "Boot done" } } << 1;
        QTest::newRow("line ; first of 16") << Pieces { frame("Log Lvl=4;Log Data=;" + QByteArray(30, 'c')) }
                                            << Records { { 4, "" } } << 1;
        QTest::newRow("empty line after a level") << Pieces { frame("Log Lvl=2;Log Data=;Log Data=q") } << Records { { 2, "q" } } << 1;
        QTest::newRow("level blank only") << Pieces { frame("Log Lvl=  ;Log Data=x") } << Records { { -1, "x" } } << 1;
        QTest::newRow("line cut at ;") << Pieces { frame("Log Data=a;b=d;Log Lvl=2") } << Records { { 2, "a" } } << 1;
        QTest::newRow("carriage return kept")
            << Pieces { frame("Log Data=r\r\n") } << Records { { -1, "r\r" } } << 1;
        QTest::newRow("part without =") << Pieces { frame("noise;Log Lvl=2;=x;Log Data=y") } << Records { { 2, "y" } } << 1;
        QTest::newRow("= inside the line") << Pieces { frame("Log Data=a=b;Log Lvl=1") } << Records { { 1, "a=b" } } << 1;
        QTest::newRow("empty value skipped") << Pieces { frame("Log Data=;Log Lvl=4") } << Records { { 4, "" } } << 1;
        QTest::newRow("later pair wins") << Pieces { frame("Log Lvl=1;Log Lvl=7;Log Data=z") } << Records { { 7, "z" } } << 1;
        QTest::newRow("empty payload") << Pieces { frame("") } << Records { { -1, "" } } << 1;
        QTest::newRow("UTF-8 text") << Pieces { logframes::line(2, QStringLiteral("日志 ünï")) }
                                    << Records { { 2, QStringLiteral("日志 ünï") } } << 1;
        // Not frames: a magic with other command bytes, and one announcing more than 1 MiB,
        // are passed over; the frame after them is read in the same piece.
        QTest::newRow("other command bytes") << Pieces { frame("Log Data=no", 0x10, 0x36) + boot }
                                             << Records { { 3, "Boot done" } } << 1;
        QTest::newRow("length no frame has")
            << Pieces { frame("", 0x10, 0x35, 0x7fffffff) + boot } << Records { { 3, "Boot done" } } << 1;
        QTest::newRow("incomplete, never finished") << Pieces { boot.left(20) } << Records {} << 0;
    }

    void pieces()
    {
        QFETCH(Pieces, pieces);
        QFETCH(Records, expected);
        QFETCH(int, emits);
        LogDataParseWorker worker;
        QSignalSpy parsed(&worker, &LogDataParseWorker::logDataParsed);
        for (const QByteArray &p : pieces)
            worker.addData(p);
        QCOMPARE(parsed.size(), emits);
        QList<stLogData> got;
        for (const QList<QVariant> &args : parsed)
            got += args.at(0).value<QList<stLogData>>();
        QCOMPARE(records(got), expected);
        // The time is the moment of decoding.
        for (const stLogData &r : got)
            QVERIFY(QDateTime::fromString(r.time, "yyyy-MM-dd_hh:mm:ss").secsTo(QDateTime::currentDateTime()) < 5);
    }

    // The same stream cut at seeded random points gives the same records; what waits between
    // pieces stays small.
    void seededSplits()
    {
        QByteArray stream;
        Records expected;
        for (int i = 0; i < 300; ++i) {
            const QString text = QStringLiteral("line %1 %2").arg(i).arg(QString(i % 7, QChar(0x65e5)));
            stream += logframes::line(i % 4, text);
            expected.append({ i % 4, text });
            if (i % 50 == 0)
                stream += "noise VXS";
        }
        // Whole, as one piece: the frames back to back are read where the last one ended,
        // the noise between them searched; the caller's bytes stay as they were.
        {
            const QByteArray copy = stream;
            LogDataParseWorker worker;
            QList<stLogData> got { stLogData { QStringLiteral("t"), 9, QStringLiteral("before") } };
            worker.parseFrames(stream, got);
            QCOMPARE(got.size(), expected.size() + 1);
            QCOMPARE(got.first().data, QStringLiteral("before"));
            got.removeFirst();
            QCOMPARE(records(got), expected);
            // Every record carries the time of its parse, not only the first.
            const QString time = got.first().time;
            QVERIFY(QDateTime::fromString(time, "yyyy-MM-dd_hh:mm:ss").isValid());
            for (const stLogData &r : qAsConst(got))
                QCOMPARE(r.time, time);
            QCOMPARE(worker.pendingSize(), 0);
            QCOMPARE(stream, copy);
            // Ending in the middle of a frame: the rest waits, and completes it.
            QList<stLogData> cut;
            worker.parseFrames(stream.left(stream.size() - 3), cut);
            QCOMPARE(cut.size(), expected.size() - 1);
            worker.parseFrames(stream.right(3), cut);
            QCOMPARE(records(cut), expected);
        }
        // The list is sized from the first frame: a long one ahead of many short ones (and
        // short ones ahead of long ones) still gives every record, in order.
        for (bool longFirst : { true, false }) {
            QByteArray mixed;
            Records want;
            const QString longLine(3000, QLatin1Char('L'));
            for (int i = 0; i < 2000; ++i) {
                const bool isLong = longFirst ? i == 0 : i >= 1000;
                const QString text = isLong ? longLine : QStringLiteral("s%1").arg(i);
                mixed += logframes::line(i % 4, text);
                want.append({ i % 4, text });
            }
            LogDataParseWorker worker;
            QList<stLogData> got;
            worker.parseFrames(mixed, got);
            QCOMPARE(records(got), want);
        }
        for (quint32 seed : { 1u, 7u, 42u }) {
            QRandomGenerator rng(seed);
            LogDataParseWorker worker;
            QList<stLogData> got;
            int at = 0;
            while (at < stream.size()) {
                const int n = int(rng.bounded(1, 40));
                worker.parseFrames(stream.mid(at, n), got);
                QVERIFY(worker.pendingSize() < 200);
                at += n;
            }
            QCOMPARE(records(got), expected);
        }
    }

    // The log line's text is what a UTF-8 decode of its bytes gives, ASCII or not, valid or
    // not; a line that is only its "\n" is an empty text, as the decode gives it.
    void lineTextAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ASCII") << QByteArray("plain line 42 \t ~");
        QTest::newRow("NUL and controls") << QByteArray("a\0b\x01\x7f", 5);
        QTest::newRow("UTF-8") << QStringLiteral("日志 ünï").toUtf8();
        QTest::newRow("ASCII then UTF-8") << (QByteArray(200, 'a') + QStringLiteral("é").toUtf8());
        QTest::newRow("invalid bytes") << QByteArray("ab\x80\xff\xc3");
        // Wide steps of 16 and 8 bytes, then single bytes: a high byte in each, and none.
        QTest::newRow("UTF-8 in the first 16") << (QByteArray("abcd") + QStringLiteral("é").toUtf8() + QByteArray(20, 'z'));
        QTest::newRow("UTF-8 in the 8 after 16") << (QByteArray(18, 'a') + QStringLiteral("日").toUtf8() + "bcd");
        QTest::newRow("UTF-8 in a short line's 8") << ("ab" + QStringLiteral("é").toUtf8() + "cdefg");
        QTest::newRow("UTF-8 in the last bytes") << (QByteArray(24, 'a') + QStringLiteral("ü").toUtf8());
        for (int n : { 8, 16, 25 })
            QTest::newRow(qPrintable(QStringLiteral("ASCII of %1").arg(n))) << QByteArray(n, 'b');
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("empty") << QByteArray();
    }

    void lineTextAsUtf8()
    {
        QFETCH(QByteArray, line);
        const QByteArray payload = "Log Data=" + line + "\n";
        const QString old = QString::fromUtf8(line.constData(), line.size());
        // Alone, and after a level as a reader sends it.
        for (const QByteArray &p : { payload, "Log Lvl=3;" + payload + ";" }) {
            stLogData r = LogDataParseWorker::decodePayload(p.constData(), p.size(), "t");
            QCOMPARE(r.data, old);
            QCOMPARE(r.data.isNull(), old.isNull());
            QCOMPARE(r.data.size(), old.size());
            // The text is a string like any other: ended by a 0, shared until changed, and
            // grown from its own block.
            QCOMPARE(r.data.constData()[r.data.size()], QChar());
            QString copy = r.data;
            copy.append(QStringLiteral("+tail"));
            QCOMPARE(r.data, old);
            r.data.append(QStringLiteral("+tail"));
            QCOMPARE(r.data, copy);
            r.data.reserve(4096);
            r.data.prepend(QLatin1Char('>'));
            QCOMPARE(r.data, QLatin1Char('>') + old + QStringLiteral("+tail"));
        }
    }

    // Records made by a parse on its own thread travel to another, outlive their parser and
    // are copied and let go there in any order, across more than one block of nodes; a copy
    // made outside a parse (a variant, a list detaching) lives and goes the same way.
    void recordsOutliveTheirParser()
    {
        QByteArray stream;
        for (int i = 0; i < 1500; ++i)
            stream += logframes::line(i % 4, QStringLiteral("line %1").arg(i));
        QThread thread;
        thread.start();
        auto *worker = new LogDataParseWorker;
        worker->moveToThread(&thread);
        QList<stLogData> got;
        connect(worker, &LogDataParseWorker::logDataParsed, this,
                [&got](QList<stLogData> list) { got += list; });
        for (int at = 0; at < stream.size(); at += 4000)
            QMetaObject::invokeMethod(worker, "addData", Qt::QueuedConnection, Q_ARG(QByteArray, stream.mid(at, 4000)));
        QMetaObject::invokeMethod(worker, "deleteLater", Qt::QueuedConnection);
        QTRY_COMPARE(got.size(), 1500);
        thread.quit();
        QVERIFY(thread.wait(5000));

        const QVariant held = QVariant::fromValue(got.at(700));
        std::unique_ptr<stLogData> copy(new stLogData(got.at(3)));
        QList<stLogData> kept = got;
        kept.detach();
        // Every other record goes first: blocks lose nodes from the middle.
        for (int k = 0; k < 750; ++k)
            got.removeAt(k);
        QCOMPARE(got.size(), 750);
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i).data, QStringLiteral("line %1").arg(2 * i + 1));
        got.clear();
        QCOMPARE(kept.size(), 1500);
        for (int i = 0; i < kept.size(); ++i) {
            QCOMPARE(kept.at(i).level, i % 4);
            QCOMPARE(kept.at(i).data, QStringLiteral("line %1").arg(i));
        }
        QCOMPARE(held.value<stLogData>().data, QStringLiteral("line 700"));
        QCOMPARE(copy->data, QStringLiteral("line 3"));
    }

    // Bytes without a magic keep only the tail a magic could begin in; an incomplete frame of
    // the largest length waits whole and then decodes.
    void boundedPending()
    {
        LogDataParseWorker worker;
        QList<stLogData> got;
        worker.parseFrames(QByteArray(3 * 1024 * 1024, 'g') + "VXSC", got);
        QVERIFY(worker.pendingSize() <= 5);
        const QByteArray big = frame("Log Data=" + QByteArray(LogDataParseWorker::MaxPayload - 9, 'b'));
        worker.parseFrames(big.left(big.size() - 1), got);
        QVERIFY(got.isEmpty());
        worker.parseFrames(big.right(1), got);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().data.size(), LogDataParseWorker::MaxPayload - 9);
        QCOMPARE(worker.pendingSize(), 0);
    }
};

TOOLS_TEST_MAIN(TstLogFrames)
#include "tst_logframes.moc"
