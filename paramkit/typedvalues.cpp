/*
 * Turns a typed key and its value text into JSON, and supplies the small text helpers used by the
 * workflow converters. writeTypedValue chooses a path from the dash-separated parts of the key:
 * struct keys go through structValue to the object builders, three-part number keys are split into
 * two members, and other keys become one number or string. The builders answer text of the wrong
 * shape with zeros, whereas a number that does not parse leaves them as an exception, which
 * writeTypedValue catches. No function here changes shared state.
 */
#include "typedvalues.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>

namespace zqkit {

// The match is on the exact spelling, so "char *" with a space is not basic. convertToolNode
// stores inputs of these types as literal text and, after its special cases, reads other types as
// node references.
bool isBasicTypeName(const std::string &type)
{
    return type == "int" || type == "float" || type == "double" || type == "char*"
        || type == "string" || type == "bool";
}

namespace {

// Numbers of one point ("x,y"), or zeros when the count is not two.
OJson pointObject(const std::string &text, bool integers)
{
    const auto parts = splitTrimmed(text, ',');
    OJson point = OJson::object();
    const bool ok = parts.size() == 2;
    if (integers) {
        point["int-x"] = ok ? parseInt(parts[0]) : 0;
        point["int-y"] = ok ? parseInt(parts[1]) : 0;
    } else {
        point["float-x"] = ok ? double(parseFloat(parts[0])) : 0.0;
        point["float-y"] = ok ? double(parseFloat(parts[1])) : 0.0;
    }
    return point;
}

// Has the same keys as the float form of pointObject, so readers find a complete point even when
// the text had none.
OJson zeroPoint()
{
    return OJson { { "float-x", 0.0 }, { "float-y", 0.0 } };
}

// The index is used only when ok is true, so ok must already prove that parts has more than i
// elements.
OJson floatOf(const std::vector<std::string> &parts, std::size_t i, bool ok)
{
    return ok ? double(parseFloat(parts[i])) : 0.0;
}

OJson intsObject(const std::string &text, const std::vector<const char *> &names,
    char separator, bool asFloat)
{
    const auto parts = splitTrimmed(text, separator);
    const bool ok = parts.size() == names.size();
    OJson object = OJson::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // This mode still parses integers and only stores them as floating point: for zqKsize,
        // "640,480" gives 640.0 and 480.0 under the int- keys.
        if (asFloat)
            object[names[i]] = ok ? double(parseInt(parts[i])) : 0.0;
        else
            object[names[i]] = ok ? parseInt(parts[i]) : 0;
    }
    return object;
}

OJson pointsObject(const std::string &text, const std::vector<const char *> &names)
{
    const auto parts = splitTrimmed(text, '|');
    const bool ok = parts.size() == names.size();
    OJson object = OJson::object();
    // A wrong number of points zeroes the whole object, but a bad point inside a right number
    // zeroes only itself: "1,2|3" for a line keeps p1 as 1,2 and gives p2 zeros.
    for (std::size_t i = 0; i < names.size(); ++i)
        object[names[i]] = ok ? pointObject(parts[i], false) : zeroPoint();
    return object;
}

OJson colorRanges(const std::string &text)
{
    static const std::vector<const char *> names
        = { "int-hmin", "int-hmax", "int-smin", "int-smax", "int-vmin", "int-vmax" };
    const auto parts = splitTrimmed(text, '|');
    // Text that does not have exactly two parts around the bar counts as one range, which the loop
    // below then fills with zeros.
    int count = 1;
    std::vector<std::string> ranges;
    if (parts.size() == 2) {
        count = parseInt(parts[0]);
        ranges = splitTrimmed(parts[1], ':');
    }
    // Never more elements than the text describes, so a huge count costs nothing.
    const std::size_t elements
        = std::size_t(std::clamp<long long>(count, 0, std::max<long long>(1, ranges.size())));
    OJson list = OJson::array();
    for (std::size_t i = 0; i < elements; ++i)
        list.push_back(intsObject(i < ranges.size() ? ranges[i] : std::string(), names, ',', false));
    OJson object = OJson::object();
    // The stated count is kept even when the list is shorter: "5|" followed by two ranges writes
    // int-num 5 and two elements. A zero or negative count gives an empty list.
    object["int-num"] = count;
    object["struct-zqHSV*-range"] = std::move(list);
    return object;
}

// Returns false for an unknown type and leaves out as it was. Known types succeed even on
// malformed text, because the builders fall back to zeros.
bool structValue(const std::string &type, const std::string &text, OJson &out)
{
    if (type == "zqKsize") {
        out = intsObject(text, { "int-width", "int-height" }, ',', true);
    } else if (type == "zqPoint") {
        out = pointObject(text, false);
    } else if (type == "zqPoint2i") {
        out = pointObject(text, true);
    } else if (type == "zqLine") {
        out = pointsObject(text, { "struct-zqPoint-p1", "struct-zqPoint-p2" });
    } else if (type == "zqRect") {
        out = pointsObject(text, { "struct-zqPoint-lt", "struct-zqPoint-rb" });
    } else if (type == "zqQuadrilateral") {
        out = pointsObject(text,
            { "struct-zqPoint-p0", "struct-zqPoint-p1", "struct-zqPoint-p2", "struct-zqPoint-p3" });
    } else if (type == "zqCircle") {
        const auto parts = splitTrimmed(text, '|');
        // The centre and the radius stand or fall together: "10,20|5" gives centre 10,20 and
        // radius 5, while "10|5" zeroes all three numbers.
        const bool ok = parts.size() == 2 && splitTrimmed(parts[0], ',').size() == 2;
        out = OJson::object();
        out["struct-zqPoint-p"] = ok ? pointObject(parts[0], false) : zeroPoint();
        out["float-r"] = floatOf(parts, 1, ok);
    } else if (type == "zqRotatedRect") {
        const auto parts = splitTrimmed(text, '|');
        // The order is centre, angle, width, height, as in "50,60|30|20|10". A missing part or a
        // bad centre zeroes every member.
        const bool ok = parts.size() == 4 && splitTrimmed(parts[0], ',').size() == 2;
        out = OJson::object();
        out["struct-zqPoint-center"] = ok ? pointObject(parts[0], false) : zeroPoint();
        out["float-angle"] = floatOf(parts, 1, ok);
        out["float-width"] = floatOf(parts, 2, ok);
        out["float-height"] = floatOf(parts, 3, ok);
    } else if (type == "zqRectangleBox") {
        out = intsObject(text, { "int-left", "int-top", "int-right", "int-bottom" }, ',', false);
    } else if (type == "zqColorRangeParams") {
        out = colorRanges(text);
    } else {
        return false;
    }
    return true;
}

} // namespace

int writeTypedValue(const std::string &key, const std::string &valueText, OJson &object)
{
    const auto parts = splitTrimmed(key, '-');
    try {
        if (!parts.empty() && parts[0] == "struct") {
            OJson value;
            // An unknown struct type is reported but still returns 0, so the caller carries on
            // without this key. The value is built in a local first, so a number that fails to
            // parse adds nothing to the object.
            if (parts.size() < 2 || !structValue(parts[1], valueText, value)) {
                errLine("Error:" + key + " not found or invalid JSON structure.");
                return 0;
            }
            object[key] = std::move(value);
            return 0;
        }
        // A key with two names holds a pair: "float-min-max" with "1|5" writes float-min 1 and
        // float-max 5. With one piece only the first name is written. Enum keys also have three
        // parts, but the middle one is a type name, so they take the single-value path below.
        if (parts.size() == 3 && parts[0] != "enum") {
            const auto pieces = splitTrimmed(valueText, '|');
            const std::string low = parts[0] + "-" + parts[1];
            const std::string high = parts[0] + "-" + parts[2];
            const bool integer = parts[0] == "int" || parts[0] == "bool";
            if (!integer && parts[0] != "float")
                return 0;
            for (std::size_t i = 0; i < 2 && i < pieces.size(); ++i) {
                const std::string &name = i == 0 ? low : high;
                if (integer)
                    object[name] = parseInt(pieces[i]);
                else
                    object[name] = double(parseFloat(pieces[i]));
            }
            return 0;
        }
        const std::string type = parts.empty() ? std::string() : parts[0];
        std::string value = valueText;
        trimSpaces(value);
        // A blank value must become "0" before parsing, so that an unset number is not taken for a
        // parse error. Only char* keeps the empty text.
        if (value.empty() && type != "char*")
            value = "0";
        if (type == "int" || type == "enum" || type == "bool")
            object[key] = parseInt(value);
        else if (type == "float" || type == "double")
            object[key] = double(parseFloat(value));
        else
            object[key] = value;
        return 0;
    } catch (const std::logic_error &e) {
        outLine(std::string("error:") + e.what());
        return -1;
    }
}

std::string jsonValueToText(const OJson &value, const std::string &fallback)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // Both branches narrow to 32 bits, so 4294967295 comes out as "-1".
    if (value.is_number_unsigned())
        return std::to_string(std::int32_t(std::uint32_t(value.get<std::uint64_t>())));
    if (value.is_number_integer())
        return std::to_string(std::int32_t(value.get<std::int64_t>()));
    if (value.is_number_float()) {
        char text[512];
        // The fixed format gives six decimals, so 0.5 becomes "0.500000". The largest double needs
        // a little over 300 characters, which fits the buffer.
        std::snprintf(text, sizeof text, "%f", value.get<double>());
        return text;
    }
    return fallback;
}

std::string toDependencyRef(const std::string &text)
{
    if (text.empty() || text == "NULL" || text.find('@') != std::string::npos)
        return text;
    const auto parts = splitTrimmed(text, '#');
    if (parts.size() < 2)
        return text;
    std::string ref = parts[0] + "@" + parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (!parts[i].empty())
            ref += "." + parts[i];
    return ref;
}

// Elements that are not objects, or whose name is not a string, are passed over, and a value that
// is not an array counts as having no entries.
bool containsNamedEntry(const OJson &value, const std::string &name)
{
    if (!value.is_array())
        return false;
    for (const auto &element : value) {
        if (!element.is_object())
            continue;
        const auto it = element.find("name");
        if (it != element.end() && it->is_string() && it->get<std::string>() == name)
            return true;
    }
    return false;
}

} // namespace zqkit
