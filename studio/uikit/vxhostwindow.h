#pragma once

// The window that hosts the studio's pages (the main window), as the libraries below it
// reach it: they show toasts and waits over it and parent dialogs to it without knowing its
// class. The host registers itself while it lives; without one every call does nothing.

#include "studio_uikit_global.h"
#include "waittingwidget.h"

#include <QString>
#include <QWidget>

#include <functional>

class QObject;
class QWidget;

class STUDIO_UIKIT_EXPORT VXHostWindow
{
public:
    virtual ~VXHostWindow();

    // The live host, or null.
    static VXHostWindow *current();
    // The live host's window, or null (the parent of dialogs that belong to it).
    static QWidget *currentWidget();
    static void setCurrent(VXHostWindow *host);
    // Clears the host only if it is still the given one.
    static void release(VXHostWindow *host);

    virtual QWidget *hostWidget() = 0;
    // supportClose keeps the window's close button usable during the wait.
    virtual void showWaitOverlay(const QString &message, const QString &cancelText,
        const FunCancelClicked &onCancel, QObject *context, bool supportClose)
        = 0;
    virtual void closeWaitOverlay() = 0;
};

// What the pages ask of the application rather than of its window: go home, open the local
// or the FTP settings. The main window sets them while it lives; without them (a test host,
// no main window) each does nothing.
class STUDIO_UIKIT_EXPORT VXAppVerbs
{
public:
    std::function<void()> showHomePage;
    std::function<void()> openLocalSettings;
    std::function<void()> openFtpSettings;

    // The verbs of owner, until owner goes or another sets its own.
    static void setVerbs(QObject *owner, const VXAppVerbs &verbs);
    // Clears the verbs only if they are still owner's.
    static void release(QObject *owner);
    // The verbs set, each callable: a missing one does nothing.
    static VXAppVerbs verbs();
};

// The host window's registry of open frames, by class: the frame of a class opened last is
// the one found, until it closes (an older one of that class is not found again). A frame
// adds itself when it opens and leaves first thing when it closes (it is gone anyway once
// destroyed).
class STUDIO_UIKIT_EXPORT VXOpenFrames
{
public:
    template<class T>
    static void opened(T *frame)
    {
        setLatest(&T::staticMetaObject, frame);
    }
    template<class T>
    static void closed(T *frame)
    {
        if (latest(&T::staticMetaObject) == frame)
            setLatest(&T::staticMetaObject, nullptr);
    }
    template<class T>
    static T *frame()
    {
        return qobject_cast<T *>(latest(&T::staticMetaObject));
    }

private:
    static void setLatest(const QMetaObject *type, QWidget *frame);
    static QWidget *latest(const QMetaObject *type);
};
