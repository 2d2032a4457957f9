// The training start dialog on real project folders: its rows by type, the checks of New,
// the files a new project gets, and Open's outcomes; the training window's views, steps,
// keys and close hook over the real tree, annotation area and training step.

#include "dialogstest.h"
#include "annotationtest.h"
#include "imageroilabelcombobox.h"
#include "imageroilabels.h"
#include "imagelabels.h"

#include "comboboxex.h"
#include "trainimagelist.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "traintypelist.h"
#include "trainingservices.h"
#include "vxsettings.h"
#include "vxtrainingentry.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"
#include "imageoperwidget.h"
#include "imagetreewidget.h"
#include "traindetaildialog.h"
#include "traininghttp.h"
#include "vxdataaugmentationdlg.h"
#include "../common/modalanswers.h"
#include "vxscreenaudit.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace trainingdialogstests {
using namespace trainingtest;
using namespace dialogstest;

namespace {
// The counter lives for the whole run, so two calls in one test give two different folders, say
// "/dlg3" and "/dlg4" under the shared test root. The path comes back without a trailing "/", and
// callers add their own, as in tmp + "/cats".
QString tempFolder()
{
    static int n = 0;
    const QString dir = coretest::root().path() + QStringLiteral("/dlg%1").arg(++n);
    QDir().mkpath(dir);
    return dir;
}

// The lookup needs both the object name and the type to match, so a widget that changed its class
// counts as missing too. Null is still returned after the warning, and since the tests use the
// result at once, the logged name is what identifies the cause of a crash that follows.
template <typename T>
T *child(QWidget *dlg, const char *name)
{
    T *w = dlg->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning() << "no widget" << name;
    return w;
}

// These four stores are singletons that outlive a test, so a picture or label left in one would be
// counted by the next test. openOutcomes also calls this halfway through, so that what it finds
// afterwards must have been read from disk.
void clearStores()
{
    TrainRoiStore::instance()->clear();
    TrainRoiLabelStore::instance()->clear();
    TrainImageList::instance()->clear();
    TrainLabelColorList::instance()->clear();
}

// A picture of the project's "img" folder in the image list, with its label (may be empty).
TrainImageInfo addImage(const QString &dir, const QString &name, const QString &label, uint seed = 1)
{
    TrainImageInfo img;
    // The folder is joined without a separator, so dir has to end in "/", as the path from
    // makeProject does: "…/dogs/" and "a.png" give "…/dogs/img/a.png".
    img.imageFilePathName = noisyImage(dir + "img/" + name, 16, 16, seed);
    img.imageFilePath = dir + "img";
    img.imageFileName = name;
    img.imageLabel = label;
    // The picture goes to the singleton list that the dialogs read. A test that needs it in the
    // project's "imagelist" file calls save() itself, as openOutcomes does, or lets the window
    // store it on closing.
    TrainImageList::instance()->addImage(img);
    return img;
}
} // namespace

class TestTrainingDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The toasts and titles are compared with translated texts, so the language is loaded once
    // before the first test. The services are registered here too, ahead of the first dialog.
    void initTestCase()
    {
        VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
        registerTrainingServices();
    }
    // Qt Test runs this before each test function and again before each data row, so toasts()
    // holds just the messages of the current row. The order of the two device names matters: the
    // tests expect VXS-FR100 at index 0 and VXS-FR200 at index 1.
    void init()
    {
        clearStores();
        VXNotifier::clearToastCalls();
        qApp->setProperty("Training_DevPNameList", QStringList{"VXS-FR100", "VXS-FR200"});
    }

    void ocrTypeShowsOnlyTypeDeviceAndOcrRows()
    {
        VXTrainingIndexDlg dlg;
        dlg.show();
        auto *type = child<ComboBoxEx>(&dlg, "trainTypeBox");
        const QStringList ids = TrainTypeList::instance()->ids();
        const int ocr = ids.indexOf("OCR_ANNOTATION");
        // A missing type gives -1, which fails here along with 0. The loop below picks types 0 and
        // 1 as ordinary project types, so the OCR type has to stand at index 2 or later in the
        // list for this test to hold.
        QVERIFY(ocr > 0);
        const QList<QWidget *> projectRows{child<QLineEdit>(&dlg, "projNameEdit"), child<QLineEdit>(&dlg, "projPathEdit"),
                                           child<QPushButton>(&dlg, "projPathBtn"), child<QPushButton>(&dlg, "newProjBtn"),
                                           child<QPushButton>(&dlg, "openProjBtn")};
        QWidget *ocrBtn = child<QPushButton>(&dlg, "ocrBtn");
        QWidget *device = child<ComboBoxEx>(&dlg, "deviceBox");
        // Going through both states twice shows that the project rows come back after being hidden
        // and can be hidden again, which a single pass from the dialog's initial state would not
        // show.
        for (int round = 0; round < 2; ++round) {
            type->setCurrentIndex(ocr);
            for (QWidget *w : projectRows)
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
            QVERIFY(ocrBtn->isVisible() && type->isVisible() && device->isVisible());
            type->setCurrentIndex(round);
            for (QWidget *w : projectRows)
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            QVERIFY(!ocrBtn->isVisible() && type->isVisible() && device->isVisible());
        }
        // The last round left a project type selected and the OCR button hidden, so the OCR type
        // is chosen again before the click. No project name is filled in, as this way out of the
        // dialog needs none.
        type->setCurrentIndex(ocr);
        QTest::mouseClick(static_cast<QPushButton *>(ocrBtn), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(VXTrainingIndexDlg::OcrChosen));
    }

    void newRefusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent"); // "<tmp>" is a fresh folder
        QTest::addColumn<QString>("key");
        QTest::newRow("empty name") << "" << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_ENPTY";
        // The parent here is the inner folder, so "../x" would resolve to <tmp>/x. That is still
        // inside the tree the test lists, and a folder made there by mistake would show up in the
        // comparison.
        QTest::newRow("climbs out") << "../x" << "<tmp>/inner" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        QTest::newRow("parent itself") << ".." << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        QTest::newRow("dot") << "." << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        QTest::newRow("sub-folder") << "a/b" << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        // The literal is escaped for C++: the name typed is a, one backslash, b. It has to be
        // refused on platforms where a backslash is an ordinary file name character as well.
        QTest::newRow("backslash") << "a\\b" << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        QTest::newRow("control") << "a\nb" << "<tmp>" << "#IDS_TRAINING_PROJ_NAME_INVALID";
        QTest::newRow("empty path") << "cats" << "" << "#IDS_TRAINING_PROJ_PATH_ENPTY";
        QTest::newRow("exists") << "old" << "<tmp>" << "#IDS_TRAINING_PROJ_EXIST";
        // The name and path are both filled in and pass the earlier checks. The refusal comes from
        // the attempt to create the folder, because nothing can be made below a plain file.
        QTest::newRow("parent is a file") << "cats" << "<tmp>/file" << "#IDS_TRAINING_PROJ_CREATE_ERR";
    }
    void newRefusesAndWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, key);
        const QString tmp = tempFolder();
        // All rows get the same tree: "inner" for the climbing name, "old/keep" for the name
        // already taken and "file" for the parent that is no folder.
        QDir().mkpath(tmp + "/inner");
        QDir().mkpath(tmp + "/old/keep");
        coretest::writeFile(tmp + "/file", "x");
        parent.replace("<tmp>", tmp);
        // The dialog takes its proposed path from this setting when it is constructed, so the
        // value has to be in place before dlg is declared.
        setTraining("newProjectPath", parent);
        // The walk goes into sub-folders and takes in hidden entries, so a leftover temporary file
        // is noticed too. Sorting is needed because QDirIterator promises no order. Paths alone
        // are compared, so this sees entries added or removed, but not changed contents.
        const auto listing = [&]() {
            QStringList all;
            QDirIterator it(tmp, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
            all.sort();
            return all;
        };
        // The first listing is taken after the fixtures are in place and before the dialog exists,
        // so anything written by its construction would count as a difference as well.
        const QStringList before = listing();
        VXTrainingIndexDlg dlg;
        dlg.show();
        child<QLineEdit>(&dlg, "projNameEdit")->setText(name);
        QTest::mouseClick(child<QPushButton>(&dlg, "newProjBtn"), Qt::LeftButton);
        QCOMPARE(toasts(), QStringList{text(key.toLatin1())});
        // A result of 0 alone would not prove that the dialog stayed open, since QDialog reports 0
        // for a rejected dialog too. Together with the visibility check it shows that the user can
        // correct the entry and try again.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(listing(), before);
    }

    void newWritesTheProjectAndEndsWith100()
    {
        const QString tmp = tempFolder();
        setTraining("newProjectPath", tmp); // no trailing "/"
        VXTrainingIndexDlg dlg;
        dlg.setDeviceName("VXS-FR100"); // what the caller passes wins over the box's first entry
        dlg.show();
        QCOMPARE(child<ComboBoxEx>(&dlg, "deviceBox")->currentText(), QString("VXS-FR100"));
        child<QLineEdit>(&dlg, "projNameEdit")->setText("cats");
        auto *type = child<ComboBoxEx>(&dlg, "trainTypeBox");
        type->setCurrentIndex(TrainTypeList::instance()->ids().indexOf("OBJECT_DETECTION"));
        QTest::mouseClick(child<QPushButton>(&dlg, "newProjBtn"), Qt::LeftButton);
        QCOMPARE(toasts(), QStringList());
        QCOMPARE(dlg.result(), int(VXTrainingIndexDlg::ProjectCreated));
        TrainProjectInfo *info = TrainProjectInfo::instance();
        // The project folder is reported with a trailing "/" although the parent was set without
        // one: "/…/dlg5" and "cats" become "/…/dlg5/cats/". Other code joins file names straight
        // onto this path.
        QCOMPARE(info->projectDir(), tmp + "/cats/");
        QCOMPARE(info->trainType(), QString("OBJECT_DETECTION"));
        QCOMPARE(info->device(), QString("VXS-FR100"));
        // The project file has the project's name, no extension, and lies in the folder of the
        // same name. It is read from disk here, so this checks what was written and not what the
        // singleton holds in memory.
        const QJsonObject project = QJsonDocument::fromJson(coretest::readFile(tmp + "/cats/cats")).object();
        QCOMPARE(project.value("projectName").toString(), QString("cats"));
        QCOMPARE(project.value("trainType").toString(), QString("OBJECT_DETECTION"));
        QCOMPARE(project.value("device").toString(), QString("VXS-FR100"));
        QVERIFY(QFileInfo(info->paramFilePath()).size() > 0);
        QVERIFY(QJsonDocument::fromJson(coretest::readFile(info->paramFilePath())).isObject());
        // The project opens again as the studio opens one.
        QVERIFY(TrainProjectInfo::instance()->open(tmp + "/cats"));
    }

    // A fresh account has no documents folder yet: New makes the proposed folder (and its
    // missing parents) and the project in it.
    void newCreatesAMissingParentFolder()
    {
        // tempFolder makes the outer folder alone. "Documents" and "projects" are both missing, so
        // creating a single level would not be enough.
        const QString parent = tempFolder() + "/Documents/projects";
        setTraining("newProjectPath", parent);
        VXTrainingIndexDlg dlg;
        dlg.show();
        // The dialog proposes the configured folder as it stands, without checking at this point
        // that it exists or putting another in its place.
        QCOMPARE(child<QLineEdit>(&dlg, "projPathEdit")->text(), parent);
        child<QLineEdit>(&dlg, "projNameEdit")->setText("cats");
        QTest::mouseClick(child<QPushButton>(&dlg, "newProjBtn"), Qt::LeftButton);
        QCOMPARE(toasts(), QStringList());
        QCOMPARE(dlg.result(), int(VXTrainingIndexDlg::ProjectCreated));
        QVERIFY(QFileInfo(parent + "/cats/cats").isFile());
        QVERIFY(QFileInfo(TrainProjectInfo::instance()->paramFilePath()).size() > 0);
    }

    // Opened from a reader the list does not name, the box shows that reader, and the
    // project is made for what the box shows.
    void deviceBoxShowsTheCallersReader()
    {
        VXTrainingIndexDlg dlg;
        auto *box = child<ComboBoxEx>(&dlg, "deviceBox");
        dlg.setDeviceName("VXS-HR20");
        QCOMPARE(box->currentText(), QString("VXS-HR20"));
        // The box starts with the two names set in init(), and the unknown reader is added as a
        // third. VXS-FR200 below is already listed, so it is selected and the count stays at 3.
        QCOMPARE(box->count(), 3);
        QCOMPARE(dlg.deviceName(), QString("VXS-HR20"));
        dlg.setDeviceName("VXS-FR200");
        QCOMPARE(box->currentText(), QString("VXS-FR200"));
        QCOMPARE(box->count(), 3);
        // A choice made in the box after setDeviceName replaces the name the caller passed, so
        // deviceName() follows what is shown.
        box->setCurrentIndex(box->findText("VXS-FR100"));
        QCOMPARE(dlg.deviceName(), QString("VXS-FR100"));
    }

    void deviceBoxChoiceAndEmptyList()
    {
        VXTrainingIndexDlg dlg;
        QCOMPARE(dlg.deviceName(), QString("VXS-FR100"));
        child<ComboBoxEx>(&dlg, "deviceBox")->setCurrentIndex(1);
        QCOMPARE(dlg.deviceName(), QString("VXS-FR200"));
        // Setting an invalid QVariant removes the dynamic property, so the next dialog finds no
        // device list at all. init() puts the names back before the next test.
        qApp->setProperty("Training_DevPNameList", QVariant());
        VXTrainingIndexDlg bare;
        QCOMPARE(child<ComboBoxEx>(&bare, "deviceBox")->count(), 0);
        // Even without a list to choose from, the reader passed by the caller is what deviceName()
        // returns, so a project can still be made for it.
        bare.setDeviceName("VXS-FR100");
        QCOMPARE(bare.deviceName(), QString("VXS-FR100"));
    }

    void pathButton()
    {
        const QString old = tempFolder();
        const QString chosen = tempFolder();
        setTraining("newProjectPath", old);
        VXTrainingIndexDlg dlg;
        auto *edit = child<QLineEdit>(&dlg, "projPathEdit");
        auto *btn = child<QPushButton>(&dlg, "projPathBtn");
        QCOMPARE(edit->text(), old);
        {
            // A Chooser without answers plays a cancelled folder dialog and records what was asked
            // for. The block ends its life before the next Chooser takes over. The recorded start
            // shows that the dialog opens at the path now in the field.
            Chooser cancel;
            QTest::mouseClick(btn, Qt::LeftButton);
            QCOMPARE(cancel.kinds, QStringList{"opendir"});
            QCOMPARE(cancel.starts, QStringList{old});
        }
        coretest::writeFile(chosen + "/plain", "x");
        // A plain file and a folder that does not exist are both refused with the same message.
        // The path is checked after the choice, so the field keeps its old value whatever the
        // folder dialog hands back.
        for (const QString &bad : {chosen + "/plain", chosen + "/missing"}) {
            Chooser refuse({bad});
            QTest::mouseClick(btn, Qt::LeftButton);
        }
        QCOMPARE(toasts(), (QStringList{text("#IDS_DRI_NO_WRITE_PERMISSION"), text("#IDS_DRI_NO_WRITE_PERMISSION")}));
        QCOMPARE(edit->text(), old);
        Chooser good({chosen});
        QTest::mouseClick(btn, Qt::LeftButton);
        QCOMPARE(edit->text(), chosen);
        // The accepted folder is stored in the settings by the button itself, before New is
        // pressed, so the next dialog proposes it even if this one is abandoned.
        QCOMPARE(VXSettings::instance()->value("newProjectPath", "training").toString(), chosen);
    }

    void openOutcomes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("key"); // empty: opened
        QTest::newRow("good") << "" << "";
        QTest::newRow("not a project") << "noproject" << "#IDS_Loading_Proj_File_Err";
        QTest::newRow("other name inside") << "renamed" << "#IDS_Loading_Proj_File_Err";
        QTest::newRow("image list unreadable") << "imagelist" << "#IDS_Loading_Image_File_Err";
    }
    void openOutcomes()
    {
        QFETCH(QString, damage);
        QFETCH(QString, key);
        const QString dir = makeProject("dogs", "IMAGE_CLASSIFICATION");
        const TrainImageInfo img = addImage(dir, "a.png", "dog");
        // The list is saved and the stores are emptied, so the single picture and its label found
        // after a good open can only come from the "imagelist" file.
        QVERIFY(TrainImageList::instance()->save());
        clearStores();
        if (damage == "noproject")
            QFile::remove(dir + "dogs");
        // The file is a well-formed project, but it names "cats" while its folder is "dogs". The
        // inner name has to match the folder, so this counts as a loading error.
        if (damage == "renamed")
            coretest::writeFile(dir + "dogs", QJsonDocument(QJsonObject{{"projectName", "cats"}, {"device", "x"},
                                                                      {"trainType", "IMAGE_CLASSIFICATION"}})
                                                 .toJson());
        if (damage == "imagelist") {
            // A folder takes the place of the file. It exists but cannot be read as a file, and
            // that holds for an administrator account too, which removed read permission would not
            // stop.
            QFile::remove(dir + "imagelist");
            QDir().mkpath(dir + "imagelist");
        }
        Chooser chooser({dir}); // with its trailing "/"
        VXTrainingIndexDlg dlg;
        dlg.show();
        QTest::mouseClick(child<QPushButton>(&dlg, "openProjBtn"), Qt::LeftButton);
        // The click returns when the attempt is over. The dialog has to accept input again after a
        // failure as much as after a success, so this is checked before the outcomes part ways.
        QVERIFY(dlg.isEnabled());
        QCOMPARE(chooser.kinds, QStringList{"opendir"});
        // Taking the five characters of "dogs/" off "/…/dogs/" leaves "/…/" with its trailing
        // slash. This parent folder is remembered even when the project cannot be opened.
        const QString holder = dir.left(dir.size() - QString("dogs/").size());
        QCOMPARE(VXSettings::instance()->value("openProjectPath", "training").toString(), holder);
        if (key.isEmpty()) {
            QCOMPARE(toasts(), QStringList());
            QCOMPARE(dlg.result(), int(VXTrainingIndexDlg::ProjectOpened));
            QCOMPARE(TrainProjectInfo::instance()->projectName(), QString("dogs"));
            QCOMPARE(TrainImageList::instance()->count(), 1);
            QCOMPARE(TrainImageList::instance()->labelOf(img.imageFilePathName), QString("dog"));
            return;
        }
        QCOMPARE(toasts(), QStringList{text(key.toLatin1())});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        // A failed open leaves nothing for the next project to inherit.
        QCOMPARE(TrainImageList::instance()->count(), 0);
    }

    void openCancelledDoesNothing()
    {
        Chooser cancel;
        VXTrainingIndexDlg dlg;
        dlg.show();
        QTest::mouseClick(child<QPushButton>(&dlg, "openProjBtn"), Qt::LeftButton);
        QVERIFY(dlg.isVisible() && dlg.isEnabled());
        QCOMPARE(toasts(), QStringList());
    }


    // The three rows of the window's view table, and the moves between them.
    void mainViews()
    {
        const QString dir = makeProject("views", "IMAGE_CLASSIFICATION");
        VXTrainingMainDlg dlg;
        // The window is a local variable, so deleting itself on close would free an object that is
        // not on the heap. The other tests with a local window switch the attribute off for the
        // same reason.
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), text("#IDS_TrainType_Classification") + " views");
        const QList<QPushButton *> steps = dlg.stepButtons();
        QCOMPARE(steps.size(), 4);
        auto *annotate = child<QPushButton>(&dlg, "imageAnnotationBtn");
        auto *train = child<QPushButton>(&dlg, "startTrainingBtn");
        // The names are collected in the order of stepButtons(), so the comparisons below check
        // which steps can be used and also their order.
        const auto enabled = [&]() {
            QStringList on;
            for (QPushButton *b : steps)
                if (b->isEnabled())
                    on << b->objectName();
            return on;
        };
        // The checks are gathered here because the window has to return to exactly this state
        // three times. A failing check leaves the lambda only: it is recorded, but the test body
        // goes on to its next line.
        const auto inAnnotation = [&]() {
            QVERIFY(dlg.annotationWidget()->isVisible());
            QVERIFY(!dlg.trainingStep()->isVisible());
            QVERIFY(dlg.imageTree()->isEnabled());
            QVERIFY(!annotate->isVisible() && train->isVisible());
            QCOMPARE(enabled(), (QStringList{"dataAugmentationBtn", "paramSettingBtn", "startTrainingBtn"}));
        };
        inAnnotation();
        // Nothing annotated yet: refused, the view stays.
        train->click();
        QCOMPARE(toasts(), QStringList{text("#IDS_No_Labeled_Image")});
        inAnnotation();
        // The picture is added behind the open window's back, and the next click is accepted. The
        // condition is therefore looked up in the list at the time of the click, not when the
        // window opens.
        addImage(dir, "a.png", "cat");
        train->click();
        QVERIFY(dlg.trainingStep()->isVisible());
        QVERIFY(!dlg.annotationWidget()->isVisible());
        QVERIFY(!dlg.imageTree()->isEnabled());
        QVERIFY(annotate->isVisible() && !train->isVisible());
        QCOMPARE(enabled(), (QStringList{"imageAnnotationBtn", "dataAugmentationBtn", "paramSettingBtn"}));
        // The signal is raised by hand in place of a run. False disables all four steps. True
        // restores the set that belongs to the training view, so startTrainingBtn stays disabled
        // and is not switched on along with the rest.
        emit dlg.trainingStep()->enableAllButton(false);
        QCOMPARE(enabled(), QStringList());
        emit dlg.trainingStep()->enableAllButton(true);
        QCOMPARE(enabled(), (QStringList{"imageAnnotationBtn", "dataAugmentationBtn", "paramSettingBtn"}));
        annotate->click();
        inAnnotation();
        // Neither key closes the window.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            // QDialog by default rejects itself on Escape and presses its default button on Return
            // or Enter, so the window has to catch these keys to stay open.
            QTest::keyClick(&dlg, key);
            QVERIFY(dlg.isVisible());
        }
    }

    void modalSteps()
    {
        const QString dir = makeProject("steps", "IMAGE_CLASSIFICATION");
        VXTrainingMainDlg dlg;
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.show();
        {
            // No images: the augmentation step opens nothing.
            ModalAnswers none({});
            child<QPushButton>(&dlg, "dataAugmentationBtn")->click();
            // The short wait gives a dialog opened through a queued call the chance to appear, so
            // an empty list of seen dialogs means something.
            QTest::qWait(50);
            QCOMPARE(none.seen, QStringList());
            QVERIFY(!dlg.augmentationDialog());
        }
        // The label is empty on purpose: any picture is enough for augmentation, whereas starting
        // the training asks for an annotated one, as mainViews shows.
        addImage(dir, "a.png", QString());
        QPointer<QWidget> first;
        for (int round = 0; round < 2; ++round) {
            ModalAnswers answers({[&](QWidget *d) {
                if (!first)
                    first = d;
                // The count is kept on the dialog widget itself, so it can reach 2 only if the
                // second click shows the same object again. A dialog made anew would start from 0.
                d->setProperty("visits", d->property("visits").toInt() + 1);
                d->close();
            }});
            child<QPushButton>(&dlg, "dataAugmentationBtn")->click();
            QCOMPARE(answers.seen, QStringList{"VXDataAugmentationDlg"});
        }
        // One dialog, kept with its state.
        QVERIFY(first && first == dlg.augmentationDialog());
        QCOMPARE(first->property("visits").toInt(), 2);
        QCOMPARE(dlg.augmentationDialog()->whatsThis(), QString("DataAugmentationDialog"));
        QPointer<QWidget> param;
        {
            ModalAnswers answers({[&](QWidget *d) {
                param = d;
                d->close();
            }});
            child<QPushButton>(&dlg, "paramSettingBtn")->click();
            QCOMPARE(answers.seen, QStringList{"VXParamSettingDlg"});
        }
        QVERIFY(!param); // made for each click, gone after it
    }

    // Closing stores the image list and the annotation, then empties the stores; mid-run it
    // is refused.
    void closeHook()
    {
        fastPolling();
        QJsonObject scenario;
        // The two training answers ahead of the finish keep the run alive long enough for the
        // close button to be tried while it is going on.
        scenario.insert("states", QJsonArray{QJsonObject{{"status", "TRAIN TASK IS TRAINING"}},
                                             QJsonObject{{"status", "TRAIN TASK IS TRAINING"}},
                                             QJsonObject{{"status", "TRAIN TASK FINISH"}}});
        FakeServer server(scenario);
        QVERIFY(server.ready());
        const QString dir = makeProject("closing", "IMAGE_CLASSIFICATION");
        addImage(dir, "a.png", "cat");
        TrainLabelColorList::instance()->addLabel(QString(), "cat");
        // This window is on the heap and keeps its delete-on-close behaviour, because the deletion
        // is part of the test. The QPointer turns null when the object is gone.
        auto *dlg = new VXTrainingMainDlg;
        QPointer<VXTrainingMainDlg> guard(dlg);
        dlg->show();
        child<QPushButton>(dlg, "startTrainingBtn")->click();
        // This starts the run directly and skips the question that the button asks first.
        // demoServerRunsToTheEnd goes through that question.
        dlg->trainingStep()->startConfirmed();
        QVERIFY(dlg->trainingStep()->isTraining());
        dlg->closeButton()->click();
        QVERIFY(guard && dlg->isVisible());
        // value(0) gives an empty string when no toast came, so a missing message fails the
        // comparison and does not read past the end of the list.
        QCOMPARE(toasts().value(0), text("#IDS_RUNNING_Tips"));
        QVERIFY(waitUntil([&]() { return !dlg->trainingStep()->isTraining(); }, 20000));
        // With the file removed, the list read back below must have been written by the close that
        // follows, not by an earlier step.
        QFile::remove(dir + "imagelist");
        dlg->closeButton()->click();
        // Delete-on-close uses deleteLater(), and no event loop runs at this point. The deferred
        // deletions have to be delivered by hand or guard would still point to the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        const QList<TrainImageInfo> stored = TrainImageList::readList(dir + "imagelist");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().imageLabel, QString("cat"));
        QCOMPARE(TrainImageList::instance()->count(), 0);
        QCOMPARE(TrainLabelColorList::instance()->entries().size(), 0);
    }

    // At quit the studio deletes the window unclosed: the entry stores the project first,
    // and a run in progress is abandoned without a thread left running.
    void quitStoresTheProject_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("idle") << false;
        QTest::newRow("mid-run") << true;
    }
    void quitStoresTheProject()
    {
        QFETCH(bool, running);
        fastPolling();
        QJsonObject scenario;
        QJsonArray states;
        // The long row of training answers keeps the run from finishing by itself, so the quit
        // below meets it in progress.
        for (int i = 0; i < 200; ++i)
            states.append(QJsonObject{{"status", "TRAIN TASK IS TRAINING"}});
        scenario.insert("states", states);
        FakeServer server(scenario);
        const QString dir = makeProject("quitting", "IMAGE_CLASSIFICATION");
        addImage(dir, "a.png", "dog");
        QFile::remove(dir + "imagelist");
        VXTrainingEntry::setIndexRunner([](VXTrainingIndexDlg &) { return int(VXTrainingIndexDlg::ProjectOpened); });
        VXTrainingEntry::openForProduct("VXS-FR100");
        VXTrainingEntry::setIndexRunner({});
        QPointer<VXTrainingMainDlg> dlg = VXTrainingEntry::mainDialog();
        QVERIFY(dlg && dlg->isVisible() && !dlg->parent());
        QVERIFY(dlg->windowFlags() & Qt::Window);
        // A second entry opens no second window.
        VXTrainingEntry::openForProduct("VXS-FR100");
        QCOMPARE(VXTrainingEntry::mainDialog(), dlg.data());
        if (running) {
            child<QPushButton>(dlg, "startTrainingBtn")->click();
            dlg->trainingStep()->startConfirmed();
            // Waiting for the first status request makes sure that the run has reached its polling
            // stage. A quit right after the start would test an earlier and easier moment.
            QVERIFY(waitUntil([&]() { return !server.arrivals("/python/process/task/status").isEmpty(); }, 20000));
            QVERIFY(dlg->trainingStep()->isTraining());
        }
        QElapsedTimer t;
        t.start();
        // quit() has no effect before exec() has begun, so it is queued to run as the loop's first
        // work. The loop then ends the way it does when the studio is closed.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
        // The limit is what shows that quitting does not wait for the run, whose remaining answers
        // would keep it going.
        QVERIFY(t.elapsed() < 6000);
        QVERIFY(!dlg);
        QVERIFY(!VXTrainingEntry::mainDialog());
        const QList<TrainImageInfo> stored = TrainImageList::readList(dir + "imagelist");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(TrainImageList::instance()->count(), 0);
        // Nothing of the abandoned run arrives afterwards (a request already on its way is
        // given time to be logged first).
        QTest::qWait(300);
        // Polling is set to be fast, so a surviving thread would add requests within the next 500
        // ms. An unchanged count shows that it has ended.
        const int seen = server.arrivals().size();
        QTest::qWait(500);
        QCOMPARE(server.arrivals().size(), seen);
    }

    // The demo's training server (data/demo/peers.json) takes a free port and the demo points
    // the studio at it, whatever port it took; its scenario takes a run to the end.
    void demoServerRunsToTheEnd()
    {
        const QJsonObject peers = QJsonDocument::fromJson(coretest::readFile(VX_SOURCE_DIR "/data/demo/peers.json")).object();
        QJsonArray args;
        for (const QJsonValue &v : peers.value("peers").toArray())
            if (v.toObject().value("program").toString() == "fake_training_server.py")
                args = v.toObject().value("args").toArray();
        const int listen = args.toVariantList().indexOf("--listen");
        const int scenarioAt = args.toVariantList().indexOf("--scenario");
        // Both switches have to be present, because their values are read at the position after
        // them: a missing one gives -1, and -1 + 1 would quietly read the first argument.
        QVERIFY(listen >= 0 && scenarioAt >= 0);
        // Port 0 asks the system for any free port, so the demo does not collide with a server
        // already running.
        QCOMPARE(args.at(listen + 1).toString(), QString("127.0.0.1:0"));
        QCOMPARE(peers.value("settings").toObject().value("training/url").toString(),
                 QString("http://{training-server.http}"));
        const QString scenarioFile = args.at(scenarioAt + 1).toString().replace("{root}", VX_SOURCE_DIR);
        const QJsonObject scenario = QJsonDocument::fromJson(coretest::readFile(scenarioFile)).object();
        QVERIFY(!scenario.isEmpty());
        fastPolling();
        FakeServer server(scenario);
        QVERIFY(server.ready());
        const QString dir = makeProject("demo", "IMAGE_CLASSIFICATION");
        addImage(dir, "0.png", "cat", 1);
        addImage(dir, "1.png", "dog", 2);
        VXTrainingMainDlg dlg;
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.show();
        dlg.findChild<QPushButton *>("startTrainingBtn")->click();
        {
            // The real button is used here, so its question appears and is answered with the first
            // choice. The same button starts a run when none is in progress.
            ModalAnswers answers({ModalAnswers::first()});
            dlg.trainingStep()->stopTrainButton()->click();
            QCOMPARE(answers.seen, QStringList{"WMessageBox"});
        }
        const QString done = text("#IDS_Training_All_Completed");
        QVERIFY2(waitUntil([&]() { return dlg.trainingStep()->statusLabel()->text().contains(done); }, 30000),
                 qPrintable(dlg.trainingStep()->statusLabel()->text()));
        QCOMPARE(dlg.trainingStep()->accuracyEdit()->text(), QString("0.91"));
        QVERIFY(QFileInfo(TrainProjectInfo::instance()->modelDir() + "task_1001.zip").size() > 0);
        dlg.findChild<QPushButton *>("imageAnnotationBtn")->click();
        dlg.close();
    }

    void screenshotIndex()
    {
        setTraining("newProjectPath", tempFolder());
        VXTrainingIndexDlg dlg;
        dlg.setDeviceName("VXS-FR100");
        child<QLineEdit>(&dlg, "projNameEdit")->setText("cats");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            // Asking for the property by name covers labels, buttons and edit fields alike. A
            // widget without it gives an empty string and passes. A remaining "#ID" means that a
            // key was shown untranslated.
            const QString t = w->property("text").toString();
            QVERIFY2(!t.contains("#ID"), qPrintable(t));
        }
        QVERIFY(vxtest::shootScreen(&dlg, "trainingindex"));
        const QImage shot = dlg.grab().toImage();
        // A window that painted nothing gives a picture of one colour, where the corner and the
        // centre are equal.
        QVERIFY(shot.pixel(2, 2) != shot.pixel(shot.width() / 2, shot.height() / 2));
        dlg.close();
    }

    // The training window as users see it: detection pictures with their rectangles and label
    // rows, a classification project, and the training step after a run.
    void screenshotsMain_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("detection") << "OBJECT_DETECTION" << "trainingmain_detection";
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << "trainingmain_classification";
        // This row shares its project type with the one above, so the test tells them apart by the
        // name and runs the training for this one alone.
        QTest::newRow("training") << "IMAGE_CLASSIFICATION" << "trainingmain_training";
    }
    void screenshotsMain()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        fastPolling();
        QJsonObject scenario;
        // The "best_metrics" value of this log entry is the 0.93 that the accuracy field is
        // expected to show after the run.
        scenario.insert("log", QJsonArray{QJsonObject{{"lines", QJsonArray{"epoch 1/2 loss 0.61", "epoch 2/2 loss 0.32"}},
                                                      {"progress", "1"}, {"best_metrics", "0.93"}}});
        FakeServer server(scenario);
        const QString dir = makeProject("shots", type);
        const QString pictures = tempFolder();
        const QStringList images{pictures + "/cat_01.png", pictures + "/cat_02.png", pictures + "/dog_01.png"};
        for (int i = 0; i < images.size(); ++i) {
            QImage img(480, 360, QImage::Format_RGB32);
            img.fill(QColor(60 + 50 * i, 110, 150 - 30 * i));
            QPainter p(&img);
            p.setBrush(QColor(230, 200, 80));
            p.drawEllipse(QRect(120 + 20 * i, 90, 200, 160));
            // Painting is ended explicitly so that the picture is complete and released by the
            // painter before it is saved.
            p.end();
            img.save(images.at(i));
        }
        VXTrainingMainDlg dlg;
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        {
            Chooser chooser({pictures});
            dlg.imageTree()->addDirButton()->click();
        }
        QCOMPARE(TrainImageList::instance()->count(), 3);
        ImageOperWidget *page = dlg.annotationWidget();
        QTreeView *view = dlg.imageTree()->treeView();
        view->expandAll();
        // The chosen folder is the first top-level row and its pictures are the rows below it.
        // This is a plain index taken after the pictures were added, so it holds only as long as
        // the tree's rows are not rebuilt.
        const QModelIndex folder = view->model()->index(0, 0);
        const auto pick = [&](int row) {
            view->selectionModel()->setCurrentIndex(view->model()->index(row, 0, folder),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        pick(0);
        QTRY_COMPARE(page->currentImageFile(), images.first());
        if (type == "OBJECT_DETECTION") {
            annotationtest::drawRect(page, 110, 80, 340, 260);
            annotationtest::drawRect(page, 20, 20, 90, 70);
            const QStringList labels{"cat", "ear"};
            // The loop stops at the shorter of the two lists, so a rectangle that got no row does
            // not lead to an access past the end. The count is compared after it and reports the
            // missing row.
            for (int i = 0; i < page->labelRows().size() && i < labels.size(); ++i) {
                page->labelRows().at(i)->comboBox()->setFocus();
                QTest::keyClicks(page->labelRows().at(i)->comboBox(), labels.at(i));
                QTest::keyClick(page->labelRows().at(i)->comboBox(), Qt::Key_Return);
            }
            QCOMPARE(page->labelRows().size(), 2);
        } else {
            // Picture 0 is already shown, so going from the last to the first makes each pick a
            // real change of picture. The wait before typing keeps a label from landing on the
            // picture shown before.
            for (int i = images.size() - 1; i >= 0; --i) {
                pick(i);
                QTRY_COMPARE(page->currentImageFile(), images.at(i));
                page->imageLabels()->comboBox()->setFocus();
                // The label comes from the file name up to the underscore: "cat_01" gives "cat"
                // and "dog_01" gives "dog".
                QTest::keyClicks(page->imageLabels()->comboBox(), QFileInfo(images.at(i)).baseName().section('_', 0, 0));
                QTest::keyClick(page->imageLabels()->comboBox(), Qt::Key_Return);
            }
            pick(0);
            // All three labels have to be in the list before a run is started, since a start
            // without annotated pictures is refused.
            QTRY_COMPARE(TrainImageList::instance()->annotatedCount(), 3);
        }
        if (name == "trainingmain_training") {
            dlg.findChild<QPushButton *>("startTrainingBtn")->click();
            dlg.trainingStep()->startConfirmed();
            QVERIFY(waitUntil([&]() { return !dlg.trainingStep()->isTraining(); }, 30000));
            QCOMPARE(dlg.trainingStep()->accuracyEdit()->text(), QString("0.93"));
        }
        QTest::qWait(50);
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            const QString t = w->property("text").toString();
            QVERIFY2(!t.contains("#ID"), qPrintable(w->objectName() + ": " + t));
        }
        QVERIFY(vxtest::shootScreen(&dlg, name));
        const QImage shot = dlg.grab().toImage();
        QVERIFY(shot.pixel(5, 5) != shot.pixel(shot.width() / 2, shot.height() / 2));
        dlg.close();
    }
};

VX_CORE_TEST_MAIN(TestTrainingDialogs)
} // namespace trainingdialogstests
#include "tst_trainingdialogs.moc"
