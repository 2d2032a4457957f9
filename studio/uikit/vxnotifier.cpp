#include "vxnotifier.h"

#include "toastlabel.h"
#include "vxhostwindow.h"
#include "vxuihelper.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRect>
#include <QWidget>

namespace {
QMutex g_recordMutex;
QList<VXNotifier::ToastCall> g_record;

// Only test runs keep a record: the studio would otherwise grow it for as long as it runs.
bool recording()
{
    static const bool on = qEnvironmentVariableIsSet("VX_RECORD_TOASTS");
    return on;
}
} // namespace

void VXNotifier::toast(
    const QString &text, int durationMs, int pointSize, int minWidth, int minHeight)
{
    VXHostWindow *host = VXHostWindow::current();
    QWidget *parent = host ? host->hostWidget() : nullptr;
    if (recording()) {
        QMutexLocker lock(&g_recordMutex);
        g_record.append({ text, durationMs, pointSize, minWidth, minHeight, parent != nullptr });
        if (g_record.size() > RecordLimit)
            g_record.removeFirst();
    }
    ToastLabel::toast(parent, text, durationMs, pointSize, minWidth, minHeight);
}

QList<VXNotifier::ToastCall> VXNotifier::toastCalls()
{
    QMutexLocker lock(&g_recordMutex);
    return g_record;
}

void VXNotifier::clearToastCalls()
{
    QMutexLocker lock(&g_recordMutex);
    g_record.clear();
}

void VXNotifier::showWaitting(const QString &message, const QString &cancelText,
    const FunCancelClicked &onCancel, QObject *context)
{
    if (VXHostWindow *host = VXHostWindow::current())
        host->showWaitOverlay(message, cancelText, onCancel, context, false);
}

void VXNotifier::showWaittingSupportClose(const QString &message, const QString &cancelText,
    const FunCancelClicked &onCancel, QObject *context)
{
    if (VXHostWindow *host = VXHostWindow::current())
        host->showWaitOverlay(message, cancelText, onCancel, context, true);
}

void VXNotifier::closeWaitting()
{
    if (VXHostWindow *host = VXHostWindow::current())
        host->closeWaitOverlay();
}

QSize VXNotifier::fitToScreen(const QSize &size, int marginW, int marginH)
{
    const QRect area = VXUIHelper::availableGeometry(true);
    QSize result = size;
    if (area.width() < size.width())
        result.setWidth(area.width() - marginW);
    if (area.height() < size.height())
        result.setHeight(area.height() - marginH);
    return result;
}

bool VXNotifier::isScreenLargerThan(int w, int h)
{
    const QRect area = VXUIHelper::availableGeometry(true);
    if (w > 0 && area.width() <= w)
        return false;
    return h < 1 || area.height() > h;
}
