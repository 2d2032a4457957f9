/*
 * Keeps the undo history as a list of whole snapshots with m_index on the current one, so undo and
 * redo only move the index.
 */
#include "roilabelhistory.h"

// One empty snapshot at index 0: a valid start with nothing to undo, whereas clear() leaves no
// snapshot and index -1.
void RoiLabelHistory::reset()
{
    m_history = History{Snapshot()};
    m_index = 0;
}

void RoiLabelHistory::clear()
{
    m_history.clear();
    m_index = -1;
}

void RoiLabelHistory::assign(int index, const History &history)
{
    m_history = history;
    m_index = index;
    // A stored position outside its history (a damaged label file) would break undo.
    if (m_history.isEmpty() || m_index < 0 || m_index >= m_history.size())
        reset();
}

RoiLabelHistory::Snapshot RoiLabelHistory::current() const
{
    if (m_index < 0 || m_index >= m_history.size())
        return Snapshot();
    return m_history.at(m_index);
}

void RoiLabelHistory::push(const Snapshot &snapshot)
{
    // Drops what could be redone: with 4 snapshots and index 1, the last two go and the new one
    // lands at index 2.
    while (m_history.size() > m_index + 1)
        m_history.removeLast();
    m_history.append(snapshot);
    m_index = m_history.size() - 1;
}

bool RoiLabelHistory::undo()
{
    if (m_index <= 0)
        return false;
    --m_index;
    return true;
}

bool RoiLabelHistory::redo()
{
    if (m_index < 0 || m_index >= m_history.size() - 1)
        return false;
    ++m_index;
    return true;
}

// Changes the label in all snapshots, so a later undo does not bring the old text back.
void RoiLabelHistory::setText(const QString &uuid, const QString &text)
{
    for (Snapshot &snapshot : m_history) {
        for (RoiLabelInfo &entry : snapshot) {
            if (entry.uuid == uuid)
                entry.label = text;
        }
    }
}

void RoiLabelHistory::renumber(Snapshot &snapshot)
{
    for (int i = 0; i < snapshot.size(); ++i)
        snapshot[i].index = i + 1;
}

bool RoiLabelHistory::removeFirst(Snapshot &snapshot, const QString &uuid)
{
    for (int i = 0; i < snapshot.size(); ++i) {
        if (snapshot.at(i).uuid == uuid) {
            snapshot.removeAt(i);
            return true;
        }
    }
    return false;
}
