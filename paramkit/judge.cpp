#include "kitcore.h"
#include "exportbodies.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace zqkit {

namespace {

struct JudgeRule
{
    std::string valueName;
    int status = 1;
    bool hasRange = false;
    float low = 0;
    float high = 0;
    bool malformed = false; // a status or bound that does not parse judges NG
};

bool wholeInt(const std::string &text, int &value)
{
    const std::string t = trimWhitespace(text);
    if (t.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int(v);
    return true;
}

bool wholeFloat(const std::string &text, float &value)
{
    const std::string t = trimWhitespace(text);
    if (t.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    const float v = std::strtof(t.c_str(), &end);
    if (errno != 0 || *end != '\0' || std::isnan(v))
        return false;
    value = v;
    return true;
}

const std::vector<JudgeRule> &judgeRulesFor(const std::string &text)
{
    // Never evicted: a caller judges against a handful of node rule texts.
    thread_local std::unordered_map<std::string, std::vector<JudgeRule>> cache;
    const auto found = cache.find(text);
    if (found != cache.end())
        return found->second;
    std::vector<JudgeRule> rules;
    for (const std::string &ruleText : splitTrimmed(text, ';')) {
        if (ruleText.empty())
            continue;
        std::string name, status, range;
        bool hasStatus = false;
        for (const std::string &field : splitTrimmed(ruleText, ',')) {
            if (startsWith(field, "id:")) {
                name = field.substr(3);
            } else if (startsWith(field, "status:")) {
                status = field.substr(7);
                hasStatus = true;
            } else if (startsWith(field, "range:")) {
                range = field.substr(6);
            }
        }
        if (name.empty())
            continue;
        JudgeRule rule;
        rule.valueName = name;
        if (hasStatus && !wholeInt(status, rule.status))
            rule.malformed = true;
        const auto bounds = splitTrimmed(range, '|');
        if (bounds.size() == 2) {
            rule.hasRange = true;
            if (!wholeFloat(bounds[0], rule.low) || !wholeFloat(bounds[1], rule.high))
                rule.malformed = true;
        }
        rules.push_back(std::move(rule));
    }
    return cache.emplace(text, std::move(rules)).first->second;
}

} // namespace

int judgeOkOrNg(float value, const char *rules, const char *name)
{
    if (!rules || !*rules)
        return ZQ_JUDGE_OK;
    const std::string valueName = name ? name : "";
    for (const JudgeRule &rule : judgeRulesFor(rules)) {
        if (rule.valueName != valueName)
            continue;
        if (rule.malformed)
            return ZQ_JUDGE_NG;
        if (rule.status != 0 && rule.status != 1)
            continue;
        if (std::isnan(value))
            return ZQ_JUDGE_NG;
        const float low = rule.hasRange ? rule.low : 0.9f;
        const float high = rule.hasRange ? rule.high : 1.1f;
        const bool inside = low <= value && value <= high;
        return (rule.status == 1) == inside ? ZQ_JUDGE_OK : ZQ_JUDGE_NG;
    }
    return ZQ_JUDGE_OK;
}

} // namespace zqkit
