// The sample data is coherent: every command a rule or page file names is in the matching
// command table, every training device is a catalogue model (checked by Python's
// ElementTree), and the C++ readers count what it counts.
#include "devicefixture.h"
#include "vxconfig.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"

#include "vxtestregistry.h"

#include "vxdevicecommand.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {
const char kCheck[] = R"(
import glob, json, os, sys
import xml.etree.ElementTree as E
root = sys.argv[1]
def table(path):
    return {c.findtext('CommandName') for c in E.parse(path).getroot()}
barcode = table(root + '/data/models/barcodesetting/offline/VXSample.xml')
rfid = table(root + '/tests/peers/models/rfidreader.xml')
missing, counts = [], {}
def need(ids, known, where):
    for i in ids:
        if i and i not in known:
            missing.append('%s: %s' % (where, i))
for kind, known in (('barcodesetting', barcode), ('rfidsetting', rfid)):
    base = root + '/data/models/' + kind
    for page in glob.glob(base + '/pages/*.xml'):
        # Six-letter ids are commands; symbology panels are named by their page file ("1D.xml").
        need([i.get('Id') for i in E.parse(page).getroot().iter('Item')
              if len(i.get('Id', '')) == 6 and '.' not in i.get('Id')], known, page)
    ev = E.parse(base + '/Events.xml').getroot()
    need([x for c in ev.iter('Command') for x in c.get('Id').split(',')], known, kind + ' Events')
    need([t.get('Link') for t in ev.iter('Trigger')], known, kind + ' Events links')
    refs = E.parse(base + '/Refs.xml').getroot()
    for sec in refs:
        ids = [e.get('id') for e in sec.iter() if e.get('id')]
        languages = ('JavaScript', 'Lua') if sec.tag == 'Script' else ()
        need([i for i in ids if i not in languages], known, kind + ' ' + sec.tag)
        counts[kind + '/' + sec.tag] = len(ids)
    for r in refs.iter('Ref'):
        need([r.text.split(':')[1]], known, kind + ' Ref target')
lc = E.parse(root + '/data/models/barcodesetting/LayoutCondition.xml').getroot()
need([c.get('Id') for c in lc.iter('Condition')] + [a.get('Id') for a in lc.iter('Action')], barcode, 'LayoutCondition')
# The training start dialog offers models the studio knows.
catalogue = {d.get('id') for d in E.parse(root + '/data/models/barcodesetting/devices/Devices.xml').getroot().iter('Device')}
need([d.text for d in E.parse(root + '/data/models/trainingsetting/devices.xml').getroot().iter('Device')], catalogue,
     'training devices')
print(json.dumps({'missing': missing, 'counts': counts}))
)";
} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DeviceFixture::prepareEnvironment(); }
    void namesAreKnownAndCountsAgree();
    void offlineSampleOpensWithItsPages();
};

void TestSampleData::namesAreKnownAndCountsAgree()
{
    QProcess python;
    python.start("python3", {"-c", kCheck, VX_SOURCE_DIR});
    QVERIFY(python.waitForFinished(20000));
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QVERIFY2(!result.isEmpty(), python.readAllStandardError().constData());
    QVERIFY2(result.value("missing").toArray().isEmpty(),
             QJsonDocument(result.value("missing").toArray()).toJson().constData());
    const QJsonObject counts = result.value("counts").toObject();
    VXDeviceConfigs *c = VXDeviceConfigs::instance();
    for (const bool rfid : {false, true}) {
        const QString kind = rfid ? "rfidsetting/" : "barcodesetting/";
        const VXDeviceConfig &rules = c->family(rfid);
        QCOMPARE(rules.refs().size(), counts.value(kind + "Refs").toInt());
        QCOMPARE(rules.endCmds().size(), counts.value(kind + "EndCmds").toInt());
        QCOMPARE(rules.lenCmds().size(), counts.value(kind + "GetLenCmds").toInt());
        QCOMPARE(rules.restrictExportCmds().size(), counts.value(kind + "RestrictExportCmds").toInt());
        QCOMPARE(rules.syncCmds().size(), counts.value(kind + "SyncCmds").toInt());
    }
}

void TestSampleData::offlineSampleOpensWithItsPages()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Offline));
    VXDeviceCommand *model = device.command();
    for (const QString &page : model->pages().pageNames()) {
        VXPropertyValue values;
        std::unique_ptr<_tagVXPropertyInfo> set(model->pages().loadBarcodePages(page, &values));
        QVERIFY2(set, qPrintable(page));
    }
}

VX_TEST_MAIN(TestSampleData)
#include "tst_sampledata.moc"
