#pragma once

#include "studio_device_global.h"

#include "vxindexedtags.h"

#include <QByteArray>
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
    bool updateTagValue(const QString &cmd, const QByteArray &data);
    bool isCmdSupported(const QString &cmd) const;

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
    VXIndexedTags m_current;
    VXIndexedTags m_range;
    VXIndexedTags m_default;
};
