// The node property panel as a vision engineer meets it, against the fake camera over
// loopback TCP: the title bar's update check and language switch while a workflow is open
// (the page stays whole, Home still works); a tool's inputs showing and changing their
// bindings; saving, after which the camera holds the document it gave, every Type kept,
// with just the edit; the panel's buttons and Cancel; a new OCR tool's parser showing each
// application's settings.
#include "../common/modalanswers.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainframetitle.h"
#include "mainpageclient.h"
#include "propertysettingpanel.h"
#include "pushbuttonex.h"
#include "savechangedtipdlg.h"
#include "vxcontrolbase.h"
#include "vxi18nutil.h"
#include "vxpropertywidget.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxzqkitedit.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfopen.h"
#include "wmessagebox.h"
#include "workfloweditorframe.h"
#include "zqkitinputedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QDomDocument>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using solutiontest::whenModal;

namespace {

QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

// The document as elements, attributes (in name order) and texts, blanks between elements
// left out: two documents that hold the same are the same text.
QString canonical(const QByteArray &xml)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import sys, xml.etree.ElementTree as E;"
                                                  "sys.stdout.write(E.canonicalize(sys.stdin.read(), strip_text=True))")});
    QByteArray body = xml;
    if (body.startsWith("<?xml"))
        body = body.mid(body.indexOf("?>") + 2);
    p.write(body);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<not XML> ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray demoSolution()
{
    return coretest::readFile(visiontest::sampleFolder() + "/solutions/demo.zq");
}

// The loaded document with one parameter of one node set to text (added with its type at
// the end of the node's first group when the node did not hold it).
QByteArray withParam(const QByteArray &doc, const QString &nodeUuid, const QString &param, const QString &text,
                     const QString &type)
{
    QDomDocument d;
    if (!d.setContent(doc))
        return QByteArray();
    const QDomNodeList nodes = d.elementsByTagName(QStringLiteral("Node"));
    for (int i = 0; i < nodes.size(); ++i) {
        QDomElement node = nodes.at(i).toElement();
        if (node.attribute(QStringLiteral("Uuid")) != nodeUuid || node.firstChildElement(QStringLiteral("Property")).isNull())
            continue;
        const QDomNodeList params = node.elementsByTagName(QStringLiteral("Param"));
        for (int j = 0; j < params.size(); ++j) {
            QDomElement p = params.at(j).toElement();
            if (p.attribute(QStringLiteral("Id")) != param)
                continue;
            while (p.hasChildNodes())
                p.removeChild(p.firstChild());
            p.appendChild(d.createTextNode(text));
            return d.toByteArray(-1);
        }
        QDomElement group = node.firstChildElement(QStringLiteral("Property")).firstChildElement(QStringLiteral("Page"))
                                .firstChildElement(QStringLiteral("Group"));
        QDomElement p = d.createElement(QStringLiteral("Param"));
        p.setAttribute(QStringLiteral("Id"), param);
        p.setAttribute(QStringLiteral("Type"), type);
        p.appendChild(d.createTextNode(text));
        // A parameter the document lacked follows the ones it had, in their order.
        group.appendChild(p);
        return d.toByteArray(-1);
    }
    return QByteArray();
}

QByteArray savedDocument(const wftest::OpenWorkflow &w)
{
    const QList<QByteArray> saves = w.payloads(QStringLiteral("SOLSAV"));
    return saves.isEmpty() ? QByteArray() : VXUIHelper::parseNamedFields(saves.last()).value("solData");
}

PropertySettingPanel *openPanel(WFEditFrame *frame, const QString &uuid)
{
    return wftest::openPanel(frame, frame->nodePage()->nodeList()->findNode(uuid));
}

bool pressPanel(WFEditFrame *frame, PropertySettingPanel *panel, const char *button)
{
    auto *b = panel->buttonRow()->findChild<QPushButton *>(QLatin1String(button));
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return QTest::qWaitFor([&] { return !qobject_cast<PropertySettingPanel *>(frame->currentPopupPanel()); });
}

using wftest::saveAndWait;

QStringList buttonNames(PropertySettingPanel *panel)
{
    QStringList names;
    for (QPushButton *b : panel->buttonRow()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        names << b->objectName();
    return names;
}

// The names of the rows the panel shows now.
QStringList shownRows(PropertySettingPanel *panel)
{
    QStringList names;
    for (VXControlBase *c : panel->propertyWidget()->findChildren<VXControlBase *>())
        if (c->item() && c->widget() && c->widget()->isVisibleTo(panel))
            names << c->item()->displayName;
    return names;
}

// The arrow beside the group title text.
QToolButton *groupArrow(PropertySettingPanel *panel, const QString &title)
{
    for (QToolButton *b : panel->propertyWidget()->findChildren<QToolButton *>()) {
        if (b->property("vxPage").toString() != "groupExpand")
            continue;
        for (QLabel *l : b->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (l->text() == title)
                return b;
    }
    return nullptr;
}

// A Text (OCR) tool added with the tool picker below the sample workflow's fourth node; the
// new row, or none when the picker did not offer the tool.
WFNode *addOcrTool(WFEditFrame *frame)
{
    WFNodeEdit *page = frame->nodePage();
    page->nodeList()->setCurrentItem(page->nodeList()->findNode("wfA1b2C3n4")->listItem());
    bool picked = false;
    whenModal([&](QWidget *dlg) { picked = wftest::pickTool(dlg, "zqOCR"); });
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    return picked ? page->nodeList()->currentNode() : nullptr;
}

} // namespace

class TestNodePanelE2e : public QObject
{
    Q_OBJECT

private slots:
    // The real window: home page, the camera's vision mode, a workflow open. The update check
    // (server down) and the language switch (answered No) ask the page whether it may close
    // and keep it, About leaves it alone; the workflow editor stays whole and usable, and Home
    // then goes home.
    void initTestCase() { qRegisterMetaType<SOLOperation>("SOLOperation"); }

    void titleMenuKeepsTheOpenEditor()
    {
        DeviceFixture camera;
        QVERIFY(camera.connectCamera(wftest::sampleCameraArgs()));
        const VXDeviceInfoMap info = camera.connector()->deviceInfoMap();
        camera.connector()->disconnectDevice(true);
        QVERIFY(DeviceFixture::waitFor([&] { return !camera.connector() || !camera.connector()->isConnected(); }));
        // Nothing answers on this port: the check ends as failed at once.
        VXSettings::instance()->setValue(QStringLiteral("server"), QStringLiteral("127.0.0.1:9"), QStringLiteral("update"));
        MainFrame main;
        main.resize(1500, 950);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.homePage()->OnDeviceClicked(camera.deviceId(), info);
        main.homePage()->connectToEdit(DeviceEditMode_Vision);
        QVERIFY(DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000));
        auto *client = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
        QPointer<VisionEditFrame> view = client ? qobject_cast<VisionEditFrame *>(client->currentFrame()) : nullptr;
        QVERIFY(view);
        SolutionEditFrame *editor = view->solutionEditor();
        auto *workflows = qobject_cast<WorkflowManage *>(editor->page(0));
        QVERIFY(workflows && workflows->list()->count() == 2);
        workflows->list()->items().at(0)->button("btnEdit")->click();
        QPointer<WFEditFrame> frame = qobject_cast<WFEditFrame *>(editor->popupPanel("WFEditFrame"));
        QVERIFY(frame);
        QTest::qWait(500);
        const int rows = frame->nodePage()->nodeList()->count();
        QVERIFY(rows > 5);
        QMenu *menu = main.title()->moreMenu();
        QVERIFY(menu);

        // Check for updates, the dialog closed once it says the check failed.
        QString shown;
        whenModal([&](QWidget *dlg) {
            (void)QTest::qWaitFor([&] {
                for (QLabel *l : dlg->findChildren<QLabel *>())
                    if (l->text() == tr_("#IDS_UpgradeChecking_Failed"))
                        return true;
                return false;
            }, 10000);
            shown = dlg->objectName();
            if (auto *close = dlg->findChild<QAbstractButton *>(QStringLiteral("IDD_CLOSE")))
                close->click();
        }, nullptr, 10000);
        menu->findChild<QAction *>(QStringLiteral("Updater"))->trigger();
        QCOMPARE(shown, QString("CheckUpdateDlg"));
        QTest::qWait(100);

        // Another language, answered No: nothing changes.
        QAction *other = nullptr;
        for (QAction *a : menu->findChild<QMenu *>(QStringLiteral("Language"))->actions())
            if (a->objectName() != VXSettings::instance()->language())
                other = a;
        QVERIFY(other);
        QString asked;
        whenModal([&](QWidget *dlg) {
            asked = dlg->metaObject()->className();
            if (auto *box = qobject_cast<WMessageBox *>(dlg))
                box->reject();
        });
        other->trigger();
        QCOMPARE(asked, QString("WMessageBox"));
        QTest::qWait(100);

        // About, closed.
        asked.clear();
        whenModal([&](QWidget *dlg) {
            asked = dlg->objectName();
            dlg->close();
        });
        menu->findChild<QAction *>(QStringLiteral("About"))->trigger();
        QCOMPARE(asked, QString("AboutDlg"));
        QTest::qWait(100);

        // The editor is where it was, every frame alive and answering.
        QVERIFY(view && frame);
        QCOMPARE(editor->currentPopupPanel(), frame.data());
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->nodePage()->nodeList()->count(), rows);
        PropertySettingPanel *panel = openPanel(frame, "wfA1b2C3n3");
        QVERIFY(panel);
        QVERIFY(pressPanel(frame, panel, "ID_OK"));

        // Home: the editor asks about the opened node (not saved), then the home page shows.
        QStringList seen;
        whenModal([&](QWidget *dlg) {
            seen << dlg->metaObject()->className();
            if (auto *tip = qobject_cast<SaveChangedTipDlg *>(dlg))
                tip->done(SaveChangedTipDlg::NotSave);
        });
        QTest::mouseClick(view->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_MainPage")), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_Home; }, 10000));
        QCOMPARE(seen, QStringList{"SaveChangedTipDlg"});
        QTest::qWait(200);
        camera.stop();
    }

    // Barcode 2 reads the camera image, its result switched on by the tool's description;
    // Blob meter 3 reads Barcode 2's result image and offers what the nodes above it give.
    void inputsShowTheirBindingsAndOfferTheNodesAbove()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0));
        PropertySettingPanel *panel = openPanel(w.frame, "wfA1b2C3n3");
        QVERIFY(panel);
        VXPropertyWidget *pw = panel->propertyWidget();
        auto *image = qobject_cast<VXZqKitEdit *>(pw->findControl("img"));
        QVERIFY(image);
        QCOMPARE(image->value().toString(), QString("ZQ_INPUT_IMAGE:") + tr_("#IDS_CameraImage"));
        QVERIFY(!image->inputEdit()->findChild<QLineEdit *>()->text().isEmpty());
        QCOMPARE(pw->findControl("zqKitOutPutRlst")->value().toString(), QString("1"));
        QCOMPARE(pw->findControl("pos_correct")->value().toString(), QString("0"));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));

        panel = openPanel(w.frame, "wfA1b2C3n4");
        QVERIFY(panel);
        pw = panel->propertyWidget();
        image = qobject_cast<VXZqKitEdit *>(pw->findControl("img"));
        QVERIFY(image);
        QCOMPARE(image->inputEdit()->findChild<QLineEdit *>()->text(), QString("Barcode 2.Result image"));
        QStringList offered;
        for (QAction *a : image->inputEdit()->findChildren<QAction *>())
            if (!a->menu())
                offered << a->objectName();
        // The camera image, then the image outputs of the camera, benchmark and barcode rows
        // above, then nothing; no row below it.
        QCOMPARE(offered, (QStringList{"ZQ_INPUT_IMAGE", "wfA1b2C3n1#ZQ_INPUT_IMAGE", "wfA1b2C3n2#template_reference_image",
                                       "wfA1b2C3n3#result_image", "wfA1b2C3n3#region_image", "NULL"}));
        // Its result switch is a switch although its description calls it a number ("1:Yes").
        QCOMPARE(pw->findControl("zqKitOutPutRlst")->controlType(), QString("ZqKitCheckBox"));
        QCOMPARE(pw->findControl("zqKitOutPutRlst")->value().toString(), QString("1"));
        auto *position = qobject_cast<VXZqKitEdit *>(pw->findControl("pos_correct"));
        QVERIFY(position);
        QCOMPARE(position->value().toString(), QString("wfA1b2C3n2#locator_infos:Benchmark.Locator"));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
    }

    // One edit in a panel, then Save: the camera gets back the document it gave, every
    // parameter with its Type, the other workflow and the outputs untouched, with just
    // that edit.
    void savedDocumentIsTheLoadedOneWithTheEdit_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("choice"); // a menu entry, "off" for a switch, a number for a spin box
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("type"); // for a parameter the document did not hold
        QTest::newRow("binding") << 0 << "wfA1b2C3n4" << "img" << "wfA1b2C3n3#region_image"
                                 << "wfA1b2C3n3#region_image:Barcode 2.Region image" << "";
        QTest::newRow("camera exposure") << 0 << "wfA1b2C3n1" << "CAMEXP" << "2500" << "2500" << "";
        QTest::newRow("switch the document lacked") << 1 << "wfD4e5F6n3" << "zqKitOutPutRlst" << "off" << "0" << "int";
    }

    void savedDocumentIsTheLoadedOneWithTheEdit()
    {
        QFETCH(int, workflow);
        QFETCH(QString, node);
        QFETCH(QString, param);
        QFETCH(QString, choice);
        QFETCH(QString, saved);
        QFETCH(QString, type);
        wftest::OpenWorkflow w;
        QVERIFY(w.open(workflow));
        PropertySettingPanel *panel = openPanel(w.frame, node);
        QVERIFY(panel);
        VXControlBase *control = panel->propertyWidget()->findControl(param);
        QVERIFY(control);
        if (auto *binding = qobject_cast<VXZqKitEdit *>(control)) {
            QAction *entry = binding->inputEdit()->findAction(choice);
            QVERIFY(entry);
            entry->trigger();
        } else if (choice == "off") {
            auto *box = control->widget()->findChild<QCheckBox *>();
            QVERIFY(box && box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            auto *spin = qobject_cast<QSpinBox *>(control->widget());
            if (!spin)
                spin = control->widget()->findChild<QSpinBox *>();
            QVERIFY(spin);
            spin->setValue(choice.toInt());
        }
        QCOMPARE(control->value().toString(), saved);
        QVERIFY(pressPanel(w.frame, panel, "ID_OK"));
        QVERIFY(saveAndWait(w));
        const QByteArray expected = withParam(demoSolution(), node, param, saved, type);
        QVERIFY(!expected.isEmpty());
        const QString got = canonical(savedDocument(w)), want = canonical(expected);
        int at = 0;
        while (at < got.size() && at < want.size() && got.at(at) == want.at(at))
            ++at;
        QVERIFY2(got == want, qPrintable(QString("differs at %1:\n%2\n%3").arg(at).arg(got.mid(at - 300, 700), want.mid(at - 300, 700))));
    }

    // A camera whose every parameter carries a Type ("Type" before "Id"), its parameters in
    // its own order, some of them on no panel. Opened, cancelled and saved, the document the
    // camera stores is, byte for byte, the one it gave; with one switch turned off in the
    // barcode tool, it is that document with just that parameter more.
    void typedDocumentComesBackByteForByte()
    {
        wftest::OpenWorkflow w;
        const QString typed = QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/typed-solutions");
        QTemporaryDir saved;
        QVERIFY(w.open(0, {"--solutions", typed, "--saved-dir", saved.path()}));
        const QByteArray given = coretest::readFile(typed + "/typed.zq");
        PropertySettingPanel *panel = openPanel(w.frame, "tyA1b2C3n2");
        QVERIFY(panel);
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
        QVERIFY(saveAndWait(w));
        QByteArray stored = coretest::readFile(saved.filePath("solT001.zq"));
        QCOMPARE(stored, savedDocument(w));
        QCOMPARE(stored, given);

        panel = openPanel(w.frame, "tyA1b2C3n2");
        QVERIFY(panel);
        auto *image = qobject_cast<VXZqKitEdit *>(panel->propertyWidget()->findControl("img"));
        QVERIFY(image);
        QCOMPARE(image->value().toString(), QString("ZQ_INPUT_IMAGE:") + tr_("#IDS_CameraImage"));
        QTest::mouseClick(panel->propertyWidget()->findControl("zqKitOutPutRlst")->widget()->findChild<QCheckBox *>(),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(pressPanel(w.frame, panel, "ID_OK"));
        QVERIFY(saveAndWait(w));
        stored = coretest::readFile(saved.filePath("solT001.zq"));
        QByteArray expected = given;
        const QByteArray region = "<Param Type=\"string\" Id=\"zqKitROI\">rect:200,160,1080,800</Param>\n";
        const int at = expected.indexOf(region);
        QVERIFY(at > 0);
        expected.insert(at + region.size(), "        <Param Type=\"int\" Id=\"zqKitOutPutRlst\">0</Param>\n");
        QCOMPARE(QString::fromUtf8(stored), QString::fromUtf8(expected));
    }

    // A tool's panel offers Cancel, Test once, Run test and OK; Test once sends the workflow
    // up to that node with the values being edited.
    void panelTestsTheNodeBeingEdited()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0));
        PropertySettingPanel *panel = openPanel(w.frame, "wfA1b2C3n3");
        QVERIFY(panel);
        QCOMPARE(buttonNames(panel), (QStringList{"ID_CLOSE", "ID_TEST_ONCE", "ID_TEST", "ID_OK"}));
        auto *result = panel->propertyWidget()->findControl("zqKitOutPutRlst");
        QVERIFY(result);
        QTest::mouseClick(result->widget()->findChild<QCheckBox *>(), Qt::LeftButton, {}, QPoint(5, 5));
        QSignalSpy done(w.frame->nodePage(), &WFNodeEdit::doTestResult);
        QTest::mouseClick(panel->buttonRow()->findChild<QPushButton *>("ID_TEST_ONCE"), Qt::LeftButton);
        QVERIFY(done.wait(10000));
        QVERIFY(done.at(0).at(1).toBool());
        const QList<QByteArray> tests = w.payloads("TSTONE");
        QCOMPARE(tests.size(), 1);
        QDomDocument sent;
        QVERIFY(sent.setContent(VXUIHelper::parseNamedFields(tests.first()).value("solData")) || sent.setContent(tests.first()));
        const QDomNodeList nodes = sent.elementsByTagName("Node");
        QDomElement last;
        for (int i = 0; i < nodes.size(); ++i)
            if (nodes.at(i).toElement().hasAttribute("Method"))
                last = nodes.at(i).toElement();
        QCOMPARE(last.attribute("Uuid"), QString("wfA1b2C3n3"));
        QString tested;
        const QDomNodeList params = last.elementsByTagName("Param");
        for (int i = 0; i < params.size(); ++i)
            if (params.at(i).toElement().attribute("Id") == "zqKitOutPutRlst")
                tested = params.at(i).toElement().text() + "/" + params.at(i).toElement().attribute("Type");
        QCOMPARE(tested, QString("0/int"));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
    }

    // A new OCR tool: every choice starts at the description's default, among its options,
    // and every option carries its name.
    void newOcrToolStartsAtNamedDefaults()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0));
        WFNode *ocr = addOcrTool(w.frame);
        QVERIFY(ocr && ocr->method() == "zqOCR");
        PropertySettingPanel *panel = wftest::openPanel(w.frame, ocr);
        QVERIFY(panel);
        QCOMPARE(buttonNames(panel), (QStringList{"ID_CLOSE", "ID_TEST_ONCE", "ID_TEST", "ID_OK"}));
        const QString unknown = tr_("#IDS_UnknownOption").arg(QString());
        int combos = 0;
        for (VXControlBase *c : panel->propertyWidget()->findChildren<VXControlBase *>()) {
            auto *combo = c->widget() ? qobject_cast<QComboBox *>(c->widget()) : nullptr;
            if (!combo)
                combo = c->widget() ? c->widget()->findChild<QComboBox *>() : nullptr;
            // Rows of the hidden level never show: the panel offers no switch to them.
            if (!combo || c->item()->showLevel > 1)
                continue;
            ++combos;
            QVERIFY2(combo->currentIndex() >= 0 && !combo->currentText().contains(unknown.trimmed()),
                     qPrintable(c->item()->id + ": " + combo->currentText()));
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY2(combo->itemText(i) != combo->itemData(i).toString() && !combo->itemText(i).contains(unknown.trimmed()),
                         qPrintable(c->item()->id + ": " + combo->itemText(i)));
        }
        QVERIFY(combos >= 7);
        auto *image = qobject_cast<VXZqKitEdit *>(panel->propertyWidget()->findControl("img"));
        QVERIFY(image);
        QCOMPARE(image->value().toString(), QString("ZQ_INPUT_IMAGE:") + tr_("#IDS_CameraImage"));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
    }

    // A new OCR tool's parser, collapsed at first for its many rows, opens with its arrow and
    // shows the settings of the application chosen: switches and decimal settings included.
    void ocrParserShowsTheApplicationsSettings_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("documents") << "Documents"
                                   << QStringList{"Passports and visas", "Travel permits", "Identity cards", "TD2 used"}
                                   << QStringList{"Order", "Use regular expression"};
        QTest::newRow("dates") << "Dates" << QStringList{"Order", "slash", "eng", "Pad day", "Last date"}
                               << QStringList{"Passports and visas", "Lowest score"};
        QTest::newRow("general text") << "General text" << QStringList{"Application"}
                                      << QStringList{"Order", "Passports and visas", "Use regular expression"};
        // The expression itself only once its switch is on.
        QTest::newRow("defect reading") << "Defect reading"
                                        << QStringList{"Use regular expression", "Limit character width", "Lowest score",
                                                       "Defect detection"}
                                        << QStringList{"Regular expression", "Order"};
    }
    void ocrParserShowsTheApplicationsSettings()
    {
        QFETCH(QString, application);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0));
        PropertySettingPanel *panel = wftest::openPanel(w.frame, addOcrTool(w.frame));
        QVERIFY(panel);
        QVERIFY(!shownRows(panel).contains("Application"));
        QToolButton *arrow = groupArrow(panel, "OCR parser");
        QVERIFY(arrow);
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(shownRows(panel).contains("Application"));
        QComboBox *choice = nullptr;
        for (VXControlBase *c : panel->propertyWidget()->findChildren<VXControlBase *>())
            if (c->item() && c->item()->displayName == "Application" && c->widget())
                choice = qobject_cast<QComboBox *>(c->widget()) ? qobject_cast<QComboBox *>(c->widget())
                                                                : c->widget()->findChild<QComboBox *>();
        QVERIFY(choice);
        const int index = choice->findText(application);
        QVERIFY(index >= 0);
        choice->setCurrentIndex(index);
        QTest::qWait(100);
        const QStringList rows = shownRows(panel);
        for (const QString &name : shown)
            QVERIFY2(rows.contains(name), qPrintable(name + " not among " + rows.join(", ")));
        for (const QString &name : hidden)
            QVERIFY2(!rows.contains(name), qPrintable(name + " among " + rows.join(", ")));
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(!shownRows(panel).contains("Application"));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
    }

    // Opening a node and cancelling its edits marks the workflow changed, but the camera gets
    // back the document it gave, and Back's question says no value changed; after a real
    // edit it names the node.
    void cancelRestoresAndBackNamesTheChange()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open(0));
        PropertySettingPanel *panel = openPanel(w.frame, "wfA1b2C3n3");
        QVERIFY(panel);
        QTest::mouseClick(panel->propertyWidget()->findControl("zqKitOutPutRlst")->widget()->findChild<QCheckBox *>(),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(pressPanel(w.frame, panel, "ID_CLOSE"));
        QVERIFY(w.frame->saveButton()->isEnabled());
        QString details;
        const auto askBack = [&](int answer) {
            details.clear();
            whenModal([&, answer](QWidget *dlg) {
                if (auto *tip = qobject_cast<SaveChangedTipDlg *>(dlg)) {
                    details = tip->detailsLabel()->isVisibleTo(tip) ? tip->detailsLabel()->text() : QString("<hidden>");
                    tip->done(answer);
                } else {
                    dlg->close();
                }
            });
            QTest::mouseClick(w.frame->backButton(), Qt::LeftButton);
        };
        askBack(SaveChangedTipDlg::Cancel);
        QCOMPARE(details, tr_("#IDS_WorkflowChanged_None"));
        QVERIFY(saveAndWait(w));
        QCOMPARE(canonical(savedDocument(w)), canonical(demoSolution()));

        panel = openPanel(w.frame, "wfA1b2C3n3");
        QVERIFY(panel);
        QTest::mouseClick(panel->propertyWidget()->findControl("zqKitOutPutRlst")->widget()->findChild<QCheckBox *>(),
                          Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(pressPanel(w.frame, panel, "ID_OK"));
        askBack(SaveChangedTipDlg::Cancel);
        QCOMPARE(details, tr_("#IDS_WorkflowChanged_Nodes").arg("Barcode 2"));
        // A save the camera refuses leaves the edit unsaved, and Back still names it.
        QVERIFY(w.device.fake().control("script SOLSAV nak"));
        const auto refusal = solutiontest::answerNextMessage(nullptr, 15000);
        QTest::mouseClick(w.frame->saveButton(), Qt::LeftButton);
        QVERIFY(DeviceFixture::waitFor([&] { return w.frame->saveButton()->isEnabled(); }, 10000));
        askBack(SaveChangedTipDlg::Cancel);
        QCOMPARE(details, tr_("#IDS_WorkflowChanged_Nodes").arg("Barcode 2"));
        QVERIFY(w.frame);
    }
};

WORKFLOW_TEST_MAIN(TestNodePanelE2e)
#include "tst_nodepanel_e2e.moc"
