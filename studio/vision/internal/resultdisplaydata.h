#pragma once

// One row of the result display tree: a workflow or one of its nodes.

#include <QMetaType>
#include <QString>
#include <QVariant>

struct ResultDisplayData
{
    QString kind; // "WORKFLOW" or "NODE"
    QString id;
    QString text;
    QVariant value;
    bool checkable = true;
    bool container = false;
};
Q_DECLARE_METATYPE(ResultDisplayData)
