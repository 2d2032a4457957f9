// The exported surface. Every body runs inside one guard: nothing thrown by the JSON or
// XML libraries, or by the kit itself, crosses into the caller.
#include "kitcore.h"
#include "exportbodies.h"

#include <new>

namespace {

template <typename Body> int guarded(const char *exportName, int failure, Body body)
{
    try {
        return body();
    } catch (const zqkit::DoesNotFit &e) {
        zqkit::errLine(std::string(exportName) + ": " + e.what());
        return ZQ_DOES_NOT_FIT;
    } catch (const std::exception &e) {
        try {
            zqkit::errLine(std::string(exportName) + ": " + e.what());
        } catch (...) {
        }
        return failure;
    } catch (...) {
        try {
            zqkit::errLine(std::string(exportName) + ": unknown error");
        } catch (...) {
        }
        return failure;
    }
}

} // namespace

extern "C" {

ZQKIT_API int zqGetFunctionParamsInfos(
    const char *functionParamsPath, const char *functionName, zqFunctionParamsInfos *infos)
{
    return guarded("zqGetFunctionParamsInfos", ZQ_FAILED,
        [&] { return zqkit::getFunctionParamsInfos(functionParamsPath, functionName, infos); });
}

ZQKIT_API int zqGetKTRStudioInfoNloh(const char *paramDescriptionPath,
    const char *functionParamsPath, const char *entryName, int *count, zqPropertyItem *items)
{
    return guarded("zqGetKTRStudioInfoNloh", ZQ_FAILED, [&] {
        return zqkit::getStudioPropertyItems(
            paramDescriptionPath, functionParamsPath, entryName, count, items);
    });
}

ZQKIT_API int zqGetFunctionResultFieldsJson(const char *functionParamsPath,
    const char *resultFieldsPath, const char *functionName, char *buffer, int bufferLength)
{
    return guarded("zqGetFunctionResultFieldsJson", ZQ_FAILED, [&] {
        return zqkit::getFunctionResultFieldsJson(
            functionParamsPath, resultFieldsPath, functionName, buffer, bufferLength);
    });
}

ZQKIT_API int zqGetGlobalConfigs(
    const char *workflowDocumentPath, const char *triggerId, zqGlobalOutputConfig *config)
{
    return guarded("zqGetGlobalConfigs", ZQ_FAILED,
        [&] { return zqkit::getGlobalConfigs(workflowDocumentPath, triggerId, config); });
}

ZQKIT_API int zqJudgeOkOrNg(float value, const char *rules, const char *valueName)
{
    return guarded("zqJudgeOkOrNg", ZQ_JUDGE_NG,
        [&] { return zqkit::judgeOkOrNg(value, rules, valueName); });
}

ZQKIT_API int zqParamFromKTRStudio2AlgNloh(const zqStudioConvertRequest *request)
{
    return guarded("zqParamFromKTRStudio2AlgNloh", ZQ_FAILED,
        [&] { return zqkit::convertStudioSolution(request); });
}

ZQKIT_API int zqOldOCrConfigToNewOneCombine(const zqOldOcrConfig *config)
{
    return guarded("zqOldOCrConfigToNewOneCombine", ZQ_OCR_CONVERT_FAILED,
        [&] { return zqkit::convertOcrToSolution(config); });
}

ZQKIT_API int judgeUseRDDefectDetect(
    const char *paramJson, const char *location, char *userTemplates)
{
    return guarded("judgeUseRDDefectDetect", ZQ_FAILED,
        [&] { return zqkit::queryDefectDetect(paramJson, location, userTemplates); });
}

ZQKIT_API int read_ocr_confg_from_json(
    const char *jsonText, const char *name, const char *appDocPath)
{
    return guarded("read_ocr_confg_from_json", ZQ_FAILED,
        [&] { return zqkit::readOcrConfigFromJson(jsonText, name, appDocPath); });
}

ZQKIT_API int zqNewOcrConfigToOldOneCombine(
    const char *const *paths, char *sopText, char *dependencies)
{
    return guarded("zqNewOcrConfigToOldOneCombine", ZQ_FAILED,
        [&] { return zqkit::convertSolutionToOcr(paths, sopText, dependencies); });
}

} // extern "C"
