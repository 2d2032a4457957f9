// The reader in C that timing runs save against: it must take a login and a save the way
// the full fake reader does, or a benchmark on it times something else.
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {
// A buffer of 128 bytes and count settings "S" + five digits, 0..9999 where ranged is set.
QString writeTable(const QTemporaryDir &dir, int count, bool ranged)
{
    const QString path = dir.path() + QStringLiteral("/table.xml");
    QFile f(path);
    // A failed open gives a null path, so no caller is handed the name of a file that was never
    // written.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The XXXXXX command stands inside an XML comment, so a parser that looks for tags without
    // skipping comments would load it. TOOLONG has seven letters where the other names have six.
    // loginAndSave() expects neither to have a value.
    f.write("<?xml version=\"1.0\"?>\n<DeviceConfiguration>\n<!-- <Command><CommandName>XXXXXX</CommandName></Command> -->\n"
            "<Command><CommandName>BUFQRY</CommandName><SettingsList>128</SettingsList><Default>128</Default></Command>\n"
            "<Command><CommandName>TOOLONG</CommandName><Default>1</Default></Command>\n");
    // Each default is the setting's own index, so S00007 starts at 7 and a value filed under the
    // wrong name shows at once. SettingsList states 0-9999 in both modes; ranged adds the explicit
    // Minimum and Maximum.
    for (int i = 0; i < count; ++i)
        f.write(QStringLiteral("<Command><CommandName>S%1</CommandName><SettingsList>0-9999</SettingsList>"
                               "<Default>%2</Default>%3</Command>\n")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(ranged ? QStringLiteral("<Minimum>0</Minimum><Maximum>9999</Maximum>") : QString())
                    .toUtf8());
    f.write("</DeviceConfiguration>\n");
    return path;
}

bool startReader(DeviceFixture &device, const QTemporaryDir &dir, int count, bool ranged)
{
    // The program is chosen before start(), so that the login inside this helper's start already
    // runs against the paced reader.
    device.setFakeProgram(DeviceFixture::pacedReaderProgram());
    return device.start(DeviceFixture::Tcp, writeTable(dir, count, ranged));
}

// Must pad exactly as writeTable() does, five digits with leading zeros, or the tests would edit
// settings that the table does not hold.
QString name(int i)
{
    return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
}
} // namespace

class TestPacedReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void loginAndSave();
    void refusedValue();
    void pacedReplies();
};

void TestPacedReader::loginAndSave()
{
    QTemporaryDir dir;
    DeviceFixture device;
    QVERIFY(startReader(device, dir, 40, false));
    VXDeviceCommand *model = device.command();
    // The three whole-store answers reached the model; the misnamed entry did not.
    QCOMPARE(model->values().getValue(name(7)), QByteArray("7"));
    QCOMPARE(model->values().getOriginalValue(name(7)), QByteArray("0-9999"));
    QCOMPARE(model->saveSequence().bufferSize(), 128);
    QVERIFY(model->values().getValue(QStringLiteral("TOOLONG")).isEmpty());
    QVERIFY(model->values().getValue(QStringLiteral("XXXXXX")).isEmpty());
    // 5000 + i differs from the default i for all 40 settings, so each record is a real change:
    // S00007 goes from 7 to 5007.
    for (int i = 0; i < 40; ++i)
        model->journal().addChangedCmd(
            { name(i), QString(), QString::number(5000 + i), QString(), 0 });
    // These frames are built just to be counted. That has to happen before the save, because a
    // save that succeeds empties the journal they are built from.
    QList<QByteArray> frames;
    QVariantMap deferred;
    QVERIFY(model->saveSequence().buildChangedCmdStream(
        model->journal().history(), true, frames, deferred));
    // One frame would not show that answers are counted per frame. Names of six letters and values
    // of four digits make at least 400 bytes, well over the buffer of 128.
    QVERIFY(frames.size() > 1);
    // The counters also cover what was answered before the save, so the test compares two readings
    // instead of reading one total.
    const QStringList before = device.fake().query("stats", QStringLiteral("STATS")).split(' ');
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, true));
    QVERIFY(model->journal().history().isEmpty());
    // Every value of every frame, sub-tags of one tag included, is stored under its name.
    const QJsonObject current = device.currentState();
    // The 40 settings and one entry more. A sub-tag stored under a mangled name would raise this
    // count even if the loop below still passed.
    QCOMPARE(current.size(), 41);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(current.value(name(i)).toString(), QString::number(5000 + i));
    const QStringList after = device.fake().query("stats", QStringLiteral("STATS")).split(' ');
    // Each frame answered once.
    QCOMPARE(after.value(1).toInt() - before.value(1).toInt(), frames.size());
    // Cutting the list at the first S00000 leaves out what was sent before the save. Exactly 40
    // from there on means no setting was sent twice.
    QCOMPARE(sentCommands(device).mid(sentCommands(device).indexOf(name(0))).size(), 40);
}

void TestPacedReader::refusedValue()
{
    QTemporaryDir dir;
    DeviceFixture device;
    // The explicit Minimum and Maximum are needed here, since the test depends on the reader
    // refusing values.
    QVERIFY(startReader(device, dir, 3, true));
    VXDeviceCommand *model = device.command();
    // One good value and two bad ones: 12 lies in 0..9999, 10000 is one above the maximum, and "x"
    // is no number.
    model->journal().addChangedCmd({name(0), QString(), QStringLiteral("12"), QString(), 0});
    model->journal().addChangedCmd({name(1), QString(), QStringLiteral("10000"), QString(), 0});
    model->journal().addChangedCmd({name(2), QString(), QStringLiteral("x"), QString(), 0});
    QVERIFY(!model->saveSequence().saveChangedCmds(nullptr, true));
    const QJsonObject current = device.currentState({name(0), name(1), name(2)});
    // A refusal does not undo its neighbours: 12 is stored, while the other two settings keep
    // their defaults, 1 and 2, which equal their indexes.
    QCOMPARE(current.value(name(0)).toString(), QStringLiteral("12"));
    QCOMPARE(current.value(name(1)).toString(), QStringLiteral("1"));
    QCOMPARE(current.value(name(2)).toString(), QStringLiteral("2"));
    // Nothing is dropped from the history of a save the reader refused.
    QCOMPARE(model->journal().history().size(), 3);
}

void TestPacedReader::pacedReplies()
{
    QTemporaryDir dir;
    DeviceFixture device;
    QVERIFY(startReader(device, dir, 60, false));
    VXDeviceCommand *model = device.command();
    for (int i = 0; i < 60; ++i)
        model->journal().addChangedCmd({name(i), QString(), QString::number(i + 1), QString(), 0});
    // The delays are switched on after the login, so they slow the save and not the start of the
    // test.
    QVERIFY(device.fake().control("rtt 40"));
    QVERIFY(device.fake().control("rate 2000"));
    const QStringList before = device.fake().query("stats", QStringLiteral("STATS")).split(' ');
    QElapsedTimer t;
    t.start();
    QVERIFY(model->saveSequence().saveChangedCmds(nullptr, true));
    // The time is read before the second STATS query, as the first query came before the timer
    // started; neither counts towards the save.
    const qint64 elapsed = t.elapsed();
    const QStringList after = device.fake().query("stats", QStringLiteral("STATS")).split(' ');
    // Each frame waits a round trip, and the answer bytes go at 2000 a second.
    const qint64 frames = after.value(1).toLongLong() - before.value(1).toLongLong();
    const qint64 bytes = after.value(0).toLongLong() - before.value(0).toLongLong();
    QVERIFY(frames >= 2);
    QVERIFY(bytes > 200);
    // This is a lower bound, so a slow machine cannot fail it. With 4 frames and 300 answer bytes
    // the save must take at least 160 + 150 - 2 = 308 ms; the 2 ms allow for rounding.
    QVERIFY2(elapsed >= frames * 40 + bytes * 1000 / 2000 - 2, qPrintable(QString::number(elapsed)));
}

VX_TEST_MAIN(TestPacedReader)
#include "tst_pacedreader.moc"
