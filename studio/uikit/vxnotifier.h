#pragma once

// Toasts, waiting overlays and screen fitting for every page and dialog, over the host window
// (vxhostwindow.h). A toast without a host shows nothing.

#include "studio_uikit_global.h"
#include "waittingwidget.h"

#include <QList>
#include <QSize>
#include <QString>

class QObject;

class STUDIO_UIKIT_EXPORT VXNotifier
{
public:
    struct ToastCall
    {
        QString text;
        int durationMs;
        int pointSize;
        int minWidth;
        int minHeight;
        bool hadWindow;
    };

    static void toast(const QString &text, int durationMs = 3000, int pointSize = 12,
        int minWidth = -1, int minHeight = -1);
    static void showWaitting(const QString &message, const QString &cancelText,
        const FunCancelClicked &onCancel = FunCancelClicked(), QObject *context = nullptr);
    static void showWaittingSupportClose(const QString &message, const QString &cancelText,
        const FunCancelClicked &onCancel = FunCancelClicked(), QObject *context = nullptr);
    static void closeWaitting();

    // A size shrunk to the available area of the screen under the cursor.
    static QSize fitToScreen(const QSize &size, int marginW, int marginH);
    static bool isScreenLargerThan(int w, int h);
    static bool isScreenLargerThan(const QSize &size)
    {
        return isScreenLargerThan(size.width(), size.height());
    }

    // The toasts shown, kept only in test runs (VX_RECORD_TOASTS set), the latest
    // RecordLimit of them.
    static constexpr int RecordLimit = 256;
    static QList<ToastCall> toastCalls();
    static void clearToastCalls();
};
