// The training parameter dialog on a real project: the file read ("local" included), the
// grid (ten controls in three columns in the tst_paramdialog_tenfields run), the round trip through OK, Cancel after choosing a folder,
// an invalid field and an unwritable file keeping it open, and its screenshot with the
// models of the fake training server.

#include "trainingtest.h"

#include "comboboxwidget.h"
#include "lineeditwidget.h"
#include "vxnotifier.h"
#include "vxparamsettingdlg.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace paramdialogtests {

using namespace trainingtest;

// Text that does not parse as a JSON object gives an empty object, so a missing key falls back to
// the default of the reading call. Where 0 is a real value, the tests use toInt(-1) to tell it
// from a missing key.
QJsonObject readParams()
{
    return QJsonDocument::fromJson(coretest::readFile(TrainProjectInfo::instance()->paramFilePath())).object();
}

// The file holds just the keys passed in. Tests leave a key out on purpose to see which default
// the dialog fills in.
void writeParams(const QJsonObject &o)
{
    coretest::writeFile(TrainProjectInfo::instance()->paramFilePath(), QJsonDocument(o).toJson());
}

// The controls carry their parameter key in whatsThis. An unknown key, or one belonging to another
// kind of control, gives null, and the callers use the result directly, so pass only keys of line
// edits.
LineEditWidget *field(VXParamSettingDlg &dlg, const QString &key)
{
    for (ControlBaseWidget *w : dlg.paramWidgets())
        if (w->whatsThis() == key)
            return qobject_cast<LineEditWidget *>(w);
    return nullptr;
}

// Returns the first combo box on the page and takes it to be the model list. Another combo box
// placed before it on the page would break the tests that use this.
ComboBoxWidget *modelCombo(VXParamSettingDlg &dlg)
{
    for (ControlBaseWidget *w : dlg.paramWidgets())
        if (auto *c = qobject_cast<ComboBoxWidget *>(w))
            return c;
    return nullptr;
}

// The fake server and the project last for the whole run, and so do the parameter file and the
// stored folder that the tests change. Tests that depend on the file's contents write it first.
class TestParamDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;

    // Extends the settings on disk from six to ten controls, so it has to run before a dialog
    // reads them. It appends without looking for existing entries: a second call on the same
    // folder would add the four again.
    static void addFourFields()
    {
        const QString dir = VXConfig::trainingSettingDir();
        QJsonArray controls = QJsonDocument::fromJson(coretest::readFile(dir + "/controls.json")).array();
        QJsonArray pages = QJsonDocument::fromJson(coretest::readFile(dir + "/pagesInfo.json")).array();
        for (int p = 0; p < pages.size(); ++p) {
            // Qt's JSON values are copies, so the changed id list must be put back into the page,
            // and the page into the array, before saving.
            QJsonObject page = pages.at(p).toObject();
            if (page.value("page").toString() != "ParamSettingDialog")
                continue;
            QJsonArray ids = page.value("id").toArray();
            for (const char *extra : {"extraA", "extraB", "extraC", "extraD"}) {
                // The default is given only for OBJECT_DETECTION, which is the type of the project
                // created in initTestCase.
                controls.append(QJsonObject{{"Id", extra}, {"ControlType", "LineEdit"}, {"LineEditType", "int"},
                                            {"ControlName", extra}, {"Display", "IDS_Training_Param_Batch_Size"},
                                            {"MinValue", 0}, {"MaxValue", 9},
                                            {"DefaultValue", QJsonObject{{"OBJECT_DETECTION", 1}}}});
                // Defining the control is not enough: its id must also be listed by the page.
                ids.append(extra);
            }
            page.insert("id", ids);
            pages.replace(p, page);
        }
        coretest::writeFile(dir + "/controls.json", QJsonDocument(controls).toJson());
        coretest::writeFile(dir + "/pagesInfo.json", QJsonDocument(pages).toJson());
    }

private slots:
    void initTestCase()
    {
        fastPolling();
        // The run named tst_paramdialog_tenfields gives the shipped page four more fields.
        if (qEnvironmentVariableIsSet("VX_PARAM_TEN_FIELDS"))
            addFourFields();
        // The ids 3 and 8 differ from the list positions 0 and 1, so mixing up id and position
        // shows in the tests. Id 0 is left out, which the new project test relies on.
        const QJsonObject models{{"model_list", QJsonArray{QJsonObject{{"name", "yolo-small"}, {"model_id", 3}},
                                                           QJsonObject{{"name", "yolo-large"}, {"model_id", 8}}}}};
        m_server = std::make_unique<FakeServer>(QJsonObject{{"models", models}});
        QVERIFY(m_server->ready());
        makeProject(QStringLiteral("params"), QStringLiteral("OBJECT_DETECTION"));
    }
    void cleanupTestCase() { m_server.reset(); }

    void readsLocalFile()
    {
        // "extraC" has a field only in the run with ten controls. In the other run it is an
        // unknown key, which must not disturb the reading.
        writeParams(QJsonObject{{"trainType", "local"}, {"trainRound", 77}, {"trainRate", 0.02}, {"width", 320},
                                {"height", 256}, {"batchSize", 4}, {"trainModel", 8}, {"modelPath", "/srv/models"},
                                {"modelDesc", "belt camera"}, {"extraC", 5}});
        VXParamSettingDlg dlg;
        dlg.show();
        QVERIFY(dlg.localButton()->isChecked());
        QVERIFY(!dlg.cloudButton()->isChecked());
        // The file alone decides between local and cloud: both buttons show the choice but cannot
        // be clicked.
        QVERIFY(!dlg.localButton()->isEnabled() && !dlg.cloudButton()->isEnabled());
        QCOMPARE(dlg.size(), QSize(800, 500));
        // The same test serves both runs, with six controls or ten, so only a minimum is checked.
        QVERIFY(dlg.paramWidgets().size() >= 6);
        QCOMPARE(field(dlg, "trainRound")->lineEdit()->text(), QStringLiteral("77"));
        QCOMPARE(field(dlg, "trainRate")->lineEdit()->text(), QStringLiteral("0.02"));
        QCOMPARE(dlg.savePathEdit()->text(), QStringLiteral("/srv/models"));
        QCOMPARE(dlg.modelDescEdit()->text(), QStringLiteral("belt camera"));
        QVERIFY(dlg.savePathEdit()->isReadOnly());
        // The file's model is chosen once the server's list is in.
        QVERIFY(waitUntil([&]() { return modelCombo(dlg)->comboBox()->count() == 2; }));
        QCOMPARE(modelCombo(dlg)->comboBox()->currentText(), QStringLiteral("yolo-large"));
        dlg.cancelButton()->click();
        QVERIFY(!dlg.isVisible());
    }

    // Up to eight controls in two columns, more in three; widget i at row i / columns.
    void gridColumns()
    {
        // The dialog is not shown here: the controls and the grid must be complete once the
        // constructor returns.
        VXParamSettingDlg dlg;
        const int n = dlg.paramWidgets().size();
        QCOMPARE(n, qEnvironmentVariableIsSet("VX_PARAM_TEN_FIELDS") ? 10 : 6);
        const int columns = n > 8 ? 3 : 2;
        for (int i = 0; i < n; ++i) {
            int row = -1, column = -1, rs = 0, cs = 0;
            // If a widget is not in the grid, indexOf() gives -1 and the position variables keep
            // their -1, so the comparison fails. With ten controls, widget 7 belongs at row 2,
            // column 1; with six, widget 5 does.
            dlg.paramGrid()->getItemPosition(dlg.paramGrid()->indexOf(dlg.paramWidgets().at(i)), &row, &column, &rs, &cs);
            QCOMPARE(row, i / columns);
            QCOMPARE(column, i % columns);
        }
    }

    void roundTripThroughOk()
    {
        // "trainRate" and "batchSize" are left out so that defaults must fill them, and
        // "forgotten" is a key without a control, which saving has to drop.
        writeParams(QJsonObject{{"trainType", "cloud"}, {"trainRound", 50}, {"trainModel", 3},
                                {"modelPath", "/srv/m"}, {"forgotten", 1}});
        {
            VXParamSettingDlg dlg;
            dlg.show();
            // The model list arrives asynchronously. Waiting for both entries makes sure the
            // choice saved below was made from the server's list.
            QVERIFY(waitUntil([&]() { return modelCombo(dlg)->comboBox()->count() == 2; }));
            // Backspace turns 50 into 5 and typing 20 makes it 520, the value expected in the
            // file.
            QTest::keyClick(field(dlg, "trainRound")->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(field(dlg, "trainRound")->lineEdit(), "20");
            QTest::keyClicks(dlg.modelDescEdit(), "two cats");
            dlg.okButton()->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        const QJsonObject saved = readParams();
        QStringList keys = saved.keys();
        // The extra fields are saved too in the run with ten controls. Taking them out, which does
        // nothing in the other run, lets one list of keys serve both.
        keys.removeAll("extraA"), keys.removeAll("extraB"), keys.removeAll("extraC"), keys.removeAll("extraD");
        QCOMPARE(keys, QStringList({"batchSize", "height", "modelDesc", "modelPath", "trainModel", "trainRate",
                                    "trainRound", "trainType", "width"}));
        QCOMPARE(saved.value("trainRound").toInt(), 520);
        QCOMPARE(saved.value("trainType").toString(), QStringLiteral("cloud"));
        QCOMPARE(saved.value("trainModel").toInt(), 3);
        QCOMPARE(saved.value("batchSize").toInt(), 8); // the detection default
        QCOMPARE(saved.value("trainRate").toDouble(), 0.01);
        QCOMPARE(saved.value("modelDesc").toString(), QStringLiteral("two cats"));
        QCOMPARE(saved.value("modelPath").toString(), QStringLiteral("/srv/m"));
        // A second dialog reads the file again, which shows that the saved form is also one the
        // dialog understands.
        VXParamSettingDlg again;
        QCOMPARE(field(again, "trainRound")->lineEdit()->text(), QStringLiteral("520"));
        QCOMPARE(again.modelDescEdit()->text(), QStringLiteral("two cats"));
    }

    // A new project's parameter file names model 0, which the server does not list: the
    // dialog shows the first listed model, and Save keeps it for the next run.
    void newProjectSavesTheFirstListedModel()
    {
        QVERIFY(TrainProjectInfo::instance()->writeDefaultParams());
        QCOMPARE(readParams().value("trainModel").toInt(-1), 0);
        VXParamSettingDlg dlg;
        dlg.show();
        QVERIFY(waitUntil([&]() { return modelCombo(dlg)->comboBox()->count() == 2; }));
        QCOMPARE(modelCombo(dlg)->comboBox()->currentText(), QStringLiteral("yolo-small"));
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (!qEnvironmentVariableIsSet("VX_PARAM_TEN_FIELDS"))
            QVERIFY(vxtest::shootScreen(&dlg, "paramsetting_newproject"));
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // What is saved is the model's id 3, not its position 0 in the list. The wrong value would
        // look the same as the untouched default.
        QCOMPARE(readParams().value("trainModel").toInt(-1), 3);
    }

    void cancelKeepsFileButRemembersFolder()
    {
        writeParams(QJsonObject{{"trainRound", 40}});
        const QByteArray before = coretest::readFile(TrainProjectInfo::instance()->paramFilePath());
        const QString folder = coretest::root().path() + "/chosen results";
        QDir().mkpath(folder);
        QStringList kinds;
        // The hook answers in place of a real folder dialog, which would wait for a user. It
        // captures local variables by reference, so it has to be removed again before this
        // function returns.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            kinds << kind;
            return QStringList{folder};
        });
        {
            VXParamSettingDlg dlg;
            dlg.show();
            QTest::mouseClick(dlg.selectPathButton(), Qt::LeftButton);
            QCOMPARE(dlg.savePathEdit()->text(), folder); // no "/" added
            // Makes an unsaved change, so that Cancel has something to discard when the file is
            // compared with its earlier bytes.
            QTest::keyClicks(field(dlg, "trainRound")->lineEdit(), "1");
            dlg.cancelButton()->click();
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        QCOMPARE(kinds, QStringList{"opendir"});
        QCOMPARE(coretest::readFile(TrainProjectInfo::instance()->paramFilePath()), before);
        // The folder goes into the application settings as soon as it is chosen, so it outlasts
        // Cancel although the parameter file does not change.
        QCOMPARE(VXSettings::instance()->value("trainResult", "training").toString(), folder);
        // A file without "modelPath" shows the folder last chosen, not an empty one.
        QCOMPARE(VXParamSettingDlg().savePathEdit()->text(), folder);
        // Without a file the folder shown is the one last chosen.
        QFile::remove(TrainProjectInfo::instance()->paramFilePath());
        VXParamSettingDlg fresh;
        QCOMPARE(fresh.savePathEdit()->text(), folder);
        QVERIFY(fresh.cloudButton()->isChecked());
        // With no file to read, the round count is the default 300, neither the 40 that was in the
        // file nor the 401 typed before Cancel.
        QCOMPARE(field(fresh, "trainRound")->lineEdit()->text(), QStringLiteral("300"));
    }

    void refusalsKeepItOpen()
    {
        writeParams(QJsonObject{{"batchSize", 6}});
        const QString path = TrainProjectInfo::instance()->paramFilePath();
        const QByteArray before = coretest::readFile(path);
        VXParamSettingDlg dlg;
        dlg.show();
        // An empty number field counts as incomplete, so OK must neither close the dialog nor
        // write the file.
        field(dlg, "batchSize")->lineEdit()->clear();
        // The recorded messages are static and pile up, so they are cleared just before each click
        // whose message is checked.
        VXNotifier::clearToastCalls();
        dlg.okButton()->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(VXNotifier::toastCalls().size(), 1);
        QCOMPARE(VXNotifier::toastCalls().at(0).text,
                 QStringLiteral("Batch size: the value is out of range or incomplete"));
        QCOMPARE(coretest::readFile(path), before);

        // A file that cannot be replaced: the dialog says so and stays open.
        QTest::keyClicks(field(dlg, "batchSize")->lineEdit(), "12");
        QVERIFY(QFile::remove(path));
        // A directory in the file's place makes the write fail whatever rights the user running
        // the test has, which a read-only flag would not.
        QVERIFY(QDir().mkpath(path));
        VXNotifier::clearToastCalls();
        dlg.okButton()->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(VXNotifier::toastCalls().value(0).text,
                 VXI18nUtil::translate("#IDS_Training_Param_Save_Failed"));
        QVERIFY(QDir(path).removeRecursively());
        // The same dialog saves once the obstacle is gone, with the 12 typed before the failed
        // attempt: a failure must not lose the input.
        dlg.okButton()->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(readParams().value("batchSize").toInt(), 12);
    }

    void screenshot()
    {
        if (qEnvironmentVariableIsSet("VX_PARAM_TEN_FIELDS"))
            QSKIP("the picture shows the shipped page");
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        writeParams(QJsonObject{{"trainType", "cloud"}, {"trainRound", 300}, {"trainModel", 8},
                                {"modelPath", "/home/user/models"}, {"modelDesc", "parcel labels"}});
        VXParamSettingDlg dlg;
        dlg.show();
        QVERIFY(waitUntil([&]() { return modelCombo(dlg)->comboBox()->count() == 2; }));
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Finds texts that were left as ids without a translation. Widgets that have no "text"
        // property give an empty string and pass.
        for (QWidget *w : dlg.findChildren<QWidget *>()) {
            const QString text = w->property("text").toString();
            QVERIFY2(!text.contains("#ID"), qPrintable(text));
        }
        QVERIFY(vxtest::shootScreen(&dlg, "paramsetting"));
        const QImage shot = dlg.grab().toImage();
        // Guards against a blank picture: the corner must differ from the centre or from a point
        // near the lower right, so a single flat colour fails.
        QVERIFY(shot.pixel(5, 5) != shot.pixel(shot.width() / 2, shot.height() / 2)
                || shot.pixel(5, 5) != shot.pixel(shot.width() - 40, shot.height() - 30));
        dlg.close();
    }
};

} // namespace paramdialogtests

using paramdialogtests::TestParamDialog;
VX_CORE_TEST_MAIN(TestParamDialog)
#include "tst_paramdialog.moc"
