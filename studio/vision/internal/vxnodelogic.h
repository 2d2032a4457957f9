#pragma once

// The logic a condition, branch or loop node keeps in its "conditions" parameter, as compact
// JSON with sorted members. Reading rejects text that is no JSON object and leaves the
// record as it was.

#include "studio_vision_global.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct STUDIO_VISION_TEST_EXPORT VXConditionCompare
{
    QString id;
    QString name;
    QString type;
    QString leftDepValue;
    QString op;
    QString rightDepType;
    QString rightDepValue;
};

struct STUDIO_VISION_TEST_EXPORT VXConditionLogic
{
    QString id;
    QString name;
    QString op;
    QStringList depIds;
};

struct STUDIO_VISION_TEST_EXPORT VXNodeLogic
{
    // Condition node.
    QVector<VXConditionCompare> compares;
    QVector<VXConditionLogic> logics;
    // Branch node: the entry of the enclosing condition that selects it.
    QString branchId;
    QString branchName;
    // Loop node.
    int counter = 0;
    int timer = 0;
    QString loopCondition;

    QString conditionJson() const;
    QString branchJson() const;
    QString loopJson() const;
    bool readCondition(const QString &json);
    bool readBranch(const QString &json);
    bool readLoop(const QString &json);

    // Where the JSON lives in a node's values.
    static QString pageId() { return QStringLiteral("ID_Page_Setting"); }
    static QString groupId() { return QStringLiteral("zqKitInputs"); }
    static QString paramId() { return QStringLiteral("conditions"); }
};
