#pragma once
#include "studio_graphics_global.h"

#include <QString>

class QObject;
class VXMarkBase;

// The training mark registry as the annotation mark kit asks it. The default answers every
// request with null, so no mark is drawn until model training registers its own.
class STUDIO_GRAPHICS_EXPORT VXTrainMarkCreator
{
public:
    virtual ~VXTrainMarkCreator() = default;
    virtual VXMarkBase *createMark(const QString &typeName, const QString &objectName, int state, QObject *parent);

    // The registered registry, or the default one.
    static VXTrainMarkCreator *instance();
    static void setInstance(VXTrainMarkCreator *creator);
};
