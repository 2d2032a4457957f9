#pragma once
#include "studio_training_global.h"

#include "trainroilabelstore.h"

// The undo history of the label rows of the image shown: one snapshot per change of the
// number of shapes, in step with the ROI kit's own history, so undo and redo bring the labels
// back with the shapes.
class STUDIO_TRAINING_TEST_EXPORT RoiLabelHistory
{
public:
    using Snapshot = TrainRoiLabelStore::Snapshot;
    using History = TrainRoiLabelStore::History;

    // One empty snapshot, current.
    void reset();
    // Nothing at all (a page without label rows).
    void clear();
    void assign(int index, const History &history);

    const History &snapshots() const { return m_history; }
    int index() const { return m_index; }
    // The current snapshot, or an empty one when there is none.
    Snapshot current() const;

    // Drops the redo steps, appends the snapshot and makes it current.
    void push(const Snapshot &snapshot);
    bool undo();
    bool redo();
    // In every snapshot, so undo and redo keep the label.
    void setText(const QString &uuid, const QString &text);

    // Entries numbered 1, 2, ... in order.
    static void renumber(Snapshot &snapshot);
    // Removes the first entry with the uuid; false when there is none.
    static bool removeFirst(Snapshot &snapshot, const QString &uuid);

private:
    History m_history;
    int m_index = -1;
};
