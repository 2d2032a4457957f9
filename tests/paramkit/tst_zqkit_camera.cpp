// The kit on a camera's own resource package: the fake reader's vision camera serves a zip
// of the sample camera folder at login, the studio unpacks it, and the kit reads the
// unpacked tool descriptions exactly as the vision bridge will.
#include "devicefixture.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "zqtest.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zqtest;

// Follows a camera's resource package from the fake device to the parameter rows. The test zips
// the sample camera folder, has the fake reader serve it at login, and then reads the unpacked
// folder through rowsText. The rows of several functions are joined into one text and compared
// with a stored one. The fake has to know the package id and the zip before login, because the
// login triggers the transfer.
class TestZqKitCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unpackedPackageGivesTheExpectedRows();
};

void TestZqKitCamera::initTestCase()
{
    DeviceFixture::prepareEnvironment();
}

// Rows as the bridge would log them, one line each.
static std::string rowsText(const std::string &folder, const char *function)
{
    std::string text;
    const std::string functions = folder + "/function_params.json";
    const std::string descriptions = folder + "/zqParams_description.json";
    FunctionRecord record;
    // Zero means success. A function that cannot be read gives a line of text, so it shows up in
    // the final comparison instead of ending the run.
    if (zqGetFunctionParamsInfos(functions.c_str(), function, &record.infos) != 0)
        return "function " + std::string(function) + " not read\n";
    for (int i = 0; i < record.infos.input_count; ++i) {
        const zqParamInfo &input = record.inputs[i];
        if (std::string(input.is_complex) != "true")
            continue;
        text += std::string("# ") + function + " " + input.id + "\n";
        PropertyRows rows;
        // The result code and count are part of the text, so a failed fill is compared as well.
        const int rc = rows.fill(descriptions, functions, input.id);
        char line[8192];
        std::snprintf(line, sizeof line, "result %d count %d\n", rc, rows.count);
        text += line;
        for (int n = 0; n < rows.count; ++n) {
            const zqPropertyItem &r = rows.rows[n];
            std::snprintf(line, sizeof line,
                "[%d] id=%s type=%s father=%s level=%d dispName=%s ctrlType=%s moType=%s min=%s max=%s "
                "step=%s visible=%d limit=%s condition=%s defaultVal=%s pair=%s usrData=%s tips=%s\n",
                n, r.id, r.type, r.father, r.level, r.dispName, r.ctrlType, r.moType, r.min, r.max, r.step,
                r.visible, r.limit, r.condition, r.defaultVal, r.pair, r.usrData, r.tips);
            text += line;
        }
    }
    return text;
}

void TestZqKitCamera::unpackedPackageGivesTheExpectedRows()
{
    const QString models = VXConfig::instance()->dataSubDir("models");
    // A package id with no folder yet anywhere, so the login fetches it.
    const QString resId = QStringLiteral("VXS-VC200-ZQKIT");
    // A folder left by an earlier run would make the login skip the transfer, and the test would
    // then read old files.
    QVERIFY(!QDir(models + "/" + resId).exists());

    QTemporaryDir work;
    const QString zip = work.filePath("camera.zip");
    QProcess zipper;
    // Zipping "." from inside the folder keeps the entry names relative to it, so that zqkit/en
    // lies at the top of the package.
    zipper.setWorkingDirectory(QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200"));
    zipper.start("zip", { "-r", "-q", zip, "." });
    QVERIFY(zipper.waitForFinished(10000));
    QCOMPARE(zipper.exitCode(), 0);

    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp, QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/visioncamera.xml"),
        { { "ZQI SUPPORT", "1" } }));
    QVERIFY(device.fake().control(QStringLiteral("login {\"resId\":\"%1\"}").arg(resId).toUtf8()));
    QVERIFY(device.fake().control(("resdat " + zip).toUtf8()));
    QCOMPARE(device.login(), 0);
    // The fake's record of commands shows that the package was really requested during login.
    QStringList seen;
    for (const DeviceFrame &f : device.frames())
        seen << f.commands;
    QVERIFY2(seen.contains("RESDAT"), qPrintable(seen.join(' ')));

    VXDeviceResource *resource = device.connector()->deviceResource();
    QVERIFY(resource);
    QCOMPARE(resource->resourceFolder(), models + "/" + resId);
    const std::string folder = (resource->resourceFolder() + "/zqkit/en").toStdString();
    QVERIFY(exists(folder + "/function_params.json"));

    std::string rows;
    // The order of the names must match the order of the blocks in the expected file.
    for (const char *function : { "zqCamera", "zqBenchMarkMap", "zqAIBD", "zqOCRParser", "zqDigimarc", "zqEdgeGauge", "zqBlobMeter" })
        rows += rowsText(folder, function);
    QCOMPARE(QString::fromStdString(rows), QString::fromStdString(readFile(testData("expected/camera_rows_en.txt"))));
    device.stop();
}

QTEST_GUILESS_MAIN(TestZqKitCamera)
#include "tst_zqkit_camera.moc"
