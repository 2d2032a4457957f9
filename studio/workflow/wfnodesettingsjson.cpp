/*
 * Turns the settings of workflow nodes into JSON text and back: compare and logic lists, a branch
 * condition and loop settings. The writers build a QJsonObject and hand it to compact(), where
 * appendValue() walks the value recursively and appendString() quotes and escapes the text. The
 * readers go through parseObject(), directly or by way of readSettings(), and touch their output
 * arguments only once the text has parsed as a JSON object. Text that is not an object makes them
 * return false with the outputs as they were.
 */
#include "wfnodesettingsjson.h"
#include "vxjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// One key with two shapes: conditionsToJson() stores an array of records under it, branchToJson()
// and loopToJson() a single object. A text has to be read back by the reader that matches its
// writer.
const QString kConditions = QStringLiteral("conditions");

void appendString(QString &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        switch (u) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (u >= 0x20 && u < 0x7f) {
                out += ch;
            } else {
                out += QLatin1String("\\u");
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += QLatin1Char(hex[(u >> shift) & 0xf]);
            }
        }
    }
    out += QLatin1Char('"');
}

// Keys are sorted and no white space is written, so equal values give equal text and two results
// can be compared as strings.
void appendValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        out += QLatin1Char('{');
        for (int i = 0; i < keys.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            appendString(out, keys.at(i));
            out += QLatin1Char(':');
            appendValue(out, object.value(keys.at(i)));
        }
        out += QLatin1Char('}');
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out += QLatin1Char('[');
        for (int i = 0; i < array.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            appendValue(out, array.at(i));
        }
        out += QLatin1Char(']');
        break;
    }
    case QJsonValue::String: appendString(out, value.toString()); break;
    case QJsonValue::Bool: out += value.toBool() ? QLatin1String("true") : QLatin1String("false"); break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // The range test has to come before the cast, because converting a double that does not
        // fit a qint64 is undefined. A whole number is written without a fraction, 3.0 as 3;
        // others get 17 significant digits, enough to read the same double back, so 0.1 appears as
        // 0.10000000000000001.
        if (jsonNumberFits<qint64>(d) && d == static_cast<double>(static_cast<qint64>(d)))
            out += QString::number(static_cast<qint64>(d));
        else
            out += QString::number(d, 'g', 17);
        break;
    }
    // Null and undefined values both end up here.
    default: out += QLatin1String("null"); break;
    }
}

// The document's object, or false for text that is not JSON or not an object.
bool parseObject(const QString &text, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}

// The object under "conditions" of a branch or loop text.
enum class Settings { NotAnObject, Absent, Found };
// Three results, because a missing key is not an error for the callers: "[]" is NotAnObject, "{}"
// is Absent, and {"conditions":{}} is Found with nothing in it. The settings argument is written
// for Found alone.
Settings readSettings(const QString &text, QJsonObject &settings)
{
    QJsonObject root;
    if (!parseObject(text, root))
        return Settings::NotAnObject;
    if (!root.contains(kConditions))
        return Settings::Absent;
    settings = root.value(kConditions).toObject(); // not an object: an empty one
    return Settings::Found;
}

} // namespace

QString WFNodeSettingsJson::compact(const QJsonValue &value)
{
    QString out;
    appendValue(out, value);
    return out;
}

// An empty list leaves its key out altogether, so two empty lists give "{}", which
// conditionsFromJson() reads back as two empty lists.
QString WFNodeSettingsJson::conditionsToJson(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic)
{
    QJsonObject root;
    if (!compare.isEmpty()) {
        QJsonArray array;
        for (const CompareOpData &c : compare) {
            array.append(QJsonObject{{"id", c.id},
                                     {"name", c.name},
                                     {"type", c.type},
                                     {"left_dep_value", c.left_dep_value},
                                     {"op", c.op},
                                     {"right_dep_type", c.right_dep_type},
                                     {"right_dep_value", c.right_dep_value}});
        }
        root.insert(kConditions, array);
    }
    if (!logic.isEmpty()) {
        QJsonArray array;
        for (const LogicOpData &l : logic) {
            // The ids are packed into one string, "1" and "2" as "1|2", and the reader splits at
            // the same character. An id must therefore not contain '|' itself.
            array.append(QJsonObject{{"id", l.id},
                                     {"name", l.name},
                                     {"op", l.op},
                                     {"dep_ids", l.dep_ids.join(QLatin1Char('|'))}});
        }
        root.insert(QStringLiteral("logics"), array);
    }
    return compact(root);
}

bool WFNodeSettingsJson::conditionsFromJson(const QString &text, QList<CompareOpData> &compare,
                                            QList<LogicOpData> &logic)
{
    QJsonObject root;
    if (!parseObject(text, root))
        return false;
    // Cleared only after the text has parsed, so a failed read keeps the caller's lists. A missing
    // key yields an empty array and thus an empty list.
    compare.clear();
    // A malformed element still counts: it becomes a record of empty fields, so the list
    // keeps the length and order the camera stored.
    for (const QJsonValue &v : root.value(kConditions).toArray()) {
        const QJsonObject o = v.toObject();
        CompareOpData c;
        c.id = o.value("id").toString();
        c.name = o.value("name").toString();
        c.type = o.value("type").toString();
        c.left_dep_value = o.value("left_dep_value").toString();
        c.op = o.value("op").toString();
        c.right_dep_type = o.value("right_dep_type").toString();
        c.right_dep_value = o.value("right_dep_value").toString();
        compare.append(c);
    }
    logic.clear();
    for (const QJsonValue &v : root.value(QStringLiteral("logics")).toArray()) {
        const QJsonObject o = v.toObject();
        LogicOpData l;
        l.id = o.value("id").toString();
        l.name = o.value("name").toString();
        l.op = o.value("op").toString();
        l.dep_ids = o.value("dep_ids").toString().split(QLatin1Char('|'));
        logic.append(l);
    }
    return true;
}

QString WFNodeSettingsJson::branchToJson(const BranchCondition &condition)
{
    // A condition without an id counts as none. branchFromJson() takes the resulting "{}" as
    // Absent and succeeds without changing its argument.
    if (condition.id.isEmpty())
        return QStringLiteral("{}");
    return compact(QJsonObject{{kConditions, QJsonObject{{"id", condition.id}, {"name", condition.name}}}});
}

bool WFNodeSettingsJson::branchFromJson(const QString &text, BranchCondition &condition)
{
    QJsonObject o;
    const Settings read = readSettings(text, o);
    // Absent is a success that leaves the condition as the caller filled it; NotAnObject is a
    // failure.
    if (read != Settings::Found)
        return read == Settings::Absent;
    condition.id = o.value("id").toString();
    condition.name = o.value("name").toString();
    return true;
}

QString WFNodeSettingsJson::loopToJson(const LoopSettings &settings)
{
    return compact(QJsonObject{{kConditions, QJsonObject{{"condition", settings.condition},
                                                         {"counter", settings.counter},
                                                         {"timer", settings.timer}}}});
}

// As with a branch, a missing "conditions" key returns true and keeps the values already in
// settings. Once the key exists all three fields are overwritten, and a field missing from it
// becomes 0 or an empty string.
bool WFNodeSettingsJson::loopFromJson(const QString &text, LoopSettings &settings)
{
    QJsonObject o;
    const Settings read = readSettings(text, o);
    if (read != Settings::Found)
        return read == Settings::Absent;
    settings.counter = o.value("counter").toInt();
    settings.timer = o.value("timer").toInt();
    settings.condition = o.value("condition").toString();
    return true;
}
