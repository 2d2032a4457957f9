// The model picker: template archives in memory (made by Python's zipfile and by zip, read
// back by both), the "temp.json" split, the buttons it offers, its value, and the OCR
// template cycle against the fake camera over loopback TCP with a test annotation hook.
#include "devicelesspages.h"
#include "../common/modalanswers.h"
#include "../common/modelpickanswer.h"
#include "devicecontrolstest.h"
#include "lineeditex.h"
#include "ocrannotationhook.h"
#include "ocrtemplatejson.h"
#include "pushbuttonex.h"
#include "resourcemanagedlg.h"
#include "vxcontrolcreator.h"
#include "vxhostwindow.h"
#include "vxpropertywidget.h"
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxvisionresource.h"
#include "vxvisiontools.h"
#include "vxzip.h"
#include "vxzqkitmodel.h"
#include "wmessagebox.h"

#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// initTestCase() pastes this text into a Python b'...' literal, so it must stay free of single
// quotes and backslashes.
const QByteArray TempJson = R"({"templates":[{"name":"T1"}],"unprocesseds":[{"path":"a.png"}]})";

// Runs a Python snippet with the folder as its working directory.
bool python(const QString &dir, const QString &code)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("python3", {"-c", code});
    // A python3 that cannot be started ends here as well, since waitForFinished() returns false
    // for a process that is not running.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty bytes, just like an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString zipListing(const QString &path)
{
    // Python prints a heading line and then one line per entry, so callers expect two lines for an
    // archive of one entry.
    QProcess p;
    p.start("python3", {"-m", "zipfile", "-l", path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Records the waits the page shows over the window.
class TestHost : public VXHostWindow
{
public:
    // Being constructed makes this the current host window and being destroyed releases it, so a
    // local TestHost serves exactly the test that declares it.
    TestHost() { VXHostWindow::setCurrent(this); }
    ~TestHost() override { VXHostWindow::release(this); }
    QWidget *hostWidget() override { return &window; }
    // The cancel callback is dropped: a wait in these tests ends by being closed, not by a click.
    void showWaitOverlay(const QString &message, const QString &, const FunCancelClicked &, QObject *, bool) override
    {
        // Messages pile up instead of replacing one another, so a test can count how many waits a
        // cycle showed; open holds just the latest state.
        waits << message;
        open = true;
    }
    void closeWaitOverlay() override { open = false; }
    QWidget window;
    QStringList waits;
    bool open = false;
};

// Clicks Modify and answers the message box the cycle ends with; its text, or "" when none
// came within ten seconds.
QString modifyAndAnswer(VXZqKitModel *c)
{
    // Declared before answers, so it outlives the handler that writes to it through a reference.
    QString message;
    // The text is read before the dialog is answered, as the box may be gone afterwards. A dialog
    // that is not a WMessageBox is answered too, but leaves message empty.
    ModalAnswers answers({[&message](QWidget *dlg) {
        if (auto *box = qobject_cast<WMessageBox *>(dlg))
            message = box->messageLabel()->text();
        ModalAnswers::first()(dlg);
    }});
    c->modifyButton()->click();
    // The cycle goes on after click() has returned, talking to the camera, so the result is waited
    // for. On a timeout the empty string makes the caller's comparison fail.
    DeviceFixture::waitFor([&] { return !message.isEmpty(); }, 10000);
    return message;
}

} // namespace

// The archives in m_dir, the fake camera, the annotation hook and the settings outlive a single
// test. A test that changes one of them has to put it back at its end, or later tests see the
// change.
class TestKitModelControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dctest::registerControls());
        QVERIFY(m_dir.isValid());
        // The script's "%1" takes TempJson as a bytes literal; "f%d.txt" is left alone, because
        // arg() replaces numbered places. many.zip holds 71 entries with temp.json last, and
        // bomb.zip unpacks to 65 MiB. For broken.zip the entries are stored uncompressed, so the
        // run of 64 "A" bytes can be found in the file and one of them changed without touching
        // its checksum.
        const QString d = m_dir.path();
        // The archives a camera might send, made by other tools than ours.
        QVERIFY(python(d, QString(R"(
import zipfile, zlib
t = %1
with zipfile.ZipFile("stored.zip", "w", zipfile.ZIP_STORED) as z:
    z.writestr("images/a.png", b"\x89PNG....")
    z.writestr("temp.json", t)
with zipfile.ZipFile("deflated.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("temp.json", t)
with zipfile.ZipFile("nojson.zip", "w") as z:
    z.writestr("other.json", t)
with zipfile.ZipFile("many.zip", "w") as z:
    for i in range(70):
        z.writestr("f%d.txt" % i, "x")
    z.writestr("temp.json", t)
with zipfile.ZipFile("bomb.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("temp.json", b"0" * (65 << 20))
# A broken second entry: its bytes no longer match their checksum.
with zipfile.ZipFile("broken.zip", "w", zipfile.ZIP_STORED) as z:
    z.writestr("temp.json", t)
    z.writestr("junk.bin", b"A" * 64)
data = bytearray(open("broken.zip", "rb").read())
at = data.rfind(b"A" * 64)
data[at] = ord("B")
open("broken.zip", "wb").write(bytes(data))
open("temp.json", "wb").write(t)
)").arg(QString("b'%1'").arg(QString::fromUtf8(TempJson)))));
        // The zip command has to be installed, as do python3 and unzip: without zip this check
        // fails and the test functions do not run.
        QProcess zip;
        zip.setWorkingDirectory(d);
        zip.start("zip", {"-q", "cli.zip", "temp.json"});
        QVERIFY(zip.waitForFinished(30000) && zip.exitCode() == 0);
        // A model group holding an OCR user template, on the fake camera.
        QFile res(d + "/resources.json");
        QVERIFY(res.open(QIODevice::WriteOnly));
        // The ids mg1 and m1 come back throughout: as the picked resource, as the value of the
        // Modify test and in the request the camera receives.
        res.write(R"({"models":[{"UUID":"mg1","Name":"OCR","SecondLevelNodes":[{"UUID":"m1","Name":"Digits",)"
                  R"("Path":"/userdata/models/mg1/m1","Operator":"zqRDConfig-user_templates"}]}],"templates":[]})");
        // Closing writes out what is still buffered before the camera is given the file's path.
        res.close();
        m_device = new DeviceFixture;
        // deflated.zip becomes the camera's standing answer to RUNTPL. templateCycle() relies on
        // it, and cycleFailures() sets it again after each row.
        QVERIFY(m_device->startCamera(DeviceFixture::Tcp, {"--resources", d + "/resources.json",
                                                           "--runtpl", d + "/deflated.zip"}));
    }
    void cleanupTestCase()
    {
        // Goes before m_dir removes the folder with the camera's files. If initTestCase() stopped
        // early the pointer is still null, and deleting null does nothing.
        delete m_device;
        OcrAnnotationHook::set({});
    }

    void unpackArchives_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("found");
        QTest::newRow("stored") << "stored.zip" << true;
        QTest::newRow("deflated") << "deflated.zip" << true;
        QTest::newRow("zip tool") << "cli.zip" << true;
        QTest::newRow("without temp.json") << "nojson.zip" << false;
        // 71 entries exceed the cap on the number of entries, so the archive is refused although
        // its last entry is a good temp.json.
        QTest::newRow("too many entries") << "many.zip" << false;
        // The archive itself is small, as it is one repeated byte. What counts is the size after
        // unpacking.
        QTest::newRow("unpacks too large") << "bomb.zip" << false;
        // Only the entry asked for is read: a broken other one does not matter.
        QTest::newRow("other entry broken") << "broken.zip" << true;
        // This is the bare JSON text, not packed, so it is refused even though its content would
        // be right.
        QTest::newRow("not an archive") << "temp.json" << false;
    }
    void unpackArchives()
    {
        QFETCH(QString, archive);
        QFETCH(bool, found);
        QByteArray json;
        // A refused archive must leave json empty, so that a caller cannot mistake leftovers for
        // templates.
        QCOMPARE(VXZqKitModel::templateJson(readFile(m_dir.filePath(archive)), &json), found);
        QCOMPARE(json, found ? TempJson : QByteArray());
    }

    void memoryArchives()
    {
        // Everything, when no entry is named; the broken entry fails the whole read.
        QMap<QString, QByteArray> entries;
        QVERIFY(VXZip::decompressFromMemory(readFile(m_dir.filePath("stored.zip")), entries));
        QCOMPARE(entries.keys(), (QStringList{"images/a.png", "temp.json"}));
        // entries still holds the two entries of stored.zip, and temp.json in broken.zip is
        // intact. The map must be empty all the same: a failed read clears old content and keeps
        // no partial result.
        QVERIFY(!VXZip::decompressFromMemory(readFile(m_dir.filePath("broken.zip")), entries));
        QVERIFY(entries.isEmpty());
        VXZipLimits small;
        // TempJson is 63 bytes long, so a total of 10 is exceeded by this one entry.
        small.maxTotal = 10;
        QString error;
        // The empty braces are the list of wanted names, which means the whole archive is read.
        QVERIFY(!VXZip::decompressFromMemory(readFile(m_dir.filePath("deflated.zip")), entries, {}, small, &error));
        QCOMPARE(error, QString("archive too large"));
        QVERIFY(!VXZip::decompressFromMemory(QByteArray(), entries));

        // Packed here, read by Python and by unzip.
        QByteArray packed;
        // Entries are passed as a list of name and data pairs, which is how the same name can be
        // given twice further down.
        QVERIFY(VXZip::compressToMemory({{"temp.json", TempJson}}, packed));
        const QString out = m_dir.filePath("packed.zip");
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(packed) == packed.size());
        // The other tools open the file by its path, so it has to be complete on disk first.
        f.close();
        const QStringList listed = zipListing(out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 2); // heading and the one entry
        QVERIFY(listed.at(1).startsWith("temp.json"));
        QProcess unzip;
        // With -p unzip writes just the entry's bytes to its output, so they can be compared
        // exactly.
        unzip.start("unzip", {"-p", out, "temp.json"});
        QVERIFY(unzip.waitForFinished(30000));
        QCOMPARE(unzip.readAllStandardOutput(), TempJson);
        // A name that climbs out of the target folder is refused, and packed, which held the good
        // archive until now, is emptied.
        QVERIFY(!VXZip::compressToMemory({{"../x", "a"}}, packed));
        QVERIFY(packed.isEmpty());
        // Two entries of the same name are refused rather than one replacing the other.
        QVERIFY(!VXZip::compressToMemory({{"a", "1"}, {"a", "2"}}, packed));
    }

    void splitTemplateJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("unprocesseds");
        QTest::addColumn<QByteArray>("templates");
        // The two texts are written anew as indented JSON ending in a newline, not cut out of the
        // input, so the expected bytes differ in layout from TempJson.
        QTest::newRow("both") << TempJson << true << QByteArray("[\n    {\n        \"path\": \"a.png\"\n    }\n]\n")
                              << QByteArray("[\n    {\n        \"name\": \"T1\"\n    }\n]\n");
        // An empty array still gives a text; the loaders judge it.
        QTest::newRow("empty templates") << QByteArray(R"({"templates":[],"unprocesseds":[1]})") << true
                                         << QByteArray("[\n    1\n]\n") << QByteArray("[\n]\n");
        // A missing array gives an empty text and still counts as success, while an empty array
        // gives "[\n]\n". Callers can tell the two apart.
        QTest::newRow("one missing") << QByteArray(R"({"unprocesseds":[]})") << true << QByteArray("[\n]\n")
                                     << QByteArray();
        QTest::newRow("array root") << QByteArray("[1]") << false << QByteArray() << QByteArray();
        QTest::newRow("not json") << QByteArray("{\"templates\":") << false << QByteArray() << QByteArray();
    }
    void splitTemplateJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QByteArray, unprocesseds);
        QFETCH(QByteArray, templates);
        // Both outputs start as "x", so the test notices if a missing array or a failed parse
        // leaves an old text standing.
        QByteArray u("x"), t("x");
        // The unprocesseds text comes first and the templates text second. Both are byte arrays,
        // so a swap would compile without complaint.
        QCOMPARE(parseOcrTemplateJson(json, &u, &t), ok);
        QCOMPARE(u, unprocesseds);
        QCOMPARE(t, templates);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("hook");
        QTest::addColumn<QStringList>("buttons");
        // The order matters: the test compares the buttons as a list, in the order in which the
        // widget holds them.
        const QStringList all{"btnSelectModel", "btnModifyModel", "btnDeleteModel"};
        const QStringList two{"btnSelectModel", "btnDeleteModel"};
        // Modify needs three things at once: the exact moType, a hook and a device. Without the
        // hook or the type the other two buttons remain; without a device there are none.
        QTest::newRow("OCR templates") << "moType=zqRDConfig-user_templates" << true << true << all;
        QTest::newRow("key in any case") << "MOTYPE=zqRDConfig-user_templates" << true << true << all;
        // The attribute's name is matched in any case, as the row before shows, but its value is
        // not.
        QTest::newRow("type in other case") << "moType=ZQRDCONFIG-USER_TEMPLATES" << true << true << two;
        QTest::newRow("other type") << "moType=zqOCR" << true << true << two;
        QTest::newRow("no hook") << "moType=zqRDConfig-user_templates" << true << false << two;
        QTest::newRow("no device") << "moType=zqRDConfig-user_templates" << false << true << QStringList();
    }
    void buttons()
    {
        QFETCH(QString, params);
        QFETCH(bool, device);
        QFETCH(bool, hook);
        QFETCH(QStringList, buttons);
        // A default-constructed Function is the state without a hook. It is set before the page is
        // built, because which buttons exist depends on it.
        OcrAnnotationHook::set(hook ? [](const QByteArray &, const QByteArray &) { return OcrAnnotationHook::Result(); }
                                    : OcrAnnotationHook::Function());
        // Declared before the page and therefore destroyed after it, so the page does not outlive
        // the device it was handed.
        std::unique_ptr<dctest::CurrentDevice> current(device ? new dctest::CurrentDevice(m_device->connector()) : nullptr);
        DevicelessPages w;
        if (current)
            current->handTo(&w);
        w.setProperty(dctest::page(dctest::item("MODEL", "ZqKitModel", QString(), params)));
        VXControlBase *c = w.findControl("MODEL");
        QVERIFY(c && c->widget());
        QStringList names;
        for (PushButtonEx *b : c->widget()->findChildren<PushButtonEx *>())
            names << b->objectName();
        QCOMPARE(names, buttons);
        // The name is for display: its field is disabled in each of the rows, with or without
        // buttons.
        QVERIFY(!c->widget()->findChild<LineEditEx *>()->isEnabled());
        OcrAnnotationHook::set({});
    }

    void valueForms()
    {
        // No device is handed over, since storing and reading the value does not need one.
        DevicelessPages w;
        w.setProperty(dctest::page(dctest::item("MODEL", "ZqKitModel", QString(), "moType=zqOCR")));
        auto *c = qobject_cast<VXZqKitModel *>(w.findControl("MODEL"));
        QCOMPARE(c->value().toString(), QString());
        // The members come back in alphabetical order, whatever order they were given in, because
        // QJsonObject keeps its keys sorted.
        c->setValue(QString(R"({"uuid":"m1","name":"Digits","path":"/p","op":"x","group_uuid":"g1"})"));
        QCOMPARE(c->value().toString(),
                 QString(R"({"group_uuid":"g1","name":"Digits","op":"x","path":"/p","uuid":"m1"})"));
        QCOMPARE(c->nameEdit()->text(), QString("Digits"));
        // Not an object: nothing changes; a partial one overwrites what it names.
        c->setValue(QString("[1]"));
        c->setValue(QString("not json"));
        QCOMPARE(c->resource().uuid, QString("m1"));
        // The object names a single member, so the name changes to Other while the uuid stays m1.
        c->setValue(QString(R"({"name":"Other"})"));
        QCOMPARE(c->resource().uuid, QString("m1"));
        QCOMPARE(c->nameEdit()->text(), QString("Other"));
        // A uuid with nothing else still gives the five members.
        c->setValue(QString(R"({"uuid":"m2","name":"","path":"","op":"","group_uuid":""})"));
        QCOMPARE(c->value().toString(), QString(R"({"group_uuid":"","name":"","op":"","path":"","uuid":"m2"})"));
    }

    // Picking in the camera's resource manager (a double click on the first model), Cancel,
    // then Delete.
    void pickCancelAndClear()
    {
        DeviceFixture &d = *m_device;
        dctest::CurrentDevice current(d.connector());
        DevicelessPages w;
        current.handTo(&w);
        w.setProperty(dctest::page(dctest::item("MODEL", "ZqKitModel", QString(), "moType=zqRDConfig-user_templates")));
        auto *c = qobject_cast<VXZqKitModel *>(w.findControl("MODEL"));
        auto *select = c->widget()->findChild<PushButtonEx *>("btnSelectModel");
        QVERIFY(select);
        // The answer gets the widget of the first model in the list, or null when the list is
        // empty.
        const ModalAnswers::Answer pickFirst = visiontest::pickModelAnswer([](ResourceManageDlg *manager) {
            QListWidget *list = manager->modelList();
            return list->count() ? list->itemWidget(list->item(0)) : nullptr;
        });
        {
            // The block limits how long these answers apply, so that the next dialog meets its own
            // handler and not this one.
            ModalAnswers answers({pickFirst});
            select->click();
            QCOMPARE(answers.seen, QStringList{"ResourceManageDlg"});
        }
        QCOMPARE(c->resource().uuid, QString("m1"));
        // The group comes from the manager's list and not from the model itself: m1 sits in the
        // group mg1 of resources.json.
        QCOMPARE(c->groupUuid(), QString("mg1"));
        QCOMPARE(c->nameEdit()->text(), QString("Digits"));
        const QString picked = c->value().toString();
        QVERIFY(picked.contains("\"uuid\":\"m1\""));
        QVERIFY(c->isChanged());
        {
            // Cancelled: nothing changes.
            ModalAnswers answers({[](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); }});
            select->click();
        }
        QCOMPARE(c->value().toString(), picked);
        // Delete empties the control's value and the shown name; the camera is not asked to remove
        // the model.
        c->widget()->findChild<PushButtonEx *>("btnDeleteModel")->click();
        QCOMPARE(c->value().toString(), QString());
        QCOMPARE(c->nameEdit()->text(), QString());
    }

    // Modify: RUNTPL with the resource, the hook with the archive's two texts, the debug
    // copies, and the upload of an archive holding only "temp.json".
    void templateCycle()
    {
        DeviceFixture &d = *m_device;
        dctest::CurrentDevice current(d.connector());
        TestHost host;
        QTemporaryDir dump, debug;
        // The fake camera writes what it receives into this folder, which is where the uploaded
        // archive is read back from.
        QVERIFY(d.fake().control(QString("dump %1").arg(dump.path()).toUtf8()));
        // Naming these two paths switches the debug copies on: the archive as fetched, and the one
        // packed for the upload.
        VXSettings::instance()->setValue("tempsave_dir1", debug.filePath("fetched.zip"), "DEBUG");
        VXSettings::instance()->setValue("tempsave_dir2", debug.filePath("packed.zip"), "DEBUG");
        QByteArray seenUnprocesseds, seenTemplates;
        const QByteArray annotated = R"({"templates":[{"name":"T1","marks":3}],"unprocesseds":[]})";
        // The hook refers to locals of this function, so it must be unset before they go; the last
        // line does that.
        OcrAnnotationHook::set([&](const QByteArray &u, const QByteArray &t) {
            seenUnprocesseds = u;
            seenTemplates = t;
            // Both copies are written before the annotation runs and before the upload.
            OcrAnnotationHook::Result r;
            // The order check travels in saved: it is true when the fetched copy exists and the
            // packed one does not yet.
            r.saved = QFile::exists(debug.filePath("fetched.zip")) && !QFile::exists(debug.filePath("packed.zip"));
            r.data = annotated;
            return r;
        });
        // Made with new because the page is deleted below in the middle of an upload.
        auto *w = new DevicelessPages;
        current.handTo(w);
        // The stored value is JSON inside an XML attribute, so its quotes are written as &quot;.
        w->setProperty(dctest::page(dctest::item("MODEL", "ZqKitModel",
            R"(Default="{&quot;uuid&quot;:&quot;m1&quot;,&quot;name&quot;:&quot;Digits&quot;,&quot;path&quot;:&quot;/userdata/models/mg1/m1&quot;,&quot;op&quot;:&quot;zqRDConfig-user_templates&quot;,&quot;group_uuid&quot;:&quot;mg1&quot;}")",
            "moType=zqRDConfig-user_templates")));
        auto *c = qobject_cast<VXZqKitModel *>(w->findControl("MODEL"));
        QVERIFY(c && c->modifyButton());
        const QString before = c->value().toString();
        const QString message = modifyAndAnswer(c);
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_ImportModel_success")), qPrintable(message));
        QVERIFY(!host.open);
        // A whole cycle shows the wait twice and leaves it closed.
        QCOMPARE(host.waits.size(), 2);
        // The hook gets the array written anew by QJsonDocument, so the expected text is made the
        // same way rather than cut from TempJson.
        QCOMPARE(seenTemplates, QJsonDocument(QJsonDocument::fromJson(TempJson)["templates"].toArray()).toJson());
        QVERIFY(!seenUnprocesseds.isEmpty());
        // Modify changes the templates on the camera, not which model the page refers to.
        QCOMPARE(c->value().toString(), before);
        // What the camera got.
        const QJsonObject state = QJsonDocument::fromJson(d.fake().query("tool-state", "TOOLS").toUtf8()).object();
        // The payload is itself JSON kept as a string within the camera's state, hence the second
        // parse.
        const QJsonObject request = QJsonDocument::fromJson(
            state["requests"].toArray().last()["payload"].toString().toUtf8()).object();
        // The model's uuid goes under SecondLevelNodes and the group's under TopLevelNodes, the
        // same two levels as in the resource list.
        QCOMPARE(request["SecondLevelNodes-UUID"].toString(), QString("m1"));
        QCOMPARE(request["TopLevelNodes-UUID"].toString(), QString("mg1"));
        QCOMPARE(request["Path"].toString(), QString("/userdata/models/mg1/m1"));
        QCOMPARE(request.keys().size(), 5);
        const QStringList uploads = QDir(dump.path()).entryList({"*-AMOLOD.data"});
        QCOMPARE(uploads.size(), 1);
        const QString uploaded = dump.filePath(uploads.first());
        const QStringList listed = zipListing(uploaded).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 2);
        // The space after the name rules out a longer name that merely begins with temp.json.
        QVERIFY(listed.at(1).startsWith("temp.json "));
        QMap<QString, QByteArray> entries;
        QVERIFY(VXZip::decompressFromMemory(readFile(uploaded), entries));
        QCOMPARE(entries.value("temp.json"), annotated);
        // The copies are compared byte for byte: the first with the file the camera serves, the
        // second with what it received.
        QCOMPARE(readFile(debug.filePath("fetched.zip")), readFile(m_dir.filePath("deflated.zip")));
        QCOMPARE(readFile(debug.filePath("packed.zip")), readFile(uploaded));

        QVERIFY(d.fake().control("dump -"));
        // The page goes while the upload waits: the window's wait still closes.
        QVERIFY(QFile::remove(debug.filePath("packed.zip")));
        // The camera's late answer to AMOLOD leaves time to delete the page while the upload is
        // still waiting.
        QVERIFY(d.script("AMOLOD", {"delay:400"}));
        ModalAnswers more({ModalAnswers::first()});
        c->modifyButton()->click();
        QVERIFY(host.open);
        // The control belongs to the page, so c must not be used after this.
        delete w;
        // The end of the upload must reach the host window without going through the page or its
        // control, both of which are gone.
        QVERIFY(DeviceFixture::waitFor([&] { return !host.open; }, 10000));
        // The settings object is shared by the whole program. remove() takes the group before the
        // key, the reverse of the order in setValue() above.
        VXSettings::instance()->remove("DEBUG", "tempsave_dir1");
        VXSettings::instance()->remove("DEBUG", "tempsave_dir2");
        OcrAnnotationHook::set({});
    }

    void cycleFailures_data()
    {
        // For "-" the camera answers RUNTPL with a refusal, which gives the fetch message. The
        // other two archives arrive but cannot be used, so they share the parse message.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("key");
        QTest::newRow("camera refuses") << "-" << "#IDS_FATCH_OCR_TEMPLATE_DATA_ERROR";
        QTest::newRow("no temp.json") << "nojson.zip" << "#IDS_PARSE_OCR_TEMPLATE_DATA_ERROR";
        QTest::newRow("over the caps") << "bomb.zip" << "#IDS_PARSE_OCR_TEMPLATE_DATA_ERROR";
    }
    void cycleFailures()
    {
        QFETCH(QString, archive);
        QFETCH(QString, key);
        DeviceFixture &d = *m_device;
        dctest::CurrentDevice current(d.connector());
        bool hookRan = false;
        // A hook is needed although it must not run: without one the page would offer no Modify
        // button to click.
        OcrAnnotationHook::set([&](const QByteArray &, const QByteArray &) {
            hookRan = true;
            return OcrAnnotationHook::Result();
        });
        const QString path = archive == "-" ? archive : m_dir.filePath(archive);
        QVERIFY(d.fake().control(QString("runtpl %1").arg(path).toUtf8()));
        DevicelessPages w;
        current.handTo(&w);
        w.setProperty(dctest::page(dctest::item("MODEL", "ZqKitModel", QString(), "moType=zqRDConfig-user_templates")));
        auto *c = qobject_cast<VXZqKitModel *>(w.findControl("MODEL"));
        QString message;
        // Used for both clicks. Each message box overwrites message, so it has to be checked
        // before the next click.
        auto keep = [&message](QWidget *dlg) {
            if (auto *box = qobject_cast<WMessageBox *>(dlg))
                message = box->messageLabel()->text();
            ModalAnswers::first()(dlg);
        };
        {
            // Nothing picked yet.
            ModalAnswers answers({keep});
            // The control has no resource yet, so Modify asks for a selection instead of fetching.
            c->modifyButton()->click();
        }
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_SELECT_OCR_TEMPLATE")), qPrintable(message));
        // op is left empty, and Modify still gets past the selection check.
        c->setValue(QString(R"({"uuid":"m1","name":"Digits","path":"/p","op":"","group_uuid":"mg1"})"));
        {
            ModalAnswers answers({keep});
            c->modifyButton()->click();
        }
        QVERIFY2(message.contains(VXI18nUtil::translate(key)), qPrintable(message));
        QVERIFY(!hookRan);
        // The camera is shared between rows and tests, so its usual archive is put back.
        QVERIFY(d.fake().control(QString("runtpl %1").arg(m_dir.filePath("deflated.zip")).toUtf8()));
        OcrAnnotationHook::set({});
    }

    // The offline demo camera's template data: the sample archive, "temp.json" alone, both arrays.
    void offlineCameraTemplates()
    {
        // Starts a camera of its own, so the shared one in m_device keeps its state.
        DeviceFixture offline;
        QVERIFY(offline.startCamera(DeviceFixture::Offline));
        QByteArray archive;
        // The command is sent straight through the connector, without a page, but with the payload
        // the control itself would build from group and model.
        const EDataResult r = offline.connector()->sendCommand(DataProtocolLength, "RUNTPL", archive,
            VXZqKitModel::templatePayload("mg1", VisionResInfo{"m1", "Digits", "/p", ""}), nullptr, 5000);
        QCOMPARE(r, DataResultAck);
        // The archive must arrive unchanged, byte for byte as in the sample folder.
        QCOMPARE(archive, readFile(visiontest::sampleFolder() + "/templates/ocr-temp.zip"));
        QMap<QString, QByteArray> entries;
        QVERIFY(VXZip::decompressFromMemory(archive, entries));
        QCOMPARE(entries.keys(), QStringList{"temp.json"});
        QByteArray u, t;
        QVERIFY(parseOcrTemplateJson(entries.value("temp.json"), &u, &t));
        // Each text is the array alone, without its outer key, so the quoted names have to come
        // from the entries inside; an empty array would fail.
        QVERIFY(u.contains("\"unprocessed\"") && t.contains("\"hashid\""));
    }

    // The demo camera's package: its OCR tool's reading settings hold the template picker, and
    // the demo camera has a model of that type; Modify on it runs the cycle against the demo.
    void demoCameraOffersTheTemplatePicker()
    {
        VXVisionTools tools(nullptr);
        tools.init(QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200"));
        _tagVXPropertyInfo *ocr = tools.loadToolProperty("zqOCR");
        QVERIFY(ocr);
        const QList<_tagVXPropertyItem *> pickers = ocr->findItemsOfType("ZqKitModel");
        QCOMPARE(pickers.size(), 1);
        // The tool's description has to carry the exact type, since another case or another type
        // would leave Modify out.
        QCOMPARE(pickers.first()->attributes.value("moType").toString(), VXZqKitModel::ocrTemplateType());

        DeviceFixture offline;
        QVERIFY(offline.startCamera(DeviceFixture::Offline));
        bool ok = false;
        QStringList offered;
        // Walks the groups and notes the matching models as "group/model". Comparing the full list
        // also shows that there is no second one.
        for (const VisionResGroup &g : offline.connector()->visionResource()->getResourceList("AMOLST", &ok))
            for (const VisionResInfo &r : g.list)
                if (r.op == VXZqKitModel::ocrTemplateType())
                    offered << g.uuid + "/" + r.uuid;
        QVERIFY(ok);
        QCOMPARE(offered, QStringList{"mgrp0002/mdl0003"});

        dctest::CurrentDevice current(offline.connector());
        TestHost host;
        QByteArray seenTemplates;
        OcrAnnotationHook::set([&](const QByteArray &, const QByteArray &t) {
            seenTemplates = t;
            OcrAnnotationHook::Result r;
            r.saved = true;
            r.data = TempJson;
            return r;
        });
        DevicelessPages w;
        current.handTo(&w);
        // The whole settings page of the tool is loaded, so the picker is found by the id its
        // description gives it.
        w.setProperty(ocr);
        auto *c = qobject_cast<VXZqKitModel *>(w.findControl(pickers.first()->id));
        QVERIFY(c && c->modifyButton());
        // The value is set directly instead of through the manager, with the same group and model
        // that the camera offered above.
        c->setValue(QString(R"({"uuid":"mdl0003","name":"Digits","path":"/userdata/models/mgrp0002/mdl0003",)"
                            R"("op":"zqRDConfig-user_templates","group_uuid":"mgrp0002"})"));
        const QString message = modifyAndAnswer(c);
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_ImportModel_success")), qPrintable(message));
        QVERIFY(seenTemplates.contains("491d6e4f5e6666bf") && seenTemplates.contains("a45cc5a91cb994b2"));
        // The demo camera now holds the uploaded templates as a model of the same group.
        QStringList names;
        // The list is asked for again, because the one above was read before the upload.
        for (const VisionResGroup &g : offline.connector()->visionResource()->getResourceList("AMOLST", &ok))
            if (g.uuid == "mgrp0002")
                for (const VisionResInfo &r : g.list)
                    names << r.name;
        QCOMPARE(names.size(), 2);
        OcrAnnotationHook::set({});
    }

private:
    // Removes its folder when the test object goes, so the files last as long as the tests and the
    // camera that read them.
    QTemporaryDir m_dir;
    DeviceFixture *m_device = nullptr;
};

VISION_TEST_MAIN(TestKitModelControl)
#include "tst_kitmodelcontrol.moc"
