#pragma once

// The bodies of the ten exports. They may throw; the exported wrappers turn every
// exception into the export's failure code and one line on standard error.
#include "zqkit/zqkit.h"

namespace zqkit {

int getFunctionParamsInfos(const char *path, const char *name, zqFunctionParamsInfos *infos);
int getStudioPropertyItems(const char *descriptionPath, const char *functionPath,
    const char *entryName, int *count, zqPropertyItem *items);
int getFunctionResultFieldsJson(const char *functionPath, const char *fieldsPath,
    const char *functionName, char *buffer, int length);
int getGlobalConfigs(const char *path, const char *triggerId, zqGlobalOutputConfig *config);
int judgeOkOrNg(float value, const char *rules, const char *name);
int convertStudioSolution(const zqStudioConvertRequest *request);
int convertOcrToSolution(const zqOldOcrConfig *config);
int queryDefectDetect(const char *paramJson, const char *location, char *userTemplates);
int readOcrConfigFromJson(const char *jsonText, const char *name, const char *appDocPath);
int convertSolutionToOcr(const char *const *paths, char *sopText, char *dependencies);

} // namespace zqkit
