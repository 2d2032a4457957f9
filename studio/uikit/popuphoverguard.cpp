#include "popuphoverguard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void PopupHoverGuard::watch(QWidget *owner, QMenu *menu)
{
    if (!owner || !menu)
        return;
    QPointer<QWidget> guarded(owner);
    // Queued: while aboutToHide runs the menu still holds the mouse.
    QObject::connect(menu, &QMenu::aboutToHide, owner, [guarded] {
        QTimer::singleShot(0, guarded.data(), [guarded] { settle(guarded.data()); });
    });
}

void PopupHoverGuard::settle(QWidget *owner)
{
    if (!owner || owner->rect().contains(owner->mapFromGlobal(QCursor::pos())))
        return;
    owner->setAttribute(Qt::WA_UnderMouse, false);
    // The button's own leave handling (state icons) runs as for a real leave.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(owner, &leave);
    owner->update();
}
