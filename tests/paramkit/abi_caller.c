/* The studio's calls in plain C with heap buffers of exactly the agreed sizes, for
 * valgrind: any write past a buffer or use of memory the kit did not own shows up there.
 * abi_caller ABI_DATA_FOLDER SAMPLE_FOLDER */
#include "zqkit/zqkit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *text(size_t size)
{
    return calloc(1, size);
}

static int failures;

static void expect(const char *what, int got, int want)
{
    if (got != want) {
        fprintf(stderr, "%s: got %d, want %d\n", what, got, want);
        ++failures;
    }
}

static void path(char *out, const char *folder, const char *name)
{
    snprintf(out, 1024, "%s/%s", folder, name);
}

static void freeRows(zqParamInfo *rows)
{
    for (int i = 0; i < ZQ_MAX_PARAMS; ++i) {
        free(rows[i].type);
        free(rows[i].id);
        free(rows[i].name);
        free(rows[i].type_enum);
        free(rows[i].is_complex);
        free(rows[i].default_value);
    }
    free(rows);
}

static zqParamInfo *rows(void)
{
    zqParamInfo *r = calloc(ZQ_MAX_PARAMS, sizeof *r);
    for (int i = 0; i < ZQ_MAX_PARAMS; ++i) {
        r[i].type = text(ZQ_TEXT_CAP);
        r[i].id = text(ZQ_TEXT_CAP);
        r[i].name = text(ZQ_TEXT_CAP);
        r[i].type_enum = text(ZQ_TEXT_CAP);
        r[i].is_complex = text(ZQ_TEXT_CAP);
        r[i].default_value = text(ZQ_TEXT_CAP);
    }
    return r;
}

static int functionParams(const char *file, const char *name, int *count)
{
    zqFunctionParamsInfos infos;
    char **texts[] = { &infos.condition_dep_type, &infos.data_type, &infos.type_int, &infos.type_float,
        &infos.type_char_star, &infos.left_dep_type, &infos.right_dep_type, &infos.logic_type,
        &infos.logic_op, &infos.counter_type, &infos.timer_type, &infos.condition_type };
    memset(&infos, 0, sizeof infos);
    infos.input_params = rows();
    infos.output_params = rows();
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        *texts[i] = text(ZQ_TEXT_CAP);
    const int rc = zqGetFunctionParamsInfos(file, name, &infos);
    *count = infos.input_count;
    freeRows(infos.input_params);
    freeRows(infos.output_params);
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        free(*texts[i]);
    return rc;
}

static int propertyRows(const char *descriptions, const char *functions, const char *entry, int *count)
{
    zqPropertyItem *items = calloc(ZQ_MAX_PROPS, sizeof *items);
    for (int i = 0; i < ZQ_MAX_PROPS; ++i) {
        char **t[] = { &items[i].id, &items[i].type, &items[i].father, &items[i].dispName, &items[i].ctrlType,
            &items[i].moType, &items[i].min, &items[i].max, &items[i].step, &items[i].limit,
            &items[i].condition, &items[i].defaultVal, &items[i].pair, &items[i].usrData, &items[i].tips };
        for (size_t k = 0; k < sizeof t / sizeof t[0]; ++k)
            *t[k] = text(ZQ_TEXT_CAP);
    }
    *count = 0;
    const int rc = zqGetKTRStudioInfoNloh(descriptions, functions, entry, count, items);
    for (int i = 0; i < ZQ_MAX_PROPS; ++i) {
        char *t[] = { items[i].id, items[i].type, items[i].father, items[i].dispName, items[i].ctrlType,
            items[i].moType, items[i].min, items[i].max, items[i].step, items[i].limit, items[i].condition,
            items[i].defaultVal, items[i].pair, items[i].usrData, items[i].tips };
        for (size_t k = 0; k < sizeof t / sizeof t[0]; ++k)
            free(t[k]);
    }
    free(items);
    return rc;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    char functions[1024], descriptions[1024], sampleFunctions[1024], sampleDescriptions[1024];
    path(functions, argv[1], "function_params.json");
    path(descriptions, argv[1], "zqParams_description.json");
    path(sampleFunctions, argv[2], "function_params.json");
    path(sampleDescriptions, argv[2], "zqParams_description.json");
    int count = 0;
    expect("60 inputs", functionParams(functions, "many", &count), ZQ_DOES_NOT_FIT);
    expect("60 inputs count", count, ZQ_MAX_PARAMS);
    expect("long default", functionParams(functions, "longdefault", &count), ZQ_DOES_NOT_FIT);
    expect("fits", functionParams(functions, "fits", &count), ZQ_OK);
    expect("301 items", propertyRows(descriptions, functions, "wide", &count), ZQ_DOES_NOT_FIT);
    expect("301 items count", count, ZQ_MAX_PROPS);
    expect("long name", propertyRows(descriptions, functions, "longname", &count), ZQ_DOES_NOT_FIT);
    expect("full texts", propertyRows(descriptions, functions, "fits", &count), ZQ_OK);
    expect("sample tool", functionParams(sampleFunctions, "zqEdgeGauge", &count), ZQ_OK);
    expect("sample rows", propertyRows(sampleDescriptions, sampleFunctions, "zqEdgeGauge", &count), ZQ_OK);
    expect("sample OCR rows", propertyRows(sampleDescriptions, sampleFunctions, "zqOCRParser", &count), ZQ_OK);
    char *templates = text(ZQ_TEMPLATE_PATH_CAP);
    expect("defect", judgeUseRDDefectDetect("{\"case\": {\"t\": {\"k\": {\"enum-zqOCRAppTarget-apptarget\": 3, "
                                            "\"struct-zqRDConfig-RD_parser\": {\"int-defect_detect_enable\": 1, "
                                            "\"char*-user_templates\": \"/t\"}}}}}",
                       "t,k", templates),
        1);
    free(templates);
    expect("judge", zqJudgeOkOrNg(15.0f, "id:a,range:10|20", "a"), 1);
    return failures ? 1 : 0;
}
