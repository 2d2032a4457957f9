// Costs of the parameter kit on generated documents, each beside the parsing it cannot
// avoid: a tool page of ten complex inputs against a 2 MB description, workflow conversions
// of 100 and 400 tool nodes, and the SOP conversion of 500 nodes. Baselines carry
// "Baseline" in their names.
#include "zqkit/zqkit.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The scratch directory that the documents are written to and read from. main() sets it before
// generating anything, and the benchmarks then find their input by file name through at(), so a
// name used here and in a generator must agree.
std::string g_dir;

std::string at(const std::string &name)
{
    return g_dir + "/" + name;
}

void write(const std::string &name, const std::string &text)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a later step reads it.
    std::ofstream(at(name), std::ios::binary | std::ios::trunc) << text;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spreads the leaves over two levels: every third one stays at the top and the rest go into the
// group, so 30 leaves give 10 and 20. The group's condition names int-p0, which is a top-level
// leaf because 0 is a multiple of 3.
Json block(int leaves)
{
    Json b = Json::object();
    b["description"] = "";
    Json group = Json::object();
    group["description"] = "DiNa=Group #StTy=group #Cond=int-p0=1 #Visi=1";
    for (int i = 0; i < leaves; ++i) {
        const std::string leaf = "DiNa=Parameter " + std::to_string(i) + " #CtTy=zqSpinBox #Min=0 #Max=100 #Defa=" + std::to_string(i) + " #Visi=1";
        (i % 3 ? group : b)["int-p" + std::to_string(i)] = leaf;
    }
    // The group is copied in, so it has to be filled first; ordered_json keeps insertion order,
    // which puts it after the top-level leaves.
    b["struct-zqGroup-g"] = group;
    return b;
}

void generate()
{
    Json descriptions = Json::object();
    Json functions = Json::object();
    Json &page = descriptions["case"]["page"];
    Json inputs = Json::array();
    for (int k = 0; k < 10; ++k) {
        const std::string id = "block" + std::to_string(k);
        page[id] = block(30);
        functions[id] = { { "id_map", id } };
        inputs.push_back({ { "type", "zqBlock" }, { "id", id }, { "name", id }, { "is_complex", "true" } });
    }
    // Adding this key can move the values already stored in the same object, because ordered_json
    // keeps them in a vector. The page reference must not be used from here on.
    Json &filler = descriptions["case"]["other"];
    // Measuring the size serialises the whole document, so it is done once per 100 tools and may
    // overshoot by one batch. It counts the compact form; the file is written indented and comes
    // out larger.
    for (int t = 0; descriptions.dump().size() < 2 * 1024 * 1024; t += 100)
        for (int i = 0; i < 100; ++i)
            filler["tool" + std::to_string(t + i)] = block(30);
    functions["tool"] = { { "input_params", inputs } };
    // The gauge entry that toolNode() refers to: the threshold and img inputs there must exist
    // here. Json::array is spelled out because the library otherwise decides between array and
    // object from the shape of the braces.
    functions["gauge"] = { { "id_map", "block0" },
        { "input_params", Json::array({ { { "type", "zqBlock" }, { "id", "gauge" }, { "name", "G" } },
                              { { "type", "int" }, { "id", "threshold" }, { "name", "T" } },
                              { { "type", "ZQ_IMAGE_INFO" }, { "id", "img" }, { "name", "I" } } }) },
        { "output_params", Json::array({ { { "type", "float" }, { "id", "out" }, { "name", "O" } } }) } };
    functions["zqLoopNode"] = { { "id_map", nullptr } };
    functions["zqConditionNode"] = { { "id_map", nullptr } };
    write("zqParams_description.json", descriptions.dump(4));
    write("function_params.json", functions.dump(4));
}

std::string toolNode(int n)
{
    // The number n makes both the Uuid and the threshold value differ from node to node. The
    // parameters set in the gauge group are leaves of block0, and int-p1 is flagged with the group
    // that block() puts it in.
    const std::string uuid = "n" + std::to_string(n);
    return "<Node Method=\"gauge\" Uuid=\"" + uuid + "\"><Property><Page Id=\"ID_Page_Setting\">"
        "<Group Id=\"zqKitInputs\"><Param Id=\"threshold\">" + std::to_string(n) + "</Param>"
        "<Param Id=\"img\">ZQ_INPUT_IMAGE:camera</Param></Group>"
        "<Group Id=\"gauge\"><Param Id=\"int-p0%0\">1</Param><Param Id=\"int-p1%1\" Flags=\"struct-zqGroup-g\">5</Param></Group>"
        "</Page></Property></Node>";
}

// n tool nodes; every tenth sits in a loop body or in a branch of a condition.
std::string solution(int count)
{
    std::string nodes;
    for (int n = 0; n < count; ++n) {
        // The wrappers come on top of the count: for 100 tool nodes, n = 10, 30 and so on gives 5
        // loops, and n = 0, 20 and so on gives 5 conditions, each holding one tool node.
        if (n % 20 == 10)
            nodes += "<Node Method=\"zqLoopNode\" Uuid=\"l" + std::to_string(n) + "\"><Property><Page><Group><Param>"
                "{\"conditions\": {\"counter\": 3, \"condition\": \"NULL\"}}</Param></Group></Page></Property><Nodes>"
                + toolNode(n) + "</Nodes></Node>";
        else if (n % 20 == 0)
            nodes += "<Node Method=\"zqConditionNode\" Uuid=\"c" + std::to_string(n) + "\"><Property><Page><Group><Param>"
                "{\"logics\": [{\"id\": \"L\", \"op\": \"AND\", \"dep_ids\": \"a|b\"}]}</Param></Group></Page></Property>"
                "<Nodes Method=\"zqBranchNode\" DisplayName=\"IF\"><Property><Page><Group><Param>{\"conditions\": {\"id\": \"c#L\"}}"
                "</Param></Group></Page></Property>" + toolNode(n) + "</Nodes></Node>";
        else
            nodes += toolNode(n);
    }
    return "<Solution><Workflows><Workflow DisplayName=\"W\" Uuid=\"w\" TriggerId=\"1\" NeedFullResult=\"1\"><Nodes>"
        + nodes + "</Nodes></Workflow></Workflows></Solution>";
}

void ToolPage(benchmark::State &state)
{
    // Owns the text buffers that the items point into, so it must live as long as they are used.
    // Everything is allocated before the loop and stays out of the timing.
    std::vector<std::vector<char>> storage;
    std::vector<zqPropertyItem> items(ZQ_MAX_PROPS);
    for (zqPropertyItem &i : items) {
        char **t[] = { &i.id, &i.type, &i.father, &i.dispName, &i.ctrlType, &i.moType, &i.min, &i.max, &i.step,
            &i.limit, &i.condition, &i.defaultVal, &i.pair, &i.usrData, &i.tips };
        for (char **f : t) {
            // Growing the outer vector moves the inner ones, but a moved vector keeps its buffer,
            // so pointers taken in earlier passes remain valid.
            storage.emplace_back(ZQ_TEXT_CAP, '\0');
            *f = storage.back().data();
        }
    }
    const std::string d = at("zqParams_description.json"), f = at("function_params.json");
    for (auto _ : state)
        for (int k = 0; k < 10; ++k) {
            int count = 0;
            if (zqGetKTRStudioInfoNloh(d.c_str(), f.c_str(), ("block" + std::to_string(k)).c_str(), &count, items.data()) != 0)
                state.SkipWithError("rows failed");
        }
}

// Parses both documents once for each of the ten calls, so the ratio compares the kit with reading
// the files afresh every time.
void ToolPageBaseline(benchmark::State &state)
{
    for (auto _ : state)
        for (int k = 0; k < 10; ++k) {
            std::ifstream a(at("zqParams_description.json")), b(at("function_params.json"));
            benchmark::DoNotOptimize(Json::parse(a));
            benchmark::DoNotOptimize(Json::parse(b));
        }
}

void convert(benchmark::State &state, int nodes)
{
    const std::string xml = at("solution" + std::to_string(nodes) + ".xml");
    const std::string d = at("zqParams_description.json"), f = at("function_params.json");
    const std::string p = at("params.json"), w = at("workflow.json");
    // The request holds bare pointers into the strings above, which must therefore outlive the
    // loop. Each conversion overwrites the same two output files.
    const zqStudioConvertRequest request { xml.c_str(), d.c_str(), f.c_str(), p.c_str(), w.c_str() };
    for (auto _ : state)
        if (zqParamFromKTRStudio2AlgNloh(&request) != 0)
            state.SkipWithError("conversion failed");
}

void convertBaseline(benchmark::State &state, int nodes)
{
    const std::string xml = at("solution" + std::to_string(nodes) + ".xml");
    zqStudioConvertRequest request {};
    const std::string d = at("zqParams_description.json"), f = at("function_params.json");
    const std::string p = at("params.json"), w = at("workflow.json");
    request = { xml.c_str(), d.c_str(), f.c_str(), p.c_str(), w.c_str() };
    // Both sizes share the output names, so without this conversion the loop could parse documents
    // left by the other size, or none at all when the baseline is run alone.
    zqParamFromKTRStudio2AlgNloh(&request); // the written documents to parse
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        doc.LoadFile(xml.c_str());
        for (const std::string &file : { d, f, p, w }) {
            std::ifstream in(file);
            benchmark::DoNotOptimize(Json::parse(in));
        }
    }
}

// Thin wrappers that fix the node count and give each size the benchmark name that the goals in
// main() refer to.
void Convert100(benchmark::State &s) { convert(s, 100); }
void Convert100Baseline(benchmark::State &s) { convertBaseline(s, 100); }
void Convert400(benchmark::State &s) { convert(s, 400); }
void Convert400Baseline(benchmark::State &s) { convertBaseline(s, 400); }

void sopDocuments()
{
    Json workflow;
    Json &nodes = workflow["workflows"][0]["nodes"];
    const char *kinds[] = { "zqCamera", "zqAIBD", "zqOCRParser", "zqDigimarc", "other" };
    for (int n = 0; n < 500; ++n) {
        // The kinds repeat every five nodes, which makes n1 a zqAIBD node and n2 a zqOCRParser
        // node. The parameter keys written below end in @n1 and @n2 and rely on that order.
        Json node = { { "uuid", "n" + std::to_string(n) }, { "function_name", kinds[n % 5] } };
        node["inputs"] = Json::array({ { { "name", n % 5 == 0 ? "zqCamera" : "zqAIBDDecoder" }, { "dep_value", "v" + std::to_string(n) } } });
        nodes.push_back(node);
    }
    write("sop_workflow.json", workflow.dump(4));
    Json params;
    params["case"]["zqAIBDLocate"]["zqAIBD@n1"]["struct-zqAIBDLocateConfig-config"] = { { "int-DETECTION_1D_OPT", 1 }, { "int-DETECTION_2D_OPT", 0 } };
    params["case"]["zqGeneralOCRAppConfig"]["struct-zqOCRParserConfig@n2"] = { { "enum-zqOCRAppTarget-apptarget", 1 },
        { "struct-zqDateParserConfig-data_parser", { { "enum-zqDateYearBits-year_bits", 4 } } } };
    write("sop_params.json", params.dump(4));
}

void Sop500(benchmark::State &state)
{
    const std::string p = at("sop_params.json"), w = at("sop_workflow.json"), a = at("ocr_app.json");
    const char *const paths[] = { p.c_str(), w.c_str(), a.c_str() };
    // The call receives no buffer lengths, so both buffers are allocated at the capacities the kit
    // defines.
    std::vector<char> sop(ZQ_SOP_TEXT_CAP), deps(ZQ_DEPENDENCIES_CAP);
    for (auto _ : state)
        if (zqNewOcrConfigToOldOneCombine(paths, sop.data(), deps.data()) != 0)
            state.SkipWithError("SOP conversion failed");
}

void Sop500Baseline(benchmark::State &state)
{
    for (auto _ : state)
        for (const char *file : { "sop_params.json", "sop_workflow.json" }) {
            std::ifstream in(at(file));
            benchmark::DoNotOptimize(Json::parse(in));
        }
}

BENCHMARK(ToolPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolPageBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert100)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert100Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert400)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert400Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(Sop500)->Unit(benchmark::kMillisecond);
BENCHMARK(Sop500Baseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/bench_zqkit.XXXXXX";
    if (!::mkdtemp(name))
        return 1;
    g_dir = name;
    // All documents are written before the run, since a filter may select any benchmark in any
    // combination.
    generate();
    write("solution100.xml", solution(100));
    write("solution400.xml", solution(400));
    sopDocuments();
    // The kit's trace lines would cost a write each; they are muted, the report goes to
    // --benchmark_out (or the console through stdio).
    std::cout.setstate(std::ios::badbit);
    std::cerr.setstate(std::ios::badbit);
    vxbench::Goal page{"ToolPage", "ToolPageBaseline", vxbench::Time, 2.0};
    page.boundMs = 100;
    // The growth goal compares two sizes of the same conversion: four times the nodes may cost at
    // most 4.5 times as much. If 100 nodes take 10 ms, 400 may take 45 ms, while quadratic growth
    // would need about 160 ms.
    const int code = vxbench::run(argc, argv,
        {page,
         {"Convert100", "Convert100Baseline", vxbench::Time, 4.0},
         {"Convert400", "Convert400Baseline", vxbench::Time, 4.0},
         {"Convert400", "Convert100", vxbench::Time, 4.5, false, 0, vxbench::Time, "growth"},
         {"Sop500", "Sop500Baseline", vxbench::Time, 2.0}});
    // The files are removed only after the run has read them, and the exit code comes from the
    // goals, not from this command.
    std::system(("rm -rf " + g_dir).c_str());
    return code;
}
