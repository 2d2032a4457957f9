/*
 * Emits windowStateChanged with true once QMenu has handled a show, and false after a hide.
 */
#include "zqkitinputmenu.h"

ZqKitInputMenu::ZqKitInputMenu(QWidget *parent) : QMenu(parent) {}

void ZqKitInputMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    emit windowStateChanged(true);
}

void ZqKitInputMenu::hideEvent(QHideEvent *event)
{
    QMenu::hideEvent(event);
    emit windowStateChanged(false);
}
