#pragma once

#include "vxdatastreamtypes.h"

#include <QHash>

// An answer list with a lookup by command. Pages bind thousands of items against lists of
// thousands of commands, so the getters cannot walk the list for every one.
//
// The list changes only through assign(), update(), setData() and edit(), which keep the
// lookup in step; everything else sees it read-only. Of several sub-tags that make the same
// command the first in list order wins, which is also the one the updates write to.
class VXIndexedTags
{
public:
    operator const TagList &() const { return m_list; }
    const TagList &list() const { return m_list; }
    TagList::const_iterator begin() const { return m_list.cbegin(); }
    TagList::const_iterator end() const { return m_list.cend(); }
    bool isEmpty() const { return m_list.isEmpty(); }

    void assign(const TagList &list);
    void clear() { assign(TagList()); }
    // VXUpdateTags on the list.
    bool update(const QString &cmd, const QByteArray &value);
    // Replaces the data of the command's sub-tag as it stands; false when there is none.
    bool setData(const QString &cmd, const QByteArray &data);

    // The stored data (status byte included) of a six-letter command, one leading "@" or
    // "#" ignored; null when the list lacks it.
    const QByteArray *data(const QString &cmd) const;
    // The value of an acknowledged command as text (status byte dropped); false when the
    // list lacks it or the device refused it. Decoded once when stored: pages ask for
    // thousands of these, most of them texts that never change.
    bool ackedText(const QString &cmd, QString &text) const;
    // VXCheckTagsExists on the list: the tag (three letters) or the command is there.
    bool contains(const QString &cmd) const;
    // Changes with every change of the list or its lookup; the texts ackedTexts() handed out
    // stay where they are until then.
    quint64 generation() const { return m_generation; }
    // Calls f(command, text) for each acknowledged command, its text as ackedText() gives it.
    template<typename F>
    void forEachAckedText(F f) const
    {
        for (auto it = m_commands.constBegin(); it != m_commands.constEnd(); ++it) {
            if (it->acked)
                f(it.key(), &it->text);
        }
    }

    // Write access for whole-list operations; the lookup is rebuilt when the editor goes.
    class Editor
    {
    public:
        explicit Editor(VXIndexedTags &tags) : m_tags(tags) {}
        Editor(const Editor &) = delete;
        Editor &operator=(const Editor &) = delete;
        ~Editor() { m_tags.rebuild(); }
        TagList &operator*() { return m_tags.m_list; }
        TagList *operator->() { return &m_tags.m_list; }

    private:
        VXIndexedTags &m_tags;
    };
    Editor edit() { return Editor(*this); }

private:
    struct Position
    {
        int entry;
        int subTag;
        QString text; // the data as text without its status byte, when acked
        bool acked;
    };
    Position positionOf(int entry, int subTag) const;
    const Position *lookup(const QString &cmd) const;
    void rebuild();
    const Position *find(const QString &key) const;

    TagList m_list;
    QHash<QString, Position> m_commands; // tag + sub-tag name → first such sub-tag
    QHash<QString, int> m_tags; // tag → first entry with it
    quint64 m_generation = 0;
};
