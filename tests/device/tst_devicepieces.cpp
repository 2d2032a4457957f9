// Pieces of a device's model built on their own, with the collaborators they are given and
// a link filled by hand in place of the model.
#include "devicefixture.h"

#include "configlib.h"
#include "vxdevicecapabilities.h"
#include "vxdeviceconfigs.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxmodellink.h"

#include "vxtestregistry.h"

#include <QTest>

namespace {
// What a piece sees of the model: no connection, no thread, the family's real rules,
// and every announcement kept.
class HandLink : public VXModelLink
{
public:
    explicit HandLink(bool rfid) : m_rfid(rfid) {}

    QPointer<VXDeviceConnector> connector() const override { return nullptr; }
    VXDeviceCommandThread *commandThread() const override { return nullptr; }
    bool onModelThread(const std::function<void()> &fn) override
    {
        fn();
        return true;
    }
    bool isRfidDevice() const override { return m_rfid; }
    bool isImmediateMode() const override { return !m_rfid; }
    bool isVision() const override { return false; }
    bool isSettingCmd(const QString &cmd) const override
    {
        return VXDeviceConfigs::instance()->isSettingCmd(cmd, m_rfid);
    }
    QObject *life() override { return &m_life; }
    VXDeviceCommandPtr handle() override { return VXDeviceCommandPtr(); }
    void cmdChanged(const QStringList &, bool) override {}
    void cmdValueChanged(const QVariantMap &, bool) override {}
    void importRebootValuesChanged(const QVariantMap &, bool) override {}
    void importResultSpecialCmds(const QStringList &) override {}
    void configLibsImported() override {}
    void historyChanged(bool notEmpty) override { history.append(notEmpty); }
    void roiAreasChanged(const QVariantMap &) override {}
    void editsAnswered() override {}

    QList<bool> history;

private:
    bool m_rfid;
    QObject m_life;
};

// A library block in canonical form: header fields and a payload of command text.
QByteArray libraryBlock(int id, const QByteArray &name, const QByteArray &payload)
{
    QByteArray h;
    h += char(id & 0xff);
    h += char((id >> 8) & 0xff);
    h += char(3);
    h += '1';
    QByteArray n(32, '\0');
    n.replace(0, name.size(), name);
    h += n;
    const quint32 len = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        h += char((len >> (8 * i)) & 0xff);
    h += "99999999";
    return (h + payload).toHex().toUpper();
}
} // namespace

class TestDevicePieces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void journalRecordsChanges_data();
    void journalRecordsChanges();
    void capabilitiesOfAnswerLists();
};

void TestDevicePieces::journalRecordsChanges_data()
{
    QTest::addColumn<bool>("rfid");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("changed value") << false << "BEPVOL" << QByteArray("2") << true;
    QTest::newRow("the device's own value") << false << "BEPVOL" << QByteArray("1") << false;
    QTest::newRow("command the device lacks") << false << "NEWCMD" << QByteArray("5") << true;
    QTest::newRow("action of the family") << true << "URFISY" << QByteArray("1") << false;
    QTest::newRow("data formats the scripts hold") << false << "DFMADD" << QByteArray("held") << false;
    QTest::newRow("other data formats") << false << "DFMADD" << QByteArray("other") << true;
}

// The journal over real answer lists: an edit is kept only when it changes what the device
// holds, and each change of the history is announced.
void TestDevicePieces::journalRecordsChanges()
{
    QFETCH(bool, rfid);
    QFETCH(QString, cmd);
    QFETCH(QByteArray, value);
    QFETCH(bool, recorded);
    HandLink link(rfid);
    VXDeviceValues values;
    values.setTagLists(answerTags({{"BEPVOL", "1"}, {"URFISY", "0"}, {"DFMADD", "device"}}),
                       answerTags({{"BEPVOL", "0-2"}}), {});
    VXEditJournal journal(link, values, [] { return QStringLiteral("held"); });

    journal.addChangedCmd({cmd, "", value, value, 0});
    QCOMPARE(journal.changedCmds().size(), recorded ? 1 : 0);
    QCOMPARE(link.history, recorded ? QList<bool>{true} : QList<bool>{});
    const QByteArray device = values.getValue(cmd);
    QCOMPARE(journal.getEditedValue(cmd), recorded ? value : device);
    QCOMPARE(journal.getEditedValue("BEPVOL", nullptr, false), cmd == "BEPVOL" && recorded ? value : "1");

    // A second edit of the same command replaces the first; taking it back empties the history.
    journal.addChangedCmd({"BEPVOL", "", "0", "0", 0});
    journal.addChangedCmd({"BEPVOL", "", "2", "2", 0});
    QCOMPARE(journal.getEditedValue("BEPVOL"), QByteArray("2"));
    journal.removeChangedCmd("BEPVOL");
    const bool otherLeft = recorded && cmd != "BEPVOL";
    QCOMPARE(journal.changedCmds().size(), otherLeft ? 1 : 0);
    QCOMPARE(link.history.last(), otherLeft);
    journal.clearChangedCmds();
    QVERIFY(journal.changedCmds().isEmpty());
    QCOMPARE(link.history.last(), false);
}

// What the device offers, read of its answer lists and its libraries once and remembered.
void TestDevicePieces::capabilitiesOfAnswerLists()
{
    HandLink link(false);
    VXDeviceValues values;
    const QByteArray lib = libraryBlock(1, "Line A", "BEPVOL2;ILLENA0;");
    values.setTagLists(answerTags({{"MPCADD", lib}, {"ILLENA", "1"}}),
                       answerTags({{"DBGCNT", "x"}, {"INCQFE", "2"}, {"MPCQL0", "0"}, {"IMGGET", "0T"}}), {});
    VXEditJournal journal(link, values, [] { return QString(); });
    VXDeviceCapabilities caps(link, values, journal);

    QVERIFY(caps.isSupportMPCADD());
    QVERIFY(!caps.isSupportMPCQL0());
    QVERIFY(caps.hasDBGCNT());
    QCOMPARE(caps.incqfeLevel(), 2);
    // No connection: offline, and so no pictures though the device lists the image command.
    QVERIFY(caps.isOffline());
    QVERIFY(!caps.isDeviceRemoved());
    QVERIFY(!caps.isSupportGetImage());
    QVERIFY(!caps.isCmdInConfigLib("ILLENA"));

    ConfigLib library{VXDeviceCommandPtr()};
    QVERIFY(library.parseBlock(lib));
    journal.libraries().insert(library.id(), &library);
    QVERIFY(caps.isCmdInConfigLib("ILLENA"));
    QVERIFY(!caps.isCmdInConfigLib("IMGEXP"));
    QCOMPARE(journal.configLibNames(), (QMap<int, QString>{{1, "Line A"}}));
    // The libraries' value as they write it back: a block that cannot be read is left out.
    QCOMPARE(journal.normalizeConfigLibValue(QString::fromLatin1(lib) + "|0100"), QString::fromLatin1(lib));

    // The first answers stay for the pieces' life.
    values.setTagLists({}, answerTags({{"INCQFE", "1"}, {"MPCQL0", "1"}}), {});
    QVERIFY(caps.isSupportMPCADD());
    QVERIFY(!caps.isSupportMPCQL0());
    QVERIFY(caps.hasDBGCNT());
    QCOMPARE(caps.incqfeLevel(), 2);
    journal.libraries().clear();
}

VX_TEST_MAIN(TestDevicePieces)
#include "tst_devicepieces.moc"
