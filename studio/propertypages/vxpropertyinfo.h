#pragma once

#include "studio_propertypages_global.h"

// Page sets: the in-memory form of a device model's page XML, its reader and the small
// text grammars page files use (option lists, triggers, range lists).

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QDomDocument;
class QDomElement;
class QDomNode;

struct STUDIO_PROPERTYPAGES_TEST_EXPORT VXFeatureInfo
{
    QString name;
    QString value;
    QVariant text;
};
Q_DECLARE_METATYPE(VXFeatureInfo)
Q_DECLARE_TYPEINFO(VXFeatureInfo, Q_MOVABLE_TYPE);

struct STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyTrigger
{
    QString link;
    QString value;
    int flag = 0;
};

struct STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyTriggerCondition
{
    quint8 mode = 0;
    QVector<_tagVXPropertyTrigger> conditions;
};

struct STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyTriggers
{
    QList<_tagVXPropertyTriggerCondition> conditions;
    QMap<QString, bool> linkSet;
    QStringList links;

    void addCondition(const _tagVXPropertyTriggerCondition &condition);
    bool isEmpty() const { return conditions.isEmpty(); }
};

struct STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyItem
{
    QString id;
    QString displayName;
    QString controlType;
    QString returnType;
    QString stringList;
    QString stringListHide;
    QString flags;
    QString toolTip;
    QString userData;
    QString limit;
    QMap<QString, QVariant> attributes;
    QMap<QString, QVariant> elements;
    _tagVXPropertyTriggers triggers;
    int showLevel = 1;
    bool visible = true;
    QVariant defaultValue;
    QVariant value;
    int reboot = 0;

    QVariant attribute(const QString &name) const;
    bool setAttribute(const QString &name, const QString &text);
    bool setElementValue(const QString &name, const QVariantList &list);
    QString optionText(const QString &value) const;
    QStringList triggerLinks() const { return triggers.links; }
    bool isVisibleByTriggers(const QMap<QString, QVariant> &values) const;
    // Items carrying a "Password" attribute hold secrets: never log or show their value.
    bool isSecret() const;
};

struct STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyGroup
{
    QString id;
    QString displayName;
    QVector<_tagVXPropertyItem *> items;
    QMap<QString, QVariant> attributes;
    QMap<QString, QVariant> elements;
    _tagVXPropertyTriggers triggers;
    int showLevel = 1;
    bool visible = true;
    bool expand = true;
    bool expandSet = false;
    QString layout;
    QString styleSheet;
    QString userData;
    bool subPropertyWidget = false;

    _tagVXPropertyGroup() = default;
    _tagVXPropertyGroup(const _tagVXPropertyGroup &) = delete;
    _tagVXPropertyGroup &operator=(const _tagVXPropertyGroup &) = delete;
    ~_tagVXPropertyGroup();

    QStringList removeItems(const QStringList &ids, const QStringList &controlTypes);
    QStringList triggerLinks() const { return triggers.links; }
    bool isVisibleByTriggers(const QMap<QString, QVariant> &values) const;
};

struct STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyPage
{
    QString id;
    QString displayName;
    QVector<_tagVXPropertyGroup *> groups;
    QMap<QString, QVariant> attributes;
    QString styleSheet;
    QString userData;

    _tagVXPropertyPage() = default;
    _tagVXPropertyPage(const _tagVXPropertyPage &) = delete;
    _tagVXPropertyPage &operator=(const _tagVXPropertyPage &) = delete;
    ~_tagVXPropertyPage();

    _tagVXPropertyItem *findPropertyInfo(const QString &itemId, const QString &groupId = QString()) const;
    QList<_tagVXPropertyItem *> findItemsOfType(const QString &controlType,
                                                const QString &groupId = QString()) const;
    bool hasTriggerOn(const QString &id) const;
};

struct STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyInfo
{
    QString method;
    QVector<_tagVXPropertyPage *> pages;
    QStringList buttons;

    _tagVXPropertyInfo() = default;
    _tagVXPropertyInfo(const _tagVXPropertyInfo &) = delete;
    _tagVXPropertyInfo &operator=(const _tagVXPropertyInfo &) = delete;
    ~_tagVXPropertyInfo();

    _tagVXPropertyPage *page(const QString &pageId) const;
    _tagVXPropertyGroup *group(const QString &pageId, const QString &groupId) const;
    _tagVXPropertyGroup *findGroup(const QString &groupId, const QString &pageId = QString()) const;
    _tagVXPropertyItem *findPropertyInfo(const QString &itemId, const QString &groupId = QString(),
                                         const QString &pageId = QString()) const;
    QList<_tagVXPropertyItem *> findItemsOfType(const QString &controlType,
                                                const QString &groupId = QString(),
                                                const QString &pageId = QString()) const;
    _tagVXPropertyPage *pageOfItem(const QString &itemId) const;
    bool isCoveredBy(const QStringList &ids) const;
    QStringList removeItems(const QStringList &ids, const QStringList &controlTypes);
    bool setButtons(QStringList buttons);
    bool mergePages(QVector<_tagVXPropertyPage *> &incoming);
};

// Reader. Errors come back as "file:line:column: message" when asked for; results stay
// null or empty as without the out-parameter.
STUDIO_PROPERTYPAGES_EXPORT _tagVXPropertyInfo *readPropertyFile(
    const QString &path, const QStringList &pageFilter = QStringList(), QString *error = nullptr);
STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyInfo *readPropertyDocument(
    const QDomDocument &doc, const QStringList &pageFilter = QStringList());
STUDIO_PROPERTYPAGES_EXPORT QList<QPair<QString, _tagVXPropertyInfo *>> readPropertyPages(
    const QString &path, QString *error = nullptr);
STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyPage *readPropertyPage(const QDomNode &node);
STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyGroup *readPropertyGroup(const QDomNode &node);
STUDIO_PROPERTYPAGES_TEST_EXPORT _tagVXPropertyItem *readPropertyItem(const QDomNode &node);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool loadDomDocument(
    const QString &path, QDomDocument *doc, QString *error = nullptr);
// The same guarded parse on text already in memory; name is used in the error text.
STUDIO_PROPERTYPAGES_TEST_EXPORT bool loadDomDocumentFromData(
    const QByteArray &data, const QString &name, QDomDocument *doc, QString *error = nullptr);

// Option texts of "StringList" child elements go through the translation table unless
// this is switched off (tools that show page files as written).
STUDIO_PROPERTYPAGES_TEST_EXPORT void setPropertyReaderTranslates(bool on);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool propertyReaderTranslates();

// Grammars.
STUDIO_PROPERTYPAGES_EXPORT bool parseStringList(const QString &text, QVariantList *out);
// One lookup in an option list without building it: true and the display text when an
// entry parseStringList would give has the value.
STUDIO_PROPERTYPAGES_EXPORT bool findStringListText(
    const QString &text, const QString &value, QString *display);
STUDIO_PROPERTYPAGES_EXPORT bool parseTriggers(const QString &text,
    QVector<_tagVXPropertyTrigger> *out, const QString &separator = QStringLiteral(";"));

using VXValuePairs = QList<QPair<QVariant, QVariant>>;
STUDIO_PROPERTYPAGES_EXPORT bool parseRangeSpec(
    const QString &text, VXValuePairs *ranges, VXValuePairs *pairs);
STUDIO_PROPERTYPAGES_EXPORT bool parseValuePairs(const QString &text, VXValuePairs *out);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool expandRanges(const VXValuePairs &ranges, QList<qulonglong> *out);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool expandRangesToText(const VXValuePairs &ranges, QStringList *out);
STUDIO_PROPERTYPAGES_EXPORT bool parseRangeList(const QString &text, QStringList *out);
// The values a "Limit" text permits, as texts, in its order: the part before the first "_"
// split at "|"; "a-b" of two integers stands for every integer from a to b, an entry without
// "-" (numeric or not) for itself, an entry with more "-" for nothing. Empty entries and an
// empty text give nothing; a range over the page cap is left out.
STUDIO_PROPERTYPAGES_EXPORT QStringList parseLimitValues(const QString &text);
// The options a reader's range answer names with labels, in its order: "0:7|1:8", or the
// part after "_" as in "0-1_0:7|1:8"; "Off:0" reads as "0:Off". Empty when it labels none.
STUDIO_PROPERTYPAGES_EXPORT QVariantList readerLabelledOptions(const QString &text);
// The names the reader controls use for the option-list and "Limit" grammars above.
inline bool parseOptionList(const QString &text, VXValuePairs *out) { return parseValuePairs(text, out); }
inline bool parseLimitRanges(const QString &text, VXValuePairs *ranges, VXValuePairs *options)
{
    return parseRangeSpec(text, ranges, options);
}
// Whether the values parseRangeList expands the text to admit the value; an empty
// expansion admits every value.
STUDIO_PROPERTYPAGES_TEST_EXPORT bool rangeListAllows(const QString &text, const QString &value);

STUDIO_PROPERTYPAGES_EXPORT bool evaluateTriggers(
    const QList<_tagVXPropertyTriggerCondition> &triggers, const QMap<QString, QVariant> &values);
STUDIO_PROPERTYPAGES_TEST_EXPORT bool evaluateTriggerConditions(
    const QVector<_tagVXPropertyTrigger> &conditions, const QMap<QString, QVariant> &values,
    int mode);

// Caps on what one page text may make us allocate.
namespace VXPageLimits {
constexpr qint64 maxRangeValues = 65536;   // one "a-b" range
constexpr int maxEntriesPerCall = 65536;   // entries one grammar call adds
constexpr qint64 maxDocumentBytes = 16 * 1024 * 1024;
constexpr int maxDepth = 256;
} // namespace VXPageLimits
