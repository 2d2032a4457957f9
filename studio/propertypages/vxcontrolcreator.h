#pragma once

#include "studio_propertypages_global.h"

// The registry of control types: type key to creator, deleter and return type. Controls of
// other libraries register from static initialisers; the built-in table follows at start-up.

#include "vxdeletecontrol.h"

#include <QMap>
#include <QString>

class QObject;
class VXControlBase;

using VXControlCreatorFunc = VXControlBase *(*)(QObject *parent);
using VXControlDeleterFunc = void (*)(QObject *control);

class STUDIO_PROPERTYPAGES_EXPORT VXControlCreator
{
public:
    struct Entry
    {
        QString type;
        QString returnType;
        VXControlCreatorFunc creator = nullptr;
        VXControlDeleterFunc deleter = nullptr;
        // A command control: it runs a device command from the page and holds no setting.
        bool command = false;
    };

    static VXControlCreator *instance();
    static void release();
    virtual ~VXControlCreator();

    // A null key is refused; a key registered already keeps its first entry (still true).
    bool registerControl(const QString &type, VXControlCreatorFunc creator, VXControlDeleterFunc deleter,
                         const QString &returnType);
    // A command control (return type ""): its page item's command is no setting.
    bool registerCommandControl(const QString &type, VXControlCreatorFunc creator);
    const Entry *entry(const QString &type) const { return m_entries.value(type, nullptr); }
    bool contains(const QString &type) const { return m_entries.contains(type); }
    int count() const { return m_entries.size(); }
    QStringList keys() const { return m_entries.keys(); }

private:
    QMap<QString, Entry *> m_entries;
};

class STUDIO_PROPERTYPAGES_EXPORT VXControlsMnt
{
public:
    static VXControlsMnt *instance();
    static void release();
    virtual ~VXControlsMnt() = default;

    void registerDefaultControls();
    VXControlBase *createControl(const QString &type, QObject *parent);
    QString returnType(const QString &type) const;
    bool isCommandControl(const QString &type) const;
};

// Registers a control class from a static initialiser:
//   VX_REGISTER_CONTROL(MyControl, "KEY", "int")
template<class T> STUDIO_PROPERTYPAGES_TEST_EXPORT VXControlBase *vxCreateControl(QObject *parent)
{
    return new T(parent);
}
#define VX_REGISTER_CONTROL(Class, key, returnType)                                                   \
    static const bool vx_registered_##Class = VXControlCreator::instance()->registerControl(            \
        QStringLiteral(key), &vxCreateControl<Class>, &deleteControl, QStringLiteral(returnType))
