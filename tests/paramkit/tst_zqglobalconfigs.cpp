// Output configuration of a workflow document through the library.
#include "zqtest.h"

using namespace zqtest;

class TestZqGlobalConfigs : public QObject
{
    Q_OBJECT

private slots:
    void chosenWorkflow_data();
    void chosenWorkflow();
    void refusedDocuments_data();
    void refusedDocuments();
    void workflowDocumentOfTheSampleSolution();
};

struct Record
{
    Buffers buffers;
    zqGlobalOutputConfig config { 7, buffers.text(), 9, buffers.text(), buffers.text(ZQ_OUTPUT_TEXT_CAP) };
};

static const char *const kDefaults
    = "ngresult_enable:1;ngresult_text:4E47;run_timeout:0;log_level:2;log_saveenable:0;show_timing:1;";

void TestZqGlobalConfigs::chosenWorkflow_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("fields"); // saveenable, format, strategy, output image, group
    QTest::newRow("only a strategy")
        << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"image_savestrategy": "NG"}}]})") << "1"
        << QStringList({ "0", "JPG", "1", "SRC", kDefaults });
    QTest::newRow("the later of two")
        << QByteArray(R"({"workflows": [{"TriggerId": "2", "Outputs": {"output_image": "a@b"}},
                                         {"TriggerId": "2", "Outputs": {"output_image": "c@d", "image_saveenable": "1", "image_savestrategy": "OK", "log_level": "4"}}]})")
        << "2"
        << QStringList({ "1", "JPG", "0", "c@d",
               "ngresult_enable:1;ngresult_text:4E47;run_timeout:0;log_level:4;log_saveenable:0;show_timing:1;" });
    QTest::newRow("without Outputs is skipped")
        << QByteArray(R"({"workflows": [{"TriggerId": "3", "Outputs": {"image_saveformat": "BMP"}}, {"TriggerId": "3"}, 5]})")
        << "3" << QStringList({ "0", "BMP", "2", "SRC", kDefaults });
    QTest::newRow("strategy in small letters stays")
        << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"image_savestrategy": "ng"}}]})") << "1"
        << QStringList({ "0", "JPG", "9", "SRC", kDefaults });
}

void TestZqGlobalConfigs::chosenWorkflow()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, trigger);
    QFETCH(QStringList, fields);
    QTemporaryDir dir;
    const std::string path = dir.filePath("workflow.json").toStdString();
    writeFile(path, document.toStdString());
    Record r;
    const Call c = call([&] { return zqGetGlobalConfigs(path.c_str(), trigger.toUtf8().constData(), &r.config); });
    QCOMPARE(c.rc, 0);
    QCOMPARE(QString::number(r.config.image_saveenable), fields[0]);
    QCOMPARE(QString(r.config.image_saveformat), fields[1]);
    QCOMPARE(QString::number(r.config.image_savestrategy), fields[2]);
    QCOMPARE(QString(r.config.output_image), fields[3]);
    QCOMPARE(QString(r.config.ID_Group_Output), fields[4]);
    const QString expectedOut = QString("GlobalOutputConfig.ID_Group_Output:%5\nGlobalOutputConfig.output_image:%4\n"
                                        "GlobalOutputConfig.image_saveenable:%1\nGlobalOutputConfig.image_saveformat:%2\n"
                                        "GlobalOutputConfig.image_savestrategy:%3\nGlobalOutputConfig.ID_Group_Output:%5\n")
                                    .arg(fields[0], fields[1], fields[2], fields[3], fields[4]);
    QCOMPARE(QString::fromStdString(c.out), expectedOut);
}

void TestZqGlobalConfigs::refusedDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("rc");
    QTest::newRow("not JSON") << QByteArray("{\"workflows\": [") << -1;
    QTest::newRow("no workflows") << QByteArray(R"({"flows": []})") << -1;
    QTest::newRow("no such trigger") << QByteArray(R"({"workflows": [{"TriggerId": "9", "Outputs": {"a": "b"}}]})") << -1;
    QTest::newRow("empty Outputs") << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {}}]})") << -1;
    QTest::newRow("save enable without digits")
        << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"image_saveenable": "yes"}}]})") << -1;
    QTest::newRow("member not a text") << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"log_level": 2}}]})") << -1;
    QTest::newRow("trigger id a number") << QByteArray(R"({"workflows": [{"TriggerId": 1, "Outputs": {"a": "b"}}]})") << -1;
    QTest::newRow("output image too long")
        << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"output_image": ")" + QByteArray(256, 'o') + "\"}}]}")
        << ZQ_DOES_NOT_FIT;
    QTest::newRow("group text too long")
        << QByteArray(R"({"workflows": [{"TriggerId": "1", "Outputs": {"ngresult_text": ")" + QByteArray(1000, 'n') + "\"}}]}")
        << ZQ_DOES_NOT_FIT;
}

void TestZqGlobalConfigs::refusedDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(int, rc);
    QTemporaryDir dir;
    const std::string path = dir.filePath("workflow.json").toStdString();
    writeFile(path, document.toStdString());
    Record r;
    const Call c = call([&] { return zqGetGlobalConfigs(path.c_str(), "1", &r.config); });
    QCOMPARE(c.rc, rc);
    QCOMPARE(r.config.image_saveenable, 7);
    QCOMPARE(r.config.image_savestrategy, 9);
    QCOMPARE(QString(r.config.output_image), QString());
    QCOMPARE(QString(r.config.ID_Group_Output), QString());
    if (rc == ZQ_DOES_NOT_FIT)
        QVERIFY2(contains(c.err, "does not fit: workflow 1"), c.err.c_str());
}

void TestZqGlobalConfigs::workflowDocumentOfTheSampleSolution()
{
    QTemporaryDir dir;
    const std::string workflow = dir.filePath("workflow.json").toStdString();
    const std::string params = dir.filePath("params.json").toStdString();
    const std::string descriptions = sample("en", "zqParams_description.json");
    const std::string functions = sample("en", "function_params.json");
    const std::string solution = samplesDir() + "solution.xml";
    const zqStudioConvertRequest request { solution.c_str(), descriptions.c_str(), functions.c_str(),
        params.c_str(), workflow.c_str() };
    QCOMPARE(call([&] { return zqParamFromKTRStudio2AlgNloh(&request); }).rc, 0);
    Record configured, defaults;
    QCOMPARE(call([&] { return zqGetGlobalConfigs(workflow.c_str(), "1", &configured.config); }).rc, 0);
    QCOMPARE(QString(configured.config.output_image), QString("node-edge@edge_line"));
    QCOMPARE(configured.config.image_saveenable, 1);
    QCOMPARE(call([&] { return zqGetGlobalConfigs(workflow.c_str(), "2", &defaults.config); }).rc, 0);
    QCOMPARE(QString(defaults.config.ID_Group_Output), QString(kDefaults));
    QCOMPARE(defaults.config.image_savestrategy, 2);
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqGlobalConfigs)
#include "tst_zqglobalconfigs.moc"
