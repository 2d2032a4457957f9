#pragma once
#include "studio_workflow_global.h"

// One entry a tool input can be bound to: an earlier node's output, the camera image,
// nothing ("NULL"), or the custom literal ("FIXED"); an entry with children is a submenu.
// A list belongs to whoever built it and is freed with deleteAll.

#include <QList>
#include <QString>

struct STUDIO_WORKFLOW_TEST_EXPORT ZqKitInputItem
{
    QString id;
    QString text;
    QString type;
    QList<ZqKitInputItem *> children;

    // Frees the entries of the list and, recursively, their children; the list ends empty.
    static void deleteAll(QList<ZqKitInputItem *> &list);
};
