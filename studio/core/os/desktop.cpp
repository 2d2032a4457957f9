// The desktop's side of the helpers: screens under the cursor and the desktop's handlers.
#include "vxuihelper.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace {
// The whole screen is compared, panels included, so a cursor over a panel still finds its screen.
// A cursor inside none of them falls back to the first screen; null means there are no screens.
QScreen *screenUnderCursor()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    if (screens.size() == 1)
        return screens.first();
    const QPoint cursor = QCursor::pos();
    for (QScreen *screen : screens) {
        if (screen->geometry().contains(cursor))
            return screen;
    }
    return screens.first();
}
} // namespace

// Without a screen the rectangle is null, so the width and height helpers below return 0.
QRect VXUIHelper::availableGeometry(bool available)
{
    QScreen *screen = screenUnderCursor();
    if (!screen)
        return QRect();
    return available ? screen->availableGeometry() : screen->geometry();
}

int VXUIHelper::availableScreenWidth() { return availableGeometry(true).width(); }
int VXUIHelper::availableScreenHeight() { return availableGeometry(true).height(); }

// On an area 1920 wide starting at 0, right() is 1919, so a frameless widget 400 wide whose right
// edge passes 1909 moves to x = 1919 - 10 - 400 = 1509. The two axes are corrected independently.
void VXUIHelper::moveInsideScreen(QWidget *widget)
{
    if (!widget)
        return;
    const QRect area = availableGeometry(true);
    const QRect frame = widget->frameGeometry();
    int x = widget->x();
    int y = widget->y();
    if (frame.right() + 10 > area.right())
        x = area.right() - 10 - widget->width();
    if (frame.bottom() + 10 > area.bottom())
        y = area.bottom() - 10 - widget->height();
    if (x != widget->x() || y != widget->y())
        widget->move(x, y);
}

bool VXUIHelper::openLocalFile(const QString &filePath)
{
    // fromLocalFile() takes the text as a path, so a '#' or '%' in a file name stays part of the
    // name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

bool VXUIHelper::openUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

bool VXUIHelper::ensureDir(const QString &folder)
{
    const QString path = QDir::isAbsolutePath(folder)
                             ? folder
                             : QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(),
                                                           folder);
    if (QFileInfo(path).isDir())
        return true;
    // The disk decides, not mkpath()'s result: a plain file at that path gives false.
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}
