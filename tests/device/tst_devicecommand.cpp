// The command model's getters, capability tests and import operations.
#include "devicefixture.h"
#include "vxdatastreamtags.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicesync.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"

#include "vxtestregistry.h"

#include <QSignalSpy>
#include <QTest>

// Checks the command model of a device: what its getters, edit journal, capability tests and
// import operations return for given tag lists. The tests of getters, edits and capabilities use a
// model without a connector and fill its lists by hand, while the list-change and import tests
// start a DeviceFixture because they need a device that answers. Values set through values() are
// what the journal and the capabilities then report. No model is shared between tests, so each one
// sets its lists before it asks.
class TestDeviceCommand : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the environment stands before a
    // fixture or model is made.
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void getters();
    void lookupFollowsListChanges();
    void editedValues();
    void capabilities();
    void imageSupport_data();
    void imageSupport();
    void importOperations();
};

void TestDeviceCommand::getters()
{
    VXDeviceCommand model(nullptr);
    TagList current = answerTags({{"BEPVOL", "1"}, {"ILLENA", "0"}, {"PRESTR", QByteArray("abc").toBase64()}});
    // 0x15 is the ASCII NAK: REFUSD joins the list as a refused answer next to the acknowledged
    // ones.
    current += answerTags({{"REFUSD", "9"}}, 0x15);
    // The lists go in as current, original and third; BEPVOL then reads 1, 0-2 and 1 through the
    // matching getters.
    model.values().setTagLists(
        current, answerTags({ { "BEPVOL", "0-2" } }), answerTags({ { "BEPVOL", "1" } }));
    QCOMPARE(model.values().getValue("BEPVOL"), QByteArray("1"));
    QVERIFY(model.values().getValue("REFUSD").isEmpty()); // stored, but not acknowledged
    // The flag asks for the decoded text, as the list holds the base64 form of abc.
    QCOMPARE(model.values().getValue("PRESTR", true), QByteArray("abc"));
    QCOMPARE(model.values().getOriginalValueString("BEPVOL"), QString("0-2"));
    QCOMPARE(model.values().getThirdValueString("BEPVOL"), QString("1"));
    // The texts start with marker letters to show which ones the call writes. ILLENA is in the
    // current list only, so range and default keep r and d and only the value changes, to 0.
    QString range = "r", def = "d", value = "v";
    QVERIFY(model.values().getCmdValues("ILLENA", range, def, value));
    QCOMPARE(QStringList({range, def, value}), QStringList({"r", "d", "0"}));
    // For a command that is in no list the call returns false and must leave all three texts
    // untouched.
    range = "r", def = "d", value = "v";
    QVERIFY(!model.values().getCmdValues("NOSUCH", range, def, value));
    QCOMPARE(QStringList({range, def, value}), QStringList({"r", "d", "v"}));
    // The data ends with the ACK byte 0x06, which the getter takes off again: 2 plus ACK reads as
    // 2.
    QVERIFY(model.values().updateTagValue("BEPVOL", QByteArray("2\x06")));
    QCOMPARE(model.values().getValue("BEPVOL"), QByteArray("2"));
    // An update writes to an entry that exists; for an unknown command it reports false.
    QVERIFY(!model.values().updateTagValue("NOSUCH", "1"));
    // With no edit pending the journal answers with the current values, and a command without one
    // is left out of the map, not listed as empty.
    QCOMPARE(model.journal().getEditedValues({"BEPVOL", "NOSUCH", "ILLENA"}),
             (QVariantMap{{"BEPVOL", QByteArray("2")}, {"ILLENA", QByteArray("0")}}));
}

// The getters look commands up through an index of the lists: every way a list changes has
// to reach it, and of several sub-tags making one command the first in list order wins, as
// the updates write to that one.
void TestDeviceCommand::lookupFollowsListChanges()
{
    // Builds a sub-tag with the closing ACK by hand, so that the lists can hold duplicates in a
    // chosen order.
    const auto st = [](const char *name, const char *value) {
        return _tagDataStreamSubTag{name, QByteArray(value) + '\x06'};
    };
    // BEP twice, TON only in the second entry; ILLENA twice within one entry.
    const TagList current{{"BEP", {st("VOL", "1")}},
                          {"ILL", {st("ENA", "0"), st("ENA", "5")}},
                          {"BEP", {st("VOL", "8"), st("TON", "3")}}};
    // Later steps synchronise, so the model has to be that of a started fixture.
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    // What a page binds: "range|default|value" as texts, which must follow every change too.
    const auto texts = [model](const QString &cmd) {
        // The texts start empty, so a list without the command shows as an empty field.
        QString range, def, value;
        if (!model->values().getCmdValues(cmd, range, def, value, nullptr))
            return QStringLiteral("none");
        return range + '|' + def + '|' + value;
    };
    // BEPVOL gets default 2 and no range, and its current value is the 1 of the first entry, not
    // the 8 further down: "|2|1". IMGEXP gets a range and nothing else.
    model->values().setTagLists(
        current, { { "IMG", { st("EXP", "1-10000") } } }, { { "BEP", { st("VOL", "2") } } });
    QCOMPARE(model->values().getValue("BEPVOL"), QByteArray("1"));
    QCOMPARE(texts("BEPVOL"), QString("|2|1"));
    // The leading @ plays no part in the lookup, nor does the # used below.
    QCOMPARE(texts("@IMGEXP"), QString("1-10000||"));
    QCOMPARE(texts("ILLENA"), QString("||0"));
    QCOMPARE(texts("IMGGAN"), QString("none"));
    QCOMPARE(model->values().getValue("#ILLENA"), QByteArray("0"));
    QCOMPARE(model->values().getValue("BEPTON"), QByteArray("3"));
    // A bare tag name counts as supported too, and so does IMGEXP, which only the original list
    // holds.
    QVERIFY(model->values().isCmdSupported("BEP"));
    QVERIFY(model->values().isCmdSupported("IMGEXP"));
    QVERIFY(!model->values().isCmdSupported("IMGGAN"));

    QVERIFY(model->values().updateTagValue("ILLENA", "6\x06"));
    QCOMPARE(model->values().getValue("ILLENA"), QByteArray("6"));
    QCOMPARE(texts("ILLENA"), QString("||6"));
    // A refused value is no value; UTF-8 text stays UTF-8.
    QVERIFY(model->values().updateTagValue("ILLENA", "6\x15"));
    // ILLENA has neither range nor default, so once its value is refused nothing is left to show.
    QCOMPARE(texts("ILLENA"), QString("none"));
    QVERIFY(model->values().updateTagValue("ILLENA", QByteArray("\xc3\xa9t\xc3\xa9\x06")));
    QCOMPARE(texts("ILLENA"), QString::fromUtf8("||\xc3\xa9t\xc3\xa9"));
    QVERIFY(model->values().updateTagValue("ILLENA", "6\x06"));
    // The second ENA of the entry still holds 5, so the updates went to the first one, which is
    // the one the getters read.
    QCOMPARE(model->values().currentTags().at(1).second.at(1).data, QByteArray("5\x06"));
    // TON is only in the later BEP entry, so the update has to reach beyond the first entry with
    // that tag.
    QVERIFY(model->values().updateTagValue("BEPTON", "4\x06"));
    QCOMPARE(model->values().getValue("BEPTON"), QByteArray("4"));

    // A changed value, a sub-tag the tag's first entry lacks and a new tag, from the device.
    QVERIFY(device.setAnswer("*", "BEPVOL", "2"));
    QVERIFY(device.setAnswer("*", "BEPTON", "7"));
    QVERIFY(device.setAnswer("*", "NEWCMD", "9"));
    QVERIFY(model->sync().syncSettingsEx(false, false));
    QCOMPARE(model->values().getValue("BEPVOL"), QByteArray("2"));
    // Gathers the sub-tags of the first BEP entry, which had no TON before the synchronisation.
    QStringList subTags;
    for (const _tagDataStreamSubTag &st : model->values().currentTags().first().second)
        subTags << st.name;
    // Appended after the entries the tag had (the sample's other BEP commands may follow).
    QVERIFY2(subTags.indexOf("TON") > subTags.indexOf("VOL"), qPrintable(subTags.join(",")));
    // The lookup must give the 7 from the device, not the 4 that was written to the later entry
    // before.
    QCOMPARE(model->values().getValue("BEPTON"), QByteArray("7"));
    QCOMPARE(model->values().getValue("NEWCMD"), QByteArray("9"));
    QCOMPARE(texts("BEPTON"), QString("||7"));
    QCOMPARE(texts("NEWCMD").section('|', 2), QString("9"));
    QVERIFY(model->values().isCmdSupported("NEWCMD"));

    // Whole lists replaced: by hand and by a full synchronisation.
    model->values().setTagLists({{"ILL", {st("ENA", "2")}}}, {}, {});
    // Nothing of the old lists may still be found through the index: ILLENA is the one command
    // left.
    QVERIFY(model->values().getValue("BEPVOL").isEmpty());
    QVERIFY(!model->values().isCmdSupported("NEWCMD"));
    QVERIFY(!model->values().isCmdSupported("IMGEXP"));
    QCOMPARE(model->values().getValue("ILLENA"), QByteArray("2"));
    QCOMPARE(texts("ILLENA"), QString("||2"));
    QCOMPARE(texts("BEPVOL"), QString("none"));
    // Answers to ^ end up in the original list and answers to & in the third, so IMGEXP reads 5-50
    // and 7 after the full synchronisation.
    QVERIFY(device.setAnswer("^", "IMGEXP", "5-50"));
    QVERIFY(device.setAnswer("&", "IMGEXP", "7"));
    QVERIFY(device.resync());
    QCOMPARE(model->values().getOriginalValue("IMGEXP"), QByteArray("5-50"));
    QCOMPARE(model->values().getThirdValue("IMGEXP"), QByteArray("7"));
    QCOMPARE(texts("IMGEXP").section('|', 0, 1), QString("5-50|7"));
    // The list set by hand had dropped NEWCMD; it is back because the device still answers it.
    QCOMPARE(model->values().getValue("NEWCMD"), QByteArray("9"));
}

void TestDeviceCommand::editedValues()
{
    VXDeviceCommand model(nullptr);
    model.setRfidDevice(true);
    model.values().setTagLists(answerTags({{"MPCADD", "0100AB"}, {"IPPOPM", "0"}}), {}, {});
    QCOMPARE(model.journal().getEditedValue("MPCADD"), QByteArray("0100AB"));
    // IPPOPM decides the flow mode: its 0 means off, and the edit to 1 turns it on at once,
    // without a device.
    QVERIFY(!model.edits().isFlowMode());
    _struResultUserDatas none;
    model.edits().setCmdValue({"IPPOPM", "", "1", "1", 0}, none);
    QVERIFY(model.edits().isFlowMode());
    // A library edit is recorded only from libraries that differ from the device: none here.
    model.journal().addChangedCmd({"MPCADD", "", "pending", "pending", 0});
    // The change stands in the journal, yet the edited value remains the current one and not
    // "pending".
    QVERIFY(model.journal().changedCmds().size() == 1);
    QCOMPARE(model.journal().getEditedValue("MPCADD"), QByteArray("0100AB"));
}

void TestDeviceCommand::capabilities()
{
    VXDeviceCommand model(nullptr);
    model.values().setTagLists(
        answerTags({ { "ONLYCU", "1" }, { "MPCADD", "" } }), answerTags({ { "DBGCNT", "x" } }), {});
    QVERIFY(model.values().isCmdSupported("ONLYCU"));
    QVERIFY(model.values().isCmdSupported("DBGCNT"));
    QVERIFY(!model.values().isCmdSupported("NOSUCH"));
    QVERIFY(model.capabilities().isSupportMPCQL0()); // absent counts as supported
    // MPCADD is listed with an empty value, which does not count against it.
    QVERIFY(model.capabilities().isSupportMPCADD());
    QVERIFY(model.capabilities().hasDBGCNT());
    QVERIFY(model.capabilities().isOffline()); // no connector
    QVERIFY(!model.capabilities().isDeviceRemoved());
    // The first answer stays for the model's life.
    model.values().setTagLists({}, answerTags({{"MPCQL0", "0"}}), {});
    QVERIFY(model.capabilities().isSupportMPCQL0());
    QVERIFY(model.capabilities().isSupportMPCADD());
    // A new model that meets the 0 before its first question answers no. The yes above therefore
    // came from the kept answer, not from the list.
    VXDeviceCommand other(nullptr);
    other.values().setTagLists({}, answerTags({{"MPCQL0", "0"}}), {});
    QVERIFY(!other.capabilities().isSupportMPCQL0());
}

void TestDeviceCommand::imageSupport_data()
{
    // The column names have to match the QFETCH variables of imageSupport(), which runs once for
    // each row.
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<bool>("supported");
    QTest::newRow("plain") << VXDeviceInfoMap{} << true;
    // The key alone is enough here, as its value is empty.
    QTest::newRow("offline") << VXDeviceInfoMap{{"offLine", ""}} << false;
    QTest::newRow("COM type 0") << VXDeviceInfoMap{{"COM Type", "0"}} << false;
    QTest::newRow("tran code") << VXDeviceInfoMap{{"TranCode", "1"}} << false;
    QTest::newRow("usb device") << VXDeviceInfoMap{{"Device Type", "USB Device"}} << false;
    QTest::newRow("base som") << VXDeviceInfoMap{{"Base Som", "1"}} << false;
    QTest::newRow("base address") << VXDeviceInfoMap{{"Base Ip Address", "127.0.0.9"}} << false;
}

void TestDeviceCommand::imageSupport()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(bool, supported);
    VXDeviceConnector connector;
    connector.updateDeviceInfo("d", info);
    // The IMGGET entry is the same for all rows, so the device information alone decides the
    // result.
    connector.command()->values().setTagLists({}, answerTags({{"IMGGET", "0T"}}), {});
    QCOMPARE(connector.command()->capabilities().isSupportGetImage(), supported);
}

void TestDeviceCommand::importOperations()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QSignalSpy values(model, &VXDeviceCommand::cmdValueChanged);
    QStringList failed;
    // BEPVOL comes twice and the first entry counts: the single signal carries 2, and the later 0
    // does not appear in it.
    QVERIFY(model->edits().applyImportedCmds(
        { { "BEPVOL", "", "2", "", 0 }, { "BEPVOL", "", "0", "", 0 } }, failed));
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().at(0).toMap(), (QVariantMap{{"BEPVOL", "2"}}));
    QCOMPARE(values.first().at(1).toBool(), false);
    QSignalSpy reboot(model, &VXDeviceCommand::cmdValueChanged_ImportReboot);
    // With false the call succeeds but sends no signal.
    QVERIFY(model->edits().recordImportRebootCmds({{"ILLENA", "", "0", "", 0}}, false));
    QCOMPARE(reboot.count(), 0);
    QVERIFY(model->edits().recordImportRebootCmds(
        { { "INTERF", "", "1", "", 1 }, { "INTERF", "", "2", "", 1 } }, true));
    QCOMPARE(reboot.count(), 1);
    // The map holds the commands of this call only, without ILLENA from the silent one, and INTERF
    // with the first of its two values.
    QCOMPARE(reboot.first().at(0).toMap(), (QVariantMap{{"INTERF", "1"}}));
}

VX_TEST_MAIN(TestDeviceCommand)
#include "tst_devicecommand.moc"
