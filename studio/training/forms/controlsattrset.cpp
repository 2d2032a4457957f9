/*
 * Loads the descriptions of the form controls from a JSON file and hands them out by id. parse()
 * walks the array and chooses a parse function by control type; that function checks the required
 * keys, then fills a ControlAttr. An entry that fails is dropped as a whole and the others stay.
 * If the file cannot be read the list remains empty, and lookups give default attributes.
 */
#include "controlsattrset.h"

#include "traininglogging.h"
#include "trainingfiles.h"
#include "vxconfig.h"
#include "vxi18nutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

double jsonDouble(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

// Tests presence only. A key with a value of the wrong type passes and is later read as empty,
// false or 0.
bool hasAll(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    for (const char *k : keys)
        if (!o.contains(QLatin1String(k)))
            return false;
    return true;
}

QString translateKey(const QJsonValue &v)
{
    // The file holds the keys without the leading '#', which the lookup needs.
    return VXI18nUtil::translate(QLatin1Char('#') + v.toString(), QString());
}

void common(const QJsonObject &o, ControlAttr *a)
{
    a->id = o.value(QLatin1String("Id")).toString();
    a->controlType = o.value(QLatin1String("ControlType")).toString();
    a->display = translateKey(o.value(QLatin1String("Display")));
}

// The keys are train types, matched later by defaultFor(). The last field is the double default,
// which stays 0.0 here. A DefaultValue that is not an object leaves the list empty.
void intDefaults(const QJsonObject &o, ControlAttr *a)
{
    const QJsonObject defaults = o.value(QLatin1String("DefaultValue")).toObject();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        a->defaultValues.append({it.key(), ControlAttr::jsonInt(it.value()), 0.0});
}

bool parseAugmentation(const QJsonObject &o, ControlAttr *a)
{
    if (!hasAll(o, {"CheckBoxName", "LineEditName", "Display", "DefaultChecked", "DefaultText"}))
        return false;
    common(o, a);
    a->checkBoxName = o.value(QLatin1String("CheckBoxName")).toString();
    a->lineEditName = o.value(QLatin1String("LineEditName")).toString();
    a->defaultChecked = o.value(QLatin1String("DefaultChecked")).toBool();
    a->defaultText = o.value(QLatin1String("DefaultText")).toString();
    return true;
}

bool parseLineEdit(const QJsonObject &o, ControlAttr *a)
{
    if (!hasAll(o, {"LineEditType", "ControlName", "Display", "DefaultValue"}))
        return false;
    common(o, a);
    a->controlName = o.value(QLatin1String("ControlName")).toString();
    a->lineEditType = o.value(QLatin1String("LineEditType")).toString();
    // Other types are kept too, but without range or defaults, and LineEditWidget accepts any text
    // for them.
    if (a->lineEditType == QLatin1String("int")) {
        if (!hasAll(o, {"MaxValue", "MinValue"}))
            return false;
        a->maxInt = ControlAttr::jsonInt(o.value(QLatin1String("MaxValue")));
        a->minInt = ControlAttr::jsonInt(o.value(QLatin1String("MinValue")));
        intDefaults(o, a);
    } else if (a->lineEditType == QLatin1String("double")) {
        // The attributes are already partly filled at this point; parse() discards them when false
        // is returned.
        if (!hasAll(o, {"MaxValue", "MinValue", "Precision"}))
            return false;
        a->maxDouble = jsonDouble(o.value(QLatin1String("MaxValue")));
        a->minDouble = jsonDouble(o.value(QLatin1String("MinValue")));
        a->precision = ControlAttr::jsonInt(o.value(QLatin1String("Precision")));
        const QJsonObject defaults = o.value(QLatin1String("DefaultValue")).toObject();
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            a->defaultValues.append({it.key(), 0, jsonDouble(it.value())});
    }
    return true;
}

bool parseComboBox(const QJsonObject &o, ControlAttr *a)
{
    if (!hasAll(o, {"ComboBoxItems", "ControlName", "Display", "DefaultValue"}))
        return false;
    common(o, a);
    a->controlName = o.value(QLatin1String("ControlName")).toString();
    const QJsonObject groups = o.value(QLatin1String("ComboBoxItems")).toObject();
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (!it.value().isObject())
            return false;
        const QJsonObject g = it.value().toObject();
        if (!hasAll(g, {"text", "value"}))
            return false;
        // Texts and values are paired by position: "Small|Large" with "1|2" gives Small = 1 and
        // Large = 2. The split comes after the translation, so each translation must keep the
        // number of '|' signs; a mismatch drops the whole control.
        const QStringList texts = translateKey(g.value(QLatin1String("text"))).split(QLatin1Char('|'));
        const QStringList values = g.value(QLatin1String("value")).toString().split(QLatin1Char('|'));
        if (texts.size() != values.size())
            return false;
        ComboBoxItemGroup group;
        group.key = it.key();
        for (int i = 0; i < texts.size(); ++i) {
            bool ok = false;
            // A value that is not a decimal int becomes 0, but its item stays, so the positions of
            // the others do not shift.
            const int v = values.at(i).toInt(&ok, 10);
            group.items.append({texts.at(i), ok ? v : 0});
        }
        a->comboBoxItems.append(group);
    }
    // For a combo box the default is the position of an item, not its value: ComboBoxWidget passes
    // it to setCurrentIndex().
    intDefaults(o, a);
    return true;
}

} // namespace

// The file is read at the first call, and the object is never deleted, so the pointer stays valid
// until the program ends.
ControlsAttrSet *ControlsAttrSet::instance()
{
    // A function-local static is created once, under the compiler's own lock.
    static ControlsAttrSet *set =
        new ControlsAttrSet(VXConfig::trainingSettingDir() + QStringLiteral("/controls.json"));
    return set;
}

ControlsAttrSet::ControlsAttrSet(const QString &path, QObject *parent)
    : QObject(parent)
{
    load(path);
}

void ControlsAttrSet::load(const QString &path)
{
    QString text;
    if (!TrainingFiles::readText(path, &text))
        return;
    qCDebug(lcTraining) << "jsonString=" << text.size() << "characters from" << path;
    m_attrs = parse(text.toUtf8());
}

QList<ControlAttr> ControlsAttrSet::parse(const QByteArray &text)
{
    // Broken JSON gives a null document whose array is empty, so the result is an empty list, as
    // it is for a top-level object.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    qCDebug(lcTraining) << "isnull =" << doc.isNull() << " isarray =" << doc.isArray();
    QList<ControlAttr> out;
    const QJsonArray array = doc.array();
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        if (!o.contains(QLatin1String("Id")) || !o.contains(QLatin1String("ControlType")))
            continue;
        const QString type = o.value(QLatin1String("ControlType")).toString();
        ControlAttr a;
        bool ok = false;
        if (type == QLatin1String("DataAugmentationParamWidget"))
            ok = parseAugmentation(o, &a);
        else if (type == QLatin1String("LineEdit"))
            ok = parseLineEdit(o, &a);
        else if (type == QLatin1String("ComboBox"))
            ok = parseComboBox(o, &a);
        if (ok)
            out.append(a);
    }
    return out;
}

// Returns a copy. With a duplicate id the first entry wins; an unknown id gives a default
// ControlAttr rather than an error.
ControlAttr ControlsAttrSet::controlAttr(const QString &id) const
{
    for (const ControlAttr &a : m_attrs)
        if (a.id == id)
            return a;
    return ControlAttr();
}
