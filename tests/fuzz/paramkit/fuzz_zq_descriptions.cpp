// The two description documents (and an entry name) into the studio's records, as the
// vision bridge calls the kit. Input: descriptions NUL functions NUL entry.
#include "zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first part is used twice below: as the parameter descriptions and, written again under
    // another name, as the result fields document. The second serves all three kit calls.
    const auto p = zqfuzz::parts(data, size, 3);
    const std::string descriptions = zqfuzz::file("zqParams_description.json", p[0]);
    const std::string functions = zqfuzz::file("function_params.json", p[1]);
    const std::string fields = zqfuzz::file("function_result_fields.json", p[0]);
    const char *entry = p[2].c_str();

    // The records below hold bare char pointers obtained from t, so t has to outlive every kit
    // call that fills them.
    zqfuzz::Texts t;
    std::vector<zqParamInfo> inputs(ZQ_MAX_PARAMS), outputs(ZQ_MAX_PARAMS);
    for (auto *list : { &inputs, &outputs })
        for (zqParamInfo &row : *list)
            row = zqParamInfo { t.make(), t.make(), t.make(), t.make(), t.make(), t.make() };
    zqFunctionParamsInfos infos {};
    infos.input_params = inputs.data();
    infos.output_params = outputs.data();
    for (char **text : { &infos.condition_dep_type, &infos.data_type, &infos.type_int,
             &infos.type_float, &infos.type_char_star, &infos.left_dep_type, &infos.right_dep_type,
             &infos.logic_type, &infos.logic_op, &infos.counter_type, &infos.timer_type,
             &infos.condition_type })
        *text = t.make();
    // The counts are checked only when the call returns 0; after any other result they are
    // ignored.
    if (zqGetFunctionParamsInfos(functions.c_str(), entry, &infos) == 0) {
        if (infos.input_count < 0 || infos.input_count > ZQ_MAX_PARAMS)
            std::abort();
    }

    std::vector<zqPropertyItem> items(ZQ_MAX_PROPS);
    // Values go in by position, so they must follow the member order of zqPropertyItem; the two
    // zeros stand at its fourth and eleventh members, which take no text.
    for (zqPropertyItem &i : items)
        i = zqPropertyItem { t.make(), t.make(), t.make(), 0, t.make(), t.make(), t.make(), t.make(),
            t.make(), t.make(), 0, t.make(), t.make(), t.make(), t.make(), t.make(), t.make() };
    // Starts at 0 because the check after the call runs whatever the call returned.
    int count = 0;
    zqGetKTRStudioInfoNloh(descriptions.c_str(), functions.c_str(), entry, &count, items.data());
    if (count < 0 || count > ZQ_MAX_PROPS)
        std::abort();
    std::vector<char> buffer(4096);
    zqGetFunctionResultFieldsJson(functions.c_str(), fields.c_str(), entry, buffer.data(), int(buffer.size()));
    return 0;
}
