#include "kitcore.h"
#include "exportbodies.h"

namespace zqkit {

int getGlobalConfigs(const char *path, const char *triggerId, zqGlobalOutputConfig *config)
{
    if (!path || !triggerId || !config || !config->image_saveformat || !config->output_image
        || !config->ID_Group_Output)
        return -1;
    OJson document;
    if (loadJsonStream(path, document) != 0)
        return -1;
    if (!document.is_object() || !document.contains("workflows")
        || !document.at("workflows").is_array())
        return -1;
    const OJson *chosen = nullptr;
    for (const OJson &workflow : document.at("workflows")) {
        if (!workflow.is_object() || !workflow.contains("TriggerId") || !workflow.contains("Outputs"))
            continue;
        if (stringMember(workflow, "TriggerId") == triggerId)
            chosen = &workflow.at("Outputs");
    }
    if (!chosen || chosen->empty())
        return -1;
    const OJson &outputs = *chosen;
    if (!outputs.is_object())
        throw Malformed("\"Outputs\" is not an object");
    const std::string outputImage = stringMember(outputs, "output_image", "SRC");
    const std::string saveFormat = stringMember(outputs, "image_saveformat", "JPG");
    const int saveEnable = parseInt(stringMember(outputs, "image_saveenable", "0"));
    const std::string strategy = stringMember(outputs, "image_savestrategy", "ALL");
    static const char *const groupKeys[][2] = { { "ngresult_enable", "1" },
        { "ngresult_text", "4E47" }, { "run_timeout", "0" }, { "log_level", "2" },
        { "log_saveenable", "0" }, { "show_timing", "1" } };
    std::string group;
    for (const auto &entry : groupKeys)
        group += std::string(entry[0]) + ":" + stringMember(outputs, entry[0], entry[1]) + ";";
    const std::string entry = std::string("workflow ") + triggerId;
    if (outputImage.size() + 1 > ZQ_TEXT_CAP)
        throw DoesNotFit(entry, "output_image");
    if (saveFormat.size() + 1 > ZQ_TEXT_CAP)
        throw DoesNotFit(entry, "image_saveformat");
    if (group.size() + 1 > ZQ_OUTPUT_TEXT_CAP)
        throw DoesNotFit(entry, "ID_Group_Output");

    copyText(config->output_image, ZQ_TEXT_CAP, outputImage, entry, "output_image");
    copyText(config->image_saveformat, ZQ_TEXT_CAP, saveFormat, entry, "image_saveformat");
    config->image_saveenable = saveEnable;
    if (strategy == "OK")
        config->image_savestrategy = 0;
    else if (strategy == "NG")
        config->image_savestrategy = 1;
    else if (strategy == "ALL")
        config->image_savestrategy = 2;
    copyText(config->ID_Group_Output, ZQ_OUTPUT_TEXT_CAP, group, entry, "ID_Group_Output");

    outLine("GlobalOutputConfig.ID_Group_Output:" + group);
    outLine("GlobalOutputConfig.output_image:" + outputImage);
    outLine("GlobalOutputConfig.image_saveenable:" + std::to_string(config->image_saveenable));
    outLine("GlobalOutputConfig.image_saveformat:" + saveFormat);
    outLine("GlobalOutputConfig.image_savestrategy:" + std::to_string(config->image_savestrategy));
    outLine("GlobalOutputConfig.ID_Group_Output:" + group);
    return 0;
}

} // namespace zqkit
