// Model training as a user reaches it: the main window, the offline VXS-FR100 from the device
// list, Tools -> model training, a new detection project; in the training window two pictures
// added from a folder, a rectangle dragged on each on the real annotation view and labelled
// "cat", two translated copies of each made by the real augmentation library, the parameters
// kept, and a training run against the fake training server: what the server was sent (read
// back with Python's zipfile), the status and progress shown, the model archive downloaded.
// Closed and opened again, the pictures and their shapes come back. Then the offline
// VXS-VC200: its model control's Modify runs the studio's OCR template annotation through the
// workflow editor's hook on the templates the camera hands out, and a box cut there is named.

#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "../common/modelpickanswer.h"
#include "annotationtest.h"
#include "augmentationtest.h"
#include "dialogstest.h"

#include "comboboxex.h"
#include "comboboxwidget.h"
#include "vxparamsettingdlg.h"
#include "dataaugmentationparamwidget.h"
#include "imageoperwidget.h"
#include "imageroilabelcombobox.h"
#include "imageroilabels.h"
#include "imagetreewidget.h"
#include "traindetaildialog.h"
#include "trainingservices.h"
#include "traintypelist.h"
#include "vxdataaugmentationdlg.h"
#include "vxreadercontrols.h"
#include "mainpageclient.h"
#include "ocrannotationhook.h"
#include "ocrannotationrun.h"
#include "ocritemwidget.h"
#include "ocroperwidget.h"
#include "pushbuttonex.h"
#include "vxaddocrdialog.h"
#include "vxcontrolcreator.h"
#include "vxdeviceconfigs.h"
#include "vxdevicecontext.h"
#include "vxgraphicsroirect.h"
#include "vxocrannotationdlg.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxdeviceresource.h"
#include "vxvisiontools.h"
#include "vxzqkitmodel.h"
#include "resourcemanagedlg.h"
#include "visioneditframe.h"
#include "visionframeservices.h"
#include "visionservices.h"
#include "wmessagebox.h"
#include "workflowdevicecontrols.h"
#include "vxtrainingentry.h"
#include "vxtrainingindexdlg.h"
#include "vxtrainingmaindlg.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>

namespace trainingendtoendtests {
using namespace trainingtest;
using dialogstest::Chooser;

namespace {
QString e2eTemp(const QString &name)
{
    const QString dir = coretest::root().path() + QLatin1Char('/') + name;
    QDir().mkpath(dir);
    return dir;
}

QString picture(const QString &path, const QColor &colour)
{
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(120, 80, 140, 120));
    p.end();
    img.save(path, "PNG");
    return path;
}

QModelIndex imageRow(ImageTreeWidget *tree, const QString &name)
{
    const QAbstractItemModel *m = tree->treeView()->model();
    for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex folder = m->index(f, 0);
        for (int r = 0; r < m->rowCount(folder); ++r)
            if (m->index(r, 0, folder).data().toString() == name)
                return m->index(r, 0, folder);
    }
    return QModelIndex();
}

void clickRow(ImageTreeWidget *tree, const QString &name)
{
    QTreeView *view = tree->treeView();
    view->expandAll();
    const QModelIndex i = imageRow(tree, name);
    view->scrollTo(i);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(i).center());
}

QAction *toolsEntry(BCodeEditFrame *frame, const QString &name)
{
    auto *b = qobject_cast<QToolButton *>(frame->toolBarButton("Id_Btn_Tools"));
    return b && b->menu() ? b->menu()->findChild<QAction *>(name) : nullptr;
}

QString python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start("python3", QStringList{"-c", script} + args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// Runs the answer once on the first modal window for which match is true, polling from
// whatever event loop runs (a blocking wait here would sit under the dialog's own loop).
void onModal(QObject *owner, const std::function<bool(QWidget *)> &match, const std::function<void(QWidget *)> &answer)
{
    auto *poll = new QTimer(owner);
    poll->setInterval(15);
    QObject::connect(poll, &QTimer::timeout, [poll, match, answer]() {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !match(w))
            return;
        poll->stop();
        poll->deleteLater();
        answer(w);
    });
    poll->start();
}
} // namespace

class TestTrainingEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerReaderControls();
        registerTrainingServices();
        fastPolling();
        QVERIFY(augmentationtest::installLibrary());
    }

    void detectionProjectFromTheToolsMenu();
    void ocrTemplatesFromTheModelTool();
};

void TestTrainingEndToEnd::detectionProjectFromTheToolsMenu()
{
    QJsonObject scenario;
    scenario.insert("task_id", 42);
    scenario.insert("model_count", 3); // models 2, 5 and 8: no list position is an id
    QJsonArray states;
    for (int i = 0; i < 8; ++i)
        states.append(QJsonObject{{"status", "TRAIN TASK IS TRAINING"}});
    states.append(QJsonObject{{"status", "TRAIN TASK FINISH"}});
    scenario.insert("states", states);
    scenario.insert("log", QJsonArray{QJsonObject{{"lines", QJsonArray{"epoch 1/2"}}, {"progress", "0.5"}},
                                      QJsonObject{{"lines", QJsonArray{"epoch 2/2"}}, {"progress", "0.5"}},
                                      QJsonObject{{"progress", "1"}, {"best_metrics", "0.93"}}});
    FakeServer server(scenario);
    QVERIFY(server.ready());
    const QString parent = e2eTemp("e2e-projects");
    const QString pictures = e2eTemp("e2e-pictures");
    const QString one = picture(pictures + "/one.png", QColor(40, 90, 140));
    const QString two = picture(pictures + "/two.png", QColor(140, 90, 40));

    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openOffline(main, "VXS-FR100", DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    QAction *entry = toolsEntry(frame, "menu_training");
    QVERIFY(entry);
    QCOMPARE(entry->text(), VXI18nUtil::translate("#IDS_ModelTraining"));

    // The start dialog: a new detection project "cats" in a folder chosen with the button.
    QString indexDevice;
    {
        Chooser chooser({parent});
        ModalAnswers answers({[&](QWidget *d) {
            auto *dlg = qobject_cast<VXTrainingIndexDlg *>(d);
            if (!dlg) {
                d->close();
                return;
            }
            indexDevice = dlg->deviceName();
            QTest::keyClicks(dlg->findChild<QLineEdit *>("projNameEdit"), "cats");
            auto *type = dlg->findChild<ComboBoxEx *>("trainTypeBox");
            type->setCurrentIndex(TrainTypeList::instance()->ids().indexOf("OBJECT_DETECTION"));
            QTest::mouseClick(dlg->findChild<QPushButton *>("projPathBtn"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton *>("newProjBtn"), Qt::LeftButton);
        }});
        entry->trigger();
        QCOMPARE(answers.seen, QStringList{"VXTrainingIndexDlg"});
    }
    QCOMPARE(indexDevice, QString("VXS-FR100"));
    QPointer<VXTrainingMainDlg> dlg = VXTrainingEntry::mainDialog();
    QVERIFY(dlg && dlg->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    const QString project = parent + "/cats/";
    QCOMPARE(TrainProjectInfo::instance()->projectDir(), project);
    QCOMPARE(TrainProjectInfo::instance()->device(), QString("VXS-FR100"));
    ImageTreeWidget *tree = dlg->imageTree();
    ImageOperWidget *page = dlg->annotationWidget();

    // The folder of pictures, a rectangle on each labelled "cat", Ctrl+D to the next.
    {
        Chooser chooser({pictures});
        QTest::mouseClick(tree->addDirButton(), Qt::LeftButton);
        QCOMPARE(chooser.kinds, QStringList{"opendirs"});
    }
    QCOMPARE(TrainImageList::instance()->count(), 2);
    clickRow(tree, "one.png");
    QTRY_COMPARE(page->currentImageFile(), one);
    for (const QString &image : {one, two}) {
        QCOMPARE(page->currentImageFile(), image);
        QTest::mouseClick(page->toolButton("toolButtonRect"), Qt::LeftButton);
        annotationtest::ViewMouse{page->imageView()}.drag(QPointF(60, 50), QPointF(220, 180));
        QTRY_COMPARE(page->labelRows().size(), 1);
        ImageROILabels *row = page->labelRows().first();
        row->comboBox()->setFocus();
        QTest::keyClicks(row->comboBox(), "cat");
        QTest::keyClick(row->comboBox(), Qt::Key_D, Qt::ControlModifier);
    }
    QTRY_COMPARE(TrainImageList::instance()->annotatedCount(), 2);
    // Augmentation: translation, two copies of each picture.
    const QString augmented = e2eTemp("e2e-augmented");
    {
        int rows = -1;
        ModalAnswers answers({[&](QWidget *d) {
            auto *aug = qobject_cast<VXDataAugmentationDlg *>(d);
            if (!aug) {
                d->close();
                return;
            }
            {
                Chooser chooser({augmented});
                QTest::mouseClick(aug->resultPathButton(), Qt::LeftButton);
            }
            for (ControlBaseWidget *w : aug->parameterWidgets()) {
                auto *op = qobject_cast<DataAugmentationParamWidget *>(w);
                if (!op)
                    continue;
                const bool translation = op->lineEdit()->whatsThis() == "trainType";
                op->checkBox()->setChecked(translation);
                if (translation)
                    op->lineEdit()->setText("-20,20,10,2");
            }
            QTest::mouseClick(aug->runButton(), Qt::LeftButton);
            waitUntil([&]() { return !aug->isRunning(); }, 30000);
            rows = aug->resultTree()->resultEntries().size();
            QTest::mouseClick(aug->closeButton(), Qt::LeftButton);
        }});
        QTest::mouseClick(dlg->findChild<QPushButton *>("dataAugmentationBtn"), Qt::LeftButton);
        QCOMPARE(answers.seen, QStringList{"VXDataAugmentationDlg"});
        QCOMPARE(rows, 4);
    }
    QCOMPARE(QDir(augmented + "/translation").entryList({"*.png", "*.jpg", "*.bmp", "*.jpeg"}, QDir::Files).size(), 4);
    QCOMPARE(TrainImageList::instance()->dataEnhanceImagePaths().size(), 4);

    // Opening the step stored the picture on screen too.
    for (const QString &image : {one, two}) {
        const QJsonObject doc = QJsonDocument::fromJson(coretest::readFile(ImageOperWidget::annotationFilePath(image))).object();
        const QJsonArray shapes = doc.value("shapes").toArray();
        QVERIFY2(shapes.size() == 1, qPrintable(image + " " + QString::fromUtf8(coretest::readFile(ImageOperWidget::annotationFilePath(image)))));
        QCOMPARE(shapes.first().toObject().value("label").toString(), QString("cat"));
    }

    // Parameters: the dialog's own values kept; the model is the first one the server lists.
    QString shownModel;
    {
        ModalAnswers answers({[&](QWidget *d) {
            auto *params = qobject_cast<VXParamSettingDlg *>(d);
            if (!params) {
                d->close();
                return;
            }
            for (ControlBaseWidget *w : params->paramWidgets()) {
                if (auto *models = qobject_cast<ComboBoxWidget *>(w)) {
                    waitUntil([&]() { return models->comboBox()->count() == 3; });
                    shownModel = models->comboBox()->currentText();
                }
            }
            params->okButton()->click();
        }});
        QTest::mouseClick(dlg->findChild<QPushButton *>("paramSettingBtn"), Qt::LeftButton);
        QCOMPARE(answers.seen, QStringList{"VXParamSettingDlg"});
    }
    QCOMPARE(shownModel, QString("model-01"));
    QVERIFY(QFileInfo(TrainProjectInfo::instance()->paramFilePath()).size() > 0);

    // Training: Start, confirmed.
    QTest::mouseClick(dlg->findChild<QPushButton *>("startTrainingBtn"), Qt::LeftButton);
    TrainDetailDialog *step = dlg->trainingStep();
    QVERIFY(step->isVisible());
    QList<int> progress;
    connect(step->trainBar(), &QProgressBar::valueChanged, this, [&](int v) { progress << v; });
    {
        ModalAnswers answers({ModalAnswers::first()});
        QTest::mouseClick(step->stopTrainButton(), Qt::LeftButton);
        QCOMPARE(answers.seen, QStringList{"WMessageBox"});
    }
    for (QPushButton *b : dlg->stepButtons())
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    const QString done = VXI18nUtil::translate("#IDS_Training_All_Completed");
    QVERIFY2(waitUntil([&]() { return step->statusLabel()->text().contains(done); }, 60000),
             qPrintable(step->statusLabel()->text()));
    QVERIFY(progress.contains(50));
    QCOMPARE(progress.last(), 100);
    QCOMPARE(step->accuracyEdit()->text(), QString("0.93"));
    QVERIFY(dlg->findChild<QPushButton *>("imageAnnotationBtn")->isEnabled());

    // What the server got: the client's MD5 merged, both pictures with their "cat" shapes and
    // the four copies packed, a detection task.
    const QString md5 = TrainProjectInfo::instance()->datasetMd5();
    QVERIFY(!md5.isEmpty());
    bool merged = false;
    for (const QString &line : server.lines())
        merged = merged || line.startsWith("MERGED " + md5 + " ");
    QVERIFY2(merged, qPrintable(server.lines().join('\n')));
    const QList<QJsonObject> trains = server.arrivals("/python/process/train");
    QCOMPARE(trains.size(), 1);
    QCOMPARE(trains.first().value("body").toObject().value("task").toString(), QString("detect"));
    QCOMPARE(trains.first().value("body").toObject().value("file_md5").toString(), md5);
    // The model trained on is the one shown and saved: the first the server listed.
    QCOMPARE(trains.first().value("body").toObject().value("model_id").toInt(-1), 2);
    const QString archive = TrainProjectInfo::instance()->typeDir() + "image.zip";
    const QString listing = python(
        "import sys, json, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "names = z.namelist()\n"
        "pngs = sorted(n for n in names if n.endswith('.png'))\n"
        "labels = []\n"
        "for n in sorted(names):\n"
        "    if n.endswith('.json'):\n"
        "        labels += [s['label'] for s in json.loads(z.read(n)).get('shapes', [])]\n"
        "print(len(pngs), [p for p in pngs if p.endswith('one.png') or p.endswith('two.png')].__len__(), sorted(set(labels)), labels.count('cat'))\n",
        {archive});
    QCOMPARE(listing, QString("6 2 ['cat'] 6"));
    // The model archive as the server sent it.
    const QString model = TrainProjectInfo::instance()->modelDir() + "task_42.zip";
    QVERIFY2(QFileInfo(model).size() > 0, qPrintable(model));
    const QString same = python(
        "import sys, zipfile\n"
        "sys.path.insert(0, sys.argv[2])\n"
        "import fake_training_server as f, io\n"
        "a = zipfile.ZipFile(sys.argv[1]); b = zipfile.ZipFile(io.BytesIO(f.model_zip('42')))\n"
        "print(sorted(a.namelist()) == sorted(b.namelist()) and all(a.read(n) == b.read(n) for n in b.namelist()))\n",
        {model, VX_SOURCE_DIR "/tests/peers"});
    QCOMPARE(same, QString("True"));

    // Closed through its title bar, then opened again from the Tools menu.
    QTest::mouseClick(dlg->findChild<QPushButton *>("imageAnnotationBtn"), Qt::LeftButton);
    QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlg);
    QCOMPARE(TrainImageList::instance()->count(), 0);
    {
        Chooser chooser({project});
        ModalAnswers answers({[&](QWidget *d) {
            if (auto *b = d->findChild<QPushButton *>("openProjBtn"))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                d->close();
        }});
        entry->trigger();
        QCOMPARE(answers.seen, QStringList{"VXTrainingIndexDlg"});
    }
    dlg = VXTrainingEntry::mainDialog();
    QVERIFY(dlg);
    tree = dlg->imageTree();
    page = dlg->annotationWidget();
    QVERIFY(imageRow(tree, "one.png").isValid() && imageRow(tree, "two.png").isValid());
    clickRow(tree, "two.png");
    QTRY_COMPARE(page->currentImageFile(), two);
    QTRY_COMPARE(page->labelRows().size(), 1);
    QCOMPARE(page->labelRows().first()->labelText(), QString("cat"));
    QCOMPARE(annotationtest::kitOf(page)->currentROIs().size(), 1);
    QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlg);
}


// The offline VXS-VC200 opened from the home page; its OCR tool's user templates: a model of
// the camera picked, then Modify: the studio's annotation runs through the workflow editor's
// hook over the pictures the camera hands out, a box cut and named "A1".
void TestTrainingEndToEnd::ocrTemplatesFromTheModelTool()
{
    // What the studio's start registers for a camera: its services and the model control.
    registerVisionServices();
    VXControlsMnt::instance()->registerDefaultControls();
    registerWorkflowDeviceControls();
    QByteArray kept;
    bool ran = false;
    OcrAnnotationHook::set([&](const QByteArray &unprocesseds, const QByteArray &templates) {
        ran = true;
        OcrAnnotationHook::Result result;
        result.saved = runOcrAnnotation(unprocesseds, templates, &result.data);
        kept = result.data;
        return result;
    });
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    VXModelInfo model;
    QVERIFY(VXDeviceConfigs::instance()->findDevice("VXS-VC200", model));
    const VXDeviceInfoMap info = studiopath::listedDevice(main, "offLine_VXS-VC200");
    QVERIFY(!info.isEmpty());
    main.homePage()->OnDeviceClicked("offLine_VXS-VC200", info);
    main.homePage()->connectToEdit(DeviceEditMode_Vision);
    QVERIFY(DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
    const VXDeviceContext *camera = VXDeviceContext::of(VXOpenFrames::frame<VisionEditFrame>());
    QVERIFY(camera && camera->connector() && camera->connector()->isOffLine());

    // The sample camera's OCR tool page, as its node panel reads it: the kit's reading settings
    // hold the template picker.
    VXVisionTools tools(nullptr);
    tools.init(coretest::appDir() + "/models/VXS-VC200");
    _tagVXPropertyInfo *ocr = tools.loadToolProperty("zqOCR");
    QVERIFY(ocr);
    const QList<_tagVXPropertyItem *> pickers = ocr->findItemsOfType("ZqKitModel");
    QCOMPARE(pickers.size(), 1);
    const QString pickerId = pickers.first()->id;
    VXPropertyWidget page;
    // A node panel's page: it finds the camera through the run view's services, and holds the
    // frame's device context as the node panel does.
    auto *view = main.findChild<VisionEditFrame *>();
    QVERIFY(view);
    VisionFrameServices::handTo(&page, view->services());
    VXPageDeviceLink::handTo(&page, VXDeviceContext::of(view));
    page.setProperty(ocr);
    page.show();
    auto *control = qobject_cast<VXZqKitModel *>(page.findControl(pickerId));
    QVERIFY(control && control->modifyButton());
    // A model of the camera picked first, with a double click in its list.
    {
        ModalAnswers answers({visiontest::pickModelAnswer([](ResourceManageDlg *manager) -> QWidget * {
            QListWidget *list = manager->modelList();
            return list->count() ? list->itemWidget(list->item(list->count() - 1)) : nullptr;
        })});
        control->widget()->findChild<PushButtonEx *>("btnSelectModel")->click();
        QCOMPARE(answers.seen, QStringList{"ResourceManageDlg"});
    }
    QVERIFY2(!control->resource().uuid.isEmpty(), qPrintable(control->value().toString()));

    bool dialogSeen = false;
    int templatesAfter = 0;
    onModal(this, [](QWidget *w) { return qobject_cast<VXOCRAnnotationDlg *>(w) != nullptr; }, [&](QWidget *w) {
        auto *dlg = qobject_cast<VXOCRAnnotationDlg *>(w);
        dialogSeen = true;
        QTreeWidgetItem *first = dlg->pictureTree()->topLevelItem(0)->child(0);
        QTest::mouseClick(dlg->pictureTree()->viewport(), Qt::LeftButton, {},
                          dlg->pictureTree()->visualItemRect(first).center());
        VXImageViewWidget *view = dlg->operWidget()->imageView();
        const QList<VXGraphicsROIBase *> regions = view->item()->roiKit()->currentROIs();
        auto *box = regions.isEmpty() ? nullptr : qobject_cast<VXGraphicsROIRect *>(regions.last());
        if (!box) {
            dlg->close();
            return;
        }
        onModal(this, [](QWidget *m) { return dynamic_cast<VXAddOCRDialog *>(m) != nullptr; }, [](QWidget *m) {
            auto *add = dynamic_cast<VXAddOCRDialog *>(m);
            QTest::keyClicks(add->itemWidget()->lineEdit(), "A1");
            QTest::keyClick(add->itemWidget()->lineEdit(), Qt::Key_Return);
        });
        QTimer::singleShot(50, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *add = menu ? menu->findChild<QAction *>(QStringLiteral("annotation_add")) : nullptr;
            if (menu)
                menu->close();
            if (add)
                add->trigger();
        });
        const QPoint p = view->view()->mapFromScene(view->item()->mapToScene(box->rect().center()));
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, view->view()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(view->view()->viewport(), &e);
        QApplication::processEvents();
        templatesAfter = dlg->templateList()->count();
        // Kept: the save question answered OK.
        onModal(this, [](QWidget *m) { return qobject_cast<WMessageBox *>(m) != nullptr; },
                [](QWidget *m) { ModalAnswers::first()(m); });
        dlg->closeButton()->click();
    });
    // After the annotation the camera takes the templates back; its message box is answered.
    onModal(this, [&](QWidget *m) { return ran && qobject_cast<WMessageBox *>(m) != nullptr; },
            [](QWidget *m) { ModalAnswers::first()(m); });
    control->modifyButton()->click();
    QVERIFY(waitUntil([&] { return ran && !QApplication::activeModalWidget(); }, 30000));
    QVERIFY(dialogSeen);
    QCOMPARE(templatesAfter, 3);
    const QJsonArray written = QJsonDocument::fromJson(kept).object().value("templates").toArray();
    QStringList labels;
    for (const QJsonValue &v : written)
        labels << v.toObject().value("label").toString();
    QVERIFY2(labels.contains("A1"), qPrintable(labels.join(',')));
    OcrAnnotationHook::set({});
}

VX_BARCODE_TEST_MAIN(TestTrainingEndToEnd)
} // namespace trainingendtoendtests
#include "tst_training_endtoend.moc"
