// Function descriptions through the library: lookup key, node kinds, exposure, defaults,
// malformed files and the studio's capacities.
#include "zqtest.h"

using namespace zqtest;

class TestZqFunctionParams : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lookupAndNodeKinds_data();
    void lookupAndNodeKinds();
    void exposureAndSkippedInputs();
    void loopFieldsComeFromLoopParamsOrTheFunction();
    void malformedFilesLeaveTheRecordUntouched_data();
    void malformedFilesLeaveTheRecordUntouched();
    void capacitiesAreNeverPassed();
    void sampleToolReadsAsTheStudioExpects();

private:
    std::string write(const std::string &name, const std::string &text)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        writeFile(path, text);
        return path;
    }
    QTemporaryDir m_dir;
    std::string m_functions;
};

static const char *const kFunctions = R"({
    "zqConditionNode": {"condition_dep_type": "NULL", "data_type": "int|float", "type_int": "=|>",
        "type_float": ">", "type_char_star": "=", "left_dep_type": "DEPENDENCY",
        "right_dep_type": "FIXED", "logic_type": "AND", "logic_op": "OR",
        "input_params": [{"type": "int", "id": "a", "name": "A"}],
        "output_params": [{"type": "bool", "id": "r", "name": "Result", "default": "0"}]},
    "zqLoopNode": {"condition_dep_type": "NULL",
        "loop_params": {"counter_type": "FIXED", "condition_type": "DEPENDENCY"},
        "counter_type": "ignored", "input_params": [{"type": "int", "id": "a", "name": "A"}],
        "output_params": [{"type": "int", "id": "i", "name": "Index"}]},
    "": {"condition_dep_type": "EMPTY"},
    "tool": {"condition_dep_type": "DEPENDENCY",
        "input_params": [
            {"type": "int", "id": "f1", "name": "F1", "expose_to_host": false},
            {"type": "int", "id": "t1", "name": "T1", "expose_to_host": true},
            {"type": "int", "id": "f2", "name": "F2", "expose_to_host": 0},
            {"type": "int", "id": "t2", "name": "T2", "expose_to_host": 1},
            {"type": "int", "id": "f3", "name": "F3", "expose_to_host": "0"},
            {"type": "int", "id": "t3", "name": "T3", "expose_to_host": 0.0},
            {"type": "int", "id": "f4", "name": "F4", "expose_to_host": "FaLsE"},
            {"type": "int", "id": "t4", "name": "T4", "expose_to_host": "yes"},
            {"type": "int", "id": "f5", "name": "F5", "expose_to_host": "No"},
            {"type": "int", "id": "t5", "name": "T5", "expose_to_host": null},
            {"type": "char*", "id": "zqAIBDDecoder", "name": "Decoder"},
            {"type": "int", "id": "zqAIBDDecoder", "name": "Decoder number", "type_enum": "zqE",
             "is_complex": "true", "default": "7"}],
        "output_params": [
            {"type": "char*", "id": "zqAIBDDecoder", "name": "Decoder text"},
            {"type": "int", "id": "hidden", "name": "Hidden", "expose_to_host": "no"},
            {"type": "float", "id": "score", "name": "Score", "default": "0.5"}]},
    "bare": {"condition_dep_type": "NULL"}
})";

void TestZqFunctionParams::init()
{
    QVERIFY(m_dir.isValid());
    m_functions = write("function_params.json", kFunctions);
}

void TestZqFunctionParams::lookupAndNodeKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("conditionDepType");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QString>("err");
    QTest::newRow("condition node") << "zqConditionNode" << 0 << "NULL" << 0 << 1 << "";
    QTest::newRow("Json suffix is dropped") << "zqConditionNodeJson" << 0 << "NULL" << 0 << 1 << "";
    QTest::newRow("suffix in capitals is kept") << "zqConditionNodeJSON" << -1 << "" << 0 << 0
                                                << "Function not found in JSON\n";
    QTest::newRow("Json alone is the empty key") << "Json" << 0 << "EMPTY" << 0 << 0 << "";
    QTest::newRow("loop node reports no inputs") << "zqLoopNode" << 0 << "NULL" << 0 << 1 << "";
    QTest::newRow("no lists") << "bare" << 0 << "NULL" << 0 << 0 << "";
    QTest::newRow("unknown") << "absent" << -1 << "" << 0 << 0 << "Function not found in JSON\n";
}

void TestZqFunctionParams::lookupAndNodeKinds()
{
    QFETCH(QString, name);
    QFETCH(int, rc);
    QFETCH(QString, conditionDepType);
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(QString, err);
    FunctionRecord record;
    record.infos.input_count = 77;
    const Call c = call([&] {
        return zqGetFunctionParamsInfos(m_functions.c_str(), name.toUtf8().constData(), &record.infos);
    });
    QCOMPARE(c.rc, rc);
    QCOMPARE(QString::fromStdString(c.err), err);
    QCOMPARE(QString(record.infos.condition_dep_type), conditionDepType);
    if (rc != 0) {
        QCOMPARE(record.infos.input_count, 77); // untouched
        return;
    }
    QCOMPARE(record.infos.input_count, inputs);
    QCOMPARE(record.infos.output_count, outputs);
    if (name.startsWith("zqConditionNode")) {
        QCOMPARE(QString(record.infos.data_type), QString("int|float"));
        QCOMPARE(QString(record.infos.logic_op), QString("OR"));
        QCOMPARE(QString(record.infos.right_dep_type), QString("FIXED"));
        QCOMPARE(QString(record.outputs[0].default_value), QString("0"));
        QCOMPARE(QString(record.infos.counter_type), QString());
    }
}

void TestZqFunctionParams::exposureAndSkippedInputs()
{
    FunctionRecord record;
    // Output rows never get type_enum or is_complex: the caller's content stays.
    std::strcpy(record.outputs[0].type_enum, "mine");
    const Call c = call([&] { return zqGetFunctionParamsInfos(m_functions.c_str(), "tool", &record.infos); });
    QCOMPARE(c.rc, 0);
    QCOMPARE(c.err, std::string());
    QStringList ids;
    for (int i = 0; i < record.infos.input_count; ++i)
        ids << record.inputs[i].id;
    QCOMPARE(ids, QStringList({ "t1", "t2", "t3", "t4", "t5", "zqAIBDDecoder" }));
    const zqParamInfo &plain = record.inputs[0];
    QCOMPARE(QString(plain.type_enum), QString());
    QCOMPARE(QString(plain.is_complex), QString("false"));
    QCOMPARE(QString(plain.default_value), QString());
    const zqParamInfo &number = record.inputs[5];
    QCOMPARE(QString(number.type), QString("int"));
    QCOMPARE(QString(number.type_enum), QString("zqE"));
    QCOMPARE(QString(number.is_complex), QString("true"));
    QCOMPARE(QString(number.default_value), QString("7"));
    QCOMPARE(record.infos.output_count, 2);
    QCOMPARE(QString(record.outputs[0].id), QString("zqAIBDDecoder"));
    QCOMPARE(QString(record.outputs[0].type_enum), QString("mine"));
    QCOMPARE(QString(record.outputs[1].id), QString("score"));
    QCOMPARE(QString(record.outputs[1].default_value), QString("0.5"));
}

void TestZqFunctionParams::loopFieldsComeFromLoopParamsOrTheFunction()
{
    struct Case
    {
        const char *text;
        const char *counter, *timer, *condition;
    } cases[] = {
        { R"({"zqLoopNode": {"condition_dep_type": "N", "loop_params": {"counter_type": "A", "timer_type": "B"}, "counter_type": "X"}})",
            "A", "B", "" },
        { R"({"zqLoopNode": {"condition_dep_type": "N", "counter_type": "X", "condition_type": "C"}})",
            "X", "", "C" },
        { R"({"zqLoopNode": {"condition_dep_type": "N", "loop_params": "text", "timer_type": "T"}})",
            "", "T", "" },
    };
    for (const Case &k : cases) {
        const std::string path = write("loop.json", k.text);
        FunctionRecord record;
        std::strcpy(record.infos.counter_type, "stale");
        QCOMPARE(zqGetFunctionParamsInfos(path.c_str(), "zqLoopNodeJson", &record.infos), 0);
        QCOMPARE(QString(record.infos.counter_type), QString(k.counter));
        QCOMPARE(QString(record.infos.timer_type), QString(k.timer));
        QCOMPARE(QString(record.infos.condition_type), QString(k.condition));
        QCOMPARE(record.infos.input_count, 0);
    }
}

void TestZqFunctionParams::malformedFilesLeaveTheRecordUntouched_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("err");
    QTest::newRow("comment") << QByteArray("{\"tool\": {\"condition_dep_type\": \"N\"} // note\n}")
                             << "Error parsing json: ";
    QTest::newRow("second value") << QByteArray("{\"tool\": {\"condition_dep_type\": \"N\"}} {}")
                                  << "Error parsing json: ";
    QTest::newRow("deeper than 256") << QByteArray(300, '[') + QByteArray(300, ']')
                                     << "Error parsing json: JSON nested deeper";
    QTest::newRow("default is a number")
        << QByteArray(R"({"tool": {"condition_dep_type": "N", "input_params": [{"type": "int", "id": "a", "name": "A", "default": 3}]}})")
        << "zqGetFunctionParamsInfos: ";
    QTest::newRow("parameter is not an object")
        << QByteArray(R"({"tool": {"condition_dep_type": "N", "input_params": [7]}})")
        << "zqGetFunctionParamsInfos: ";
}

void TestZqFunctionParams::malformedFilesLeaveTheRecordUntouched()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, err);
    const std::string path = write("bad.json", text.toStdString());
    FunctionRecord record;
    record.infos.input_count = 5;
    const Call c = call([&] { return zqGetFunctionParamsInfos(path.c_str(), "tool", &record.infos); });
    QCOMPARE(c.rc, -1);
    QVERIFY2(contains(c.err, err.toStdString()), c.err.c_str());
    QCOMPARE(std::count(c.err.begin(), c.err.end(), '\n'), 1L);
    QCOMPARE(QString(record.inputs[0].id), QString());

    // A missing file and null arguments fail the same way.
    FunctionRecord other;
    const Call missing = call([&] {
        return zqGetFunctionParamsInfos((path + ".absent").c_str(), "tool", &other.infos);
    });
    QCOMPARE(missing.rc, -1);
    QCOMPARE(missing.err, std::string("Error opening file\n"));
    QCOMPARE(zqGetFunctionParamsInfos(nullptr, "tool", &other.infos), -1);
    QCOMPARE(zqGetFunctionParamsInfos(path.c_str(), "tool", nullptr), -1);
    other.infos.input_params = nullptr;
    QCOMPARE(zqGetFunctionParamsInfos(m_functions.c_str(), "tool", &other.infos), -1);
}

void TestZqFunctionParams::capacitiesAreNeverPassed()
{
    std::string many = R"({"tool": {"condition_dep_type": "N", "input_params": [)";
    for (int i = 0; i < 60; ++i)
        many += std::string(i ? "," : "") + R"({"type": "int", "id": "p)" + std::to_string(i)
            + R"(", "name": "P"})";
    many += "]}}";
    FunctionRecord record;
    Call c = call([&] {
        return zqGetFunctionParamsInfos(write("many.json", many).c_str(), "tool", &record.infos);
    });
    QCOMPARE(c.rc, ZQ_DOES_NOT_FIT);
    QCOMPARE(record.infos.input_count, ZQ_MAX_PARAMS);
    QCOMPARE(QString(record.inputs[49].id), QString("p49"));
    QVERIFY2(contains(c.err, "does not fit: tool input_params[50]"), c.err.c_str());

    const std::string longDefault = R"({"tool": {"condition_dep_type": "N", "input_params": [
        {"type": "int", "id": "ok", "name": "Ok"},
        {"type": "int", "id": "long", "name": "Long", "default": ")" + std::string(300, 'x') + R"("}]}})";
    FunctionRecord second;
    c = call([&] {
        return zqGetFunctionParamsInfos(write("long.json", longDefault).c_str(), "tool", &second.infos);
    });
    QCOMPARE(c.rc, ZQ_DOES_NOT_FIT);
    QCOMPARE(second.infos.input_count, 1);
    QCOMPARE(QString(second.inputs[1].default_value), QString()); // never a cut default
    QVERIFY2(contains(c.err, "tool input long default"), c.err.c_str());

    // 255 bytes and the NUL fit exactly.
    const std::string exact = R"({"tool": {"condition_dep_type": ")" + std::string(255, 'y') + R"("}})";
    FunctionRecord third;
    QCOMPARE(zqGetFunctionParamsInfos(write("exact.json", exact).c_str(), "tool", &third.infos), 0);
    QCOMPARE(std::strlen(third.infos.condition_dep_type), size_t(255));
}

void TestZqFunctionParams::sampleToolReadsAsTheStudioExpects()
{
    for (const char *lang : { "en", "zh_cn" }) {
        FunctionRecord record;
        const std::string path = sample(lang, "function_params.json");
        QCOMPARE(zqGetFunctionParamsInfos(path.c_str(), "zqEdgeGauge", &record.infos), 0);
        QStringList ids;
        for (int i = 0; i < record.infos.input_count; ++i)
            ids << record.inputs[i].id;
        QCOMPARE(ids,
            QStringList({ "img", "zqEdgeGauge", "zqEdgeColor", "threshold", "scale", "pos_correct",
                "edge_image", "zqKitTmpl", "zqFeatureLibrary", "zqKitTemplateReference",
                "zqKitOutPutImage", "zqKitOutPutRlst" }));
        QCOMPARE(QString(record.inputs[1].is_complex), QString("true"));
        QCOMPARE(record.infos.output_count, 3);
        FunctionRecord loop;
        QCOMPARE(zqGetFunctionParamsInfos(path.c_str(), "zqLoopNode", &loop.infos), 0);
        QCOMPARE(QString(loop.infos.counter_type), QString("FIXED|DEPENDENCY"));
        QCOMPARE(QString(loop.infos.condition_type), QString(std::string(lang) == "en" ? "DEPENDENCY" : ""));
    }
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqFunctionParams)
#include "tst_zqfunctionparams.moc"
