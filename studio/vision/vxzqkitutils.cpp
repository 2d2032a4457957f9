/*
 * Calls the C library zqkit to describe a function's parameters and turns the answer into property
 * pages. getZqKitFunctionParams reads the inputs and outputs into string maps;
 * getZqKitPropertyInfo builds on it, putting simple inputs into one base group and asking the kit
 * again for the rows of each complex input, which become a group of their own. The kit writes into
 * caller-supplied text buffers, so the code allocates them at the kit's own limits before a call
 * and copies the text into Qt strings before they are freed. The two JSON paths depend on the
 * package folder and the current language.
 */
#include "vxzqkitutils.h"

#include "visionlogging.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <zqkit/zqkit.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <memory>
#include <vector>

using VXText::tr_;

namespace {

// Zero-filled text buffers the kit writes into; freed with the owner.
class TextBuffers
{
public:
    // The buffer is zero-filled, so a field the kit leaves alone reads as an empty text. The
    // pointer stays valid while the owner lives: growing the vector moves only the unique_ptrs,
    // not the arrays they hold.
    char *take()
    {
        m_buffers.emplace_back(new char[ZQ_TEXT_CAP]());
        return m_buffers.back().get();
    }

private:
    std::vector<std::unique_ptr<char[]>> m_buffers;
};

QString text(const char *buffer)
{
    if (!buffer)
        return QString();
    // A kit that wrote no terminator is cut at the buffer's end.
    return QString::fromUtf8(buffer, int(qstrnlen(buffer, ZQ_TEXT_CAP)));
}

// The parameter only borrows its buffers, so b has to outlive every use of p.
void fillParam(zqParamInfo &p, TextBuffers &b)
{
    p.type = b.take();
    p.id = b.take();
    p.name = b.take();
    p.type_enum = b.take();
    p.is_complex = b.take();
    p.default_value = b.take();
}

// Copies all the texts into Qt strings, so the map may outlive the buffers. A field the kit left
// empty still gets a key with an empty value, which matters where contains() is tested.
VXParamMap paramMap(const zqParamInfo &p)
{
    return VXParamMap{{QStringLiteral("type"), text(p.type)},
                      {QStringLiteral("id"), text(p.id)},
                      {QStringLiteral("name"), text(p.name)},
                      {QStringLiteral("type_enum"), text(p.type_enum)},
                      {QStringLiteral("is_complex"), text(p.is_complex)},
                      {QStringLiteral("default_value"), text(p.default_value)}};
}

// The row borrows its texts from b in the same way; the two number fields start at 0 so that an
// unwritten row has defined values.
void fillRow(zqPropertyItem &r, TextBuffers &b)
{
    r.id = b.take();
    r.type = b.take();
    r.father = b.take();
    r.level = 0;
    r.dispName = b.take();
    r.ctrlType = b.take();
    r.moType = b.take();
    r.min = b.take();
    r.max = b.take();
    r.step = b.take();
    r.visible = 0;
    r.limit = b.take();
    r.condition = b.take();
    r.defaultVal = b.take();
    r.pair = b.take();
    r.usrData = b.take();
    r.tips = b.take();
}

} // namespace

// The function list comes first and the parameter descriptions second. The language is read on
// each call, so a language change takes effect with the next lookup.
QPair<QString, QString> VXZqKitUtils::jsonPaths(const QString &folder)
{
    const QString language = VXSettings::instance()->language();
    return {QStringLiteral("%1/zqkit/%2/function_params.json").arg(folder, language),
            QStringLiteral("%1/zqkit/%2/zqParams_description.json").arg(folder, language)};
}

// Appends to both lists without clearing them, and returns whether inputs holds anything, so
// callers pass empty lists. A function with outputs only returns false although outputs was
// filled. The qualifier appears only in the log; the lookup uses the function name alone.
bool VXZqKitUtils::getZqKitFunctionParams(const QString &folder, const QString &function,
                                          const QString &qualifier, VXParamMaps &inputs, VXParamMaps &outputs,
                                          int capacity)
{
    qCDebug(lcVision) << "***ZQKit*** getZqKitFunctionParams start!" << function << qualifier;
    // The kit writes at most its own capacity of rows: never hand it fewer.
    capacity = qBound(1, capacity, ZQ_MAX_PARAMS);
    const QString functionsPath = jsonPaths(folder).first;
    if (!QFileInfo::exists(functionsPath)) {
        // A package without the file has no tool parameters; the kit would only print a bare
        // line to stderr for every tool. Said once a file, here, with its name.
        static QMutex lock;
        // Lives as long as the process and may be reached from several threads, hence the lock.
        // The path contains folder and language, so each combination gets its own single warning.
        static QSet<QString> told;
        QMutexLocker locked(&lock);
        if (!told.contains(functionsPath)) {
            told.insert(functionsPath);
            qCWarning(lcVision).noquote() << "VXZqKitUtils...tool parameters unavailable, file missing:"
                                          << QDir::toNativeSeparators(functionsPath);
        }
        return false;
    }
    TextBuffers buffers;
    // Both arrays have the kit's maximum size even if capacity is smaller, since the kit is not
    // told the capacity. The smaller limit is applied only when the rows are copied out.
    std::vector<zqParamInfo> in(ZQ_MAX_PARAMS), out(ZQ_MAX_PARAMS);
    for (zqParamInfo &p : in)
        fillParam(p, buffers);
    for (zqParamInfo &p : out)
        fillParam(p, buffers);
    // Zero initialisation makes both counts 0 in case the kit returns without setting them.
    zqFunctionParamsInfos infos{};
    infos.input_params = in.data();
    infos.output_params = out.data();
    // Holds the addresses of the struct's text pointers, so the loop below can give each its own
    // buffer. A text field read further down has to be listed here, or it stays null.
    char **texts[] = {&infos.condition_dep_type, &infos.data_type, &infos.type_int, &infos.type_float,
                      &infos.type_char_star, &infos.left_dep_type, &infos.right_dep_type, &infos.logic_type,
                      &infos.logic_op, &infos.counter_type, &infos.timer_type, &infos.condition_type};
    for (char **t : texts)
        *t = buffers.take();
    qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos call...";
    const QByteArray path = functionsPath.toUtf8();
    const QByteArray name = function.toUtf8();
    if (zqGetFunctionParamsInfos(path.constData(), name.constData(), &infos) == ZQ_OK) {
        // The kit's count is not used as an index limit unchecked: with capacity 50, a count of 80
        // copies 50 rows and a count of -1 copies none.
        const int inputCount = qBound(0, int(infos.input_count), capacity);
        for (int i = 0; i < inputCount; ++i)
            inputs.append(paramMap(in[size_t(i)]));
        qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos done...input_params..." << inputCount;
        const int outputCount = qBound(0, int(infos.output_count), capacity);
        for (int i = 0; i < outputCount; ++i)
            outputs.append(paramMap(out[size_t(i)]));
        qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos done...output_params..." << outputCount;
        qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos done...condition_params...";
        // Condition settings travel as one extra input map, added only when the kit filled
        // data_type. The map has no "id" or "name", so parsePropertyItem rejects it and it never
        // becomes a property row.
        if (!text(infos.data_type).isEmpty())
            inputs.append(VXParamMap{{QStringLiteral("data_type"), text(infos.data_type)},
                                     {QStringLiteral("type_int"), text(infos.type_int)},
                                     {QStringLiteral("type_float"), text(infos.type_float)},
                                     {QStringLiteral("type_char_star"), text(infos.type_char_star)},
                                     {QStringLiteral("left_dep_type"), text(infos.left_dep_type)},
                                     {QStringLiteral("right_dep_type"), text(infos.right_dep_type)},
                                     {QStringLiteral("logic_type"), text(infos.logic_type)},
                                     {QStringLiteral("logic_op"), text(infos.logic_op)}});
        qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos done...loop_params...";
        // Loop settings follow the same pattern, with counter_type deciding whether the map is
        // added. This map also lacks "id" and "name".
        if (!text(infos.counter_type).isEmpty())
            inputs.append(VXParamMap{{QStringLiteral("counter_type"), text(infos.counter_type)},
                                     {QStringLiteral("timer_type"), text(infos.timer_type)},
                                     {QStringLiteral("condition_type"), text(infos.condition_type)}});
    }
    qCDebug(lcVision) << "***ZQKit*** zqGetFunctionParamsInfos call end...";
    qCDebug(lcVision) << "***ZQKit*** getZqKitFunctionParams end!" << function << qualifier;
    return !inputs.isEmpty();
}

// Returns a set with a single page that the caller owns, or null when the function has no inputs
// or none of them gave a usable row. Here capacity limits the rows of each complex parameter, not
// the number of parameters.
_tagVXPropertyInfo *VXZqKitUtils::getZqKitPropertyInfo(const QString &folder, const QString &function,
                                                       const QString &qualifier, int capacity)
{
    qCDebug(lcVision) << "***ZQKit*** getZqKitPropertyInfo start!" << function << qualifier;
    const QPair<QString, QString> paths = jsonPaths(folder);
    VXParamMaps inputs, outputs;
    if (!getZqKitFunctionParams(folder, function, qualifier, inputs, outputs, ZQ_MAX_PARAMS))
        return nullptr;
    // The kit's row array must hold its own maximum, whatever the caller asks for.
    const int rowsAsked = qBound(1, capacity, ZQ_MAX_PROPS);
    // Page and groups are held by unique_ptr until they are handed over, so the early return for
    // an empty page frees them.
    auto page = std::make_unique<_tagVXPropertyPage>();
    page->id = function;
    page->displayName = function;
    auto base = std::make_unique<_tagVXPropertyGroup>();
    base->id = QStringLiteral("zqKitInputs");
    base->displayName = tr_("#IDS_BaseSettings");
    base->expand = true;
    base->expandSet = true;
    const QByteArray descriptions = paths.second.toUtf8();
    const QByteArray functions = paths.first.toUtf8();
    for (const VXParamMap &param : qAsConst(inputs)) {
        // Only the exact text "true" makes a parameter complex; a missing key or any other
        // spelling is treated as simple.
        const bool complex = param.value(QStringLiteral("is_complex")) == QLatin1String("true");
        if (!complex) {
            if (_tagVXPropertyItem *item = parsePropertyItem(param))
                base->items.append(item);
            else
                qCDebug(lcVision) << "VXZqKitUtils...parsePropertyItem fail!" << param;
            continue;
        }
        // Fresh buffers for each complex parameter keep texts of the previous one from showing
        // through in fields the kit does not write. They are freed at the end of the round, after
        // the rows have been copied into items.
        TextBuffers buffers;
        std::vector<zqPropertyItem> rows(ZQ_MAX_PROPS);
        for (zqPropertyItem &r : rows)
            fillRow(r, buffers);
        int count = 0;
        const QByteArray id = param.value(QStringLiteral("id")).toUtf8();
        // A failed call or an empty answer skips just this parameter; the others still get their
        // groups.
        if (zqGetKTRStudioInfoNloh(descriptions.constData(), functions.constData(), id.constData(), &count,
                                   rows.data())
                != ZQ_OK
            || count <= 0)
            continue;
        // Extra rows are cut from the end: with rowsAsked at 300, a count of 320 keeps the first
        // 300.
        count = qMin(count, rowsAsked);
        qCDebug(lcVision) << "******************" << function << "*********************";
        auto group = std::make_unique<_tagVXPropertyGroup>();
        group->id = param.value(QStringLiteral("id"));
        group->displayName = param.value(QStringLiteral("name"));
        group->expandSet = true;
        // Long groups start collapsed. The count includes rows that are dropped below for an
        // unknown control type, so the visible rows can be fewer than the limit and the group
        // still be closed.
        group->expand = count <= ExpandedRowLimit;
        for (int i = 0; i < count; ++i) {
            const zqPropertyItem &r = rows[size_t(i)];
            if (_tagVXPropertyItem *item = parseItemAttributes(r))
                group->items.append(item);
            else
                qCDebug(lcVision).noquote()
                    << "id:" << text(r.id) << "dispName:" << text(r.dispName) << "ctrlType:" << text(r.ctrlType)
                    << "moType:" << text(r.moType) << "type:" << text(r.type) << "min:" << text(r.min)
                    << "max:" << text(r.max) << "step:" << text(r.step) << "defaultVal:" << text(r.defaultVal)
                    << "usrData:" << text(r.usrData) << "limit:" << text(r.limit) << "tips:" << text(r.tips)
                    << "visible:" << r.visible << "condition:" << text(r.condition);
        }
        // Ownership passes to the page only for a group with items; an empty one is deleted with
        // its unique_ptr.
        if (!group->items.isEmpty())
            page->groups.append(group.release());
        qCDebug(lcVision) << "------------------" << function << "---------------------";
    }
    // Simple inputs can be spread among the complex ones, so the base group is complete only after
    // the loop. Prepending still puts it first on the page.
    if (!base->items.isEmpty())
        page->groups.prepend(base.release());
    qCDebug(lcVision) << "***ZQKit*** getZqKitPropertyInfo end!" << function << qualifier;
    if (page->groups.isEmpty())
        return nullptr;
    auto *info = new _tagVXPropertyInfo;
    info->method = function;
    info->pages.append(page.release());
    return info;
}

// Makes an item for one simple input; the caller owns it. Complex inputs and maps without an "id"
// or "name" key give null.
_tagVXPropertyItem *VXZqKitUtils::parsePropertyItem(const VXParamMap &param)
{
    if (!param.contains(QStringLiteral("id")) || !param.contains(QStringLiteral("name"))
        || param.value(QStringLiteral("is_complex")) == QLatin1String("true"))
        return nullptr;
    const QString type = param.value(QStringLiteral("type"));
    auto *item = new _tagVXPropertyItem;
    item->id = param.value(QStringLiteral("id"));
    item->displayName = param.value(QStringLiteral("name"));
    item->controlType = inputControlType(type, param.value(QStringLiteral("type_enum")));
    item->returnType = type;
    // The output switches are yes/no whatever type a description gives them.
    if (item->id == QLatin1String("zqKitOutPutRlst") || item->id == QLatin1String("zqKitOutPutImage"))
        item->controlType = QStringLiteral("ZqKitCheckBox");
    // The tool's description gives the start value; a switch holds "1" or "0" whatever form
    // ("1", "0:No") the description writes it in.
    const QString described = param.value(QStringLiteral("default_value")).trimmed();
    // The part before the first colon decides: "1:Yes" and "1" give "1", while "0:No", "true" and
    // an empty text all give "0". A switch therefore always has a value, unlike other controls,
    // which stay unset when no default is described.
    if (item->controlType == QLatin1String("ZqKitCheckBox")) {
        const QString state = described.section(QLatin1Char(':'), 0, 0);
        item->defaultValue = state == QLatin1String("1") ? state : QStringLiteral("0");
        item->value = item->defaultValue;
    } else if (!described.isEmpty()) {
        item->defaultValue = described;
        item->value = described;
    }
    // The remaining keys, such as type_enum and is_complex, are kept together in one map under
    // "zqKitInputs", so the original description stays available from the item.
    QVariantMap extra;
    for (auto it = param.constBegin(); it != param.constEnd(); ++it)
        if (it.key() != QLatin1String("id") && it.key() != QLatin1String("name"))
            extra.insert(it.key(), it.value());
    if (!extra.isEmpty())
        item->attributes.insert(QStringLiteral("zqKitInputs"), extra);
    return item;
}

// Turns one kit row into an item that the caller owns, or null when controlType does not know the
// row's control. All texts are copied, so the item does not depend on the row's buffers.
_tagVXPropertyItem *VXZqKitUtils::parseItemAttributes(const zqPropertyItem &row)
{
    const QString key = controlType(text(row.ctrlType));
    if (key.isEmpty())
        return nullptr;
    auto *item = new _tagVXPropertyItem;
    item->id = text(row.id);
    item->displayName = text(row.dispName);
    item->controlType = key;
    item->visible = row.visible != 0;
    // A hidden row differs in both fields: visible false and level 2, against visible true and
    // level 1.
    item->showLevel = item->visible ? 1 : 2;
    item->toolTip = text(row.tips);
    item->stringList = text(row.usrData);
    item->flags = text(row.father);
    item->defaultValue = text(row.defaultVal);
    item->value = item->defaultValue;
    const QString condition = text(row.condition);
    _tagVXPropertyTriggerCondition group;
    // The trigger is added only when the whole parse reports success; otherwise the item stays
    // without a condition, and anything already parsed is dropped with the local group.
    if (!condition.isEmpty() && parseTriggers(condition, &group.conditions, QStringLiteral(":"))) {
        group.mode = 1;
        item->triggers.addCondition(group);
    }
    // Limits stay text, and an empty one adds no attribute, so a reader can tell a limit that was
    // not given from one of "0".
    const QPair<const char *, const char *> extras[] = {
        {"Minimum", row.min}, {"Maximum", row.max}, {"Step", row.step}, {"Limit", row.limit}, {"moType", row.moType}};
    for (const auto &e : extras) {
        const QString value = text(e.second);
        if (!value.isEmpty())
            item->attributes.insert(QLatin1String(e.first), value);
    }
    if (key == QLatin1String("TextEdit") || key == QLatin1String("ColorRange"))
        item->attributes.insert(QStringLiteral("Layout"), QStringLiteral("VLayout"));
    return item;
}

// Translates the kit's control name into the property editor's. The match is exact and
// case-sensitive, and an unknown name gives an empty string, which makes parseItemAttributes drop
// the row. A new kit control therefore needs an entry here to appear.
QString VXZqKitUtils::controlType(const QString &kitControlType)
{
    static const QMap<QString, QString> keys{
        {QStringLiteral("zqSpinBox"), QStringLiteral("SpinBox")},
        {QStringLiteral("zqDSpinBox"), QStringLiteral("DoubleSpinBox")},
        {QStringLiteral("zqComboBox"), QStringLiteral("ComboBox")},
        {QStringLiteral("zqLineEdit"), QStringLiteral("LineEdit")},
        {QStringLiteral("zqLineEditPath"), QStringLiteral("TextEdit")},
        {QStringLiteral("zqMinMax"), QStringLiteral("RangeBox")},
        {QStringLiteral("zqDMinMax"), QStringLiteral("DoubleRangeBox")},
        {QStringLiteral("zqPoint"), QStringLiteral("Point")},
        {QStringLiteral("zqColorRangeParams"), QStringLiteral("ColorRange")},
        {QStringLiteral("zqLine"), QStringLiteral("Line")},
        {QStringLiteral("zqPoint2i"), QStringLiteral("Point")},
        {QStringLiteral("zqRectangleBox"), QStringLiteral("ZqRectangleBox")},
        {QStringLiteral("zqKsize"), QStringLiteral("Size")},
        {QStringLiteral("zqToggle"), QStringLiteral("ToggleButton")},
        {QStringLiteral("zqModel"), QStringLiteral("ZqKitModel")},
        {QStringLiteral("zqSendTC"), QStringLiteral("ZqKitSendTC")},
    };
    const QString key = keys.value(kitControlType);
    if (key.isEmpty())
        qCDebug(lcVision) << "***###*** ZqKitCtrlType:" << kitControlType;
    return key;
}

// The checks run from top to bottom and the first match wins, so the named types come before
// type_enum: an input of type "ZQ_IMAGE_INFO" with type_enum "zqBool" gets the input edit, not the
// check box.
QString VXZqKitUtils::inputControlType(const QString &type, const QString &typeEnum)
{
    if (type == QLatin1String("ZQ_IMAGE_INFO"))
        return QStringLiteral("ZqKitInputEdit");
    if (type == QLatin1String("zqBenchMarkRslts"))
        return QStringLiteral("ZqKitBenchMarkToggle");
    if (type == QLatin1String("zqLocatorContext"))
        return QStringLiteral("ZqKitLocatorContext");
    // Yes/no inputs are switches: a binding menu offers them nothing to bind.
    if (typeEnum == QLatin1String("zqKitOutPut") || typeEnum == QLatin1String("zqBool")
        || type == QLatin1String("bool"))
        return QStringLiteral("ZqKitCheckBox");
    if (typeEnum == QLatin1String("zqKitTmpl"))
        return QStringLiteral("ZqKitTmpl");
    // Unlike controlType, an unknown type is not dropped: it falls back to the general input edit,
    // and the log line shows which types took this path.
    qCDebug(lcVision) << "***###*** ZqKitInputType:" << type << "ZqKitInputEdit";
    return QStringLiteral("ZqKitInputEdit");
}
