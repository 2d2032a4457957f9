#pragma once

// What an AI OCR reader offers: its service units ("SOPQDB": the configuration template and
// the units a user adds) and its OCR types with their attributes ("SOPQAO"). Both travel as
// Base64 of JSON; member names are matched without regard to case, and numbers keep their
// text, so values go back to the reader as they came.

#include "studio_controls_global.h"

#include <QList>
#include <QMap>
#include <QString>

struct cJSON;

struct STUDIO_CONTROLS_TEST_EXPORT _tagOCRNode
{
    enum Kind { Number, String, Object };
    Kind kind = String;
    QString name;
    QString key;
    QList<_tagOCRNode> children;
};

struct STUDIO_CONTROLS_TEST_EXPORT _tagOCRTypeConfig
{
    QString typeName;
    QMap<QString, QString> values;
    QList<_tagOCRNode> nodes;

    bool readOcrTypeNode(const cJSON *object, bool valueDocument);
    bool decodeOcrValue(const QString &text);
    QString encodeOcrValue(const QString &typeName, const QMap<QString, QString> &controlValues,
                           const QMap<QString, QString> &returnTypes) const;
};

STUDIO_CONTROLS_TEST_EXPORT void writeUserConfig(cJSON *object, const QList<_tagOCRNode> &nodes,
                                            const QMap<QString, QString> &controlValues,
                                            const QMap<QString, QString> &returnTypes);
STUDIO_CONTROLS_TEST_EXPORT bool isOcrValueEqual(const QString &a, const QString &b);

struct STUDIO_CONTROLS_TEST_EXPORT _tagSOPUnit
{
    QString name;
    QString displayText;
    QString data;
    QString signature;
    QString globalData;
    int maxRepeats = 1;
};

struct STUDIO_CONTROLS_TEST_EXPORT _tagSOPGroup
{
    QString name;
    QList<_tagSOPUnit *> units;
    ~_tagSOPGroup() { qDeleteAll(units); }
};

struct STUDIO_CONTROLS_TEST_EXPORT _tagAIOCRConfig
{
    QList<_tagOCRTypeConfig *> types;
    QMap<QString, QString> values;
    QMap<QString, QString> typeCodes;
    QMap<QString, QString> keyCodes;
    QString typeKey = QStringLiteral("ocrtype");
    QList<_tagSOPGroup *> groups;
    int maxItems = 2;

    _tagAIOCRConfig();
    ~_tagAIOCRConfig();
    _tagAIOCRConfig(const _tagAIOCRConfig &) = delete;
    _tagAIOCRConfig &operator=(const _tagAIOCRConfig &) = delete;

    bool readServiceCatalogue(const QString &text);
    bool readOcrTypeCapability(const QString &text);
    _tagSOPUnit *findUnit(const QString &key) const;
    static QString unitSignature(const cJSON *array);
    QString typeCodeOf(const QString &typeName) const;
    QString typeNameOf(const QString &code) const;
    _tagOCRTypeConfig *findTypeConfig(const QString &typeName) const;
};

struct STUDIO_CONTROLS_TEST_EXPORT _tagSOPRow
{
    const _tagSOPUnit *unit = nullptr;
    QString typeText;
    QString name;
    // A stored entry of a unit the catalogue does not list: kept as it was, read-only.
    QByteArray keptEntry;
    QList<QByteArray> keptGlobals;
};

// The rows of a stored configuration; entries of units the catalogue does not list come
// back as kept rows whose type is unknownText.
STUDIO_CONTROLS_TEST_EXPORT QList<_tagSOPRow *> readSOPRows(const _tagAIOCRConfig &config, const QString &value,
                                                       const QString &unknownText);
// The configuration of the rows on the catalogue's template; false when the template
// cannot be used.
STUDIO_CONTROLS_TEST_EXPORT bool writeSOPValue(const _tagAIOCRConfig &config, const QList<_tagSOPRow *> &rows,
                                          QString *value);

namespace VXAIOCRText {
// JSON of a Base64 text read in the device's 8-bit code page; null when either fails.
STUDIO_CONTROLS_TEST_EXPORT cJSON *decodeDocument(const QString &text);
STUDIO_CONTROLS_TEST_EXPORT QString encodeDocument(const cJSON *root);
} // namespace VXAIOCRText
