// Command controls and actions are no settings: on every path that carries settings (export,
// import, both compare pages, take-over, recorded edits and their save) an RFID reader that
// lists every command in its whole-store answer gets none of them sent, and none of them is
// written, listed or kept as a pending change.
#include "../common/modalanswers.h"
#include "rfidtest.h"

#include "comparewidget.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsavesequence.h"
#include "vxsettingsfile.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reader's command controls (pages) and actions (inventory, adaptive power steps, type check).
const QStringList kNoSettings{"URFGIN", "URFAES", "URFAED", "URFAEQ", "URFAQY", "URFAUP", "URFTKL", "URFTLK",
                              "URFTRD", "URFTWR", "URFIST", "URFISY", "URFQAP", "URFQPR", "URFDCH"};

QStringList noSettingsIn(const QStringList &cmds)
{
    QStringList out;
    for (const QString &c : cmds)
        if (kNoSettings.contains(c))
            out << c;
    return out;
}

// Every command a set (not a query) brought to the reader.
QStringList setsArrived(DeviceFixture &device)
{
    QStringList out;
    for (const QJsonValue &v : rfidtest::log(device)) {
        const QJsonObject e = v.toObject();
        const QString value = e.value("value").toString();
        if (e.contains("arrived") && !value.isEmpty() && value != "*")
            out << e.value("arrived").toString();
    }
    return out;
}

QStringList pendingCmds(VXDeviceCommand *model)
{
    QStringList out;
    for (const ChangedCmdInfo &e : model->journal().changedCmds())
        out << e.cmd;
    return out;
}

QStringList rowCmds(CompareBaseWidget *page)
{
    QStringList out;
    for (int r = 0; r < page->table()->rowCount(); ++r)
        out << page->table()->item(r, 1)->data(Qt::UserRole).toString();
    return out;
}

// A settings file as an older export wrote it: the command controls and inventory commands
// beside one setting.
QByteArray oldExport()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Quorbix DeviceType=\"VXS-RF10\">\r\n"
           "  <Command CommandName=\"TAGMOD\" Value=\"0\"/>\r\n"
           "  <Command CommandName=\"URFGIN\" Value=\"0\"/>\r\n"
           "  <Command CommandName=\"URFAES\" Value=\"1AA0AB1AC1AD\"/>\r\n"
           "  <Command CommandName=\"URFIST\" Value=\"1\"/>\r\n"
           "  <Command CommandName=\"URFISY\" Value=\"3000\"/>\r\n"
           "  <Command CommandName=\"URFTWR\" Value=\"4N100T\"/>\r\n"
           "</Quorbix>\r\n";
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

QStringList fileCmds(const QString &path)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    QStringList out;
    const QDomNodeList list = doc.elementsByTagName("Command");
    for (int i = 0; i < list.size(); ++i)
        out << list.at(i).toElement().attribute("CommandName");
    return out;
}

} // namespace

class TstRfidNoSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { rfidtest::registerControls(); }
    void cleanup() { VXUIHelper::setDialogHook({}); }
    void neverCarriedAsSettings_data();
    void neverCarriedAsSettings();
};

void TstRfidNoSettings::neverCarriedAsSettings_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p : {"export", "import", "compare default", "compare file", "take over default",
                          "take over file", "recorded edit and save"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TstRfidNoSettings::neverCarriedAsSettings()
{
    QFETCH(QString, path);
    DeviceFixture device;
    QVERIFY(rfidtest::startReader(device));
    VXDeviceCommand *model = device.command();
    QVERIFY(model && model->isRfidDevice());
    // The reader lists them all: the paths below meet every one.
    for (const QString &c : {"URFGIN", "URFAES", "URFIST", "URFISY", "URFTWR"})
        QVERIFY2(model->values().isCmdSupported(c), qPrintable(c));
    QTemporaryDir dir;
    QVERIFY(device.fake().control("rfid-log clear"));
    ModalAnswers answers({});

    if (path == "export") {
        const QString out = dir.path() + "/export.xml";
        QVERIFY(model->settingsFile().exportSettings(out));
        const QStringList written = fileCmds(out);
        QVERIFY2(written.contains("TAGMOD"), qPrintable(written.join(',')));
        QCOMPARE(noSettingsIn(written), QStringList());
    } else if (path == "import") {
        const QString file = writeFile(dir, "old.xml", oldExport());
        QStringList unknown, failed;
        QCOMPARE(model->settingsFile().checkImportFile(file, unknown), 0);
        // They are not reported as commands the reader does not know either.
        QCOMPARE(noSettingsIn(unknown), QStringList());
        QVERIFY(model->settingsFile().importSettings(file, failed));
        QCOMPARE(failed, QStringList());
        QTRY_VERIFY(setsArrived(device).contains("TAGMOD"));
    } else if (path.startsWith("compare") || path.startsWith("take over")) {
        CompareWidget dlg{QPointer<VXDeviceCommand>(model)};
        const bool file = path.endsWith("file");
        CompareBaseWidget *page = file ? static_cast<CompareBaseWidget *>(dlg.filePage()) : dlg.defaultPage();
        if (file) {
            const QString name = writeFile(dir, "old.xml", oldExport());
            VXUIHelper::setDialogHook([name](const QString &kind, const QString &) {
                return kind == "openfile" ? QStringList{name} : QStringList();
            });
            dlg.filePage()->findChild<QPushButton *>("btnBrowse")->click();
        } else {
            // The default is 1: a difference to take over beside the command controls.
            QVERIFY(device.setAnswer("*", "TAGMOD", "0"));
            QVERIFY(device.resync());
            page->refreshTable();
        }
        const QStringList listed = rowCmds(page);
        QVERIFY2(listed.contains("TAGMOD"), qPrintable(listed.join(',')));
        QCOMPARE(noSettingsIn(listed), QStringList());
        if (path.startsWith("take over")) {
            // Every row the page offers is taken over, as a user ticking "Select all" does.
            page->selectAllBox()->click();
            page->copyButton()->click();
            QTRY_VERIFY(setsArrived(device).contains("TAGMOD"));
            QCOMPARE(noSettingsIn(rowCmds(page)), QStringList());
        }
    } else {
        QVector<ChangedCmdInfo> edits{{"URFIST", "Inventory", QVariant("1"), QVariant("1"), 0},
                                      {"URFGIN", "Input level", QVariant(""), QVariant(""), 0},
                                      {"TAGMOD", "Tag mode", QVariant("0"), QVariant("0"), 0}};
        _struResultUserDatas none;
        model->edits().setCmdValues(edits, none);
        QTRY_VERIFY(setsArrived(device).contains("TAGMOD"));
        QString failText;
        QVERIFY(model->saveSequence().saveChangedCmds(&failText, true));
    }
    QCOMPARE(noSettingsIn(pendingCmds(model)), QStringList());
    // Whatever the path sent was sent by now (its last set was answered): none of them.
    QVERIFY(device.fake().control("rfid-log"));
    QCOMPARE(noSettingsIn(setsArrived(device)), QStringList());
}

VX_RFID_TEST_MAIN(TstRfidNoSettings)
#include "tst_rfidnosettings.moc"
