// Solution XML through the workflow conversion with the sample camera's descriptions, then
// the written workflow document through the output configuration reader.
#include "zqfuzz.h"

// Writes the input to a file, has it converted into a workflow document and reads that document
// once for each of two triggers. The paths stay the same between runs, so the old workflow is
// removed first and cannot be read in place of a new one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string solution = zqfuzz::file("solution.xml", std::string(reinterpret_cast<const char *>(data), size));
    const std::string params = zqfuzz::folder() + "/params.json";
    const std::string workflow = zqfuzz::folder() + "/workflow.json";
    ::unlink(workflow.c_str());
    static const std::string descriptions = VX_SOURCE_DIR "/data/models/VXS-VC200/zqkit/en/zqParams_description.json";
    static const std::string functions = VX_SOURCE_DIR "/data/models/VXS-VC200/zqkit/en/function_params.json";
    const zqStudioConvertRequest request { solution.c_str(), descriptions.c_str(), functions.c_str(),
        params.c_str(), workflow.c_str() };
    zqParamFromKTRStudio2AlgNloh(&request);
    // Owns the buffers config points into; growing storage moves the inner vectors but not their
    // bytes.
    zqfuzz::Texts t;
    zqGlobalOutputConfig config { 0, t.make(), 0, t.make(), t.make(ZQ_OUTPUT_TEXT_CAP) };
    for (const char *trigger : { "1", "2" })
        zqGetGlobalConfigs(workflow.c_str(), trigger, &config);
    return 0;
}
