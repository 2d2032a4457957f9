/*
 * Switches a window out of the state the flag names, and restyles the maximize button only when
 * the window's real state differs from the caller's flag, which is then updated.
 */
#include "titlebarhelper.h"

#include "wframecommon.h"

#include <QWidget>

void TitleBarHelper::toggleMaximized(QWidget *window, bool maximized)
{
    if (maximized)
        window->showNormal();
    else
        window->showMaximized();
}

void TitleBarHelper::followWindowState(
    const QWidget *window, bool &maximized, QAbstractButton *maxButton)
{
    const bool now = window->windowState() & Qt::WindowMaximized;
    if (now == maximized)
        return;
    maximized = now;
    WFrame::styleTitleButton(maxButton, WFrame::TitleButton::Maximize, maximized);
}
