#pragma once

#include "studio_device_global.h"

#include "vxindexedtags.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

class ConfigLib;

// A device's three answer lists: the current values, the ranges (the "original" answers)
// and the defaults (the "third" ones). Pages read them for every item they bind, so each
// getter is one lookup in an indexed list.
class STUDIO_DEVICE_EXPORT VXDeviceValues
{
public:
    QByteArray getValue(const QString &cmd, bool base64 = false) const;
    QString getValueString(const QString &cmd, bool base64 = false) const;
    QByteArray getOriginalValue(const QString &cmd, bool base64 = false) const;
    QString getOriginalValueString(const QString &cmd, bool base64 = false) const;
    QByteArray getThirdValue(const QString &cmd, bool base64 = false) const;
    QString getThirdValueString(const QString &cmd, bool base64 = false) const;
    // Range, default and value of one command; a library that holds it gives the value.
    bool getCmdValues(const QString &cmd, QString &range, QString &def, QString &value,
                      ConfigLib *lib = nullptr) const;
    // The same texts where they stand, for callers that read thousands of them: null where
    // there is none. Valid until the lists change; a library's value is held in ownValue.
    struct CmdTexts
    {
        const QString *range = nullptr;
        const QString *def = nullptr;
        const QString *value = nullptr;
        QString ownValue;

        CmdTexts() = default;
        CmdTexts(const CmdTexts &) = delete;
        CmdTexts &operator=(const CmdTexts &) = delete;
    };
    bool cmdTexts(const QString &cmd, CmdTexts &out, ConfigLib *lib = nullptr) const;
    bool updateTagValue(const QString &cmd, const QByteArray &data);
    bool isCmdSupported(const QString &cmd) const;
    // The device acknowledged the command in one of its lists (an enquiry answer says it
    // does not know it).
    bool isCmdAnswered(const QString &cmd) const;

    const TagList &currentTags() const { return m_current; }
    const TagList &rangeTags() const { return m_range; }
    const TagList &defaultTags() const { return m_default; }
    void setTagLists(const TagList &current, const TagList &range, const TagList &def);

    // The lists themselves, for the synchronisation that fills them.
    VXIndexedTags &current() { return m_current; }
    VXIndexedTags &range() { return m_range; }
    VXIndexedTags &defaults() { return m_default; }
    const VXIndexedTags &current() const { return m_current; }
    const VXIndexedTags &range() const { return m_range; }
    const VXIndexedTags &defaults() const { return m_default; }

private:
    // Where a command's acknowledged answer stands in each list; null where a list lacks it.
    struct Answers
    {
        const QString *range = nullptr;
        const QString *def = nullptr;
        const QString *current = nullptr;
    };
    struct Stamp
    {
        quint64 range = 0, def = 0, current = 0;
        bool operator==(const Stamp &o) const
        {
            return range == o.range && def == o.def && current == o.current;
        }
    };
    // Rebuilt on first use after any of the lists changed.
    const Answers *answersOf(const QString &cmd) const;

    VXIndexedTags m_current;
    VXIndexedTags m_range;
    VXIndexedTags m_default;
    mutable QMutex m_answersLock;
    mutable QHash<QString, Answers> m_answers;
    mutable Stamp m_answersStamp;
    mutable QAtomicInt m_answersValid;
};
