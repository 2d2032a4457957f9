// The augmentation step: the configuration record filled from the parameter file, the
// library opened only from the application folder (a decoy of the same name waits on
// LD_LIBRARY_PATH), and runs of the real libaugment.so checked by tests/augment/check_copies.py.

#include "augmentationtest.h"

#include "augmentationjob.h"
#include "augmentlibrary.h"

#include <QLibrary>

using namespace trainingtest;
using namespace augmentationtest;

namespace {

QString describe(const AugConfig &c)
{
    auto ints = [](const AugIntRangeParams &p) {
        return QStringLiteral("%1,%2,%3,%4").arg(p.minValue).arg(p.maxValue).arg(p.step).arg(p.count);
    };
    auto reals = [](const AugRangeParams &p) {
        return QStringLiteral("%1,%2,%3,%4").arg(p.minValue).arg(p.maxValue).arg(p.step).arg(p.count);
    };
    return QStringLiteral("kind=%1 on=%2%3%4%5%6%7 t=%8 r=%9 p=%10 b=%11 c=%12 n=%13,%14,%15,%16")
        .arg(c.taskKind)
        .arg(c.translationEnabled).arg(c.rotationEnabled).arg(c.perspectiveEnabled)
        .arg(c.brightnessEnabled).arg(c.contrastEnabled).arg(c.noiseEnabled)
        .arg(ints(c.translation), ints(c.rotation), ints(c.perspective), reals(c.brightness),
             reals(c.contrast))
        .arg(c.noise.low).arg(c.noise.high).arg(c.noise.reserved).arg(c.noise.count);
}

AugmentationJob jobFor(const QStringList &images, const QString &parameterFile,
                       const QString &trainType = QStringLiteral("OBJECT_DETECTION"))
{
    AugmentationJob job;
    job.images = images;
    job.parameterFile = parameterFile;
    job.trainType = trainType;
    job.libraryPath = AugmentLibrary::defaultPath();
    return job;
}

} // namespace

class TestAugmentationDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fastPolling(); }

    void configFromParameters_data()
    {
        QTest::addColumn<QString>("trainType");
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<QString>("expected");
        const QJsonObject all = allOperations(QStringLiteral("/tmp/out/"));
        QTest::newRow("detection, all six") << "OBJECT_DETECTION" << all
            << "kind=1 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        QTest::newRow("rotated detection") << "ROTATED_OBJ_DETECTION" << all
            << "kind=1 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << all
            << "kind=0 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        QTest::newRow("another type") << "OCR_ANNOTATION" << all
            << "kind=-1 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        QTest::newRow("nothing set") << "OBJECT_DETECTION" << QJsonObject()
            << "kind=1 on=000000 t=0,0,0,0 r=0,0,0,0 p=0,0,0,0 b=0,0,0,0 c=0,0,0,0 n=0,0,0,0";
        // Flags that are not booleans are off; missing or non-numeric parts read as 0.
        QTest::newRow("odd values") << "OBJECT_DETECTION"
            << QJsonObject{{"trainTypeChecked", "true"}, {"rotationChecked", 1},
                           {"noiseChecked", true}, {"trainType", "a,2"},
                           {"brightness", "x,1.5,,2"}, {"contrast", " 1.25 , 2 ,0.5,3"},
                           {"noise", 7}}
            << "kind=1 on=000001 t=0,2,0,0 r=0,0,0,0 p=0,0,0,0 b=0,1.5,0,2 c=1.25,2,0.5,3 "
               "n=0,0,0,0";
    }
    void configFromParameters()
    {
        QFETCH(QString, trainType);
        QFETCH(QJsonObject, parameters);
        QFETCH(QString, expected);
        const AugmentationJob::Config c = AugmentationJob::config(parameters, trainType);
        QCOMPARE(describe(c.record), expected);
        QCOMPARE(QString::fromUtf8(c.record.outputRoot), parameters.value("path").toString());
    }

    void outputRootKeepsUtf8()
    {
        const QString folder = QStringLiteral("/tmp/增强 结果/");
        const AugmentationJob::Config c
            = AugmentationJob::config(QJsonObject{{"path", folder}}, "OBJECT_DETECTION");
        QCOMPARE(QByteArray(c.record.outputRoot), folder.toUtf8());
    }

    // Only the application folder's library is used; the failures say why. The first test
    // to load a library.
    void libraryFromTheApplicationFolderOnly()
    {
        const QString dir = makeProject(QStringLiteral("loader"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        const QString out = dir + "out/";
        const QString params = dir + "params.json";
        QJsonObject o{{"path", out}, {"trainTypeChecked", true}, {"trainType", "-20,20,10,2"}};
        writeJson(params, o);

        // The decoy is there for a loader that searches by name (before the real library is
        // loaded: the system loader would then answer a bare name with it).
        QLibrary byName(QStringLiteral("augment"));
        QVERIFY2(byName.load(), qPrintable(byName.errorString()));
        const auto decoy = reinterpret_cast<AugmentLibrary::AugFromFolder>(
            byName.resolve("imageAugFromFoder"));
        QVERIFY(decoy);
        const QByteArray root = QFile::encodeName(dir + "decoy");
        QDir().mkpath(dir + "decoy");
        AugConfig config {};
        config.outputRoot = root.constData();
        int32_t counter = 0;
        decoy(nullptr, 0, &config, &counter);
        QVERIFY(QFile::exists(dir + "decoy/decoy-was-loaded"));

        removeLibrary();
        AugmentationJob::Result r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::LibraryMissing));
        QVERIFY(r.detail.contains(coretest::appDir()));
        QVERIFY(!QFile::exists(out + "decoy-was-loaded"));

        // A library without the entry point.
        QVERIFY(QFile::copy("/lib/x86_64-linux-gnu/libz.so.1",
                            coretest::appDir() + "/libaugment.so"));
        r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::LibraryMissing));
        QVERIFY2(r.detail.contains("imageAugFromFoder"), qPrintable(r.detail));

        QVERIFY(installLibrary());
        r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::Ok));
        QCOMPARE(QDir(out + "translation").entryList({"*.png"}, QDir::Files).size(), 2);
        QVERIFY(!QFile::exists(out + "decoy-was-loaded"));
    }

    void runFailures_data()
    {
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<QString>("trainType");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<int>("code");
        QTest::newRow("no parameter file") << QJsonObject() << "OBJECT_DETECTION" << false
                                           << int(AugmentationJob::NoParameterFile);
        QTest::newRow("empty result folder") << QJsonObject{{"path", " "}} << "OBJECT_DETECTION"
                                             << true << int(AugmentationJob::NoResultFolder);
        QTest::newRow("result folder under a file")
            << QJsonObject{{"path", "FILE/sub/"}} << "OBJECT_DETECTION" << true
            << int(AugmentationJob::ResultFolderNotMade);
        QTest::newRow("unknown type") << QJsonObject{{"path", "OUT/"}} << "OCR_ANNOTATION" << true
                                      << int(AugmentationJob::UnknownTrainType);
        // A listed file that is no picture: the library does the others and says so.
        QTest::newRow("library reports a failure")
            << QJsonObject{{"path", "OUT/"}, {"trainTypeChecked", true}, {"trainType", "0,10,10,1"}}
            << "OBJECT_DETECTION" << true << int(AUG_ERR_SOME_FAILED);
    }
    void runFailures()
    {
        QFETCH(QJsonObject, parameters);
        QFETCH(QString, trainType);
        QFETCH(bool, writeFile);
        QFETCH(int, code);
        QVERIFY(installLibrary());
        const QString dir = makeProject(QStringLiteral("fail"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        coretest::writeFile(dir + "FILE", "x");
        QString path = parameters.value("path").toString();
        path.replace("FILE", dir + "FILE").replace("OUT", dir + "out");
        parameters.insert("path", path);
        const QString params = dir + "params.json";
        if (writeFile)
            writeJson(params, parameters);
        const AugmentationJob::Result r
            = jobFor(images + QStringList{dir + "FILE"}, params, trainType).runOnWorkerThread();
        QCOMPARE(r.code, code);
        QVERIFY(!r.ok());
        if (code == AUG_ERR_SOME_FAILED)
            QCOMPARE(QDir(dir + "out/translation").entryList({"*.png", "*.jpg"}, QDir::Files).size(), 3);
    }
};

VX_CORE_TEST_MAIN(TestAugmentationDialog)
#include "tst_augmentationdialog.moc"
