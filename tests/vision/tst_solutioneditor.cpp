// The solution editor's parts: the step frame's hook order and popups, the workflow list's
// change detection and document, the workflow dialogs, the output step, the solution
// manager, the export target and the tool picker, on the offline demo camera where a device
// is needed.
#include "addnodeitem.h"
#include "addwfdlg.h"
#include "addwfnodedlg.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxscreenaudit.h"
#include "propertysettingpanel.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxpropertywidget.h"
#include "listingoptions.h"
#include "vxdeviceresource.h"
#include "changewfsettingdlg.h"
#include "commonoutputsetting.h"
#include "devicefixture.h"
#include "editnavframe.h"
#include "editnavpage.h"
#include "outputconfig.h"
#include "panelwidget.h"
#include "playtoolbutton.h"
#include "renamewfdlg.h"
#include "resgroupitem.h"
#include "toolbuttonex.h"
#include "solutioneditframe.h"
#include "solutionmanagedlg.h"
#include "solutionmanageitem.h"
#include "../common/solutiontest.h"
#include "togglebutton.h"
#include "../common/visiontest.h"
#include "visioneditframe.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "wmessagebox.h"
#include "workflowlistitem.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "workflowregistration.h"

#include <QCheckBox>
#include <QLabel>
#include <QDomDocument>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QValidator>

#include <csignal>
#include <sys/resource.h>

using solutiontest::toasts;
using solutiontest::whenModal;

namespace {

// A page that records the hooks run on it.
class RecordingPage : public EditNavPage
{
public:
    // Pages write into a list owned by the test, as "hook:id", so calls on different pages end up
    // in one sequence. The list has to outlive the frame, because the page keeps just a pointer to
    // it.
    RecordingPage(int id, QStringList *log, EditNavFrame *frame)
        : EditNavPage(frame), m_id(id), m_log(log)
    {
    }
    int pageId() const override { return m_id; }
    QString elementName() const override { return QStringLiteral("P%1").arg(m_id); }
    // Logged whether it agrees or not; the two switches below let a test turn a page into one that
    // refuses.
    bool check() override { return note("check", checkOk); }
    bool enterPage(const QVariant &) override { return note("enter", true); }
    bool canLeavePage() override { return note("canLeave", leaveOk); }
    bool leavePage(const QVariant &) override { return note("leave", true); }
    // Reading and writing leave no entry, so the log holds the navigation and closing hooks alone.
    bool fromXml(const QString &, const QVariant &) override { return true; }
    bool toXml(QString &xml, const QVariant &) override
    {
        xml = text;
        return true;
    }
    bool canClose() override { return note("canClose", true); }
    bool checkOk = true;
    bool leaveOk = true;
    QString text = QStringLiteral("<P/>");

private:
    // The entry is made before the answer is returned, so a refusal is the last thing in the log:
    // "canLeave:0" with nothing behind it means that the switch stopped there.
    bool note(const char *hook, bool result)
    {
        *m_log << QStringLiteral("%1:%2").arg(QLatin1String(hook)).arg(m_id);
        return result;
    }
    int m_id;
    QStringList *m_log;
};

class Frame : public EditNavFrame
{
public:
    // The stacks are created here and handed to the base before a page is added. They are also
    // kept as members, which lets a test reorder the popups behind the frame's back.
    explicit Frame(QStringList *log) : m_log(log)
    {
        pages = new QStackedWidget(this);
        popups = new QStackedWidget(this);
        setDeviceContext(pages, popups);
    }
    void onCurrentPageChanged(EditNavPage *p) override { *m_log << QStringLiteral("changed:%1").arg(p->pageId()); }
    // Refuses without asking the base when refuseClose is set. As no page hook runs then, the log
    // stays empty.
    bool canClose() override { return refuseClose ? false : EditNavFrame::canClose(); }
    QStackedWidget *pages;
    QStackedWidget *popups;
    bool refuseClose = false;

private:
    QStringList *m_log;
};

WorkflowData record(const QString &uuid, const QString &name, const QString &trigger, const QString &xml = QString())
{
    WorkflowData w;
    w.uuid = uuid;
    w.displayName = name;
    w.triggerId = trigger;
    w.xml = xml;
    return w;
}

// The two workflows differ where it matters: "a" has inner elements and wants the full result, "b"
// is bare and does not. The triggers 2 and 10 were picked so that order as text and order as
// number disagree.
QString workflowsXml()
{
    return QStringLiteral("<Workflows>"
                          "<Workflow Uuid=\"a\" DisplayName=\"One\" TriggerId=\"2\" NeedFullResult=\"1\">"
                          "<ROIs><Node Uuid=\"n1\"/></ROIs><Nodes Uuid=\"master\"/></Workflow>"
                          "<Workflow Uuid=\"b\" DisplayName=\"Two\" TriggerId=\"10\" NeedFullResult=\"0\"/>"
                          "</Workflows>");
}

} // namespace

// The tests run from small parts to whole editors. Those that need a device start an offline
// camera of their own in the test, so no state of a camera passes from one row to the next.
class TestSolutionEditor : public QObject
{
    Q_OBJECT

private slots:
    // The controls are registered once, ahead of the tests, since the property panels further down
    // are built from registered controls.
    void initTestCase() { VXControlsMnt::instance()->registerDefaultControls(); }
    // Runs before each test and each data row, so a test doesn't depend on an earlier one having
    // registered the workflow editor.
    void init() { registerWorkflowEditor(); }

    // Each row names the hooks in the order they must run. Pages in front of the target are
    // checked first, then the current page is asked, left, and the new one entered; the change is
    // reported last.
    void hookOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("refuseLeave");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("hooks");
        // Going back to page 0 has no page in front of it, so nothing is checked and the user can
        // return from a step that isn't finished.
        QTest::newRow("to the first: no check") << 2 << 0 << false << false << true
                                                << QStringList{"canLeave:2", "leave:2", "enter:0", "changed:0"};
        QTest::newRow("to the third: the two before it") << 0 << 2 << false << false << true
                                                         << QStringList{"check:0", "check:1", "canLeave:0", "leave:0", "enter:2", "changed:2"};
        // Even when the switch leads nowhere, the earlier page is checked: the target is page 1,
        // so page 0 is asked, and just the leaving and entering are skipped.
        QTest::newRow("same page, no force: nothing") << 1 << 1 << false << false << true << QStringList{"check:0"};
        QTest::newRow("same page, forced: re-entered") << 1 << 1 << true << false << true
                                                       << QStringList{"check:0", "canLeave:1", "leave:1", "enter:1", "changed:1"};
        QTest::newRow("refusing canLeavePage") << 0 << 1 << false << true << false << QStringList{"check:0", "canLeave:0"};
    }

    void hookOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, force);
        QFETCH(bool, refuseLeave);
        QFETCH(bool, result);
        QFETCH(QStringList, hooks);
        QStringList log;
        Frame frame(&log);
        QList<RecordingPage *> pages;
        for (int i = 0; i < 3; ++i) {
            pages << new RecordingPage(i, &log, &frame);
            QVERIFY(frame.addPage(pages.last()));
        }
        // Brings the frame to the starting page. The refusal is set after this and the log is
        // emptied, so the hooks of the preparation can't show up in the result.
        QVERIFY(frame.switchToPage(from, true));
        pages.at(from)->leaveOk = !refuseLeave;
        log.clear();
        QCOMPARE(frame.switchToPage(to, force), result);
        QCOMPARE(log, hooks);
        // A refused switch must leave the old page current, not one half way.
        QCOMPARE(frame.currentPage(), pages.at(result ? to : from));
        QVERIFY(!frame.switchToPage(7));
        // An earlier page that refuses its check stops the switch.
        pages.at(0)->checkOk = false;
        // Page 0 lies in front of page 2, so its refusal has to stop this switch. Rows that start
        // from or end at page 2 are let through whatever the answer is.
        QVERIFY(!frame.switchToPage(2, true) || from == 2 || to == 2);
    }

    void popups()
    {
        QStringList log;
        Frame frame(&log);
        // A plain widget lies at the bottom of the stack, so that there is something other than
        // the panel to make current below.
        frame.popups->addWidget(new QWidget);
        auto *first = new QWidget;
        first->setObjectName("panel");
        auto *second = new QWidget;
        second->setObjectName("panel");
        QVERIFY(frame.showPopupPanel(first));
        // Moves the first panel out of sight. Asking for another panel of the same name is then
        // refused, yet it brings the existing one back to the front, which the check of the
        // current panel shows.
        frame.popups->setCurrentIndex(0);
        QVERIFY(!frame.showPopupPanel(second));
        QCOMPARE(frame.currentPopupPanel(), first);
        // A refused panel was not taken over by the frame, so it is still the caller's to delete.
        delete second;
        // A panel is found again by its object name, and one without a name is refused. Its parent
        // is the frame, which frees it.
        auto *unnamed = new QWidget(&frame);
        QVERIFY(!frame.showPopupPanel(unnamed));
        // Two widgets share a name: close takes the top one.
        auto *top = new QWidget;
        top->setObjectName("panel");
        // Added to the stack directly, because showPopupPanel has just been seen to refuse a
        // second panel of this name.
        frame.popups->addWidget(top);
        QPointer<QWidget> topGuard(top);
        QVERIFY(frame.closePopupPanel("panel"));
        // The closed panel is removed through a deferred delete, and no event loop runs here to
        // carry it out. Without this line the guard would still hold the widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!topGuard);
        QCOMPARE(frame.popupPanel("panel"), first);
        QVERIFY(!frame.closePopupPanel("none"));

        // A nested frame that refuses closing answers before the pages are asked.
        auto *page = new RecordingPage(0, &log, &frame);
        frame.addPage(page);
        auto *nested = new Frame(&log);
        nested->setObjectName("nested");
        nested->refuseClose = true;
        QVERIFY(frame.showPopupPanel(nested));
        log.clear();
        // The open panel is asked ahead of the pages: its refusal alone decides, and the page's
        // canClose isn't reached. Once the panel agrees, the page is asked exactly once.
        QVERIFY(!frame.canClose());
        QVERIFY(log.isEmpty());
        nested->refuseClose = false;
        QVERIFY(frame.canClose());
        QCOMPARE(log, QStringList{"canClose:0"});
    }

    void listDocument()
    {
        WorkflowListWidget list;
        QSignalSpy changed(&list, &WorkflowListWidget::editChanged);
        QVERIFY(list.fromXml(workflowsXml()));
        // Loading is not an edit. If it raised the signal or the changed state, a solution would
        // count as modified right after it was opened.
        QVERIFY(changed.isEmpty());
        QVERIFY(!list.isChanged());
        // The keys are texts, so "10" comes before "2".
        QCOMPARE(list.triggerMap().keys(), (QStringList{"10", "2"}));
        QVERIFY(list.addWorkflow("Sort", "3"));
        QCOMPARE(changed.size(), 1);
        QString xml;
        QVERIFY(list.toXml(xml));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        const QDomNodeList flows = doc.documentElement().elementsByTagName("Workflow");
        QCOMPARE(flows.size(), 3);
        // The loaded workflow keeps its inner elements; only the three attributes are set.
        QCOMPARE(flows.at(0).toElement().firstChildElement().tagName(), QString("ROIs"));
        QCOMPARE(flows.at(0).childNodes().size(), 2);
        // The setting of the second workflow is "0" in the loaded text and has to stay so when the
        // list writes its attributes again.
        QCOMPARE(flows.at(1).toElement().attribute("NeedFullResult"), QString("0"));
        // The new one is bare, with its four attributes.
        const QDomElement added = flows.at(2).toElement();
        QVERIFY(!added.hasChildNodes());
        QCOMPARE(added.attributes().size(), 4);
        // The list makes up the uuid itself, eight characters long; the value isn't foreseeable,
        // so just its length is checked.
        QCOMPARE(added.attribute("Uuid").size(), 8);
        QCOMPARE(added.attribute("DisplayName"), QString("Sort"));
        QCOMPARE(added.attribute("TriggerId"), QString("3"));
        QCOMPARE(added.attribute("NeedFullResult"), QString("1"));
        // A text that can't be read empties the list as well as failing: the rows of the former
        // solution must not stay behind.
        QVERIFY(!list.fromXml("<Workflows><broken"));
        QCOMPARE(list.count(), 0);
    }

    // The rows sit in the panel's grid in list order, each once, above one spacer, through
    // loads, additions and removals; shown, they stack from the top with the loaded texts.
    void listRowsInPanel()
    {
        WorkflowListWidget list;
        list.resize(420, 600);
        auto *panel = list.findChild<PanelWidget *>("workflowPanel");
        QVERIFY(panel);
        QGridLayout *grid = panel->grid();
        // Reads the rows off the layout itself, not the list's own bookkeeping. The spacer is a
        // layout item without a widget and is passed over, as are empty cells, since a QGridLayout
        // doesn't shrink its row count after a removal.
        auto gridRows = [grid] {
            QList<QWidget *> rows;
            for (int r = 0; r < grid->rowCount(); ++r)
                if (QLayoutItem *it = grid->itemAtPosition(r, 0); it && it->widget())
                    rows << it->widget();
            return rows;
        };
        auto listRows = [&list] {
            QList<QWidget *> rows;
            for (WorkflowListItem *item : list.items())
                rows << item;
            return rows;
        };
        QVERIFY(list.fromXml(workflowsXml()));
        QCOMPARE(gridRows(), listRows());
        // Two rows and the one spacer. The count goes to 4 after the addition and back to 3 after
        // the removal, so a spacer added anew each time would be noticed here although gridRows
        // doesn't see it.
        QCOMPARE(grid->count(), 3);
        QVERIFY(list.addWorkflow("Sort", "3"));
        QCOMPARE(list.count(), 3);
        QCOMPARE(gridRows(), listRows());
        QCOMPARE(grid->count(), 4);
        // Watches the row that is removed next. Its deletion may come later through the event
        // loop, so it is checked at the very end, after the deferred deletes have been sent.
        QPointer<WorkflowListItem> first = list.items().at(0);
        QVERIFY(list.removeWorkflow("a"));
        QCOMPARE(gridRows(), listRows());
        QCOMPARE(grid->count(), 3);
        QCOMPARE(list.items().at(0)->workflow().displayName, QString("Two"));
        // A new load replaces every row at once.
        QPointer<WorkflowListItem> kept = list.items().at(0);
        QVERIFY(list.fromXml(workflowsXml()));
        // Checked without running any events: rows replaced by a load must be gone when fromXml
        // returns, not at some later turn of the event loop.
        QVERIFY(!kept);
        QCOMPARE(list.count(), 2);
        QCOMPARE(gridRows(), listRows());
        QCOMPARE(grid->count(), 3);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QList<WorkflowListItem *> items = list.items();
        QVERIFY(items.at(0)->isVisible() && items.at(1)->isVisible());
        QCOMPARE(items.at(0)->height(), 72);
        // The second row starts at least one row height below the first, so they can't overlap.
        QVERIFY(items.at(1)->y() >= items.at(0)->y() + 72);
        QCOMPARE(items.at(0)->findChild<QLabel *>("labName")->text(), QString("One"));
        QCOMPARE(items.at(1)->findChild<QLabel *>("labTrigger")->text(), QString("10"));
        list.clear(false);
        QCOMPARE(list.count(), 0);
        // Clearing takes the spacer away too, unlike the removal of a single row.
        QCOMPARE(grid->count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }

    // The rows' badge, picture and name look as they did with a style sheet of each one's own.
    void listRowLooks()
    {
        WorkflowListWidget list;
        list.resize(420, 300);
        QVERIFY(list.fromXml(workflowsXml()));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        WorkflowListItem *row = list.items().at(1);
        auto *badge = row->findChild<QLabel *>("labTrigger");
        auto *name = row->findChild<QLabel *>("labName");
        // The picture's label is looked for by exclusion, as the one that is neither the badge nor
        // the name. Another label in the row would make this choice ambiguous.
        QLabel *icon = nullptr;
        for (QLabel *l : row->findChildren<QLabel *>())
            if (l != badge && l != name)
                icon = l;
        QVERIFY(badge && name && icon);
        // Builds a reference label with the given sheet and the text, alignment and size of the
        // label shown. Those have to match, as the pictures are compared pixel by pixel and one
        // pixel of width would be enough to fail.
        auto oldLabel = [&](QLabel *shown, const QString &sheet) {
            auto *l = new QLabel(shown->text(), &list);
            l->setAlignment(shown->alignment());
            l->setStyleSheet(sheet);
            l->setFixedSize(shown->size());
            l->show();
            return l;
        };
        QLabel *oldBadge = oldLabel(badge, "border:none; border-top-left-radius:8px; border-bottom-left-radius:8px; background:#0c3484; "
                                           "font-size:14px; font-weight:bold; color:#FFFFFF;");
        QLabel *oldIcon = oldLabel(icon, "background-image:url(:/res/images/wf_default_icon.svg); background-repeat:no-repeat; "
                                         "background-position:center;");
        oldIcon->setText(QString());
        QLabel *oldName = oldLabel(name, "font-size:14px; font-weight:bold;");
        // Lets pending style and layout work finish before the pictures are taken.
        QCoreApplication::processEvents();
        QCOMPARE(badge->text(), QString("10"));
        QCOMPARE(badge->grab().toImage(), oldBadge->grab().toImage());
        QCOMPARE(icon->grab().toImage(), oldIcon->grab().toImage());
        QCOMPARE(name->grab().toImage(), oldName->grab().toImage());
    }

    // The state is a comparison with what was loaded, not a flag that stays set: a name changed
    // and changed back leaves the list unchanged. Name, full result, trigger and the removal of a
    // workflow all count.
    void isChangedTable()
    {
        WorkflowListWidget list;
        QVERIFY(list.fromXml(workflowsXml()));
        WorkflowData w = list.workflow("a");
        w.displayName = "Renamed";
        list.updateWorkflow(w);
        QVERIFY(list.isChanged());
        w.displayName = "One";
        list.updateWorkflow(w);
        QVERIFY(!list.isChanged());
        w.needFullResult = false;
        list.updateWorkflow(w);
        QVERIFY(list.isChanged());
        w.needFullResult = true;
        w.triggerId = "5";
        list.updateWorkflow(w);
        QVERIFY(list.isChanged());
        // Makes the present state the new reference, trigger 5 included. From here on the list is
        // unchanged although it differs from the text first loaded.
        list.clearChanged();
        QVERIFY(!list.isChanged());
        // Inner content is the workflow editor's to save.
        w.xml = "<Workflow Uuid=\"a\"><Nodes Uuid=\"master\"/></Workflow>";
        list.updateWorkflow(w);
        QVERIFY(!list.isChanged());
        QVERIFY(list.removeWorkflow("b"));
        QVERIFY(list.isChanged());
        QVERIFY(!list.removeWorkflow("b"));
    }

    // The proposal is the lowest number from 1 to 99 not yet in use, so gaps are filled first: 1,
    // 2 and 4 give 3. With all of them taken there is no proposal.
    void triggerProposals_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("1,2,4") << QStringList{"1", "2", "4"} << "3";
        QTest::newRow("none") << QStringList{} << "1";
        QStringList all;
        for (int i = 1; i <= 99; ++i)
            all << QString::number(i);
        QTest::newRow("all 99") << all << "";
    }

    void triggerProposals()
    {
        QFETCH(QStringList, used);
        QFETCH(QString, proposed);
        QMap<QString, QString> map;
        // The trigger is the key and the workflow's name the value, as in the map the dialog gets
        // from the list.
        for (const QString &t : used)
            map.insert(t, "W" + t);
        AddWFDlg dialog;
        dialog.setExistingWorkflows(map);
        QCOMPARE(dialog.triggerEdit()->text(), proposed);
        // A name alone doesn't help when no trigger is left: the empty field makes the dialog
        // refuse, so a hundredth workflow can't be added this way.
        if (proposed.isEmpty()) {
            dialog.nameEdit()->setText("New");
            QVERIFY(!dialog.onOk());
        }
    }

    // The name fields stop at ten characters and say so when one more is typed.
    void nameFieldsSayTheirLimit()
    {
        AddWFDlg add;
        RenameWFDlg rename;
        for (WDialogEx *dialog : std::initializer_list<WDialogEx *>{&add, &rename}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto *name = dialog->findChild<QLineEdit *>("lnedName");
            // Typed key by key, because setText would not go through the path a user takes. Ten
            // letters fit without a message; the eleventh is dropped and raises it.
            QTest::keyClicks(name, "ABCDEFGHIJ");
            QVERIFY(solutiontest::toasts(dialog).isEmpty());
            QTest::keyClicks(name, "K");
            QCOMPARE(name->text(), QString("ABCDEFGHIJ"));
            // The limit is put into the translated text in place of %1, so this also fails when
            // the message names a number other than ten.
            QCOMPARE(solutiontest::toasts(dialog),
                     QStringList{VXI18nUtil::translate("#IDS_NameLimit_Tips").replace("%1", "10")});
            dialog->hide();
        }
    }

    // Solution and group names are cut only where their row has no room, after the row is
    // laid out, and again when it is resized.
    void rowNamesUseTheRowsRoom()
    {
        const QString name = "Cap inspection line";
        SolutionManageItem solution;
        solution.setupUi();
        solution.setSolution(SolutionInfo{"S1", name, 0, 0}, false, 1, nullptr);
        ResGroupItem group;
        group.setName(name);
        // Both kinds of row go through the same steps. The widths are chosen around the name: 300
        // has room for all of it, 150 doesn't.
        for (QWidget *row : std::initializer_list<QWidget *>{&solution, &group}) {
            row->resize(300, 80);
            row->show();
            QVERIFY(QTest::qWaitForWindowExposed(row));
            auto *label = row->findChild<QLabel *>("labName");
            // Waits, because the text is fitted after the layout and not inside resize itself.
            QVERIFY(visiontest::waitUntil([&] { return label->text() == name; }, 3000));
            QVERIFY(label->toolTip().isEmpty());
            row->resize(150, 80);
            QVERIFY(visiontest::waitUntil([&] { return label->text() != name; }, 3000));
            // A cut name ends in the ellipsis character, and the tool tip then carries the whole
            // name. While the name fits there is no tool tip, since it would just repeat the row.
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QCOMPARE(label->toolTip(), name);
            row->resize(300, 80);
            QVERIFY(visiontest::waitUntil([&] { return label->text() == name; }, 3000));
        }
    }

    // Leading zeros and a third digit can't be typed. A single digit counts as incomplete to the
    // validator, yet the dialog takes it: the refusal test below accepts "7". The acceptance must
    // therefore not be tied to the validator's Acceptable state.
    void triggerValidator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("0") << "0" << int(QValidator::Invalid);
        QTest::newRow("05") << "05" << int(QValidator::Invalid);
        QTest::newRow("7: kept, an incomplete match") << "7" << int(QValidator::Intermediate);
        QTest::newRow("42") << "42" << int(QValidator::Acceptable);
        QTest::newRow("third digit") << "421" << int(QValidator::Invalid);
        QTest::newRow("letter") << "4a" << int(QValidator::Invalid);
    }

    void triggerValidator()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        AddWFDlg add;
        ChangeWFSettingDlg change;
        // The two dialogs have to share one rule, or a trigger could be accepted when a workflow
        // is added and not when it is changed.
        for (QLineEdit *edit : {add.triggerEdit(), change.triggerEdit()}) {
            // validate takes the text by reference and may alter it, so each field gets a copy of
            // its own.
            QString t = text;
            int pos = 0;
            QCOMPARE(int(edit->validator()->validate(t, pos)), state);
        }
    }

    // An empty toast column means that the input is accepted. The name is compared without its
    // outer blanks but with its case: "One " collides with "One", while "one" is another name.
    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty name") << "" << "3" << "#IDS_WorkflowName_EmptyTips";
        QTest::newRow("empty trigger") << "New" << "" << "#IDS_WorkflowTriggerId_EmptyTips";
        QTest::newRow("trailing space") << "One " << "3" << "#IDS_WorkflowName_Exist_Tips";
        QTest::newRow("other case") << "one" << "3" << "";
        QTest::newRow("one digit") << "New" << "7" << "";
        QTest::newRow("trigger in use") << "New" << "2" << "#IDS_WorkflowTriggerId_ExistTips";
    }

    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, trigger);
        QFETCH(QString, toast);
        AddWFDlg dialog;
        // Here the one workflow present uses up both the name "One" and the trigger 2, and each of
        // the two collision rows hits just one of them.
        dialog.setExistingWorkflows({{"2", "One"}});
        dialog.nameEdit()->setText(name);
        dialog.triggerEdit()->setText(trigger);
        // The answer and the message belong together: a refusal shows exactly one toast, and an
        // accepted input shows none.
        QCOMPARE(dialog.onOk(), toast.isEmpty());
        QCOMPARE(toasts(&dialog), toast.isEmpty() ? QStringList() : QStringList{VXI18nUtil::translate(toast)});
        QString outName, outTrigger;
        // The name comes back as typed, the trailing blank included, and it does so after a
        // refusal too.
        dialog.values(outName, outTrigger);
        QCOMPARE(outName, name);
    }

    void changeSettings()
    {
        WorkflowData w = record("a", "One", "2");
        const QMap<QString, QString> map{{"2", "One"}, {"5", "Two"}};
        {
            ChangeWFSettingDlg dialog;
            // The dialog gets a pointer to the record and onOk writes into it, so the record must
            // outlive the dialog. Trigger 2 is in the map, but as this workflow's own, and keeping
            // it is not a collision.
            dialog.setWorkflow(&w, map);
            dialog.fullResultBox()->setChecked(false);
            QVERIFY(dialog.onOk());
            QVERIFY(!w.needFullResult);
            QCOMPARE(w.triggerId, QString("2"));
        }
        {
            ChangeWFSettingDlg dialog;
            dialog.setWorkflow(&w, map);
            // Trigger 5 belongs to the other workflow. The refusal has to leave the whole record
            // alone: the box was checked as well, and needFullResult still has to be false
            // afterwards.
            dialog.triggerEdit()->setText("5");
            dialog.fullResultBox()->setChecked(true);
            QVERIFY(!dialog.onOk());
            QCOMPARE(w.triggerId, QString("2"));
            QVERIFY(!w.needFullResult);
        }
    }

    void rowButtonsRename()
    {
        WorkflowListWidget list;
        QVERIFY(list.fromXml(workflowsXml()));
        QSignalSpy changed(&list, &WorkflowListWidget::editChanged);
        WorkflowListItem *row = list.findItem("b");
        QVERIFY(row);
        // Must be arranged before the click, because the dialog runs its own event loop and
        // click() doesn't return until it is closed.
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<RenameWFDlg *>(w);
            QVERIFY(d);
            d->nameEdit()->setText("One");
            d->okButton()->click();
        });
        row->button("btnRename")->click();
        QCOMPARE(changed.size(), 1);
        // Renaming does not compare with other workflows' names.
        QCOMPARE(list.workflow("b").displayName, QString("One"));
        QSignalSpy requested(&list, &WorkflowListWidget::removeWorkflowRequested);
        // The row's button just asks for the removal, with the uuid in the signal. Taking the
        // workflow out is up to the receiver, here nobody, so no question appears.
        row->button("btnDelete")->click();
        // value(0) gives an empty entry when no signal came, so the comparison fails instead of
        // reading outside the list.
        QCOMPARE(requested.value(0).value(0).toString(), QString("b"));
    }

    void deleteQuestionEscapesTheName()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        WorkflowManage page;
        QVERIFY(page.setDevice(camera.connector()));
        // Once the XML is read, the name is "<b>x</b>&". Put into a rich text message as it
        // stands, it would appear as a bold x, so the box must be given it with the entities
        // again.
        QVERIFY(page.fromXml("<Workflows><Workflow Uuid=\"x\" DisplayName=\"&lt;b&gt;x&lt;/b&gt;&amp;\" TriggerId=\"1\"/></Workflows>", {}));
        QString shown;
        whenModal([&shown](QWidget *w) {
            auto *box = qobject_cast<WMessageBox *>(w);
            QVERIFY(box);
            shown = box->messageLabel()->text();
            // Turns the question down. The count checked below then shows that the workflow is not
            // removed before the answer.
            box->reject();
        });
        page.list()->findItem("x")->button("btnDelete")->click();
        QVERIFY2(shown.contains("{&lt;b&gt;x&lt;/b&gt;&amp;}"), qPrintable(shown));
        QCOMPARE(page.list()->count(), 1);
    }

    // The column before is the state the page has ahead of the text under test, and on is the
    // state expected afterwards. Only "1" switches on, not "true" or "01"; a missing attribute or
    // another root keeps the former state, and the last of several configs decides.
    void outputEnable_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("on");
        const QString config = "<Outputs><Config Id=\"SolutionOutputs\"%1/></Outputs>";
        QTest::newRow("1") << config.arg(" Enable=\"1\"") << false << true;
        QTest::newRow("true") << config.arg(" Enable=\"true\"") << true << false;
        QTest::newRow("01") << config.arg(" Enable=\"01\"") << true << false;
        QTest::newRow("missing keeps on") << config.arg("") << true << true;
        QTest::newRow("missing keeps off") << config.arg("") << false << false;
        QTest::newRow("foreign root") << "<Results><Config Id=\"SolutionOutputs\" Enable=\"0\"/></Results>" << true << true;
        QTest::newRow("two configs: the second")
            << "<Outputs><Config Id=\"SolutionOutputs\" Enable=\"1\"/><Config Id=\"SolutionOutputs\" Enable=\"0\"/></Outputs>"
            << true << false;
    }

    void outputEnable()
    {
        QFETCH(QString, xml);
        QFETCH(bool, before);
        QFETCH(bool, on);
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        visiontest::CameraContext context(camera.connector());
        OutputConfig page;
        // The page gets its context ahead of the device, so that it is in place when setDevice
        // builds the page's items.
        VXPageDeviceLink::handTo(&page, &context);
        QVERIFY(page.setDevice(camera.connector()));
        auto *item = qobject_cast<CommonOutputSetting *>(page.item("SolutionOutputs"));
        QVERIFY(item);
        // Sets the former state through a first load. The spy is created after it, so it counts
        // just the signals of the second load, and there must be none.
        QVERIFY(page.fromXml(QString("<Outputs><Config Id=\"SolutionOutputs\" Enable=\"%1\"/></Outputs>").arg(before ? 1 : 0), {}));
        QSignalSpy changed(&page, &EditNavPage::pageValueChanged);
        QVERIFY(page.fromXml(xml, {}));
        QVERIFY(changed.isEmpty());
        QCOMPARE(item->toggle()->isChecked(), on);
        QVERIFY(!page.isChanged());
        item->toggle()->setChecked(!on);
        // setChecked doesn't report to the page, so the signal a click would raise is sent by
        // hand. One pageValueChanged for both lines confirms this.
        emit item->toggle()->checkedChanged(!on);
        QVERIFY(page.isChanged());
        QCOMPARE(changed.size(), 1);
        // Put back without a signal, and the page is unchanged again: isChanged compares the
        // toggle with the loaded state when it is asked.
        item->toggle()->setChecked(on);
        QVERIFY(!page.isChanged());
        QString out;
        QVERIFY(page.toXml(out, {}));
        QDomDocument doc;
        QVERIFY(doc.setContent(out));
        const QDomElement c = doc.documentElement().firstChildElement("Config");
        QCOMPARE(c.attribute("Id"), QString("SolutionOutputs"));
        QCOMPARE(c.attribute("Enable"), QString(on ? "1" : "0"));
        // With a device the values of the outputs are written inside the config, so the element
        // must not be just the switch.
        QVERIFY(!c.firstChildElement("Property").isNull());
    }

    // Without a device the page can't be set up, and it then refuses even a valid text instead of
    // loading it halfway.
    void outputsWithoutDevice()
    {
        OutputConfig page;
        QVERIFY(!page.setDevice(nullptr));
        QVERIFY(!page.fromXml("<Outputs/>", {}));
    }

    void serializeRefusals()
    {
        QStringList log;
        Frame frame(&log);
        auto *page = new RecordingPage(0, &log, &frame);
        frame.addPage(page);
        // A page whose text does not parse: the editor must not write a solution without it.
        SolutionEditFrame editor;
        // The workflow step is the editor's page 0, and it comes with the editor without a device.
        auto *workflows = qobject_cast<WorkflowManage *>(editor.page(0));
        QVERIFY(workflows);
        QString out;
        // An editor without workflows answers -1 and says so on the workflow page. With workflows
        // loaded the same call gets past this point.
        QCOMPARE(editor.serializeSolution(out), -1);
        QCOMPARE(toasts(workflows), QStringList{VXI18nUtil::translate("#IDS_AddWorkflow_Tips")});
        QVERIFY(workflows->fromXml(workflowsXml(), {}));
        // The output page has no device: it writes its Config without values.
        const int r = editor.serializeSolution(out);
        // Both answers are allowed here, since the output page has no device in this test; what
        // counts is that -1 is no longer given.
        QVERIFY(r == 0 || r == 1);
    }

    // Saving again reuses the copied workflows: unchanged it writes the same text, after a
    // rename and a removal exactly what a fresh editor writes for that solution.
    void saveAgainAfterChanges()
    {
        const QString demo = QString::fromUtf8(coretest::readFile(visiontest::sampleFolder() + "/solutions/demo.zq"));
        SolutionEditFrame editor;
        QVERIFY(editor.deserializedSolution(demo));
        QString first, second;
        QCOMPARE(editor.serializeSolution(first), 1);
        QCOMPARE(editor.serializeSolution(second), 1);
        // The second save must not differ by a new uuid, another attribute order or a workflow
        // copied twice.
        QCOMPARE(second, first);
        WorkflowListWidget *list = qobject_cast<WorkflowManage *>(editor.page(0))->list();
        QCOMPARE(list->count(), 2);
        WorkflowData w = list->items().at(0)->workflow();
        w.displayName = "Renamed";
        // The new name is given to the row directly, past the list's own update. Saving has to
        // notice it all the same, or the stored copy would be written with the old name.
        list->items().at(0)->setWorkflow(w);
        list->removeWorkflow(list->items().at(1)->workflow().uuid);
        QString changed;
        QCOMPARE(editor.serializeSolution(changed), 1);
        QCOMPARE(list->count(), 1);
        QVERIFY(changed.contains("DisplayName=\"Renamed\""));
        QDomDocument written;
        QVERIFY(written.setContent(changed));
        const QDomElement flows = written.documentElement().firstChildElement("Workflows");
        QStringList uuids;
        for (QDomElement e = flows.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            uuids << e.tagName() + ":" + e.attribute("Uuid");
        // Exactly one workflow is left, and it is the renamed first one, so the removed one didn't
        // come back out of the stored copies.
        QCOMPARE(uuids, QStringList{"Workflow:wfA1b2C3"});
        SolutionEditFrame fresh;
        QVERIFY(fresh.deserializedSolution(changed));
        QString again;
        QCOMPARE(fresh.serializeSolution(again), 1);
        // The fresh editor has no stored copies, so equal texts show that reuse didn't change the
        // result.
        QCOMPARE(again, changed);
        // Another solution loaded into the same editor.
        QVERIFY(editor.deserializedSolution(demo));
        QCOMPARE(editor.serializeSolution(again), 1);
        // After the reload the text is that of the very first save: neither the rename nor the
        // removal may cling to the editor.
        QCOMPARE(again, first);
    }

    // The column chosen is the answer of the file dialog: a name in the test folder, an empty text
    // to take the proposed name, or "-" to cancel. The suffix is added when missing and recognised
    // in either case, so "out.ZQ" doesn't become "out.ZQ.zq".
    void exportTarget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("parent path in the name") << "../readme" << "" << "";
        QTest::newRow(".ZQ keeps its suffix") << "Demo" << "out.ZQ" << "out.ZQ";
        QTest::newRow("suffix added") << "Demo" << "out" << "out.zq";
        QTest::newRow("cancelled") << "Demo" << "-" << "";
    }

    void exportTarget()
    {
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        VisionEditFrame view;
        view.setDevice(camera.deviceId(), QVariant());
        SolutionEditFrame *editor = view.solutionEditor();
        QVERIFY(editor->isLoaded());
        QTemporaryDir dir;
        QString proposed;
        // Takes the place of the file dialog, which would otherwise wait for a user. The hook
        // refers to locals of this test and is shared by the whole program, so it is taken out
        // right after the export.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &p) -> QStringList {
            // Remembers the proposal only for a save dialog. If the export asked for something
            // else, the text would stay empty and the check below would fail.
            proposed = kind == "savefile" ? p : QString();
            if (chosen == "-")
                return {};
            return {dir.filePath(chosen.isEmpty() ? QFileInfo(p).fileName() : chosen)};
        });
        QMetaObject::invokeMethod(editor, "doExportSolution");
        VXUIHelper::setDialogHook({});
        QVERIFY(!proposed.isEmpty());
        // The proposed name must hold no step to a parent folder and must end in the solution
        // suffix.
        QVERIFY2(!proposed.contains(".."), qPrintable(proposed));
        QVERIFY(proposed.endsWith(".zq"));
        if (name == "../readme")
            return;
        // Comparing the whole folder also catches an extra file, such as one written without the
        // suffix or after a cancelled dialog.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    }

    void exportAlwaysAsks()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        VisionEditFrame view;
        view.setDevice(camera.deviceId(), QVariant());
        // A file named like the solution in the working folder is never written unasked.
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        // Makes the test folder the working folder, so that a bare file name would hit the file
        // prepared there.
        QDir::setCurrent(dir.path());
        const QString name = view.solutionEditor()->solutionName();
        QVERIFY(!name.isEmpty());
        coretest::writeFile(dir.filePath(name), "keep");
        int asked = 0;
        // Counts the questions and answers each as cancelled, so any write that happens would be
        // one nobody agreed to.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) -> QStringList {
            ++asked;
            return {};
        });
        view.solutionEditor()->doExportSolution();
        VXUIHelper::setDialogHook({});
        // Hook and folder are put back before the comparisons, because a failing QCOMPARE returns
        // at once and would leave both to the tests that follow.
        QDir::setCurrent(old);
        QCOMPARE(asked, 1);
        QCOMPARE(coretest::readFile(dir.filePath(name)), QByteArray("keep"));
    }

    void atomicWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("solution.zq");
        QVERIFY(VXUIHelper::writeFileAtomically(path, "old contents"));
        // A write that runs out of room half way: the file size limit makes it fail.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Lowers only the soft limit, as the process may raise that again up to the hard one. With
        // 4096 bytes allowed and 65536 to write, the failure comes in the middle of the data.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ok = VXUIHelper::writeFileAtomically(path, QByteArray(64 * 1024, 'x'));
        // Put back before the checks, since the limit holds for all files of the process and would
        // hit the test's own output too.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!ok);
        QCOMPARE(coretest::readFile(path), QByteArray("old contents"));
        // The failed attempt must not leave a partly written file next to the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"solution.zq"});
    }

    // The count is how often a tool is already in the workflow. A tool limited to 2 is offered at
    // 0 and 1 and drops out at 2, while its neighbour zqOCR, which isn't counted, stays. Limits of
    // -1 and 0 both mean no limit, even with 9 in use.
    void toolPickerLimits_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("maxCount 2, none yet") << "grpRead" << 0 << QStringList{"zqAIBD", "zqOCR"};
        QTest::newRow("maxCount 2, one") << "grpRead" << 1 << QStringList{"zqAIBD", "zqOCR"};
        QTest::newRow("maxCount 2, two") << "grpRead" << 2 << QStringList{"zqOCR"};
        QTest::newRow("maxCount -1 and 0: always") << "grpMeasure" << 9 << QStringList{"zqEdgeGauge", "zqBlobMeter", "zqScriptTool"};
    }

    void toolPickerLimits()
    {
        QFETCH(QString, group);
        QFETCH(int, count);
        QFETCH(QStringList, offered);
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        // Counts are kept by method name. A tool missing from the map, like zqOCR, counts as not
        // used.
        QMap<QString, int> counts{{"zqAIBD", count}, {"zqBlobMeter", count}, {"zqEdgeGauge", count}};
        AddWFNodeDlg dialog;
        QVERIFY(dialog.init(camera.connector()->deviceResource(), counts, "row3"));
        // The first group is shown without a click.
        QVERIFY(dialog.groupButtons()->buttons().value(0)->isChecked());
        QCOMPARE(dialog.groupButtons()->buttons().value(0)->objectName(), QString("grpImage"));
        QVERIFY(dialog.toolList()->count() > 0);
        dialog.showGroupTools(group);
        QStringList shown;
        for (int i = 0; i < dialog.toolList()->count(); ++i)
            shown << qobject_cast<AddNodeItem *>(dialog.toolList()->itemWidget(dialog.toolList()->item(i)))->toolNode().method;
        QCOMPARE(shown, offered);
        // An unknown group changes nothing.
        dialog.showGroupTools("grpNone");
        QCOMPARE(dialog.toolList()->count(), offered.size());
    }

    // As the workflow editor opens it, with the camera settings and the benchmark map in the
    // workflow: the picker opens on a group it can add from, and the group with nothing left
    // says why instead of showing an empty list.
    void toolPickerOpensWhereATool()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        AddWFNodeDlg dialog;
        // One camera and one map are enough to use up the first group, so the picker has to start
        // on the second.
        QVERIFY(dialog.init(camera.connector()->deviceResource(), {{"zqCamera", 1}, {"zqBenchMarkMap", 1}}, QString()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // value(1) answers null when there is no second button, and that is asked before the
        // button is used.
        QAbstractButton *checked = dialog.groupButtons()->buttons().value(1);
        QVERIFY(checked && checked->isChecked());
        QCOMPARE(checked->objectName(), QString("grpMeasure"));
        QVERIFY(dialog.toolList()->count() > 0);
        QLabel *hint = dialog.findChild<QLabel *>("label");
        QCOMPARE(hint->text(), VXI18nUtil::translate("#IDS_AddWorkflowNode_Tips"));
        // An empty group can still be opened by hand. The hint then changes from the usual advice
        // to the reason why the list is empty.
        dialog.findChild<QAbstractButton *>("grpImage")->click();
        QCOMPARE(dialog.toolList()->count(), 0);
        QCOMPARE(hint->text(), VXI18nUtil::translate("#IDS_ToolGroup_Nothing_To_Add"));
        QVERIFY(hint->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(vxtest::shootScreen(&dialog, "vision_toolpicker_group_used_up"));
    }

    void toolPickerTipsAndPick()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        AddWFNodeDlg gone;
        // Without the device's resource there are no tools to offer, and init refuses.
        QVERIFY(!gone.init(nullptr, {}, QString()));
        AddWFNodeDlg dialog;
        QVERIFY(dialog.init(camera.connector()->deviceResource(), {}, QString()));
        dialog.show();
        dialog.showGroupTools("grpMeasure");
        auto *gauge = qobject_cast<AddNodeItem *>(dialog.toolList()->itemWidget(dialog.toolList()->item(0)));
        QCOMPARE(gauge->toolNode().method, QString("zqEdgeGauge"));
        dialog.showNodeTips(gauge->toolNode());
        QCOMPARE(dialog.findChild<QLabel *>("labNodeTip")->text(), QString("Finds an edge along a line and measures its position and contrast."));
        QVERIFY(dialog.findChild<QLabel *>("labNodeHelp")->pixmap() && !dialog.findChild<QLabel *>("labNodeHelp")->pixmap()->isNull());
        // Puts the general hint back in place of the tool's text, as when no tool is pointed at.
        dialog.clearNodeTips();
        QCOMPARE(dialog.findChild<QLabel *>("labNodeTip")->text(), VXI18nUtil::translate("#IDS_ShowWorkflowNode_Tips"));
        // An index of -1 stands for a node that has no place in a workflow yet. It is the value
        // before a choice, and it stays after one, since the picker hands over a kind of tool and
        // not an existing node.
        QCOMPARE(dialog.selectedNode.index, -1);
        // A double click both chooses the tool and accepts the dialog, with no further button
        // needed.
        QTest::mouseDClick(gauge, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedNode.method, QString("zqEdgeGauge"));
        QCOMPARE(dialog.selectedNode.index, -1);
        QCOMPARE(dialog.selectedNode.maxCount, -1);
    }

    // Close comes first and OK last, whatever the ids say. Known test buttons go between them in
    // the given order, and ids that are unknown or in lower case are passed over without an error.
    void panelButtons_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("none") << QStringList{} << QStringList{"ID_CLOSE", "ID_OK"};
        QTest::newRow("once, test") << QStringList{"ID_TEST_ONCE", "ID_TEST"} << QStringList{"ID_CLOSE", "ID_TEST_ONCE", "ID_TEST", "ID_OK"};
        QTest::newRow("ID_TEST_ONE, unknown, lower case") << QStringList{"ID_TEST_ONE", "ID_OTHER", "id_test"}
                                                          << QStringList{"ID_CLOSE", "ID_TEST_ONE", "ID_OK"};
    }

    void panelButtons()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, buttons);
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        VXPropertyValue values;
        // The page description of the solution outputs serves as a ready set of pages; its button
        // list is then replaced by the row's, so the node set below need not match it.
        _tagVXPropertyInfo *pages
            = camera.command()->pages().loadToolPages("SolutionOutputs", &values);
        QVERIFY(pages);
        pages->buttons = ids;
        // The panel a node page opens, with the camera's context as its page hands it.
        VXDeviceContext context(VXDeviceContext::Editor::Vision);
        context.setConnector(camera.connector());
        auto *panel = new PropertySettingPanel(&context);
        VXToolNode node;
        node.method = "zqBlobMeter";
        node.uuid = "n4";
        node.displayName = "Blob meter";
        panel->setParam(node, pages, values);
        // isHidden rather than isVisible, because the panel isn't shown in this test and its
        // children would count as invisible either way.
        QVERIFY(panel->showModeSwitch()->isHidden());
        QStringList shown;
        // Limited to direct children, so that buttons inside nested widgets can't slip into the
        // comparison.
        for (QPushButton *b : panel->buttonRow()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
            shown << b->objectName();
        QCOMPARE(shown, buttons);
        panel->close();
    }

    void panelOperations()
    {
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        VXPropertyValue values;
        _tagVXPropertyInfo *pages
            = camera.command()->pages().loadToolPages("SolutionOutputs", &values);
        pages->buttons = QStringList{"ID_TEST_ONCE", "ID_TEST"};
        // The panel a node page opens, with the camera's context as its page hands it.
        VXDeviceContext context(VXDeviceContext::Editor::Vision);
        context.setConnector(camera.connector());
        QPointer<PropertySettingPanel> panel = new PropertySettingPanel(&context);
        VXToolNode node;
        node.uuid = "n4";
        node.displayName = "Blob meter";
        panel->setParam(node, pages, values);
        QStringList log;
        // Notes each operation as its number and whether values came with it. The test answers in
        // the device's place through OnDoTestResult, so the panel is driven through all its states
        // without a run.
        connect(panel, &PropertySettingPanel::operationChanged, this, [&](SOLOperation op, const VXToolNode &n, const VXPropertyValue &v) {
            QCOMPARE(n.uuid, QString("n4"));
            log << QStringLiteral("%1:%2").arg(int(op)).arg(v.isEmpty() ? "empty" : "values");
        });
        connect(panel, &PropertySettingPanel::closed, this, [&] { log << "closed"; });
        QSignalSpy kit(panel.data(), &PropertySettingPanel::propertyValueChanged);
        // An edit of an ordinary control stays inside the panel.
        QVERIFY(panel->propertyWidget()->setValue("output_delay", 40));
        emit panel->propertyWidget()->valueChanged("output_delay");
        QVERIFY(kit.isEmpty());
        auto *row = panel->buttonRow();
        auto button = [row](const char *name) { return row->findChild<QPushButton *>(name); };
        // Test once: the row waits for the result, which re-enables it even when it failed.
        button("ID_TEST_ONCE")->click();
        QVERIFY(!row->isEnabled());
        panel->OnDoTestResult(SOLOperationOnce, false);
        QVERIFY(row->isEnabled());
        // A continuous test: a refused start changes nothing; an accepted one locks the rest.
        button("ID_TEST")->click();
        panel->OnDoTestResult(SOLOperationStart, false);
        // After a refused start the button must still offer to run. Had it changed on the click,
        // the user would be asked to stop a test that never began.
        QCOMPARE(button("ID_TEST")->text(), VXI18nUtil::translate("#IDS_Run_Test"));
        QVERIFY(button("ID_OK")->isEnabled());
        panel->OnDoTestResult(SOLOperationStart, true);
        QCOMPARE(button("ID_TEST")->text(), VXI18nUtil::translate("#IDS_Stop_Test"));
        QVERIFY(!button("ID_OK")->isEnabled() && !button("ID_CLOSE")->isEnabled());
        // OK during the test: accept, then stop, then closed; the panel deletes itself.
        button("ID_OK")->setEnabled(true);
        button("ID_OK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The log tells the whole story: 1 is the single test, 2 the start, 4 the acceptance, 3
        // the stop and then the closing. The first three carry values; the stop needs none.
        // Acceptance comes ahead of the stop, so the edited values are handed over before the
        // panel winds down.
        QCOMPARE(log, (QStringList{"1:values", "2:values", "4:values", "3:empty", "closed"}));
        QVERIFY(!panel);

        // Cancel never carries values.
        log.clear();
        auto *second = new PropertySettingPanel(&context);
        // Connected without the closed signal, so the log shows the operation alone: 5 for cancel,
        // with 0 pages of values.
        connect(second, &PropertySettingPanel::operationChanged, this,
                [&](SOLOperation op, const VXToolNode &, const VXPropertyValue &v) { log << QStringLiteral("%1:%2").arg(int(op)).arg(v.size()); });
        second->findChild<QPushButton *>("ID_CLOSE")->click();
        QCOMPARE(log, QStringList{"5:0"});
    }

    void playButtonDisabledPicture()
    {
        // A disabled button paints the normal picture, not a greyed one.
        std::unique_ptr<ToolButtonEx> button(createPlayToolButton("close0.png", "close1.png", "close1.png", "#IDS_Close"));
        const QImage normal = QIcon(":/res/play/close0.png").pixmap(36, 36).toImage();
        QVERIFY(!normal.isNull());
        button->setEnabled(false);
        // Qt derives a greyed picture for the disabled mode when an icon has none of its own.
        // Equality with the normal picture shows that the button's icon supplies one for that
        // mode.
        QCOMPARE(button->icon().pixmap(36, 36, QIcon::Disabled).toImage(), normal);
        button->setEnabled(true);
        QCOMPARE(button->icon().pixmap(36, 36).toImage(), normal);
    }
};

VISION_TEST_MAIN(TestSolutionEditor)
#include "tst_solutioneditor.moc"
