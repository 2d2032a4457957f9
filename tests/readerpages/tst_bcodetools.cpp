// The tools bar on the offline sample, the fake reader and the fake RFID reader: its
// buttons and defaults menu, the history button, export read back by xmllint and Python and
// imported again, the import's name filter and questions, the default commands' answers and
// save to device, with the fake's values in use and stored.
#include "../common/barcodepagetest.h"
#include "bcodetoolhooks.h"
#include "bcodetoolswidget.h"
#include "rfidtoolswidget.h"
#include "vxdeviceconnector.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxsavesequence.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxsettingsfile.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include "vxtestregistry.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace bctest;

namespace {

using VXText::tr_;

// The names come in the order of the child widgets, so comparing the lists checks the order of the
// buttons too. Hidden buttons are included, which is why the history and device log buttons are
// expected even while they do not show.
QStringList buttonNames(BCodeToolsWidget &bar)
{
    QStringList names;
    for (QPushButton *b : bar.findChildren<QPushButton *>())
        names << b->objectName();
    return names;
}

// A separator becomes "-", so its place in the menu is compared as well. A null menu and an empty
// one both give an empty list.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    if (menu)
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

// False when no toast comes within the time of waitFor. Toast calls are kept until cleared, so
// with an old one still in the list this returns at once; a test that waits twice has to clear the
// list in between.
bool waitToast() { return DeviceFixture::waitFor([] { return !MainFrame::toastCalls().isEmpty(); }); }

// The sample table less every default command, written to path.
bool writeTableWithoutDefaults(const QString &path)
{
    QFile in(FakeReaderProcess::sampleTable());
    QDomDocument doc;
    if (!in.open(QIODevice::ReadOnly) || !doc.setContent(&in))
        return false;
    const QStringList drop{"FACDEF", "CUSDEF", "CUSSAV", "INCFMC", "INCFCM", "INCFOT"};
    const QDomNodeList commands = doc.documentElement().elementsByTagName("Command");
    // The node list is live: removing an element while walking it by index would move the next one
    // into its place and skip it. So the elements are gathered first and removed in a second loop.
    QList<QDomElement> gone;
    for (int i = 0; i < commands.size(); ++i) {
        const QDomElement e = commands.at(i).toElement();
        if (drop.contains(e.firstChildElement("CommandName").text().trimmed()))
            gone.append(e);
    }
    // removeChild takes direct children only, while elementsByTagName finds elements at any depth.
    // This relies on the Command elements standing directly below the root.
    for (QDomElement &e : gone)
        doc.documentElement().removeChild(e);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(doc.toByteArray()) > 0;
}

} // namespace

// One fake reader serves the whole suite, and its stored values outlive each test. Tests that
// change SCNDLY or 232BAD therefore set them to 500 and 4 again at their end, and a new test that
// stores something has to tidy up in the same way.
class TstBCodeTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void buttonsPerDevice_data();
    void buttonsPerDevice();
    void historyButtonFollowsHistory();
    void historySettingCodesOfItsDevice();
    void cmdListsBreakLines_data();
    void cmdListsBreakLines();
    void importNameFilter_data();
    void importNameFilter();
    void exportReadBackAndImported();
    void exportNames_data();
    void exportNames();
    void exportProposesNameInLastFolder();
    void importAsksNothingOfTheDeviceForBadNames();
    void foreignFileAsksAndCancelLeavesDevice();
    void fileDialogOfTwoOrNoneDoesNothing();
    void defaultCommands_data();
    void defaultCommands();
    void declinedDefaultSendsNothing_data();
    void declinedDefaultSendsNothing();
    void saveToDevice();
    void failedSaveWithInterfaceSwitch();

private:
    QString writeSettings(const QString &type, const QList<QPair<QString, QString>> &commands);
    void chooseFiles(const QStringList &files);
    // Owned by the suite: made in initTestCase and deleted in cleanupTestCase. It is a pointer so
    // that the environment is prepared before the fixture's constructor runs.
    DeviceFixture *m_device = nullptr;
    // Holds the settings files, the exports and the reduced table. The folder goes with its
    // content when the suite object is destroyed.
    QTemporaryDir m_dir;
    // Made anew from the fixture at each call, so a test does not hold on to the command of an
    // earlier connection. The pointer turns null when the command is deleted.
    QPointer<VXDeviceCommand> cmd() const { return QPointer<VXDeviceCommand>(m_device->command()); }
};

void TstBCodeTools::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    registerControls();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TstBCodeTools::cleanupTestCase()
{
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    delete m_device;
}

void TstBCodeTools::init()
{
    // Runs before each data row too, not only once per function, so every row starts with no
    // recorded frames and no toasts.
    m_device->clearFrames();
    MainFrame::clearToastCalls();
}

void TstBCodeTools::cleanup()
{
    // Takes back edits a test has left pending, as failedSaveWithInterfaceSwitch may do. They
    // would otherwise show the history button or be saved in the next test. It also runs when a
    // failed check has left the test early.
    if (VXDeviceCommand *c = m_device->command())
        if (!c->journal().changedCmds().isEmpty())
            c->saveSequence().restoreChangedCmds(nullptr, true);
}

void TstBCodeTools::chooseFiles(const QStringList &files)
{
    // The hook stands in for the file dialog and stays until it is replaced or cleared, also
    // beyond the test that set it. The list is captured by value because the argument is gone by
    // the time a dialog asks for it.
    VXUIHelper::setDialogHook([files](const QString &, const QString &) { return files; });
}

// Writes a file in the form the import reads. The type decides whether the import asks first: the
// reader's own product name passes, another one such as VXS-OTHER9 brings the mismatch question.
QString TstBCodeTools::writeSettings(const QString &type, const QList<QPair<QString, QString>> &commands)
{
    // The counter gives each call its own file, in1.xml, in2.xml and so on, so a later call does
    // not overwrite an earlier file.
    static int n = 0;
    const QString path = m_dir.filePath(QString("in%1.xml").arg(++n));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorbix DeviceType=\"" + type.toUtf8() + "\">\n";
    // Names are escaped because tests pass odd ones on purpose. Values are written as they are, so
    // a caller must not give one with a quote, an ampersand or an angle bracket.
    for (const auto &c : commands)
        xml += "<Command CommandName=\"" + c.first.toHtmlEscaped().toUtf8() + "\" Value=\"" + c.second.toUtf8() + "\"/>\n";
    f.write(xml + "</Quorbix>\n");
    return path;
}

void TstBCodeTools::buttonsPerDevice_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("rfid");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<bool>("defaultsEnabled");
    const QString sample = FakeReaderProcess::sampleTable();
    const QStringList defaults{tr_("#ID_FRDTEXT_DEFAULT_FACTORY"), tr_("#ID_FRDTEXT_DEFAULT_LOAD_CUSTOM"),
                               tr_("#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM")};
    QTest::newRow("offline") << int(DeviceFixture::Offline) << sample << false
                             << QStringList{"Id_Btn_ImportCfg", "Id_Btn_ExportCfg", "Id_Btn_SearchCmd", "Id_Btn_ConfigHistory"}
                             << QStringList() << false;
    QTest::newRow("online reader") << int(DeviceFixture::Tcp) << sample << false
                                   << QStringList{"Id_Btn_ImportCfg", "Id_Btn_ExportCfg", "Id_Btn_SendCmd", "Id_Btn_SearchCmd",
                                                  "Id_Btn_Default", "Id_Btn_SaveToDevice", "Id_Btn_ConfigHistory",
                                                  "Id_Btn_DeviceLog"}
                                   << (QStringList{tr_("#ID_FRDTEXT_INCFMC"), tr_("#ID_FRDTEXT_INCFCM"),
                                                   tr_("#ID_FRDTEXT_INCFOT"), "-"}
                                       + defaults)
                                   << true;
    // The RFID table has none of the default commands: the entries come with the kind.
    QTest::newRow("RFID reader") << int(DeviceFixture::Tcp) << QString(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml")
                                 << true
                                 << QStringList{"Id_Btn_ImportCfg", "Id_Btn_ExportCfg", "Id_Btn_SendCmd", "Id_Btn_SearchCmd",
                                                "Id_Btn_Default", "Id_Btn_SaveToDevice", "Id_Btn_ConfigHistory"}
                                 << defaults << true;
    // A reader with none of them: the button is there, disabled, and says why.
    const QString bare = m_dir.filePath("nodefaults.xml");
    QVERIFY(writeTableWithoutDefaults(bare));
    QTest::newRow("reader without default commands")
        << int(DeviceFixture::Tcp) << bare << false
        << QStringList{"Id_Btn_ImportCfg", "Id_Btn_ExportCfg", "Id_Btn_SendCmd", "Id_Btn_SearchCmd", "Id_Btn_Default",
                       "Id_Btn_SaveToDevice", "Id_Btn_ConfigHistory", "Id_Btn_DeviceLog"}
        << QStringList() << false;
}

void TstBCodeTools::buttonsPerDevice()
{
    QFETCH(int, backend);
    QFETCH(QString, table);
    QFETCH(bool, rfid);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, menu);
    QFETCH(bool, defaultsEnabled);
    DeviceFixture device;
    // Not registered: stopping it leaves the suite's reader connected.
    QVERIFY(device.connect(DeviceFixture::Backend(backend), table,
                           rfid ? VXDeviceInfoMap{{"rfid", "1"}} : VXDeviceInfoMap{}));
    QCOMPARE(device.login(), 0);
    QCOMPARE(device.command()->isRfidDevice(), rfid);
    // Each kind of reader has its own bar.
    std::unique_ptr<BCodeToolsWidget> kindBar(rfid ? new RfidToolsWidget : new BCodeToolsWidget);
    // The bar is declared after the device and so destroyed before it, while the command it is
    // bound to still exists.
    BCodeToolsWidget &bar = *kindBar;
    // A null command is refused with false, and the refusal must not spoil the bar: the same
    // object has to accept a real command in the next step.
    QVERIFY(!bar.init(QPointer<VXDeviceCommand>()));
    QVERIFY(bar.init(QPointer<VXDeviceCommand>(device.command())));
    QCOMPARE(buttonNames(bar), buttons);
    QCOMPARE(menuTexts(bar.defaultMenu()), menu);
    // The offline bar has no such button, and its row skips this block. Where the button exists,
    // the tooltip must be empty when it is enabled and give the reason when it is disabled.
    if (QPushButton *defaults = bar.button("Id_Btn_Default")) {
        QCOMPARE(defaults->isEnabled(), defaultsEnabled);
        QCOMPARE(defaults->toolTip(), defaultsEnabled ? QString() : tr_("#IDS_Defaults_NoneSupported"));
    }
    // The bar as each kind of device shows it.
    bar.resize(1200, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QDir().mkpath(VX_BINARY_DIR "/screenshots");
    // The row's name becomes part of the picture's name, with dashes for blanks: "online reader"
    // is saved as barcode-tools-online-reader. Rows need different names, or one picture replaces
    // another.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(vxtest::shootScreen(&bar, "barcode-tools-" + tag));
    if (bar.button("Id_Btn_DeviceLog"))
        QVERIFY(bar.button("Id_Btn_DeviceLog")->isHidden()); // no log connection up
    // A second binding rebuilds: the same buttons once.
    QVERIFY(bar.init(QPointer<VXDeviceCommand>(device.command())));
    // Widgets given to deleteLater stay children until their delete event is handled, and this
    // function does not return to the event loop before the count. Sending those events by hand
    // keeps old buttons from being listed beside the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(buttonNames(bar), buttons);
}

void TstBCodeTools::historyButtonFollowsHistory()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    QPushButton *history = bar.button("Id_Btn_ConfigHistory");
    // The button exists from init on and is only shown or hidden. The bar itself is never shown
    // here, so isVisible would be false all the time; isHidden tells the button's own state.
    QVERIFY(history->isHidden());
    _struResultUserDatas none;
    // A reboot setting is recorded at once.
    QVERIFY(m_device->command()->edits().setCmdValue(
        ChangedCmdInfo { "232BAD", "Baud rate", "2", "38400", 1 }, none));
    QVERIFY(DeviceFixture::waitFor([&] { return !history->isHidden(); }));
    QVERIFY(m_device->command()->saveSequence().restoreChangedCmds(nullptr, true));
    QVERIFY(DeviceFixture::waitFor([&] { return history->isHidden(); }));
}

// The history's setting-code button opens the sheet of the bar's own device and its changed
// commands, with no edit frame open to ask.
void TstBCodeTools::historySettingCodesOfItsDevice()
{
    QString product;
    QList<QPair<QString, QString>> commands;
    int sheets = 0;
    BCodeToolHooks hooks;
    hooks.showSettingCodes = [&](const QString &name, const QList<QPair<QString, QString>> &list) {
        ++sheets;
        product = name;
        commands = list;
    };
    setBCodeToolHooks(hooks);
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    _struResultUserDatas none;
    QVERIFY(m_device->command()->edits().setCmdValue(
        ChangedCmdInfo { "232BAD", "Baud rate", "2", "38400", 1 }, none));
    QPushButton *history = bar.button("Id_Btn_ConfigHistory");
    QVERIFY(DeviceFixture::waitFor([&] { return !history->isHidden(); }));
    bool pressed = false;
    // The click on the history button opens a modal dialog and returns only when that has closed.
    // So the dialog has to be handled from its own event loop: every 20 ms the timer looks for an
    // active modal widget with the setting-code button and presses it.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *dlg = QApplication::activeModalWidget())
            if (auto *code = dlg->findChild<QPushButton *>("btnSettingCode")) {
                pressed = true;
                code->click();
            }
    });
    poll.start();
    history->click();
    poll.stop();
    // The hook refers to this function's locals, so it is taken out before the results are
    // compared, where a failed check returns at once.
    setBCodeToolHooks(BCodeToolHooks());
    QVERIFY(pressed);
    QCOMPARE(sheets, 1);
    QCOMPARE(product, m_device->connector()->productName());
    // The pair carries the command and its raw value, "2", not the text "38400" that is shown to
    // the user.
    QCOMPARE(commands, (QList<QPair<QString, QString>>{{"232BAD", "2"}}));
}

void TstBCodeTools::cmdListsBreakLines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "C1";
    QTest::newRow("three") << 3 << "C1,C2,C3";
    // The first line takes three names and each later line five. The comma stays at the end of the
    // line before the break: nine names split 3 + 5 + 1, fourteen split 3 + 5 + 5 + 1. Exactly
    // three names end without a comma or a break.
    QTest::newRow("four") << 4 << "C1,C2,C3,\nC4";
    QTest::newRow("nine") << 9 << "C1,C2,C3,\nC4,C5,C6,C7,C8,\nC9";
    QTest::newRow("fourteen") << 14 << "C1,C2,C3,\nC4,C5,C6,C7,C8,\nC9,C10,C11,C12,C13,\nC14";
}

void TstBCodeTools::cmdListsBreakLines()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString("C%1").arg(i);
    QCOMPARE(BCodeToolsWidget::joinCmdList(names), text);
}

void TstBCodeTools::importNameFilter_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("rejected");
    // One leading @ or # is taken off; what is left must be six capital letters or digits. @ABC123
    // is kept as ABC123, while @@ABCDEF still has a mark after the first is gone and is rejected.
    QTest::newRow("plain and prefixed") << QStringList{"ABCDEF", "@ABC123", "#ZZZ999"}
                                        << QStringList{"ABCDEF", "ABC123", "ZZZ999"} << QStringList();
    // The text is rejected as a whole and not cut down to its valid first six letters, so the
    // second command behind the semicolon cannot slip through to the reader.
    QTest::newRow("a query hidden in a name") << QStringList{"ABCDEF;@FACDEF"} << QStringList()
                                              << QStringList{"ABCDEF;@FACDEF"};
    QTest::newRow("wrong length, case, marks") << QStringList{"ABCDE", "ABCDEFG", "abcdef", "@@ABCDEF", "AB^DEF", ""}
                                               << QStringList()
                                               << QStringList{"ABCDE", "ABCDEFG", "abcdef", "@@ABCDEF", "AB^DEF", ""};
    // Both spellings come down to ABCDEF. The repeat is dropped silently: it is neither kept twice
    // nor listed as rejected.
    QTest::newRow("repeats asked once") << QStringList{"ABCDEF", "#ABCDEF"} << QStringList{"ABCDEF"} << QStringList();
}

void TstBCodeTools::importNameFilter()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, rejected);
    QStringList out;
    // This call also fills the list compared in the next line, so the two checks must stay in this
    // order. Rejected names keep their spelling, marks included, for the message to the user.
    QCOMPARE(BCodeToolsWidget::filterImportNames(names, &out), kept);
    QCOMPARE(out, rejected);
}

void TstBCodeTools::exportReadBackAndImported()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    // Given without a suffix on purpose; from here on the test works with path + ".xml".
    const QString path = m_dir.filePath("export");
    chooseFiles({path});
    bar.button("Id_Btn_ExportCfg")->click();
    QVERIFY(waitToast());
    QCOMPARE(MainFrame::toastCalls().first().text, tr_("#IDS_ExportConfig_Success"));
    // The suffix is added.
    QVERIFY(QFile::exists(path + ".xml"));
    // Two parsers other than Qt's read the file, so an error shared by Qt's writer and reader
    // would still show. xmllint and python3 must be on the search path: waitForFinished returns
    // false when a program does not start.
    QProcess lint;
    lint.start("xmllint", {"--noout", path + ".xml"});
    QVERIFY(lint.waitForFinished(10000));
    QCOMPARE(lint.exitCode(), 0);
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, xml.etree.ElementTree as E\n"
                             "r = E.parse(sys.argv[1]).getroot()\n"
                             "names = [c.get('CommandName') for c in r.iter('Command')]\n"
                             "print(r.tag, r.get('DeviceType'), ','.join(sorted(set(names))))",
                             path + ".xml"});
    QVERIFY(python.waitForFinished(10000));
    // Brought into the same form as the script's output, which is a sorted set: repeats removed,
    // then sorted. The size check keeps an empty list from matching an empty export.
    QStringList exported = m_device->command()->settingsFile().exportCmds();
    exported.removeDuplicates();
    exported.sort();
    QVERIFY(exported.size() > 5);
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
             QString("Quorbix %1 %2").arg(m_device->connector()->productName(), exported.join(",")));
    // The folder is kept for the next dialog.
    QCOMPARE(BCodeToolsWidget::startFolder(), QFileInfo(path + ".xml").canonicalPath());

    // The toast of the export is still in the list. Without clearing it, the wait after the import
    // would end at once and the export's text would be compared.
    MainFrame::clearToastCalls();
    BoxAnswers boxes;
    chooseFiles({path + ".xml"});
    bar.button("Id_Btn_ImportCfg")->click();
    QVERIFY(waitToast());
    QCOMPARE(MainFrame::toastCalls().first().text, tr_("#IDS_ImportConfig_Success"));
    // A file of this very reader brings no question: its type matches and its names are all known.
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join("|")));
}

void TstBCodeTools::exportNames_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("model and serial") << "VX-2000" << "SN0042" << "VX-2000_SN0042_20261218.xml";
    QTest::newRow("no serial") << "VX-2000" << "" << "VX-2000_20261218.xml";
    // Device texts never lead the file elsewhere.
    QTest::newRow("path characters") << "../VX 2000" << "a/b\\c:d" << "-VX-2000_a-b-c-d_20261218.xml";
    QTest::newRow("leading dots") << "..hidden" << "S1" << "hidden_S1_20261218.xml";
}

void TstBCodeTools::exportNames()
{
    QFETCH(QString, model);
    QFETCH(QString, serial);
    QFETCH(QString, name);
    // The date is passed in, so the result does not depend on the day of the run. In "../VX 2000"
    // the leading dots go and both the slash and the blank become dashes, giving -VX-2000. An
    // empty serial also drops its underscore.
    QCOMPARE(BCodeToolsWidget::proposedExportName(model, serial, QDate(2026, 12, 18)), name);
}

void TstBCodeTools::exportProposesNameInLastFolder()
{
    // A user without a documents folder yet: the dialog would take its path for a file name.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // The export test before this one has stored a folder. Without removing it, that folder would
    // be proposed and not the documents folder.
    VXSettings::instance()->remove(QStringLiteral("EXPORT"), QStringLiteral("folder"));
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    QStringList starts;
    QString answer;
    // Records the path each dialog starts with and answers with the current value of answer; empty
    // means the user cancelled. It holds references to locals, so it is cleared at the end.
    VXUIHelper::setDialogHook([&](const QString &, const QString &start) {
        starts << start;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    const QString name = QString("%1_%2_%3.xml")
                             .arg(m_device->connector()->productName(),
                                  m_device->connector()->deviceInfo("Serial Number"),
                                  QDate::currentDate().toString("yyyyMMdd"));
    QVERIFY(!m_device->connector()->deviceInfo("Serial Number").isEmpty());
    bar.button("Id_Btn_ExportCfg")->click();
    const QString documents = home.path() + "/Documents";
    QCOMPARE(starts.value(0), documents + "/" + name);
    // The folder has been made by opening the dialog, although the dialog was cancelled.
    QVERIFY(QFileInfo(documents).isDir());

    // The folder of the last export is proposed next, with the same name.
    answer = m_dir.filePath("kept.xml");
    bar.button("Id_Btn_ExportCfg")->click();
    QVERIFY(waitToast());
    QVERIFY(QFile::exists(answer));
    // Cancelling must leave the kept folder as it is. The indexes in starts count the dialogs: 0
    // cancelled, 1 the real export, 2 this one, 3 after the folder has gone.
    answer.clear();
    bar.button("Id_Btn_ExportCfg")->click();
    QCOMPARE(starts.value(2), QFileInfo(m_dir.path()).canonicalFilePath() + "/" + name);
    // A kept folder that went away falls back to the documents.
    QTemporaryDir gone;
    VXSettings::instance()->setValue(QStringLiteral("folder"), gone.path() + "/x", QStringLiteral("EXPORT"));
    bar.button("Id_Btn_ExportCfg")->click();
    QCOMPARE(starts.value(3), documents + "/" + name);
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    qputenv("HOME", oldHome);
}

void TstBCodeTools::importAsksNothingOfTheDeviceForBadNames()
{
    // 777 serves as a marker. A factory default sets SCNDLY to 500, as the "factory" row of
    // defaultCommands shows, so finding 777 afterwards means that no FACDEF took effect.
    QVERIFY(m_device->setAnswer("*", "SCNDLY", "777"));
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    const QString file = writeSettings(m_device->connector()->productName(),
                                       {{"ABCDEF;@FACDEF", "1"}, {"ZZZ999", "1"}, {"SCNTMO", "3000"}});
    BoxAnswers boxes;
    chooseFiles({file});
    m_device->clearFrames();
    bar.button("Id_Btn_ImportCfg")->click();
    QVERIFY2(DeviceFixture::waitFor([&] { return boxes.texts.size() >= 2; }),
             qPrintable(boxes.texts.join("|") + " toasts: " + toastTexts().join("|")));
    const QString all = sentCommands(*m_device).join(",");
    QVERIFY2(!all.contains("FACDE"), qPrintable(all));
    // ZZZ999 has the right form and is sent; the filter judges only the form of a name. That the
    // command is unknown comes out of the reader's answer, hence the two separate boxes.
    QVERIFY2(all.contains("ZZZ999"), qPrintable(all));
    QCOMPARE(m_device->storedState().value("SCNDLY").toString(), QString("777"));
    // The unknown command is listed, the bad name among the failed ones, both as text.
    QVERIFY2(boxes.texts.at(0).contains("ZZZ999"), qPrintable(boxes.texts.at(0)));
    QVERIFY2(boxes.texts.at(1).contains("ABCDEF;@FACDEF"), qPrintable(boxes.texts.at(1)));
    QVERIFY(MainFrame::toastCalls().isEmpty());
    QVERIFY(m_device->setAnswer("*", "SCNDLY", "500"));
}

void TstBCodeTools::foreignFileAsksAndCancelLeavesDevice()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    const QString file = writeSettings("VXS-OTHER9", {{"SCNTMO", "1234"}});
    BoxAnswers boxes(false);
    chooseFiles({file});
    m_device->clearFrames();
    bar.button("Id_Btn_ImportCfg")->click();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(), WMessageBox::messageMarkup(tr_("#IDS_ImportConfig_Unmatch_Tips"), false));
    // The question comes within the click, but a command sent in spite of the cancel would reach
    // the fake a little later. The pause gives it time to show up.
    QTest::qWait(100);
    QVERIFY(sentCommands(*m_device).isEmpty());
    QVERIFY(MainFrame::toastCalls().isEmpty());
}

void TstBCodeTools::fileDialogOfTwoOrNoneDoesNothing()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    // None is a cancelled dialog. Two files are refused as well, for both export and import, and
    // the export must not write to the first of them.
    for (const QStringList &files : {QStringList(), QStringList{m_dir.filePath("a.xml"), m_dir.filePath("b.xml")}}) {
        chooseFiles(files);
        bar.button("Id_Btn_ExportCfg")->click();
        bar.button("Id_Btn_ImportCfg")->click();
    }
    QTest::qWait(50);
    QVERIFY(MainFrame::toastCalls().isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath("a.xml")));
}

void TstBCodeTools::defaultCommands_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("scndlyStored");
    QTest::addColumn<QString>("question");
    const QString done = tr_("#ID_FRDTEXT_DEFAULT_ERROR_RETURN");
    const QString failed = tr_("#IDS_DefaultCmd_Failed");
    // Each row starts with SCNDLY at 900. Only an accepted factory default brings back 500; a
    // refused command, an INC command or a save of the custom defaults leaves 900.
    QTest::newRow("factory") << "OnMenuActionTriggeredDefaultFactory" << "" << done << "500" << "#ID_FRDTEXT_DEFAULT_FACTORY_INFO1";
    QTest::newRow("factory refused") << "OnMenuActionTriggeredDefaultFactory" << "FACDEF nak" << failed << "900" << "#ID_FRDTEXT_DEFAULT_FACTORY_INFO1";
    // Relies on there being no custom defaults on the shared reader yet, so it has to stay before
    // the rows that save them.
    QTest::newRow("load custom, none saved") << "OnMenuActionTriggeredDefaultLoadCustom" << "" << failed << "900" << "#ID_FRDTEXT_DEFAULT_LOAD_CUSTOM_INFO1";
    QTest::newRow("INC refused") << "OnMenuActionTriggeredINCFMC" << "INCFMC nak" << failed << "900" << "#ID_FRDTEXT_INC_ERROR_RETURN";
    QTest::newRow("INC") << "OnMenuActionTriggeredINCFOT" << "" << done << "900" << "#ID_FRDTEXT_INC_ERROR_RETURN";
    QTest::newRow("save custom") << "OnMenuActionTriggeredDefaultSaveCustom" << "" << tr_("#ID_CUSTOM_SAVE_OK") << "900" << "#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM_INFO1";
    QTest::newRow("save custom refused") << "OnMenuActionTriggeredDefaultSaveCustom" << "CUSSAV nak"
                                         << tr_("#ID_CUSTOM_SAVE_ERROR") << "900" << "#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM_INFO1";
}

void TstBCodeTools::defaultCommands()
{
    QFETCH(QString, slot);
    QFETCH(QString, script);
    QFETCH(QString, toast);
    QFETCH(QString, scndlyStored);
    QFETCH(QString, question);
    QVERIFY(m_device->setAnswer("*", "SCNDLY", "900"));
    // The script column holds a command and its answer, parted by a blank: "FACDEF nak" makes the
    // fake answer FACDEF with nak. An empty one leaves the fake to its normal answers.
    if (!script.isEmpty())
        QVERIFY(m_device->script(script.section(' ', 0, 0), {script.section(' ', 1)}));
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    BoxAnswers boxes;
    // Calls the menu entry's slot by name, without opening the menu. invokeMethod returns false
    // when there is no such slot, so renaming one fails here and not silently.
    QVERIFY(QMetaObject::invokeMethod(&bar, slot.toLatin1().constData()));
    QVERIFY(waitToast());
    QCOMPARE(MainFrame::toastCalls().first().text, toast);
    QCOMPARE(MainFrame::toastCalls().first().durationMs, 2000);
    QCOMPARE(m_device->storedState().value("SCNDLY").toString(), scndlyStored);
    // Each one asks first, with its question and translated buttons.
    QCOMPARE(boxes.texts, QStringList{WMessageBox::messageMarkup(tr_(question), false)});
    QCOMPARE(boxes.buttons, QStringList{tr_("#IDS_OK|Cancel")});
    QVERIFY(m_device->setAnswer("*", "SCNDLY", "500"));
}

void TstBCodeTools::declinedDefaultSendsNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("command");
    QTest::newRow("factory") << "OnMenuActionTriggeredDefaultFactory" << "FACDEF";
    QTest::newRow("load custom") << "OnMenuActionTriggeredDefaultLoadCustom" << "CUSDEF";
    QTest::newRow("save custom") << "OnMenuActionTriggeredDefaultSaveCustom" << "CUSSAV";
    QTest::newRow("image settings") << "OnMenuActionTriggeredINCFMC" << "INCFMC";
}

void TstBCodeTools::declinedDefaultSendsNothing()
{
    QFETCH(QString, slot);
    QFETCH(QString, command);
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    BoxAnswers boxes(false);
    QVERIFY(QMetaObject::invokeMethod(&bar, slot.toLatin1().constData()));
    QCOMPARE(boxes.texts.size(), 1);
    // Gives a command sent despite the refusal time to arrive. Only this row's command must be
    // missing; other traffic on the shared connection is allowed.
    QTest::qWait(100);
    const QString sent = sentCommands(*m_device).join(",");
    QVERIFY2(!sent.contains(command), qPrintable(sent));
    QVERIFY(MainFrame::toastCalls().isEmpty());
}

void TstBCodeTools::saveToDevice()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    // Nothing pending: nothing happens.
    bar.button("Id_Btn_SaveToDevice")->click();
    QTest::qWait(50);
    QVERIFY(MainFrame::toastCalls().isEmpty());
    _struResultUserDatas none;
    QVERIFY(m_device->command()->edits().setCmdValue(
        ChangedCmdInfo { "232BAD", "Baud rate", "2", "38400", 1 }, none));
    // The journal may fill only after setCmdValue has returned. Pressing save before that would
    // find nothing pending and do nothing, as the first part of this test shows, and the wait for
    // the toast would fail.
    QVERIFY(DeviceFixture::waitFor(
        [&] { return !m_device->command()->journal().changedCmds().isEmpty(); }));
    BoxAnswers boxes;
    bar.button("Id_Btn_SaveToDevice")->click();
    QVERIFY(waitToast());
    QCOMPARE(MainFrame::toastCalls().first().text, tr_("#IDS_SaveChangedCmds_Success"));
    // The value is looked up in the reader's stored state, since a value merely in use would be
    // lost at a restart. The journal must be empty too, or the edit would still count as pending.
    QCOMPARE(m_device->storedState().value("232BAD").toString(), QString("2"));
    QVERIFY(m_device->command()->journal().changedCmds().isEmpty());
    // Puts the old value back on the fake, then lets the host read it again, so that both sides
    // agree for the next test.
    QVERIFY(m_device->setAnswer("*", "232BAD", "4"));
    QVERIFY(m_device->resync());
}

void TstBCodeTools::failedSaveWithInterfaceSwitch()
{
    BCodeToolsWidget bar;
    QVERIFY(bar.init(cmd()));
    _struResultUserDatas none;
    QVERIFY(m_device->command()->edits().setCmdValue(
        ChangedCmdInfo { "KBWCDM", "Keyboard code mode", "1", "On", 1 }, none));
    QVERIFY(DeviceFixture::waitFor(
        [&] { return !m_device->command()->journal().changedCmds().isEmpty(); }));
    // Scripted only once the edit is in the journal, so that the refusal meets the save and not
    // the edit before it.
    QVERIFY(m_device->script("KBWCDM", {"nak"}));
    BoxAnswers boxes;
    bar.button("Id_Btn_SaveToDevice")->click();
    QVERIFY(waitToast());
    // Asked first; then not reported as a success.
    QCOMPARE(boxes.texts.size(), 1);
    // The refused save gets the message for an interface switch in place of the success text. What
    // is still pending is taken back by cleanup().
    QCOMPARE(MainFrame::toastCalls().first().text, tr_("#IDS_SaveChangedCmds_InterfaceSwitching"));
}

VX_TEST_MAIN(TstBCodeTools)
#include "tst_bcodetools.moc"
