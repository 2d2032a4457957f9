#include "vxhanded.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

namespace {
struct Held
{
    const QMetaObject *kind;
    QPointer<QObject> object;
};
// What each host holds, by the host's address: a look-up is one hash probe for each object on
// the way up, however many children the objects have (a page holds hundreds of controls, and
// each control asks while the page is built). Widgets live on the GUI thread, so do these.
using HostMap = QHash<const QObject *, QVector<Held>>;
Q_GLOBAL_STATIC(HostMap, s_hosts)
} // namespace

void VXHanded::handTo(QObject *host, const QMetaObject &kind, QObject *object)
{
    HostMap *hosts = s_hosts();
    if (!host || !hosts)
        return;
    auto it = hosts->find(host);
    if (it == hosts->end()) {
        if (!object)
            return;
        it = hosts->insert(host, {});
        // The entry goes with its host, before the address can be reused.
        QObject::connect(host, &QObject::destroyed, [host] {
            if (HostMap *map = s_hosts())
                map->remove(host);
        });
    }
    for (Held &held : *it) {
        if (held.kind == &kind) {
            held.object = object;
            return;
        }
    }
    if (object)
        it->append({&kind, object});
}

QObject *VXHanded::above(const QObject *object, const QMetaObject &kind)
{
    const HostMap *hosts = s_hosts();
    if (!hosts || hosts->isEmpty())
        return nullptr;
    for (const QObject *o = object; o; o = o->parent()) {
        const auto it = hosts->constFind(o);
        if (it == hosts->cend())
            continue;
        for (const Held &held : *it)
            if (held.kind == &kind && held.object)
                return held.object;
    }
    return nullptr;
}
