// The model and template upload tasks against the fake camera over TCP: the model zip and
// the template bitmap arrive byte for byte, results come back on the GUI thread in queue
// order, and a task without a service or without data sends nothing and still reports; the
// model manager in pick mode (new group, import, pick) and the import dialog's name rules;
// the template manager's lazy thumbnails, its limit and pick, and the bitmap checks.
#include "addrestask.h"
#include "addtemplatetask.h"
#include "devicefixture.h"
#include "importresdlg.h"
#include "importtemplatedlg.h"
#include "templateitem.h"
#include "templatemanagedlg.h"
#include "visioneditframe.h"
#include "visionframeservices.h"
#include "imagecliplabel.h"
#include "resgroupitem.h"
#include "resitem.h"
#include "resourcemanagedlg.h"
#include "../common/solutiontest.h"
#include "vxuihelper.h"
#include "wmessagebox.h"
#include "../common/visiontest.h"
#include "vxvisionresource.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One onResult signal kept by value, so that a test can check it after the task has ended.
struct Upload
{
    bool ok = false;
    QString group;
    VisionResInfo info;
};

// Relative file names in args resolve against dir. A program that does not start, runs over 20
// seconds, crashes or returns nonzero gives false.
bool runProgram(const QString &program, const QStringList &args, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray dumpedField(const QTemporaryDir &dir, const QString &cmd, const QString &key, int nth)
{
    const QStringList files = QDir(dir.path()).entryList({"*-" + cmd + "." + key}, QDir::Files, QDir::Name);
    return nth < files.size() ? coretest::readFile(dir.filePath(files.at(nth))) : QByteArray("<none>");
}

} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here: m_dir and
// the resources on m_camera are shared, so files and uploads of one slot are seen by the next
// ones. Tests that need a known resource list start a camera of their own.
class TestAssets : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    DeviceFixture m_camera;
    // The fake camera writes the fields of the commands it receives here; dumpedField reads them
    // back.
    QTemporaryDir m_dump;

    // Queues the tasks in the given order and returns their results in order of arrival. After a
    // timeout the list is shorter than tasks, so callers compare the sizes before they index it.
    template<typename Task>
    QList<Upload> runAll(const QList<Task *> &tasks)
    {
        QList<Upload> results;
        for (Task *task : tasks) {
            // Connected before the task is queued, so that no result is missed. QCOMPARE leaves
            // only the lambda when it fails, so a result on the wrong thread is also absent from
            // the list.
            connect(task, &Task::onResult, this, [&results](bool ok, const QString &group, const VisionResInfo &info) {
                QCOMPARE(QThread::currentThread(), qApp->thread());
                results << Upload{ok, group, info};
            });
            m_camera.connector()->visionResource()->addTask(task);
        }
        visiontest::waitUntil([&] { return results.size() == tasks.size(); }, 10000);
        return results;
    }

private slots:
    void initTestCase()
    {
        // Fixtures made now: two model archives, a small bitmap, the groups.
        QVERIFY(QDir(m_dir.path()).mkpath("Gauge"));
        coretest::writeFile(m_dir.filePath("Gauge/model.json"), "{\"op\":\"zqOCR\"}");
        QVERIFY(runProgram("zip", {"-q", "-r", "Gauge-V1.2.zip", "Gauge"}, m_dir.path()));
        // This archive holds just the file, while the first one also has an entry for the folder.
        // Their bytes differ, so the upload test can tell which came first.
        QVERIFY(runProgram("zip", {"-q", "Kit-vB-V3.zip", "Gauge/model.json"}, m_dir.path()));
        QVERIFY(runProgram("convert", {"-size", "320x240", "xc:gray", "t.bmp"}, m_dir.path()));
        const QByteArray groups = "{\"models\":[{\"UUID\":\"mg1\",\"Name\":\"Gauges\",\"SecondLevelNodes\":[]}],"
                                  "\"templates\":[{\"UUID\":\"tg1\",\"Name\":\"Plans\",\"SecondLevelNodes\":[]}]}";
        coretest::writeFile(m_dir.filePath("resources.json"), groups);
        QVERIFY(m_camera.startCamera(DeviceFixture::Tcp, {"--resources", m_dir.filePath("resources.json")}));
        QVERIFY(m_camera.connector()->visionResource());
        // Switched on before any test sends a command, so index 0 in m_dump is the first upload of
        // the run.
        QVERIFY(m_camera.fake().control("dump " + m_dump.path().toUtf8()));
    }
    void cleanupTestCase() { m_camera.stop(); }

    void taskIds()
    {
        // A task id is the creation time in milliseconds. Reading the clock on both sides of the
        // constructors gives a range that holds without a tolerance.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        AddResTask model(nullptr, "zqOCR", "mg1", "a", {}, {}, "x");
        AddTemplateTask plan(nullptr, "zqMatch", "tg1", "b", "x");
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        for (const QString &id : {model.taskId(), plan.taskId()})
            QVERIFY2(id.toLongLong() >= before && id.toLongLong() <= after, qPrintable(id));
    }

    void noServiceStillReports()
    {
        auto *model = new AddResTask(nullptr, "zqOCR", "mg1", "a", {}, {}, "x");
        // run() is called directly here, not through the queue, so the spy already holds the
        // signal when run() returns.
        QSignalSpy modelResult(model, &AddResTask::onResult);
        QVERIFY(!model->run());
        QCOMPARE(modelResult.size(), 1);
        QCOMPARE(modelResult.at(0).at(0).toBool(), false);
        QCOMPARE(modelResult.at(0).at(1).toString(), QString("mg1"));
        QVERIFY(modelResult.at(0).at(2).value<VisionResInfo>().uuid.isEmpty());
        // run() leaves the task to its caller: this one is deleted by hand, the next one lives on
        // the stack.
        delete model;
        AddTemplateTask plan(nullptr, "zqMatch", "tg1", "b", "x");
        QSignalSpy planResult(&plan, &AddTemplateTask::onResult);
        QVERIFY(!plan.run());
        QCOMPARE(planResult.size(), 1);
    }

    void modelsUploadInOrderByteForByte()
    {
        QPointer<VXVisionResource> service = m_camera.connector()->visionResource();
        const QByteArray gauge = coretest::readFile(m_dir.filePath("Gauge-V1.2.zip"));
        const QByteArray kit = coretest::readFile(m_dir.filePath("Kit-vB-V3.zip"));
        // Zip archives start with "PK". The check keeps the byte comparisons below from passing on
        // two empty arrays.
        QVERIFY(gauge.startsWith("PK") && kit.startsWith("PK"));
        m_camera.clearFrames();
        // The tasks cover a model with an operator, one without, and one without data.
        const QList<Upload> results = runAll<AddResTask>({new AddResTask(service, "zqOCR", "mg1", "Gauge_V1.2", {}, {}, gauge),
                                                          new AddResTask(service, "", "mg1", "Kit_vB", {}, {}, kit),
                                                          new AddResTask(service, "zqOCR", "mg1", "Empty", {}, {}, {})});
        QCOMPARE(results.size(), 3);
        // The empty task fails in its own place, third, so a failure does not overtake the uploads
        // queued before it.
        QVERIFY(results.at(0).ok && results.at(1).ok && !results.at(2).ok);
        QCOMPARE(results.at(0).info.name, QString("Gauge_V1.2"));
        // Each stored model gets its own uuid from the upload, although both go to the same group.
        QVERIFY(!results.at(0).info.uuid.isEmpty() && results.at(0).info.uuid != results.at(1).info.uuid);
        QVERIFY(!results.at(0).info.path.isEmpty());
        // Two uploads reached the camera, in queue order; the empty one sent nothing.
        QCOMPARE(sentCommands(m_camera).count("AMOLOD"), 2);
        QCOMPARE(dumpedField(m_dump, "AMOLOD", "data", 0), gauge);
        QCOMPARE(dumpedField(m_dump, "AMOLOD", "data", 1), kit);
        // The details travel as JSON in a field of their own beside the archive; index 0 is the
        // Gauge upload.
        const QJsonObject info = QJsonDocument::fromJson(dumpedField(m_dump, "AMOLOD", "ModelJsonInfo", 0)).object();
        QCOMPARE(info.value("TopLevelNodes-UUID").toString(), QString("mg1"));
        QCOMPARE(info.value("SecondLevelNodes-Name").toString(), QString("Gauge_V1.2"));
        QCOMPARE(info.value("Operator").toString(), QString("zqOCR"));
        bool ok = false;
        const QList<VisionResGroup> groups = service->getResourceList("AMOLST", &ok);
        QVERIFY(ok);
        // The group started empty, so its two models are the two uploads. value(0) gives an empty
        // group if the list is empty, which fails the comparison instead of asserting.
        QCOMPARE(groups.value(0).list.size(), 2);
    }

    void templateUpload()
    {
        QPointer<VXVisionResource> service = m_camera.connector()->visionResource();
        const QByteArray bmp = coretest::readFile(m_dir.filePath("t.bmp"));
        QVERIFY(bmp.startsWith("BM"));
        // The second group uuid is not in resources.json, so the camera has no place for that
        // template.
        const QList<Upload> results = runAll<AddTemplateTask>({new AddTemplateTask(service, "zqMatch", "tg1", "plan", bmp),
                                                               new AddTemplateTask(service, "zqMatch", "nogroup", "plan", bmp)});
        QCOMPARE(results.size(), 2);
        QVERIFY(results.at(0).ok);
        QVERIFY(!results.at(0).info.uuid.isEmpty());
        QVERIFY(!results.at(1).ok);
        // A refused upload still reports the group it was meant for.
        QCOMPARE(results.at(1).group, QString("nogroup"));
        QCOMPARE(dumpedField(m_dump, "BMILOD", "data", 0), bmp);
        const QJsonObject info = QJsonDocument::fromJson(dumpedField(m_dump, "BMILOD", "ImgJsonInfo", 0)).object();
        QCOMPARE(info.value("ImgType").toString(), QString("BMP"));
        QCOMPARE(info.value("SecondLevelNodes-Name").toString(), QString("plan"));
    }

    // Each row gives a file name and the name and version expected from it. The marker is "-V" or
    // "-v", searched from the end: "Kit-vB-V3" splits before "V3" and keeps "-vB" in the name.
    void parseModelFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::newRow("Gauge-V1.2") << "Gauge-V1.2.zip" << "Gauge" << "V1.2";
        QTest::newRow("Kit-vB-V3: the last -V") << "Kit-vB-V3.zip" << "Kit-vB" << "V3";
        QTest::newRow("kit-vX: -v") << "kit-vX.zip" << "kit" << "vX";
        QTest::newRow("a.b-V2") << "a.b-V2.zip" << "a.b" << "V2";
        QTest::newRow("no version: the file's time") << "Gauge.zip" << "Gauge" << "V20240131_154500";
    }

    void parseModelFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, version);
        const QString path = m_dir.filePath(file);
        // The first two rows use the same paths as the archives made in initTestCase. Tests that
        // need the contents of the real archives therefore have to be declared before this one.
        coretest::writeFile(path, "PK");
        // Sets the time used when a name has no version: 2024-01-31 15:45:00 gives
        // "V20240131_154500". The other rows show that a version in the name wins over it.
        QVERIFY(runProgram("touch", {"-d", "2024-01-31 15:45:00", path}, m_dir.path()));
        QString parsed;
        // The version is the return value; the name comes back through the second argument.
        QCOMPARE(ImportResDlg::parseModelFileName(path, parsed), version);
        QCOMPARE(parsed, name);
    }

    void importRefusals()
    {
        ImportResDlg dialog;
        // These are the names already taken, in the stored form of name, underscore and version.
        dialog.initFileRows({"Gauge_V1.2"});
        const QString zip = m_dir.filePath("Gauge-V1.2.zip");
        // Name and path are both missing here, and the toast is about the name: it is checked
        // first.
        QVERIFY(dialog.onOk() == false);
        QCOMPARE(solutiontest::toasts(&dialog).last(), VXI18nUtil::translate("#IDS_ModelName_Empty_Tips"));
        QTest::keyClicks(dialog.nameEdit(), "Typed");
        QVERIFY(!dialog.onOk());
        QCOMPARE(solutiontest::toasts(&dialog).last(), VXI18nUtil::translate("#IDS_ModelPath_Empty_Tips"));
        // The hook answers in place of the file dialog, so nothing modal opens and the click
        // returns with the path chosen.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) -> QStringList {
            return kind == "openfile" ? QStringList{zip} : QStringList();
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
        // The hook refers to local variables, so it is removed before they go out of scope.
        VXUIHelper::setDialogHook({});
        // Browsing replaces the typed name.
        QCOMPARE(dialog.nameEdit()->text(), QString("Gauge"));
        QCOMPARE(dialog.versionLabel()->text(), QString("V1.2"));
        // The duplicate check uses the joined name: "Gauge" and "V1.2" make "Gauge_V1.2", which is
        // taken. With "Gauge2" the result is "Gauge2_V1.2", which is free.
        QVERIFY(!dialog.onOk());
        QCOMPARE(solutiontest::toasts(&dialog).last(), VXI18nUtil::translate("#IDS_ModelName_Exist_Tips"));
        dialog.nameEdit()->setText("Gauge2");
        QVERIFY(dialog.onOk());
        QCOMPARE(dialog.finalName(), QString("Gauge2_V1.2"));
        // A leading blank and a 41st character cannot be typed.
        dialog.nameEdit()->clear();
        // Types 47 characters: the blank is refused, then "x" and 39 of the 45 letters fill the
        // field to 40.
        QTest::keyClicks(dialog.nameEdit(), " x" + QString(45, 'a'));
        QCOMPARE(dialog.nameEdit()->text().size(), 40);
        QVERIFY(!dialog.nameEdit()->text().startsWith(' '));
    }

    // The model file dialog starts in the user's documents folder, then in the folder of the
    // last file chosen.
    void modelDialogStartsInDocumentsThenTheLastFolder()
    {
        // An earlier test has already browsed for a file, and the folder remembered from it would
        // be used as the start.
        VXSettings::instance()->remove("fileDialog", "folder");
        // A home with its documents folder (the one without is the file dialogs' own test).
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        ImportResDlg dialog;
        dialog.initFileRows({});
        QStringList starts;
        const QString zip = m_dir.filePath("Start-V2.0.zip");
        coretest::writeFile(zip, "PK");
        VXUIHelper::setDialogHook([&](const QString &, const QString &start) -> QStringList {
            starts << start;
            return {zip};
        });
        // The first click has no remembered folder and the second one has the folder of the file
        // just chosen, so both rules show in starts.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(dialog.findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
        VXUIHelper::setDialogHook({});
        // Cleared again, so that the temporary folder of this run does not stay in the settings.
        VXSettings::instance()->remove("fileDialog", "folder");
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.first(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(starts.first() != QCoreApplication::applicationDirPath());
        // The remembered folder has its symbolic links resolved, so the expected path is resolved
        // too.
        QCOMPARE(starts.last(), QFileInfo(zip).canonicalPath());
    }

    void modelManagerPickMode()
    {
        QTemporaryDir dir;
        // mg1 holds one model of the wanted operator, one without operator and one of another; mg2
        // holds only another operator's model.
        const QByteArray groups = "{\"models\":[{\"UUID\":\"mg1\",\"Name\":\"Gauges\",\"SecondLevelNodes\":["
                                  "{\"UUID\":\"m1\",\"Name\":\"Gauge_V1.2\",\"Operator\":\"zqOCR\",\"Path\":\"/p/m1\"},"
                                  "{\"UUID\":\"m2\",\"Name\":\"Plain\",\"Operator\":\"\",\"Path\":\"/p/m2\"},"
                                  "{\"UUID\":\"m3\",\"Name\":\"Other\",\"Operator\":\"zqMatch\",\"Path\":\"/p/m3\"}]},"
                                  "{\"UUID\":\"mg2\",\"Name\":\"Others only\",\"SecondLevelNodes\":["
                                  "{\"UUID\":\"m4\",\"Name\":\"Else\",\"Operator\":\"zqMatch\",\"Path\":\"/p/m4\"}]}],\"templates\":[]}";
        coretest::writeFile(dir.filePath("resources.json"), groups);
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json")}));
        QTemporaryDir dump;
        QVERIFY(camera.fake().control("dump " + dump.path().toUtf8()));
        ResourceManageDlg dialog("ZQOCR");
        QVERIFY(dialog.setSelectMode(camera.connector(), true));
        dialog.show();
        QVERIFY(visiontest::waitUntil([&] { return dialog.groupList()->count() > 0; }));
        // The operator filter: case ignored, models without operator everywhere, a group of
        // other operators' models not listed.
        QCOMPARE(dialog.groupList()->count(), 1);
        // m1 matches although the filter is written in capitals, m2 has no operator, and m3 is
        // left out.
        QCOMPARE(dialog.modelList()->count(), 2);
        auto *tile = qobject_cast<ResItem *>(dialog.modelList()->itemWidget(dialog.modelList()->item(0)));
        // The tile splits the stored name "Gauge_V1.2" at its version. A name without one, as
        // "Plain", shows "-" in the version label.
        QCOMPARE(tile->nameLabel()->text(), QString("Gauge"));
        QCOMPARE(tile->versionLabel()->text(), QString("V1.2"));
        auto *plain = qobject_cast<ResItem *>(dialog.modelList()->itemWidget(dialog.modelList()->item(1)));
        QCOMPARE(plain->versionLabel()->text(), QString("-"));

        // A new group (AMONGR) becomes the selected one.
        solutiontest::whenModal([](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>("IDD_LNED_INPUT");
            QTest::keyClicks(edit, "Dials");
            qobject_cast<WDialogEx *>(w)->okButton()->click();
        }, &dialog);
        // The click returns only after the name dialog has closed, so the answer has to be armed
        // before it. Passing the manager as skip keeps the helper from taking the manager itself
        // for the new dialog.
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnNew"), Qt::LeftButton);
        // The new group is listed although it has no models; mg2 stays hidden because what it
        // holds is for another operator.
        QCOMPARE(dialog.groupList()->count(), 2);
        QVERIFY(sentCommands(camera).contains("AMONGR"));
        QCOMPARE(dialog.modelList()->count(), 0);

        // Import Gauge-V1.2.zip into it: the archive arrives as it is, the tile appears.
        const QString zip = m_dir.filePath("Gauge-V1.2.zip");
        const QByteArray bytes = coretest::readFile(zip);
        VXUIHelper::setDialogHook([&](const QString &, const QString &) -> QStringList { return {zip}; });
        solutiontest::whenModal([](QWidget *w) {
            auto *import = qobject_cast<ImportResDlg *>(w);
            QVERIFY(import);
            QTest::mouseClick(import->findChild<QPushButton *>("btnBrowse"), Qt::LeftButton);
            import->okButton()->click();
        }, &dialog);
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnImport"), Qt::LeftButton);
        VXUIHelper::setDialogHook({});
        // The click ends with the import dialog, while the upload goes on as a task. Its message
        // comes later, so it can still be armed here.
        const auto message = solutiontest::answerNextMessage(&dialog, 10000);
        // Waits a little longer than the helper does, so that the helper's own limit runs out
        // first.
        QVERIFY(visiontest::waitUntil([&] { return !message->isEmpty(); }, 12000));
        QVERIFY2(message->contains(VXI18nUtil::translate("#IDS_ImportModel_success")), qPrintable(*message));
        QCOMPARE(dumpedField(dump, "AMOLOD", "data", 0), bytes);
        QCOMPARE(dialog.modelList()->count(), 1);

        // A double click picks the model with its group.
        auto *added = qobject_cast<ResItem *>(dialog.modelList()->itemWidget(dialog.modelList()->item(0)));
        QTest::mouseDClick(added, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedRes.name, QString("Gauge_V1.2"));
        QVERIFY(!dialog.selectedRes.uuid.isEmpty());
        // A group's tile carries the group uuid as its object name.
        QCOMPARE(dialog.selectedGroupId, dialog.groupList()->itemWidget(dialog.groupList()->selectedItems().value(0))->objectName());
        // The pick belongs to the new group, not to the one that was selected at the start.
        QVERIFY(dialog.selectedGroupId != "mg1");
    }

    void templateBitmapChecks()
    {
        QVERIFY(runProgram("convert", {"-size", "1280x960", "xc:gray", "-type", "Grayscale", "plan.old.bmp"}, m_dir.path()));
        QVERIFY(runProgram("convert", {"-size", "640x480", "xc:gray", "-type", "Grayscale", "small.bmp"}, m_dir.path()));
        QVERIFY(runProgram("cp", {"plan.old.bmp", "cut.bmp"}, m_dir.path()));
        // The cut copy keeps its header, which still promises 1280x960. The missing pixel data is
        // what has to give it away.
        QVERIFY(runProgram("truncate", {"-s", "5000", "cut.bmp"}, m_dir.path()));
        ImportTemplateDlg dialog;
        dialog.setup({"plan"}, true, 1280, 960);
        QString chosen;
        // The hook takes chosen by reference, so one hook serves the three picks: each sets chosen
        // first.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) -> QStringList { return {m_dir.filePath(chosen)}; });
        // A damaged bitmap: a toast, nothing taken.
        chosen = "cut.bmp";
        dialog.selectFile();
        QCOMPARE(solutiontest::toasts(&dialog).value(0), VXI18nUtil::translate("#IDS_ImportTemplate_Open_Fail"));
        QVERIFY(dialog.pathEdit()->text().isEmpty());
        // The wrong size: the message names the camera's size, nothing taken.
        chosen = "small.bmp";
        // Armed before selectFile(), which does not return until the message is closed. The text
        // can therefore be read without waiting.
        const auto message = solutiontest::answerNextMessage(&dialog);
        dialog.selectFile();
        QVERIFY2(message->contains("1280") && message->contains("960"), qPrintable(*message));
        QVERIFY(dialog.pathEdit()->text().isEmpty());
        // The camera's size: the name is the file's up to its last dot.
        chosen = "plan.old.bmp";
        dialog.selectFile();
        VXUIHelper::setDialogHook({});
        QCOMPARE(dialog.nameEdit()->text(), QString("plan.old"));
        QVERIFY(dialog.onOk());
        dialog.nameEdit()->setText("plan");
        // "plan" is among the names passed to setup and is refused, while "Plan" passes: the
        // comparison respects case.
        QVERIFY(!dialog.onOk());
        dialog.nameEdit()->setText("Plan");
        QVERIFY(dialog.onOk());
        // Name-only mode never asks for a path.
        ImportTemplateDlg nameOnly;
        nameOnly.setup({}, false, 0, 0);
        nameOnly.nameEdit()->setText("grab");
        QVERIFY(nameOnly.onOk());
    }

    void templateManager()
    {
        QTemporaryDir dir;
        QVERIFY(runProgram("convert", {"-size", "120x90", "xc:steelblue", "thumb.png"}, dir.path()));
        QByteArray templates;
        // t1 and t3 get "zqMatch", t2 the same in capitals and t4 "zqOther". With the filter
        // "zqMatch" the group therefore shows three of its four templates.
        for (int i = 1; i <= 4; ++i)
            templates += QStringLiteral("%1{\"UUID\":\"t%2\",\"Name\":\"Plan %2\",\"Operator\":\"%3\",\"Path\":\"/p/t%2\",\"Image\":\"thumb.png\"}")
                             .arg(i > 1 ? "," : "").arg(i).arg(i == 4 ? "zqOther" : i == 2 ? "ZQMATCH" : "zqMatch").toUtf8();
        coretest::writeFile(dir.filePath("resources.json"),
                            "{\"models\":[],\"templates\":[{\"UUID\":\"tg1\",\"Name\":\"Plans\",\"SecondLevelNodes\":[" + templates
                                + "]},{\"UUID\":\"tg2\",\"Name\":\"Spare\",\"SecondLevelNodes\":[{\"UUID\":\"t9\",\"Name\":\"Old\","
                                  "\"Operator\":\"\",\"Path\":\"/p/t9\",\"Image\":\"thumb.png\"}]}]}");
        // maxTemplates is 5, exactly the four templates of tg1 and the one of tg2. The limit
        // counts the whole camera, not the three tiles shown.
        coretest::writeFile(dir.filePath("login.json"),
                            "{\"imgHeight\":960,\"imgWidht\":1280,\"maxSolutions\":8,\"maxTemplates\":5,\"maxTools\":16,"
                            "\"maxWorkflows\":8,\"resId\":\"VXS-VC200\"}");
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json"), "--login", dir.filePath("login.json")}));
        QPointer<VXVisionResource> service = camera.connector()->visionResource();
        // Thumbnails stay cached under the template's uuid. One left from an earlier run would not
        // be asked for again, and the count of BMIGTH below would be too low.
        for (const QString &uuid : {"t1", "t2", "t3", "t9"})
            service->deleteTemplateCache(uuid);
        camera.clearFrames();
        {
            TemplateManageDlg dialog("zqMatch");
            QVERIFY(dialog.init(camera.connector(), true));
            QCOMPARE(dialog.imageSize(), QSize(1280, 960));
            dialog.show();
            QVERIFY(visiontest::waitUntil([&] { return dialog.templateList()->count() == 3; }));
            // Five templates on the camera: the limit is reached, both add buttons are off.
            QVERIFY(!dialog.importButton()->isEnabled() && !dialog.getImageButton()->isEnabled());
            QVERIFY(dialog.maxTips()->isVisibleTo(&dialog));
            // One thumbnail task per missing picture, each cached under its own uuid.
            QVERIFY(visiontest::waitUntil([&] {
                for (int i = 0; i < dialog.templateList()->count(); ++i)
                    if (!qobject_cast<TemplateItem *>(dialog.templateList()->itemWidget(dialog.templateList()->item(i)))->hasImage())
                        return false;
                return true;
            }));
            // Only the tiles shown ask for a picture: t4 is filtered out and t9 sits in the group
            // that is not selected.
            QCOMPARE(sentCommands(camera).count("BMIGTH"), 3);
            for (const QString &uuid : {"t1", "t2", "t3"})
                QVERIFY2(!service->cachedTemplatePath(uuid, true).isEmpty(), qPrintable(uuid));
            // Deleting one frees a place.
            solutiontest::whenModal([](QWidget *w) { qobject_cast<WDialogEx *>(w)->accept(); }, &dialog);
            // Emits the tile's own signal instead of clicking on it. The confirmation is accepted
            // by the helper armed above, and the list is already shorter when emit returns.
            emit qobject_cast<TemplateItem *>(dialog.templateList()->itemWidget(dialog.templateList()->item(0)))
                ->remove("tg1", "t1", "Plan 1");
            QCOMPARE(dialog.templateList()->count(), 2);
            // Four templates are left of the five allowed, so both ways of adding are open again.
            QVERIFY(dialog.importButton()->isEnabled() && dialog.getImageButton()->isEnabled());
            QVERIFY(!dialog.maxTips()->isVisibleTo(&dialog));
            // A double click picks.
            QTest::mouseDClick(dialog.templateList()->itemWidget(dialog.templateList()->item(0)), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.selectedGroupId, QString("tg1"));
            // With t1 deleted, t2 is the first tile.
            QCOMPARE(dialog.selectedTemplate.uuid, QString("t2"));
        }
        // Opened again: the thumbnails come from the cache.
        camera.clearFrames();
        TemplateManageDlg again("zqMatch");
        QVERIFY(again.init(camera.connector(), false));
        // The camera kept the deletion, so a new dialog lists t2 and t3.
        QVERIFY(visiontest::waitUntil([&] { return again.templateList()->count() == 2; }));
        // Gives a request that should not happen the time to be sent; counting at once would pass
        // too early.
        QTest::qWait(100);
        QCOMPARE(sentCommands(camera).count("BMIGTH"), 0);
    }

    // A camera image as template: "Get from camera" asks the run view's camera (RUNQTR) and
    // locks the group column, "Set as template" names it and uploads exactly the bytes the
    // camera sent (BMILOD), then the grid is back with the new tile.
    void templateFromCameraImage()
    {
        QTemporaryDir dir;
        // The fake camera serves this file as its frame, in the image size that the template
        // dialog works with.
        QVERIFY(runProgram("convert", {"-size", "1280x960", "xc:gray", "-type", "Grayscale", "grab.bmp"}, dir.path()));
        const QByteArray grabbed = coretest::readFile(dir.filePath("grab.bmp"));
        coretest::writeFile(dir.filePath("resources.json"),
                            "{\"models\":[],\"templates\":[{\"UUID\":\"tg1\",\"Name\":\"Plans\",\"SecondLevelNodes\":[]}]}");
        const QString sample = visiontest::sampleFolder();
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json"), "--solutions",
                                                        sample + "/solutions", "--login", sample + "/camera.json",
                                                        "--frame-image", dir.filePath("grab.bmp")}));
        QTemporaryDir dump;
        QVERIFY(camera.fake().control("dump " + dump.path().toUtf8()));
        TemplateManageDlg dialog("zqMatch");
        QVERIFY(dialog.init(camera.connector(), false));
        dialog.show();
        QVERIFY(visiontest::waitUntil([&] { return dialog.groupList()->count() == 1; }));
        // Without a run view nothing is asked.
        QVERIFY(!dialog.frameServices());
        camera.clearFrames();
        dialog.updateImage();
        QVERIFY(!sentCommands(camera).contains("RUNQTR"));

        VisionEditFrame view;
        QVERIFY(view.setDevice(camera.deviceId(), {}));
        dialog.setFrameServices(view.services());
        QCOMPARE(dialog.frameServices(), view.services());
        QTest::mouseClick(dialog.getImageButton(), Qt::LeftButton);
        QVERIFY(dialog.getImageButton()->isChecked());
        QVERIFY(!dialog.importButton()->isEnabled() && !dialog.groupList()->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton *>("btnNew")->isEnabled());
        // The picture arrives some time after the click, so the test waits for its bytes and not
        // for the button.
        QVERIFY(visiontest::waitUntil([&] { return !dialog.imageView()->imageBytes().isEmpty(); }, 10000));
        QVERIFY(sentCommands(camera).contains("RUNQTR"));
        // The view keeps the bytes as received, not encoded again. The upload further down is
        // compared with the same array.
        QCOMPARE(dialog.imageView()->imageBytes(), grabbed);

        // A QVERIFY that fails in the lambda leaves only the lambda. The flag tells the test
        // itself that the name dialog came up and was filled in.
        bool named = false;
        solutiontest::whenModal([&](QWidget *w) {
            auto *name = qobject_cast<ImportTemplateDlg *>(w);
            QVERIFY(name);
            // Name only: the picture is the camera's.
            QVERIFY(!name->pathEdit());
            name->nameEdit()->setText("grabbed");
            named = true;
            name->okButton()->click();
        }, &dialog);
        dialog.findChild<QAbstractButton *>("btnSetAsTemplate")->click();
        // Can be checked right away, because the click above returns only when the name dialog has
        // closed.
        QVERIFY(named);
        const auto message = solutiontest::answerNextMessage(&dialog, 10000);
        QVERIFY(visiontest::waitUntil([&] { return !message->isEmpty(); }, 12000));
        QVERIFY2(message->contains(VXI18nUtil::translate("#IDS_ImportTemplate_success")), qPrintable(*message));
        // This camera has a dump folder of its own, so index 0 is the template just made.
        QCOMPARE(dumpedField(dump, "BMILOD", "data", 0), grabbed);
        const QJsonObject info = QJsonDocument::fromJson(dumpedField(dump, "BMILOD", "ImgJsonInfo", 0)).object();
        QCOMPARE(info.value("SecondLevelNodes-Name").toString(), QString("grabbed"));
        QCOMPARE(info.value("TopLevelNodes-UUID").toString(), QString("tg1"));
        // Back to the grid, the column unlocked, the new tile shown.
        QVERIFY(!dialog.getImageButton()->isChecked());
        QVERIFY(dialog.groupList()->isEnabled() && dialog.importButton()->isEnabled());
        QCOMPARE(dialog.templateList()->count(), 1);
        QCOMPARE(qobject_cast<TemplateItem *>(dialog.templateList()->itemWidget(dialog.templateList()->item(0)))->info().name,
                 QString("grabbed"));
        camera.stop();
    }

    void demoCameraResources()
    {
        // The offline demo camera keeps its groups for the connection: listed, a new group,
        // thumbnails from its sample pictures.
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        ResourceManageDlg models("zqocr");
        QVERIFY(models.setSelectMode(camera.connector(), false));
        // The filter is in small letters here and still finds the demo models.
        QVERIFY(visiontest::waitUntil([&] { return models.modelList()->count() == 2; }));
        QPointer<VXVisionResource> service = camera.connector()->visionResource();
        bool ok = false;
        const QList<VisionResGroup> before = service->getResourceList("AMOLST", &ok);
        QVERIFY(ok && !before.isEmpty());
        const VisionResGroup added = service->newGroup("AMONGR", "Dials", &ok);
        QVERIFY(ok && !added.uuid.isEmpty());
        const QList<VisionResGroup> after = service->getResourceList("AMOLST", &ok);
        // The new group is appended, so it is the last entry and the older ones keep their places.
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.last().uuid, added.uuid);
        QCOMPARE(after.last().name, QString("Dials"));
        // Without cached pictures the tiles have to fetch them from the demo camera, which is what
        // is tested below.
        for (const QString &uuid : {"tpl0001", "tpl0002", "tpl0003"})
            service->deleteTemplateCache(uuid);
        TemplateManageDlg templates("zqMatch");
        QVERIFY(templates.init(camera.connector(), false));
        QCOMPARE(templates.imageSize(), QSize(1280, 960));
        QVERIFY(visiontest::waitUntil([&] { return templates.templateList()->count() == 3; }));
        // The tiles exist before their pictures do, so this wait is separate from the one for the
        // count.
        QVERIFY(visiontest::waitUntil([&] {
            for (int i = 0; i < templates.templateList()->count(); ++i)
                if (!qobject_cast<TemplateItem *>(templates.templateList()->itemWidget(templates.templateList()->item(i)))->hasImage())
                    return false;
            return true;
        }));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included at the end for
// the Q_OBJECT code to be built.
VISION_TEST_MAIN(TestAssets)
#include "tst_assets.moc"
