#pragma once

// One decoded device log record: the studio's local time of decoding, the level (-1 when the
// frame carries none) and the log line.

#include "studio_tools_global.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstddef>

struct stLogData
{
    QString time;
    int level = -1;
    QString data;

    // A list holds each record in a node of its own, and a burst of frames makes tens of
    // thousands of them: while a parser decodes, its nodes are cut from blocks it shares
    // out (LogRecordBlocks) instead of one heap call each. Any thread may delete any node.
    STUDIO_TOOLS_TEST_EXPORT static void *operator new(std::size_t size);
    STUDIO_TOOLS_TEST_EXPORT static void operator delete(void *node) noexcept;
    // A record built in place (a variant, a vector) takes no node.
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept {}
};

Q_DECLARE_METATYPE(stLogData)
Q_DECLARE_METATYPE(QList<stLogData>)
