#include "vxhanded.h"

#include <QObject>
#include <QPointer>

namespace {
// A child of the host, one per kind.
class HandedHolder final : public QObject
{
public:
    HandedHolder(QObject *host, const QMetaObject &kind) : QObject(host), kind(&kind) {}
    const QMetaObject *kind;
    QPointer<QObject> object;
};

HandedHolder *holderOf(const QObject *host, const QMetaObject &kind)
{
    for (QObject *child : host->children())
        if (auto *holder = dynamic_cast<HandedHolder *>(child))
            if (holder->kind == &kind)
                return holder;
    return nullptr;
}
} // namespace

void VXHanded::handTo(QObject *host, const QMetaObject &kind, QObject *object)
{
    if (!host)
        return;
    HandedHolder *holder = holderOf(host, kind);
    if (!holder && object)
        holder = new HandedHolder(host, kind);
    if (holder)
        holder->object = object;
}

QObject *VXHanded::above(const QObject *object, const QMetaObject &kind)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (const HandedHolder *holder = holderOf(o, kind))
            if (holder->object)
                return holder->object;
    }
    return nullptr;
}
