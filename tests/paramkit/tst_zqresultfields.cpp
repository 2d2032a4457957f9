// Result field descriptions through the library: where the field file is looked for,
// exposure, locator kinds, the buffer's exact fit and Python's view of the text.
#include "zqtest.h"

#include <nlohmann/json.hpp>

using namespace zqtest;

// Runs zqGetFunctionResultFieldsJson on two small JSON files in a temporary folder, then on the
// sample files. Qt Test calls init before each test function and data row, so both files are
// rewritten each time and a test may overwrite them, as failures does. Calls that go through the
// call helper also give back the captured error text. Expected JSON is compared through
// ordered_json, so the order of members counts as well as their values.
class TestZqResultFields : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void outputsWithTheirFields_data();
    void outputsWithTheirFields();
    void fieldFileBesideTheFunctionFile();
    void bufferFitsExactlyOrIsUntouched();
    void failures();
    void sampleTextIsWhatPythonWrites();

private:
    // The folder lives as long as the test object. Files other than the two that init rewrites,
    // such as function_result_fields.json, therefore stay for the tests that run later.
    QTemporaryDir m_dir;
    std::string m_functions, m_fields;
};

void TestZqResultFields::init()
{
    QVERIFY(m_dir.isValid());
    m_functions = m_dir.filePath("function_params.json").toStdString();
    // Deliberately not the name the library looks for by itself (function_result_fields.json), so
    // a result built from this file shows that the given path was used.
    m_fields = m_dir.filePath("other_fields.json").toStdString();
    // Two outputs share the id "locator_infos" with different kinds and a third has another id,
    // which separates the conditions for passing a kind on. "hidden" is switched off by the text
    // "NO" and "h" by the boolean false.
    writeFile(m_functions, R"({
        "tool": {"output_params": [
            {"type": "zqLocatorContext", "id": "locator_infos", "name": "Locator", "locator_kind": "QR"},
            {"type": "zqLocatorContext", "id": "locator_infos", "name": "Auto", "locator_kind": "AUTO"},
            {"type": "zqLocatorContext", "id": "other", "name": "Other id", "locator_kind": "QR"},
            {"type": "float", "id": "v", "name": "Vé"},
            {"type": "unknown", "id": "u", "name": "U"},
            {"id": "no_type"},
            {"type": "float", "id": "hidden", "expose_to_host": "NO"}]},
        "quiet": {"output_params": [{"type": "float", "id": "h", "expose_to_host": false}]}
    })");
    // The three locator fields cover a kind of AUTO, no kind, and a fixed kind BAR. "float" holds
    // an object instead of a list, to show that the description is handed over in whatever shape
    // it has.
    writeFile(m_fields, R"({
        "zqLocatorContext": [{"id": "c", "locator_kind": "AUTO"}, {"id": "a"}, {"id": "k", "locator_kind": "BAR"}],
        "float": {"value": {"type": "float"}}
    })");
}

void TestZqResultFields::outputsWithTheirFields_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QByteArray>("expected");
    // The row asks for "toolJson" and expects the entry "tool". QR replaces the AUTO of field "c"
    // just for the output with id "locator_infos" and kind QR; "a" gains no kind and "k" keeps
    // BAR. An unknown or absent type gives an empty field list.
    QTest::newRow("tool") << "toolJson"
                          << QByteArray(R"({"func_name":"tool","outputs":[)"
                                        R"({"id":"locator_infos","name":"Locator","type":"zqLocatorContext","fields":[{"id":"c","locator_kind":"QR"},{"id":"a"},{"id":"k","locator_kind":"BAR"}],"locator_kind":"QR"},)"
                                        R"({"id":"locator_infos","name":"Auto","type":"zqLocatorContext","fields":[{"id":"c","locator_kind":"AUTO"},{"id":"a"},{"id":"k","locator_kind":"BAR"}]},)"
                                        R"({"id":"other","name":"Other id","type":"zqLocatorContext","fields":[{"id":"c","locator_kind":"AUTO"},{"id":"a"},{"id":"k","locator_kind":"BAR"}]},)"
                                        R"({"id":"v","name":"Vé","type":"float","fields":{"value":{"type":"float"}}},)"
                                        R"({"id":"u","name":"U","type":"unknown","fields":[]},)"
                                        R"({"id":"no_type","name":"","type":"","fields":[]}]})");
    QTest::newRow("nothing exposed") << "quiet" << QByteArray(R"({"func_name":"quiet","outputs":[]})");
}

void TestZqResultFields::outputsWithTheirFields()
{
    QFETCH(QString, function);
    QFETCH(QByteArray, expected);
    std::vector<char> buffer(8192, 'x');
    const Call c = call([&] {
        return zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(),
            function.toUtf8().constData(), buffer.data(), int(buffer.size()));
    });
    QCOMPARE(c.rc, 0);
    // Parsing and dumping again removes the layout but keeps the member order. The parse stops at
    // the terminator, so the library must have written one over the 'x' filling.
    QCOMPARE(QByteArray::fromStdString(nlohmann::ordered_json::parse(buffer.data()).dump()), expected);
}

void TestZqResultFields::fieldFileBesideTheFunctionFile()
{
    writeFile(m_dir.filePath("function_result_fields.json").toStdString(), R"({"float": ["beside"]})");
    std::vector<char> buffer(4096);
    // A null pointer and an empty path both mean "not given". The cast gives both list entries the
    // same type; a bare nullptr beside "" would not compile here.
    for (const char *fields : { static_cast<const char *>(nullptr), "" }) {
        QCOMPARE(zqGetFunctionResultFieldsJson(m_functions.c_str(), fields, "tool", buffer.data(), 4096), 0);
        QVERIFY(contains(buffer.data(), "\"beside\""));
    }
    // A bare file name is looked for in the current folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    // The current folder belongs to the whole process. The result is kept and checked after the
    // folder is restored, because a failing QCOMPARE returns at once and would leave later tests
    // in the wrong folder.
    const int rc = zqGetFunctionResultFieldsJson("function_params.json", nullptr, "tool", buffer.data(), 4096);
    QDir::setCurrent(before);
    QCOMPARE(rc, 0);
    QVERIFY(contains(buffer.data(), "\"beside\""));
}

void TestZqResultFields::bufferFitsExactlyOrIsUntouched()
{
    std::vector<char> big(8192);
    QCOMPARE(zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(), "quiet", big.data(), 8192), 0);
    const int length = int(std::strlen(big.data()));
    // strlen leaves out the terminator, so length + 1 is the smallest capacity that can succeed.
    std::vector<char> exact(length + 1, 'x');
    QCOMPARE(zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(), "quiet", exact.data(), length + 1), 0);
    QCOMPARE(std::string(exact.data()), std::string(big.data()));
    // The vector really has length + 1 bytes although the call is told length. A write one byte
    // too far would then land inside the vector and show up in the count of 'x' below.
    std::vector<char> short_(length + 1, 'x');
    const Call c = call([&] {
        return zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(), "quiet", short_.data(), length);
    });
    QCOMPARE(c.rc, -2);
    QCOMPARE(c.err, std::string("Output buffer too small\n"));
    QCOMPARE(std::count(short_.begin(), short_.end(), 'x'), long(length + 1));
}

void TestZqResultFields::failures()
{
    std::vector<char> buffer(64, 'x');
    QCOMPARE(zqGetFunctionResultFieldsJson(nullptr, nullptr, "tool", buffer.data(), 64), -1);
    QCOMPARE(zqGetFunctionResultFieldsJson(m_functions.c_str(), nullptr, "tool", buffer.data(), 0), -1);
    Call c = call([&] {
        return zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(), "absent", buffer.data(), 64);
    });
    QCOMPARE(c.rc, -1);
    QCOMPARE(c.err, std::string("Function not found in function_params json\n"));
    c = call([&] {
        return zqGetFunctionResultFieldsJson(m_functions.c_str(), (m_fields + ".none").c_str(), "tool", buffer.data(), 64);
    });
    QCOMPARE(c.rc, -1);
    QCOMPARE(c.err, std::string("Error opening file\n"));
    // The numeric "name" in the field file draws no complaint, while the numeric "id" of the
    // output does: descriptions are passed through, but an output's own id must be text.
    writeFile(m_fields, R"({"float": {"name": 7}})");
    writeFile(m_functions, R"({"tool": {"output_params": [{"type": "float", "id": 5}]}})");
    c = call([&] {
        return zqGetFunctionResultFieldsJson(m_functions.c_str(), m_fields.c_str(), "tool", buffer.data(), 64);
    });
    QCOMPARE(c.rc, -1);
    QVERIFY2(contains(c.err, "zqGetFunctionResultFieldsJson: \"id\" is not a string"), c.err.c_str());
    // The failing calls above share this buffer, so one check covers them together.
    QCOMPARE(buffer[0], 'x');
}

void TestZqResultFields::sampleTextIsWhatPythonWrites()
{
    std::vector<char> buffer(1 << 16);
    for (const char *lang : { "en", "zh_cn" }) {
        QCOMPARE(zqGetFunctionResultFieldsJson(sample(lang, "function_params.json").c_str(), nullptr,
                     "zqBenchMarkMap", buffer.data(), int(buffer.size())),
            0);
        const std::string path = m_dir.filePath("written.json").toStdString();
        writeFile(path, buffer.data());
        // The library's text goes to a file because pythonDump takes a path. Equal strings mean
        // that spacing, escapes and number forms agree too, not just the values.
        QCOMPARE(std::string(buffer.data()), pythonDump(path));
        // The locator output chose "RECT"; its AUTO fields follow it.
        const auto text = nlohmann::ordered_json::parse(buffer.data());
        QCOMPARE(text["outputs"][0]["locator_kind"], "RECT");
        QCOMPARE(text["outputs"][0]["fields"][0]["locator_kind"], "RECT");
        QVERIFY(!text["outputs"][0]["fields"][1].contains("locator_kind"));
        QCOMPARE(text["outputs"].size(), size_t(2));
    }
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqResultFields)
#include "tst_zqresultfields.moc"
