// The compare dialog against the fake reader over TCP and the offline device: both pages,
// the row filter and colours, settings files (good and crafted), the query of file-only
// commands and the take-over of reference values.
#include "../common/mainwindowtest.h"
#include "comparewidget.h"
#include "configlib.h"
#include "devicefixture.h"
#include "bcodeeditframe.h"
#include "mainframe.h"
#include "tabwidgetex.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicequeue.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

struct Row
{
    QString cmd, reference, current;
    QColor colour;
    QString title;
};

QList<Row> rows(CompareBaseWidget *page)
{
    QList<Row> out;
    QTableWidget *t = page->table();
    for (int r = 0; r < t->rowCount(); ++r)
        out.append({t->item(r, 1)->data(Qt::UserRole).toString(), t->item(r, 2)->text(), t->item(r, 3)->text(),
                    t->item(r, 2)->background().color(), t->item(r, 1)->text()});
    return out;
}

Row rowOf(CompareBaseWidget *page, const QString &cmd)
{
    for (const Row &r : rows(page))
        if (r.cmd == cmd)
            return r;
    return {};
}

// Everything a row shows and holds: the box's state and tip, each item's texts, colour,
// alignment and data.
QStringList cells(CompareBaseWidget *page)
{
    QStringList out;
    QTableWidget *t = page->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        auto *box = qobject_cast<QCheckBox *>(t->cellWidget(r, 0));
        QString row = box ? QStringLiteral("box %1 %2|").arg(int(box->checkState())).arg(box->toolTip())
                          : QStringLiteral("no box|");
        for (int c = 1; c < t->columnCount(); ++c) {
            const QTableWidgetItem *i = t->item(r, c);
            row += i ? QStringLiteral("%1/%2/%3/%4/%5/%6|")
                           .arg(i->text(), i->toolTip(), i->background().color().name())
                           .arg(i->textAlignment())
                           .arg(i->data(Qt::UserRole).toString(), i->data(Qt::UserRole + 1).toString())
                     : QStringLiteral("none|");
        }
        out.append(row);
    }
    return out;
}

void check(CompareBaseWidget *page, const QString &cmd)
{
    QTableWidget *t = page->table();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 1)->data(Qt::UserRole).toString() == cmd)
            qobject_cast<QCheckBox *>(t->cellWidget(r, 0))->setChecked(true);
}

// Answers the next message box with its first button and keeps its text. It stops when it
// goes: one left running would answer a later test's box and write into freed memory.
struct MessageAnswer {
    QString text;
    QTimer timer;
};

std::unique_ptr<MessageAnswer> answerNextMessage()
{
    auto answer = std::make_unique<MessageAnswer>();
    MessageAnswer *a = answer.get();
    QObject::connect(&a->timer, &QTimer::timeout, [a] {
        if (auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget())) {
            a->text = box->messageLabel()->text();
            box->accept();
            a->timer.stop();
        }
    });
    a->timer.start(20);
    return answer;
}

} // namespace

class TstCompareDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void filterAndColour_data();
    void filterAndColour();
    void refreshedAsFresh();
    void optionTextsColourButNotFilter();
    void readerLabelsOnBothSides_data();
    void readerLabelsOnBothSides();
    void shownAsThePageShows_data();
    void shownAsThePageShows();
    void configLibsCompareCanonical();
    void fileRowsAndEnquiry();
    void takeOverSplit();
    void equalRowsAreNotTaken();
    void craftedFiles_data();
    void craftedFiles();
    void craftedNamesNeverReachTheDevice();
    void closedWhileQuerying();
    void goneCommandObject();
    // Last: its own logged-in device leaves with every other.
    void offlineDevice();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    void browse(CompareXmlWidget *page, const QString &path);
    DeviceFixture *m_device = nullptr;
    QTemporaryDir m_tmp;
};

void TstCompareDialog::initTestCase()
{
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

// The fixture owns the fake reader process and the connection; a leak check sees both.
void TstCompareDialog::cleanupTestCase()
{
    delete m_device;
    m_device = nullptr;
}

void TstCompareDialog::init()
{
    MainFrame::clearToastCalls();
    if (VXDeviceCommand *cmd = m_device->command())
        cmd->journal().clearChangedCmds();
}

void TstCompareDialog::cleanup()
{
    VXUIHelper::setDialogHook({});
    if (m_device->connector())
        m_device->fake().control("delay 0");
}

QString TstCompareDialog::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_tmp.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void TstCompareDialog::browse(CompareXmlWidget *page, const QString &path)
{
    VXUIHelper::setDialogHook([path](const QString &kind, const QString &) {
        return kind == "openfile" ? QStringList{path} : QStringList();
    });
    page->findChild<QPushButton *>("btnBrowse")->click();
}

void TstCompareDialog::filterAndColour_data()
{
    QTest::addColumn<bool>("matched");
    QTest::addColumn<bool>("unmatched");
    QTest::addColumn<int>("expected"); // -1 every row, -2 only the changed one, -3 all but it
    // The boxes narrow the list; as the dialog opens neither is ticked and every row shows.
    QTest::newRow("both clear: every row") << false << false << -1;
    QTest::newRow("both: every row") << true << true << -1;
    QTest::newRow("unmatched only") << false << true << -2;
    QTest::newRow("matched only") << true << false << -3;
}

void TstCompareDialog::filterAndColour()
{
    QFETCH(bool, matched);
    QFETCH(bool, unmatched);
    QFETCH(int, expected);
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "2"));
    QVERIFY(m_device->resync());
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareDefaultWidget *page = dlg.defaultPage();
    QCOMPARE(dlg.tabs()->currentWidget(), dlg.filePage());
    QVERIFY(!page->showMatchedBox()->isChecked() && !page->showUnmatchedBox()->isChecked());
    page->refreshTable();
    QCOMPARE(page->table()->rowCount(), page->comparedCommands().size());
    if (matched)
        page->showMatchedBox()->click();
    if (unmatched)
        page->showUnmatchedBox()->click();
    const int all = page->comparedCommands().size();
    QVERIFY(all > 20);
    const QList<Row> listed = rows(page);
    if (expected == 0)
        QCOMPARE(listed.size(), 0);
    if (expected == -1)
        QCOMPARE(listed.size(), all);
    if (expected == -2) {
        QCOMPARE(listed.size(), 1);
        // Option texts, the unequal colour.
        QCOMPARE(listed.first().cmd, QString("BEPVOL"));
        QCOMPARE(listed.first().reference, QString("Low"));
        QCOMPARE(listed.first().current, QString("High"));
        QCOMPARE(listed.first().colour, QColor(234, 177, 119));
        QCOMPARE(page->table()->item(0, 1)->text(), QString("Beeper volume (BEPVOL)"));
    }
    if (expected == -3) {
        QCOMPARE(listed.size(), all - 1);
        for (const Row &r : listed)
            QCOMPARE(r.colour, QColor(240, 240, 240));
    }
    // Commands are listed in name order and loaded once.
    for (int i = 1; i < listed.size(); ++i)
        QVERIFY(listed.at(i - 1).cmd < listed.at(i).cmd);
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "1"));
    QVERIFY(m_device->resync());
}

// A page refreshed after ticks, a selection and filter changes shows what a page refreshed
// for the first time shows: no tick kept, no row selected, every cell alike.
void TstCompareDialog::refreshedAsFresh()
{
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "2"));
    QVERIFY(m_device->resync());
    CompareWidget used{QPointer<VXDeviceCommand>(m_device->command())};
    CompareDefaultWidget *page = used.defaultPage();
    page->refreshTable();
    QVERIFY(page->table()->rowCount() > 20);
    check(page, "BEPVOL");
    page->table()->selectRow(3);
    page->showUnmatchedBox()->click();
    QCOMPARE(page->table()->rowCount(), 1);
    check(page, "BEPVOL");
    page->showUnmatchedBox()->click();
    check(page, "BEPVOL");
    page->table()->selectRow(0);
    page->refreshTable();

    CompareWidget fresh{QPointer<VXDeviceCommand>(m_device->command())};
    fresh.defaultPage()->refreshTable();
    const QStringList expected = cells(fresh.defaultPage());
    QCOMPARE(cells(page), expected);
    QVERIFY(page->table()->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(!page->table()->currentIndex().isValid());

    // Select all: every box ticked, on this refresh and the next, as on a fresh page.
    page->selectAllBox()->click();
    fresh.defaultPage()->selectAllBox()->click();
    page->showMatchedBox()->click();
    page->showMatchedBox()->click();
    fresh.defaultPage()->refreshTable();
    QCOMPARE(cells(page), cells(fresh.defaultPage()));
    QVERIFY(cells(page).first().startsWith(QStringLiteral("box 2 ")));
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "1"));
    QVERIFY(m_device->resync());
}

void TstCompareDialog::optionTextsColourButNotFilter()
{
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "2"));
    QVERIFY(m_device->resync());
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareDefaultWidget *page = dlg.defaultPage();
    VXPageItem item;
    item.cmd = "BEPVOL";
    item.displayName = "Beeper";
    item.stringList = "1:Loud|2:Loud";
    page->setCommands({{"BEPVOL", item}}, {});
    page->showUnmatchedBox()->click();
    const QList<Row> listed = rows(page);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().reference, QString("Loud"));
    QCOMPARE(listed.first().colour, QColor(240, 240, 240));
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "1"));
    QVERIFY(m_device->resync());
}

// A page that leaves the labels to the reader: both columns show the reader's labels, in
// whichever form its range answer gives them.
void TstCompareDialog::readerLabelsOnBothSides_data()
{
    QTest::addColumn<QString>("range");
    QTest::newRow("labels") << "0:Off|1:On";
    QTest::newRow("labels after a range") << "0-1_0:Off|1:On";
    QTest::newRow("label first") << "Off:0|On:1";
}

void TstCompareDialog::readerLabelsOnBothSides()
{
    QFETCH(QString, range);
    QVERIFY(m_device->setAnswer("^", "ILLENA", range));
    QVERIFY(m_device->setAnswer("&", "ILLENA", "0"));
    QVERIFY(m_device->setAnswer("*", "ILLENA", "1"));
    QVERIFY(m_device->resync());
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareDefaultWidget *page = dlg.defaultPage();
    VXPageItem item;
    item.cmd = "ILLENA";
    item.displayName = "Illumination";
    page->setCommands({{"ILLENA", item}}, {});
    page->showUnmatchedBox()->click();
    const Row r = rowOf(page, "ILLENA");
    QCOMPARE(r.reference, QString("Off"));
    QCOMPARE(r.current, QString("On"));
    QVERIFY(m_device->setAnswer("^", "ILLENA", "0:Off|1:On"));
    QVERIFY(m_device->setAnswer("&", "ILLENA", "1"));
    QVERIFY(m_device->resync());
}

// Each value is named as its page names it: the page's own options (a value they lack is
// "unknown", never a reader's label of another), a text kept as hex as the text, and a
// catalogue command the reader does not know not at all.
void TstCompareDialog::shownAsThePageShows_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("range"); // the reader's "^" answer; empty: as the table has it
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // empty: no row
    QTest::newRow("not among the page's options") << "232STP" << "0:1|1:2" << "0" << "0 (unknown)";
    QTest::newRow("the reader labels it, the page does not") << "232BAD" << "0:9600|8:115200" << "8" << "8 (unknown)";
    QTest::newRow("the page's option") << "232BAD" << "" << "4" << "115200";
    QTest::newRow("hex text") << "NGRSET" << "" << "4E47" << "NG";
    QTest::newRow("unknown to the reader") << "KBWPOR" << "" << "" << "";
}

void TstCompareDialog::shownAsThePageShows()
{
    QFETCH(QString, cmd);
    QFETCH(QString, range);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    if (!range.isEmpty())
        QVERIFY(m_device->setAnswer("^", cmd, range));
    if (value.isEmpty()) {
        for (const char *list : {"*", "^", "&"})
            QVERIFY(m_device->setAnswer(list, cmd, "", DataResultEnq));
    } else {
        QVERIFY(m_device->setAnswer("*", cmd, value));
    }
    QVERIFY(m_device->resync());
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareDefaultWidget *page = dlg.defaultPage();
    page->refreshTable();
    const Row r = rowOf(page, cmd);
    if (shown.isEmpty()) {
        QCOMPARE(r.cmd, QString());
    } else {
        QCOMPARE(r.cmd, cmd);
        QCOMPARE(r.current, shown);
    }
    // Back to the table's own answers for the next rows.
    QVERIFY(m_device->setAnswer("*", "232STP", "1"));
    QVERIFY(m_device->setAnswer("^", "232STP", "1:1 bit|2:2 bits"));
    QVERIFY(m_device->setAnswer("*", "232BAD", "4"));
    QVERIFY(m_device->setAnswer("^", "232BAD", "0:9600|1:19200|2:38400|3:57600|4:115200"));
    QVERIFY(m_device->setAnswer("*", "NGRSET", "4E47"));
    QVERIFY(m_device->setAnswer("*", "KBWPOR", "0"));
    QVERIFY(m_device->setAnswer("^", "KBWPOR", "0:USB|1:PS2"));
    QVERIFY(m_device->setAnswer("&", "KBWPOR", "0"));
    QVERIFY(m_device->resync());
}

void TstCompareDialog::configLibsCompareCanonical()
{
    VXDeviceCommand *cmd = m_device->command();
    QVERIFY(cmd->capabilities().isSupportMPCADD());
    ConfigLib lib{QPointer<VXDeviceCommand>(cmd)};
    QVERIFY(lib.setValue("_Name", "Line A", false));
    QVERIFY(lib.setValue("_Enable", "1", false));
    const QByteArray block = lib.toBlock();
    QVERIFY(!block.isEmpty());
    QVERIFY(m_device->setAnswer("*", "MPCADD", QString::fromLatin1(block)));
    QVERIFY(m_device->resync());
    {
        CompareWidget dlg{QPointer<VXDeviceCommand>(cmd)};
        CompareXmlWidget *page = dlg.filePage();
        // The same library written in lower case and with an empty block: equal once canonical.
        const QString path = writeFile("mpc.xml", "<Quorbix DeviceType=\"x\"><Command CommandName=\"MPCADD\" Value=\""
                                                      + block.toLower() + "||\"/></Quorbix>");
        page->showMatchedBox()->click();
        browse(page, path);
        QVERIFY(page->comparedCommands().contains("MPCADD"));
        QVERIFY(page->comparedCommands().contains("CADMRI"));
        const Row r = rowOf(page, "MPCADD");
        QCOMPARE(r.cmd, QString("MPCADD"));
        QCOMPARE(r.colour, QColor(240, 240, 240));
        QCOMPARE(page->table()->findItems("Configuration", Qt::MatchStartsWith).isEmpty(), false);
    }
    QVERIFY(m_device->setAnswer("*", "MPCADD", ""));
    QVERIFY(m_device->resync());
}

void TstCompareDialog::fileRowsAndEnquiry()
{
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareXmlWidget *page = dlg.filePage();
    page->refreshTable(); // no file yet
    QCOMPARE(MainFrame::toastCalls().value(0).text, QString("Choose a settings file first"));
    QCOMPARE(MainFrame::toastCalls().value(0).durationMs, 1000);
    page->showMatchedBox()->click();
    page->showUnmatchedBox()->click();
    // Six commands no page and no device knows, one the device knows (QRYPDN), one of the pages.
    QByteArray xml = "<Qourbix DeviceType=\"VXS-HR20\"><Group>";
    for (const char *c : {"ZZZAA1", "ZZZAA2", "ZZZAA3", "ZZZAA4", "ZZZAA5", "ZZZAA6"})
        xml += QByteArray("<Command CommandName=\"") + c + "\" Value=\"1\"/>";
    xml += "</Group><Command CommandName=\"QRYPDN\" Value=\"Other\"/><Command CommandName=\"BEPVOL\" Value=\"2\"/>"
           "<Command CommandName=\"BEPVOL\" Value=\"0\"/><Command CommandName=\"\" Value=\"9\"/></Qourbix>";
    const auto message = answerNextMessage();
    m_device->clearFrames();
    browse(page, writeFile("six.xml", xml));
    QCOMPARE(page->pathEdit()->text(), m_tmp.path() + "/six.xml");
    QTRY_VERIFY(!message->text.isEmpty());
    QVERIFY2(message->text.contains("6"), qPrintable(message->text));
    QVERIFY2(message->text.contains("ZZZAA1,ZZZAA2,ZZZAA3<br>,ZZZAA4,ZZZAA5,ZZZAA6")
                 || message->text.contains("ZZZAA1,ZZZAA2,ZZZAA3\n,ZZZAA4,ZZZAA5,ZZZAA6"),
             qPrintable(message->text));
    QCOMPARE(CompareXmlWidget::joinUnknownNames({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}),
             QString("A,B,C\n,D,E,F,G,H\n,I,J"));
    // Only the file-only commands were asked for.
    QStringList asked;
    for (const DeviceFrame &f : m_device->frames())
        asked += f.commands;
    QVERIFY(asked.contains("QRYPDN") && asked.contains("ZZZAA1") && !asked.contains("BEPVOL"));
    page->refreshTable();
    const Row pdn = rowOf(page, "QRYPDN");
    QCOMPARE(pdn.reference, QString("Other"));
    QCOMPARE(pdn.current, QString("VX-2000")); // the device's answer
    QCOMPARE(page->table()->item(0, 1)->text().isEmpty(), false);
    const Row unknown = rowOf(page, "ZZZAA1");
    QCOMPARE(unknown.current, QString());
    // A command without a name of its own is named once; a named one by name and command.
    QCOMPARE(unknown.title, QString("ZZZAA1"));
    QCOMPARE(rowOf(page, "BEPVOL").title, QString("Beeper volume (BEPVOL)"));
    // The later entry of a command wins; a page command shows the model's value.
    const Row bep = rowOf(page, "BEPVOL");
    QCOMPARE(bep.reference, QString("Off"));
    QCOMPARE(bep.current, QString("Low"));
}

void TstCompareDialog::takeOverSplit()
{
    // The live barcode frame of the device hears the stream mode the take-over switches on.
    BCodeEditFrame frame;
    QVERIFY(frame.init(m_device->deviceId(), QVariant()));
    QVERIFY(frame.configLibButton());
    QSignalSpy streamModes(&frame, &BCodeEditFrame::OnSignalConfigLibStreamMode);
    VXDeviceCommand *cmd = m_device->command();
    CompareWidget dlg{QPointer<VXDeviceCommand>(cmd)};
    CompareXmlWidget *page = dlg.filePage();
    page->showUnmatchedBox()->click();
    const QString xml = QString("<Quorbix><Command CommandName=\"BEPVOL\" Value=\"2\"/>"
                                "<Command CommandName=\"INTERF\" Value=\"1\"/>"
                                "<Command CommandName=\"IPPOPM\" Value=\"1\"/>"
                                "<Command CommandName=\"ILLENA\" Value=\"0\"/></Quorbix>");
    const auto message = answerNextMessage();
    browse(page, writeFile("take.xml", xml.toUtf8()));
    // IPPOPM is a page setting: its row shows the model's value.
    QTRY_COMPARE(rowOf(page, "IPPOPM").current.isEmpty(), false);
    page->refreshTable();
    for (const QString &c : {"BEPVOL", "INTERF", "IPPOPM"})
        check(page, c);
    m_device->clearFrames();
    page->copyButton()->click();
    // Ordinary edits go out at once as "#" sets; the interface change needs a restart and is
    // only recorded.
    const auto sentNow = [&] {
        QStringList sent;
        for (const DeviceFrame &f : m_device->frames())
            sent += f.commands;
        return sent;
    };
    QTRY_VERIFY(sentNow().contains("BEPVOL") && sentNow().contains("IPPOPM"));
    const QStringList sent = sentNow();
    QVERIFY(!sent.contains("INTERF"));
    QStringList recorded;
    for (const ChangedCmdInfo &c : cmd->journal().changedCmds())
        recorded += c.cmd;
    QVERIFY2(recorded.contains("INTERF") && recorded.contains("BEPVOL"), qPrintable(recorded.join(',')));
    QVERIFY(!recorded.contains("ILLENA")); // not checked
    QCOMPARE(streamModes.count(), 1);
    QCOMPARE(streamModes.first().first().toBool(), true);
    // Taken over: the rows match now and leave the unmatched list.
    QVERIFY(rowOf(page, "BEPVOL").cmd.isEmpty());
    cmd->saveSequence().restoreChangedCmds(nullptr, true);
}

void TstCompareDialog::equalRowsAreNotTaken()
{
    VXDeviceCommand *cmd = m_device->command();
    CompareWidget dlg{QPointer<VXDeviceCommand>(cmd)};
    CompareDefaultWidget *page = dlg.defaultPage();
    page->showMatchedBox()->click();
    page->selectAllBox()->click();
    m_device->clearFrames();
    page->copyButton()->click();
    QTest::qWait(100);
    QVERIFY(m_device->frames().isEmpty());
    QVERIFY(cmd->journal().changedCmds().isEmpty());
}

void TstCompareDialog::craftedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("not XML") << QByteArray("<Quorbix><Command") << false;
    QTest::newRow("wrong root") << QByteArray("<Settings><Command CommandName=\"BEPVOL\" Value=\"2\"/></Settings>") << false;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<Quorbix/>", 13) << false;
    QTest::newRow("too large") << QByteArray("<Quorbix>") + QByteArray(17 << 20, ' ') + "</Quorbix>" << false;
    QTest::newRow("no commands") << QByteArray("<Quorbix DeviceType=\"x\"/>") << true;
    QTest::newRow("other spelling") << QByteArray("<Qourbix><Command CommandName=\"BEPVOL\"/></Qourbix>") << true;
}

void TstCompareDialog::craftedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    CompareWidget dlg{QPointer<VXDeviceCommand>(m_device->command())};
    CompareXmlWidget *page = dlg.filePage();
    page->showMatchedBox()->click();
    page->showUnmatchedBox()->click();
    browse(page, writeFile("good.xml", "<Quorbix><Command CommandName=\"BEPVOL\" Value=\"2\"/></Quorbix>"));
    const int listed = page->table()->rowCount();
    QVERIFY(listed > 1);
    MainFrame::clearToastCalls();
    browse(page, writeFile("crafted.xml", bytes));
    if (accepted) {
        for (const MainFrame::ToastCall &c : MainFrame::toastCalls())
            QVERIFY(c.text != "The file could not be read");
        QCOMPARE(page->pathEdit()->text(), m_tmp.path() + "/crafted.xml");
        return;
    }
    QCOMPARE(MainFrame::toastCalls().value(0).text, QString("The file could not be read"));
    QCOMPARE(MainFrame::toastCalls().value(0).durationMs, 3000);
    // The path and table stay; the values are gone, so the next refresh finds no file.
    QCOMPARE(page->pathEdit()->text(), m_tmp.path() + "/good.xml");
    QCOMPARE(page->table()->rowCount(), listed);
    QVERIFY(page->fileValues().isEmpty());
    page->refreshTable();
    QCOMPARE(page->table()->rowCount(), 0);
}

void TstCompareDialog::craftedNamesNeverReachTheDevice()
{
    VXDeviceCommand *cmd = m_device->command();
    CompareWidget dlg{QPointer<VXDeviceCommand>(cmd)};
    CompareXmlWidget *page = dlg.filePage();
    page->showMatchedBox()->click();
    page->showUnmatchedBox()->click();
    // A marker value FACDEF would put back to its default.
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "0"));
    m_device->clearFrames();
    browse(page, writeFile("evil.xml", "<Quorbix>"
                                       "<Command CommandName=\"ABCDEF;@FACDEF\" Value=\"1\"/>"
                                       "<Command CommandName=\"bepvol\" Value=\"1\"/>"
                                       "<Command CommandName=\"BEP\" Value=\"1\"/>"
                                       "<Command CommandName=\"BEPVOL\" Value=\"2;@FACDEF\"/>"
                                       "<Command CommandName=\"ILLENA\" Value=\"0&#3;\"/></Quorbix>"));
    QCOMPARE(page->fileValues().keys(), (QStringList{"BEPVOL", "ILLENA"}));
    page->selectAllBox()->click();
    page->copyButton()->click();
    QTest::qWait(200);
    // No query (no file-only command) and no set: the model refuses such values.
    QVERIFY(m_device->frames().isEmpty());
    QCOMPARE(m_device->storedState().value("BEPVOL").toString(), QString("0"));
    QVERIFY(m_device->setAnswer("*", "BEPVOL", "1"));
}

void TstCompareDialog::closedWhileQuerying()
{
    QVERIFY(m_device->fake().control("delay 300"));
    auto *dlg = new CompareWidget(QPointer<VXDeviceCommand>(m_device->command()));
    browse(dlg->filePage(), writeFile("slow.xml", "<Quorbix><Command CommandName=\"QRYPDN\" Value=\"x\"/></Quorbix>"));
    delete dlg; // while the job waits for the device
    QTest::qWait(600);
    QVERIFY(m_device->fake().control("delay 0"));
    // The command thread is still fine.
    QByteArray value;
    QCOMPARE(m_device->command()->queue().sendCommand(DataProtocolShort, "@QRYPDN", value),
        DataResultAck);
}

void TstCompareDialog::offlineDevice()
{
    DeviceFixture offline;
    QVERIFY(offline.start(DeviceFixture::Offline));
    CompareWidget dlg{QPointer<VXDeviceCommand>(offline.command())};
    CompareDefaultWidget *page = dlg.defaultPage();
    page->showMatchedBox()->click();
    page->showUnmatchedBox()->click();
    QVERIFY(page->table()->rowCount() > 20);
    browse(dlg.filePage(), QStringLiteral(VX_SOURCE_DIR "/data/samples/settings/VXS-HR20-settings.xml"));
    CompareXmlWidget *file = dlg.filePage();
    file->showUnmatchedBox()->click();
    QStringList changed;
    for (const Row &r : rows(file))
        changed += r.cmd;
    QVERIFY2(changed.contains("BEPVOL") && changed.contains("ILLENA") && changed.contains("IMGEXP")
                 && changed.contains("AUXTON") && changed.contains("LEDDIM"),
             qPrintable(changed.join(',')));
    // The data formats' text form was turned into the device form.
    QVERIFY(file->fileValues().value("DFMADD").startsWith("069999999999F5"));
    QVERIFY(!file->fileValues().value("DFMADD").contains("Data Format"));
}

void TstCompareDialog::goneCommandObject()
{
    auto *cmd = new VXDeviceCommand(QPointer<VXDeviceConnector>());
    CompareWidget dlg{QPointer<VXDeviceCommand>(cmd)};
    delete cmd;
    dlg.defaultPage()->showMatchedBox()->click();
    QCOMPARE(dlg.defaultPage()->table()->rowCount(), 0);
    dlg.defaultPage()->copyButton()->click(); // nothing happens
}

MW_TEST_MAIN(TstCompareDialog)
#include "tst_comparedialog.moc"
