/*
 * Converts the logic settings of condition, branch and loop nodes to compact JSON and back. Each
 * kind has one writer and one reader, and both sides use the key "conditions": an array of
 * comparisons for a condition node, a single object for a branch or loop. The readers parse the
 * text first and change the members only once it has proved to be a JSON object, so false means
 * nothing was changed.
 */
#include "vxnodelogic.h"

#include "vxjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Accepts a JSON object alone; an array, an empty text or a syntax error gives false with out
// untouched.
bool objectOf(const QString &json, QJsonObject &out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    out = doc.object();
    return true;
}

QString text(const QJsonObject &o, const char *key)
{
    // A missing key or a value that is not a string, such as a number, reads as an empty string.
    return o.value(QLatin1String(key)).toString();
}

int integer(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Numbers must be stored as JSON numbers: 5 reads as 5, while the string "5" and a missing key
    // read as 0.
    return v.isDouble() ? v.toInt() : 0;
}

} // namespace

QString VXNodeLogic::conditionJson() const
{
    QJsonObject root;
    // Empty lists leave their key out, so a node with neither comparisons nor logics gives {}.
    if (!compares.isEmpty()) {
        QJsonArray list;
        for (const VXConditionCompare &c : compares)
            list.append(QJsonObject{{QStringLiteral("id"), c.id},
                                    {QStringLiteral("name"), c.name},
                                    {QStringLiteral("type"), c.type},
                                    {QStringLiteral("left_dep_value"), c.leftDepValue},
                                    {QStringLiteral("op"), c.op},
                                    {QStringLiteral("right_dep_type"), c.rightDepType},
                                    {QStringLiteral("right_dep_value"), c.rightDepValue}});
        root.insert(QStringLiteral("conditions"), list);
    }
    if (!logics.isEmpty()) {
        QJsonArray list;
        // The ids a logic depends on are packed into one string: ids 3 and 5 become "3|5", which
        // readCondition splits again. An id must therefore not contain the bar itself.
        for (const VXConditionLogic &l : logics)
            list.append(QJsonObject{{QStringLiteral("id"), l.id},
                                    {QStringLiteral("name"), l.name},
                                    {QStringLiteral("op"), l.op},
                                    {QStringLiteral("dep_ids"), l.depIds.join(QLatin1Char('|'))}});
        root.insert(QStringLiteral("logics"), list);
    }
    return compact(root);
}

QString VXNodeLogic::branchJson() const
{
    QJsonObject root;
    // The id decides: without one the name is dropped too and the result is {}.
    if (!branchId.isEmpty())
        root.insert(QStringLiteral("conditions"),
                    QJsonObject{{QStringLiteral("id"), branchId}, {QStringLiteral("name"), branchName}});
    return compact(root);
}

QString VXNodeLogic::loopJson() const
{
    // All three values are written even when zero or empty, unlike the other two writers, which
    // leave out what is not set.
    return compact(QJsonObject{{QStringLiteral("conditions"),
                                QJsonObject{{QStringLiteral("counter"), counter},
                                            {QStringLiteral("timer"), timer},
                                            {QStringLiteral("condition"), loopCondition}}}});
}

bool VXNodeLogic::readCondition(const QString &json)
{
    QJsonObject root;
    if (!objectOf(json, root))
        return false;
    // Cleared after the parse succeeded, so bad text leaves the old lists in place. A valid {} has
    // neither key and empties both lists.
    compares.clear();
    logics.clear();
    for (const QJsonValue &v : root.value(QStringLiteral("conditions")).toArray()) {
        const QJsonObject o = v.toObject();
        compares.append(VXConditionCompare{text(o, "id"), text(o, "name"), text(o, "type"),
                                           text(o, "left_dep_value"), text(o, "op"),
                                           text(o, "right_dep_type"), text(o, "right_dep_value")});
    }
    for (const QJsonValue &v : root.value(QStringLiteral("logics")).toArray()) {
        const QJsonObject o = v.toObject();
        logics.append(VXConditionLogic{text(o, "id"), text(o, "name"), text(o, "op"),
                                       text(o, "dep_ids").split(QLatin1Char('|'))});
    }
    return true;
}

namespace {
// The "conditions" object of a branch or loop text; false for text that is no JSON object.
bool innerConditions(const QString &json, QJsonObject &inner, bool &present)
{
    QJsonObject root;
    if (!objectOf(json, root))
        return false;
    // Reported apart from the content, because a missing key and an empty object mean different
    // things to the callers.
    present = root.contains(QStringLiteral("conditions"));
    inner = root.value(QStringLiteral("conditions")).toObject();
    return true;
}
} // namespace

bool VXNodeLogic::readBranch(const QString &json)
{
    QJsonObject o;
    bool present = false;
    if (!innerConditions(json, o, present))
        return false;
    // Text without "conditions" succeeds and keeps the present id and name; an empty object there
    // resets both to empty strings.
    if (present) {
        branchId = text(o, "id");
        branchName = text(o, "name");
    }
    return true;
}

bool VXNodeLogic::readLoop(const QString &json)
{
    QJsonObject o;
    bool present = false;
    if (!innerConditions(json, o, present))
        return false;
    // As for a branch, a missing key keeps the old values. When the object is there, a counter or
    // timer absent from it becomes 0 instead of keeping its value.
    if (present) {
        counter = integer(o, "counter");
        timer = integer(o, "timer");
        loopCondition = text(o, "condition");
    }
    return true;
}
