/*
 * Keeps label texts paired with colour texts in an ordered list, which the annotation kit reaches
 * through the VXAnnotationLabels overrides.
 */
#pragma once
#include "studio_training_global.h"

#include "vxannotationlabels.h"

#include <QList>
#include <QPair>
#include <QString>

// The colour of every label of the open project, and its file "labelColorList".
class STUDIO_TRAINING_TEST_EXPORT TrainLabelColorList : public VXAnnotationLabels
{
public:
    struct Entry
    {
        QString text;
        QString color;
    };

    static TrainLabelColorList *instance();

    QString colorOf(const QString &label) override;
    void addLabel(const QString &oldLabel, const QString &newLabel) override;
    void updateLabels(const QSet<QString> &labels) override;

    void load();
    bool save() const;
    void clear() { m_entries.clear(); }
    // Returns a copy: label changes made later do not show in it, and editing it leaves this
    // object's list alone.
    QList<Entry> entries() const { return m_entries; }

    static QList<Entry> readEntries(const QString &text);

private:
    TrainLabelColorList() = default;
    QList<Entry> m_entries;
};
