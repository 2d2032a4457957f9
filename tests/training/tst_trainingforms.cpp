// The training forms: the rules by which "controls.json" and "pagesInfo.json" keep or drop
// entries, the shipped files against the keys the dialogs and the augmentation need, the
// three form controls' entry and value rules, and the model choice filled from the fake
// training server (a list, a failed list, a silent server).

#include "trainingtest.h"

#include "comboboxwidget.h"
#include "controlbasewidgetfactory.h"
#include "controlsattrset.h"
#include "dataaugmentationparamwidget.h"
#include "lineeditwidget.h"
#include "pageitemidset.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QSignalSpy>

namespace trainingformstests {

using namespace trainingtest;

// The number in the folder name keeps two files called "pagesInfo.json" in one test apart. The
// folder is not made here, so writeFile has to create it along with the file.
QString writeFixture(const QString &name, const QByteArray &bytes)
{
    static int n = 0;
    const QString path = coretest::root().path() + QStringLiteral("/forms%1/").arg(++n) + name;
    coretest::writeFile(path, bytes);
    return path;
}

// The descriptions are read as a top-level array, so a single control has to be wrapped in one
// before it is parsed.
QByteArray arrayOf(const QJsonObject &o)
{
    return QJsonDocument(QJsonArray{o}).toJson();
}

// An entry of defaultValues holds the project type, the whole-number default and the decimal
// default, in that order. Here 10 is what the field starts with and returns to when the first
// thing typed is refused. The id and controlName are the same, and the latter is the JSON key.
ControlAttr intField(int minV, int maxV)
{
    ControlAttr a;
    a.id = a.controlName = QStringLiteral("trainRound");
    a.controlType = QStringLiteral("LineEdit");
    a.lineEditType = QStringLiteral("int");
    a.display = QStringLiteral("Rounds");
    a.minInt = minV;
    a.maxInt = maxV;
    a.defaultValues = {{QStringLiteral("OBJECT_DETECTION"), 10, 0.0}};
    return a;
}

// The decimal default of 0.5 stands in the third place of the entry, and the whole-number place is
// left at 0. The rows of numberEntry_data that show 0.5 as accepted got it from here.
ControlAttr doubleField(double minV, double maxV, int precision)
{
    ControlAttr a;
    a.id = a.controlName = QStringLiteral("trainRate");
    a.controlType = QStringLiteral("LineEdit");
    a.lineEditType = QStringLiteral("double");
    a.display = QStringLiteral("Rate");
    a.minDouble = minV;
    a.maxDouble = maxV;
    a.precision = precision;
    a.defaultValues = {{QStringLiteral("OBJECT_DETECTION"), 0, 0.5}};
    return a;
}

// The default of 2 is a position in the list, not a value, so the box starts on "nine" with the
// value 9. The items belong to one project type and appear just for a project of that type. Here
// the id differs from controlName, which shows which of them is the JSON key.
ControlAttr comboField(const QString &type)
{
    ControlAttr a;
    a.id = QStringLiteral("pick");
    a.controlName = QStringLiteral("choice");
    a.controlType = QStringLiteral("ComboBox");
    a.display = QStringLiteral("Pick");
    a.comboBoxItems = {{type, {{"five", 5}, {"seven", 7}, {"nine", 9}}}};
    a.defaultValues = {{type, 2, 0.0}};
    return a;
}

class TestTrainingForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens as the studio shows them: with its style sheet (its tick boxes among others).
        VXSettings::applyLook();
        fastPolling();
        // The controls take their items and defaults by the type of the current project, so this
        // project decides what the later tests see. With another type, the entries for
        // OBJECT_DETECTION would not be used.
        makeProject(QStringLiteral("forms"), QStringLiteral("OBJECT_DETECTION"));
    }

    // One control per row: whether it stays in the set, and one field that shows it was read.
    void descriptionDropRules_data()
    {
        QTest::addColumn<QJsonObject>("control");
        QTest::addColumn<bool>("kept");
        // This is a combo box complete but for its "ComboBoxItems", so a row built on it is
        // dropped or kept because of its items alone.
        const QJsonObject combo{{"Id", "c"}, {"ControlType", "ComboBox"}, {"ControlName", "k"},
                                {"Display", "D"}, {"DefaultValue", QJsonObject{}}};
        auto withItems = [&](const QJsonObject &group) {
            QJsonObject o = combo;
            o.insert("ComboBoxItems", QJsonObject{{"OBJECT_DETECTION", group}});
            return o;
        };
        // Texts and values are paired by position, and with three texts and two values "c" would
        // have no value. The whole control is dropped, not just the item left over.
        QTest::newRow("combo 3 texts 2 values") << withItems({{"text", "a|b|c"}, {"value", "1|2"}}) << false;
        QTest::newRow("combo group without value") << withItems({{"text", "a|b"}}) << false;
        QJsonObject notObject = combo;
        notObject.insert("ComboBoxItems", QJsonObject{{"OBJECT_DETECTION", 5}});
        QTest::newRow("combo group not an object") << notObject << false;
        QTest::newRow("combo good") << withItems({{"text", "a|b"}, {"value", "1|2"}}) << true;
        // A text field needs neither limits nor a default for each project type. The two rows
        // after it leave out one required key of a number field each, and are dropped.
        QTest::newRow("line edit string, no limits")
            << QJsonObject{{"Id", "s"}, {"ControlType", "LineEdit"}, {"LineEditType", "string"},
                           {"ControlName", "k"}, {"Display", "D"}, {"DefaultValue", 0}} << true;
        QTest::newRow("double without Precision")
            << QJsonObject{{"Id", "d"}, {"ControlType", "LineEdit"}, {"LineEditType", "double"},
                           {"ControlName", "k"}, {"Display", "D"}, {"MaxValue", 1}, {"MinValue", 0},
                           {"DefaultValue", QJsonObject{}}} << false;
        QTest::newRow("int without MinValue")
            << QJsonObject{{"Id", "i"}, {"ControlType", "LineEdit"}, {"LineEditType", "int"},
                           {"ControlName", "k"}, {"Display", "D"}, {"MaxValue", 1},
                           {"DefaultValue", QJsonObject{}}} << false;
        QTest::newRow("augmentation without DefaultText")
            << QJsonObject{{"Id", "a"}, {"ControlType", "DataAugmentationParamWidget"}, {"Display", "D"},
                           {"CheckBoxName", "c"}, {"LineEditName", "l"}, {"DefaultChecked", true}} << false;
        // The kind is compared with its exact spelling, so "lineedit" is unknown although
        // "LineEdit" is accepted with the same other keys.
        QTest::newRow("unknown kind")
            << QJsonObject{{"Id", "u"}, {"ControlType", "lineedit"}, {"LineEditType", "string"},
                           {"ControlName", "k"}, {"Display", "D"}, {"DefaultValue", 0}} << false;
        QTest::newRow("no Id")
            << QJsonObject{{"ControlType", "LineEdit"}, {"LineEditType", "string"},
                           {"ControlName", "k"}, {"Display", "D"}, {"DefaultValue", 0}} << false;
    }
    void descriptionDropRules()
    {
        QFETCH(QJsonObject, control);
        QFETCH(bool, kept);
        QCOMPARE(ControlsAttrSet::parse(arrayOf(control)).size(), kept ? 1 : 0);
    }

    void descriptionFields()
    {
        // The five entries try different rules: two share the id "round", "pick" has a value that
        // is not fully a number, "huge" has numbers that do not fit an int, and the last is no
        // object and has to be passed over without harm to the rest.
        const QJsonArray controls{
            QJsonObject{{"Id", "round"}, {"ControlType", "LineEdit"}, {"LineEditType", "int"},
                        {"ControlName", "trainRound"}, {"Display", "IDS_Training_Param_Train_Round"},
                        {"MaxValue", 100}, {"MinValue", 1},
                        {"DefaultValue", QJsonObject{{"OBJECT_DETECTION", 30}, {"IMAGE_CLASSIFICATION", 20}}}},
            QJsonObject{{"Id", "round"}, {"ControlType", "LineEdit"}, {"LineEditType", "string"},
                        {"ControlName", "second"}, {"Display", "x"}, {"DefaultValue", 0}},
            QJsonObject{{"Id", "pick"}, {"ControlType", "ComboBox"}, {"ControlName", "k"}, {"Display", "P"},
                        {"ComboBoxItems", QJsonObject{{"OBJECT_DETECTION", QJsonObject{{"text", "x|y"}, {"value", "12ab|4"}}}}},
                        {"DefaultValue", QJsonObject{{"OBJECT_DETECTION", 1}}}},
            QJsonObject{{"Id", "huge"}, {"ControlType", "LineEdit"}, {"LineEditType", "int"},
                        {"ControlName", "h"}, {"Display", "H"}, {"MaxValue", 1e300}, {"MinValue", -1.5},
                        {"DefaultValue", QJsonObject{{"OBJECT_DETECTION", "7"}}}},
            QJsonValue(42)};
        const ControlsAttrSet set(writeFixture("controls.json", QJsonDocument(controls).toJson()));
        const ControlAttr round = set.controlAttr("round");
        QCOMPARE(round.controlName, QStringLiteral("trainRound")); // the first of two with one Id
        // The fixture gives a text key here, and the set returns its English wording. The
        // translation thus happens when the file is read, which is why shippedForms reads it anew
        // for each language.
        QCOMPARE(round.display, QStringLiteral("Training rounds"));
        QCOMPARE(round.maxInt, 100);
        QCOMPARE(round.minInt, 1);
        QCOMPARE(round.defaultValues.size(), 2);
        // QJsonObject hands out its keys sorted, so IMAGE_CLASSIFICATION comes first although the
        // fixture writes OBJECT_DETECTION before it. Code that uses defaultValues has to look up
        // the type and not count on the order in the file.
        QCOMPARE(round.defaultValues.at(0).key, QStringLiteral("IMAGE_CLASSIFICATION")); // key order
        QCOMPARE(round.defaultValues.at(0).intValue, 20);
        QCOMPARE(round.defaultValues.at(1).intValue, 30);
        const ControlAttr pick = set.controlAttr("pick");
        QCOMPARE(pick.comboBoxItems.size(), 1);
        QCOMPARE(pick.comboBoxItems.at(0).items.at(0).text, QStringLiteral("x"));
        // "12ab" is not a number as a whole, so it becomes 0 and not 12. The item itself stays,
        // and the one after it keeps its own value of 4.
        QCOMPARE(pick.comboBoxItems.at(0).items.at(0).value, 0);
        QCOMPARE(pick.comboBoxItems.at(0).items.at(1).value, 4);
        const ControlAttr huge = set.controlAttr("huge");
        QCOMPARE(huge.maxInt, 0); // no number out of the 32-bit range is converted
        // The minimum of -1.5 is within range but no whole number, and the default "7" below is a
        // string. Both read as 0, as neither is rounded or converted.
        QCOMPARE(huge.minInt, 0);
        QCOMPARE(huge.defaultValues.at(0).intValue, 0);
        QVERIFY(set.controlAttr("Round").isEmpty()); // ids are case-sensitive
        // A missing file gives an empty set, and an unknown id gives an attribute with plain zero
        // values, so callers test isEmpty() and need not deal with an error.
        const ControlAttr none = ControlsAttrSet(coretest::root().path() + "/absent.json").controlAttr("round");
        QVERIFY(none.isEmpty());
        QVERIFY(none.defaultValues.isEmpty() && !none.defaultChecked && none.maxInt == 0);
    }

    void pageIds()
    {
        // The bare 7 is skipped, the 3 is left out of its id list, and the second entry for "P" is
        // ignored and not merged, which leaves "a" and "b". "Q" has no id list and counts as an
        // empty page.
        const QByteArray text = R"([7, {"page": "P", "id": ["a", 3, "b"]}, {"page": "P", "id": ["c"]},
                                    {"page": "Q"}])";
        const PageItemIdSet set(writeFixture("pagesInfo.json", text));
        QCOMPARE(set.itemIds("P"), QStringList({"a", "b"}));
        QVERIFY(set.itemIds("Q").isEmpty());
        QVERIFY(set.itemIds("R").isEmpty());
        // The file has to hold an array at the top. A single page written as a bare object gives
        // no pages at all.
        QVERIFY(PageItemIdSet(writeFixture("pagesInfo.json", "{\"page\": \"P\"}")).itemIds("P").isEmpty());
        QVERIFY(PageItemIdSet(coretest::root().path() + "/absent.json").itemIds("P").isEmpty());
    }

    // The shipped pages: every id makes a control whose caption is translated in both
    // languages, and the augmentation page carries each key the augmentation reads.
    void shippedForms()
    {
        const QStringList augIds = PageItemIdSet::instance()->itemIds("DataAugmentationDialog");
        const QStringList paramIds = PageItemIdSet::instance()->itemIds("ParamSettingDialog");
        // The six augmentation ids give two keys each, a tick and a text, and the six parameter
        // ids give one each. Together these are the 18 keys looked for below.
        QCOMPARE(augIds.size(), 6);
        QCOMPARE(paramIds, QStringList({"trainRound", "batchSize", "trainRate", "width", "height",
                                        "ParamSetting_trainModel"}));
        QStringList keys;
        QWidget parent;
        for (const QString &id : augIds + paramIds) {
            ControlBaseWidget *w = ControlBaseWidgetFactory::createControl(id, &parent);
            QVERIFY2(w, qPrintable(id));
            QVERIFY2(w->checkValue(), qPrintable(id)); // the defaults pass their own checks
            QJsonObject o;
            // The controls write their own keys, so the collected list shows what would end up in
            // the saved file, which may differ from the ids in the page list.
            w->getJsonValue(o);
            keys += o.keys();
        }
        for (const char *k : {"trainTypeChecked", "trainType", "rotationChecked", "rotation",
                              "affineChecked", "affine", "brightnessChecked", "brightness",
                              "contrastChecked", "contrast", "noiseChecked", "noise", "trainRound",
                              "batchSize", "trainRate", "width", "height", "trainModel"})
            QVERIFY2(keys.contains(QLatin1String(k)), k);
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("zh_cn")}) {
            VXI18nUtil::instance()->loadLanguage(lang);
            // The captions are translated while the file is read, so a new set is needed after
            // each change of language. The shared set would still hold the earlier texts.
            const ControlsAttrSet set(VXConfig::trainingSettingDir() + "/controls.json");
            for (const ControlAttr &a : set.all()) {
                QVERIFY2(!a.display.startsWith(QLatin1String("IDS_")), qPrintable(lang + a.display));
                for (const ComboBoxItemGroup &g : a.comboBoxItems)
                    for (const ComboBoxItem &item : g.items)
                        QVERIFY2(!item.text.startsWith(QLatin1String("IDS_")), qPrintable(item.text));
            }
        }
        // The later tests compare English captions such as "Rotation" and "Default model", so the
        // language is set back before this one ends.
        VXI18nUtil::instance()->loadLanguage("en");
        QVERIFY(!ControlBaseWidgetFactory::createControl("noSuchControl", &parent));
    }

    // Every shipped number field takes its own default typed key by key into an empty field:
    // a minimum above 9 would throw each first digit back.
    void shippedFieldsTakeTypedDefaults()
    {
        QWidget parent;
        for (const QString &id : PageItemIdSet::instance()->itemIds("ParamSettingDialog")) {
            // The cast gives null for a control of another kind, such as the model choice, and the
            // loop passes over it. An id that makes no control at all would be passed over too,
            // and shippedForms is the test that catches that.
            auto *w = qobject_cast<LineEditWidget *>(ControlBaseWidgetFactory::createControl(id, &parent));
            if (!w)
                continue;
            const QString wanted = w->lineEdit()->text();
            w->lineEdit()->clear();
            // The check runs after each key, so typing "300" has to get through "3" and "30"
            // first. Setting the whole text at once would not show a limit that refuses those
            // steps.
            QTest::keyClicks(w->lineEdit(), wanted);
            QVERIFY2(w->lineEdit()->text() == wanted, qPrintable(id + ": " + w->lineEdit()->text()));
            QVERIFY(w->checkValue());
        }
    }

    void factoryKinds()
    {
        QWidget parent;
        QVERIFY(qobject_cast<DataAugmentationParamWidget *>(
            ControlBaseWidgetFactory::createControl("DataAugmentation_translation", &parent)));
        auto *round = qobject_cast<LineEditWidget *>(ControlBaseWidgetFactory::createControl("trainRound", &parent));
        QVERIFY(round);
        QCOMPARE(round->whatsThis(), QStringLiteral("trainRound"));
        QCOMPARE(round->lineEdit()->text(), QStringLiteral("300")); // the detection default
        // The factory hands the control to the parent widget, which deletes it. That is why the
        // tests here do not free what they create.
        QCOMPARE(round->parent(), &parent);
        auto *aug = qobject_cast<DataAugmentationParamWidget *>(
            ControlBaseWidgetFactory::createControl("DataAugmentation_rotation", &parent));
        // The two parts of the control carry their JSON keys as their "what's this" text, one for
        // the tick box and one for the text.
        QCOMPARE(aug->checkBox()->whatsThis(), QStringLiteral("rotationChecked"));
        QCOMPARE(aug->lineEdit()->whatsThis(), QStringLiteral("rotation"));
        QCOMPARE(aug->displayName(), QStringLiteral("Rotation"));
    }

    // The augmentation page as its dialog lays it out, two columns in a window of the audit's
    // smallest screen: every caption whole.
    void augmentationPageFits()
    {
        QWidget page;
        auto *grid = new QGridLayout(&page);
        const QStringList ids = PageItemIdSet::instance()->itemIds("DataAugmentationDialog");
        // Dividing by 2 gives the row and the remainder gives the column: control 3 goes to row 1,
        // column 1, and the six controls fill three rows.
        for (int i = 0; i < ids.size(); ++i)
            grid->addWidget(ControlBaseWidgetFactory::createControl(ids.at(i), &page), i / 2, i % 2);
        page.resize(900, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(vxtest::shootScreen(&page, "training_augmentation"));
    }

    void comboValues()
    {
        ComboBoxWidget w;
        w.setControlAttr(comboField("OBJECT_DETECTION"));
        QCOMPARE(w.comboBox()->count(), 3);
        QCOMPARE(w.comboBox()->currentIndex(), 2); // the default is a position
        // The key looked up is the control name "choice", not the id "pick", and other keys are
        // ignored. The number 7 is taken as a value and selects position 1, unlike the default,
        // which is a position.
        w.setJsonValue(QJsonObject{{"aaa", 9}, {"choice", 7}});
        QCOMPARE(w.comboBox()->currentIndex(), 1);
        QJsonObject o;
        w.comboBox()->setCurrentIndex(2);
        w.getJsonValue(o);
        QCOMPARE(o.value("choice").toInt(), 9);
        // No item has the value 8, so the selection is cleared. Keeping the last choice would save
        // a value that the loaded file did not contain.
        w.setJsonValue(QJsonObject{{"choice", 8}});
        QCOMPARE(w.comboBox()->currentIndex(), -1);
        o = QJsonObject();
        w.getJsonValue(o);
        QVERIFY(!o.contains("choice")); // no choice, nothing written
        w.setJsonValue(QJsonObject{{"other", 5}});
        QCOMPARE(w.comboBox()->currentIndex(), -1);

        ComboBoxWidget other;
        other.setControlAttr(comboField("IMAGE_CLASSIFICATION")); // not the project's type
        QCOMPARE(other.comboBox()->count(), 0);
        // A box without any items passes its check, so a control that has nothing for the current
        // project type does not keep the form from being accepted.
        QVERIFY(other.checkValue());
    }

    // Each row types one text into a fresh field and looks at the field afterwards.
    void numberEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("minV");
        QTest::addColumn<double>("maxV");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("accepted");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("written");
        const QString i = "int", d = "double";
        // The texts are set one after another. 42 is accepted, 150 is over the maximum and the
        // field goes back to 42, so shown, accepted and written agree again.
        QTest::newRow("int 150 over 100") << i << 1.0 << 100.0 << 0 << QStringList{"42", "150"} << "42" << 42.0 << true << 42.0;
        QTest::newRow("int 42") << i << 1.0 << 100.0 << 0 << QStringList{"42"} << "42" << 42.0 << true << 42.0;
        // An empty field is left empty so that the user can type a new number. Meanwhile the
        // accepted and written values are the minimum, 1, and the check reports the field as not
        // valid.
        QTest::newRow("int cleared") << i << 1.0 << 100.0 << 0 << QStringList{"42", ""} << "" << 1.0 << false << 1.0;
        // 0 is below the minimum and nothing was typed before it, so the field returns to the
        // default of 10 from intField.
        QTest::newRow("int 0 under 1") << i << 1.0 << 100.0 << 0 << QStringList{"0"} << "10" << 10.0 << true << 10.0;
        // Twenty digits do not fit a 64-bit number, so the conversion fails. That is handled like
        // a number over the limit, and the field goes back to the default.
        QTest::newRow("int beyond 64 bits") << i << 0.0 << 100.0 << 0 << QStringList{"99999999999999999999"} << "10" << 10.0 << true << 10.0;
        QTest::newRow("double third decimal cut") << d << 0.0 << 10.0 << 2 << QStringList{"1.234"} << "1.23" << 1.23 << true << 1.23;
        QTest::newRow("double second dot") << d << 0.0 << 10.0 << 2 << QStringList{"2", "2.1.1"} << "2" << 2.0 << true << 2.0;
        QTest::newRow("double leading dot") << d << 0.0 << 10.0 << 2 << QStringList{".5"} << "0.5" << 0.5 << true << 0.5;
        // With a precision of 0 the decimals are cut but the dot stays, so the field shows "3."
        // and it still reads as 3.
        QTest::newRow("double precision 0") << d << 0.0 << 10.0 << 0 << QStringList{"3.7"} << "3." << 3.0 << true << 3.0;
        QTest::newRow("double over max") << d << 0.0 << 1.0 << 2 << QStringList{"0.7", "2"} << "0.7" << 0.7 << true << 0.7;
        // Zero stays in the field, since "0.5" has to be typed through it, but it is not taken as
        // accepted, so 0.5 remains from the default. The written value comes from the text and is
        // 0. With a minimum of 0 the check fails, and with -1 below it passes.
        QTest::newRow("zero with minimum 0") << d << 0.0 << 1.0 << 2 << QStringList{"0"} << "0" << 0.5 << false << 0.0;
        QTest::newRow("zero.zero with minimum 0") << d << 0.0 << 1.0 << 2 << QStringList{"0.0"} << "0.0" << 0.5 << false << 0.0;
        QTest::newRow("zero with minimum -1") << d << -1.0 << 1.0 << 2 << QStringList{"0.0"} << "0.0" << 0.5 << true << 0.0;
        QTest::newRow("double cleared") << d << 0.25 << 1.0 << 2 << QStringList{""} << "" << 0.25 << false << 0.25;
    }
    void numberEntry()
    {
        QFETCH(QString, kind);
        QFETCH(double, minV);
        QFETCH(double, maxV);
        QFETCH(int, precision);
        QFETCH(QStringList, typed);
        LineEditWidget w;
        // The table holds all limits as doubles so that both kinds can share its columns, and the
        // whole-number field converts them back.
        w.setControlAttr(kind == "int" ? intField(int(minV), int(maxV)) : doubleField(minV, maxV, precision));
        for (const QString &t : typed)
            w.lineEdit()->setText(t); // as typing does: textChanged runs the check
        // QTEST fetches the expected value from the named column by itself, which is why "shown"
        // and "valid" have no QFETCH of their own.
        QTEST(w.lineEdit()->text(), "shown");
        QFETCH(double, accepted);
        // The last accepted number is kept apart from the text in the field. The two differ in the
        // rows with zero, so this cannot be replaced by reading the field.
        QCOMPARE(kind == "int" ? double(w.acceptedInt()) : w.acceptedDouble(), accepted);
        QFETCH(double, written);
        QJsonObject o;
        w.getJsonValue(o);
        QCOMPARE(o.value(w.controlAttr().controlName).toDouble(), written);
        QTEST(w.checkValue(), "valid");
    }

    void lineEditValues()
    {
        LineEditWidget rate;
        rate.setControlAttr(doubleField(0, 1, 2));
        QCOMPARE(rate.lineEdit()->text(), QStringLiteral("0.5"));
        // The loaded value is not cut to the precision either: 0.125 keeps its third decimal in a
        // field made for two, whereas typing would cut it.
        rate.setJsonValue(QJsonObject{{"x", 1}, {"trainRate", 0.125}});
        QCOMPARE(rate.lineEdit()->text(), QStringLiteral("0.125")); // loaded values are not range-checked
        rate.setJsonValue(QJsonObject{{"trainRate", "text"}});
        QCOMPARE(rate.lineEdit()->text(), QStringLiteral("0"));
        LineEditWidget round;
        round.setControlAttr(intField(1, 100));
        round.setJsonValue(QJsonObject{{"trainRound", 500}});
        QCOMPARE(round.lineEdit()->text(), QStringLiteral("500"));
        // 1e30 is beyond the range of an int and reads as 0, the same as a value of the wrong
        // type. 500 above does fit an int and is shown even though the field's maximum is 100.
        round.setJsonValue(QJsonObject{{"trainRound", 1e30}});
        QCOMPARE(round.lineEdit()->text(), QStringLiteral("0"));
        round.setJsonValue(QJsonObject{{"other", 7}});
        QCOMPARE(round.lineEdit()->text(), QStringLiteral("0"));
        ControlAttr text = intField(0, 0);
        // A field of type "string" has no number to check or to store. It accepts any text and
        // adds nothing to the JSON object, not even an empty entry.
        text.lineEditType = "string";
        LineEditWidget plain;
        plain.setControlAttr(text);
        plain.lineEdit()->setText("anything");
        QVERIFY(plain.checkValue());
        QJsonObject o;
        plain.getJsonValue(o);
        QVERIFY(o.isEmpty());
    }

    void augmentationField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // A valid text is four numbers separated by commas. Decimals and a minus sign are allowed,
        // and an empty part counts as a part that is not valid, so "1,2,3," fails although it has
        // three commas.
        QTest::newRow("four parts") << "1,2,3,4" << true;
        QTest::newRow("decimals and minus") << "-0.5,1.5,0.3,2" << true;
        QTest::newRow("empty part") << "1,,3,4" << false;
        QTest::newRow("three parts") << "1,2,3" << false;
        QTest::newRow("five parts") << "1,2,3,4,5" << false;
        QTest::newRow("trailing comma") << "1,2,3," << false;
    }
    void augmentationField()
    {
        QFETCH(QString, text);
        ControlAttr a;
        a.id = "t";
        a.controlType = "DataAugmentationParamWidget";
        a.checkBoxName = "tChecked";
        a.lineEditName = "t";
        a.display = "Shift";
        a.defaultChecked = true;
        a.defaultText = "0,1,1,1";
        DataAugmentationParamWidget w;
        w.setControlAttr(a);
        QVERIFY(w.checkBox()->isChecked());
        w.lineEdit()->setText(text);
        QTEST(w.checkValue(), "valid");
        // The loaded values replace both the text under test and the tick, which was on by
        // default. The text "yes" therefore switches the tick off and does not leave it as it was.
        w.setJsonValue(QJsonObject{{"t", "5,6,7,8"}, {"tChecked", "yes"}});
        QVERIFY(!w.checkBox()->isChecked()); // not a bool reads as false
        QJsonObject o;
        w.getJsonValue(o);
        // Comparing whole objects shows that the control writes its two keys and nothing more,
        // with the tick as a real bool.
        QCOMPARE(o, (QJsonObject{{"t", "5,6,7,8"}, {"tChecked", false}}));
    }

    void modelListFromServer()
    {
        const QJsonObject models{{"model_list", QJsonArray{QJsonObject{{"name", "A"}, {"model_id", 3}},
                                                           QJsonObject{{"name", "B"}, {"model_id", 8}}}}};
        FakeServer server(QJsonObject{{"models", models}});
        QVERIFY(server.ready());
        QWidget parent;
        auto *w = qobject_cast<ComboBoxWidget *>(
            ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
        QVERIFY(w);
        // Creating the control starts the request, but its answer is handled in the event loop,
        // which first runs inside wait(). A spy attached after the creation therefore still
        // catches the signal.
        QSignalSpy spy(w, &ComboBoxWidget::modelListArrived);
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(w->comboBox()->count(), 2);
        QCOMPARE(w->comboBox()->itemText(0), QStringLiteral("A"));
        QCOMPARE(w->items().at(1).value, 8);
        QCOMPARE(w->comboBox()->currentIndex(), 0);
        QVERIFY(w->comboBox()->isEnabled());
        // Both value() calls give an empty result if no request was logged, so the comparison
        // fails and nothing is read past the end. The request has to name the training task of the
        // current project.
        QCOMPARE(server.arrivals("/python/process/task/model_list").value(0).value("query").toObject()
                     .value("task").toString(), TrainProjectInfo::instance()->trainTaskName());

        // The file's model survives the list arriving after it was loaded.
        auto *loaded = qobject_cast<ComboBoxWidget *>(
            ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
        // The value 8 is set before the list is there, when the box has no item for it. The
        // control has to remember it and select "B" once the answer comes.
        loaded->setJsonValue(QJsonObject{{"trainModel", 8}});
        QSignalSpy spy2(loaded, &ComboBoxWidget::modelListArrived);
        QVERIFY(spy2.wait(10000));
        QCOMPARE(loaded->comboBox()->currentText(), QStringLiteral("B"));
        QJsonObject o;
        loaded->getJsonValue(o);
        QCOMPARE(o.value("trainModel").toInt(), 8);
    }

    // The parameter file's model against the server's list (ids 2, 5, 8): a listed one stays,
    // one the server does not list (a new project's 0 too) gives way to the first model, and
    // with no list at all the file's value is what is saved.
    void modelListAndTheFilesModel_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        QTest::newRow("listed") << QByteArray() << 5 << "model-02" << 5;
        QTest::newRow("new project's 0") << QByteArray() << 0 << "model-01" << 2;
        QTest::newRow("no longer listed") << QByteArray() << 7 << "model-01" << 2;
        // The server answers with an error, so the box keeps the choice from the description. That
        // choice does not have the value 8, so nothing is selected and the shown text is empty,
        // yet saving still writes 8 and the file's model is not lost.
        QTest::newRow("no list") << QByteArray("status /python/process/task/model_list 500") << 8 << "" << 8;
    }
    void modelListAndTheFilesModel()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, loaded);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        FakeServer server(QJsonObject{{"model_count", 3}});
        QVERIFY(server.ready());
        if (!command.isEmpty())
            server.command(command);
        QWidget parent;
        auto *w = qobject_cast<ComboBoxWidget *>(
            ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
        QVERIFY(w);
        // The value is loaded before the event loop runs, as when a parameter file is read while
        // the request is still on its way.
        w->setJsonValue(QJsonObject{{"trainModel", loaded}});
        QSignalSpy spy(w, &ComboBoxWidget::modelListArrived);
        QVERIFY(spy.wait(10000));
        QCOMPARE(w->comboBox()->currentText(), shown);
        QJsonObject o;
        w->getJsonValue(o);
        // The fallback of -1 tells a missing key apart from a saved 0, which toInt() without an
        // argument would not.
        QCOMPARE(o.value("trainModel").toInt(-1), saved);
    }

    void modelListEmptyFailedSilent()
    {
        // The short limit lets the hanging request below fail on its own well within the 10
        // seconds the spy waits. It has to be set before the controls are made, because they start
        // their requests when created.
        setTraining("requestTimeoutMs", 400);
        QWidget parent;
        {
            // The server does answer here, but without a list. This counts as an answer with no
            // models and empties the box, unlike the failures below, which leave the description's
            // choice in place.
            FakeServer server(QJsonObject{{"models", QJsonObject{{"other", 1}}}});
            auto *w = qobject_cast<ComboBoxWidget *>(
                ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
            QSignalSpy spy(w, &ComboBoxWidget::modelListArrived);
            QVERIFY(spy.wait(10000));
            QCOMPARE(w->comboBox()->count(), 0); // no "model_list": no choices
        }
        // An error status and a server that stays silent have to end the same way: the signal
        // comes with false, and the user still has one choice.
        for (const QByteArray &cmd : {QByteArray("status /python/process/task/model_list 500"),
                                      QByteArray("hang /python/process/task/model_list")}) {
            FakeServer server;
            server.command(cmd);
            auto *w = qobject_cast<ComboBoxWidget *>(
                ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
            QSignalSpy spy(w, &ComboBoxWidget::modelListArrived);
            QVERIFY2(spy.wait(10000), cmd.constData());
            QCOMPARE(spy.at(0).at(0).toBool(), false);
            QCOMPARE(w->comboBox()->count(), 1); // the description's own choice stays
            QCOMPARE(w->comboBox()->itemText(0), QStringLiteral("Default model"));
        }
        // Every request ends on the short time-out before the long one is set again.
        QVERIFY(waitUntil([]() { return ComboBoxWidget::runningModelLists() == 0; }));
        setTraining("requestTimeoutMs", 30000);
    }

    // Quitting while the server keeps the model list: the request's thread ends at quit, not
    // at the request's time-out.
    void modelListEndsAtQuit()
    {
        FakeServer server;
        server.command("hang /python/process/task/model_list");
        QWidget parent;
        auto *w = qobject_cast<ComboBoxWidget *>(
            ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
        // The request has to reach the server before the quit is raised. Otherwise the thread
        // might end before it ever waited for an answer.
        QVERIFY(waitUntil([&]() { return !server.arrivals("/python/process/task/model_list").isEmpty(); }));
        // The count covers the whole program, so exactly 1 also means that no request of an
        // earlier test is still running.
        QCOMPARE(ComboBoxWidget::runningModelLists(), 1);
        QElapsedTimer t;
        t.start();
        // Raising the signal by name runs the code that reacts to a quit without ending the
        // program, so the remaining tests can go on.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
        QVERIFY(waitUntil([]() { return ComboBoxWidget::runningModelLists() == 0; }, 3000));
        QVERIFY(t.elapsed() < 3000); // the request time-out is 30 s
        QCOMPARE(w->comboBox()->count(), 1);
    }

    // Model lists one after another while every core is busy: the end of each request's
    // thread is counted, however it interleaves with the studio's handling of its events.
    void modelListsAllEndUnderLoad()
    {
        // The test starts from a count of zero, so a thread still counted at the end belongs to
        // one of its own requests.
        QVERIFY(waitUntil([]() { return ComboBoxWidget::runningModelLists() == 0; }));
        FakeServer server;
        QVERIFY(server.ready());
        // An error answer ends a request quickly and leaves no list to handle, so many threads
        // start and end close together.
        server.command("status /python/process/task/model_list 500");
        // Busy processes on every core, as when the whole suite runs at once.
        QList<QProcess *> burners;
        for (int i = 0; i < QThread::idealThreadCount(); ++i) {
            burners << new QProcess;
            // The shell loop does not end by itself, so each of these processes runs until it is
            // killed further down.
            burners.last()->start(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        }
        // One after the other, the next started as soon as the last one's answer is in.
        constexpr int Lists = 150;
        QWidget parent;
        int arrived = 0;
        for (int i = 0; i < Lists; ++i) {
            auto *w = qobject_cast<ComboBoxWidget *>(
                ControlBaseWidgetFactory::createControl(ComboBoxWidget::ModelListId, &parent));
            QSignalSpy spy(w, &ComboBoxWidget::modelListArrived);
            // A failed wait leaves the loop and not the function. A QVERIFY here would return at
            // once and leave the busy processes running.
            if (!spy.wait(10000))
                break;
            ++arrived;
        }
        // The results are stored first and checked after the processes have been killed, for the
        // same reason: a failed check returns from the function.
        const bool allArrived = arrived == Lists;
        const bool allEnded = waitUntil([]() { return ComboBoxWidget::runningModelLists() == 0; });
        // The number is read after the wait has ended, so that the failure message can say how
        // many threads were still counted.
        const int running = ComboBoxWidget::runningModelLists();
        for (QProcess *p : burners) {
            p->kill();
            p->waitForFinished(3000);
            delete p;
        }
        QVERIFY(allArrived);
        QVERIFY2(allEnded, qPrintable(QStringLiteral("%1 still counted as running").arg(running)));
    }
};

} // namespace trainingformstests

using trainingformstests::TestTrainingForms;
VX_CORE_TEST_MAIN(TestTrainingForms)
#include "tst_trainingforms.moc"
