#include "vxhostwindow.h"

#include <QHash>
#include <QPointer>

namespace {
VXHostWindow *g_host = nullptr;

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
    if (g_host == host)
        g_host = nullptr;
}

void VXOpenFrames::setLatest(const QMetaObject *type, QWidget *frame)
{
    openFrames().insert(type, frame);
}

QWidget *VXOpenFrames::latest(const QMetaObject *type)
{
    return openFrames().value(type).data();
}
