/*
 * Drives a frameless window agent through a small test window and checks how it sorts pointer
 * positions into resize edges, caption and ordinary content. The tests build a window with a title
 * bar, attach the agent, then either ask it about a point or send mouse events straight to the
 * native window. Signal spies show whether a move or resize was announced, and the window's
 * geometry shows what came of it. The expected numbers rest on the window starting at (100, 100)
 * with a size of 400 x 300 and a 40 px title bar at its top.
 */
#include "widgetwindowagent.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using QWK::WidgetWindowAgent;

// A top-level window with a 40 px title bar holding a label, a hit-test-visible
// button and a close button marked as system button.
struct Frame
{
    // Held by value, while the child widgets below are plain pointers: the layouts reparent them
    // into this window, which deletes them with itself.
    QWidget window;
    QWidget *title = nullptr;
    QLabel *label = nullptr;
    QPushButton *tool = nullptr;
    QPushButton *close = nullptr;
    WidgetWindowAgent *agent = nullptr;

    explicit Frame(Qt::WindowFlags type = Qt::Window)
    {
        // Must come before setup: setWindowFlags replaces the whole flag set, so a later call
        // would drop the frameless hint that the agent adds.
        window.setWindowFlags(type);
        auto *lay = new QVBoxLayout(&window);
        // With no margins the title bar starts at the window's origin, so title coordinates and
        // window coordinates are the same numbers.
        lay->setContentsMargins(0, 0, 0, 0);
        title = new QWidget;
        title->setFixedHeight(40);
        auto *tl = new QHBoxLayout(title);
        tl->setContentsMargins(9, 0, 9, 0);
        label = new QLabel("Title");
        tool = new QPushButton("T");
        tool->setFixedSize(24, 24);
        close = new QPushButton("X");
        close->setFixedSize(24, 24);
        tl->addWidget(label);
        // The stretch keeps the label at the left and the buttons at the right, leaving bare title
        // bar around x = 200 for the caption tests.
        tl->addStretch();
        tl->addWidget(tool);
        tl->addWidget(close);
        lay->addWidget(title);
        lay->addWidget(new QWidget, 1);
        agent = new WidgetWindowAgent(&window);
        agent->setup(&window);
        agent->setTitleBar(title);
        agent->setHitTestVisible(tool, true);
        agent->setSystemButton(WidgetWindowAgent::Close, close);
        // The tests compute their expected positions from this rectangle; changing it means
        // changing the data rows as well.
        window.setGeometry(100, 100, 400, 300);
        window.show();
        // Events go to the native window, so it has to be on screen before a test sends one.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWindow *handle() const { return window.windowHandle(); }

    // Sends a mouse event to the native window with an explicit screen position, the way
    // the window system would while the window moves under the cursor.
    void send(QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
              Qt::MouseButtons buttons)
    {
        // The local point also serves as the scene position. sendEvent delivers before it returns,
        // so the event can live on the stack and its effect can be checked on the next line.
        QMouseEvent ev(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle(), &ev);
    }
    void drag(QPoint local, QPoint delta)
    {
        // Taken once, before the press: the window may move or grow during the drag, and mapping
        // again would then count that shift twice. A delta of (50, 30) gives global offsets of
        // (25, 15) and then (50, 30).
        const QPoint g = window.mapToGlobal(local);
        send(QEvent::MouseButtonPress, local, g, Qt::LeftButton, Qt::LeftButton);
        // Two steps: the agent must follow the mouse, not jump once.
        const QPoint half = delta / 2;
        send(QEvent::MouseMove, local + half, g + half, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, local + delta, g + delta, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, local + delta, g + delta, Qt::LeftButton, Qt::NoButton);
    }
};

// QTest runs each slot on its own, with a _data slot feeding the test of the same name. Nothing is
// kept in the class; each test builds its own windows, so order does not matter.
class TstFrameless : public QObject
{
    Q_OBJECT
private slots:
    void setupKeepsWindowType();
    void edgeBand_data();
    void edgeBand();
    void noBandWhenFixedOrMaximised();
    void resizeFollowsMouse_data();
    void resizeFollowsMouse();
    void captionDragMoves();
    void clickWithoutDragGrabsNothing();
    void buttonsAreNoCaption();
    void hitTestVisibleTitleIsNoCaption();
    void doubleClickToggles();
    void destroyedHitTestWidgetIsForgotten();
};

void TstFrameless::setupKeepsWindowType()
{
    QDialog dlg;
    WidgetWindowAgent agent;
    QVERIFY(agent.setup(&dlg));
    // A second setup of the same agent reports false, and the checks below then see the state left
    // by the first.
    QVERIFY(!agent.setup(&dlg));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.windowType(), Qt::Dialog);
    // Without mouse tracking a widget gets moves only while a button is down, and the resize
    // cursor could not follow a hovering pointer.
    QVERIFY(dlg.hasMouseTracking());
    QVERIFY(dlg.testAttribute(Qt::WA_Hover));
    QCOMPARE(agent.hostWidget(), &dlg);
}

void TstFrameless::edgeBand_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("cursor");
    // No Qt cursor shape is negative, so -1 can stand for a row that expects the plain arrow.
    const int none = -1;
    QTest::newRow("left") << QPoint(2, 150) << int(Qt::LeftEdge) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(397, 150) << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(200, 0) << int(Qt::TopEdge) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(200, 299) << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
    QTest::newRow("top-left") << QPoint(1, 1) << int(Qt::LeftEdge | Qt::TopEdge)
                              << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(398, 298) << int(Qt::RightEdge | Qt::BottomEdge)
                                  << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(398, 2) << int(Qt::RightEdge | Qt::TopEdge)
                               << int(Qt::SizeBDiagCursor);
    // Together with the "left" row at x = 2 this pins the band: at least 3 px wide, at most 6.
    QTest::newRow("inside band edge") << QPoint(6, 150) << 0 << none;
    QTest::newRow("middle") << QPoint(200, 150) << 0 << none;
}

void TstFrameless::edgeBand()
{
    QFETCH(QPoint, pos);
    QFETCH(int, edges);
    QFETCH(int, cursor);
    Frame f;
    QCOMPARE(int(f.agent->edgesAt(pos)), edges);
    // No button is held, so this is plain hovering; it may change the cursor but must not start a
    // resize.
    f.send(QEvent::MouseMove, pos, f.window.mapToGlobal(pos), Qt::NoButton, Qt::NoButton);
    if (cursor >= 0)
        QCOMPARE(int(f.handle()->cursor().shape()), cursor);
    else
        QVERIFY(f.handle()->cursor().shape() == Qt::ArrowCursor);
    // Leaving the band gives the cursor back.
    f.send(QEvent::MouseMove, QPoint(200, 150), f.window.mapToGlobal(QPoint(200, 150)),
           Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.handle()->cursor().shape(), Qt::ArrowCursor);
}

void TstFrameless::noBandWhenFixedOrMaximised()
{
    Frame f;
    // Equal minimum and maximum sizes leave nothing to resize, so a point that is on the left edge
    // of a resizable window reports no edge.
    f.window.setFixedSize(400, 300);
    QCOMPARE(int(f.agent->edgesAt(QPoint(1, 150))), 0);
    // A fresh window, so that the fixed size above cannot be the reason for the second zero.
    Frame g;
    g.window.showMaximized();
    QTRY_VERIFY(g.window.windowState() & Qt::WindowMaximized);
    QCOMPARE(int(g.agent->edgesAt(QPoint(1, 150))), 0);
}

void TstFrameless::resizeFollowsMouse_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("right wider") << QPoint(398, 150) << QPoint(60, 0) << QRect(100, 100, 460, 300);
    // Dragging the left edge changes x and width together: 100 - 40 = 60 and 400 + 40 = 440, so
    // the right side stays at 500.
    QTest::newRow("left wider") << QPoint(1, 150) << QPoint(-40, 0) << QRect(60, 100, 440, 300);
    QTest::newRow("bottom taller") << QPoint(200, 298) << QPoint(0, 30)
                                   << QRect(100, 100, 400, 330);
    QTest::newRow("top-left smaller") << QPoint(1, 1) << QPoint(20, 10)
                                      << QRect(120, 110, 380, 290);
    // The left edge stops where the minimum width is reached; the right edge stays.
    QTest::newRow("left past minimum") << QPoint(1, 150) << QPoint(350, 0)
                                       << QRect(300, 100, 200, 300);
}

void TstFrameless::resizeFollowsMouse()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    Frame f;
    // Gives the "left past minimum" row its limit. The right side is at 500, so x can reach 500 -
    // 200 = 300 at most; the half step of 175 still fits with a width of 225, the full 350 would
    // leave 50 and is held at 200.
    f.window.setMinimumSize(200, 100);
    QSignalSpy resized(f.agent, &WidgetWindowAgent::resizeStarted);
    QSignalSpy moved(f.agent, &WidgetWindowAgent::moveStarted);
    const Qt::Edges edges = f.agent->edgesAt(press);
    QVERIFY(edges);
    f.drag(press, delta);
    // The drag sends two moves, yet the start is announced once.
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.at(0).at(0).value<Qt::Edges>(), edges);
    QCOMPARE(moved.count(), 0);
    QVERIFY(!f.agent->lastOperationWasSystem());
    QCOMPARE(f.window.geometry(), expected);
}

void TstFrameless::captionDragMoves()
{
    Frame f;
    QSignalSpy moved(f.agent, &WidgetWindowAgent::moveStarted);
    const QPoint free(200, 20);
    QVERIFY(f.agent->isCaptionAt(free));
    // The label's geometry is relative to the title bar, which sits at the window's origin, so it
    // can be passed on unmapped. A label not marked hit-test visible counts as caption.
    QVERIFY(f.agent->isCaptionAt(f.label->geometry().center()));
    f.drag(free, QPoint(50, 30));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(f.window.pos(), QPoint(150, 130));
    QCOMPARE(f.window.size(), QSize(400, 300));
    // After the release further moves do nothing.
    f.send(QEvent::MouseMove, free, f.window.mapToGlobal(free) + QPoint(80, 0), Qt::NoButton,
           Qt::NoButton);
    QCOMPARE(f.window.pos(), QPoint(150, 130));
}

void TstFrameless::clickWithoutDragGrabsNothing()
{
    Frame f;
    QSignalSpy moved(f.agent, &WidgetWindowAgent::moveStarted);
    const QPoint free(200, 20);
    const QPoint g = f.window.mapToGlobal(free);
    // One pixel short of the threshold: with a drag distance of 10 the pointer travels 9, which
    // must still count as a click.
    const int tiny = QApplication::startDragDistance() - 1;
    f.send(QEvent::MouseButtonPress, free, g, Qt::LeftButton, Qt::LeftButton);
    f.send(QEvent::MouseMove, free + QPoint(tiny, 0), g + QPoint(tiny, 0), Qt::NoButton,
           Qt::LeftButton);
    f.send(QEvent::MouseButtonRelease, free, g, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(f.window.pos(), QPoint(100, 100));
}

void TstFrameless::buttonsAreNoCaption()
{
    Frame f;
    QSignalSpy moved(f.agent, &WidgetWindowAgent::moveStarted);
    QSignalSpy clicked(f.close, &QPushButton::clicked);
    // The agent takes window coordinates, so the centre of each button is mapped up to the window
    // first.
    const QPoint onClose = f.close->mapTo(&f.window, f.close->rect().center());
    const QPoint onTool = f.tool->mapTo(&f.window, f.tool->rect().center());
    QVERIFY(!f.agent->isCaptionAt(onClose));
    QVERIFY(!f.agent->isCaptionAt(onTool));
    QVERIFY(!f.agent->isCaptionAt(QPoint(200, 150))); // below the title bar
    f.drag(onTool, QPoint(40, 0));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(f.window.pos(), QPoint(100, 100));
    QTest::mouseClick(f.close, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TstFrameless::hitTestVisibleTitleIsNoCaption()
{
    Frame f;
    f.agent->setHitTestVisible(f.title, true);
    QSignalSpy moved(f.agent, &WidgetWindowAgent::moveStarted);
    QVERIFY(!f.agent->isCaptionAt(QPoint(200, 20)));
    f.drag(QPoint(200, 20), QPoint(40, 40));
    // Sent to the native window rather than to a widget, the same way in as the drag above.
    QTest::mouseDClick(f.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(f.window.pos(), QPoint(100, 100));
    QVERIFY(!(f.window.windowState() & Qt::WindowMaximized));
    f.agent->setHitTestVisible(f.title, false);
    QVERIFY(f.agent->isCaptionAt(QPoint(200, 20)));
}

void TstFrameless::doubleClickToggles()
{
    Frame f;
    QTest::mouseDClick(f.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QTRY_VERIFY(f.window.windowState() & Qt::WindowMaximized);
    QVERIFY(f.window.geometry().width() > 400);
    // The same point still hits bare title bar when maximised, since the extra width goes to the
    // stretch.
    QTest::mouseDClick(f.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QTRY_VERIFY(!(f.window.windowState() & Qt::WindowMaximized));
    // A double click on a hit-test-visible control is that control's.
    const QPoint onTool = f.tool->mapTo(&f.window, f.tool->rect().center());
    QTest::mouseDClick(f.handle(), Qt::LeftButton, Qt::NoModifier, onTool);
    QVERIFY(!(f.window.windowState() & Qt::WindowMaximized));
}

void TstFrameless::destroyedHitTestWidgetIsForgotten()
{
    Frame f;
    auto *extra = new QLabel("x", f.title);
    f.agent->setHitTestVisible(extra, true);
    QVERIFY(f.agent->isHitTestVisible(extra));
    // An entry that outlived its widget could later match another widget created at the same
    // address.
    delete extra;
    QVERIFY(!f.agent->isHitTestVisible(extra));
    f.agent->setSystemButton(WidgetWindowAgent::Close, nullptr);
    QCOMPARE(f.agent->systemButton(WidgetWindowAgent::Close), nullptr);
    // The button is still in its place, but without the system button role its area falls back to
    // caption.
    QVERIFY(f.agent->isCaptionAt(f.close->mapTo(&f.window, f.close->rect().center())));
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstFrameless)
#include "tst_frameless.moc"
