// The training project's stores against real files in temporary folders: the project file,
// the image list, ROI labels and their colours, the palette and type files, and the
// annotation documents read back by ImageMagick.

#include "trainingtest.h"

#include "labelcolorconfig.h"
#include "roilabelinfo.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "trainlabelcolorlist.h"
#include "trainroilabelstore.h"
#include "traintypelist.h"
#include "vxannotationlabels.h"
#include "vxannotationproject.h"
#include "trainingservices.h"

#include <QJsonArray>
#include <QTextCodec>

using namespace trainingtest;

// Each private slot is run by Qt Test as one test case, driving the process-wide project, image
// list, ROI label, colour and type stores against a real project folder. A case usually makes or
// writes a project, changes a store through its public calls, then checks both what the store
// answers in memory and what is on disk. Because the stores are singletons, state passes from one
// case to the next unless init() clears it. The project's train type matters throughout: it
// decides which folder is used, which images count as annotated and which keys an annotation
// document has.
class TestTrainingProject : public QObject
{
    Q_OBJECT

private:
    // Leaves the uuid and the checked flag alone. Later cases use uuidOf() on records built here
    // as a label file's name, so a record must have a uuid once it is in the list.
    TrainImageInfo image(const QString &path, const QString &label = QString(), bool marked = false)
    {
        TrainImageInfo info;
        info.imageFilePathName = path;
        info.imageFilePath = QFileInfo(path).absolutePath();
        info.imageFileName = QFileInfo(path).fileName();
        info.imageLabel = label;
        info.bIsMarked = marked;
        return info;
    }

private slots:
    // Qt Test calls this before every test function. The project info and the colour palette are
    // not reset here, so a case that depends on them sets them up itself, first with
    // makeProject().
    void init()
    {
        TrainImageList::instance()->clear();
        TrainRoiLabelStore::instance()->clear();
        TrainLabelColorList::instance()->clear();
    }

    void openSplitsBackslashPathAndChecksName()
    {
        const QString dir = makeProject(QStringLiteral("cats"), QStringLiteral("IMAGE_CLASSIFICATION"));
        // The parent folder in canonical form, without "..", so it can be compared as text with
        // projectPath(). canonicalFilePath() gives no trailing slash, hence the one added.
        const QString base = QFileInfo(dir + "..").canonicalFilePath() + QLatin1Char('/');
        TrainProjectInfo *info = TrainProjectInfo::instance();
        info->setDataEnhanceResultPath(QStringLiteral("/kept"));
        QString windowsStyle = base + QStringLiteral("cats/");
        windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Emptied so that the name checked below can only come from open(), which must take it
        // from the last part of the path in spite of the backslashes and the trailing separator.
        info->setProjectName(QString());
        QVERIFY(info->open(windowsStyle));
        QCOMPARE(info->projectName(), QStringLiteral("cats"));
        QCOMPARE(info->projectPath(), base);
        QCOMPARE(info->device(), QStringLiteral("VXS-FR100"));
        QVERIFY(!info->isNewProject());
        // The file holds "" (written at creation), which replaces the value in memory.
        QCOMPARE(info->dataEnhanceResultPath(), QString());

        // A renamed project folder: its file still names the old project.
        QVERIFY(QDir().rename(base + "cats", base + "dogs"));
        // The project file bears the name of its folder, so both have to be renamed before open()
        // can find it at all.
        QVERIFY(QFile::rename(base + "dogs/cats", base + "dogs/dogs"));
        QVERIFY(!info->open(base + "dogs"));
        // A refused open() is not rolled back: the name taken from the path is already in place
        // although the file said "cats".
        QCOMPARE(info->projectName(), QStringLiteral("dogs"));

        // No "dataEnhanceResultPath": the earlier value stays.
        coretest::writeFile(base + "dogs/dogs",
                            R"({"projectName":"dogs","device":"D","trainType":"OBJECT_DETECTION"})");
        // Together with the check further up this separates two cases: a key holding "" overwrites
        // the value in memory, a missing key leaves it.
        info->setDataEnhanceResultPath(QStringLiteral("/earlier"));
        QVERIFY(info->open(base + "dogs/"));
        QCOMPARE(info->dataEnhanceResultPath(), QStringLiteral("/earlier"));
        coretest::writeFile(base + "dogs/dogs", R"({"projectName":"dogs","trainType":"X"})");
        // Compared with the file accepted just before, this one has no "device" and a train type
        // of "X"; open() must refuse it even though the project name matches.
        QVERIFY(!info->open(base + "dogs"));
        coretest::writeFile(base + "dogs/dogs", "not json");
        QVERIFY(!info->open(base + "dogs"));
    }

    void pathsAndTypeFolders()
    {
        TrainProjectInfo *info = TrainProjectInfo::instance();
        info->setProjectPath(QStringLiteral("C:\\data"));
        QCOMPARE(info->projectPath(), QStringLiteral("C:/data/"));
        info->setModelPath(QStringLiteral("C:\\m"));
        // Unlike the project path, the model path keeps its backslashes and only gains a closing
        // slash.
        QCOMPARE(info->modelPath(), QStringLiteral("C:\\m/"));

        const QString dir = makeProject(QStringLiteral("p"), QStringLiteral("OCR_ANNOTATION"));
        // This type has no folder of its own, so both paths are empty and the project folder gets
        // no subfolder. Callers must expect an empty string here.
        QCOMPARE(info->typeDir(), QString());
        QCOMPARE(info->paramFilePath(), QString());
        QCOMPARE(QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        const struct { const char *type, *folder; } rows[] = {
            {"IMAGE_CLASSIFICATION", "classification"},
            {"OBJECT_DETECTION", "objectDetection"},
            {"ROTATED_OBJ_DETECTION", "rotatedObjDetection"},
        };
        for (const auto &r : rows) {
            info->setTrainType(QString::fromLatin1(r.type));
            QCOMPARE(info->typeDir(), dir + r.folder + "/");
            // The label folder has to exist by the time its path is handed out, since label files
            // are written straight into it.
            QVERIFY(QFileInfo(info->imageRoiLabelDir()).isDir());
        }
        // A new project's parameter file: the defaults, no "modelDesc".
        info->writeDefaultParams();
        // The loop leaves the type at ROTATED_OBJ_DETECTION, so paramFilePath() is not empty as it
        // was for OCR_ANNOTATION.
        const QJsonObject params = QJsonDocument::fromJson(coretest::readFile(info->paramFilePath())).object();
        QCOMPARE(params.value("trainRound").toInt(), 300);
        QCOMPARE(params.value("batchSize").toInt(), 8);
        // The parameter file's "trainType" is a separate setting from the project's train type,
        // which is ROTATED_OBJ_DETECTION at this point.
        QCOMPARE(params.value("trainType").toString(), QStringLiteral("cloud"));
        QVERIFY(!params.contains("modelDesc"));
        QVERIFY(!params.value("modelPath").toString().isEmpty());
    }

    void imageListFileAndLookups()
    {
        const QString dir = makeProject(QStringLiteral("list"), QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainImageList *list = TrainImageList::instance();
        QVERIFY(list->load());
        // The list file is there even though the project has no images yet.
        QVERIFY(QFile::exists(dir + "imagelist"));
        QCOMPARE(list->count(), 0);

        // A record without "uuid", one whose uuid would escape the project, one sound one.
        const QString sound = QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");
        QJsonArray arr;
        arr.append(QJsonObject{{"imageFileName", "a.png"}, {"imagePath", "x"}});
        // "bIsMarked" is a string here, and a JSON string does not convert to true, so the image
        // reads as unmarked. The uuid serves as a file name in the label folder, which is why
        // "../x" must be replaced by a valid one.
        arr.append(QJsonObject{{"imageFileName", "b.png"}, {"imageFilePath", "/i"}, {"imageFilePathName", "/i/b.png"},
                               {"bIsChecked", true}, {"bIsMarked", "yes"}, {"imageLabel", "猫"}, {"uuid", "../x"}});
        arr.append(QJsonObject{{"imageFileName", "c.png"}, {"imageFilePath", "/i"}, {"imageFilePathName", "/i/c.png"},
                               {"bIsChecked", false}, {"bIsMarked", true}, {"imageLabel", ""}, {"uuid", sound}});
        // Not an object, so it is skipped: four array elements give three images. A record that
        // merely lacks its path is kept, with an empty path.
        arr.append(42);
        coretest::writeFile(dir + "imagelist", QJsonDocument(arr).toJson());
        QVERIFY(list->load());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->imageAt(0).imageFilePathName, QString());
        QVERIFY(TrainImageInfo::isValidUuid(list->imageAt(0).uuid));
        QVERIFY(TrainImageInfo::isValidUuid(list->uuidOf("/i/b.png")));
        QVERIFY(!list->imageAt(1).bIsMarked);
        QCOMPARE(list->uuidOf("/i/c.png"), sound);
        QCOMPARE(list->labelOf("/i/b.png"), QStringLiteral("猫"));

        // Annotated by the project's type, not by the checked flag.
        QCOMPARE(list->annotatedImagePaths(), QStringList{"/i/b.png"});
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OBJECT_DETECTION"));
        // The first image with a path is checked and this one is not, yet only this one is
        // returned: detection goes by bIsMarked, classification by a label that is not empty.
        QCOMPARE(list->annotatedImagePaths(), QStringList{"/i/c.png"});
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OCR_ANNOTATION"));
        QCOMPARE(list->annotatedCount(), 0);
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("IMAGE_CLASSIFICATION"));

        // Changing a label or a mark also updates the checked flag: emptying the label clears it,
        // and setMarked() moves it both ways.
        list->setLabel("/i/b.png", QString());
        QVERIFY(!list->isChecked("/i/b.png"));
        list->setMarked("/i/c.png", true);
        QVERIFY(list->isChecked("/i/c.png"));
        list->setMarked("/i/c.png", false);
        QVERIFY(!list->isChecked("/i/c.png"));

        // Duplicate paths: the first wins, removal takes only the first.
        list->addImage(image("/i/c.png", "second"));
        QCOMPARE(list->labelOf("/i/c.png"), QString());
        list->removeImage("/i/c.png");
        // The list now holds the record without a path, b.png and the second c.png, which explains
        // the count of three after saving.
        QCOMPARE(list->labelOf("/i/c.png"), QStringLiteral("second"));

        // Selection and batch labels.
        list->addSelected("/i/b.png");
        // A path that is not in the list may be selected; it must not disturb the flags of the
        // images that are.
        list->addSelected("/nowhere");
        list->syncSelectedFlags();
        QVERIFY(list->isSelected("/i/b.png"));
        QVERIFY(!list->isSelected("/i/c.png"));
        list->setLabelOfSelected(QStringLiteral("dog"));
        QCOMPARE(list->labelOf("/i/b.png"), QStringLiteral("dog"));
        list->setSelectedInFolder("/i", true);
        // Counts b.png and the remaining c.png. The record with an empty path does not belong to
        // "/i".
        QCOMPARE(list->selectedCountInFolder("/i"), 2);

        // Round trip, non-ASCII kept.
        QVERIFY(list->save());
        // Reads the file into a separate list, so the comparison is with what was written and not
        // with the instance's own memory.
        const QList<TrainImageInfo> back = TrainImageList::readList(dir + "imagelist");
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(1).imageLabel, QStringLiteral("dog"));
        QCOMPARE(back.at(1).uuid, list->uuidOf("/i/b.png"));
        QVERIFY(coretest::readFile(dir + "imagelist").contains("\r\n"));
    }

    void trainingSetJoinsAugmentedImages()
    {
        makeProject(QStringLiteral("aug"), QStringLiteral("IMAGE_CLASSIFICATION"));
        TrainImageList *list = TrainImageList::instance();
        list->addImage(image("/i/a.png", "cat"));
        list->addImage(image("/i/b.png"));
        // An image without a label is left out of a classification training set.
        QCOMPARE(list->trainImagePaths(), QStringList{"/i/a.png"});
        QJsonArray results{image("/aug/a_1.png", "cat").toJson(), QJsonObject{{"imageFileName", "x"}}};
        coretest::writeFile(TrainProjectInfo::instance()->dataEnhanceImageListPath(), QJsonDocument(results).toJson());
        // A result record lacking keys reads as an empty path, which the training set drops.
        QCOMPARE(list->dataEnhanceImagePaths(), (QStringList{"/aug/a_1.png", ""}));
        // The project's own images come first, followed by the augmented ones.
        QCOMPARE(list->trainImagePaths(), (QStringList{"/i/a.png", "/aug/a_1.png"}));
    }

    void filesReadGbkWhenNotUtf8()
    {
        const QString path = coretest::root().path() + "/gbk.json";
        // Both characters are needed. In GBK the first is C3 A8, which is also valid UTF-8 for
        // another letter; the second is B9 B7, which cannot start a UTF-8 character, so it is what
        // makes the text fail as UTF-8 and brings in the GBK reading.
        coretest::writeFile(path, QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("{\"t\":\"猫狗\"}")));
        QString text;
        QVERIFY(TrainingFiles::readText(path, &text));
        QCOMPARE(text, QStringLiteral("{\"t\":\"猫狗\"}"));
        // Valid UTF-8 must win over GBK, so the fallback may only be used after UTF-8 decoding has
        // failed.
        coretest::writeFile(path, QStringLiteral("{\"t\":\"猫\"}").toUtf8());
        QVERIFY(TrainingFiles::readText(path, &text));
        QCOMPARE(text, QStringLiteral("{\"t\":\"猫\"}"));
    }

    void roiLabelFilesAndHistory()
    {
        makeProject(QStringLiteral("rois"), QStringLiteral("OBJECT_DETECTION"));
        TrainImageList *list = TrainImageList::instance();
        TrainRoiLabelStore *store = TrainRoiLabelStore::instance();
        const QString dir = TrainProjectInfo::instance()->imageRoiLabelDir();
        list->addImage(image("/i/a.png"));
        list->addImage(image("/i/b.png"));
        list->addImage(image("/i/c.png"));
        const TrainRoiLabelStore::Snapshot snap{{0, "r1", "cat"}, {1, "r2", "狗"}};
        for (const char *p : {"/i/a.png", "/i/b.png", "/i/c.png"})
            store->setImageLabels(p, 0, {snap});
        // b's file is blocked by a folder of its name: the others are still written.
        QDir().mkpath(dir + list->uuidOf("/i/b.png"));
        // Without a path, saveImage() writes every image's labels and returns false if one fails.
        // b.png stands between the other two, so finding c.png's file shows that the failure did
        // not end the run.
        QVERIFY(!store->saveImage());
        QVERIFY(QFile::exists(dir + list->uuidOf("/i/a.png")));
        QVERIFY(QFile::exists(dir + list->uuidOf("/i/c.png")));
        QDir(dir + list->uuidOf("/i/b.png")).removeRecursively();

        // Empties the memory so that the label texts checked below must come from the files.
        store->clear();
        coretest::writeFile(dir + "abc.json", R"({"image":"/x","info":[]})");
        QVERIFY(store->loadAll());
        QCOMPARE(store->roiLabelText("/i/a.png", "r2"), QStringLiteral("狗"));
        QCOMPARE(store->roiLabelText("/i/a.png", "nope"), QString());
        TrainRoiLabelStore::History h;
        // -1 means there is no label history for that path: the stray file abc.json adds no entry,
        // and it does not make loadAll() fail either.
        QCOMPARE(store->imageLabels("/x", &h), -1);

        // An empty current snapshot removes the file.
        store->setImageLabels("/i/a.png", 1, {snap, {}});
        QVERIFY(store->saveImage("/i/a.png"));
        QVERIFY(!QFile::exists(dir + list->uuidOf("/i/a.png")));
        store->removeImage("/i/c.png");
        QVERIFY(!QFile::exists(dir + list->uuidOf("/i/c.png")));

        QVERIFY(store->writeLabelHistory({"a", "", "b"}));
        // Labels are joined with a backtick. An empty label stays as nothing between two
        // backticks, so reading returns three entries and not two.
        QCOMPARE(coretest::readFile(dir + "hislabel"), QByteArray("a``b"));
        QCOMPARE(store->readLabelHistory(), (QStringList{"a", "", "b"}));
    }

    void paletteCyclesAndColoursAreReleased()
    {
        makeProject(QStringLiteral("colours"), QStringLiteral("OBJECT_DETECTION"));
        LabelColorConfig *palette = LabelColorConfig::instance();
        palette->setEntries(LabelColorConfig::readPalette(
            "<P><Color><Desc>r</Desc><RGB>#FF0000</RGB></Color><Color><Desc>g</Desc><RGB>#00AA00</RGB></Color>"
            "<Color><Desc>b</Desc><RGB>#0000FF</RGB></Color><Color><Desc>no colour</Desc></Color></P>"));
        QCOMPARE(palette->entries().size(), 4);
        QCOMPARE(palette->entries().at(3).color, QString()); // not the previous one's
        // Drops the entry without a colour, leaving a cycle of three.
        palette->setEntries(palette->entries().mid(0, 3));

        TrainLabelColorList *colours = TrainLabelColorList::instance();
        // The empty label gets a fixed green without using the palette or adding an entry: the
        // four entries counted below are a, b, c and d.
        QCOMPARE(colours->colorOf(QString()), QStringLiteral("#00FF00"));
        QCOMPARE(colours->colorOf("a"), QStringLiteral("#FF0000"));
        QCOMPARE(colours->colorOf("b"), QStringLiteral("#00AA00"));
        QCOMPARE(colours->colorOf("c"), QStringLiteral("#0000FF"));
        // With all three colours taken, the fourth label starts the cycle again at red, which is
        // now held by a and d, hence its use count of 2.
        QCOMPARE(colours->colorOf("d"), QStringLiteral("#FF0000"));
        QCOMPARE(palette->entries().at(0).useCount, 2);
        QCOMPARE(colours->entries().size(), 4);

        // Rename c to e: c's colour is given back; e takes the first free colour, which
        // after the cycle is b's (flags were cleared, counts kept).
        colours->addLabel("c", "e");
        QCOMPARE(colours->colorOf("e"), QStringLiteral("#00AA00"));
        QCOMPARE(colours->entries().size(), 4);
        // Blue had c as its only user, so the rename brings it to 0. The entry count stays at 4
        // because e replaces c.
        QCOMPARE(palette->entries().at(2).useCount, 0);
        QVERIFY(colours->save());
        QCOMPARE(TrainLabelColorList::readEntries(QString::fromUtf8(
                     coretest::readFile(TrainProjectInfo::instance()->labelColorListPath()))).size(), 4);

        // Reopen a project whose only label holds a colour: the loaded label counts once,
        // so renaming it frees the colour and drops its entry.
        palette->setEntries(LabelColorConfig::readPalette(
            "<P><Color><RGB>#FF0000</RGB></Color><Color><RGB>#00AA00</RGB></Color></P>"));
        coretest::writeFile(TrainProjectInfo::instance()->labelColorListPath(), "[{\"text\":\"x\",\"rgb\":\"#00AA00\"}]");
        // The new palette must be in place before load(), because loading marks the project's
        // colours as taken in the current palette.
        colours->clear();
        colours->load();
        QCOMPARE(colours->colorOf("new"), QStringLiteral("#FF0000")); // loaded colour is taken
        colours->addLabel("x", "y");
        // Renaming x lowers green from 1 to 0 and y raises it to 1 again, red being held by "new".
        // Had loading counted x twice, green would not have become free.
        QCOMPARE(palette->entries().at(1).useCount, 1); // y took it again
        QCOMPARE(colours->colorOf("y"), QStringLiteral("#00AA00"));
        QCOMPARE(colours->entries().size(), 2);
        QCOMPARE(palette->releaseColor("#00AA00"), 0);
        // releaseColor() returns the uses left and stops at 0, so an extra release does not make
        // the count negative.
        QCOMPARE(palette->releaseColor("#00AA00"), 0);

        // The annotation view answers from these stores once registered.
        registerTrainingServices();
        QCOMPARE(VXAnnotationLabels::colorFor("y"), QStringLiteral("#00AA00"));
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OCR_ANNOTATION"));
        QCOMPARE(VXAnnotationProject::currentTrainType(), QStringLiteral("OCR_ANNOTATION"));
        // This project was created and not opened, so it still counts as new; after a successful
        // open() it does not.
        QVERIFY(VXAnnotationProject::currentIsNew());
    }

    void trainingTypes()
    {
        // The second type has no TASKNAME and must not inherit "ta" from the first. The last
        // element breaks off, and the three complete ones before it are still returned.
        const QList<TrainTypeInfo> types = TrainTypeList::readTypes(
            "<T><Type><ID>A</ID><TEXT>X</TEXT><TASKNAME>ta</TASKNAME></Type>"
            "<Type><ID>B</ID><TEXT>X</TEXT></Type><Type><ID>C</ID><TEXT>Y</TEXT><TASKNAME>tc</TASKNAME></Type>"
            "<Type><ID>broken");
        QCOMPARE(types.size(), 3);
        QCOMPARE(types.at(1).taskName, QString());
        QCOMPARE(types.at(2).taskName, QStringLiteral("tc"));
        // The shipped file: the four types, translated.
        TrainTypeList *list = TrainTypeList::instance();
        QCOMPARE(list->ids(), (QStringList{"IMAGE_CLASSIFICATION", "OBJECT_DETECTION", "ROTATED_OBJ_DETECTION",
                                           "OCR_ANNOTATION"}));
        QCOMPARE(list->taskNameOf("OBJECT_DETECTION"), QStringLiteral("detect"));
        QVERIFY(!list->textOf("OBJECT_DETECTION").startsWith('#'));
        // A type's text must lead back to its id, so two types sharing a text could not be told
        // apart this way.
        QCOMPARE(list->idOf(list->textOf("ROTATED_OBJ_DETECTION")), QStringLiteral("ROTATED_OBJ_DETECTION"));
        QCOMPARE(list->taskNameOf("nope"), QString());
    }

    void annotationDocuments()
    {
        const QString dir = makeProject(QStringLiteral("docs"), QStringLiteral("IMAGE_CLASSIFICATION"));
        // The Chinese folder name and the space in the file name are deliberate test input: both
        // the document and the external tool have to cope with them.
        const QString png = noisyImage(dir + "图/cat 1.png", 37, 21, 1);
        TrainProjectInfo *info = TrainProjectInfo::instance();
        TrainImageList::instance()->addImage(image(png));
        QProcess identify;
        // Needs ImageMagick's identify on the search path. Arguments go in as a list, so the space
        // in the file name needs no quoting.
        identify.start("identify", {"-format", "%w %h", png});
        QVERIFY(identify.waitForFinished(10000));
        const QStringList wh = QString::fromUtf8(identify.readAllStandardOutput()).split(' ');

        QJsonObject doc = QJsonDocument::fromJson(info->annotationJson(png)).object();
        // The size reported by identify is the reference. If it printed nothing, value() would
        // give an empty string and 0, and the comparison would fail instead of reading past the
        // list.
        QCOMPARE(doc.value("imageWidth").toInt(), wh.value(0).toInt());
        QCOMPARE(doc.value("imageHeight").toInt(), wh.value(1).toInt());
        QCOMPARE(doc.value("imagePath").toString(), QStringLiteral("cat 1.png"));
        // isNull() is false for a missing key, so "imageData" must be present with an explicit
        // null.
        QVERIFY(doc.value("imageData").isNull());
        QCOMPARE(doc.value("version").toString(), QStringLiteral("1.11.001"));
        // The image has no label, yet the key must be there as a string in a classification
        // document.
        QVERIFY(doc.value("imageLabel").isString());
        QVERIFY(!doc.contains("shapes"));
        QVERIFY(info->annotationJson(QString()).isEmpty());

        coretest::writeFile(dir + "bad.png", "not an image");
        // An unreadable image still gets a document; only its size is left out.
        doc = QJsonDocument::fromJson(info->annotationJson(dir + "bad.png")).object();
        QVERIFY(!doc.contains("imageWidth"));
        QVERIFY(doc.contains("flags"));

        info->setTrainType("OBJECT_DETECTION");
        // Shapes come from a callback that receives the image path. Returning the file name as the
        // label shows that the right path arrived.
        info->setShapesSource([](const QString &p) {
            return QJsonArray{QJsonObject{{"label", QFileInfo(p).fileName()}, {"shape_type", "rectangle"}}};
        });
        doc = QJsonDocument::fromJson(info->annotationJson(png)).object();
        QCOMPARE(doc.value("shapes").toArray().at(0).toObject().value("label").toString(), QStringLiteral("cat 1.png"));
        QVERIFY(!doc.contains("imageLabel"));
        info->setTrainType("OCR_ANNOTATION");
        doc = QJsonDocument::fromJson(info->annotationJson(png)).object();
        // The shapes callback is still set here, so it is the train type alone that keeps "shapes"
        // out.
        QVERIFY(!doc.contains("shapes") && !doc.contains("imageLabel"));
        // The project info outlives this case, so the callback is taken out again.
        info->setShapesSource({});
    }
};

// The .moc file included below is needed because a Q_OBJECT class is defined in this .cpp; it
// carries the meta-object through which Qt Test finds the slots.
VX_CORE_TEST_MAIN(TestTrainingProject)
#include "tst_trainingproject.moc"
