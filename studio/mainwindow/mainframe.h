#pragma once

// Stand-in: the studio's main window as the application core and the UI kit reach it
// (the live window, its toast). The main window replaces this file.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    struct ToastCall {
        QString text;
        int durationMs;
        int pointSize;
        int minWidth;
        int minHeight;
        bool hadWindow;
    };

    explicit MainFrame(QWidget *parent = nullptr);
    ~MainFrame() override;

    static MainFrame *instance();
    // Records the toast until the UI kit's toast exists.
    static void toast(const QString &text, int durationMs = 3000, int pointSize = 12,
                      int minWidth = -1, int minHeight = -1);
    static QList<ToastCall> toastCalls();
    static void clearToastCalls();

private:
    static QPointer<MainFrame> s_instance;
};
