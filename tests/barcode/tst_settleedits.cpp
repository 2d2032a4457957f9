// A value typed into a reader's page and then, without Return or Tab, an action that asks about
// the pending changes or leaves the page: the reader gets the typed value, and the question
// lists exactly that value (not an older pending one, not nothing), at any pause after the
// last key: before the edit's own pause ends, and after it while the reader's answer is still
// on its way. And a text emptied on a reader that reads the bare command as a query: the user
// is told at once, the page shows the value the reader keeps, nothing is left pending.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "devicefixture.h"
#include "../common/studiopath.h"

#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "changedcmdslistdlg.h"
#include "mainframe.h"
#include "mainframetitle.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxeditcommit.h"
#include "vxsearchcmd.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// What reached the reader, from its command log: each command as prefix, name and value.
QStringList sentToReader(const QString &logPath, const QString &cmd)
{
    QFile f(logPath);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() < 5 || w.at(0) != "CMD")
            continue;
        const QString text = QString::fromLatin1(w.at(4));
        if (text.mid(1, cmd.size()) == cmd && !text.endsWith(QLatin1Char('*')))
            out << text;
    }
    return out;
}

// The sample reader as a JSON table, its Prefix "ABC" and read, not cleared, by the bare
// command: a reader that takes "#PRESTR" as the query it is elsewhere.
QString queryingPrefixTable(const QTemporaryDir &dir)
{
    QFile in(FakeReaderProcess::sampleTable());
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QJsonObject commands;
    QXmlStreamReader xml(&in);
    QJsonObject entry;
    QString name, field;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            field = xml.name().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString text = xml.text().toString().trimmed();
            if (field == QLatin1String("CommandName"))
                name = text;
            else if (field == QLatin1String("Default"))
                entry.insert("value", text);
            else if (field == QLatin1String("SettingsList"))
                entry.insert("list", text);
        } else if (xml.isEndElement() && xml.name() != QLatin1String("CommandName") && !name.isEmpty()
                   && xml.name() != QLatin1String("Default") && xml.name() != QLatin1String("SettingsList")
                   && xml.name() != QLatin1String("Minimum") && xml.name() != QLatin1String("Maximum")) {
            if (name.size() == 6)
                commands.insert(name, entry);
            name.clear();
            entry = QJsonObject();
        }
        if (xml.isEndElement())
            field.clear();
    }
    if (!commands.contains("PRESTR"))
        return QString();
    commands.insert("PRESTR", QJsonObject{{"value", "ABC"}, {"query", true}});
    const QString path = dir.filePath(QStringLiteral("querying.json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QJsonDocument(QJsonObject{{"commands", commands}}).toJson()) < 0)
        return QString();
    return path;
}

// The "new value" cells of the pending-changes question.
QStringList listedNewValues(QWidget *dialog)
{
    QStringList out;
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableChangedCmds"));
    for (int r = 0; table && r < table->rowCount(); ++r)
        if (auto *l = qobject_cast<QLabel *>(table->cellWidget(r, ChangedCmdsListDlg::newColumn())))
            out << l->text();
    return out;
}

QWidget *settleField(CommandPropertyWidget *page, const QString &id)
{
    VXControlBase *control = page ? page->findControl(id) : nullptr;
    return control ? control->widget() : nullptr;
}

} // namespace

class TstSettleEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void emptiedTextTheReaderKeeps();
    void typedValueSettledBeforeAskingOrLeaving_data();
    void typedValueSettledBeforeAskingOrLeaving();
    void cleanupTestCase()
    {
        delete m_main;
        delete m_device;
    }

private:
    // One reader and window for all rows of the table.
    DeviceFixture *m_device = nullptr;
    MainFrame *m_main = nullptr;
    QPointer<BCodeEditFrame> m_frame;
    bool m_opened = false;
    int m_round = 0;
    QTemporaryDir m_dir;
};

void TstSettleEdits::typedValueSettledBeforeAskingOrLeaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("pauseMs");
    const QStringList actions{"home", "close", "language", "update", "search"};
    for (const QString &field : {QStringLiteral("SCNDLY"), QStringLiteral("PRESTR")})
        for (const QString &action : actions)
            for (int pause : {0, 400, 800})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3ms").arg(field, action).arg(pause)))
                    << field << action << pause;
}

void TstSettleEdits::typedValueSettledBeforeAskingOrLeaving()
{
    QFETCH(QString, field);
    QFETCH(QString, action);
    QFETCH(int, pauseMs);
    // Each row types a value of its own over the one still pending from the row before,
    // which the question must not list in its place.
    const QString log = m_dir.filePath("commands.log");
    if (!m_opened) {
        m_opened = true;
        m_device = new DeviceFixture;
        m_device->setFakeArgs({"--command-log", log});
        m_main = new MainFrame;
        QVERIFY(studiopath::showMain(*m_main));
        m_frame = studiopath::openFake(*m_main, *m_device, DeviceEditMode_AdvancedSettings, 20000);
        QVERIFY(m_frame);
    }
    // A row that left the frame without asking ends the rows after it too.
    QVERIFY2(m_frame, "the frame was left without a question");
    DeviceFixture *device = m_device;
    MainFrame *main = m_main;
    BCodeEditFrame *frame = m_frame;
    QVERIFY(VXEditCommit::idleMs() < 800); // the 800 ms rows are past the edit's own pause
    CommandPropertyWidget *page = studiopath::openTopic(
        frame, field == "SCNDLY" ? "Page Device Settings.xml" : "Page Prefix Suffix.xml");
    QVERIFY(page);
    QWidget *box = settleField(page, field);
    QVERIFY(box);
    const int round = ++m_round;
    const QString typed = field == "SCNDLY" ? QString::number(1200 + round) : QStringLiteral("P%1").arg(round);
    // The reader answers this set late, after the action whatever the pause.
    QVERIFY(device->script(field, {"delay:1200"}));
    box->setFocus(Qt::MouseFocusReason);
    if (auto *spin = qobject_cast<QSpinBox *>(box))
        spin->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    QTest::keyClicks(box, typed);
    QTest::qWait(pauseMs); // the user's pause before the action

    QStringList listed;
    QStringList seen;
    {
        ModalAnswers modal({[&listed](QWidget *d) {
            listed = listedNewValues(d);
            ModalAnswers::click(QStringLiteral("btnCancel"))(d);
        }});
        if (action == "home") {
            auto *home = frame->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_MainPage"));
            QVERIFY(home);
            QTest::mouseClick(home, Qt::LeftButton);
        } else if (action == "close") {
            QVERIFY(!main->close()); // the question's Cancel keeps the window
        } else if (action == "language" || action == "update") {
            QMenu *more = main->title()->moreMenu();
            QVERIFY(more);
            QAction *chosen = nullptr;
            if (action == "update") {
                for (QAction *a : more->actions())
                    if (a->objectName() == QLatin1String("Updater"))
                        chosen = a;
            } else if (QMenu *lang = more->findChild<QMenu *>(QStringLiteral("Language"))) {
                for (QAction *a : lang->actions())
                    if (a->isEnabled())
                        chosen = a;
            }
            QVERIFY(chosen);
            chosen->trigger();
        } else if (action == "search") {
            // A hit on another page: it opens that page; nothing is asked.
            VXSearchCmd popup(frame);
            popup.setCommand(page->command());
            popup.searchLine()->setText(field == "SCNDLY" ? QStringLiteral("PRESTR") : QStringLiteral("SCNDLY"));
            QVERIFY(popup.resultList()->count() > 0);
            popup.openHit(popup.resultList()->item(0));
        }
        seen = modal.seen;
    }
    if (action == "search") {
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(',')));
    } else {
        QCOMPARE(seen, QStringList{"ChangedCmdsListDlg"});
        // The question names the typed value, once, and no older one in its place.
        QVERIFY2(listed.contains(typed), qPrintable(listed.join(',') + " / " + typed));
    }
    // The reader holds it, the studio has it pending.
    QTRY_COMPARE(sentToReader(log, field).value(sentToReader(log, field).size() - 1), QStringLiteral("#") + field + typed);
    QCOMPARE(device->currentState({field}).value(field).toString(), typed);
    QPointer<VXDeviceCommand> command = page->command();
    QVERIFY(command);
    QCOMPARE(command->getChangedValue(field).toString(), typed);
    QCOMPARE(sentToReader(log, field).count(QStringLiteral("#") + field + typed), 1);
}

// Prefix "ABC" on a reader that reads a bare "#PRESTR" as a query: clearing the field tells
// the user at once, shows "ABC" again and leaves nothing pending; "Do not save" back to an
// empty Prefix and Save of an emptied Prefix say the same instead of reporting success.
void TstSettleEdits::emptiedTextTheReaderKeeps()
{
    QTemporaryDir dir;
    const QString table = queryingPrefixTable(dir);
    QVERIFY(!table.isEmpty());
    const QString log = dir.filePath("commands.log");
    DeviceFixture device;
    device.setFakeArgs({"--command-log", log});
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings, 20000, table);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Prefix Suffix.xml");
    QVERIFY(page);
    auto *edit = qobject_cast<QLineEdit *>(settleField(page, "PRESTR"));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("ABC"));
    QPointer<VXDeviceCommand> command = page->command();
    QVERIFY(command);

    // Cleared and Return: the bare command goes out, the reader answers "ABC".
    MainFrame::clearToastCalls();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!bctest::toastTexts().filter("ABC").isEmpty());
    const QString told = bctest::toastTexts().filter("ABC").first();
    QVERIFY2(!told.contains("#IDS_") && told.contains("\"ABC\""), qPrintable(told));
    QTRY_COMPARE(edit->text(), QString("ABC"));
    QVERIFY(!command->getChangedValue("PRESTR").isValid());
    QCOMPARE(device.currentState({"PRESTR"}).value("PRESTR").toString(), QString("ABC"));

    // Save of an emptied Prefix (an entry as an offline model or a restart setting keeps it):
    // the save names the kept text and the page shows "ABC".
    command->addChangedCmd({"PRESTR", "#IDS_Cmd_PRESTR", QString(), QString(), 0});
    QString failText;
    command->saveChangedCmds(&failText, false);
    QVERIFY2(failText.contains("\"ABC\""), qPrintable(failText));
    QVERIFY(!command->getChangedValue("PRESTR").isValid());
    QTRY_COMPARE(edit->text(), QString("ABC"));

    // "Do not save" back to an empty Prefix: XYZ typed over a Prefix the studio read as
    // empty; the restore's bare command leaves the reader on XYZ, and that is said and shown.
    QVERIFY(command->updateTagValue("PRESTR", QByteArray("\x06")));
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "XYZ");
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(command->getChangedValue("PRESTR").toString(), QString("XYZ"));
    failText.clear();
    QVERIFY(command->restoreChangedCmds(&failText, false));
    QVERIFY2(failText.contains("\"XYZ\""), qPrintable(failText));
    QVERIFY(!command->getChangedValue("PRESTR").isValid());
    QCOMPARE(edit->text(), QString("XYZ"));
    QCOMPARE(device.currentState({"PRESTR"}).value("PRESTR").toString(), QString("XYZ"));
    QCOMPARE(sentToReader(log, "PRESTR"), (QStringList{"#PRESTR", "@PRESTR", "#PRESTRXYZ", "#PRESTR"}));
}

VX_BARCODE_TEST_MAIN(TstSettleEdits)
#include "tst_settleedits.moc"
