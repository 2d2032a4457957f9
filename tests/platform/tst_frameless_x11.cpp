#include "coretest.h"

#include "mainframe.h"
#include "vxappinit.h"
#include "vxsettings.h"
#include "wdialogex.h"
#include "widgetwindowagent.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>

#include <functional>

// Real X pointer input (xdotool through XTEST) on a real X server. VX_TEST_WM=openbox
// runs the drags with a window manager that does the moving and resizing itself; without
// one they go through the agent's own mouse-following fallback.
class TestFramelessX11 : public QObject
{
    Q_OBJECT
    QProcess m_wm;
    bool m_withWm = false;
    MainFrame *m_frame = nullptr;

    static bool xdo(const QString &script)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), script.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!p.waitForStarted(3000))
            return false;
        // The application must see the events while the tool sends them.
        if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 10000))
            return false;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // A press at from and a first step just past the drag distance; then, once the agent
    // has started the system move or resize (started, where given) and the window follows the pointer
    // (a window manager has taken it over, or the agent's own fallback runs), the rest of
    // the way and a release: a hand on a mouse, which also waits for a slow machine.
    static bool drag(QWidget *w, const QSignalSpy *started, const QPoint &from, const QPoint &to)
    {
        const QRect before = xGeometry(w);
        const QPoint first = from + QPoint(to.x() > from.x() ? 8 : -8, to.y() >= from.y() ? 4 : -4);
        if (!xdo(QStringLiteral("mousemove %1 %2 sleep 0.1 mousedown 1 sleep 0.1 mousemove %3 %4")
                     .arg(from.x()).arg(from.y()).arg(first.x()).arg(first.y())))
            return false;
        const auto step = [&](int i) { return first + (to - first) * i / 5; };
        // A window manager grabs the pointer some time after the request; motion before
        // that moves nothing, so the pointer wiggles a pixel until the window follows.
        int wiggle = 0;
        const bool follows = QTest::qWaitFor([&] {
            if (started && started->isEmpty())
                return false;
            const QPoint p = step(1) + QPoint(++wiggle % 2, 0);
            return xdo(QStringLiteral("mousemove %1 %2 sleep 0.05").arg(p.x()).arg(p.y())) && xGeometry(w) != before;
        }, 10000);
        QString rest;
        if (follows) {
            for (int i = 2; i <= 5; ++i)
                rest += QStringLiteral("mousemove %1 %2 sleep 0.05 ").arg(step(i).x()).arg(step(i).y());
        }
        rest += QStringLiteral("sleep 0.2 mouseup 1 sleep 0.2");
        return xdo(rest) && follows;
    }

    // Waits, by the clock, until the window's place on the server passes check; at holds
    // the last place seen.
    static bool placed(QWidget *w, QRect &at, const std::function<bool(const QRect &)> &check)
    {
        return QTest::qWaitFor([&] { return check(at = xGeometry(w)); }, 5000);
    }

    // Where a drag ends up: the pointer's way, less at most the first step that started it.
    static bool movedBy(const QPoint &moved, const QPoint &expected)
    {
        return qAbs(moved.x() - expected.x()) <= 10 && qAbs(moved.y() - expected.y()) <= 6;
    }

    static QRect xGeometry(QWidget *w)
    {
        // What the X server says (root coordinates, also when a window manager reparents).
        QProcess p;
        p.start(QStringLiteral("xwininfo"), {"-id", QString::number(w->winId())});
        p.waitForFinished(3000);
        QMap<QString, int> v;
        for (const QString &line : QString::fromLatin1(p.readAllStandardOutput()).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                v[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
        }
        return QRect(v.value("Absolute upper-left X"), v.value("Absolute upper-left Y"), v.value("Width"),
                     v.value("Height"));
    }

    // Screen point of a widget's point from the server's idea of the window's place: under a
    // reparenting window manager Qt may learn it late.
    static QPoint onScreen(QWidget *w, const QPoint &p)
    {
        return xGeometry(w->window()).topLeft() + w->mapTo(w->window(), p);
    }

    QPoint freeTitlePoint() const
    {
        // Right of the title text, left of the title buttons: no hit-test-visible control.
        auto *title = m_frame->findChild<QWidget *>("widgetTitle");
        auto *text = m_frame->findChild<QLabel *>("labTitle");
        auto *min = m_frame->findChild<QAbstractButton *>("btnMenu_Min");
        const int left = text->mapTo(title, QPoint(text->width(), 0)).x();
        const int right = min->mapTo(title, QPoint(0, 0)).x();
        return onScreen(title, QPoint((left + right) / 2, title->height() / 2));
    }

    // Lets the window manager finish and Qt learn where the windows are. Under a
    // reparenting window manager Qt may never learn it until the window is configured
    // again (it keeps the frame's origin): the agent's moves and the checks here do not
    // depend on Qt's idea, only on the server's and the pointer's.
    void settle(QWidget *w = nullptr)
    {
        QTest::qWait(m_withWm ? 300 : 100);
        QWidget *window = w ? w : m_frame;
        (void)QTest::qWaitFor([window] { return window->geometry() == xGeometry(window); }, 3000);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run)");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        m_withWm = qgetenv("VX_TEST_WM") == "openbox";
        if (m_withWm) {
            if (QStandardPaths::findExecutable("openbox").isEmpty())
                QSKIP("openbox is not installed");
            m_wm.start("openbox", {"--sm-disable"});
            QVERIFY(m_wm.waitForStarted(3000));
            // The window manager is there once it names itself on the root window.
            QVERIFY(QTest::qWaitFor([] {
                QProcess p;
                p.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
                p.waitForFinished(2000);
                return p.readAllStandardOutput().contains("window id");
            }, 5000));
            QTest::qWait(500);
        }
        VXSettings::instance()->setValue("port", 0, "ftp"); // no fixed port for the frame's server
        VXAppInit::instance()->start();
        m_frame = new MainFrame;
        m_frame->resize(800, 500);
        m_frame->move(60, 60);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
        settle();
    }

    void cleanupTestCase()
    {
        delete m_frame;
        if (m_wm.state() != QProcess::NotRunning) {
            m_wm.terminate();
            if (!m_wm.waitForFinished(3000))
                m_wm.kill();
        }
    }

    void titleDragMoves()
    {
        QSignalSpy moves(m_frame->windowAgent(), &QWK::WidgetWindowAgent::moveStarted);
        settle();
        const QRect before = xGeometry(m_frame);
        const QPoint from = freeTitlePoint();
        QVERIFY(drag(m_frame, &moves, from, from + QPoint(120, 70)));
        QRect after;
        // A window manager may still be working through the pointer's way when the tool
        // is done: wait for the place, not for a time.
        QVERIFY2(placed(m_frame, after, [&](const QRect &r) { return movedBy(r.topLeft() - before.topLeft(), QPoint(120, 70)); }),
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
        settle();
        QCOMPARE(moves.count(), 1);
        QCOMPARE(xGeometry(m_frame).size(), before.size());
    }

    void clickOnTitleDoesNotMove()
    {
        QSignalSpy moves(m_frame->windowAgent(), &QWK::WidgetWindowAgent::moveStarted);
        const QRect before = xGeometry(m_frame);
        const QPoint p = freeTitlePoint();
        QVERIFY(xdo(QStringLiteral("mousemove %1 %2 sleep 0.1 click 1 sleep 0.3").arg(p.x()).arg(p.y())));
        settle();
        QCOMPARE(moves.count(), 0);
        QCOMPARE(xGeometry(m_frame), before);
    }

    void rightEdgeWidens()
    {
        QSignalSpy resizes(m_frame->windowAgent(), &QWK::WidgetWindowAgent::resizeStarted);
        settle();
        const QRect before = xGeometry(m_frame);
        const QPoint edge(before.right() - 2, before.center().y());
        QVERIFY(drag(m_frame, &resizes, edge, edge + QPoint(100, 0)));
        QRect after;
        QVERIFY2(placed(m_frame, after, [&](const QRect &r) { return movedBy(QPoint(r.width() - before.width(), 0), QPoint(100, 0)); }),
                 qPrintable(QStringLiteral("%1 -> %2").arg(before.width()).arg(after.width())));
        settle();
        QCOMPARE(resizes.count(), 1);
        QCOMPARE(resizes.first().first().value<Qt::Edges>(), Qt::Edges(Qt::RightEdge));
        after = xGeometry(m_frame);
        QCOMPARE(after.topLeft(), before.topLeft());
        QCOMPARE(after.height(), before.height());
    }

    void doubleClickMaximisesAndRestores()
    {
        auto *maxButton = m_frame->findChild<QAbstractButton *>("btnMenu_Max");
        const QString normalStyle = maxButton->styleSheet();
        const QRect before = xGeometry(m_frame);
        QPoint p = freeTitlePoint();
        QVERIFY(xdo(QStringLiteral("mousemove %1 %2 sleep 0.1 click --repeat 2 --delay 60 1 sleep 0.3").arg(p.x()).arg(p.y())));
        QTRY_VERIFY(m_frame->isMaximized());
        QVERIFY(maxButton->styleSheet() != normalStyle); // the restore picture
        QVERIFY(maxButton->styleSheet().contains("restore"));
        if (m_withWm) {
            // The window manager gives the window the whole screen.
            const QRect screen = m_frame->screen()->availableGeometry();
            QTRY_VERIFY(xGeometry(m_frame).width() >= screen.width() - 2);
        }
        settle();
        p = freeTitlePoint();
        QVERIFY(xdo(QStringLiteral("mousemove %1 %2 sleep 0.1 click --repeat 2 --delay 60 1 sleep 0.3").arg(p.x()).arg(p.y())));
        QTRY_VERIFY(!m_frame->isMaximized());
        QCOMPARE(maxButton->styleSheet(), normalStyle);
        if (m_withWm)
            QTRY_COMPARE(xGeometry(m_frame).size(), before.size());
    }

    void dialogDragsByItsTitle()
    {
        WDialogEx dlg(m_frame);
        dlg.initLayout();
        dlg.setTitle("drag me");
        dlg.resize(360, 240);
        dlg.move(200, 200);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        settle(&dlg);
        const QRect before = xGeometry(&dlg);
        QWidget *title = dlg.titleWidget();
        QLabel *text = dlg.titleLabel();
        const QPoint inTitle = text->mapTo(title, QPoint(text->width() + 10, text->height() / 2));
        QVERIFY(title->rect().contains(inTitle));
        const QPoint from = onScreen(title, inTitle);
        QVERIFY(drag(&dlg, nullptr, from, from + QPoint(-90, 60)));
        QRect after;
        QVERIFY2(placed(&dlg, after, [&](const QRect &r) { return movedBy(r.topLeft() - before.topLeft(), QPoint(-90, 60)); }),
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
        settle(&dlg);
    }
};

VX_CORE_TEST_MAIN(TestFramelessX11)
#include "tst_frameless_x11.moc"
