/* Compiled as C11: the kit's header must stay valid C, with the layout C++ sees. */
#include "zqkit/zqkit.h"

#include <stddef.h>

size_t zqAbiLayoutC(size_t *values, size_t capacity)
{
    const size_t layout[] = {
        sizeof(zqParamInfo),
        sizeof(zqFunctionParamsInfos),
        sizeof(zqPropertyItem),
        sizeof(zqGlobalOutputConfig),
        sizeof(zqStudioConvertRequest),
        sizeof(zqCameraSettings),
        sizeof(zqOutputSettings),
        sizeof(zqOldOcrConfig),
        offsetof(zqParamInfo, default_value),
        offsetof(zqFunctionParamsInfos, input_count),
        offsetof(zqFunctionParamsInfos, output_params),
        offsetof(zqFunctionParamsInfos, output_count),
        offsetof(zqFunctionParamsInfos, condition_dep_type),
        offsetof(zqFunctionParamsInfos, condition_type),
        offsetof(zqPropertyItem, level),
        offsetof(zqPropertyItem, dispName),
        offsetof(zqPropertyItem, visible),
        offsetof(zqPropertyItem, limit),
        offsetof(zqPropertyItem, tips),
        offsetof(zqGlobalOutputConfig, image_saveformat),
        offsetof(zqGlobalOutputConfig, image_savestrategy),
        offsetof(zqGlobalOutputConfig, ID_Group_Output),
        offsetof(zqOutputSettings, ngResultText),
        offsetof(zqOldOcrConfig, output),
        offsetof(zqOldOcrConfig, ocrAppPath),
        offsetof(zqOldOcrConfig, solutionXmlPath),
    };
    const size_t n = sizeof layout / sizeof layout[0];
    for (size_t i = 0; i < n && i < capacity; ++i)
        values[i] = layout[i];
    return n;
}

/* The prototypes as a C caller sees them (unevaluated). */
_Static_assert(sizeof(zqGetFunctionParamsInfos(NULL, NULL, NULL)) == 4, "params");
_Static_assert(sizeof(zqGetKTRStudioInfoNloh(NULL, NULL, NULL, NULL, NULL)) == 4, "props");
_Static_assert(sizeof(zqGetFunctionResultFieldsJson(NULL, NULL, NULL, NULL, 0)) == 4, "results");
_Static_assert(sizeof(zqGetGlobalConfigs(NULL, NULL, NULL)) == 4, "globals");
_Static_assert(sizeof(zqJudgeOkOrNg(0.0f, NULL, NULL)) == 4, "judge");
_Static_assert(sizeof(zqParamFromKTRStudio2AlgNloh(NULL)) == 4, "convert");
_Static_assert(sizeof(zqOldOCrConfigToNewOneCombine(NULL)) == 4, "ocr to solution");
_Static_assert(sizeof(judgeUseRDDefectDetect(NULL, NULL, NULL)) == 4, "defect");
_Static_assert(sizeof(read_ocr_confg_from_json(NULL, NULL, NULL)) == 4, "ocr app");
_Static_assert(sizeof(zqNewOcrConfigToOldOneCombine(NULL, NULL, NULL)) == 4, "solution to ocr");
