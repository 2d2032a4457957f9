// The start-up baseline: a plain main window, shown, then closed at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1400, 900);
    window.show();
    std::printf("first window shown after %lld ms\n", static_cast<long long>(since.elapsed()));
    std::fflush(stdout);
    QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}
