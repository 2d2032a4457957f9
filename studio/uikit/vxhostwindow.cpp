#include "vxhostwindow.h"

namespace {
VXHostWindow *g_host = nullptr;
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
