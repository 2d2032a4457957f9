// Tool input bindings on a real property page: the entries a mode and a Limit offer and in
// which order, the value each choice stores ("NULL:NULL", the camera image, a typed literal),
// reloading stored bindings (a renamed node shows its new name, a literal with ":" comes
// back whole, a vanished output is dropped), and nested entries' dotted ids.

#include "devicelesspages.h"
#include "kitpagetest.h"
#include "vxcontrolcreator.h"
#include "vxpropertywidget.h"
#include "vxtestregistry.h"
#include "vxzqkitedit.h"
#include "workflowcontrolsregistration.h"
#include "zqkitinputbutton.h"
#include "zqkitinputedit.h"
#include "zqkitinputmenu.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using kitpagetest::item;
using kitpagetest::page;

namespace {

// A property item's StringList holds its candidates as variants in this form. The three members
// are type, id and text, and menuTexts() later prints the last two as "id=text".
QVariant candidate(const QString &type, const QString &id, const QString &text)
{
    return QVariant::fromValue(VXFeatureInfo{type, id, text});
}

// Two earlier nodes' outputs and the camera image, as the node page offers them.
QVariantList candidates(const QString &node2 = QStringLiteral("2 Locate"))
{
    // node2 goes into the shown texts and not into the ids. A renamed node can therefore be played
    // by passing another name, "5 Find" for instance, while "nA1b2C3d#out_image" stays the same.
    return {candidate("ZQ_IMAGE_INFO", "ZQ_INPUT_IMAGE", "Camera image"),
            candidate("ZQ_IMAGE_INFO", "nA1b2C3d#out_image", node2 + ".Output image"),
            candidate("zqLocatorContext", "nA1b2C3d#ctx", node2 + ".Locator")};
}

// A page with one binding item of that mode (empty: no mode), candidate list, Limit and
// stored value.
VXZqKitEdit *build(VXPropertyWidget &w, const QString &mode, const QVariantList &list, const QString &limit = QString(),
                   const QVariant &stored = QVariant(), const QString &type = QStringLiteral("ZqKitInputEdit"))
{
    // An empty limit leaves the Limit attribute out of the item altogether, rather than writing
    // Limit="".
    _tagVXPropertyInfo *info = page(item("in", type, limit.isEmpty() ? QString() : QString("Limit=\"%1\"").arg(limit)));
    _tagVXPropertyItem *it = info->findPropertyInfo("in");
    // With an empty mode the item gets no zqKitInputs attribute at all. That differs from an
    // attribute whose type_enum is empty, which kitInputWithoutModeBinds() builds by hand.
    if (!mode.isEmpty())
        it->attributes.insert("zqKitInputs", QVariantMap{{"type_enum", mode}, {"type", "ZQ_IMAGE_INFO"}});
    it->setElementValue("StringList", list);
    // Without a stored value both members become an invalid QVariant, so the control starts with
    // no binding.
    it->value = it->defaultValue = stored;
    // The item has to be complete by now: mode, candidates and stored value are set first, and the
    // control is looked up right after this call.
    w.setProperty(info);
    // The cast gives null when the page made no control, or one of another class.
    return qobject_cast<VXZqKitEdit *>(w.findControl("in"));
}

QStringList menuTexts(ZqKitInputEdit *edit)
{
    // Lists the top level of the menu in its order and does not go down into submenus. The
    // typed-literal entry has an empty id, so it prints as "=Custom"; an action with neither id
    // nor text prints as "<empty>".
    QStringList out;
    for (QAction *a : edit->button()->inputMenu()->actions())
        out << (a->objectName().isEmpty() && a->text().isEmpty() ? QString("<empty>") : a->objectName() + "=" + a->text());
    return out;
}

// Gives null for an id the menu does not offer, so callers check before they trigger it.
QAction *action(ZqKitInputEdit *edit, const QString &id) { return edit->findAction(id); }

} // namespace

// The tests share no members: each one builds its own page or widget, so they can run alone and in
// any order once initTestCase() has passed.
class TestKitInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here keeps Qt Test from running the test functions, which need the controls
        // for their pages.
        QVERIFY(kitpagetest::setUp());
    }

    void bothKeysMakeTheBindingControl()
    {
        // Knowing the key is not enough: build() casts to VXZqKitEdit, so the second check fails
        // if a key makes some other control.
        for (const char *key : {"ZqKitInputEdit", "ZqKitLocatorContext"}) {
            QVERIFY(VXControlCreator::instance()->contains(key));
            DevicelessPages w;
            QVERIFY(build(w, "DEPENDENCY", candidates(), QString(), QVariant(), key));
        }
    }

    void offeredEntries_data()
    {
        // Shown and enabled are separate columns because they part ways. A lone NULL or FIXED
        // entry hides the button but leaves it enabled, while an input without entries for lack of
        // a mode keeps it visible and disabled.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("buttonShown");
        QTest::addColumn<bool>("buttonEnabled");
        const QString cam = "ZQ_INPUT_IMAGE=Camera image", img = "nA1b2C3d#out_image=2 Locate.Output image",
                      ctx = "nA1b2C3d#ctx=2 Locate.Locator", null = "NULL=NULL", custom = "=Custom";
        // The mode names NULL first, yet its entry comes fourth: the menu's order is candidates,
        // NULL, Custom, whatever order the mode text has.
        QTest::newRow("all three kinds, candidates first") << "NULL DEPENDENCY FIXED" << "" << QStringList{cam, img, ctx, null, custom} << true << true;
        QTest::newRow("dependency only") << "DEPENDENCY" << "" << QStringList{cam, img, ctx} << true << true;
        // The Limit separates ids with "|" and applies to the NULL entry as well as to candidates.
        // Here the camera image and the output image fall out, and the locator and NULL stay.
        QTest::newRow("limit keeps listed ids") << "DEPENDENCY NULL" << "nA1b2C3d#ctx|NULL" << QStringList{ctx, null} << true << true;
        QTest::newRow("FIXED alone hides the button") << "FIXED" << "" << QStringList{custom} << false << true;
        QTest::newRow("NULL alone hides the button") << "NULL" << "" << QStringList{null} << false << true;
        QTest::newRow("no mode offers nothing") << "" << "" << QStringList{} << true << false;
        QTest::newRow("mode names are case-sensitive") << "dependency null" << "" << QStringList{} << true << false;
    }
    void offeredEntries()
    {
        QFETCH(QString, mode);
        QFETCH(QString, limit);
        QFETCH(QStringList, entries);
        QFETCH(bool, buttonShown);
        QFETCH(bool, buttonEnabled);
        DevicelessPages w;
        VXZqKitEdit *c = build(w, mode, candidates(), limit);
        QVERIFY(c);
        QCOMPARE(menuTexts(c->inputEdit()), entries);
        // The page is not shown in this test, so isVisible() would be false in every row.
        // isHidden() tells whether the button itself was hidden.
        QCOMPARE(!c->inputEdit()->button()->isHidden(), buttonShown);
        QCOMPARE(c->inputEdit()->button()->isEnabled(), buttonEnabled);
        // Offering entries selects none of them. Even where FIXED is the sole entry there is no
        // value yet, and the field stays locked until that entry is chosen.
        QVERIFY(!c->value().isValid());
        QVERIFY(!c->inputEdit()->lineEdit()->isEnabled());
    }

    // The kit's own description gives image and locator inputs no mode: they bind to the
    // outputs offered, or to nothing. Any other input without a mode still offers nothing.
    void kitInputWithoutModeBinds_data()
    {
        // Four entries are the three candidates plus NULL. The candidates are not filtered by the
        // input's type: the image input is offered the locator too.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("entries");
        QTest::newRow("image") << "ZQ_IMAGE_INFO" << 4;
        QTest::newRow("locator") << "zqLocatorContext" << 4;
        QTest::newRow("number") << "int" << 0;
    }
    void kitInputWithoutModeBinds()
    {
        QFETCH(QString, type);
        QFETCH(int, entries);
        _tagVXPropertyInfo *info = page(item("in", "ZqKitInputEdit"));
        _tagVXPropertyItem *it = info->findPropertyInfo("in");
        // type_enum is present but empty, so the input's type decides what is offered.
        it->attributes.insert("zqKitInputs", QVariantMap{{"type", type}, {"type_enum", QString()}});
        it->setElementValue("StringList", candidates());
        // The stored binding names a candidate. It survives where that candidate is in the menu;
        // the int input has no entries, so its value ends up invalid.
        it->value = it->defaultValue = QString("ZQ_INPUT_IMAGE:Camera image");
        DevicelessPages w;
        w.setProperty(info);
        auto *c = qobject_cast<VXZqKitEdit *>(w.findControl("in"));
        QVERIFY(c);
        QCOMPARE(menuTexts(c->inputEdit()).size(), entries);
        QCOMPARE(c->value().isValid(), entries > 0);
        if (entries) {
            QCOMPARE(menuTexts(c->inputEdit()).last(), QString("NULL=NULL"));
            QCOMPARE(c->inputEdit()->lineEdit()->text(), QString("Camera image"));
        }
    }

    void dependencyWithoutCandidates()
    {
        DevicelessPages w;
        // DEPENDENCY with nothing to depend on still counts as a mode: the button stays enabled
        // over an empty menu, unlike an input with no mode.
        VXZqKitEdit *c = build(w, "DEPENDENCY", {});
        QVERIFY(c->inputEdit()->button()->isEnabled());
        QVERIFY(c->inputEdit()->button()->inputMenu()->actions().isEmpty());
        c->inputEdit()->button()->click(); // nothing to show: returns at once
    }

    // The mode can also come as a page file's child element.
    void modeFromElement()
    {
        DevicelessPages w;
        // The candidates come as attribute text here, "id:text", instead of variants.
        // "ZQ_INPUT_IMAGE:Cam" becomes the entry with id ZQ_INPUT_IMAGE and text Cam.
        _tagVXPropertyInfo *info = page(item("in", "ZqKitInputEdit", "StringList=\"ZQ_INPUT_IMAGE:Cam\"",
                                             "<zqKitInputs><Param Id=\"type_enum\">DEPENDENCY NULL</Param></zqKitInputs>"));
        w.setProperty(info);
        auto *c = qobject_cast<VXZqKitEdit *>(w.findControl("in"));
        QCOMPARE(c->mode(), QString("DEPENDENCY NULL"));
        QCOMPARE(menuTexts(c->inputEdit()), (QStringList{"ZQ_INPUT_IMAGE=Cam", "NULL=NULL"}));
    }

    // What each choice stores, and that the page hears of it once the event loop runs.
    void choices_data()
    {
        // id names the entry to trigger, and the empty id in the last row finds the Custom entry.
        // Its value ":12" has nothing before the colon, which is what marks a literal.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("editable");
        QTest::newRow("nothing") << "NULL" << "" << "NULL:NULL" << false;
        QTest::newRow("camera image") << "ZQ_INPUT_IMAGE" << "" << "ZQ_INPUT_IMAGE:Camera image" << false;
        QTest::newRow("earlier output") << "nA1b2C3d#out_image" << "" << "nA1b2C3d#out_image:2 Locate.Output image" << false;
        QTest::newRow("typed literal") << "" << "12" << ":12" << true;
    }
    void choices()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(bool, editable);
        DevicelessPages w;
        w.show();
        VXZqKitEdit *c = build(w, "DEPENDENCY NULL FIXED", candidates());
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        ZqKitInputEdit *edit = c->inputEdit();
        QSignalSpy selected(edit, &ZqKitInputEdit::selectChanged);
        QAction *a = action(edit, id);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(edit->lineEdit()->isEnabled(), editable);
        QVERIFY(a->isChecked());
        if (editable) {
            // Choosing Custom unlocks the field and starts it empty; the EditType property tells
            // that a literal is being typed.
            QCOMPARE(edit->lineEdit()->property("EditType").toString(), QString("FIXED"));
            QVERIFY(edit->lineEdit()->text().isEmpty());
            // The choice itself has posted a valueChanged. It is delivered and cleared first, so
            // that the count below covers the typing alone.
            QCoreApplication::processEvents();
            changed.clear();
            QTest::keyClicks(edit->lineEdit(), typed);
            QCOMPARE(changed.size(), 0); // typing only refreshes the title
            QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
        } else {
            // The tool tip is the part after the first colon: "ZQ_INPUT_IMAGE:Camera image" gives
            // "Camera image".
            QCOMPARE(edit->lineEdit()->toolTip(), value.mid(value.indexOf(':') + 1));
        }
        // The control's value is right at once, before the page's signal has arrived.
        QCOMPARE(c->value().toString(), value);
        QTRY_VERIFY(!changed.isEmpty()); // posted
        QCOMPARE(changed.last().first().toString(), QString("in"));
    }

    // Stored bindings read back: by id, with the menu's current text.
    void reload_data()
    {
        // The value column is a QVariant so that a row can expect no value at all, written
        // QVariant().
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("value");
        // The id is looked up in the menu and the stored text is thrown away: "1 Locate.Output
        // image" comes back as "5 Find.Output image", in the field and in the value.
        QTest::newRow("renamed node shows its new name") << "nA1b2C3d#out_image:1 Locate.Output image"
                                                        << "5 Find.Output image"
                                                        << QVariant("nA1b2C3d#out_image:5 Find.Output image");
        QTest::newRow("NULL") << "NULL:NULL" << "NULL" << QVariant("NULL:NULL");
        QTest::newRow("literal") << ":12" << "12" << QVariant(":12");
        QTest::newRow("literal holding colons comes back whole") << ":a:b" << "a:b" << QVariant(":a:b");
        QTest::newRow("vanished output is dropped") << "zzz#gone:3 Old.Image" << "" << QVariant();
        // The text equals a candidate's id, but without a colon it is not a binding and is
        // ignored.
        QTest::newRow("no colon changes nothing") << "ZQ_INPUT_IMAGE" << "" << QVariant();
        QTest::newRow("empty") << "" << "" << QVariant();
    }
    void reload()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QVariant, value);
        DevicelessPages w;
        VXZqKitEdit *c = build(w, "DEPENDENCY NULL FIXED", candidates("5 Find"), QString(), stored);
        QCOMPARE(c->inputEdit()->lineEdit()->text(), shown);
        QCOMPARE(c->value(), value);
        QVERIFY(!c->inputEdit()->lineEdit()->isEnabled()); // a loaded literal is shown read-only
        // A name wider than its field is read from its start, and is whole in the tool tip.
        QCOMPARE(c->inputEdit()->lineEdit()->cursorPosition(), 0);
        QCOMPARE(c->inputEdit()->lineEdit()->toolTip(), shown);
    }

    // A binding the Limit no longer allows is gone from the menu and dropped on load.
    void limitDropsStoredBinding()
    {
        DevicelessPages w;
        // Limit entries match whole ids. "ZQ" is merely the start of ZQ_INPUT_IMAGE, so that entry
        // goes as well and the menu is empty.
        VXZqKitEdit *c = build(w, "DEPENDENCY", candidates(), "ZQ", "nA1b2C3d#ctx:2 Locate.Locator");
        QCOMPARE(menuTexts(c->inputEdit()), QStringList{});
        QVERIFY(!c->value().isValid());
    }

    // The condition editor's use: the widget alone, nested entries, clearing.
    void widgetAlone()
    {
        ZqKitInputEdit edit;
        // An entry with children becomes a submenu: nB holds count and area, and flat sits beside
        // it at the top level.
        ZqKitInputItem *node = new ZqKitInputItem{"nB", "3 Blob", "", {}};
        node->children << new ZqKitInputItem{"count", "Count", "int", {}} << new ZqKitInputItem{"area", "Area", "float", {}};
        QList<ZqKitInputItem *> list{node, new ZqKitInputItem{"flat", "Flat", "int", {}}};
        edit.addItems(list);
        // The items are freed straight after being added, yet the signals below still report id,
        // text and type. The widget must not keep pointers to them.
        ZqKitInputItem::deleteAll(list);
        QVERIFY(list.isEmpty());
        edit.addModeItems("FIXED");
        QSignalSpy menu(edit.button(), &ZqKitInputButton::menuTriggered);
        QSignalSpy finished(&edit, &ZqKitInputEdit::editingFinished);
        // A nested entry is found by its own id, but reports the path: ids and texts are each
        // joined with a dot, giving "nB.area" and "3 Blob.Area".
        edit.findAction("area")->trigger();
        QCOMPARE(menu.last(), (QVariantList{"nB.area", "3 Blob.Area", "float"}));
        QCOMPARE(finished.size(), 1);
        QString id, text;
        QVERIFY(edit.selection(id, text));
        QCOMPARE(id + "|" + text, QString("nB.area|3 Blob.Area"));
        // One checked entry at every depth.
        edit.findAction("flat")->trigger();
        QVERIFY(!edit.findAction("area")->isChecked());
        QCOMPARE(menu.last(), (QVariantList{"flat", "Flat", "int"}));
        // A bare nested id is accepted too and then shows the entry's text without its submenu's
        // title. The text passed in, "stale", is not used.
        QVERIFY(edit.setSelection("count", "stale"));
        QCOMPARE(edit.lineEdit()->text(), QString("Count"));
        QVERIFY(edit.findAction("count")->isChecked());
        // A choice made in a submenu reads back, with its submenu's title.
        QVERIFY(edit.setSelection("nB.area", "stale"));
        QCOMPARE(edit.lineEdit()->text(), QString("3 Blob.Area"));
        QVERIFY(edit.findAction("area")->isChecked());
        // flat exists, but not inside nB, so the dotted path has to match as a whole.
        QVERIFY(!edit.setSelection("nB.flat", "x"));
        QVERIFY(!edit.setSelection("nope", "x"));
        // After the refused ids nothing is selected any more, although "nB.area" was in force
        // before them.
        QVERIFY(!edit.selection(id = QString(), text));

        // Clearing takes the entries, the lookup by id, the enabled state of the button and the
        // field's EditId together.
        edit.clear();
        QVERIFY(edit.button()->inputMenu()->actions().isEmpty());
        QVERIFY(!edit.findAction("flat"));
        QVERIFY(!edit.button()->isEnabled());
        QCOMPARE(edit.lineEdit()->property("EditId").toString(), QString());
    }

    void splitAtFirstColon()
    {
        // "x#y:" is a valid binding with an empty text, whereas "plain" has no colon and is
        // refused with both outputs empty.
        struct Case { QString value; bool ok; QString id, text; };
        const QList<Case> cases = {{":a:b", true, "", "a:b"}, {"NULL:NULL", true, "NULL", "NULL"},
                                   {"x#y:", true, "x#y", ""}, {"plain", false, "", ""}};
        for (const Case &k : cases) {
            QString id, text;
            QCOMPARE(VXZqKitEdit::splitBinding(k.value, &id, &text), k.ok);
            QCOMPARE(id, k.id);
            QCOMPARE(text, k.text);
        }
    }

    void menuReportsOpenAndClose()
    {
        ZqKitInputMenu menu;
        QSignalSpy state(&menu, &ZqKitInputMenu::windowStateChanged);
        menu.addAction("x");
        // popup() returns at once, where exec() would wait for the menu to close and hide() would
        // not be reached.
        menu.popup(QPoint(0, 0));
        menu.hide();
        QCOMPARE(state.size(), 2);
        QCOMPARE(state.at(0).first().toBool(), true);
        QCOMPARE(state.at(1).first().toBool(), false);
    }
};

VX_TEST_MAIN(TestKitInputs)
#include "tst_kitinputs.moc"
