#include "mainframe.h"

#include "vxapplibrary.h"
#include "vxuihelper.h"

#include <QIcon>
#include <QMutex>
#include <QTimer>

QPointer<MainFrame> MainFrame::s_instance;

namespace {
QMutex g_toastMutex;
QList<MainFrame::ToastCall> g_toasts;
} // namespace

MainFrame::MainFrame(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    initAppLibrary();
    setWindowTitle(QStringLiteral("Quorbix"));
    const QRect area = VXUIHelper::availableGeometry(true);
    setMinimumSize(qMin(area.width(), 1380), qMin(area.height(), 680));
    resize(qMin(area.width(), 1400), qMin(area.height(), 900));
    QTimer::singleShot(2000, this, [this] { setWindowIcon(QIcon(QStringLiteral(":/res/icon/logo.ico"))); });
}

MainFrame::~MainFrame()
{
    releaseAppLibrary();
    s_instance = nullptr;
}

MainFrame *MainFrame::instance() { return s_instance.data(); }

void MainFrame::toast(const QString &text, int durationMs, int pointSize, int minWidth,
                      int minHeight)
{
    QMutexLocker lock(&g_toastMutex);
    g_toasts.append({text, durationMs, pointSize, minWidth, minHeight, !s_instance.isNull()});
}

QList<MainFrame::ToastCall> MainFrame::toastCalls()
{
    QMutexLocker lock(&g_toastMutex);
    return g_toasts;
}

void MainFrame::clearToastCalls()
{
    QMutexLocker lock(&g_toastMutex);
    g_toasts.clear();
}
