/*
 * Shows main windows and popups on screen, drives them with mouse input and activation changes,
 * and checks the state they end in. The main window cases pass a hand-built title bar to
 * setupTitleBar and then read back the parts, the window flags and the window agent. Dragging is
 * sent to the native window handle, while button clicks go to the widgets themselves. The popup
 * cases follow a heap object through a QPointer, since closing is expected to delete it. Results
 * that may arrive later through the event loop are polled with the QTRY macros.
 */
#include "wmainwindow.h"
#include "wpopupwidget.h"

#include "uikit_testutil.h"
#include "vxi18nutil.h"
#include "vxstyle.h"
#include "widgetwindowagent.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {
// The title bar a main window builds for itself.
QWidget *makeTitleBar(QToolButton **menuOut = nullptr)
{
    // Made without a parent: the caller passes it to setupTitleBar, and once it is the menu
    // widget, the QMainWindow owns it. The layouts give the inner widgets their parents.
    auto *bar = new QWidget;
    auto *outer = new QHBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QWidget;
    title->setObjectName("widgetTitle");
    outer->addWidget(title);
    auto *lay = new QHBoxLayout(title);
    auto *icon = new QLabel;
    icon->setObjectName("labIcon");
    auto *text = new QLabel("Quorbix");
    text->setObjectName("labTitle");
    auto *menu = new QToolButton;
    menu->setText("menu");
    // Marks the control as clickable inside the drag area; titleBarBinding expects the agent to
    // report it as hit-test visible, while the title around it is not.
    menu->setProperty("HitTest", true);
    lay->addWidget(icon);
    lay->addWidget(text);
    lay->addStretch();
    lay->addWidget(menu);
    for (const char *name : {"btnMenu_Min", "btnMenu_Max", "btnMenu_Close"}) {
        auto *b = new QPushButton;
        b->setObjectName(name);
        b->setFixedSize(30, 30);
        lay->addWidget(b);
    }
    if (menuOut)
        *menuOut = menu;
    return bar;
}

// Delivers one event to the native window synchronously. The argument b is the set of buttons held
// after the event, so a press and a drag pass LeftButton and a release passes NoButton. A move has
// no causing button, hence the NoButton in that case.
void sendMouse(QWindow *w, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons b)
{
    QMouseEvent ev(type, local, local, global,
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, b, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}
} // namespace

// The slots share no fields: each builds its own windows, so they do not depend on the order they
// run in.
class TstWMainWindowPopup : public QObject
{
    Q_OBJECT
private slots:
    void titleBarBinding();
    void captionDragAndButtons();
    void maximiseAndIcon();
    void missingTitle();
    void popupCloseRule();
    void popupTitleBar();
};

void TstWMainWindowPopup::titleBarBinding()
{
    WMainWindow w;
    QToolButton *menu = nullptr;
    QWidget *bar = makeTitleBar(&menu);
    // Disabled before binding, so that the later check would catch setup code switching it back
    // on.
    bar->findChild<QPushButton *>("btnMenu_Max")->setEnabled(false);
    w.setupTitleBar(bar);
    QCOMPARE(w.menuWidget(), bar);
    QCOMPARE(w.titleWidget()->height(), 60);
    QCOMPARE(w.titleWidget()->property("form").toString(), QString("title"));
    // isHidden() is used because the window is not shown yet: isVisible() would be false for every
    // child here and prove nothing.
    QVERIFY(w.iconLabel()->isHidden());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The main window keeps its buttons visible and their enabled state.
    QVERIFY(w.minButton()->isVisible() && w.maxButton()->isVisible());
    QVERIFY(!w.maxButton()->isEnabled());
    QCOMPARE(w.minButton()->styleSheet(), qssTitleMinimizeButton);
    QCOMPARE(w.closeButton()->toolTip(), VXI18nUtil::translate("#IDS_Close"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!w.windowAgent()->isHitTestVisible(w.titleWidget()));
    QVERIFY(w.windowAgent()->isHitTestVisible(menu));
}

void TstWMainWindowPopup::captionDragAndButtons()
{
    WMainWindow w;
    QToolButton *menu = nullptr;
    w.setupTitleBar(makeTitleBar(&menu));
    w.setCentralWidget(new QWidget);
    w.setGeometry(100, 100, 800, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A spy records only what is emitted after it is built, so both exist before the first event.
    QSignalSpy moved(w.windowAgent(), &QWK::WidgetWindowAgent::moveStarted);
    QSignalSpy menuClicked(menu, &QToolButton::clicked);
    // Drag the free title area: the window moves.
    const QPoint free = w.titleWidget()->mapTo(&w, QPoint(300, 30));
    QVERIFY(w.windowAgent()->isCaptionAt(free));
    const QPoint g = w.mapToGlobal(free);
    sendMouse(w.windowHandle(), QEvent::MouseButtonPress, free, g, Qt::LeftButton);
    sendMouse(w.windowHandle(), QEvent::MouseMove, free + QPoint(60, 40), g + QPoint(60, 40),
              Qt::LeftButton);
    sendMouse(w.windowHandle(), QEvent::MouseButtonRelease, free + QPoint(60, 40),
              g + QPoint(60, 40), Qt::NoButton);
    QCOMPARE(moved.count(), 1);
    // The window started at (100, 100) and the pointer moved by (60, 40), which gives (160, 140).
    // Frame offsets do not enter, as the window is frameless.
    QCOMPARE(w.pos(), QPoint(160, 140));
    // A "HitTest" control and the system buttons get their clicks.
    const QPoint onMenu = menu->mapTo(&w, menu->rect().center());
    QVERIFY(!w.windowAgent()->isCaptionAt(onMenu));
    // The click is aimed at the widget itself, so it would arrive even if the agent claimed that
    // spot for dragging; the isCaptionAt check before it covers that half.
    QTest::mouseClick(menu, Qt::LeftButton);
    QCOMPARE(menuClicked.count(), 1);
    QVERIFY(!w.windowAgent()->isCaptionAt(w.closeButton()->mapTo(&w, QPoint(5, 5))));
    QTest::mouseClick(w.minButton(), Qt::LeftButton);
    QTRY_VERIFY(w.windowState() & Qt::WindowMinimized);
}

void TstWMainWindowPopup::maximiseAndIcon()
{
    WMainWindow w;
    w.setupTitleBar(makeTitleBar());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.maxButton(), Qt::LeftButton);
    QTRY_VERIFY(w.isMaximizedFlag());
    QCOMPARE(w.maxButton()->styleSheet(), qssTitleRestoreButton);
    // The same button toggles: its style sheet must follow the window state both ways.
    QTest::mouseClick(w.maxButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.isMaximizedFlag());
    QCOMPARE(w.maxButton()->styleSheet(), qssTitleMaximizeButton);
    TestPictures pics;
    // Set while the window is shown, because isVisible() also needs every ancestor to be visible.
    // A null pixmap must hide the label again.
    w.setIconPixmap(QPixmap(pics.make("logo", Qt::blue)));
    QVERIFY(w.iconLabel()->isVisible());
    w.setIconPixmap(QPixmap());
    QVERIFY(!w.iconLabel()->isVisible());
    QTest::mouseClick(w.closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.isVisible());
}

void TstWMainWindowPopup::missingTitle()
{
    WMainWindow none;
    none.setupTitleBar(nullptr);
    QCOMPARE(none.menuWidget(), nullptr);
    QCOMPARE(none.windowAgent()->hostWidget(), nullptr);
    WMainWindow plain;
    // A bar without a title part is still installed as the menu widget, but there is no title
    // widget and the agent gets no host. Setting an icon and showing the window must still work in
    // that state.
    auto *bar = new QLabel("no title here");
    plain.setupTitleBar(bar);
    QCOMPARE(plain.menuWidget(), bar);
    QCOMPARE(plain.titleWidget(), nullptr);
    QCOMPARE(plain.windowAgent()->hostWidget(), nullptr);
    plain.setIconPixmap(QPixmap());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
}

void TstWMainWindowPopup::popupCloseRule()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QPointer<WPopupWidget> popup = new WPopupWidget;
    popup->setTitleBarVisible(false);
    QCOMPARE(popup->sizeHint(), QSize(200, 300));
    // With a 2 px frame on both axes the position is off by 2 + 2 = 4, the largest distance
    // accepted below.
    popup->popupAt(QPoint(50, 60));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // The offscreen platform puts a 2 px frame around popups.
    QVERIFY((popup->pos() - QPoint(50, 60)).manhattanLength() <= 4);
    QVERIFY(popup->windowFlags() & Qt::Popup);
    // The popup has to be active first, since losing activation to the other window is what closes
    // it.
    QApplication::setActiveWindow(popup);
    QTRY_COMPARE(QApplication::activeWindow(), popup.data());
    // A click inside keeps it.
    QTest::mouseClick(popup->contentWidget(), Qt::LeftButton);
    QVERIFY(!popup.isNull() && popup->isVisible());
    // Another window becoming active closes and deletes it.
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(popup.isNull());
}

void TstWMainWindowPopup::popupTitleBar()
{
    QPointer<WPopupWidget> p = new WPopupWidget;
    QVERIFY(p->titleWidget());
    QCOMPARE(p->layout()->itemAt(0)->widget(), p->titleWidget());
    QCOMPARE(p->closeButton()->toolTip(), VXI18nUtil::translate("#IDS_Close"));
    QCOMPARE(p->closeButton()->text(), QString(QChar(0xF00D)));
    p->setTitleBarVisible(false);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QVERIFY(!p->titleWidget()->isVisible());
    p->setTitleBarVisible(true);
    QVERIFY(p->titleWidget()->isVisible());
    // The popup's own close button must delete it as well, not just hide it, so the QPointer has
    // to turn null.
    QTest::mouseClick(p->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(p.isNull());
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstWMainWindowPopup)
#include "tst_wmainwindow_popup.moc"
