#pragma once
#include "studio_graphics_global.h"

// Stand-in: the result-mark registry and its manager as the application core needs them at
// start-up and shut-down. The ROI and mark graphics replace this file.

#include <QMap>
#include <QString>

#include <functional>

class VXMarkBase;

class STUDIO_GRAPHICS_EXPORT VXMarkCreator
{
public:
    using Creator = std::function<VXMarkBase *()>;

    static VXMarkCreator *instance();
    static void destroyInstance();
    virtual ~VXMarkCreator() = default;

    // "text" and "string", with null creators until the marks exist.
    void registerDefaultMarks();
    bool registerMark(const QString &typeName, const Creator &creator);
    bool contains(const QString &typeName) const { return m_creators.contains(typeName); }
    int count() const { return m_creators.size(); }

private:
    QMap<QString, Creator> m_creators;
};

class STUDIO_GRAPHICS_EXPORT VXMarksMnt
{
public:
    static VXMarksMnt *instance();
    static void destroyInstance();
    virtual ~VXMarksMnt() = default;
};
