#pragma once
#include "studio_uikit_global.h"

class QMenu;
class QWidget;

// A menu that pops up from a button grabs the mouse: the button never hears that the
// cursor left it and keeps its hover look after the menu closes. Watching the menu puts
// the button's hover state back to where the cursor really is once the menu is gone.
class STUDIO_UIKIT_EXPORT PopupHoverGuard
{
public:
    static void watch(QWidget *owner, QMenu *menu);
    // Clears the owner's hover state when the cursor is outside it.
    static void settle(QWidget *owner);
};
