#include "mainwindow.h"

#include <QApplication>

// Started by the studio's crash handler with the dump path and a language code. Neither is
// read: the window is the same for every crash, and the dump stays where it was written.
int main(int argc, char *argv[])
{
    if (argc != 3)
        return 0;
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    return app.exec();
}
