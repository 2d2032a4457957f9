// zqkit-run: calls one export of the parameter kit on files, the way the studio and the
// camera tools do, and prints the records, texts and result codes it got back.
#include "zqkit/zqkit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Caller-owned text buffers, zero-filled, as the studio allocates them.
struct Buffers
{
    std::vector<std::vector<char>> storage;
    char *make(std::size_t size = ZQ_TEXT_CAP)
    {
        storage.emplace_back(size, '\0');
        return storage.back().data();
    }
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string join(const std::string &folder, const char *name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

void printRow(const char *kind, int i, const zqParamInfo &p, bool input)
{
    std::printf("%s[%d] type=%s id=%s name=%s", kind, i, p.type, p.id, p.name);
    if (input)
        std::printf(" type_enum=%s is_complex=%s", p.type_enum, p.is_complex);
    std::printf(" default=%s\n", p.default_value);
}

int params(const std::string &folder, const char *function)
{
    Buffers b;
    std::vector<zqParamInfo> inputs(ZQ_MAX_PARAMS), outputs(ZQ_MAX_PARAMS);
    for (auto *list : { &inputs, &outputs })
        for (zqParamInfo &p : *list)
            p = zqParamInfo { b.make(), b.make(), b.make(), b.make(), b.make(), b.make() };
    zqFunctionParamsInfos infos {};
    infos.input_params = inputs.data();
    infos.output_params = outputs.data();
    char **texts[] = { &infos.condition_dep_type, &infos.data_type, &infos.type_int,
        &infos.type_float, &infos.type_char_star, &infos.left_dep_type, &infos.right_dep_type,
        &infos.logic_type, &infos.logic_op, &infos.counter_type, &infos.timer_type,
        &infos.condition_type };
    for (char **t : texts)
        *t = b.make();
    const std::string path = join(folder, "function_params.json");
    const int rc = zqGetFunctionParamsInfos(path.c_str(), function, &infos);
    std::printf("result %d\n", rc);
    if (rc != 0)
        return rc;
    std::printf("condition_dep_type=%s\n", infos.condition_dep_type);
    if (*infos.data_type)
        std::printf("data_type=%s type_int=%s type_float=%s type_char_star=%s left_dep_type=%s "
                    "right_dep_type=%s logic_type=%s logic_op=%s\n",
            infos.data_type, infos.type_int, infos.type_float, infos.type_char_star,
            infos.left_dep_type, infos.right_dep_type, infos.logic_type, infos.logic_op);
    if (*infos.counter_type)
        std::printf("counter_type=%s timer_type=%s condition_type=%s\n", infos.counter_type,
            infos.timer_type, infos.condition_type);
    for (int i = 0; i < infos.input_count; ++i)
        printRow("input", i, inputs[i], true);
    for (int i = 0; i < infos.output_count; ++i)
        printRow("output", i, outputs[i], false);
    return 0;
}

int props(const std::string &folder, const char *entry)
{
    Buffers b;
    std::vector<zqPropertyItem> items(ZQ_MAX_PROPS);
    for (zqPropertyItem &i : items)
        i = zqPropertyItem { b.make(), b.make(), b.make(), 0, b.make(), b.make(), b.make(),
            b.make(), b.make(), b.make(), 0, b.make(), b.make(), b.make(), b.make(), b.make(),
            b.make() };
    int count = 0;
    const std::string descriptions = join(folder, "zqParams_description.json");
    const std::string functions = join(folder, "function_params.json");
    const int rc = zqGetKTRStudioInfoNloh(
        descriptions.c_str(), functions.c_str(), entry, &count, items.data());
    std::printf("result %d count %d\n", rc, count);
    for (int n = 0; n < count; ++n) {
        const zqPropertyItem &i = items[n];
        std::printf("[%d] id=%s type=%s father=%s level=%d dispName=%s ctrlType=%s moType=%s "
                    "min=%s max=%s step=%s visible=%d limit=%s condition=%s defaultVal=%s "
                    "pair=%s usrData=%s tips=%s\n",
            n, i.id, i.type, i.father, i.level, i.dispName, i.ctrlType, i.moType, i.min, i.max,
            i.step, i.visible, i.limit, i.condition, i.defaultVal, i.pair, i.usrData, i.tips);
    }
    return rc;
}

int results(const std::string &folder, const char *function)
{
    std::vector<char> buffer(1 << 20, '\0');
    const std::string functions = join(folder, "function_params.json");
    const int rc = zqGetFunctionResultFieldsJson(
        functions.c_str(), nullptr, function, buffer.data(), int(buffer.size()));
    std::printf("result %d\n", rc);
    if (rc == 0)
        std::printf("%s\n", buffer.data());
    return rc;
}

int globals(const char *path, const char *trigger)
{
    Buffers b;
    zqGlobalOutputConfig config { 0, b.make(), 0, b.make(), b.make(ZQ_OUTPUT_TEXT_CAP) };
    const int rc = zqGetGlobalConfigs(path, trigger, &config);
    std::printf("result %d\n", rc);
    if (rc == 0)
        std::printf("image_saveenable=%d image_saveformat=%s image_savestrategy=%d "
                    "output_image=%s ID_Group_Output=%s\n",
            config.image_saveenable, config.image_saveformat, config.image_savestrategy,
            config.output_image, config.ID_Group_Output);
    return rc;
}

int convert(const char *solution, const std::string &folder, const std::string &out)
{
    const std::string descriptions = join(folder, "zqParams_description.json");
    const std::string functions = join(folder, "function_params.json");
    const std::string params = join(out, "zqParams.json");
    const std::string workflow = join(out, "workflow.json");
    const zqStudioConvertRequest request { solution, descriptions.c_str(), functions.c_str(),
        params.c_str(), workflow.c_str() };
    const int rc = zqParamFromKTRStudio2AlgNloh(&request);
    std::printf("result %d\nworkflow document %s\nparameter document %s\n", rc, workflow.c_str(),
        params.c_str());
    return rc;
}

int ocrToSolution(const std::string &folder, const char *solution)
{
    const std::string sop = slurp(join(folder, "sop_group.json"));
    const std::string app = join(folder, "ocr_app.json");
    const std::string aibd = join(folder, "aibd_settings.json");
    zqOldOcrConfig config {};
    config.camera = zqCameraSettings { 1, 200, 20000, 1, 1, 16, 0, 1, 0, 128, 0, 1, 300, 0 };
    config.output.runTimeout = 500;
    config.output.ngResultEnable = 1;
    std::strcpy(config.output.ngResultText, "NG");
    config.ocrAppPath = app.c_str();
    config.aibdSettingsPath = aibd.c_str();
    config.sopGroupJson = sop.c_str();
    config.solutionXmlPath = solution;
    const int rc = zqOldOCrConfigToNewOneCombine(&config);
    std::printf("result %d\n", rc);
    return rc;
}

int solutionToOcr(const char *params, const char *workflow, const char *app)
{
    std::vector<char> sop(ZQ_SOP_TEXT_CAP, '\0'), deps(ZQ_DEPENDENCIES_CAP, '\0');
    const char *const paths[] = { params, workflow, app };
    const int rc = zqNewOcrConfigToOldOneCombine(paths, sop.data(), deps.data());
    std::printf("result %d\n", rc);
    if (rc == 0 || rc == ZQ_SAVE_FAILED)
        std::printf("sop group %s\ndependencies %s\n", sop.data(), deps.data());
    return rc;
}

int usage()
{
    std::fprintf(stderr,
        "usage: zqkit-run params FOLDER FUNCTION\n"
        "       zqkit-run props FOLDER ENTRY\n"
        "       zqkit-run results FOLDER FUNCTION\n"
        "       zqkit-run globals WORKFLOW_JSON TRIGGER_ID\n"
        "       zqkit-run judge VALUE RULES NAME\n"
        "       zqkit-run convert SOLUTION_XML FOLDER OUT_FOLDER\n"
        "       zqkit-run ocr-to-solution OCR_FOLDER SOLUTION_XML\n"
        "       zqkit-run solution-to-ocr PARAM_JSON WORKFLOW_JSON OCR_APP_JSON\n"
        "       zqkit-run ocr-app PARAM_JSON NAME OCR_APP_JSON\n"
        "       zqkit-run defect PARAM_JSON LOCATION\n"
        "FOLDER holds function_params.json, zqParams_description.json and\n"
        "function_result_fields.json; OCR_FOLDER holds sop_group.json, ocr_app.json and\n"
        "aibd_settings.json.\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    const int n = argc - 2;
    char **a = argv + 2;
    int rc = 0;
    if (command == "params" && n == 2) {
        rc = params(a[0], a[1]);
    } else if (command == "props" && n == 2) {
        rc = props(a[0], a[1]);
    } else if (command == "results" && n == 2) {
        rc = results(a[0], a[1]);
    } else if (command == "globals" && n == 2) {
        rc = globals(a[0], a[1]);
    } else if (command == "judge" && n == 3) {
        rc = zqJudgeOkOrNg(std::strtof(a[0], nullptr), a[1], a[2]);
        std::printf("%s\n", rc == ZQ_JUDGE_OK ? "OK" : "NG");
        return rc == ZQ_JUDGE_OK ? 0 : 1;
    } else if (command == "convert" && n == 3) {
        rc = convert(a[0], a[1], a[2]);
    } else if (command == "ocr-to-solution" && n == 2) {
        rc = ocrToSolution(a[0], a[1]);
    } else if (command == "solution-to-ocr" && n == 3) {
        rc = solutionToOcr(a[0], a[1], a[2]);
    } else if (command == "ocr-app" && n == 3) {
        rc = read_ocr_confg_from_json(slurp(a[0]).c_str(), a[1], a[2]);
        std::printf("result %d\n", rc);
    } else if (command == "defect" && n == 2) {
        std::vector<char> templates(ZQ_TEMPLATE_PATH_CAP, '\0');
        rc = judgeUseRDDefectDetect(slurp(a[0]).c_str(), a[1], templates.data());
        std::printf("result %d\nuser templates %s\n", rc, templates.data());
    } else {
        return usage();
    }
    return rc == 0 ? 0 : 1;
}
