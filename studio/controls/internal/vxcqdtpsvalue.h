#pragma once

// The grading value: hex of a JSON object of sections, read into flattened keys and the
// document's shape, and written back in that shape from the controls' texts.

#include "studio_controls_global.h"

#include <QList>
#include <QMap>
#include <QString>

struct cJSON;

struct STUDIO_CONTROLS_TEST_EXPORT _tagCQDTPSNode
{
    enum Kind { Number, String, Object, Other };
    Kind kind = Other;
    QString name;
    QString key;
    QList<_tagCQDTPSNode> children;
};

struct STUDIO_CONTROLS_TEST_EXPORT _tagCQDTPSValue
{
    QMap<QString, QString> values;
    QList<_tagCQDTPSNode> nodes;

    // Hex of JSON, either letter case, other characters skipped; false leaves it unchanged.
    bool parse(const QString &text);
    bool isEmpty() const { return nodes.isEmpty(); }
};

STUDIO_CONTROLS_TEST_EXPORT bool isCQDTPSValueEqual(const QString &a, const QString &b);

// The JSON members of the nodes, values taken from the controls' texts. A number member
// whose text is a JSON number literal keeps that text; "int" items write the integer. A
// control holding the same number as asRead's text writes asRead's text (a spin box shows
// 3.50 as 3.5, and the untouched page must not read as changed).
STUDIO_CONTROLS_TEST_EXPORT void writeCQDTPSNodes(cJSON *object, const QList<_tagCQDTPSNode> &nodes,
                                             const QMap<QString, QString> &controlValues,
                                             const QMap<QString, QString> &returnTypes,
                                             const QMap<QString, QString> &asRead = {});
// Upper-case hex of the compact JSON of the nodes.
STUDIO_CONTROLS_TEST_EXPORT QString buildCQDTPSValue(const QList<_tagCQDTPSNode> &nodes,
                                                const QMap<QString, QString> &controlValues,
                                                const QMap<QString, QString> &returnTypes,
                                                const QMap<QString, QString> &asRead = {});
