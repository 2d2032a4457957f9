#pragma once
#include "studio_training_global.h"

#include <QList>
#include <QString>

struct LabelColorEntry
{
    QString desc;
    QString color;
    bool used = false;
    int useCount = 0;
};

// The palette new labels take their colours from, read once from "labelcolor.xml".
class STUDIO_TRAINING_TEST_EXPORT LabelColorConfig
{
public:
    static LabelColorConfig *instance();

    // Free colours in file order; when none is free the cycle starts again.
    QString nextColor();
    // Remaining count; never below 0.
    int releaseColor(const QString &color);
    void markUsed(const QString &color);
    QList<LabelColorEntry> entries() const { return m_entries; }

    static QList<LabelColorEntry> readPalette(const QByteArray &xml);
    // For tests and a reloaded palette file.
    void setEntries(const QList<LabelColorEntry> &entries) { m_entries = entries; }

private:
    LabelColorConfig();
    QList<LabelColorEntry> m_entries;
};
