// The tool catalogue on a small package of our own through the real parameter kit: the
// tool list, the kit's groups merged around "Fixed", the rows of complex parameters and
// their control types, help texts and the layout list.
#include "../common/visiontest.h"
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxdeviceresource.h"
#include "vxvisiontools.h"
#include "vxzqkitutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <iostream>
#include <unistd.h>

namespace {

// Gives a test its own copy of the package in the temporary directory, so it can edit or delete
// files without touching the source data. The returned path is only good while the caller's
// QTemporaryDir lives. With withFixed false the marker is cut out of zqWideTool's page file, which
// leaves the kit's groups no named place.
QString package(QTemporaryDir &dir, bool withFixed)
{
    coretest::copyTree(QStringLiteral(VX_SOURCE_DIR "/tests/vision/data/toolpkg"), dir.path());
    if (!withFixed) {
        const QString path = dir.path() + "/toolkit/zqWideTool/property.xml";
        QByteArray text = coretest::readFile(path);
        // Matches this exact spelling, leading space included. If the data wrote the attribute
        // another way, nothing would be replaced and the "no fixed" row would meet the order of
        // the "fixed" one.
        text.replace(" Fixed=\"1\"", "");
        coretest::writeFile(path, text);
    }
    return dir.path();
}

// Kit row ids carry their row number ("int-cond%49").
const _tagVXPropertyItem *row(const _tagVXPropertyPage *page, const QString &id)
{
    // Compares only the part before the first '%', so "int-cond" finds "int-cond%49" and an id
    // without a number matches as it stands. The first hit in group order wins. The item still
    // belongs to the page.
    for (const _tagVXPropertyGroup *g : page->groups)
        for (const _tagVXPropertyItem *i : g->items)
            if (i->id.section('%', 0, 0) == id)
                return i;
    // A missing id gives null, so a caller checks the result unless the data is sure to hold the
    // row.
    return nullptr;
}

// Keeps the page's order, so one comparison with a list checks which groups exist and where each
// one stands.
QStringList groupIds(const _tagVXPropertyPage *page)
{
    QStringList ids;
    for (const _tagVXPropertyGroup *g : page->groups)
        ids << g->id;
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name. The tests that need a package make their own copy, so they don't depend on each
// other's order.
class TestVisionTools : public QObject
{
    Q_OBJECT
private slots:
    void toolList()
    {
        QTemporaryDir dir;
        VXVisionTools tools(nullptr);
        // Asked before init, the catalogue is empty.
        QVERIFY(tools.loadToolkit().isEmpty());
        tools.init(package(dir, true));
        const QVector<VXToolGroup> groups = tools.loadToolkit();
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).tools.first().method, QString("zqCamera"));
        QCOMPARE(groups.at(0).tools.first().uuid, QString("cam00001"));
        QCOMPARE(groups.at(0).tools.first().maxCount, 1);
        QCOMPARE(groups.at(1).tools.size(), 2);
        QCOMPARE(groups.at(1).tools.at(0).maxCount, -1);
        QCOMPARE(groups.at(1).tools.at(0).type, QString("kit"));
        QCOMPARE(groups.at(1).tools.at(1).maxCount, 0);
        // A group without tools stays in the list, which is why three groups are counted above.
        QVERIFY(groups.at(2).tools.isEmpty());
        QCOMPARE(tools.toolHelpTips("zqWideTool"), QString("Measures wide things."));
        QCOMPARE(tools.sampleImagePath("zqWideTool"), dir.path() + "/toolkit/zqWideTool/sample.png");
        QList<QMap<QString, QString>> layout;
        QVERIFY(tools.loadUILayout("DeviceSettings", layout));
        QCOMPARE(layout.size(), 2);
        QCOMPARE(layout.first().value("property"), QString("DevSetImage.xml"));
        // A tool id that leaves its folder reads nothing.
        QVERIFY(!tools.loadToolProperty("../zqWideTool"));
    }

    void kitGroupsAroundFixed_data()
    {
        // The column names and types must agree with the QFETCH lines of the test below.
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("order");
        // Kit groups K1 zqNarrow, K2 zqWide (and the base group "zqKitInputs", matching no
        // page group) come in reverse, at "Fixed" or at the end.
        QTest::newRow("fixed") << true << QStringList{"A", "zqWide", "zqNarrow", "zqKitInputs", "B", "C"};
        QTest::newRow("no fixed") << false << QStringList{"A", "B", "C", "zqWide", "zqNarrow", "zqKitInputs"};
    }
    void kitGroupsAroundFixed()
    {
        QFETCH(bool, fixed);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        VXVisionTools tools(nullptr);
        tools.init(package(dir, fixed));
        // The caller owns the returned property info, hence the unique_ptr here and in the tests
        // below.
        std::unique_ptr<_tagVXPropertyInfo> info(tools.loadToolProperty("zqWideTool"));
        QVERIFY(info);
        QCOMPARE(groupIds(info->pages.first()), order);
        QString method;
        VXPropertyValue values;
        // The values are keyed by page id first and by group id below that, so the merged kit
        // group must show up under its page.
        QVERIFY(tools.getToolProperty("zqWideTool", method, values));
        QCOMPARE(method, QString("zqWideTool"));
        QVERIFY(values.value("ID_Page_Setting").contains("zqWide"));
    }

    void kitRowsAndControls()
    {
        QTemporaryDir dir;
        const QString folder = package(dir, true);
        // Asks the kit directly, without the merge into the tool's own page. The groups therefore
        // stand in the kit's order, narrow before wide, while kitGroupsAroundFixed sees the same
        // three reversed.
        std::unique_ptr<_tagVXPropertyInfo> info(VXZqKitUtils::getZqKitPropertyInfo(folder, "zqWideTool", "kit", 300));
        QVERIFY(info);
        QCOMPARE(info->method, QString("zqWideTool"));
        const _tagVXPropertyPage *page = info->pages.first();
        // The base group first, though a complex parameter comes before the simple ones.
        QCOMPARE(groupIds(page), (QStringList{"zqKitInputs", "zqNarrow", "zqWide"}));
        // The fixed indexes rely on the order just checked.
        const _tagVXPropertyGroup *narrow = page->groups.at(1);
        const _tagVXPropertyGroup *wide = page->groups.at(2);
        // 50 rows reported: expanded; 51: collapsed.
        QVERIFY(narrow->expandSet && narrow->expand);
        QVERIFY(wide->expandSet && !wide->expand);
        // The two sizes pin the limit from both sides: 50 items still open, 51 do not. A row added
        // to or taken from either group in the data would move the test off that edge.
        QCOMPARE(wide->items.size(), 51);
        QCOMPARE(narrow->items.size(), 50);
        const _tagVXPropertyItem *hidden = row(page, "int-hidden");
        // A hidden row is still an item of its group and counts towards its size; only its flag
        // and level differ.
        QVERIFY(hidden && !hidden->visible && hidden->showLevel == 2);
        // zqSendTC gets a key no control is registered for: the pages build no control.
        QCOMPARE(row(page, "int-send")->controlType, QString("ZqKitSendTC"));
        // Must come before the two lookups. Finding "SpinBox" proves the registry is filled;
        // without that, the missing "ZqKitSendTC" would prove nothing.
        VXControlsMnt::instance()->registerDefaultControls();
        QVERIFY(VXControlCreator::instance()->contains("SpinBox"));
        QVERIFY(!VXControlCreator::instance()->contains("ZqKitSendTC"));
        const _tagVXPropertyItem *cond = row(page, "int-cond");
        QVERIFY(cond);
        QCOMPARE(cond->controlType, QString("ComboBox"));
        QCOMPARE(cond->triggers.conditions.size(), 1);
        QCOMPARE(int(cond->triggers.conditions.first().mode), 1);
        // The trigger is looked up by the full id with its row number, unlike in row(). With
        // "int-p00%0" at 3 the row hides, at 2 it shows.
        QVERIFY(!cond->isVisibleByTriggers({{"int-p00%0", "3"}}));
        QVERIFY(cond->isVisibleByTriggers({{"int-p00%0", "2"}}));
        // Simple inputs: their control types; "TRUE" is no complex parameter.
        const QMap<QString, QString> expected{{"img", "ZqKitInputEdit"},   {"zqKitOutPutImage", "ZqKitCheckBox"},
                                              {"tmpl", "ZqKitTmpl"},       {"bench", "ZqKitBenchMarkToggle"},
                                              {"pos", "ZqKitLocatorContext"}, {"caps", "ZqKitInputEdit"}};
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const _tagVXPropertyItem *item = page->findPropertyInfo(it.key(), "zqKitInputs");
            QVERIFY2(item, qPrintable(it.key()));
            QCOMPARE(item->controlType, it.value());
        }
        QCOMPARE(page->findPropertyInfo("zqKitOutPutImage")->value.toString(), QString("0"));
        // The item keeps the kit's description of the parameter as a map among its attributes, so
        // the original type can still be read although the control is a plain "ZqKitInputEdit".
        QCOMPARE(page->findPropertyInfo("img")->attributes.value("zqKitInputs").toMap().value("type").toString(),
                 QString("ZQ_IMAGE_INFO"));
    }

    void functionParams()
    {
        QTemporaryDir dir;
        const QString folder = package(dir, true);
        VXParamMaps inputs, outputs;
        QVERIFY(VXZqKitUtils::getZqKitFunctionParams(folder, "zqWideTool", "", inputs, outputs));
        QCOMPARE(inputs.size(), 8);
        QCOMPARE(outputs.size(), 1);
        // value() gives an empty string for an absent key too, so this holds whether the key is
        // missing or blank.
        QCOMPARE(outputs.first().value("type_enum"), QString());
        QCOMPARE(outputs.first().value("is_complex"), QString());
        QCOMPARE(outputs.first().value("default_value"), QString("0"));
        // The condition node: no input row, only its settings map, and no page set.
        inputs.clear();
        // Both lists are emptied so that the counts below come from this call alone.
        outputs.clear();
        QVERIFY(VXZqKitUtils::getZqKitFunctionParams(folder, "zqConditionNode", "", inputs, outputs));
        QCOMPARE(inputs.size(), 1);
        QCOMPARE(inputs.first().value("logic_op"), QString("==|>"));
        // The same tool answers the parameter query but yields no property info, so callers must
        // expect null here.
        QVERIFY(!VXZqKitUtils::getZqKitPropertyInfo(folder, "zqConditionNode", "", 300));
        // Unknown function or missing files: nothing.
        inputs.clear();
        QVERIFY(!VXZqKitUtils::getZqKitFunctionParams(folder, "nope", "", inputs, outputs));
        QVERIFY(!VXZqKitUtils::getZqKitFunctionParams(dir.path() + "/missing", "zqWideTool", "", inputs, outputs));
        // The list is not cleared between the two failing calls, so this one check covers both.
        QVERIFY(inputs.isEmpty());
    }

    // A package without function_params.json: one warning of the vision module naming the
    // file, however many tools ask, and no bare line of the kit on stderr.
    void missingFunctionParamsIsOneNamedLine()
    {
        QTemporaryDir dir;
        const QString folder = package(dir, true);
        const QString missing = VXZqKitUtils::jsonPaths(folder).first;
        QVERIFY(QFile::remove(missing));
        // Static because a message handler is a plain function pointer: the lambda may not
        // capture, but it can reach a static. It outlives the test, hence the clear.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &c,
                                                                    const QString &m) {
            // Debug output is ignored; every other level counts towards the single line expected.
            if (type != QtDebugMsg)
                lines << QStringLiteral("%1 %2").arg(QLatin1String(c.category), m);
        });
        // Empties both buffers first, so that older text goes to the real stderr and not into the
        // capture.
        fflush(stderr);
        std::cerr.flush();
        // Keeps the real stderr under a second descriptor, to be put back after the loop.
        const int saved = dup(2);
        QTemporaryFile err;
        QVERIFY(err.open());
        // Redirects the descriptor itself, which also catches text printed past Qt's message
        // handler.
        dup2(err.handle(), 2);
        // Three passes with two calls each make six failures, one tool coming twice, and still one
        // warning is allowed.
        for (const char *tool : {"zqWideTool", "zqConditionNode", "zqWideTool"}) {
            VXParamMaps inputs, outputs;
            QVERIFY(!VXZqKitUtils::getZqKitFunctionParams(folder, tool, "", inputs, outputs));
            QVERIFY(!VXZqKitUtils::getZqKitPropertyInfo(folder, tool, "", 300));
        }
        // Flushed while the redirection still stands; text left in a buffer would otherwise come
        // out on the restored stderr and escape the check.
        std::cerr.flush();
        fflush(stderr);
        dup2(saved, 2);
        ::close(saved);
        qInstallMessageHandler(previous);
        QCOMPARE(coretest::readFile(err.fileName()), QByteArray());
        QCOMPARE(lines.size(), 1);
        // The handler joins category and message with one space, so the prefix with its space
        // demands exactly the category "vx.vision".
        QVERIFY2(lines.first().startsWith("vx.vision ") && lines.first().contains(QDir::toNativeSeparators(missing)),
                 qPrintable(lines.first()));
    }

    void controlTypes_data()
    {
        QTest::addColumn<QString>("kit");
        QTest::addColumn<QString>("key");
        const char *rows[][2] = {{"zqSpinBox", "SpinBox"}, {"zqDSpinBox", "DoubleSpinBox"}, {"zqComboBox", "ComboBox"},
                                 {"zqLineEdit", "LineEdit"}, {"zqLineEditPath", "TextEdit"}, {"zqMinMax", "RangeBox"},
                                 {"zqDMinMax", "DoubleRangeBox"}, {"zqPoint", "Point"}, {"zqColorRangeParams", "ColorRange"},
                                 {"zqLine", "Line"}, {"zqPoint2i", "Point"}, {"zqRectangleBox", "ZqRectangleBox"},
                                 {"zqKsize", "Size"}, {"zqToggle", "ToggleButton"}, {"zqModel", "ZqKitModel"},
                                 {"zqSendTC", "ZqKitSendTC"}, {"zqShapeEdit", ""}, {"", ""}};
        for (const auto &r : rows)
            QTest::newRow(r[0][0] ? r[0] : "empty") << QString(r[0]) << QString(r[1]);
    }
    void controlTypes()
    {
        QFETCH(QString, kit);
        QFETCH(QString, key);
        QCOMPARE(VXZqKitUtils::controlType(kit), key);
    }

    // A simple kit input as the node panel gets it: yes/no inputs and the output switches are
    // switches holding the description's "1" or "0", other inputs start at the description's
    // default.
    void simpleInputItems_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeEnum");
        QTest::addColumn<QString>("described");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        // Not a switch, so the whole text stays, colon and all; compare "1:Yes" below, which is
        // cut to "1".
        QTest::newRow("image") << "img" << "ZQ_IMAGE_INFO" << "" << "ZQ_INPUT_IMAGE:Camera image" << "ZqKitInputEdit"
                               << "ZQ_INPUT_IMAGE:Camera image";
        QTest::newRow("yes/no enum") << "flag" << "int" << "zqBool" << "1" << "ZqKitCheckBox" << "1";
        QTest::newRow("bool") << "pos_correct" << "bool" << "" << "0" << "ZqKitCheckBox" << "0";
        // Neither the type "int" nor the empty enum marks a switch here; the id does.
        QTest::newRow("output switch as a number") << "zqKitOutPutRlst" << "int" << "" << "1:Yes" << "ZqKitCheckBox" << "1";
        QTest::newRow("output image switch") << "zqKitOutPutImage" << "int" << "zqKitOutPut" << "0:No" << "ZqKitCheckBox" << "0";
        QTest::newRow("switch without default") << "zqKitOutPutImage" << "int" << "zqKitOutPut" << "" << "ZqKitCheckBox" << "0";
        // Same id as the "bool" row but another type and another control: here the type decides.
        QTest::newRow("locator") << "pos_correct" << "zqLocatorContext" << "" << "1" << "ZqKitLocatorContext" << "1";
    }
    void simpleInputItems()
    {
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, typeEnum);
        QFETCH(QString, described);
        QFETCH(QString, control);
        QFETCH(QString, value);
        const VXParamMap param{{"id", id}, {"name", "N"}, {"type", type}, {"type_enum", typeEnum},
                               {"is_complex", "false"}, {"default_value", described}};
        std::unique_ptr<_tagVXPropertyItem> item(VXZqKitUtils::parsePropertyItem(param));
        QVERIFY(item);
        QCOMPARE(item->controlType, control);
        QCOMPARE(item->value.toString(), value);
        // The default is held in the same reduced form as the value, so "1:Yes" gives "1" in both.
        QCOMPARE(item->defaultValue.toString(), value);
    }

    // The camera tool takes the package's camera pages: a page it has gets their groups
    // after its own, the others are appended.
    void cameraToolMergesCommonPages()
    {
        QTemporaryDir dir;
        VXVisionTools tools(nullptr);
        tools.init(package(dir, true));
        std::unique_ptr<_tagVXPropertyInfo> info(tools.loadToolProperty("zqCamera"));
        QVERIFY(info);
        QCOMPARE(info->pages.size(), 2);
        // "Own" is the tool's group and "Exposure" comes from the package's camera page with the
        // same id.
        QCOMPARE(groupIds(info->pages.at(0)), (QStringList{"Own", "Exposure"}));
        QCOMPARE(info->pages.at(1)->id, QString("ID_Page_Light"));
        std::unique_ptr<_tagVXPropertyInfo> common(tools.loadCommonXml("Camera Settings"));
        QVERIFY(common);
        // As with tool ids in toolList, a name that climbs out of its folder gives null.
        QVERIFY(!tools.loadCommonXml("../toolkit/toolkit"));
    }
};

// The moc output is included after it because the Q_OBJECT class is defined in this source file
// and its meta-object code needs the full class.
VISION_TEST_MAIN(TestVisionTools)
#include "tst_visiontools.moc"
