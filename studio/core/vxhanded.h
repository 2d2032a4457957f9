#pragma once

// An object handed to a host and found again from anything below the host: how a frame gives
// its device context or its services to the widgets it builds. The kind is the handed class,
// so a host may hold one of each. The host does not own what it holds (the two live apart, so
// a weak pointer); what it holds goes with the host. Asked on a click or while a page is built,
// never per value: the walk up is short.

#include "studio_core_global.h"

class QObject;
struct QMetaObject;

namespace VXHanded {

// Gives object (of class kind) to host; null takes it back.
STUDIO_CORE_EXPORT void handTo(QObject *host, const QMetaObject &kind, QObject *object);
// The object of kind handed to object or to the nearest object above it; null without one.
STUDIO_CORE_EXPORT QObject *above(const QObject *object, const QMetaObject &kind);

template<class T> T *above(const QObject *object)
{
    return static_cast<T *>(above(object, T::staticMetaObject));
}

} // namespace VXHanded
