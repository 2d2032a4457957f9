/*
 * Converts a solution XML file into two JSON files, one for the workflows and one for the node
 * parameters. convertStudioSolution loads the two description files into a ParamContext, parses
 * the XML once and reads that tree twice. The first reading builds and writes the workflow
 * document through generateWorkflowJsonStruct; the second collects the nodes with parseNodes and
 * passes them to buildParamDocument. A failed write of the workflow document does not stop the
 * second half, but it decides the final result.
 */
#include "exportbodies.h"
#include "workflow.h"

#include <memory>
#include <utility>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace zqkit {

// Maps the spellings of an image source to "NULL", "SRC" or node@output. For example, "n1.out.x"
// gives "n1@out", with parts after the second dropped, and "n1.ZQ_INPUT_IMAGE" gives "SRC". Text
// without a second part, such as "abc", is returned as it is.
std::string normalizeOutputImage(const std::string &text)
{
    if (text.empty() || text == "NULL")
        return "NULL";
    if (text == "SRC")
        return "SRC";
    if (text == "ZQ_INPUT_IMAGE" || startsWith(text, "ZQ_INPUT_IMAGE:"))
        return "SRC";
    const auto parts = splitTrimmed(text, '.');
    if (parts.size() < 2)
        return text;
    if (parts[1] == "ZQ_INPUT_IMAGE")
        return "SRC";
    return parts[0] + "@" + parts[1];
}

namespace {

enum class WriteOutcome { NotAttempted, Written, Failed };

// Fills table with Uuid to text. A missing list leaves the table as it was, and a Uuid that occurs
// twice keeps its last text.
void readRegionTable(const XMLElement *rois, const char *kind, RegionTable &table)
{
    const XMLElement *list = rois->FirstChildElement(kind);
    if (!list)
        return;
    for (const XMLElement *node = list->FirstChildElement("Node"); node;
         node = node->NextSiblingElement("Node")) {
        if (node->Attribute("Uuid") && hasText(node))
            table[attributeText(node, "Uuid")] = elementText(node);
        else
            outLine(std::string("Skipping an empty ") + kind + " Node.");
    }
}

// The members and values are the same for both settings; imageLast only moves "output_image" from
// fourth place to the end. The place matters because the document keeps insertion order.
OJson defaultOutputs(bool imageLast)
{
    OJson outputs = OJson::object();
    outputs["image_saveenable"] = "0";
    outputs["image_saveformat"] = "JPG";
    outputs["image_savestrategy"] = "ALL";
    if (!imageLast)
        outputs["output_image"] = "SRC";
    outputs["ngresult_enable"] = "1";
    outputs["ngresult_text"] = "4E47";
    outputs["run_timeout"] = "0";
    outputs["log_level"] = "2";
    outputs["log_saveenable"] = "0";
    outputs["show_timing"] = "1";
    if (imageLast)
        outputs["output_image"] = "SRC";
    return outputs;
}

// False when the workflow gets no "Outputs" member.
bool configuredOutputs(const XMLElement *outputs, OJson &result)
{
    const XMLElement *config = outputs->FirstChildElement("Config");
    // A missing or non-numeric Enable fails the query and counts as off, like any number other
    // than 1.
    int enable = 0;
    if (!config || config->QueryIntAttribute("Enable", &enable) != tinyxml2::XML_SUCCESS
        || enable != 1)
        return false;
    // An enabled configuration without a page or usable parameters stays null, and the caller then
    // stores a null "Outputs". The first result[id] below turns the null into an object.
    result = nullptr;
    const XMLElement *property = config->FirstChildElement("Property");
    const XMLElement *page = property ? property->FirstChildElement("Page") : nullptr;
    if (!page)
        return true;
    for (const XMLElement *group = page->FirstChildElement("Group"); group;
         group = group->NextSiblingElement("Group"))
        for (const XMLElement *param = group->FirstChildElement("Param"); param;
             param = param->NextSiblingElement("Param")) {
            const std::string value = elementText(param);
            outLine("paramValue:" + value);
            if (!param->Attribute("Id"))
                continue;
            const std::string id = attributeText(param, "Id");
            // Only "output_image" is rewritten; the other values are stored as text, unchanged. A
            // repeated Id keeps the last value.
            result[id] = id == "output_image" ? normalizeOutputImage(value) : value;
        }
    return true;
}

// Builds the whole document in memory and writes it once at the end. NotAttempted means that there
// was no "Workflows" element and no file was written, which the caller does not count as a
// failure.
WriteOutcome generateWorkflowJsonStruct(const ParamContext &context, const XMLDocument &solution)
{
    const XMLElement *root = solution.RootElement();
    const XMLElement *workflows = root ? root->FirstChildElement("Workflows") : nullptr;
    if (!workflows)
        return WriteOutcome::NotAttempted;
    // If no workflow is accepted, this stays null and is still written out. The first push_back
    // below creates both the object and its "workflows" array.
    OJson document = nullptr;
    for (const XMLElement *workflow = workflows->FirstChildElement("Workflow"); workflow;
         workflow = workflow->NextSiblingElement("Workflow")) {
        if (!workflow->Attribute("DisplayName") || !workflow->Attribute("Uuid")
            || !workflow->Attribute("TriggerId") || !workflow->Attribute("NeedFullResult")) {
            outLine("Skipping a Workflow without DisplayName, Uuid, TriggerId or NeedFullResult.");
            continue;
        }
        // The tables are new for each workflow, so a region of one workflow cannot be found from
        // another.
        RegionTables regions;
        if (const XMLElement *rois = workflow->FirstChildElement("ROIs")) {
            readRegionTable(rois, "ROI", regions.roi);
            readRegionTable(rois, "TOI", regions.toi);
            readRegionTable(rois, "SOI", regions.soi);
        }
        OJson nodes = OJson::array();
        // A workflow whose nodes cannot be converted is left out as a whole, and the loop goes on
        // with the next one.
        if (convertNodes(context, workflow->FirstChildElement("Nodes"), regions, "NULL", "", "",
                nodes)
            != 0)
            continue;
        OJson object = OJson::object();
        object["DisplayName"] = attributeText(workflow, "DisplayName");
        object["Uuid"] = attributeText(workflow, "Uuid");
        object["TriggerId"] = attributeText(workflow, "TriggerId");
        object["NeedFullResult"] = attributeText(workflow, "NeedFullResult");
        // This has to be read before nodes is moved into the object, since the moved-from array no
        // longer tells whether there were nodes.
        const bool hasNodes = !nodes.empty();
        object["nodes"] = std::move(nodes);
        // There are three cases: an enabled configuration is copied, a disabled one leaves the
        // workflow without "Outputs", and a missing element gets the defaults.
        if (const XMLElement *outputs = workflow->FirstChildElement("Outputs")) {
            OJson configured;
            if (configuredOutputs(outputs, configured))
                object["Outputs"] = std::move(configured);
        } else {
            if (hasNodes) {
                const OJson &last = object["nodes"].back();
                // Gives an empty string for a member that is absent or not a string, so that a log
                // line cannot make the conversion throw.
                auto text = [&](const char *name) {
                    return last.contains(name) && last.at(name).is_string()
                        ? last.at(name).get<std::string>()
                        : std::string();
                };
                outLine("自动生成 Outputs 配置 - 最后一个节点:" + text("uuid") + " 方法:"
                    + text("function_name"));
            }
            object["Outputs"] = defaultOutputs(hasNodes);
        }
        document["workflows"].push_back(std::move(object));
    }
    const std::string &path = context.workflowDocumentPath;
    std::string text;
    // An exception from the dump becomes Failed here, so the parameter document is still built
    // afterwards.
    try {
        text = dumpIndented(document);
    } catch (const std::exception &e) {
        errLine("Error writing JSON for " + path + ": " + e.what());
        return WriteOutcome::Failed;
    }
    if (!writeTextFile(path, text)) {
        errLine("Error opening file for writing: " + path);
        return WriteOutcome::Failed;
    }
    outLine("JSON data has been written to " + path);
    return WriteOutcome::Written;
}

// Fills the caller's context in place. Both description files must load; the second is not tried
// when the first fails, and the same message is logged for either.
int loadParamContext(const zqStudioConvertRequest &request, ParamContext &context)
{
    context.solutionPath = request.solution_xml_path;
    context.paramDocumentPath = request.param_document_path;
    context.workflowDocumentPath = request.workflow_document_path;
    if (loadJsonStream(request.param_description_path, context.paramDescription) != 0
        || loadJsonStream(request.function_description_path, context.functionDescription) != 0) {
        outLine("param_description NULL");
        return -1;
    }
    // This takes the address of a member of context, so the description has to be loaded first and
    // the context must stay where it is during the conversion.
    context.keySearch.setDocument(&context.paramDescription);
    outLine("########################");
    return 0;
}

} // namespace

// The request and all five of its paths must be non-null, otherwise the call ends with -1 before
// any file is opened. Later failures return -1 or the code from buildParamDocument.
int convertStudioSolution(const zqStudioConvertRequest *request)
{
    if (!request || !request->solution_xml_path || !request->param_description_path
        || !request->function_description_path || !request->param_document_path
        || !request->workflow_document_path)
        return -1;
    ParamContext context;
    if (loadParamContext(*request, context) != 0)
        return -1;

    // Entities are decoded, and white space inside texts is kept as written, so parameter values
    // arrive unchanged.
    XMLDocument solution(true, tinyxml2::PRESERVE_WHITESPACE);
    FILE *file = openFileUtf8(request->solution_xml_path, "rb");
    const bool loaded = file && solution.LoadFile(file) == tinyxml2::XML_SUCCESS;
    // LoadFile does not close a FILE it is given, so it is closed here whether or not the parse
    // succeeded.
    if (file)
        std::fclose(file);
    if (!loaded) {
        errLine("Failed to load XML file!");
        return -1;
    }

    outLine("enter generateWorkflowJsonStruct");
    // The outcome is only stored here and examined after the parameter document has been written.
    const WriteOutcome workflowWritten = generateWorkflowJsonStruct(context, solution);
    outLine("out generateWorkflowJsonStruct");

    outLine("enter ParseXML to params");
    std::vector<CollectedNode> collected;
    const XMLElement *root = solution.RootElement();
    const XMLElement *workflows = root ? root->FirstChildElement("Workflows") : nullptr;
    // All workflows feed one list, including those that the workflow document skipped. A workflow
    // without "Nodes" adds nothing, because parseNodes accepts null.
    for (const XMLElement *workflow = workflows ? workflows->FirstChildElement("Workflow") : nullptr;
         workflow; workflow = workflow->NextSiblingElement("Workflow"))
        parseNodes(workflow->FirstChildElement("Nodes"), collected);
    outLine("out ParseXML to params ");

    OJson document;
    const int built = buildParamDocument(context, collected, document);
    // The parameter file is written only after a complete build, so an error leaves the file at
    // that path untouched.
    if (built != 0)
        return built;
    if (!writeTextFile(context.paramDocumentPath, dumpIndented(document)))
        return -1;
    // Both documents belong together: a missing workflow document fails the call.
    return workflowWritten == WriteOutcome::Failed ? -1 : 0;
}

} // namespace zqkit
