// The augmentation step: the configuration record filled from the parameter file, the
// library opened only from the application folder (a decoy of the same name waits on
// LD_LIBRARY_PATH), and runs of the real libaugment.so checked by tests/augment/check_copies.py.

#include "augmentationtest.h"

#include "augmentationimagetable.h"
#include "augmentationjob.h"
#include "augmentlibrary.h"
#include "dataaugmentationparamwidget.h"
#include "imagetreewidget.h"
#include "trainimagelist.h"
#include "vxdataaugmentationdlg.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

using namespace trainingtest;
using namespace augmentationtest;

namespace {

// Flattens the record into one string, so a single comparison covers its flags, ranges and counts
// and a failure shows them side by side. The outputRoot pointer is left out, and the tests compare
// it separately.
QString describe(const AugConfig &c)
{
    // Integer and real ranges are different types with the same four parts, so each gets its own
    // formatter. Both print in the order minimum, maximum, step, count, which is also the order of
    // the comma-separated text in the parameter file.
    auto ints = [](const AugIntRangeParams &p) {
        return QStringLiteral("%1,%2,%3,%4").arg(p.minValue).arg(p.maxValue).arg(p.step).arg(p.count);
    };
    auto reals = [](const AugRangeParams &p) {
        return QStringLiteral("%1,%2,%3,%4").arg(p.minValue).arg(p.maxValue).arg(p.step).arg(p.count);
    };
    // QString::arg fills the lowest-numbered marker left, so the calls below must stay in marker
    // order. The six digits after "on=" stand for translation, rotation, perspective, brightness,
    // contrast and noise: "on=000001" means noise alone.
    return QStringLiteral("kind=%1 on=%2%3%4%5%6%7 t=%8 r=%9 p=%10 b=%11 c=%12 n=%13,%14,%15,%16")
        .arg(c.taskKind)
        .arg(c.translationEnabled).arg(c.rotationEnabled).arg(c.perspectiveEnabled)
        .arg(c.brightnessEnabled).arg(c.contrastEnabled).arg(c.noiseEnabled)
        .arg(ints(c.translation), ints(c.rotation), ints(c.perspective), reals(c.brightness),
             reals(c.contrast))
        .arg(c.noise.low).arg(c.noise.high).arg(c.noise.reserved).arg(c.noise.count);
}

// Only fills in the job; the caller picks run() or runOnWorkerThread(). The library path is the
// default one, so what a run finds there depends on the last installLibrary() or removeLibrary().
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

// The project's images, annotated as the type wants it (a label, or marked).
void addAnnotated(const QStringList &paths, const QString &trainType)
{
    // The list is one instance for the whole process, so it is emptied first; otherwise images of
    // an earlier test would turn up in the next dialog's table.
    TrainImageList *list = TrainImageList::instance();
    list->clear();
    for (const QString &path : paths) {
        TrainImageInfo info;
        info.imageFilePathName = path;
        info.imageFilePath = QFileInfo(path).absolutePath();
        info.imageFileName = QFileInfo(path).fileName();
        // Classification images count as annotated through their label alone, the other types
        // through the marked flag. An image with neither is not offered by the dialog, as
        // imageTableChecks shows.
        if (trainType == QLatin1String("IMAGE_CLASSIFICATION"))
            info.imageLabel = QStringLiteral("part");
        else
            info.bIsMarked = info.bIsChecked = true;
        list->addImage(info);
    }
}

// Folder name -> image file names, as the result tree shows them.
QMap<QString, QStringList> treeRows(ImageTreeWidget *tree)
{
    // QMap keeps its keys sorted, so keys() comes out alphabetically whatever order the tree has.
    // The file names under a folder keep the order of the model.
    QMap<QString, QStringList> rows;
    const QAbstractItemModel *m = tree->treeView()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex folder = m->index(r, 0);
        QStringList names;
        for (int c = 0; c < m->rowCount(folder); ++c)
            names << m->index(c, 0, folder).data().toString();
        rows.insert(folder.data().toString(), names);
    }
    return rows;
}

// Returns what was recorded since the last clearToastCalls(), so a test clears the record right
// before the action it wants to judge.
QStringList toastTexts()
{
    QStringList out;
    for (const VXNotifier::ToastCall &c : VXNotifier::toastCalls())
        out << c.text;
    return out;
}

// Looks up the text by key, so the expected messages do not depend on the wording of a
// translation.
QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

} // namespace

// The tests share process-wide state: the image list, the project info, the library file in the
// application folder, and the dialog and job hooks. Qt Test runs the slots in the order they are
// declared, and libraryFromTheApplicationFolderOnly depends on being the first that loads a
// library. Keep any test that starts a run below it.
class TestAugmentationDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fastPolling(); }

    void configFromParameters_data()
    {
        // This column is the project's training type. The parameter file has a key of the same
        // name, "trainType", which holds the range of the translation operation, with
        // "trainTypeChecked" as its switch.
        QTest::addColumn<QString>("trainType");
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<QString>("expected");
        const QJsonObject all = allOperations(QStringLiteral("/tmp/out/"));
        QTest::newRow("detection, all six") << "OBJECT_DETECTION" << all
            << "kind=1 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        // Rotated detection shares kind 1 with plain detection; only classification gets kind 0.
        QTest::newRow("rotated detection") << "ROTATED_OBJ_DETECTION" << all
            << "kind=1 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << all
            << "kind=0 on=111111 t=-40,40,10,5 r=-30,30,5,5 p=0,40,10,5 b=-40,40,20,5 "
               "c=0.8,1.2,0.1,5 n=0,10,0,5";
        // A type that is neither detection nor classification gives kind -1, yet the rest of the
        // record is still filled. config() does not refuse it; the run does, with
        // UnknownTrainType.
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
    // In the "odd values" row each part is read on its own: "x,1.5,,2" becomes 0, 1.5, 0, 2, and
    // "a,2" becomes 0, 2, 0, 0 because its last two parts are absent. The translation range is
    // read even though its switch, the string "true", counts as off. The noise value 7 is a number
    // and not a string, so all its parts are 0.
    void configFromParameters()
    {
        QFETCH(QString, trainType);
        QFETCH(QJsonObject, parameters);
        QFETCH(QString, expected);
        // The result is held in a variable because the record's outputRoot is a plain char pointer
        // that is read again below.
        const AugmentationJob::Config c = AugmentationJob::config(parameters, trainType);
        QCOMPARE(describe(c.record), expected);
        QCOMPARE(QString::fromUtf8(c.record.outputRoot), parameters.value("path").toString());
    }

    void outputRootKeepsUtf8()
    {
        // The folder has Chinese characters and a space. Comparing bytes instead of strings shows
        // that the library gets UTF-8 whatever the locale's own encoding is.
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
        // QLibrary does not unload when the object is destroyed, so the decoy stays in the process
        // during the runs below, where a loader that goes by name could still pick it up.
        QVERIFY2(byName.load(), qPrintable(byName.errorString()));
        // The symbol is looked up by its exact exported spelling, the same one the error text is
        // checked for further down.
        const auto decoy = reinterpret_cast<AugmentLibrary::AugFromFolder>(
            byName.resolve("imageAugFromFoder"));
        QVERIFY(decoy);
        // The record stores only a pointer to these bytes, so the array has to outlive the call to
        // the decoy.
        const QByteArray root = QFile::encodeName(dir + "decoy");
        QDir().mkpath(dir + "decoy");
        // The empty braces zero the whole record, so every operation is off and only the output
        // folder is set.
        AugConfig config {};
        config.outputRoot = root.constData();
        int32_t counter = 0;
        // Called with no images, just to make the decoy leave its marker file. This proves that
        // the marker works; without it the later checks that no marker exists would pass even if
        // the decoy had been used.
        decoy(nullptr, 0, &config, &counter);
        QVERIFY(QFile::exists(dir + "decoy/decoy-was-loaded"));

        // With the application folder's copy gone the decoy is the only candidate left, so
        // LibraryMissing shows that there is no fall back to it. The removal also clears the way
        // for the copy below, since QFile::copy does not overwrite an existing file.
        removeLibrary();
        AugmentationJob::Result r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::LibraryMissing));
        QVERIFY(r.detail.contains(coretest::appDir()));
        QVERIFY(!QFile::exists(out + "decoy-was-loaded"));

        // A library without the entry point.
        QVERIFY(QFile::copy("/lib/x86_64-linux-gnu/libz.so.1",
                            coretest::appDir() + "/libaugment.so"));
        // The file is now a valid shared library, so what fails is the search for the symbol. It
        // gives the same code as a missing file, and only the detail text tells the two apart.
        r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::LibraryMissing));
        QVERIFY2(r.detail.contains("imageAugFromFoder"), qPrintable(r.detail));

        QVERIFY(installLibrary());
        r = jobFor(images.mid(0, 1), params).run();
        QCOMPARE(r.code, int(AugmentationJob::Ok));
        // One picture with a count of 2 gives two copies.
        QCOMPARE(QDir(out + "translation").entryList({"*.png"}, QDir::Files).size(), 2);
        QVERIFY(!QFile::exists(out + "decoy-was-loaded"));
    }

    // A second run into the same folder adds copies; the first run's stay as they were.
    void secondRunKeepsTheFirstRunsCopies()
    {
        // Installed again here, so that the test does not rely on what the one before left in the
        // application folder.
        QVERIFY(installLibrary());
        const QString dir = makeProject(QStringLiteral("again"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        const QString params = dir + "params.json";
        // The path has no trailing slash here, and the copies must still land in out/translation.
        writeJson(params, QJsonObject{{"path", dir + "out"}, {"trainTypeChecked", true},
                                      {"trainType", "-20,20,10,2"}});
        // The result folder does not exist yet, and numbering starts at 0.
        QCOMPARE(AugmentationJob::firstFreeCopyNumber(dir + "out"), 0);
        QVERIFY(jobFor({images.at(0)}, params).run().ok());
        const QByteArray first = coretest::readFile(dir + "out/translation/translation-1.json");
        QVERIFY(!first.isEmpty());
        // The first run wrote numbers 0 and 1, so the next free one is 2.
        QCOMPARE(AugmentationJob::firstFreeCopyNumber(dir + "out"), 2);
        // A different picture is used on purpose: a run that started again at 0 would leave other
        // contents in translation-1.json, and the byte comparison below would catch it.
        QVERIFY(jobFor({images.at(2)}, params).run().ok());
        QCOMPARE(QDir(dir + "out/translation").entryList({"*.png"}, QDir::Files, QDir::Name),
                 (QStringList{"translation-0.png", "translation-1.png", "translation-2.png",
                              "translation-3.png"}));
        QCOMPARE(coretest::readFile(dir + "out/translation/translation-1.json"), first);
        // Numbers run across the operations' folders; other files do not count.
        coretest::writeFile(dir + "out/noise/noise-uniform-41.png", "x");
        // The file has no number in its name, so it must be passed over even though it lies in an
        // operation's folder.
        coretest::writeFile(dir + "out/noise/readme.txt", "x");
        coretest::writeFile(dir + "out/elsewhere/translation-90.png", "x");
        // The highest number that counts is 41, taken from the end of noise-uniform-41.png, so 42
        // is next. The 90 is ignored because "elsewhere" is not the folder of an operation.
        QCOMPARE(AugmentationJob::firstFreeCopyNumber(dir + "out"), 42);
    }

    // FILE and OUT in the paths are placeholders that the test replaces with places inside its own
    // project folder.
    void runFailures_data()
    {
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<QString>("trainType");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<int>("code");
        QTest::newRow("no parameter file") << QJsonObject() << "OBJECT_DETECTION" << false
                                           << int(AugmentationJob::NoParameterFile);
        // A path of blanks counts as no path, so the run stops before it tries to make a folder.
        QTest::newRow("empty result folder") << QJsonObject{{"path", " "}} << "OBJECT_DETECTION"
                                             << true << int(AugmentationJob::NoResultFolder);
        // FILE becomes an ordinary file, and no folder can be made beneath one, whatever rights
        // the user running the tests has.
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
        // Serves two purposes: it blocks the result folder in one row, and it is the listed file
        // that is no picture in the last one.
        coretest::writeFile(dir + "FILE", "x");
        QString path = parameters.value("path").toString();
        path.replace("FILE", dir + "FILE").replace("OUT", dir + "out");
        parameters.insert("path", path);
        const QString params = dir + "params.json";
        if (writeFile)
            writeJson(params, parameters);
        // Every row passes the bad file along with the three pictures. The other rows fail with
        // their own codes, so those conditions take precedence over a failing picture.
        const AugmentationJob::Result r
            = jobFor(images + QStringList{dir + "FILE"}, params, trainType).runOnWorkerThread();
        QCOMPARE(r.code, code);
        QVERIFY(!r.ok());
        // The three good pictures with a count of 1 still give three copies. One source is a .jpg,
        // so both extensions are counted.
        if (code == AUG_ERR_SOME_FAILED)
            QCOMPARE(QDir(dir + "out/translation").entryList({"*.png", "*.jpg"}, QDir::Files).size(), 3);
    }

    // The whole road: the form shows the parameter file, Run writes 90 copies of three
    // annotated pictures through the real library, the result tree lists them, and every copy
    // passes the independent checker.
    void allSixOperationsOnTheRealLibrary()
    {
        QVERIFY(installLibrary());
        const QString dir = makeProject(QStringLiteral("six"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        addAnnotated(images, QStringLiteral("OBJECT_DETECTION"));
        const QString root = dir + "run";
        // Has to be written before the dialog is built, because the constructor reads the
        // parameter file into the form.
        writeJson(TrainProjectInfo::instance()->dataEnhanceFilePath(),
                  allOperations(root + "/copies"));

        VXDataAugmentationDlg dlg;
        dlg.refreshImages();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The file holds the folder without a trailing slash; the form shows it with one.
        QCOMPARE(dlg.resultPathEdit()->text(), root + "/copies/");
        QCOMPARE(dlg.parameterWidgets().size(), 6);
        QCOMPARE(dlg.parameterGrid()->columnCount(), 2);
        QCOMPARE(dlg.parameterGrid()->rowCount(), 3);
        // The widgets are reached by position: 0 is translation, 1 is rotation.
        auto *rotation = qobject_cast<DataAugmentationParamWidget *>(dlg.parameterWidgets().at(1));
        QVERIFY(rotation);
        QCOMPARE(rotation->lineEdit()->text(), QStringLiteral("-30,30,5,5"));
        QCOMPARE(dlg.imageTable()->rowCount(), 3);
        // All images start checked, in the order of the project's list.
        QCOMPARE(dlg.checkedImages(), images);

        VXNotifier::clearToastCalls();
        // The click returns only when the run is over, because the handler processes events until
        // the worker has finished. The results can therefore be checked on the next lines without
        // waiting.
        QTest::mouseClick(dlg.runButton(), Qt::LeftButton);
        QVERIFY2(toastTexts().isEmpty(), qPrintable(toastTexts().join('|')));
        QVERIFY(dlg.contentWidget()->isEnabled());

        const QMap<QString, QStringList> rows = treeRows(dlg.resultTree());
        QCOMPARE(rows.keys(), (QStringList{"brightness", "contrast", "noise", "perspective",
                                           "rotate", "translation"}));
        // Three pictures with a count of 5 give 15 copies in each of the six folders, 90 in all.
        for (auto it = rows.begin(); it != rows.end(); ++it)
            QCOMPARE(it.value().size(), 15);
        QVERIFY(rows.value("translation").contains("translation-0.png"));

        // Starts at -1 so that a checker that never sets the code cannot pass for a success, which
        // is 0.
        int exitCode = -1;
        const QString report = checkCopies(root, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(report));

        // The results list of the project names every copy.
        dlg.saveResultImageList();
        const QList<TrainImageInfo> saved
            = TrainImageList::readList(TrainProjectInfo::instance()->dataEnhanceImageListPath());
        QCOMPARE(saved.size(), 90);

        // A copy chosen in the result tree shows in the preview.
        QVERIFY(!dlg.preview()->pixmap() || dlg.preview()->pixmap()->isNull());
        QTreeView *view = dlg.resultTree()->treeView();
        // The folders are sorted by name, which puts "rotate" at row 4, after brightness,
        // contrast, noise and perspective. The next line guards that assumption.
        const QModelIndex rotate = view->model()->index(4, 0);
        QCOMPARE(rotate.data().toString(), QStringLiteral("rotate"));
        const QModelIndex copy = view->model()->index(2, 0, rotate);
        // Expands the parent folder and brings the row into view. Without it visualRect() could be
        // empty or lie outside the viewport, and the click would miss the copy.
        view->scrollTo(copy);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(copy).center());
        QVERIFY(dlg.preview()->pixmap() && !dlg.preview()->pixmap()->isNull());
        QVERIFY(vxtest::shootScreen(&dlg, "augmentation"));
        dlg.close();
    }

    // Classification copies keep the source's shapes, detection copies move them.
    void modeByTrainType_data()
    {
        QTest::addColumn<QString>("trainType");
        QTest::addColumn<bool>("shapesMove");
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << false;
        QTest::newRow("detection") << "OBJECT_DETECTION" << true;
        QTest::newRow("rotated detection") << "ROTATED_OBJ_DETECTION" << true;
    }
    void modeByTrainType()
    {
        QFETCH(QString, trainType);
        QFETCH(bool, shapesMove);
        QVERIFY(installLibrary());
        const QString dir = makeProject(QStringLiteral("mode"), trainType);
        const QString image = writeMarkerPictures(dir + "pictures").first();
        addAnnotated({image}, trainType);
        // With minimum and maximum both 30 the shift cannot be zero. A range that includes 0 could
        // leave a detection copy's shapes where they were and fail the test by chance.
        writeJson(TrainProjectInfo::instance()->dataEnhanceFilePath(),
                  QJsonObject{{"path", dir + "out"}, {"trainTypeChecked", true},
                              {"trainType", "30,30,10,1"}});
        VXDataAugmentationDlg dlg;
        dlg.refreshImages();
        dlg.show();
        dlg.runButton()->click();
        const QString copy = dir + "out/translation/translation-0.json";
        QVERIFY(QFile::exists(copy));
        const QJsonArray copied = QJsonDocument::fromJson(coretest::readFile(copy))
                                      .object().value("shapes").toArray();
        const QJsonArray source
            = QJsonDocument::fromJson(coretest::readFile(dir + "pictures/square.json"))
                  .object().value("shapes").toArray();
        QCOMPARE(copied.size(), 1);
        // Compares "the points differ" with the expected flag, so one line covers both the types
        // that move shapes and the one that keeps them.
        QCOMPARE(copied.at(0)["points"] != source.at(0)["points"], shapesMove);
        dlg.close();
    }

    void imageTableChecks()
    {
        const QString dir = makeProject(QStringLiteral("checks"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        addAnnotated(images, QStringLiteral("OBJECT_DETECTION"));
        // An image without annotation is not offered.
        TrainImageInfo bare;
        // Only the path is set, with no label and no mark, so the table must stay at three rows.
        bare.imageFilePathName = dir + "pictures/bare.png";
        TrainImageList::instance()->addImage(bare);
        VXDataAugmentationDlg dlg;
        dlg.refreshImages();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        AugmentationImageTable *table = dlg.imageTable();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("box.jpg"));
        QHeaderView *header = table->horizontalHeader();
        // A point ten pixels into the first section, in the coordinates of the header's viewport,
        // which is the widget that receives the clicks.
        const QPoint checkColumn(header->sectionViewportPosition(0) + 10, header->height() / 2);

        // Everything is checked at this point, so the header unchecks all; the next click checks
        // all again.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkColumn);
        QCOMPARE(dlg.checkedImages(), QStringList());
        QVERIFY(!table->checkBoxAt(0)->isChecked());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkColumn);
        QCOMPARE(dlg.checkedImages(), images);

        // One box unchecked by hand, then the header: all checked again.
        table->checkBoxAt(1)->click();
        QCOMPARE(dlg.checkedImages(), (QStringList{images.at(0), images.at(2)}));
        // With a mix of checked and unchecked boxes the header checks all instead of flipping each
        // one.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkColumn);
        QCOMPARE(dlg.checkedImages(), images);
        QVERIFY(table->checkBoxAt(1)->isChecked());
        // The header of the name column changes nothing; a click beside a box toggles it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(dlg.checkedImages(), images);
        const QRect cell = table->visualRect(table->model()->index(2, 0));
        // Three pixels from the cell's corner lies beside the box, so the table itself has to
        // handle the click. It unchecks the third row and leaves the first two.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
        QCOMPARE(dlg.checkedImages(), images.mid(0, 2));

        // A name previews its picture.
        const QRect name = table->visualRect(table->model()->index(0, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, name.center());
        QVERIFY(dlg.preview()->pixmap() && !dlg.preview()->pixmap()->isNull());

        // Nothing checked: Run does nothing, says nothing.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkColumn);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkColumn);
        QCOMPARE(dlg.checkedImages(), QStringList());
        VXNotifier::clearToastCalls();
        // No result folder is chosen here either, yet the message about it, which
        // refusalsAndFailures expects when images are checked, does not appear. An empty selection
        // is settled first.
        dlg.runButton()->click();
        QVERIFY(toastTexts().isEmpty());
        QVERIFY(!dlg.isRunning());
        dlg.close();
    }

    void resultFolderChosen()
    {
        const QString dir = makeProject(QStringLiteral("folder"), QStringLiteral("OBJECT_DETECTION"));
        const QString chosen = dir + "results";
        // A copy from an earlier run is already in the folder, so the tree has something to list
        // as soon as the folder is chosen, with no run.
        writeMarkerPicture(chosen + "/rotate", "rotate-0.png", {{1, 1}, {5, 1}, {5, 5}, {1, 5}}, false);
        VXDataAugmentationDlg dlg;
        QVERIFY(dlg.resultPathEdit()->text().isEmpty()); // no parameter file yet
        QString askedKind;
        // Stands in for the folder dialog, which would otherwise wait for a user. The hook holds
        // references to local variables, so it is cleared straight after the click, with no check
        // in between: a failing check returns from the test and would leave the hook in place.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            askedKind = kind;
            return QStringList{chosen};
        });
        dlg.show();
        QTest::mouseClick(dlg.resultPathButton(), Qt::LeftButton);
        VXUIHelper::setDialogHook(nullptr);
        QCOMPARE(askedKind, QStringLiteral("opendir"));
        // The chosen folder gets its trailing slash before it reaches both the form and the
        // project info.
        QCOMPARE(dlg.resultPathEdit()->text(), chosen + "/");
        QCOMPARE(TrainProjectInfo::instance()->dataEnhanceResultPath(), chosen + "/");
        QCOMPARE(treeRows(dlg.resultTree()).value("rotate"), QStringList{"rotate-0.png"});

        // The title-bar close keeps what the form holds.
        dlg.closeButton()->click();
        QVERIFY(!dlg.isVisible());
        const QJsonObject saved = QJsonDocument::fromJson(coretest::readFile(
            TrainProjectInfo::instance()->dataEnhanceFilePath())).object();
        QCOMPARE(saved.value("path").toString(), chosen + "/");
        // The test never touched the translation field, so these are the form's defaults, written
        // along with the folder.
        QCOMPARE(saved.value("trainType").toString(), QStringLiteral("-20,20,10,2"));
        QCOMPARE(saved.value("trainTypeChecked").toBool(), true);

        // Reopened on that file: the same folder; an empty "path" shows the documents folder.
        VXDataAugmentationDlg again;
        QCOMPARE(again.resultPathEdit()->text(), chosen + "/");
        // Escape keeps it too.
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // Changes the field without a run or a save, so the new value can reach the file only
        // through the Escape key.
        qobject_cast<DataAugmentationParamWidget *>(again.parameterWidgets().at(0))
            ->lineEdit()->setText("-5,5,5,3");
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(QJsonDocument::fromJson(coretest::readFile(
                     TrainProjectInfo::instance()->dataEnhanceFilePath()))
                     .object().value("trainType").toString(),
                 QStringLiteral("-5,5,5,3"));
        // The key is present but empty, which is not the same as having no parameter file: that
        // leaves the field blank, as checked at the start of this test.
        writeJson(TrainProjectInfo::instance()->dataEnhanceFilePath(), QJsonObject{{"path", ""}});
        VXDataAugmentationDlg empty;
        QCOMPARE(empty.resultPathEdit()->text(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/");
    }

    // What the user is told instead of a silent end.
    void refusalsAndFailures()
    {
        const QString dir = makeProject(QStringLiteral("refuse"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        addAnnotated(images, QStringLiteral("OBJECT_DETECTION"));
        VXDataAugmentationDlg dlg;
        dlg.refreshImages();
        dlg.show();

        VXNotifier::clearToastCalls();
        // The images are checked, so the missing folder is the only reason to refuse.
        dlg.runButton()->click(); // no result folder yet
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_Augmentation_No_Result_Dir")});

        // An operation whose field is not four parts.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            return QStringList{dir + "out"};
        });
        dlg.resultPathButton()->click();
        VXUIHelper::setDialogHook(nullptr);
        auto *translation = qobject_cast<DataAugmentationParamWidget *>(dlg.parameterWidgets().at(0));
        // Three parts instead of four. The message starts with the operation's display name, so
        // the user can tell which field to correct.
        translation->lineEdit()->setText("1,2,3");
        VXNotifier::clearToastCalls();
        dlg.runButton()->click();
        QCOMPARE(toastTexts(), QStringList{translation->displayName()
                                           + tr_("#ID_Training_Param_Setting_Error")});
        // The fields are checked before anything is written, so a refused run does not even create
        // the result folder.
        QVERIFY(!QDir(dir + "out").exists());
        translation->lineEdit()->setText("0,10,10,1");

        // Earlier tests have loaded the real library in this process, and a run must still report
        // it missing once the file is gone.
        removeLibrary();
        VXNotifier::clearToastCalls();
        dlg.runButton()->click();
        const QStringList texts = toastTexts();
        QCOMPARE(texts.size(), 1);
        // The message opens with the translated text and the code filled in, and the detail
        // follows. Only the opening is compared, and the detail just has to name the library.
        QVERIFY2(texts.first().startsWith(tr_("#IDS_Augmentation_Failed")
                                              .arg(int(AugmentationJob::LibraryMissing))),
                 qPrintable(texts.first()));
        QVERIFY(texts.first().contains("libaugment.so"));
        // A failed run has to unlock the dialog just as a good one does, or the user could not try
        // again.
        QVERIFY(dlg.contentWidget()->isEnabled());
        QVERIFY(!dlg.isRunning());

        QVERIFY(installLibrary());
        VXNotifier::clearToastCalls();
        dlg.runButton()->click();
        QVERIFY2(toastTexts().isEmpty(), qPrintable(toastTexts().join('|')));
        // The same dialog now succeeds: three pictures with a count of 1 give three copies.
        QCOMPARE(treeRows(dlg.resultTree()).value("translation").size(), 3);
        dlg.close();
    }

    // The worker works on what was chosen when Run was pressed; meanwhile the dialog takes no
    // input, a second Run is ignored and closing is refused.
    void runTakesItsInputsAndLocksTheDialog()
    {
        QVERIFY(installLibrary());
        const QString dir = makeProject(QStringLiteral("lock"), QStringLiteral("OBJECT_DETECTION"));
        const QStringList images = writeMarkerPictures(dir + "pictures");
        addAnnotated(images, QStringLiteral("OBJECT_DETECTION"));
        writeJson(TrainProjectInfo::instance()->dataEnhanceFilePath(),
                  QJsonObject{{"path", dir + "out"}, {"trainTypeChecked", true},
                              {"trainType", "0,10,10,1"}});
        VXDataAugmentationDlg dlg;
        dlg.refreshImages();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        // Two semaphores make the timing certain: "started" tells the test that the worker has
        // reached the library call, and "proceed" holds it there until the checks are done.
        QSemaphore started;
        QSemaphore proceed;
        // This runs on the worker thread and blocks it. If "proceed" were never released, the run
        // would not end and the click below would not return.
        AugmentationJob::setBeforeCallHook([&]() {
            started.release();
            proceed.acquire();
        });
        // The results are kept in flags and checked after the run. A failing check inside the
        // lambda would leave it before the release and hang the test.
        bool wasLocked = false;
        bool stayedOpen = false;
        // Polls from inside the run's event processing until the worker is at the library.
        std::function<void()> duringRun = [&]() {
            // tryAcquire() does not wait. A blocking acquire() would stop the event processing of
            // the thread that runs the dialog, so the function tries again every 5 ms instead.
            if (!started.tryAcquire()) {
                QTimer::singleShot(5, &dlg, duringRun);
                return;
            }
            wasLocked = dlg.isRunning() && !dlg.contentWidget()->isEnabled()
                && !dlg.closeButton()->isEnabled();
            // Uncheck everything and press Run again, as a queued click would.
            emit dlg.imageTable()->horizontalHeader()->sectionClicked(0);
            // Calls the slot by name and so goes around the disabled button. What must stop the
            // second run is the dialog's own check that one is in progress.
            QMetaObject::invokeMethod(&dlg, "onDataEnhanceButtonClicked");
            dlg.reject();
            stayedOpen = dlg.isVisible() && !dlg.onClose();
            // Comes last, so the worker is still held at the library call while all the attempts
            // above are made.
            proceed.release();
        };
        // Queued before the click, since the click does not return until the run has ended.
        QTimer::singleShot(0, &dlg, duringRun);
        dlg.runButton()->click();
        // The hook refers to local semaphores, so it must be gone before the test returns and
        // before any check that could end it early.
        AugmentationJob::setBeforeCallHook(nullptr);

        QVERIFY(wasLocked);
        QVERIFY(stayedOpen);
        // The unchecking did take effect in the table, so the three copies counted below show that
        // the run kept the list it took at the start. A second run would have added more files,
        // since numbering continues from the last copy.
        QCOMPARE(dlg.checkedImages(), QStringList());
        // One run, over the three images checked when it started.
        QCOMPARE(QDir(dir + "out/translation").entryList({"*.png", "*.jpg"}, QDir::Files).size(), 3);
        QVERIFY(dlg.contentWidget()->isEnabled());
        QVERIFY(dlg.closeButton()->isEnabled());
        dlg.close();
    }
};

VX_CORE_TEST_MAIN(TestAugmentationDialog)
#include "tst_augmentationdialog.moc"
