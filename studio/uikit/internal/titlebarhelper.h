#pragma once

class QAbstractButton;
class QWidget;

// The title-bar behaviour the frameless window bases share: the maximise button toggles
// the window, and its look and tool tip follow the window's state.
class TitleBarHelper
{
public:
    // Restores a maximised window and maximises any other.
    static void toggleMaximized(QWidget *window, bool maximized);
    // For a window state change: keeps maximized in step with the window and restyles
    // maxButton when it changed.
    static void followWindowState(
        const QWidget *window, bool &maximized, QAbstractButton *maxButton);
};
