// The changed-command stream: order, packing, reference rules and the checked send.
#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicevalues.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QTest>

namespace {
QByteArray frame(char prefix, const QByteArray &body)
{
    return QByteArray("\x7e\x01" "0000", 6) + prefix + body + ";\x03";
}

// The packing as it was first written, one temporary per text: the faster packer must put
// the same bytes on the wire.
QList<QByteArray> referencePacking(const QVector<ChangedCmdInfo> &entries, int limit, char prefix)
{
    QList<QByteArray> frames;
    QByteArray body, lastTag;
    for (const ChangedCmdInfo &e : entries) {
        const QByteArray text = e.cmd.toUtf8() + e.value.toString().toUtf8();
        if (!body.isEmpty() && body.size() + text.size() > limit) {
            frames.append(frame(prefix, body));
            body.clear();
        }
        if (body.isEmpty())
            body = text;
        else if (text.left(3) == lastTag)
            body += ',' + text.mid(3);
        else
            body += ';' + text;
        lastTag = text.left(3);
    }
    if (!body.isEmpty())
        frames.append(frame(prefix, body));
    return frames;
}

} // namespace

class TestCommandStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void packing_data();
    void packing();
    void bufferSize();
    void packingAsBefore_data();
    void packingAsBefore();
    void referenceRules_data();
    void referenceRules();
    void orderOnTheWire();
    void nothingToSend();
    void refusedFrameCommandsStayFailed();
    void failedScriptPieceSkipsTheScript();

private:
    VXDeviceConfig &rules() { return VXDeviceConfigs::instance()->family(false); }
};

void TestCommandStream::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    cleanup(); // the cases give their own rules
}

void TestCommandStream::cleanup()
{
    rules().m_refs.clear();
    rules().m_endCmds.clear();
}

void TestCommandStream::packing_data()
{
    QTest::addColumn<QVector<ChangedCmdInfo>>("entries");
    QTest::addColumn<bool>("permanent");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("tags shared") << QVector<ChangedCmdInfo>{{"ILLENA", "", "1", "", 0}, {"ILLCOL", "", "2", "", 0},
                                                           {"BEPVOL", "", "0", "", 0}}
                                 << false << QList<QByteArray>{frame('#', "ILLENA1,COL2;BEPVOL0")};
    QTest::newRow("reboot left out of temporary") << QVector<ChangedCmdInfo>{{"INTERF", "", "1", "", 1}, {"BEPVOL", "", "0", "", 0}}
                                                  << false << QList<QByteArray>{frame('#', "BEPVOL0")};
    QTest::newRow("reboot saved") << QVector<ChangedCmdInfo>{{"INTERF", "", "1", "", 1}, {"BEPVOL", "", "0", "", 0}}
                                  << true << QList<QByteArray>{frame('@', "INTERF1;BEPVOL0")};
    QTest::newRow("data format cleared first") << QVector<ChangedCmdInfo>{{"DFMADD", "", "0699", "", 0}}
                                               << true << QList<QByteArray>{frame('@', "DFMCAL,ADD0699")};
    QTest::newRow("one library block per command") << QVector<ChangedCmdInfo>{{"MPCADD", "", "0100A|0200B", "", 0}}
                                                   << true << QList<QByteArray>{frame('@', "MPCADD0100A,ADD0200B")};
    // The script's own last ";" is part of the piece its length and check sum count.
    QTest::newRow("script ending in ';'")
        << QVector<ChangedCmdInfo> { { "LUAQRY", "", "x=1;", "", 0 } } << true
        << QList<QByteArray> { frame('@', "LUAADD4A0S0O4Ld42acf3aCx=1;"), frame('@', "LUAQRY") };
}

void TestCommandStream::packing()
{
    QFETCH(QVector<ChangedCmdInfo>, entries);
    QFETCH(bool, permanent);
    QFETCH(QList<QByteArray>, frames);
    VXDeviceCommand model(nullptr);
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(model.saveSequence().buildChangedCmdStream(entries, permanent, out, deferred));
    QCOMPARE(out, frames);
}

void TestCommandStream::bufferSize()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists({}, answerTags({{"BUFQRY", "64"}}), {});
    QCOMPARE(model.saveSequence().bufferSize(), 128); // raised to the least size a device takes
    const QByteArray long300(294, 'x');
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(model.saveSequence().buildChangedCmdStream({{"AAAAAA", "", QString(50, 'a'), "", 0},
                                         {"BBBBBB", "", QString(50, 'b'), "", 0},
                                         {"CCCCCC", "", QString(50, 'c'), "", 0},
                                         {"DDDDDD", "", QString::fromLatin1(long300), "", 0}},
                                        false, out, deferred));
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0], frame('#', "AAAAAA" + QByteArray(50, 'a') + ";BBBBBB" + QByteArray(50, 'b')));
    QCOMPARE(out[2].size(), 6 + 1 + 300 + 2);
    VXDeviceCommand other(nullptr);
    QCOMPARE(other.saveSequence().bufferSize(), 512);
}

void TestCommandStream::packingAsBefore_data()
{
    QTest::addColumn<QVector<ChangedCmdInfo>>("entries");
    QTest::addColumn<QString>("buffer");
    QVector<ChangedCmdInfo> oneTag;
    for (int i = 0; i < 500; ++i)
        oneTag.append({QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')), "", QString::number(1000 + i), "", 0});
    QTest::newRow("500 of one tag") << oneTag << "512";
    QVector<ChangedCmdInfo> mixed;
    for (int i = 0; i < 60; ++i)
        mixed.append({QStringLiteral("%1%2").arg(i % 3 == 2 ? "BBB" : "AAA").arg(i, 3, 10, QLatin1Char('0')), "",
                      QString(i % 7, QLatin1Char('v')), "", 0});
    QTest::newRow("tags interleaved, empty values, small buffer") << mixed << "128";
    // Values kept as numbers or bytes convert through their text, as they always did.
    QTest::newRow("values not kept as text")
        << QVector<ChangedCmdInfo>{{"NUMINT", "", 42, "", 0}, {"NUMDBL", "", 2.5, "", 0},
                                   {"NUMBYT", "", QByteArray("7"), "", 0}, {"NUMBOO", "", true, "", 0},
                                   {"TXTUTF", "", QString::fromUtf8("\xc3\xa9\xe4\xb8\xad"), "", 0}}
        << "";
    QTest::newRow("a text over the limit")
        << QVector<ChangedCmdInfo>{{"LNGAAA", "", QString(40, 'a'), "", 0}, {"LNGBBB", "", QString(200, 'b'), "", 0},
                                   {"LNGCCC", "", QString(40, 'c'), "", 0}}
        << "128";
}

void TestCommandStream::packingAsBefore()
{
    QFETCH(QVector<ChangedCmdInfo>, entries);
    QFETCH(QString, buffer);
    VXDeviceCommand model(nullptr);
    if (!buffer.isEmpty())
        model.values().setTagLists({}, answerTags({{"BUFQRY", buffer.toLatin1()}}), {});
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(model.saveSequence().buildChangedCmdStream(entries, true, out, deferred));
    QCOMPARE(out, referencePacking(entries, model.saveSequence().bufferSize(), '@'));
}

void TestCommandStream::referenceRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("order"); // "in order", "deferred" or "left out"
    QTest::newRow("above maximum") << "Maximum:C39MAX" << "10" << "deferred";
    QTest::newRow("at maximum") << "Maximum:C39MAX" << "8" << "in order";
    QTest::newRow("at strict maximum") << "Maximum:C39MAX:unequal" << "8" << "deferred";
    QTest::newRow("below minimum") << "Minimum:C39MAX" << "7" << "deferred";
    QTest::newRow("other kind") << "Limit:C39MAX" << "100" << "in order";
    QTest::newRow("no colon") << "Maximum" << "1" << "left out";
    QTest::newRow("reference without value") << "Maximum:NOSUCH" << "1" << "left out";
}

void TestCommandStream::referenceRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, value);
    QFETCH(QString, order);
    rules().m_refs.insert("C39MIN", rule);
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(answerTags({{"C39MAX", "8"}}), {}, {});
    QList<QByteArray> out;
    QVariantMap deferred;
    QStringList refused;
    const bool built = model.saveSequence().buildChangedCmdStream(
        { { "C39MIN", "", value, "", 0 }, { "BEPVOL", "", "1", "", 0 } }, false, out, deferred,
        &refused);
    QVERIFY(built);
    const QByteArray sent = "C39MIN" + value.toUtf8();
    if (order == "in order") {
        QCOMPARE(out.first(), frame('#', sent + ";BEPVOL1"));
        QVERIFY(deferred.isEmpty());
    } else if (order == "deferred") {
        QCOMPARE(out.first(), frame('#', "BEPVOL1;" + sent));
        QCOMPARE(deferred, (QVariantMap{{"C39MIN", value}}));
    } else {
        QCOMPARE(out.first(), frame('#', "BEPVOL1"));
        // Kept pending rather than lost.
        QCOMPARE(refused, QStringList{"C39MIN"});
    }
}

void TestCommandStream::orderOnTheWire()
{
    rules().m_endCmds = QStringList{"INTERF", "232BAD"};
    rules().m_refs.insert("C39MIN", "Maximum:C39MAX");
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(answerTags({{"C39MAX", "8"}}), {}, {});
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(model.saveSequence().buildChangedCmdStream({{"232BAD", "", "5", "", 0},
                                         {"INTERF", "", "2", "", 0},
                                         {"C39MIN", "", "9", "", 0},
                                         {"LUAQRY", "", "print(1)", "", 0},
                                         {"INTERF", "", "3", "", 0},
                                         {"BEPVOL", "", "1", "", 0}},
                                        true, out, deferred));
    QCOMPARE(out.size(), 3);
    QVERIFY(out[0].startsWith(QByteArray("\x7e\x01" "0000@LUAADD8A0S0O8L", 19)));
    QCOMPARE(out[1], frame('@', "LUAQRY"));
    QCOMPARE(out[2], frame('@', "BEPVOL1;C39MIN9;INTERF2;232BAD5"));
}

void TestCommandStream::nothingToSend()
{
    VXDeviceCommand model(nullptr);
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(!model.saveSequence().buildChangedCmdStream({}, true, out, deferred));
    QVERIFY(!model.saveSequence().buildChangedCmdStream(
        { { "INTERF", "", "1", "", 1 } }, false, out, deferred));
    QVERIFY(out.isEmpty());
}

void TestCommandStream::refusedFrameCommandsStayFailed()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(device.script("ILLENA", {"malformed"}));
    const QList<QByteArray> frames{frame('#', "BEPVOL2"), frame('#', "ILLENA0,COL1"), frame('#', "SCNMOD1")};
    QStringList failed;
    QVERIFY(!model->saveSequence().sendChangedCmds(frames, failed, false, false, false));
    QCOMPARE(failed, (QStringList{"ILLENA", "ILLCOL"}));
    // Every frame still went out.
    QCOMPARE(device.frames().size() >= 3, true);
    // A frame that cannot be sent at all: none of its commands counts as applied.
    VXDeviceKit::Instance()->setTimeOut_7E01(device.deviceId(), 300);
    QVERIFY(device.fake().control("mute SCNTMO"));
    failed.clear();
    QVERIFY(!model->saveSequence().sendChangedCmds(
        { frame('#', "SCNTMO5;BEPVOL1") }, failed, false, false, false));
    QCOMPARE(failed, (QStringList{"SCNTMO", "BEPVOL"}));
}

void TestCommandStream::failedScriptPieceSkipsTheScript()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    VXDeviceKit::Instance()->setTimeOut_7E01(device.deviceId(), 300);
    QVERIFY(device.fake().control("mute LUAADD"));
    device.clearFrames();
    QList<QByteArray> out;
    QVariantMap deferred;
    QVERIFY(model->saveSequence().buildChangedCmdStream(
        { { "LUAQRY", "", QString(1100, 'x'), "", 0 }, { "BEPVOL", "", "2", "", 0 } }, true, out,
        deferred));
    QCOMPARE(out.size(), 3 + 1 + 1); // three pieces, the query, the settings
    QStringList failed;
    QVERIFY(!model->saveSequence().sendChangedCmds(out, failed, true, false, true));
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    QCOMPARE(sent, (QStringList{"LUAADD", "BEPVOL"}));
}

VX_TEST_MAIN(TestCommandStream)
#include "tst_commandstream.moc"
