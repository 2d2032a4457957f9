/*
 * Keeps three process-wide entries: the current host window, the application's verbs with their
 * owner, and the latest frame of each type. Guarded pointers make a destroyed owner or frame read
 * as absent.
 */
#include "vxhostwindow.h"

#include <QHash>
#include <QPointer>

namespace {
VXHostWindow *g_host = nullptr;

struct SetVerbs
{
    QPointer<QObject> owner;
    VXAppVerbs verbs;
};

SetVerbs &appVerbs()
{
    static SetVerbs set;
    return set;
}

QHash<const QMetaObject *, QPointer<QWidget>> &openFrames()
{
    static QHash<const QMetaObject *, QPointer<QWidget>> frames;
    return frames;
}
} // namespace

VXHostWindow::~VXHostWindow()
{
    release(this);
}

VXHostWindow *VXHostWindow::current()
{
    return g_host;
}

QWidget *VXHostWindow::currentWidget()
{
    return g_host ? g_host->hostWidget() : nullptr;
}

void VXHostWindow::setCurrent(VXHostWindow *host)
{
    g_host = host;
}

void VXHostWindow::release(VXHostWindow *host)
{
    // Only the current host is cleared, so an old window destroyed late does not remove its
    // successor.
    if (g_host == host)
        g_host = nullptr;
}

void VXAppVerbs::setVerbs(QObject *owner, const VXAppVerbs &verbs)
{
    appVerbs() = {owner, verbs};
}

void VXAppVerbs::release(QObject *owner)
{
    // An owner whose verbs were already replaced leaves the newer set alone.
    if (appVerbs().owner == owner)
        appVerbs() = {};
}

VXAppVerbs VXAppVerbs::verbs()
{
    const SetVerbs &set = appVerbs();
    VXAppVerbs verbs = set.owner ? set.verbs : VXAppVerbs();
    // Empty verbs become functions that do nothing, so callers can call these three without a
    // check.
    for (std::function<void()> *verb : {&verbs.showHomePage, &verbs.openLocalSettings, &verbs.openFtpSettings})
        if (!*verb)
            *verb = [] {};
    return verbs;
}

void VXOpenFrames::setLatest(const QMetaObject *type, QWidget *frame)
{
    // A later frame of the same type replaces the earlier one.
    openFrames().insert(type, frame);
}

QWidget *VXOpenFrames::latest(const QMetaObject *type)
{
    return openFrames().value(type).data();
}
