#pragma once
#include "studio_graphics_global.h"

// The registry of result-mark types: type name to creator and deleter. Marks are never made by
// name anywhere else: a mark kit turns each VXMarkInfo into a mark through createMark, parses
// it and keeps it until it clears its marks.
//
// Registration: "text" and "string" come from registerDefaultMarks at library start-up. Marks
// of other libraries register from a registerXxxMarks() function of their library that the
// start-up's mark hook calls after registerDefaultMarks (the barcode image view's
// registerBarcodeMarks, the vision image's registerVisionMarks).

#include "vxdeletecontrol.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QObject;
class VXMarkBase;

using VXMarkCreatorFunc = VXMarkBase *(*)(QObject *parent);
using VXMarkDeleterFunc = void (*)(QObject *mark);

class STUDIO_GRAPHICS_EXPORT VXMarkCreator
{
public:
    struct Entry
    {
        QString name;
        VXMarkCreatorFunc creator = nullptr;
        VXMarkDeleterFunc deleter = nullptr;
    };

    // Made on first use, which may be a static initialiser before main.
    static VXMarkCreator *instance();
    static void destroyInstance();
    virtual ~VXMarkCreator();

    // False for a null name; a name registered already keeps its first entry (still true).
    bool registerCreator(const QString &name, VXMarkCreatorFunc creator, VXMarkDeleterFunc deleter);
    // A new mark of that type with its object name and state, not parsed yet; null for a null
    // or unknown type or a creator that gives nothing.
    static VXMarkBase *createMark(const QString &type, const QString &objectName, int state, QObject *parent);
    static void registerDefaultMarks();

    const Entry *entry(const QString &name) const { return m_entries.value(name, nullptr); }
    bool contains(const QString &name) const { return m_entries.contains(name); }
    int count() const { return m_entries.size(); }
    QStringList names() const { return m_entries.keys(); }

private:
    QMap<QString, Entry *> m_entries;
};

// The mark kits' companion; fetched before each createMark, it holds nothing.
class STUDIO_GRAPHICS_EXPORT VXMarksMnt
{
public:
    static VXMarksMnt *instance();
    static void destroyInstance();
    virtual ~VXMarksMnt() = default;
};

template<class T> STUDIO_GRAPHICS_TEST_EXPORT VXMarkBase *vxCreateMark(QObject *parent)
{
    return new T(parent);
}
