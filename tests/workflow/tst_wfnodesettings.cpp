// The "conditions" texts of condition, branch and loop nodes: written byte for byte as
// Python's json.dumps(obj, sort_keys=True, separators=(",", ":")) writes the same object, and
// read back leniently (a text that is not an object changes nothing).
#include "wfconditiontest.h"
#include "wfnodesettingsjson.h"

#include <QProcess>

// Checks the settings text of condition, branch and loop nodes in both directions. For writing,
// sample structs are turned into text by WFNodeSettingsJson while the same objects, spelled as
// Python literals, go through a python3 process, and the two results must match exactly. The
// written texts of the largest condition and loop samples are then read back into structs. Two
// table-driven tests cover reading alone: each starts from structs that already hold values, so a
// row shows whether the reader kept, cleared or replaced them. The writing test needs python3 on
// the path.
Q_DECLARE_METATYPE(QList<CompareOpData>)
Q_DECLARE_METATYPE(QList<LogicOpData>)

namespace {

// Python's canonical text of each literal, one per line.
QStringList pythonDumps(const QStringList &literals)
{
    // One process handles the whole batch, a line per literal, so a literal must not contain a raw
    // line break. An empty list stands for a start failure, a timeout or a nonzero exit.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys\n"
                            "for line in sys.stdin.read().splitlines():\n"
                            "    print(json.dumps(eval(line), sort_keys=True, separators=(',', ':')))\n")});
    if (!p.waitForStarted(10000))
        return {};
    p.write(literals.join(QLatin1Char('\n')).toUtf8() + '\n');
    // The script reads standard input to its end before printing, so without this close it would
    // keep waiting and waitForFinished would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    // json.dumps escapes everything outside printable ASCII, so line breaks inside names cannot
    // split a result. Skipping empty parts drops the piece after the last newline.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

CompareOpData compareOp(const QString &id, const QString &name, const QString &type, const QString &op,
                        const QString &rightType, const QString &right)
{
    CompareOpData c;
    c.id = id;
    c.name = name;
    c.type = type;
    // The left operand is derived from the id to make it differ between samples: id "Zz9" gives
    // "N1#outZz9".
    c.left_dep_value = QStringLiteral("N1#out") + id;
    c.op = op;
    c.right_dep_type = rightType;
    c.right_dep_value = right;
    return c;
}

QString compareLiteral(const CompareOpData &c)
{
    // Wraps the string in a one-element array to get Qt's escaping, then cuts the brackets: code
    // becomes ["code"] and then "code" with its quotes.
    auto q = [](const QString &s) {
        // As a Python string literal: JSON's escaping is Python's for what we use.
        return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    // Keys are deliberately not in sorted order here, since sort_keys has to arrange them. The
    // multi-argument arg() substitutes in a single pass, so a percent sign followed by a digit
    // inside a value would not be taken as a placeholder.
    return QStringLiteral("{'id':%1,'name':%2,'type':%3,'left_dep_value':%4,'op':%5,'right_dep_type':%6,"
                          "'right_dep_value':%7}")
        .arg(q(c.id), q(c.name), q(c.type), q(c.left_dep_value), q(c.op), q(c.right_dep_type), q(c.right_dep_value));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestWFNodeSettings : public QObject
{
    Q_OBJECT

private slots:
    void writtenAsPythonWritesThem()
    {
        const CompareOpData gt = compareOp("aB3dE5gH", "count ok", "int", ">", "FIXED", "5");
        // A greater-than on a char* operand must be written as it stands; the writer does not
        // adjust the operator to the type.
        const CompareOpData text = compareOp("Zz9", "code", "char*", ">", "DEPENDENCY", "N2#code");
        // Typed names reach the text as the user typed them: quotes, backslashes, line
        // breaks, markup, Chinese and a character outside the basic plane.
        const CompareOpData odd = compareOp("q1", QStringLiteral("a\"b\\c\nd<e>\t名称\U0001F600\x7f"), "float", "<=",
                                            "FIXED", "-1.5e3");
        LogicOpData both;
        both.id = "L1";
        both.name = "both";
        both.op = "OR";
        both.dep_ids = QStringList{"aB3dE5gH", "Zz9", "L0"};
        LogicOpData lone;
        lone.id = "L2";
        lone.name = QStringLiteral("一");
        lone.op = "AND";
        lone.dep_ids = QStringList{"q1"};

        // With no id the branch is unbound, so the expected text is {} and the leftover name must
        // not show up in it.
        BranchCondition elseBranch;
        elseBranch.name = "stale name";
        BranchCondition bound{"U1234567#L1", "A"};
        LoopSettings fresh;
        LoopSettings five{5, 0, "NULL"};
        // A negative counter and the largest 32-bit int must be written as plain integers, and
        // they are read back below.
        LoopSettings odds{-7, 2147483647, QStringLiteral("U#x\"名")};

        struct Row
        {
            const char *name;
            QString ours;
            QString python;
        };
        // The order matters: the read-back checks below take row 3 (compares and logics) and row 9
        // (extremes) by index, so a row inserted before either one shifts them.
        const QList<Row> rows{
            {"no operations", WFNodeSettingsJson::conditionsToJson({}, {}), "{}"},
            {"one compare, no logics", WFNodeSettingsJson::conditionsToJson({gt}, {}),
             QStringLiteral("{'conditions':[%1]}").arg(compareLiteral(gt))},
            {"char* with > kept", WFNodeSettingsJson::conditionsToJson({text}, {}),
             QStringLiteral("{'conditions':[%1]}").arg(compareLiteral(text))},
            {"compares and logics", WFNodeSettingsJson::conditionsToJson({gt, text, odd}, {both, lone}),
             QStringLiteral("{'conditions':[%1,%2,%3],'logics':[{'id':'L1','name':'both','op':'OR',"
                            "'dep_ids':'aB3dE5gH|Zz9|L0'},{'id':'L2','name':'\\u4e00','op':'AND','dep_ids':'q1'}]}")
                 .arg(compareLiteral(gt), compareLiteral(text), compareLiteral(odd))},
            {"logics alone", WFNodeSettingsJson::conditionsToJson({}, {lone}),
             "{'logics':[{'id':'L2','name':'\\u4e00','op':'AND','dep_ids':'q1'}]}"},
            {"else branch", WFNodeSettingsJson::branchToJson(elseBranch), "{}"},
            {"bound branch", WFNodeSettingsJson::branchToJson(bound),
             "{'conditions':{'id':'U1234567#L1','name':'A'}}"},
            {"new loop", WFNodeSettingsJson::loopToJson(fresh),
             "{'conditions':{'condition':'','counter':0,'timer':0}}"},
            {"five passes", WFNodeSettingsJson::loopToJson(five),
             "{'conditions':{'condition':'NULL','counter':5,'timer':0}}"},
            {"extremes", WFNodeSettingsJson::loopToJson(odds),
             "{'conditions':{'condition':'U#x\"\\u540d','counter':-7,'timer':2147483647}}"},
        };
        QStringList literals;
        for (const Row &r : rows)
            literals << r.python;
        const QStringList expected = pythonDumps(literals);
        // A failed Python run returns an empty list and stops the test here, before at(i) could go
        // out of range.
        QCOMPARE(expected.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            // QCOMPARE alone would not say which row differs, so the name and both texts are
            // logged first.
            if (rows.at(i).ours != expected.at(i))
                qWarning() << rows.at(i).name << rows.at(i).ours << expected.at(i);
            QCOMPARE(rows.at(i).ours, expected.at(i));
        }
        // These two checks compare with text spelled out here, so the key order and the absence of
        // spaces are also pinned without Python.
        QCOMPARE(WFNodeSettingsJson::loopToJson(five), QStringLiteral(R"({"conditions":{"condition":"NULL","counter":5,"timer":0}})"));
        QVERIFY(WFNodeSettingsJson::conditionsToJson({gt}, {}).startsWith(
            R"({"conditions":[{"id":"aB3dE5gH","left_dep_value":"N1#outaB3dE5gH","name":"count ok","op":">",)"
            R"("right_dep_type":"FIXED","right_dep_value":"5","type":"int"}]})"));

        // And back: every field as it was.
        QList<CompareOpData> compare;
        QList<LogicOpData> logic;
        QVERIFY(WFNodeSettingsJson::conditionsFromJson(rows.at(3).ours, compare, logic));
        QCOMPARE(compare.size(), 3);
        QCOMPARE(compare.at(2).name, odd.name);
        QCOMPARE(compare.at(2).right_dep_value, odd.right_dep_value);
        QCOMPARE(compare.at(1).op, QStringLiteral(">"));
        QCOMPARE(compare.at(1).type, QStringLiteral("char*"));
        QCOMPARE(logic.size(), 2);
        // The ids travel as one string, "aB3dE5gH|Zz9|L0", and must split back into the same three
        // entries in the same order.
        QCOMPARE(logic.at(0).dep_ids, both.dep_ids);
        QCOMPARE(logic.at(1).name, lone.name);
        LoopSettings back;
        QVERIFY(WFNodeSettingsJson::loopFromJson(rows.at(9).ours, back));
        QCOMPARE(back.counter, -7);
        QCOMPARE(back.timer, 2147483647);
        QCOMPARE(back.condition, odds.condition);
    }

    void conditionsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("compares");
        QTest::addColumn<int>("logics");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QStringList>("firstDeps");
        // The lists start with one compare "keep" and one logic "keep".
        QTest::newRow("element not an object") << R"({"conditions":[1]})" << true << 1 << 0 << "" << QStringList();
        // In this row and the next two the text is not a JSON object, so the reader returns false
        // and both lists keep their "keep" entry.
        QTest::newRow("array document") << "[]" << false << 1 << 1 << "keep" << QStringList{"k"};
        QTest::newRow("not json") << "{conditions" << false << 1 << 1 << "keep" << QStringList{"k"};
        QTest::newRow("empty text") << "" << false << 1 << 1 << "keep" << QStringList{"k"};
        // Any object counts as read, even one without usable keys: the result is true and both old
        // lists are emptied.
        QTest::newRow("empty object") << "{}" << true << 0 << 0 << "" << QStringList();
        QTest::newRow("conditions not an array") << R"({"conditions":"x"})" << true << 0 << 0 << "" << QStringList();
        QTest::newRow("other key") << R"({"other":1})" << true << 0 << 0 << "" << QStringList();
        // A missing dep_ids gives a list holding one empty string, not an empty list, as splitting
        // an empty string does.
        QTest::newRow("logic without deps") << R"({"logics":[{"id":"x"}]})" << true << 0 << 1 << "" << QStringList{""};
        // Empty parts are kept: "a||b|" has three separators and so gives four entries, the second
        // and fourth empty.
        QTest::newRow("deps with empty parts") << R"({"logics":[{"id":"x","name":"n","dep_ids":"a||b|"}]})" << true << 0
                                               << 1 << "n" << QStringList{"a", "", "b", ""};
        // Members of the wrong type do not reject the element; its valid name is still read.
        QTest::newRow("wrong member types") << R"({"conditions":[{"id":7,"name":"m","op":null,"type":["int"]}]})"
                                            << true << 1 << 0 << "m" << QStringList();
        QTest::newRow("escaped text") << R"({"conditions":[{"name":"\u540d\ud83d\ude00"}]})" << true << 1 << 0
                                      << QStringLiteral("名\U0001F600") << QStringList();
    }
    void conditionsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, compares);
        QFETCH(int, logics);
        QFETCH(QString, firstName);
        QFETCH(QStringList, firstDeps);
        CompareOpData keepC;
        keepC.name = "keep";
        LogicOpData keepL;
        keepL.name = "keep";
        keepL.dep_ids = QStringList{"k"};
        QList<CompareOpData> compare{keepC};
        QList<LogicOpData> logic{keepL};
        QCOMPARE(WFNodeSettingsJson::conditionsFromJson(text, compare, logic), ok);
        QCOMPARE(compare.size(), compares);
        QCOMPARE(logic.size(), logics);
        // Takes the first compare's name, else the first logic's. With both lists empty it is a
        // null QString, which compares equal to the "" in the table.
        const QString name = !compare.isEmpty() ? compare.first().name : !logic.isEmpty() ? logic.first().name : QString();
        QCOMPARE(name, firstName);
        if (!logic.isEmpty())
            QCOMPARE(logic.first().dep_ids, firstDeps);
        // A non-object element still takes a place in the list, so each of its other text fields
        // must be empty too.
        if (QTest::currentDataTag() == QLatin1String("element not an object")) {
            const CompareOpData c = compare.first();
            QVERIFY(c.id.isEmpty() && c.type.isEmpty() && c.left_dep_value.isEmpty() && c.op.isEmpty()
                    && c.right_dep_type.isEmpty() && c.right_dep_value.isEmpty());
        }
    }

    void branchAndLoopRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("branchId");
        QTest::addColumn<QString>("branchName");
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("timer");
        QTest::addColumn<QString>("condition");
        // Both start from branch ("U#k", "keep") and loop (9, 8, "U#k").
        QTest::newRow("conditions not an object") << R"({"conditions":"x"})" << true << "" << "" << 0 << 0 << "";
        // Unlike the condition lists, a branch or loop keeps its old values when the conditions
        // key is absent, although the read still returns true. A conditions value of the wrong
        // type, as in the row above, clears them.
        QTest::newRow("other key") << R"({"other":1})" << true << "U#k" << "keep" << 9 << 8 << "U#k";
        QTest::newRow("array document") << "[]" << false << "U#k" << "keep" << 9 << 8 << "U#k";
        QTest::newRow("not json") << "loop" << false << "U#k" << "keep" << 9 << 8 << "U#k";
        // One object carries the members of both kinds, because the same text is given to the
        // branch reader and the loop reader.
        QTest::newRow("stored values")
            << R"({"conditions":{"id":"U#a","name":"A","counter":5000,"timer":12,"condition":"U#a"}})" << true << "U#a"
            << "A" << 5000 << 12 << "U#a";
        // Nothing is converted: the string "5" and the fraction 1.5 both read as 0, and a number
        // or an array in a text field reads as empty.
        QTest::newRow("not numbers") << R"({"conditions":{"counter":"5","timer":1.5,"condition":3,"id":[]}})" << true
                                     << "" << "" << 0 << 0 << "";
    }
    void branchAndLoopRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        BranchCondition branch{"U#k", "keep"};
        QCOMPARE(WFNodeSettingsJson::branchFromJson(text, branch), ok);
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH.
        QTEST(branch.id, "branchId");
        QTEST(branch.name, "branchName");
        LoopSettings loop{9, 8, "U#k"};
        QCOMPARE(WFNodeSettingsJson::loopFromJson(text, loop), ok);
        QTEST(loop.counter, "counter");
        QTEST(loop.timer, "timer");
        QTEST(loop.condition, "condition");
    }
};

WORKFLOW_TEST_MAIN(TestWFNodeSettings)
#include "tst_wfnodesettings.moc"
