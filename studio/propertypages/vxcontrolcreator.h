#pragma once

// Stand-in: the control registry and its manager as the application core needs them at
// start-up and shut-down. The property page framework replaces this file.

#include <QMap>
#include <QString>

#include <functional>

class QWidget;

class VXControlCreator
{
public:
    using Creator = std::function<QWidget *(QWidget *parent)>;
    using Deleter = std::function<void(QWidget *)>;
    struct Entry {
        Creator creator;
        Deleter deleter;
        QString returnType;
    };

    static VXControlCreator *instance();
    static void destroyInstance();
    virtual ~VXControlCreator() = default;

    // The first registration of a type key wins; later ones are refused.
    bool registerControl(const QString &typeKey, const Creator &creator, const Deleter &deleter,
                         const QString &returnType);
    bool contains(const QString &typeKey) const { return m_entries.contains(typeKey); }
    int count() const { return m_entries.size(); }

private:
    QMap<QString, Entry> m_entries;
};

class VXControlsMnt
{
public:
    static VXControlsMnt *instance();
    static void destroyInstance();
    static void release() { destroyInstance(); }
    virtual ~VXControlsMnt() = default;

    // Registers the built-in control types (none yet).
    void registerDefaultControls();
};
