// The save: group texts sent through the real kit to the fake readers on loopback, resent
// at each poll until every reader answered, and the outcome told as the answers say.
#include "netgroupstest.h"

#include "fakedeviceudp.h"
#include "groupeditwidget.h"
#include "grouprowwidgets.h"
#include "vxdevicekit.h"

#include <QTextCodec>

using namespace ngtest;

namespace {
const QString kM = "127.0.0.61";
const QString kS2 = "127.0.0.62";
const QString kS3 = "127.0.0.63"; // no fake answers for it: an offline member
const QString kU = "127.0.0.64";
} // namespace

class TstGroupSave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingToSave_data();
    void nothingToSave();
    void selectedGroupWithAnOfflineMember();
    void twoAnswersBeforeTheFirstPoll();
    void oneRefusalIsNamed();
    void oneSilentReader();
    void duplicateReaderFails();
    void lateAnswerAfterAFailedSave();

private:
    // Line A: master M with S2 online and S3 offline; U ungrouped.
    QVector<NetGroupAttr> lineA() const;
    // Bodies of the group requests the fake received, in order.
    QList<QByteArray> groupBodies();
    QByteArray wire(const NetGroupAttr &r) const;
    static void selectRow(groupEditWidget &page, const QString &sn);

    vxtest::FakeDeviceUdp m_fake;
    int m_answerPort = 0;
};

void TstGroupSave::initTestCase()
{
    QJsonArray devices;
    for (const auto &d :
        { qMakePair(kM, QString("M")), qMakePair(kS2, QString("S2")), qMakePair(kU, QString("U")) })
        devices.append(vxtest::fakeDevice(
            d.first, d.second, "MAC-" + d.second, { { "Supp Gr", "1" }, { "Gr En", "0" } }));
    QVERIFY(m_fake.start(QJsonObject { { "devices", devices } }, 0));
    qputenv("VX_DISCOVERY_PORT", QByteArray::number(m_fake.port()));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QSignalSpy found(kit, &VXDeviceKit::deviceUpdated);
    QVERIFY(kit->startDeviceScan(ScanNetwork, 60000));
    QTRY_VERIFY_WITH_TIMEOUT(found.count() >= 3, 5000);
    // The port answers come to, as the kit names it in every request.
    m_fake.waitFor([](const QJsonObject &e) { return e.value("event") == "request"; });
    for (const QJsonObject &e : m_fake.events("request"))
        m_answerPort = e.value("pairs").toObject().value("Answer Port").toString().toInt();
    QVERIFY(m_answerPort > 0);
}

void TstGroupSave::init()
{
    VXNotifier::clearToastCalls();
    m_fake.clearEvents();
}

void TstGroupSave::cleanup()
{
    QVERIFY(m_fake.control("speak"));
    for (const QString &ip : { kM, kS2, kU })
        QVERIFY(m_fake.control("result " + ip.toLatin1() + " group 1"));
}

QVector<NetGroupAttr> TstGroupSave::lineA() const
{
    return records({ master("M", kM, "Line A", { entry("S2", kS2), entry("S3", kS3) }),
        slave("S2", kS2, "Line A", "2", "M", kM), slave("S3", kS3, "Line A", "3", "M", kM, false),
        ungrouped("U", kU) });
}

QList<QByteArray> TstGroupSave::groupBodies()
{
    QList<QByteArray> out;
    for (const QJsonObject &e : m_fake.events("request"))
        if (e.value("cmd").toString() == "1040")
            out << QByteArray::fromHex(e.value("hex").toString().toLatin1()).mid(12);
    return out;
}

QByteArray TstGroupSave::wire(const NetGroupAttr &r) const
{
    return QTextCodec::codecForName("GBK")->fromUnicode(
        r.toGroupText() + QString("Answer Port=%1;").arg(m_answerPort));
}

// The failure of a save, naming the readers that refused or never answered.
static QString failNaming(const QString &names)
{
    return text("#IDS_SaveGroup_Fail") + text("#IDS_SaveGroup_NotSavedOn").arg(names);
}

void TstGroupSave::selectRow(groupEditWidget &page, const QString &sn)
{
    for (int g = 0; g < page.treeModel()->rowCount(); ++g) {
        const QModelIndex group = page.treeModel()->index(g, 0);
        for (int c = 0; c < page.treeModel()->rowCount(group); ++c) {
            const QModelIndex at = page.treeModel()->index(c, 0, group);
            auto *w = qobject_cast<GroupDeviceBtnsWidget *>(page.treeView()->indexWidget(at));
            if (w && w->getNetGroupAttr().getSN() == sn)
                emit page.treeView()->selectItem(at);
        }
    }
}

void TstGroupSave::nothingToSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no change, no row") << "none";
    QTest::newRow("offline changes only") << "offline";
    QTest::newRow("row of no grouped record") << "stale row";
}

void TstGroupSave::nothingToSave()
{
    QFETCH(QString, how);
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    if (how == "offline")
        list[2].setChanged(true);
    page.setDeviceList(list);
    page.refreshGroupTree();
    if (how == "stale row") {
        selectRow(page, "S2");
        page.setDeviceList(records({ ungrouped("U", kU) })); // the row's group is gone
    }
    page.setSavePolling(10, 20);
    page.saveNewGroup();
    QVERIFY(!page.isSaving());
    QCOMPARE(toasts(), QStringList { text("#IDS_SaveConfig_Nothing") });
    QTest::qWait(100);
    QVERIFY(groupBodies().isEmpty());
}

// Nothing changed, a slave's row selected: the whole group is sent again, the offline
// member too, and the save waits for its answer.
void TstGroupSave::selectedGroupWithAnOfflineMember()
{
    groupEditWidget page;
    page.setDeviceList(lineA());
    page.refreshGroupTree();
    selectRow(page, "S2");
    // Long enough for the two online readers to answer on a loaded machine.
    page.setSavePolling(10, 100);
    page.saveNewGroup();
    QVERIFY(page.isSaving());
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QCOMPARE(toasts(), QStringList { failNaming("S3") });
    QVERIFY(m_fake.waitFor([this](const QJsonObject &) { return groupBodies().size() >= 3; }));
    const QList<QByteArray> bodies = groupBodies();
    QSet<QByteArray> sent(bodies.cbegin(), bodies.cend());
    QCOMPARE(sent,
        (QSet<QByteArray> { wire(*find(page.deviceList(), "M")),
            wire(*find(page.deviceList(), "S2")), wire(*find(page.deviceList(), "S3", false)) }));
    QVERIFY(bodies.size() > 3); // resent while S3 stayed silent
    QVERIFY(find(page.deviceList(), "S3", false)->isChanged());
    QVERIFY(!find(page.deviceList(), "S2")->isChanged());
}

void TstGroupSave::twoAnswersBeforeTheFirstPoll()
{
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    list[0].setGrName(QString::fromUtf8("包装线 B"));
    list[1].setGrName(QString::fromUtf8("包装线 B"));
    list[0].setChanged(true);
    list[1].setChanged(true);
    page.setDeviceList(list);
    // A first poll well after the answers: every text goes out once.
    page.setSavePolling(1500, 3);
    page.saveNewGroup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QCOMPARE(toasts(), QStringList { text("#IDS_SaveGroup_Success") });
    QCOMPARE(groupBodies(), (QList<QByteArray> { wire(list[0]), wire(list[1]) }));
    QVERIFY(!page.isChanged());
    // The readers now report what was sent.
    m_fake.clearEvents();
    QSignalSpy updated(VXDeviceKit::Instance(), &VXDeviceKit::deviceUpdated);
    VXDeviceKit::Instance()->refreshDeviceScan(ScanNetwork);
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(updated.cbegin(), updated.cend(),
                                 [](const QList<QVariant> &a) {
                                     const auto m = a.at(1).value<VXDeviceInfoMap>();
                                     return m.value("Serial Number") == "S2"
                                         && m.value("Gr Name") == QString::fromUtf8("包装线 B");
                                 }),
        5000);
}

// A refusal is an answer: the reader is named in the result, and its record is settled like
// every answered one, so leaving the page does not ask to save again.
void TstGroupSave::oneRefusalIsNamed()
{
    QVERIFY(m_fake.control("result " + kS2.toLatin1() + " group 0"));
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    list[0].setChanged(true);
    list[1].setChanged(true);
    page.setDeviceList(list);
    page.setSavePolling(10, 200);
    page.saveNewGroup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QCOMPARE(toasts(), QStringList { failNaming("S2") });
    QVERIFY(!find(page.deviceList(), "M")->isChanged());
    QVERIFY(!find(page.deviceList(), "S2")->isChanged());
    QVERIFY(!page.isChanged());
}

void TstGroupSave::oneSilentReader()
{
    QVERIFY(m_fake.control("silent " + kS2.toLatin1()));
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    list[0].setChanged(true);
    list[1].setChanged(true);
    page.setDeviceList(list);
    page.setSavePolling(10, 50);
    QElapsedTimer t;
    t.start();
    page.saveNewGroup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QVERIFY(t.elapsed() >= 450); // fifty polls of 10 ms (a coarse timer may fire 5 % early)
    QCOMPARE(toasts(), QStringList { failNaming("S2") });
    QVERIFY(!find(page.deviceList(), "M")->isChanged());
    QVERIFY(find(page.deviceList(), "S2")->isChanged());
    // Every poll that found an answer missing sent every text again.
    QVERIFY(m_fake.waitFor([this](const QJsonObject &) { return groupBodies().size() >= 2 * 50; }));
}

void TstGroupSave::duplicateReaderFails()
{
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    list[1].setChanged(true);
    list.append(list[1]);
    page.setDeviceList(list);
    page.setSavePolling(10, 20);
    page.saveNewGroup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QCOMPARE(toasts(), QStringList { failNaming("S2") });
}

// An answer after its save ended marks nothing saved: the edit made since stays unsaved.
void TstGroupSave::lateAnswerAfterAFailedSave()
{
    // Answers still on their way from the cases before would count for this save: they are
    // let through first (the kit is quiet for 200 ms).
    {
        QSignalSpy earlier(VXDeviceKit::Instance(), &VXDeviceKit::deviceNetworkGroup);
        while (earlier.wait(200)) {
        }
    }
    QVERIFY(m_fake.control("silent " + kS2.toLatin1()));
    groupEditWidget page;
    QVector<NetGroupAttr> list = lineA();
    list[1].setChanged(true);
    page.setDeviceList(list);
    page.setSavePolling(10, 5);
    page.saveNewGroup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isSaving(), 5000);
    QVERIFY(page.isChanged());
    QSignalSpy answers(VXDeviceKit::Instance(), &VXDeviceKit::deviceNetworkGroup);
    QVERIFY(m_fake.control("speak " + kS2.toLatin1()));
    QVERIFY(m_fake.control("send " + kS2.toLatin1() + " " + QByteArray::number(m_answerPort)
        + " 41 Serial Number=S2;MAC Address=MAC-S2;Ret=1;"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 5000); // the kit still had the request
    QVERIFY(find(page.deviceList(), "S2")->isChanged());
    QVERIFY(page.isChanged());
}

MW_TEST_MAIN(TstGroupSave)
#include "tst_groupsave.moc"
