// The OCR exports and the judgment. Input: SOP text NUL application document NUL parameter
// JSON NUL workflow document NUL rule text.
#include "zqfuzz.h"

#include <cstring>

// The parameter JSON is used three ways: as the aibd.json file, as text passed directly, and as
// params.json. No result is checked, so a run fails only if a call crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto p = zqfuzz::parts(data, size, 5);
    const std::string app = zqfuzz::file("ocr_app.json", p[1]);
    const std::string aibd = zqfuzz::file("aibd.json", p[2]);
    zqOldOcrConfig config {};
    // config starts zeroed, so a rule text shorter than the cap stays zero-terminated; a longer
    // one is cut at the cap.
    std::memcpy(config.output.ngResultText, p[4].data(), std::min<size_t>(p[4].size(), ZQ_NG_TEXT_CAP));
    config.ocrAppPath = app.c_str();
    config.aibdSettingsPath = aibd.c_str();
    config.sopGroupJson = p[0].c_str();
    // Only the path is built here; this function writes no such file.
    const std::string xml = zqfuzz::folder() + "/solution.xml";
    config.solutionXmlPath = xml.c_str();
    zqOldOCrConfigToNewOneCombine(&config);

    std::vector<char> templates(ZQ_TEMPLATE_PATH_CAP);
    judgeUseRDDefectDetect(p[2].c_str(), "zqGeneralOCRAppConfig,struct-zqOCRParserConfig", templates.data());
    read_ocr_confg_from_json(p[2].c_str(), "zqGeneralOCRAppConfig,struct-zqOCRParserConfig", app.c_str());

    const std::string params = zqfuzz::file("params.json", p[2]);
    const std::string workflow = zqfuzz::file("workflow.json", p[3]);
    // A fresh copy under its own name, so nothing the earlier calls do to ocr_app.json reaches the
    // last conversion.
    const std::string app2 = zqfuzz::file("ocr_app2.json", p[1]);
    const char *const paths[] = { params.c_str(), workflow.c_str(), app2.c_str() };
    // The call receives no sizes, so these buffers must have the full capacities.
    std::vector<char> sop(ZQ_SOP_TEXT_CAP), deps(ZQ_DEPENDENCIES_CAP);
    zqNewOcrConfigToOldOneCombine(paths, sop.data(), deps.data());

    for (float value : { 1.0f, 15.0f, -3.0f })
        zqJudgeOkOrNg(value, p[4].c_str(), "a");
    return 0;
}
