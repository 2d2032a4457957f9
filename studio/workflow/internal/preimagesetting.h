#pragma once
#include "studio_workflow_global.h"

// The pre-processing setting string of a reader or camera: the index and "ZI", the slot
// count and "ZS", then one entry per slot: method number, "ZF", strength and the method's
// two-letter code. Free slotCount hold "0ZF0AA".

#include <QString>
#include <QStringList>

struct STUDIO_WORKFLOW_TEST_EXPORT PreImageEntry
{
    QString methodText;
    QString strengthText;
};

// The two-letter code of a method number: 'A' + n / 26, then 'A' + n % 26.
STUDIO_WORKFLOW_TEST_EXPORT QString preImageMethodCode(int method);

// Cuts the text after "ZS" into entries: scanning back from the end, each "ZF" marks one
// entry, which begins right after the nearest letter before that "ZF" (or at the start).
STUDIO_WORKFLOW_TEST_EXPORT QStringList splitPreImageEntries(const QString &text);

// False without "ZI", or without "ZS" after it (the index is still taken then).
STUDIO_WORKFLOW_TEST_EXPORT bool parsePreImageSetting(const QString &setting, int *index,
    QStringList *methods, QStringList *strengths);

// The setting string; filler entries up to `slotCount`, none when the entries already fill them.
STUDIO_WORKFLOW_TEST_EXPORT QString buildPreImageSetting(int index, int slotCount,
    const QList<PreImageEntry> &entries);
