// Packed parameter descriptions into property rows, through the library: groups, lists,
// conditions, visibility, ranges, numbering, the codes and the capacities.
#include "zqtest.h"

using namespace zqtest;

class TestZqPropertyItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rowsOfATreeOfGroups();
    void keyFoundDeepFlattensTheThirdLevel();
    void entriesWithoutDescription_data();
    void entriesWithoutDescription();
    void failures_data();
    void failures();
    void rowsBeforeAnInvalidItemStay();
    void capacitiesAreNeverPassed();
    void rewrittenDescriptionIsReadAgain();
    void sampleTools_data();
    void sampleTools();

private:
    std::string write(const std::string &name, const std::string &text)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        writeFile(path, text);
        return path;
    }
    QTemporaryDir m_dir;
    std::string m_descriptions, m_functions;
};

static const char *const kItemDescriptions = R"({"case": {"grp": {
    "plain": {"description": "",
        "int-a": "DiNa=A #CtTy=zqSpinBox #Min=0 #Max=5 #Step=1 #Defa=1 #Visi=1 #MoTy=m #Limi=l #UsrD=u",
        "int-b": "DiNa=B #Defa=2 #Visi=1",
        "outer": {"description": "DiNa=Outer #StTy=group #Cond=int-a=1 #Visi=1",
            "inner": {"description": "DiNa=Inner #StTy=group #Cond=int-b!2 #Visi=1",
                "int-c": "DiNa=C #Defa=3 #Visi=1",
                "int-d": "DiNa=D #Cond=int-c=3 #Visi=1"}},
        "int-hmin": "DiNa=H #Defa=3 #Pair=int-hmin|int-hmax #Visi=1",
        "int-hmax": "DiNa=H #Defa=9 #Pair=int-hmin|int-hmax #Visi=1",
        "int-e": "DiNa=E #Cond=int-zz=1 #Visi=1",
        "hidden": {"description": "DiNa=Hidden #StTy=group #Visi=0",
            "int-f": "DiNa=F #Visi=1",
            "shown": {"description": "DiNa=Shown #StTy=group #Visi=1", "int-g": "DiNa=G #Visi=1"}},
        "list": [{"float-l0": "DiNa=L0 #Visi=1"}, {"struct-zqPoint-p": {"description": "DiNa=P #StTy=struct #Defa=1,2 #Visi=1"}}],
        "skipped": {"description": "DiNa=Nothing #Visi=1"},
        "number": 5
    },
    "deep": {"description": "",
        "level": {"description": "", "target": {"description": "DiNa=T #StTy=group #Visi=1", "int-t": "DiNa=T #Visi=1"}},
        "int-u": "DiNa=U #Visi=1"},
    "tips": {"description": "", "int-x": "DiNa=X #Tips=a=b=c #Visi=1"},
    "badname": {"description": "", "int-y": "DiNa=Y #Visi=1", "int-x": "DiNa=a=b=c #Visi=1"},
    "badkey": {"description": "", "int-y": "DiNa=Y #Visi=1", "int-z": "DiNa=Z #Colr=red #Visi=1"},
    "badvisi": {"description": "", "int-y": "DiNa=Y #Visi=yes"},
    "nodesc": {"description": "", "obj": {"int-q": "DiNa=Q"}}
}}, "two": {"levels": "DiNa=x"}})";

static const char *const kItemFunctions = R"({
    "plain": {"condition_dep_type": "NULL"},
    "deepfn": {"id_map": "target"},
    "tipsfn": {"id_map": "tips"},
    "badnamefn": {"id_map": "badname"},
    "badkeyfn": {"id_map": "badkey"},
    "badvisifn": {"id_map": "badvisi"},
    "nodescfn": {"id_map": "nodesc"},
    "none1": {"id_map": " struct-none\t"},
    "none2": {"id_map": null},
    "none3": {"id_map": 5},
    "none4": {"id_map": " "},
    "missing": {"id_map": "nowhere"},
    "shallow": {"id_map": "levels"}
})";

void TestZqPropertyItems::init()
{
    QVERIFY(m_dir.isValid());
    m_descriptions = write("zqParams_description.json", kItemDescriptions);
    m_functions = write("function_params.json", kItemFunctions);
}

struct Row
{
    const char *id, *type, *father;
    int level, visible;
    const char *condition, *defaultVal;
};

static void compareRows(const PropertyRows &rows, const std::vector<Row> &expected)
{
    QCOMPARE(rows.count, int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const zqPropertyItem &got = rows.rows[i];
        const Row &want = expected[i];
        QCOMPARE(QString(got.id), QString(want.id));
        QCOMPARE(QString(got.type), QString(want.type));
        QCOMPARE(QString(got.father), QString(want.father));
        QCOMPARE(got.level, want.level);
        QCOMPARE(got.visible, want.visible);
        QCOMPARE(QString(got.condition), QString(want.condition));
        QCOMPARE(QString(got.defaultVal), QString(want.defaultVal));
    }
}

void TestZqPropertyItems::rowsOfATreeOfGroups()
{
    PropertyRows rows;
    const Call c = call([&] { return rows.fill(m_descriptions, m_functions, "plainJson"); });
    QCOMPARE(c.rc, 0);
    QCOMPARE(c.out + c.err, std::string());
    compareRows(rows,
        {
            { "int-a%0", "int", "", 1, 1, "", "1" },
            { "int-b%1", "int", "", 1, 1, "", "2" },
            { "int-c%2", "int", "outer,inner", 3, 1, "int-a%0=1:int-b%1!=2", "3" },
            { "int-d%3", "int", "outer,inner", 3, 1, "int-a%0=1:int-b%1!=2:int-c%2=3", "" },
            { "int-hmin-hmax%4", "int", "", 1, 1, "", "3|9" },
            { "int-e%5", "int", "", 1, 1, "", "" }, // names a parameter that is not there
            { "int-f%6", "int", "hidden", 2, 0, "", "" },
            { "int-g%7", "int", "hidden,shown", 3, 0, "", "" },
            { "float-l0%8", "float", "list", 2, 1, "", "" },
            { "struct-zqPoint-p%9", "zqPoint", "list", 2, 1, "", "1,2" },
        });
    const zqPropertyItem &a = rows.rows[0];
    QCOMPARE(QString(a.dispName), QString("A"));
    QCOMPARE(QString(a.ctrlType), QString("zqSpinBox"));
    QCOMPARE(QString(a.min) + a.max + a.step, QString("051"));
    QCOMPARE(QString(a.moType) + a.limit + a.usrData, QString("mlu"));
    QCOMPARE(QString(a.pair), QString("int-a|"));
    QCOMPARE(QString(rows.rows[4].pair), QString("int-hmin-hmax|int-hmin|int-hmax"));
}

void TestZqPropertyItems::keyFoundDeepFlattensTheThirdLevel()
{
    PropertyRows rows;
    QCOMPARE(rows.fill(m_descriptions, m_functions, "deepfn"), 0);
    compareRows(rows,
        { { "int-t%0", "int", "level,target", 3, 1, "", "" }, { "int-u%1", "int", "", 1, 1, "", "" } });
}

void TestZqPropertyItems::entriesWithoutDescription_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("out");
    QTest::newRow("struct-none in small letters with blanks") << "none1" << "";
    QTest::newRow("null") << "none2" << "";
    QTest::newRow("a number") << "none3" << "Function 'none3' id_map must be string or null\n";
    QTest::newRow("blank") << "none4" << "";
}

void TestZqPropertyItems::entriesWithoutDescription()
{
    QFETCH(QString, entry);
    QFETCH(QString, out);
    PropertyRows rows;
    rows.count = 9;
    const Call c = call([&] {
        rows.count = 0;
        return zqGetKTRStudioInfoNloh(m_descriptions.c_str(), m_functions.c_str(),
            entry.toUtf8().constData(), &rows.count, rows.rows.data());
    });
    QCOMPARE(c.rc, ZQ_NO_DESCRIPTION);
    QCOMPARE(rows.count, 0);
    QCOMPARE(QString::fromStdString(c.out), out);
}

void TestZqPropertyItems::failures_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("entry not described") << "absent" << -1 << "" << "Function not found in JSON\n";
    QTest::newRow("key not found") << "missing" << -1 << "Key 'nowhere' not found\n" << "";
    QTest::newRow("key too shallow") << "shallow" << -1 << "Key 'levels' path depth is invalid\n" << "";
    QTest::newRow("tips with three =") << "tipsfn" << 0 << "" << "vec_each_ele_str.size():4\n";
    QTest::newRow("name with three =") << "badnamefn" << -2 << "" << "vec_each_ele_str.size():4\n";
    QTest::newRow("unknown key") << "badkeyfn" << -2 << "" << "key_str:Colr  no match!\n";
    QTest::newRow("visibility not a number") << "badvisifn" << -2 << "" << "key_str:Visi is not an integer: yes\n";
    QTest::newRow("object without description") << "nodescfn" << -2 << "" << "\"obj\" has no description text\n";
}

void TestZqPropertyItems::failures()
{
    QFETCH(QString, entry);
    QFETCH(int, rc);
    QFETCH(QString, out);
    QFETCH(QString, err);
    PropertyRows rows;
    const Call c = call([&] { return rows.fill(m_descriptions, m_functions, entry.toUtf8().constData()); });
    QCOMPARE(c.rc, rc);
    QCOMPARE(QString::fromStdString(c.out), out);
    QCOMPARE(QString::fromStdString(c.err), err);
    if (entry == "tipsfn") {
        QCOMPARE(rows.count, 1);
        QCOMPARE(QString(rows.rows[0].tips), QString());
    }
}

void TestZqPropertyItems::rowsBeforeAnInvalidItemStay()
{
    PropertyRows rows;
    QCOMPARE(rows.fill(m_descriptions, m_functions, "badkeyfn"), ZQ_INVALID_DESCRIPTION);
    QCOMPARE(rows.count, 1);
    QCOMPARE(QString(rows.rows[0].id), QString("int-y")); // as parsed, not yet numbered

    // Files that cannot be read, and missing arguments.
    const Call noFunctions = call([&] { return rows.fill(m_descriptions, m_functions + ".absent", "plain"); });
    QCOMPARE(noFunctions.rc, -1);
    QCOMPARE(noFunctions.err, std::string("Error opening file\n"));
    const std::string broken = write("broken.json", "{\"case\": ");
    const Call noDescriptions = call([&] { return rows.fill(broken, m_functions, "plain"); });
    QCOMPARE(noDescriptions.rc, -1);
    QVERIFY2(noDescriptions.out.rfind("11111111111\n", 0) == 0, noDescriptions.out.c_str());
    QCOMPARE(zqGetKTRStudioInfoNloh(nullptr, m_functions.c_str(), "plain", &rows.count, rows.rows.data()), -1);
    QCOMPARE(zqGetKTRStudioInfoNloh(m_descriptions.c_str(), m_functions.c_str(), nullptr, &rows.count, rows.rows.data()), -1);
    QCOMPARE(zqGetKTRStudioInfoNloh(m_descriptions.c_str(), m_functions.c_str(), "plain", nullptr, rows.rows.data()), -1);
}

void TestZqPropertyItems::rewrittenDescriptionIsReadAgain()
{
    // A description read once is kept; rewritten at once with the same size (the same file
    // times on a coarse clock), the next read still sees the new text.
    const std::string functions = write("kept-f.json", R"({"keptfn": {"id_map": "kept"}})");
    const auto description = [](char name) {
        return std::string(R"({"case": {"g": {"kept": {"description": "", "int-k": "DiNa=)") + name + R"( #Visi=1"}}}})";
    };
    const std::string path = write("kept.json", description('A'));
    for (const char name : { 'A', 'B', 'C' }) {
        writeFile(path, description(name));
        for (int twice = 0; twice < 2; ++twice) {
            PropertyRows rows;
            QCOMPARE(rows.fill(path, functions, "keptfn"), 0);
            QCOMPARE(rows.count, 1);
            QCOMPARE(QString(rows.rows[0].dispName), QString(QChar(name)));
        }
    }
    // A broken rewrite is an error, not the document kept from before.
    writeFile(path, "{\"case\": ");
    PropertyRows rows;
    const Call broken = call([&] { return rows.fill(path, functions, "keptfn"); });
    QCOMPARE(broken.rc, -1);
}

void TestZqPropertyItems::capacitiesAreNeverPassed()
{
    std::string many = R"({"case": {"a": {"wide": {"description": "")";
    for (int i = 0; i < ZQ_MAX_PROPS + 1; ++i)
        many += ", \"int-p" + std::to_string(i) + "\": \"DiNa=P #Visi=1\"";
    many += "}}}}";
    const std::string functions = write("f.json", R"({"wide": {}, "long": {}})");
    PropertyRows rows;
    Call c = call([&] { return rows.fill(write("many.json", many), functions, "wide"); });
    QCOMPARE(c.rc, ZQ_DOES_NOT_FIT);
    QCOMPARE(rows.count, ZQ_MAX_PROPS);
    QVERIFY2(contains(c.err, "does not fit: wide row 300"), c.err.c_str());

    const std::string longName = R"({"case": {"a": {"long": {"description": "", "int-ok": "DiNa=ok #Visi=1", "int-p": "DiNa=)"
        + std::string(300, 'n') + R"( #Visi=1"}}}})";
    PropertyRows second;
    c = call([&] { return second.fill(write("long.json", longName), functions, "long"); });
    QCOMPARE(c.rc, ZQ_DOES_NOT_FIT);
    QCOMPARE(second.count, 1);
    QCOMPARE(QString(second.rows[1].dispName), QString());
    QVERIFY2(contains(c.err, "int-p%1 dispName"), c.err.c_str());
}

void TestZqPropertyItems::sampleTools_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("count");
    for (const char *lang : { "en", "zh_cn" }) {
        QTest::addRow("%s edge gauge", lang) << lang << "zqEdgeGauge" << 16;
        QTest::addRow("%s colour", lang) << lang << "zqEdgeColor" << 2;
        QTest::addRow("%s blob, key five deep", lang) << lang << "zqBlobMeter" << 3;
        QTest::addRow("%s locator", lang) << lang << "zqAIBD" << 12;
        QTest::addRow("%s benchmark, no id map", lang) << lang << "zqBenchMarkMap" << 4;
        QTest::addRow("%s OCR parser", lang) << lang << "zqOCRParser" << 87;
    }
}

void TestZqPropertyItems::sampleTools()
{
    QFETCH(QString, lang);
    QFETCH(QString, entry);
    QFETCH(int, count);
    PropertyRows rows;
    const Call c = call([&] {
        return rows.fill(sample(lang.toStdString(), "zqParams_description.json"),
            sample(lang.toStdString(), "function_params.json"), entry.toUtf8().constData());
    });
    QCOMPARE(c.rc, 0);
    QCOMPARE(c.err, std::string());
    QCOMPARE(rows.count, count);
    if (entry == "zqEdgeGauge" && lang == "zh_cn") // the longest display name fits exactly
        QCOMPARE(std::strlen(rows.rows[0].dispName), size_t(255));
    if (entry == "zqOCRParser") {
        // The template picker row carries the model type its Modify button needs; the reading
        // settings it belongs to come after the older rows, which keep their numbers.
        int models = 0;
        for (int i = 0; i < rows.count; ++i) {
            if (QString(rows.rows[i].ctrlType) != "zqModel")
                continue;
            ++models;
            QCOMPARE(QString(rows.rows[i].id), QString("char*-user_templates%80"));
            QCOMPARE(QString(rows.rows[i].moType), QString("zqRDConfig-user_templates"));
        }
        QCOMPARE(models, 1);
        QCOMPARE(QString(rows.rows[75].id), QString("char*-date_end%75"));
    }
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqPropertyItems)
#include "tst_zqpropertyitems.moc"
