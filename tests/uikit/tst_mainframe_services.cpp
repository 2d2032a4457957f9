/*
 * Checks what the main window offers to the rest of the program: toasts, a default parent for
 * dialogs, a title bar of its own and a waiting overlay. Much of it is reached through static
 * functions that look for an open MainFrame, so the tests create the frame as a local object and
 * its lifetime decides whether those calls have a window to work on. The overlay is a single
 * object that later calls reuse; cancelling or closing it removes it through the event loop, which
 * is why its end is waited for.
 */
#include "mainframe.h"
#include "mainframetitle.h"

#include <QToolButton>

#include "toastlabel.h"
#include "vxhostwindow.h"
#include "waittingwidget.h"
#include "wdialogex.h"
#include "widgetwindowagent.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

class TstMainFrameServices : public QObject
{
    Q_OBJECT
private slots:
    void toastNeedsWindow();
    void parentOfParentlessDialogs();
    void titleBar();
    void waitOverlay();
    void cancelRunsNewestCallback();
    void deletedContext();
    void staticForwardersWithoutWindow();
};

void TstMainFrameServices::toastNeedsWindow()
{
    // The call log is static and outlives any frame. It is emptied first so that "before" is sure
    // to be its first entry.
    MainFrame::clearToastCalls();
    MainFrame::toast("before");
    {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        MainFrame::toast("saved", 1000);
        // The frame may toast on its own at start (an FTP server it could not start).
        QList<ToastLabel *> saved;
        for (ToastLabel *t : frame.findChildren<ToastLabel *>())
            if (t->text() == QLatin1String("saved"))
                saved << t;
        QCOMPARE(saved.size(), 1);
    }
    const auto calls = MainFrame::toastCalls();
    QVERIFY(calls.size() >= 2);
    QCOMPARE(calls.first().text, QString("before"));
    QVERIFY(!calls.first().hadWindow);
    QCOMPARE(calls.last().text, QString("saved"));
    QVERIFY(calls.last().hadWindow);
}

// A WDialogEx created without a parent takes the open main window as its parent, and has none when
// no window is open.
void TstMainFrameServices::parentOfParentlessDialogs()
{
    {
        MainFrame frame;
        // Declared after the frame, so it is destroyed first. The other way round the frame would
        // delete a child that lives on the stack.
        WDialogEx dlg;
        QCOMPARE(dlg.parentWidget(), &frame);
    }
    WDialogEx alone;
    QCOMPARE(alone.parentWidget(), nullptr);
}

void TstMainFrameServices::titleBar()
{
    MainFrame frame;
    QWidget *title = frame.titleWidget();
    QVERIFY(title);
    QCOMPARE(title->parentWidget()->objectName(), QString("MainFrameTitle"));
    QCOMPARE(frame.menuWidget(), title->parentWidget());
    QCOMPARE(frame.titleLabel()->text(), QString("Quorbix"));
    // The frame is not shown yet, so isVisible() would be false; isVisibleTo() tells whether the
    // icon would appear with it.
    QVERIFY(frame.iconLabel()->isVisibleTo(&frame));
    // Widgets registered as hit-test visible get their own clicks instead of acting as part of the
    // draggable caption; the isCaptionAt() checks below show both kinds of spot.
    QVERIFY(frame.windowAgent()->isHitTestVisible(frame.menuButton()));
    QVERIFY(frame.windowAgent()->isHitTestVisible(frame.title()->updateButton()));
    QCOMPARE(frame.centralWidget()->objectName(), QString("widgetClient"));
    frame.setMinimumSize(200, 200);
    frame.setGeometry(50, 50, 900, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QPoint free = title->mapTo(&frame, QPoint(title->width() / 2, 30));
    QVERIFY(frame.windowAgent()->isCaptionAt(free));
    QVERIFY(!frame.windowAgent()->isCaptionAt(
        frame.menuButton()->mapTo(&frame, frame.menuButton()->rect().center())));
}

void TstMainFrameServices::waitOverlay()
{
    MainFrame frame;
    frame.setMinimumSize(400, 300);
    frame.setGeometry(50, 50, 900, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.showWaittingDlg("Connecting", "Stop");
    WaittingWidget *w = frame.waitingWidget();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->id(), QString("MainFrame"));
    // The overlay is compared in global coordinates: it covers the client area but leaves the
    // title bar free, so the title buttons have to be disabled separately.
    QCOMPARE(w->geometry(), QRect(frame.clientWidget()->mapToGlobal(QPoint(0, 0)),
                                  frame.clientWidget()->size()));
    QVERIFY(!frame.menuButton()->isEnabled());
    QVERIFY(!frame.toolsButton()->isEnabled());
    frame.showWaittingDlgSupportClose("Still connecting", "");
    QCOMPARE(frame.waitingWidget(), w); // one overlay, new texts
    QCOMPARE(w->textLabel()->text(), QString("Still connecting"));
    QVERIFY(frame.toolsButton()->isEnabled());
    // Hidden with the window, shown again with it.
    frame.hide();
    // Hidden explicitly as well, so that its return can only come from the frame being shown
    // again.
    w->hide();
    frame.show();
    QTRY_VERIFY(w->isVisible());
    // The overlay deletes itself some time after closeWaitting(); the guarded pointer turns null
    // then, while w would dangle.
    QPointer<WaittingWidget> guard = w;
    MainFrame::closeWaitting();
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(frame.waitingWidget(), nullptr);
    QVERIFY(frame.menuButton()->isEnabled() && frame.toolsButton()->isEnabled());
    MainFrame::closeWaitting(); // nothing shown: nothing happens
}

// A second showWaitting() replaces the callback and context of the first. One click on cancel
// gives just "MainFrame second", the overlay's id plus the matching context, and closes the
// overlay.
void TstMainFrameServices::cancelRunsNewestCallback()
{
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QObject first, second;
    QStringList calls;
    MainFrame::showWaitting("one", "Stop",
                            [&](const QString &id, QObject *ctx) { calls << id + (ctx == &first ? " first" : " ?"); },
                            &first);
    MainFrame::showWaitting("two", "Stop",
                            [&](const QString &id, QObject *ctx) { calls << id + (ctx == &second ? " second" : " ?"); },
                            &second);
    QTest::mouseClick(frame.waitingWidget()->cancelButton(), Qt::LeftButton);
    QCOMPARE(calls, QStringList({"MainFrame second"}));
    QTRY_COMPARE(frame.waitingWidget(), nullptr);
}

void TstMainFrameServices::deletedContext()
{
    MainFrame frame;
    auto *ctx = new QObject;
    bool called = false;
    MainFrame::showWaittingSupportClose("busy", "Stop", [&](const QString &, QObject *) { called = true; },
                                        ctx);
    delete ctx;
    // Must be set up before the click. It also works as a check, since the test fails if the
    // expected warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("context .* is gone"));
    QTest::mouseClick(frame.waitingWidget()->cancelButton(), Qt::LeftButton);
    QVERIFY(!called);
}

// The frames of the other tests were local and are gone, so these calls find no window and must
// simply return. Getting to the end is the test.
void TstMainFrameServices::staticForwardersWithoutWindow()
{
    QVERIFY(!VXOpenFrames::frame<MainFrame>());
    MainFrame::showWaitting("x", "y");
    MainFrame::showWaittingSupportClose("x", "y");
    MainFrame::closeWaitting();
    MainFrame::toast("nobody sees this");
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstMainFrameServices)
#include "tst_mainframe_services.moc"
