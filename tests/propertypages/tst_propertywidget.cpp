/*
 * Drives whole VXPropertyWidget instances from small page XML and checks the widget tree, tabs,
 * layouts, triggers, limits, lazily made pages, focus and the link to an image host. initTestCase
 * registers BoxControl under several control types, so tests can read back the limits and values a
 * control was given, and RecordingHost logs what the widget asks of an image view. Apart from the
 * one test about the warning, the tests use DevicelessPages, which declares that no device is
 * behind the pages. Rebuilds drop old widgets through deferred deletion, so several tests deliver
 * those events before they search the tree.
 */
#include "devicelesspages.h"
#include "vxcommoncontrols.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include "vxroihost.h"
#include <QMutex> // vxsettings.h uses it
#include "vxsettings.h"

#include <QDomDocument>
#include <QFormLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// A fixed size hint keeps the layout height independent of fonts and of real control widgets.
class Box30 : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(60, 30); }
};

// A control with a fixed-height widget that records the limits it is given.
class BoxControl : public VXControlBase
{
public:
    using VXControlBase::VXControlBase;
    // Returns null until init has run, and again once the box is deleted, as m_box is a QPointer.
    QWidget *widget() const override { return m_box; }
    QVariant value() const override { return m_value; }
    void setValue(const QVariant &v) override
    {
        // The base class sees the value first, then a copy is kept for value() to return
        // unchanged.
        VXControlBase::setValue(v);
        m_value = v;
    }
    bool init(QWidget *parent) override
    {
        m_box = new Box30;
        m_box->setParent(parent);
        // The start value comes from the item, so a Default or a handed value can be read back
        // without user input. The box exists by now, and the base init runs last.
        setValue(m_item->value);
        return VXControlBase::init(parent);
    }
    // Appends instead of overwriting, so a test can tell how often a limit was pushed and in which
    // order. With key Maximum and value 20 the entry is "Maximum=20", the key in the case it was
    // given.
    void setLimit(const QString &key, const QVariant &v) override { limits << key + "=" + v.toString(); }
    QStringList limits;
    QVariant m_value;
    QPointer<Box30> m_box;
};

// The tests hand the result straight to setProperty and do not delete it themselves.
_tagVXPropertyInfo *pages(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return readPropertyDocument(doc);
}

// Gives null for an unknown id and for a control that is not a BoxControl, such as a ComboBox.
// Callers that dereference it at once rely on their item being of a type registered in
// initTestCase.
BoxControl *fake(VXPropertyWidget &w, const QString &id) { return dynamic_cast<BoxControl *>(w.findControl(id)); }

// An image host that records what the property widget asks of it.
class RecordingHost : public VXROIHost
{
    Q_OBJECT
public:
    // Returns false although the id is kept, so the widget has to work with a host that reports no
    // success here.
    bool setNode(const QString &nodeId) override
    {
        m_calls << QStringLiteral("setNode:") + nodeId;
        m_node = nodeId;
        return false;
    }
    void resetROIEdit() override { m_calls << QStringLiteral("resetROIEdit"); }
    void clearMarks() override { m_calls << QStringLiteral("clearMarks"); }
    void setROIEditEnabled(bool enabled) override
    {
        m_calls << QStringLiteral("setROIEditEnabled:%1").arg(enabled ? 1 : 0);
    }
    bool setROIAttributes(const QVariant &attributes) override
    {
        m_calls << QStringLiteral("setROIAttributes");
        // toMap() yields an empty map if the variant holds no map, so a wrong payload shows up as
        // a missing key in the test.
        m_attributes = attributes.toMap();
        return true;
    }

    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QString node() const { return m_node; }
    QVariantMap roiAttributes() const { return m_attributes; }

private:
    QStringList m_calls;
    QString m_node;
    QVariantMap m_attributes;
};

} // namespace

class TestPropertyWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots. regionsAndImageView casts its ROI, SOI and
    // TOI controls to BoxControl, so these keys must still lead to the stub after the default
    // controls are registered.
    void initTestCase()
    {
        for (const char *key : {"Fake", "ROI", "SOI", "TOI"})
            VXControlCreator::instance()->registerControl(key, &vxCreateControl<BoxControl>, &deleteControl, "");
        VXControlsMnt::instance()->registerDefaultControls();
    }

    void devicelessDeclaredAbove()
    {
        // Pages built with no device warn, unless their widget or one above it declares that
        // they have none.
        static QStringList warned;
        // The list is static because a message handler is a plain function pointer: the lambda may
        // not capture, but it can reach a static. It outlives the call, hence the clear.
        warned.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) {
                if (message.startsWith(QLatin1String("page built without a device context:")))
                    warned << message;
            });
        const char *xml = R"(<r><Pages><Page Id="P1" DisplayName="One">
            <Group Id="G1"><Item Id="A" DisplayName="A" ControlType="Fake" Default="1"/></Group></Page></Pages></r>)";
        {
            // The one widget here with no declaration, neither its own nor from a parent; it gives
            // the single expected warning.
            VXPropertyWidget plain;
            QVERIFY(!plain.isDeviceless());
            plain.setProperty(pages(xml));
        }
        {
            DevicelessPages outer;
            // inner declares nothing itself and takes the answer from its parent outer. Both then
            // load the same pages without a warning.
            auto *inner = new VXPropertyWidget(&outer);
            QVERIFY(inner->isDeviceless());
            inner->setProperty(pages(xml));
            outer.setProperty(pages(xml));
        }
        // The handler above drops other messages, so the previous one goes back in before the
        // result is compared and reported.
        qInstallMessageHandler(previous);
        QCOMPARE(warned, QStringList{"page built without a device context: P1"});
    }

    void treeNamesAndPane()
    {
        DevicelessPages w;
        // Set before the pages are built, because the controls take this name as their ID
        // property.
        w.setObjectName("PW");
        w.setProperty(pages(R"(<r><Pages><Page Id="P1" DisplayName="One" MaxWidth="600">
            <Group Id="G1" DisplayName="Title"><Item Id="A" DisplayName="A" ControlType="Fake" Default="1"/>
              <Item Id="X" ControlType="Unregistered"/></Group></Page></Pages></r>)"));
        QCOMPARE(w.tabWidget()->objectName(), QString("tabWidgetPages"));
        QCOMPARE(w.tabWidget()->count(), 1);
        // The tab text is the display name with a space on either side.
        QCOMPARE(w.tabWidget()->tabText(0), QString(" One "));
        // One tab only, so the bar is hidden and the pane has no border; wide below keeps its bar
        // and gets a top line.
        QVERIFY(w.tabWidget()->styleSheet().endsWith("QTabWidget:pane {border:none;}"));
        QScrollArea *area = w.pageScrollArea("P1");
        QCOMPARE(area->objectName(), QString("pageScrollArea"));
        QCOMPARE(area->widget()->objectName(), QString("P1"));
        QCOMPARE(area->widget()->maximumWidth(), 600);
        QCOMPARE(area->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        VXControlBase *a = w.findControl("A");
        QCOMPARE(a->property("ID").toString(), QString("PW"));
        QCOMPARE(a->property("PID").toString(), QString("P1"));
        QCOMPARE(a->property("GID").toString(), QString("G1"));
        // An item whose control type is not registered gets no control, and the rest of the page
        // is still built.
        QVERIFY(!w.findControl("X"));
        // Carries out pending deleteLater() calls now, so that findChild cannot return a widget
        // that is about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *content = area->widget()->findChild<QWidget *>("G1", Qt::FindDirectChildrenOnly);
        QVERIFY(content && content->property("isGroupContentWidget").toBool());
        const auto ctx = content->property("groupContextValue").value<GroupContextValue>();
        QVERIFY(ctx.titleRow);
        QVERIFY(!ctx.line); // the last group's line is taken away
        QCOMPARE(w.minimumSizeHint(), QSize(50, 50));

        DevicelessPages wide;
        // The widget's own limit of 800 wins over the page's MaxWidth of 600. Both settings are
        // made before setProperty, so they hold when the page is built.
        wide.setMaxPageWidth(800);
        wide.setTabBarAutoHide(false);
        wide.setProperty(pages(R"(<r><Pages><Page Id="P1" MaxWidth="600"><Group><Item Id="A" ControlType="Fake"/></Group></Page></Pages></r>)"));
        QCOMPARE(wide.pageScrollArea("P1")->widget()->maximumWidth(), 800);
        QVERIFY(wide.tabWidget()->styleSheet().contains("border-width:1px 0px 0px 0px"));
    }

    void heightEstimate()
    {
        const QByteArray xml = R"(<r><Pages><Page Id="P"><Group Id="G" DisplayName="T">
            <Item Id="A" ControlType="Fake"/><Item Id="B" ControlType="Fake"/></Group>
            <Group Id="Empty" DisplayName="Nothing shown"><Item Id="H" ControlType="Fake" Visible="0"/></Group></Page></Pages></r>)";
        // The totals hold for exactly these rows and this title. With one page, the call without
        // an id gives the same 138.
        DevicelessPages w;
        w.setProperty(pages(xml));
        QCOMPARE(w.pageContentHeight("P"), 138);
        QCOMPARE(w.pageContentHeight(), 138);
        DevicelessPages e;
        // Set before the pages are loaded; the same content then comes out 14 pixels lower, 124
        // instead of 138.
        e.setEmbedded(true);
        e.setProperty(pages(xml));
        QCOMPARE(e.pageContentHeight("P"), 124);
        // An unknown page id gives 0.
        QCOMPARE(e.pageContentHeight("missing"), 0);
    }

    void tabsFollowVisibility()
    {
        DevicelessPages w;
        QSignalSpy pageSpy(&w, &VXPropertyWidget::currentPageChanged);
        w.setProperty(pages(R"(<r><Pages>
            <Page Id="P1" DisplayName="1"><Group><Item Id="mode" ControlType="ComboBox" StringList="0:a|1:b" Default="0"/></Group></Page>
            <Page Id="P2" DisplayName="2"><Group Triggers="mode=0"><Item Id="B" ControlType="Fake"/></Group></Page>
            <Page Id="P3" DisplayName="3"><Group><Item Id="C" ControlType="Fake"/></Group></Page></Pages></r>)"));
        QCOMPARE(w.tabWidget()->count(), 3);
        // Moves to P2 first, since the interesting case below is the current page being the one
        // that disappears.
        w.showItem("P2", "B");
        QCOMPARE(w.currentPageId(), QString("P2"));
        const QString sheet = w.tabWidget()->styleSheet();
        w.updateTabs();
        w.updateTabs();
        QCOMPARE(w.currentPageId(), QString("P2"));
        // The pane rule is set, not appended: the sheet does not grow over calls.
        QCOMPARE(w.tabWidget()->styleSheet(), sheet);
        w.setValue("mode", "1", true);
        // Cleared so that the last signal comes from updateTabs. The only group of P2 needs
        // mode=0, so with mode at 1 the tab goes, the count falls from 3 to 2 and P1 becomes
        // current.
        pageSpy.clear();
        w.updateTabs();
        QCOMPARE(w.tabWidget()->count(), 2);
        QCOMPARE(w.currentPageId(), QString("P1"));
        QCOMPARE(pageSpy.last().first().toString(), QString("P1"));
        // A hidden page keeps its controls.
        QCOMPARE(w.value("B").toString(), QString());
        QVERIFY(w.findControl("B"));

        // A page hidden from the start stays out of the widget tree until it becomes a tab.
        VXPropertyValue init;
        _tagVXPropertyParam mode;
        mode.value = "1";
        // The Group in the XML has no Id, so its values are stored under the empty group name.
        init["P1"][""].insert("mode", mode);
        DevicelessPages later;
        // Shown before it has pages, so P1 must become visible by itself when setProperty adds it.
        later.show();
        later.setProperty(pages(R"(<r><Pages>
            <Page Id="P1" DisplayName="1"><Group><Item Id="mode" ControlType="ComboBox" StringList="0:a|1:b" Default="0"/></Group></Page>
            <Page Id="P2" DisplayName="2"><Group Triggers="mode=0"><Item Id="B" ControlType="LineEdit"/></Group></Page></Pages></r>)"),
                          init);
        QCOMPARE(later.tabWidget()->count(), 1);
        // The scroll area of a hidden page exists but has no parent, and neither it nor its
        // controls belong to the widget.
        QVERIFY(!later.pageScrollArea("P2")->parent());
        QVERIFY(!later.isAncestorOf(later.findControl("B")->widget()));
        QVERIFY(later.pageScrollArea("P1")->isVisible());
        later.setValue("mode", "0", true);
        // Setting the value alone leaves the pane rule as it was; the new tab and the border come
        // with updateTabs().
        QVERIFY(later.tabWidget()->styleSheet().endsWith("QTabWidget:pane {border:none;}"));
        later.updateTabs();
        QCOMPARE(later.tabWidget()->count(), 2);
        QVERIFY(later.isAncestorOf(later.pageScrollArea("P2")));
        // One pane rule, the one for a bar that shows: the borderless one of a single tab is gone.
        QVERIFY(later.tabWidget()->styleSheet().contains("border-width:1px 0px 0px 0px"));
        QVERIFY(!later.tabWidget()->styleSheet().contains("border:none"));
        // Counts how often the selector text stands in the sheet; a rule appended by a further
        // update would raise the number.
        QCOMPARE(later.tabWidget()->styleSheet().count("QTabWidget:pane"), 2);
    }

    void layoutsStylesAndExpand()
    {
        // The page's own rules are in the studio's style sheet; what a record adds is the widget's.
        qApp->setStyleSheet(VXSettings::styleSheetText());
        // Resets the application-wide sheet on leaving, also when a failed check returns early, so
        // later tests do not inherit it.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        DevicelessPages w;
        // A StyleSheet value is split at the bar. For group V the first part, color:red, goes to
        // the title and the second, margin:1px, to the labels of its items. For item V1 the part
        // after the bar goes to the control widget. Layout names are accepted in other letter
        // case, and a group without one gets HLayout.
        w.setProperty(pages(R"(<r><Pages><Page Id="P">
            <Group Id="V" DisplayName="Vertical" Layout="vlayout" StyleSheet="color:red;|margin:1px;">
              <Item Id="V1" DisplayName="Named" ControlType="Fake" StyleSheet="|padding:2px;"/>
              <Item Id="V2" ControlType="Fake"/></Group>
            <Group Id="F" Layout="FLayout" Expand="0"><Item Id="F1" ControlType="Fake"/></Group>
            <Group Id="H" DisplayName="Horizontal" Expand="1"><Item Id="H1" DisplayName="Row" ControlType="Fake"/>
              <Item Id="H2" DisplayName="Stack" ControlType="Fake" Layout="VLayout"/><Item Id="H3" ControlType="Fake"/></Group>
            </Page></Pages></r>)"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *content = w.pageScrollArea("P")->widget();
        auto group = [&](const QString &id) { return content->findChild<QWidget *>(id, Qt::FindDirectChildrenOnly); };
        QCOMPARE(group("V")->layout()->objectName(), QString("VLayout"));
        QCOMPARE(group("F")->layout()->objectName(), QString("FLayout"));
        QCOMPARE(group("H")->layout()->objectName(), QString("HLayout"));
        // Three entries: label and widget of V1, then the widget of V2.
        QCOMPARE(group("V")->layout()->count(), 3); // V2 has no display name: no label
        auto *form = qobject_cast<QFormLayout *>(group("F")->layout());
        QCOMPARE(form->rowCount(), 1);
        QVERIFY(form->itemAt(0, QFormLayout::LabelRole)); // label even without a display name
        VXControlBase *v1 = w.findControl("V1");
        QVERIFY(v1->label()->styleSheet().endsWith("margin:1px;"));
        QVERIFY(v1->widget()->styleSheet().endsWith("padding:2px;"));
        // Labels in a vertical group carry their base rules inline, ahead of what the record adds.
        // Labels in form and row groups have a vxRow property instead, which a style sheet can
        // select on.
        QVERIFY(v1->label()->styleSheet().startsWith("font-size:14px; min-height:28px;"));
        QCOMPARE(w.findControl("F1")->label()->property("vxRow").toString(), QString("form"));
        QVERIFY(w.findControl("F1")->label()->styleSheet().isEmpty());
        QLabel *h1 = w.findControl("H1")->label();
        QCOMPARE(h1->property("vxRow").toString(), QString("row"));
        // The widget has not been shown yet, so the style sheet must be applied by hand before the
        // sizes and the font can be read.
        h1->ensurePolished();
        QCOMPARE(h1->maximumWidth(), 300);
        QCOMPARE(h1->minimumHeight(), 28);
        QCOMPARE(h1->font().pixelSize(), 14);
        QCOMPARE(w.findControl("H1")->label()->minimumWidth(), 200);
        // Title rows keep the group id on their layout, so only content widgets match by name.
        QLabel *title = nullptr;
        // The title label is found by its text.
        for (QLabel *l : content->findChildren<QLabel *>())
            if (l->text() == "Vertical")
                title = l;
        QVERIFY(title && title->styleSheet().endsWith("color:red;"));
        // Expand="0" starts a group collapsed, even one without a title.
        QVERIFY(group("F")->isHidden());
        // H is the last group, so no separator follows it, while V has one.
        QVERIFY(!content->findChild<QWidget *>("_GroupLine_H"));
        QVERIFY(content->findChild<QWidget *>("_GroupLine_V"));

        w.show();
        // value(0) gives null when there is no button, which the next check catches. The first
        // button found is the one that folds H.
        QToolButton *button = content->findChildren<QToolButton *>().value(0);
        QVERIFY(button);
        // The glyph follows the state: 0xf0d7 while the group is open, 0xf0da once it is folded.
        QCOMPARE(button->text(), QString(QChar(0xf0d7)));
        button->click();
        QCOMPARE(button->text(), QString(QChar(0xf0da)));
        QVERIFY(group("H")->isHidden());
        button->click();
        QVERIFY(!group("H")->isHidden());
    }

    void triggersRebuildAndKeepValues()
    {
        DevicelessPages w;
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        QSignalSpy created(&w, &VXPropertyWidget::pageCreated);
        VXPropertyValue init;
        // Three records under one id, inserted oldest first, so the control has to start with
        // "newest".
        for (const char *v : {"old", "older", "newest"}) {
            _tagVXPropertyParam p;
            p.value = v;
            init["P"]["G"].insert("text", p);
        }
        w.setProperty(pages(R"(<r><Pages><Page Id="P"><Group Id="G">
            <Item Id="mode" ControlType="ComboBox" StringList="0:off|1:on" Default="0"/>
            <Item Id="text" ControlType="LineEdit" Triggers="mode=1"/>
            <Item Id="always" ControlType="LineEdit"/></Group></Page></Pages></r>)"), init);
        w.show();
        QCOMPARE(w.value("text").toString(), QString("newest"));
        QCoreApplication::processEvents();
        // Filling the controls with their start values must not be reported as a change, not even
        // after pending events have run.
        QCOMPARE(changed.count(), 0);
        // text needs mode=1 and mode starts at 0. Its control exists but its widget has no parent.
        QVERIFY(w.findControl("text")->widget()->parent() == nullptr);
        QCOMPARE(created.count(), 1);

        auto *always = qobject_cast<QLineEdit *>(w.findControl("always")->widget());
        // Typed before the rebuild, to prove that the rebuild keeps both the line edit and its
        // text.
        QTest::keyClicks(always, "typed");
        auto *combo = qobject_cast<QComboBox *>(w.findControl("mode")->widget());
        // The switch makes text visible, and the page is laid out again within this call, so the
        // second pageCreated has already come.
        combo->setCurrentIndex(1);
        QCOMPARE(created.count(), 2); // page laid out again
        QCoreApplication::processEvents(); // deferred deletes of the old rows
        QCOMPARE(always->text(), QString("typed"));
        QVERIFY(w.findControl("text")->widget()->isVisibleTo(&w));
        QVERIFY(w.values().value("P").value("G").contains("text"));
        combo->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // values() leaves out what a trigger hides, and values(false) includes it. value() still
        // answers for the hidden control with the text it was handed.
        QVERIFY(!w.values().value("P").value("G").contains("text"));
        QVERIFY(w.values(false).value("P").value("G").contains("text"));
        QCOMPARE(w.value("text").toString(), QString("newest"));
        QVERIFY(!w.changedControls().contains(w.findControl("text")));
        QVERIFY(w.changedControls().contains(w.findControl("always")));
        // The two switches of mode alone account for two signals; the typing may add more.
        QVERIFY(changed.count() >= 2);
    }

    void rebuildRowsInEachLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("VLayout") << "VLayout";
        QTest::newRow("FLayout") << "FLayout";
        // An empty Layout attribute stands for the default, HLayout.
        QTest::newRow("HLayout") << "";
    }

    // Rebuilds that show and hide items: rows in record order, hidden controls out of the page,
    // the separator line only between groups, after several rounds.
    void rebuildRowsInEachLayout()
    {
        QFETCH(QString, layout);
        DevicelessPages w;
        // arg() fills the layout name into the XML, so a literal percent sign followed by a digit
        // must not be added to this text.
        w.setProperty(pages(QStringLiteral(R"(<r><Pages><Page Id="P">
            <Group Id="G" DisplayName="Title" Layout="%1">
              <Item Id="mode" DisplayName="Mode" ControlType="ComboBox" StringList="0:off|1:on" Default="0"/>
              <Item Id="a" DisplayName="A" ControlType="Fake"/>
              <Item Id="b" DisplayName="B" ControlType="Fake" Triggers="mode=1"/>
              <Item Id="c" DisplayName="C" ControlType="Fake"/></Group>
            <Group Id="G2" Triggers="mode=1"><Item Id="d" ControlType="Fake"/></Group>
            </Page></Pages></r>)").arg(layout).toUtf8()));
        w.show();
        QWidget *content = w.pageScrollArea("P")->widget();
        // The control widgets in the order the group's layout holds them.
        auto order = [&] {
            QStringList laid;
            // The lambda has to call itself, which needs a named std::function captured by
            // reference. Rows may be layouts of their own, so it goes down into each nested
            // layout.
            std::function<void(QLayout *)> walk = [&](QLayout *l) {
                for (int i = 0; i < l->count(); ++i) {
                    if (QLayout *row = l->itemAt(i)->layout())
                        walk(row);
                    // Labels and other helpers match none of the ids and are passed over, which
                    // leaves the order of the control widgets alone.
                    for (const char *id : {"mode", "a", "b", "c"})
                        if (l->itemAt(i)->widget() && w.findControl(id)->widget() == l->itemAt(i)->widget())
                            laid << id;
                }
            };
            walk(content->findChild<QWidget *>("G", Qt::FindDirectChildrenOnly)->layout());
            return laid.join(",");
        };
        // Fetched once and used in all the rounds, so the combo box has to survive each rebuild.
        auto *combo = qobject_cast<QComboBox *>(w.findControl("mode")->widget());
        // A row, line or group widget left behind by one rebuild would add up and show in the next
        // round's counts.
        for (int round = 0; round < 3; ++round) {
            combo->setCurrentIndex(1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(order(), QString("mode,a,b,c"));
            // Looked up again after each rebuild, since the group's content widget may be a new
            // one.
            QWidget *group = content->findChild<QWidget *>("G", Qt::FindDirectChildrenOnly);
            QCOMPARE(w.findControl("b")->widget()->parentWidget(), group);
            // With mode at 1, G2 is shown below G, so G is not the last group and has its line.
            QVERIFY(group->property("groupContextValue").value<GroupContextValue>().line);
            // The cast succeeds just for the FLayout run. Four items give four rows, so the title
            // is not a row of the form.
            if (auto *form = qobject_cast<QFormLayout *>(group->layout()))
                QCOMPARE(form->rowCount(), 4);
            // A second match would be the old content widget, still in the page.
            QCOMPARE(content->findChildren<QWidget *>("G", Qt::FindDirectChildrenOnly).size(), 1);

            combo->setCurrentIndex(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // b is gone from the layout but still belongs to the group's widget tree, while d has
            // lost its parent because its whole group is hidden.
            QCOMPARE(order(), QString("mode,a,c"));
            // A control its trigger hides waits hidden in its group; a hidden group's leave.
            QVERIFY(!w.findControl("b")->widget()->isVisibleTo(&w));
            QVERIFY(!w.findControl("b")->label()->isVisibleTo(&w));
            QVERIFY(!w.findControl("d")->widget()->parent());
            group = content->findChild<QWidget *>("G", Qt::FindDirectChildrenOnly);
            // G is now the last visible group, so both the pointer in its context and the line
            // widget itself must be gone.
            QVERIFY(!group->property("groupContextValue").value<GroupContextValue>().line);
            QVERIFY(!content->findChild<QWidget *>("_GroupLine_G"));
            if (auto *form = qobject_cast<QFormLayout *>(group->layout()))
                QCOMPARE(form->rowCount(), 3);
        }
        QCoreApplication::processEvents();
        QVERIFY(w.findControl("a")->widget()->isVisibleTo(&w));
        QVERIFY(w.findControl("c")->label()->isVisibleTo(&w));
    }

    void storageRules()
    {
        DevicelessPages w;
        w.setProperty(pages(R"(<r><Pages><Page Id="P"><Group Id="G">
            <Item Id="a" ControlType="Fake" Flags="unSTORE" Default="1"/><Item Id="b" ControlType="Panel"/>
            <Item Id="c" ControlType="Fake" Default="3" ReturnType="int" Flags="F"/></Group>
            <Group Id="Empty"/></Page></Pages></r>)"));
        // a is left out for its flag, which is matched whatever its letter case, and b as a Panel.
        // c stays, with its type taken from ReturnType. An empty group keeps its entry.
        const VXPropertyValue v = w.values();
        QCOMPARE(v["P"]["G"].keys(), QStringList({"c"}));
        QCOMPARE(v["P"]["G"].value("c").type, QString("int"));
        QCOMPARE(v["P"]["G"].value("c").flags, QString("F"));
        QVERIFY(v["P"].contains("Empty"));
        // An item built by hand, outside a page set: the answer depends on the record and needs no
        // control. A null item counts as not storable.
        _tagVXPropertyItem defcmd;
        defcmd.controlType = "DEFCMD";
        QVERIFY(!w.isItemStorable(&defcmd));
        QVERIFY(!w.isItemStorable(nullptr));
    }

    void triggerCycles_data()
    {
        QTest::addColumn<QByteArray>("items");
        // A is visible if B is 1 and B if A is 1, so working out either leads back to itself. The
        // second row does the same over three items: A asks C, C asks B, B asks A.
        QTest::newRow("two") << QByteArray(R"(<Item Id="A" ControlType="Fake" Default="1" Triggers="B=1"/>
                                                <Item Id="B" ControlType="Fake" Default="1" Triggers="A=1"/>)");
        QTest::newRow("three") << QByteArray(R"(<Item Id="A" ControlType="Fake" Default="1" Triggers="C=1"/>
                                                  <Item Id="B" ControlType="Fake" Default="1" Triggers="A=1"/>
                                                  <Item Id="C" ControlType="Fake" Default="1" Triggers="B=1"/>)");
    }

    void triggerCycles()
    {
        QFETCH(QByteArray, items);
        DevicelessPages w;
        // Loading already evaluates the triggers, so endless recursion would show here first. The
        // calls that follow have to return, and their results are left unchecked.
        w.setProperty(pages("<r><Pages><Page Id='P'><Group Id='G'>" + items + "</Group></Page></Pages></r>"));
        // Evaluating ends; a record met again counts as hidden, which the triggers here skip.
        w.isItemVisible(w.findControl("A")->item());
        w.values();
        w.changedControls();
        QVERIFY(w.findControl("A"));
    }

    void refLimits()
    {
        DevicelessPages w;
        // Ref reads as limit name, source id and an optional "unequal", which shifts the limit by
        // one: with src at 10 the maximum is 9 and the minimum 11. "unequal" is matched in either
        // letter case, but the source id is not, so SRC finds nothing. A Ref without a source sets
        // no limit.
        w.setProperty(pages(R"(<r><Pages><Page Id="P"><Group Id="G">
            <Item Id="src" ControlType="Fake" Default="10"/>
            <Item Id="max" ControlType="Fake" Ref="maximum:src:unequal"/>
            <Item Id="min" ControlType="Fake" Ref="Minimum:src:Unequal"/>
            <Item Id="plain" ControlType="Fake" Ref="Maximum:src"/>
            <Item Id="case" ControlType="Fake" Ref="Maximum:SRC"/>
            <Item Id="short" ControlType="Fake" Ref="Maximum"/></Group></Page></Pages></r>)"));
        QCOMPARE(fake(w, "max")->limits, QStringList({"maximum=9"}));
        QCOMPARE(fake(w, "min")->limits, QStringList({"Minimum=11"}));
        QCOMPARE(fake(w, "plain")->limits, QStringList({"Maximum=10"}));
        QVERIFY(fake(w, "case")->limits.isEmpty());
        QVERIFY(fake(w, "short")->limits.isEmpty());
        // A change of the source pushes the limits again: 20 gives 19 with "unequal" and 20
        // without.
        w.findControl("src")->changeValue(20);
        QCOMPARE(fake(w, "max")->limits.last(), QString("maximum=19"));
        QCOMPARE(fake(w, "plain")->limits.last(), QString("Maximum=20"));
    }

    // Pages after the first are made when first shown or first asked for, and then hold what
    // they would have held made at once: the handed values, limits from the current value of
    // their reference, controls on screen; the values of a page never shown are exported too.
    void pagesMadeWhenNeeded()
    {
        DevicelessPages w;
        // Handed values for P2 and P4, neither of which is opened as a tab in this test.
        VXPropertyValue handed;
        _tagVXPropertyParam seven;
        seven.value = QStringLiteral("7");
        handed["P2"]["G2"].insert("b", seven);
        handed["P4"]["G4"].insert("d", seven);
        w.setProperty(pages(R"(<r><Pages>
            <Page Id="P1"><Group Id="G1"><Item Id="src" ControlType="Fake" Default="10"/></Group></Page>
            <Page Id="P2"><Group Id="G2"><Item Id="b" ControlType="Fake" Ref="Maximum:src"/></Group></Page>
            <Page Id="P3"><Group Id="G3"><Item Id="c" ControlType="Fake" Ref="Maximum:src"/></Group></Page>
            <Page Id="P4"><Group Id="G4"><Item Id="d" ControlType="Fake"/></Group></Page>
            </Pages></r>)"), handed);
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Changed while the later pages are not made yet. Their limits must come out as 20, not as
        // the default 10.
        w.findControl("src")->changeValue(20);

        QCOMPARE(w.tabWidget()->count(), 4);
        // Opens P3 and passes over P2, so being made does not depend on the order of the tabs.
        w.tabWidget()->setCurrentIndex(2);
        QCOMPARE(w.currentPageId(), QString("P3"));
        BoxControl *c = fake(w, "c");
        QVERIFY(c && c->m_box);
        QTRY_VERIFY(c->m_box->isVisible());
        // value() with index -1 gives an empty string if no limit came, so the test fails with a
        // message where last() would assert.
        QCOMPARE(c->limits.value(c->limits.size() - 1), QString("Maximum=20"));

        // Asking for b makes P2 without showing it, and the handed 7 and the current limit must
        // both be there.
        BoxControl *b = fake(w, "b");
        QVERIFY(b);
        QCOMPARE(b->value().toString(), QString("7"));
        QCOMPARE(b->limits.value(b->limits.size() - 1), QString("Maximum=20"));
        QVERIFY(w.setValue("b", 5));
        QCOMPARE(w.value("b").toInt(), 5);

        const VXPropertyValue all = w.values();
        QCOMPARE(all.keys(), QStringList({"P1", "P2", "P3", "P4"}));
        // P4 was neither shown nor asked for by id, yet its handed value is exported.
        QCOMPARE(all["P4"]["G4"].value("d").value.toString(), QString("7"));
        QCOMPARE(w.controlMap().keys(), QStringList({"b", "c", "d", "src"}));
    }

    // A page made when its tab is first opened leaves the focus where the user had it, though
    // its size control's boxes take the focus when their limits move their values.
    void pageMadeOnScreenKeepsTheFocus()
    {
        // The window sits on the stack and deletes the line edit and the property widget, which
        // the layout makes its children.
        QWidget top;
        auto *layout = new QVBoxLayout(&top);
        auto *line = new QLineEdit;
        auto *w = new DevicelessPages;
        layout->addWidget(line);
        layout->addWidget(w);
        VXPropertyValue handed;
        _tagVXPropertyParam point;
        point.value = QStringLiteral("640,480");
        handed["P2"]["G2"].insert("pt", point);
        w->setProperty(pages(R"(<r><Pages>
            <Page Id="P1"><Group Id="G1"><Item Id="a" ControlType="Fake"/></Group></Page>
            <Page Id="P2"><Group Id="G2"><Item Id="pt" DisplayName="Window" ControlType="Size"
                Minimum="1" Maximum="1280" Default="640,480"/></Group></Page>
            </Pages></r>)"), handed);
        top.resize(500, 400);
        top.show();
        // Focus can be given only in an active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&top));
        line->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(line));
        // Opening the tab makes P2 while it is on screen, the moment when its limits could pull
        // the focus away from the line edit.
        w->tabWidget()->setCurrentIndex(1);
        QVERIFY(w->findControl("pt"));
        QCOMPARE(w->findControl("pt")->value().toString(), QString("640,480"));
        QTRY_VERIFY(w->findControl("pt")->widget()->isVisible());
        // Checked last, once the size control is visible, so that focus taken while the page
        // appears would show as well. The cast gives QCOMPARE the same type on both sides.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(line));
    }

    void regionsAndImageView()
    {
        DevicelessPages w;
        w.setObjectName("node7");
        RecordingHost first, second;
        // The host is set before there are pages and gets the object name as its node at once. It
        // is told again after setProperty.
        w.setImageView(&first);
        QCOMPARE(first.node(), QString("node7"));
        w.setProperty(pages(R"(<r><Pages><Page Id="P"><Group Id="G">
            <Item Id="r1" ControlType="ROI"/><Item Id="r2" ControlType="ROI"/><Item Id="s" ControlType="SOI"/>
            <Item Id="t" ControlType="TOI"/><Item Id="n" ControlType="Fake"/></Group></Page></Pages></r>)"));
        QCOMPARE(first.calls().last(), QString("setNode:node7"));
        VXControlBase *r1 = w.findControl("r1");
        // Sent as an event from r1, named by its label. sendEvent works synchronously, so the
        // event can live on the stack and the effects can be checked on the next line.
        VXROIChangedEvent e(r1->label()->objectName(), r1, QVariantMap{{"shape", "rect"}});
        QCoreApplication::sendEvent(&w, &e);
        // Editing one region switches off the other region controls, whatever their kind. The
        // sender r1 and the ordinary control n get no such limit.
        for (const char *id : {"r2", "s", "t"})
            QCOMPARE(fake(w, id)->limits, QStringList({"Enable=false"}));
        QVERIFY(fake(w, "r1")->limits.isEmpty());
        QVERIFY(fake(w, "n")->limits.isEmpty());
        QCOMPARE(first.roiAttributes().value("shape").toString(), QString("rect"));

        w.setControlsEnabled(false);
        QVERIFY(first.calls().contains("setROIEditEnabled:0"));
        QVERIFY(!w.findControl("n")->widget()->isEnabled());

        // Cleared so that the log holds just what the change of host causes: the old host is told
        // to end the edit, then to drop its marks.
        first.clearCalls();
        w.setImageView(&second);
        QCOMPARE(first.calls(), QStringList({"resetROIEdit", "clearMarks"}));
        // The widget has moved on to second, so the closing of its former host must not clear the
        // pointer. When the current host closes, the pointer becomes null.
        emit first.closed();
        QCOMPARE(w.imageView(), &second);
        emit second.closed();
        QVERIFY(!w.imageView());
    }

    void customAndExtendEvents()
    {
        DevicelessPages w;
        QStringList extended;
        // The hook is static, shared by all property widgets, and it holds references to the
        // locals w and extended.
        VXPropertyWidget::setExtendHook([&](const QString &id, VXPropertyWidget *pw) {
            QCOMPARE(pw, &w);
            extended << id;
        });
        w.setProperty(pages(R"(<r><Pages><Page Id="P"><Group Id="G"><Item Id="t" ControlType="ToggleButton"/>
            </Group></Page></Pages></r>)"));
        QSignalSpy custom(&w, &VXPropertyWidget::customChanged);
        VXControlBase *t = w.findControl("t");
        t->notifyCustomChanged("ButtonClicked", QVariant(), true);
        QCOMPARE(custom.count(), 1);
        // The invalid QVariant given to notifyCustomChanged must arrive as an invalid one in the
        // signal's third argument.
        QVERIFY(!custom.first().at(2).value<QVariant>().isValid());
        t->notifyExtend("t");
        QCOMPARE(extended, QStringList({"t"}));
        // Taken out before w and extended go out of scope, as a later call would use dangling
        // references.
        VXPropertyWidget::setExtendHook(nullptr);
    }

    void showLevelAndReplace()
    {
        DevicelessPages w;
        const QByteArray xml = R"(<r><Pages><Page Id="P"><Group Id="G"><Item Id="a" ControlType="Fake"/>
            <Item Id="adv" DisplayName="Adv" ControlType="Fake" ShowLevel="3"/></Group></Page></Pages></r>)";
        w.setProperty(pages(xml));
        w.show();
        // ShowLevel="3" is above the level a new widget starts with, so adv is hidden until the
        // level is raised to 3.
        QVERIFY(w.findControl("adv")->widget()->isHidden());
        w.setShowLevel(3);
        QVERIFY(!w.findControl("adv")->widget()->isHidden());
        // The QPointer turns null when the control is deleted. No events run in between, so
        // setProperty has to delete the old controls itself, not through deleteLater().
        QPointer<VXControlBase> old = w.findControl("a");
        w.setProperty(pages(xml));
        QVERIFY(!old);
        // A null page set is a valid way to empty the widget: the tabs go, and rebuildPage returns
        // false because there is no page P to build.
        w.setProperty(nullptr);
        QVERIFY(!w.pageSet());
        QVERIFY(!w.rebuildPage("P"));
        QCOMPARE(w.tabWidget()->count(), 0);
    }
};

#include "vxtestregistry.h"
// The .moc include below is needed because classes with Q_OBJECT are declared in this .cpp and not
// in a header.
VX_TEST_MAIN(TestPropertyWidget)
#include "tst_propertywidget.moc"
