/* Algorithm parameter kit: the plain C surface of libzqKit_ktr_win_x86.so.
 *
 * Every record and every buffer behind its pointers belongs to the caller; the kit only
 * writes into them and never allocates anything the caller must free. Texts are
 * NUL-terminated UTF-8. The buffer sizes below are the contract between caller and kit:
 * the records carry none, so nothing is ever written past them.
 *
 * Valid C (C11) and C++; the layout is the 64-bit one and is locked by the asserts at
 * the end of this file. */
#ifndef ZQKIT_ZQKIT_H
#define ZQKIT_ZQKIT_H

#include <stdint.h>

#if defined(ZQKIT_LIBRARY)
#define ZQKIT_API __attribute__((visibility("default")))
#else
#define ZQKIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Capacities. A text buffer holds ZQ_TEXT_CAP - 1 bytes and the NUL. */
#define ZQ_TEXT_CAP 256
#define ZQ_MAX_PARAMS 50
#define ZQ_MAX_PROPS 300
#define ZQ_OUTPUT_TEXT_CAP 1024      /* zqGlobalOutputConfig.ID_Group_Output */
#define ZQ_TEMPLATE_PATH_CAP 1024    /* judgeUseRDDefectDetect's userTemplates */
#define ZQ_SOP_TEXT_CAP 262144       /* zqNewOcrConfigToOldOneCombine's sopText */
#define ZQ_DEPENDENCIES_CAP 16384    /* zqNewOcrConfigToOldOneCombine's dependencies */
#define ZQ_NG_TEXT_CAP 64            /* zqOutputSettings.ngResultText */

/* Result codes. */
#define ZQ_OK 0
#define ZQ_FAILED (-1)
#define ZQ_INVALID_DESCRIPTION (-2)  /* packed parameter description does not parse */
#define ZQ_BUFFER_TOO_SMALL (-2)     /* zqGetFunctionResultFieldsJson */
#define ZQ_SAVE_FAILED (-2)          /* OCR application document could not be saved */
#define ZQ_NO_DESCRIPTION (-3)       /* the entry has no parameter description */
#define ZQ_DOES_NOT_FIT (-4)         /* a text or a list exceeds the capacities above */
#define ZQ_OCR_CONVERT_FAILED 1      /* zqOldOCrConfigToNewOneCombine */
#define ZQ_JUDGE_OK 1
#define ZQ_JUDGE_NG 0

/* One input or output of a tool function; six pointers to ZQ_TEXT_CAP buffers. */
typedef struct zqParamInfo {
    char *type;
    char *id;
    char *name;
    char *type_enum;
    char *is_complex;
    char *default_value;
} zqParamInfo;

/* A tool function's description; both lists hold ZQ_MAX_PARAMS entries. */
typedef struct zqFunctionParamsInfos {
    zqParamInfo *input_params;
    int32_t input_count;
    zqParamInfo *output_params;
    int32_t output_count;
    char *condition_dep_type;
    char *data_type;
    char *type_int;
    char *type_float;
    char *type_char_star;
    char *left_dep_type;
    char *right_dep_type;
    char *logic_type;
    char *logic_op;
    char *counter_type;
    char *timer_type;
    char *condition_type;
} zqFunctionParamsInfos;

/* One row of a settings page; every text field points to a ZQ_TEXT_CAP buffer. */
typedef struct zqPropertyItem {
    char *id;
    char *type;
    char *father;
    int32_t level;
    char *dispName;
    char *ctrlType;
    char *moType;
    char *min;
    char *max;
    char *step;
    int32_t visible;
    char *limit;
    char *condition;
    char *defaultVal;
    char *pair;
    char *usrData;
    char *tips;
} zqPropertyItem;

/* A workflow's output configuration. image_saveformat and output_image point to
 * ZQ_TEXT_CAP buffers, ID_Group_Output to a ZQ_OUTPUT_TEXT_CAP buffer. */
typedef struct zqGlobalOutputConfig {
    int32_t image_saveenable;
    char *image_saveformat;
    int32_t image_savestrategy;
    char *output_image;
    char *ID_Group_Output;
} zqGlobalOutputConfig;

/* Paths of one workflow conversion; the kit only reads them. */
typedef struct zqStudioConvertRequest {
    const char *solution_xml_path;
    const char *param_description_path;
    const char *function_description_path;
    const char *param_document_path;
    const char *workflow_document_path;
} zqStudioConvertRequest;

/* Camera values of an OCR device, each named by its setting code. */
typedef struct zqCameraSettings {
    int32_t EXPEEN;
    int32_t EXPEMN;
    int32_t EXPEMX;
    int32_t EXPGEN;
    int32_t EXPGMN;
    int32_t EXPGMX;
    int32_t ILLPST;
    int32_t ILLSCN;
    int32_t EXPLEN;
    int32_t EXPLUM;
    int32_t MIRROR;
    int32_t AMLENA;
    int32_t GRLDUR;
    int32_t GRLENA;
} zqCameraSettings;

/* Result output of an OCR device. */
typedef struct zqOutputSettings {
    int32_t runTimeout;                   /* "ORTSET" */
    int32_t ngResultEnable;               /* "NGRENA" */
    char ngResultText[ZQ_NG_TEXT_CAP];    /* "NGRSET", at most 63 bytes and a NUL */
} zqOutputSettings;

/* An OCR device's configuration in its older form; read only. */
typedef struct zqOldOcrConfig {
    zqCameraSettings camera;
    zqOutputSettings output;
    const char *ocrAppPath;
    const char *aibdSettingsPath;
    const char *sopGroupJson;
    const char *solutionXmlPath;
} zqOldOcrConfig;

/* Fills infos from the function of that name (a trailing "Json" is ignored). 0 / -1 / -4. */
ZQKIT_API int zqGetFunctionParamsInfos(
    const char *functionParamsPath, const char *functionName, zqFunctionParamsInfos *infos);

/* Property rows of one complex parameter; *count must be 0 on entry and the array must
 * hold ZQ_MAX_PROPS rows. 0 / -1 / -2 / -3 / -4. */
ZQKIT_API int zqGetKTRStudioInfoNloh(const char *paramDescriptionPath,
    const char *functionParamsPath, const char *entryName, int *count, zqPropertyItem *items);

/* A function's exposed outputs with their result fields, as JSON text. 0 / -1 / -2. */
ZQKIT_API int zqGetFunctionResultFieldsJson(const char *functionParamsPath,
    const char *resultFieldsPath, const char *functionName, char *buffer, int bufferLength);

/* The output configuration of the workflow with that trigger id. 0 / -1 / -4. */
ZQKIT_API int zqGetGlobalConfigs(
    const char *workflowDocumentPath, const char *triggerId, zqGlobalOutputConfig *config);

/* 1 (OK) or 0 (NG) for one named value against a rule text. */
ZQKIT_API int zqJudgeOkOrNg(float value, const char *rules, const char *valueName);

/* Solution XML to the runtime's workflow and parameter documents. 0 / -1 / -2. */
ZQKIT_API int zqParamFromKTRStudio2AlgNloh(const zqStudioConvertRequest *request);

/* OCR configuration to a solution XML file. 0, or 1 when nothing was saved. */
ZQKIT_API int zqOldOCrConfigToNewOneCombine(const zqOldOcrConfig *config);

/* 1 when the OCR tool's defect detection is on, 0 when off, -1 on bad arguments or
 * input; userTemplates holds ZQ_TEMPLATE_PATH_CAP bytes. -4 when the path does not fit. */
ZQKIT_API int judgeUseRDDefectDetect(
    const char *paramJson, const char *location, char *userTemplates);

/* Feeds one OCR parser configuration into the OCR application document. 0 / -1 / -2. */
ZQKIT_API int read_ocr_confg_from_json(
    const char *jsonText, const char *name, const char *appDocPath);

/* paths: parameter document, workflow document, OCR application document. sopText holds
 * ZQ_SOP_TEXT_CAP bytes, dependencies ZQ_DEPENDENCIES_CAP. 0 / -1 / -2 / -4. */
ZQKIT_API int zqNewOcrConfigToOldOneCombine(
    const char *const *paths, char *sopText, char *dependencies);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define ZQKIT_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define ZQKIT_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
ZQKIT_STATIC_ASSERT(sizeof(zqParamInfo) == 48, "zqParamInfo layout");
ZQKIT_STATIC_ASSERT(sizeof(zqFunctionParamsInfos) == 128, "zqFunctionParamsInfos layout");
ZQKIT_STATIC_ASSERT(sizeof(zqPropertyItem) == 136, "zqPropertyItem layout");
ZQKIT_STATIC_ASSERT(sizeof(zqGlobalOutputConfig) == 40, "zqGlobalOutputConfig layout");
ZQKIT_STATIC_ASSERT(sizeof(zqStudioConvertRequest) == 40, "zqStudioConvertRequest layout");
ZQKIT_STATIC_ASSERT(sizeof(zqOldOcrConfig) == 160, "zqOldOcrConfig layout");
#undef ZQKIT_STATIC_ASSERT

#endif
