#pragma once

// The form every device edit frame shares: a 52 px tool bar strip holding a stack of tool bars
// over the stack of work pages, and the drop-down menus of its tool bar buttons.

#include "studio_devicepanel_global.h"

#include <QList>

class QObject;
class QStackedWidget;
class QToolButton;
class QWidget;

class STUDIO_DEVICEPANEL_EXPORT EditFrameForm
{
public:
    struct MenuEntry
    {
        const char *textKey;
        const char *objectName;
        const char *slot; // SLOT(...) of the receiver
    };

    // Builds the form on frame (its outer layout named layoutName).
    static EditFrameForm build(QWidget *frame, const char *layoutName);
    // Gives a tool bar button a new menu of the entries (replacing an earlier one), opened on
    // press, its actions' triggered(bool) connected to the receiver's slots.
    static void setMenu(QToolButton *button, QObject *receiver, const QList<MenuEntry> &entries);
    // The Settings menu every device frame has: the host window's local settings and FTP
    // settings, in that order.
    static void setSettingsMenu(QToolButton *button);

    QStackedWidget *toolbarStack = nullptr;
    QStackedWidget *pages = nullptr;
};
