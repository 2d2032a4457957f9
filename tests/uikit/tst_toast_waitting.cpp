/*
 * Checks two kinds of temporary window: toasts, which fade in and out by themselves, and a wait
 * overlay that covers a host until it is cancelled or closed. The toast tests raise one through
 * the static call or the notifier, then find it among the children of its parent to check size,
 * place and lifetime. The overlay tests drive the widget directly, then through WaitingOverlay,
 * which keeps one overlay together with a cancel callback and its context object. Both kinds of
 * window delete themselves, so the tests hold them in a QPointer wherever they wait for the end.
 */
#include "toastlabel.h"
#include "vxhostwindow.h"
#include "vxnotifier.h"
#include "waittingwidget.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// A toast is a window of its own but still a child of the widget it was raised for. Looking at
// direct children only keeps the toasts of a window apart from those of its pages.
QList<ToastLabel *> toastsOf(QWidget *parent)
{
    return parent->findChildren<ToastLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

// The main window as the pages below it reach it through the notifier.
class DialogTestHost : public VXHostWindow
{
public:
    explicit DialogTestHost(QWidget *window) : m_window(window) {}
    QWidget *hostWidget() override { return m_window; }
    // The dialog test raises toasts only, so the overlay calls can stay empty.
    void showWaitOverlay(const QString &, const QString &, const FunCancelClicked &, QObject *, bool) override {}
    void closeWaitOverlay() override {}

private:
    // Not owned; the window has to outlive this host.
    QWidget *m_window;
};
} // namespace

class TstToastWaitting : public QObject
{
    Q_OBJECT
private slots:
    void toastSize_data();
    void toastSize();
    void toastNothingWithoutParentOrText();
    void toastLifetime();
    void newerToastReplacesTheOneItCovers();
    void toastKeepsOffTheModalDialog_data();
    void toastKeepsOffTheModalDialog();
    void boxHeights_data();
    void boxHeights();
    void cancelThenClosed();
    void closeFromCode();
    void followsHost();
    void showsWhatItCovers();
    void ownerReplacesCallback();
    void ownerDeletedContext();
};

void TstToastWaitting::toastSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("parentWidth");
    // A minimum width of -1 sets no lower limit, since the expected width is the larger of text
    // and minimum.
    QTest::newRow("short") << "Saved" << -1 << 800;
    QTest::newRow("min width") << "Saved" << 300 << 800;
    QTest::newRow("wider than parent") << QString(60, QChar('M')) << -1 << 200;
}

void TstToastWaitting::toastSize()
{
    QFETCH(QString, text);
    QFETCH(int, minWidth);
    QFETCH(int, parentWidth);
    QWidget parent;
    parent.setGeometry(100, 100, parentWidth, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    ToastLabel::toast(&parent, text, 3000, 12, minWidth, -1);
    const auto toasts = toastsOf(&parent);
    QCOMPARE(toasts.size(), 1);
    ToastLabel *t = toasts.first();
    QFont f = t->font();
    QCOMPARE(f.pointSize(), 12);
    const QFontMetrics fm(f);
    // Text width plus 40, or the minimum when that is larger: "Saved" needs far less than 300, so
    // the second row gives exactly 300.
    const int w = qMax(fm.horizontalAdvance(text) + 40, minWidth);
    QCOMPARE(t->size(), QSize(w, fm.height() + 30));
    // Centred on the parent, overhanging evenly when wider.
    const QPoint g = parent.mapToGlobal(QPoint(0, 0));
    // With width 300 on an 800 wide parent the offset is (800 - 300) / 2 = 250. On the 200 wide
    // parent it turns negative, and the toast sticks out on both sides.
    QCOMPARE(t->pos(), QPoint(g.x() + (parentWidth - w) / 2, g.y() + (600 - t->height()) / 2));
    QVERIFY(t->isVisible());
    // The toast must not take the keyboard focus from the window the user is typing in.
    QVERIFY(t->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(t->windowFlags() & Qt::WindowStaysOnTopHint);
}

void TstToastWaitting::toastNothingWithoutParentOrText()
{
    QWidget parent;
    ToastLabel::toast(&parent, QString());
    // A null parent leaves no child to look for, so this case only has to return.
    ToastLabel::toast(nullptr, "text");
    QVERIFY(toastsOf(&parent).isEmpty());
}

void TstToastWaitting::toastLifetime()
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    ToastLabel::toast(&parent, "first", 100);
    QPointer<ToastLabel> first = toastsOf(&parent).first();
    // Sets the two toasts apart in age, so that the first is due to end before the second.
    QTest::qWait(100);
    ToastLabel::toast(&parent, "second", 100);
    // Children are kept in the order they were added, so the last toast is the newest.
    QPointer<ToastLabel> second = toastsOf(&parent).last();
    QVERIFY(first != second);
    QCOMPARE(first->geometry().center().y(), second->geometry().center().y());
    // Fade-in over 500 ms, fade-out over 1000 ms once the duration is over.
    auto anims = first->findChildren<QPropertyAnimation *>();
    QCOMPARE(anims.first()->duration(), 500);
    QCOMPARE(anims.first()->endValue().toDouble(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 3000);
    // The end of the first toast must not take the younger one with it.
    QVERIFY(!second.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 3000);
}

void TstToastWaitting::newerToastReplacesTheOneItCovers()
{
    // Two toasts within their lifetime over one window, the second from a page inside it: only
    // the newer is on screen, readable. A toast over another window elsewhere stays.
    QWidget window, elsewhere;
    window.setGeometry(50, 50, 600, 400);
    // Starts at x = 900, well clear of the first window, which ends at 50 + 600 = 650, so their
    // centred toasts do not meet.
    elsewhere.setGeometry(900, 50, 400, 300);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 600, 400);
    window.show();
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    ToastLabel::toast(&elsewhere, "Saved to the file", 5000);
    // value(0) gives a null pointer on an empty list, where first() would assert; the check
    // further down then reports the missing toast.
    QPointer<ToastLabel> apart = toastsOf(&elsewhere).value(0);
    ToastLabel::toast(&window, "The changes are saved on the device", 5000);
    QPointer<ToastLabel> first = toastsOf(&window).value(0);
    // Raised for the page, not the window: the first toast gives way because of its place on the
    // screen, not because both share a parent.
    ToastLabel::toast(page, "Scan timeout 300 was not accepted; try again", 5000);
    QPointer<ToastLabel> second = toastsOf(page).value(0);
    QVERIFY(apart && first && second);
    QVERIFY(first->geometry().intersects(second->geometry()));
    // The covered toast is hidden before the call returns; its deletion follows later.
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    QVERIFY(apart->isVisible());
    // QTRY_VERIFY gives up after five seconds. Left alone, the toast would last its 5000 ms and
    // then fade for another second, so an end within the wait comes from being replaced.
    QTRY_VERIFY(first.isNull());
    // A third over the same window replaces the second in turn.
    ToastLabel::toast(&window, "Saved", 5000);
    QVERIFY(!second->isVisible());
    QVERIFY(apart->isVisible());
    QList<ToastLabel *> shown;
    // Searches all levels, so toasts of the window and of the page count together. Hidden ones may
    // still await deletion and are left out.
    for (ToastLabel *t : window.findChildren<ToastLabel *>())
        if (t->isVisible())
            shown += t;
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->text(), QString("Saved"));
}

void TstToastWaitting::toastKeepsOffTheModalDialog_data()
{
    // Who raises the toast, and whether it is up before the dialog opens.
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("windowModal");
    QTest::newRow("the dialog refusing an input") << "dialog" << false << false;
    QTest::newRow("a field of the dialog") << "field" << false << false;
    QTest::newRow("the main window") << "window" << false << false;
    QTest::newRow("a page of the main window") << "page" << false << false;
    QTest::newRow("the notifier") << "notifier" << false << false;
    QTest::newRow("a message box over the dialog") << "message box" << false << false;
    // open() makes a dialog modal to its parent window only, unlike exec(), which blocks the whole
    // application.
    QTest::newRow("a dialog opened by open()") << "window" << false << true;
    // Here the toast is already in place and has to move away when the dialog appears.
    QTest::newRow("up before the dialog opened") << "window" << true << false;
    QTest::newRow("up before open()") << "page" << true << true;
}

void TstToastWaitting::toastKeepsOffTheModalDialog()
{
    QFETCH(QString, from);
    QFETCH(bool, before);
    QFETCH(bool, windowModal);
    QWidget window;
    window.setGeometry(20, 20, 740, 540);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 740, 540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DialogTestHost host(&window);
    // The notifier's toast call names no widget, so it needs a current host to find a window.
    VXHostWindow::setCurrent(&host);
    QDialog dialog(&window);
    dialog.setWindowModality(windowModal ? Qt::WindowModal : Qt::ApplicationModal); // as open() and exec() show it
    // The dialog is centred on the window: 20 + 740 / 2 = 220 + 340 / 2 = 390 across, and 20 + 540
    // / 2 = 190 + 200 / 2 = 290 down. A toast merely centred on the window would lie right on the
    // dialog.
    dialog.setGeometry(220, 190, 340, 200);
    auto *field = new QLineEdit(&dialog);
    field->setGeometry(20, 60, 300, 30);
    QMessageBox box(QMessageBox::Warning, "Alias", "The alias is in use", QMessageBox::Ok, &dialog);
    box.setWindowModality(Qt::ApplicationModal);
    const QString text = "The device cannot store these characters: \u00e4\u00df. Use other characters.";
    // The toast from the notifier lasts 5 s, the others 20 s; both exceed the 3 s wait below. The
    // "message box" row raises its toast for the dialog, and differs from the "dialog" row by the
    // box opened over it.
    const auto raise = [&] {
        if (from == "dialog")
            ToastLabel::toast(&dialog, text, 20000);
        else if (from == "field")
            ToastLabel::toast(field, text, 20000);
        else if (from == "window")
            ToastLabel::toast(&window, text, 20000);
        else if (from == "page")
            ToastLabel::toast(page, text, 20000);
        else if (from == "notifier")
            VXNotifier::toast(text, 5000);
        else if (from == "message box")
            ToastLabel::toast(&dialog, text, 20000);
    };
    if (before)
        raise();
    // show() returns at once, where exec() would block the test; the modality set above makes the
    // dialog modal all the same.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *modal = &dialog;
    if (from == "message box") {
        box.move(280, 240);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        modal = &box;
    }
    // Confirms which window is modal, since the rest of the test measures against that one.
    QCOMPARE(QApplication::activeModalWidget(), modal);
    if (!before)
        raise();
    // Depending on the row, the parent is the window, the page, the dialog or the field. All of
    // them descend from the window, so one search finds the toast.
    const QList<ToastLabel *> toasts = window.findChildren<ToastLabel *>();
    QCOMPARE(toasts.size(), 1);
    const QPointer<ToastLabel> t = toasts.first();
    QVERIFY(t->isVisible());
    // Outlives the wait: its 20 s are far off.
    QTRY_VERIFY2_WITH_TIMEOUT(!t->frameGeometry().intersects(modal->frameGeometry()),
                              qPrintable(QStringLiteral("toast at %1,%2").arg(t->x()).arg(t->y())), 3000);
    // With a message box on top, the toast has to clear the box but may lie over the dialog
    // beneath it.
    QVERIFY(!t->frameGeometry().intersects(dialog.frameGeometry()) || from == "message box");
    // Still where it can be read: on the screen, over its own window where that has room.
    QVERIFY(t->screen()->availableGeometry().contains(t->frameGeometry()));
    // Toasts raised from the dialog or its field belong to the dialog, so they need not stay
    // inside the main window.
    if (from != "dialog" && from != "field" && from != "message box")
        QVERIFY(window.frameGeometry().contains(t->frameGeometry()));
    VXHostWindow::release(&host);
    box.hide();
    dialog.hide();
}

void TstToastWaitting::boxHeights_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<int>("height");
    // The animation alone takes 60; the message and the button row add 45 each, giving 105 and
    // 150.
    QTest::newRow("both") << "Connecting" << "Stop" << 150;
    QTest::newRow("no cancel") << "Connecting" << "" << 105;
    QTest::newRow("animation only") << "" << "" << 60;
}

void TstToastWaitting::boxHeights()
{
    QFETCH(QString, message);
    QFETCH(QString, cancel);
    QFETCH(int, height);
    // Created with new because the widget deletes itself after closing; the QPointer turns null
    // when it has.
    QPointer<WaittingWidget> w = new WaittingWidget("Test");
    w->setTexts(message, cancel);
    // setTexts shows the overlay itself; no show() call is needed.
    QVERIFY(w->isVisible());
    QCOMPARE(w->box()->size(), QSize(336, height));
    QCOMPARE(w->buttonRow()->isVisible(), !cancel.isEmpty());
    QCOMPARE(w->textLabel()->isVisible(), !message.isEmpty());
    w->close();
    QTRY_VERIFY(w.isNull());
}

void TstToastWaitting::cancelThenClosed()
{
    QPointer<WaittingWidget> w = new WaittingWidget("MainFrame");
    QStringList order;
    connect(w, &WaittingWidget::canceled, this, [&](const QString &id) { order << "canceled:" + id; });
    connect(w, &WaittingWidget::closed, this, [&](const QString &id) { order << "closed:" + id; });
    w->setTexts("Working", "Stop");
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    // canceled comes before closed, and both carry the id given to the constructor.
    QCOMPARE(order, QStringList({"canceled:MainFrame", "closed:MainFrame"}));
    QTRY_VERIFY(w.isNull());
}

void TstToastWaitting::closeFromCode()
{
    QPointer<WaittingWidget> w = new WaittingWidget("X");
    QSignalSpy canceled(w, &WaittingWidget::canceled);
    QSignalSpy closed(w, &WaittingWidget::closed);
    w->setTexts("Working", "Stop");
    w->close();
    // close() from code reports closed but not canceled, so listeners can tell it from a press on
    // the button. Both counts are read without waiting, so closed is emitted within the call.
    QCOMPARE(canceled.count(), 0);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(w.isNull());
}

void TstToastWaitting::followsHost()
{
    QWidget host;
    auto *cover = new QWidget(&host);
    cover->setGeometry(0, 40, 400, 260);
    host.setGeometry(100, 100, 400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QPointer<WaittingWidget> w = new WaittingWidget("Host");
    w->setHostWidget(&host, cover);
    w->setTexts("Working", "");
    // The overlay is a window of its own, so its rectangle is in screen coordinates: the cover's
    // origin mapped to the screen, 40 pixels below the top of the host's client area.
    QCOMPARE(w->geometry(), QRect(cover->mapToGlobal(QPoint(0, 0)), cover->size()));
    // The cover does not move within its parent here, so the overlay has to follow the host.
    host.move(200, 150);
    QTRY_COMPARE(w->geometry().topLeft(), cover->mapToGlobal(QPoint(0, 0)));
    // Now the cover's size changes, and the overlay takes that size, 450 x 330, rather than the
    // host's 500 x 400.
    cover->resize(450, 330);
    host.resize(500, 400);
    QTRY_COMPARE(w->geometry().size(), QSize(450, 330));
    // Without a cover the host's own rectangle is covered.
    w->setHostWidget(&host, nullptr);
    // Called directly because the next line reads the geometry without waiting for the host to
    // move or resize.
    w->updatePosition();
    QCOMPARE(w->geometry().size(), host.size());
    delete w;
}

// The overlay draws what it covers itself, veiled, and keeps it current: a see-through window
// is drawn black on a desktop without a compositor.
void TstToastWaitting::showsWhatItCovers()
{
    QWidget host;
    host.setGeometry(100, 100, 400, 300);
    auto *cover = new QLabel(&host);
    cover->setGeometry(0, 0, 400, 300);
    cover->setAutoFillBackground(true);
    cover->setStyleSheet("background:#c00000;");
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QPointer<WaittingWidget> w = new WaittingWidget("Host");
    w->setHostWidget(&host, cover);
    w->setTexts("Working", "");
    // Takes a new picture on each call, at a point near the corner that shows the covered widget
    // and not the box.
    const auto corner = [&] { return w->grab().toImage().pixelColor(5, 5); };
    QColor c = corner();
    // The veil darkens the red 0xc0 = 192, so the test asks for clearly red, above 130, instead of
    // an exact value. Full alpha shows that the overlay does not rely on see-through windows.
    QVERIFY2(c.alpha() == 255 && c.red() > 130 && c.green() < 60 && c.blue() < 60, qPrintable(c.name(QColor::HexArgb)));
    // A change under the overlay shows at its next picture.
    cover->setStyleSheet("background:#0000c0;");
    // Three refresh periods leave room for a late picture.
    QTRY_VERIFY_WITH_TIMEOUT(corner().blue() > 130 && corner().red() < 60, 3 * WaittingWidget::RefreshMs);
    delete w;
}

void TstToastWaitting::ownerReplacesCallback()
{
    QWidget host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    WaitingOverlay owner("MainFrame");
    QObject ctx1, ctx2;
    QStringList calls;
    // The context object is handed back to the callback as its second argument, which lets the
    // lambda tell whose context arrived.
    owner.show(&host, nullptr, nullptr, "first", "Stop",
               [&](const QString &id, QObject *ctx) { calls << id + (ctx == &ctx1 ? ":1" : ":?"); },
               &ctx1);
    WaittingWidget *w = owner.widget();
    owner.show(&host, nullptr, nullptr, "second", "Stop",
               [&](const QString &id, QObject *ctx) { calls << id + (ctx == &ctx2 ? ":2" : ":?"); },
               &ctx2);
    QCOMPARE(owner.widget(), w); // one overlay per owner, texts replaced
    QCOMPARE(w->textLabel()->text(), QString("second"));
    QSignalSpy closed(&owner, &WaitingOverlay::overlayClosed);
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    // The second show() replaced the callback and context too, so the click reaches the new pair
    // and the first callback stays silent.
    QCOMPARE(calls, QStringList({"MainFrame:2"}));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!owner.isShown());
    // An empty callback is allowed.
    owner.show(&host, nullptr, nullptr, "third", "Stop", FunCancelClicked(), nullptr);
    QTest::mouseClick(owner.widget()->cancelButton(), Qt::LeftButton);
    // Still 1: the callback of the earlier show() was not kept for this click.
    QCOMPARE(calls.size(), 1);
}

void TstToastWaitting::ownerDeletedContext()
{
    WaitingOverlay owner("Dlg");
    auto *ctx = new QObject;
    bool called = false;
    owner.show(nullptr, nullptr, nullptr, "working", "Stop",
               [&](const QString &, QObject *) { called = true; }, ctx);
    // The context dies while the overlay is still up, as when a page is closed during a long
    // operation.
    delete ctx;
    // Has to come before the click that causes the warning. The test also fails if the expected
    // message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("context .* is gone"));
    QTest::mouseClick(owner.widget()->cancelButton(), Qt::LeftButton);
    // With its context gone the callback is skipped, because it would be handed a dangling
    // pointer.
    QVERIFY(!called);
    // The same owner can show again after a cancel, and a null host is accepted.
    owner.show(nullptr, nullptr, nullptr, "again", "", FunCancelClicked(), nullptr);
    QVERIFY(owner.isShown());
    owner.close();
    QVERIFY(!owner.isShown());
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstToastWaitting)
#include "tst_toast_waitting.moc"
