/*
 * Checks the frameless dialog base class: the title bar, content area and footer it builds, the
 * hooks that can refuse OK or close, and its size, icon, default parent and dragging. Most tests
 * create a dialog, call initLayout, set up buttons, show it and then work it like a user.
 * VetoDialog counts and refuses requests, and FormDialog brings its own title widgets, so that
 * binding by object name can be told from building a new frame. initTestCase starts the
 * application setup once for all tests.
 */
#include "wdialogex.h"

#include "uikit_testutil.h"
#include "vxappinit.h"
#include "vxi18nutil.h"
#include "vxstyle.h"
#include "widgetwindowagent.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

// A dialog that refuses OK or close until told otherwise.
class VetoDialog : public WDialogEx
{
public:
    using WDialogEx::WDialogEx;
    bool allowOk = false;
    bool allowClose = false;
    int okAsked = 0;
    int closeAsked = 0;
    // Returning false keeps the dialog open. The call is counted before the answer, so refused
    // attempts show up as well.
    bool onOk() override
    {
        ++okAsked;
        return allowOk;
    }
    bool onClose() override
    {
        ++closeAsked;
        return allowClose;
    }
};

// A dialog built "from a form": it makes the named widgets itself.
class FormDialog : public WDialogEx
{
public:
    // Adding the widgets to layouts makes them descendants of the dialog, so they can be found by
    // object name. setupTitleBar therefore has to run after they are all in place.
    FormDialog()
    {
        auto *lay = new QVBoxLayout(this);
        auto *title = new QWidget;
        title->setObjectName("widgetTitle");
        auto *tl = new QHBoxLayout(title);
        auto *label = new QLabel;
        label->setObjectName("labTitle");
        auto *close = new QPushButton;
        close->setObjectName("btnMenu_Close");
        auto *help = new QPushButton("?");
        // Marks the button as a control in the title, so that the window agent leaves its clicks
        // to the button.
        help->setProperty("HitTest", false);
        tl->addWidget(label);
        tl->addWidget(help);
        tl->addWidget(close);
        lay->addWidget(title);
        auto *main = new QWidget;
        main->setObjectName("widgetMain");
        lay->addWidget(main);
        setupTitleBar();
        initLayout();
        helpButton = help;
    }
    // Owned by the dialog through the title layout; kept here only for the checks.
    QPushButton *helpButton;
};

class TstWDialogEx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void frameTree();
    void minMaxButtons();
    void formDialogKeepsItsFrame();
    void footer_data();
    void footer();
    void escapeIgnoredReturnAccepts();
    void okVetoKeepsModalLoop();
    void closeButtonAsksHook();
    void sizeClamp();
    void maximiseRestyles();
    void iconLabel();
    void defaultParent();
    void dragByTitle();
};

// QTest runs this before the other slots, so the application setup is complete before the first
// dialog is built.
void TstWDialogEx::initTestCase()
{
    VXAppInit::instance()->start();
}

void TstWDialogEx::frameTree()
{
    WDialogEx dlg;
    dlg.initLayout();
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.windowType(), Qt::Dialog);
    QCOMPARE(dlg.property("canMove").toBool(), true);
    QCOMPARE(dlg.property("form").toBool(), true);
    QWidget *title = dlg.titleWidget();
    QVERIFY(title);
    QCOMPARE(title->objectName(), QString("widgetTitle"));
    QCOMPARE(title->property("form").toString(), QString("title"));
    QCOMPARE(title->height(), 40);
    QCOMPARE(dlg.titleLabel()->property("title").toString(), QString("text"));
    QCOMPARE(dlg.iconLabel()->property("title").toString(), QString("icon"));
    QVERIFY(dlg.findChild<QWidget *>("widgetMain"));
    QVERIFY(dlg.contentWidget());
    QCOMPARE(dlg.footerWidget()->objectName(), QString("widgetFooter"));
    QCOMPARE(dlg.closeButton()->styleSheet(), qssTitleCloseButton);
    QCOMPARE(dlg.closeButton()->toolTip(), VXI18nUtil::translate("#IDS_Close"));
    QCOMPARE(dlg.minButton()->toolTip(), VXI18nUtil::translate("#IDS_Minimized"));
    // The whole title is the dialog's own: the agent never moves it as a caption.
    QVERIFY(dlg.windowAgent()->isHitTestVisible(title));
    // The agent knows the close button as the window's close control, besides the dialog's own
    // click handling.
    QCOMPARE(dlg.windowAgent()->systemButton(QWK::WidgetWindowAgent::Close), dlg.closeButton());
    // One call sets both the visible label and the window title, so the two cannot drift apart.
    dlg.setTitle("Settings");
    QCOMPARE(dlg.titleLabel()->text(), QString("Settings"));
    QCOMPARE(dlg.windowTitle(), QString("Settings"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // (100, 20) is in the middle of the 40 pixel high title. It is no caption to the agent,
    // because the dialog does its own dragging.
    QVERIFY(!dlg.windowAgent()->isCaptionAt(QPoint(100, 20)));
}

void TstWDialogEx::minMaxButtons()
{
    WDialogEx dlg;
    dlg.initLayout();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.closeButton()->isVisible());
    QVERIFY(!dlg.minButton()->isVisible());
    QVERIFY(!dlg.maxButton()->isVisible());
    dlg.setMinMaxButtonsVisible(true, true);
    QVERIFY(dlg.minButton()->isVisible() && dlg.maxButton()->isVisible());
    // Showing the buttons does not enable them; that takes a separate call.
    QVERIFY(!dlg.minButton()->isEnabled() && !dlg.maxButton()->isEnabled());
    dlg.setMinMaxButtonsEnabled(true, false);
    QVERIFY(dlg.minButton()->isEnabled() && !dlg.maxButton()->isEnabled());
    dlg.setCloseButtonEnabled(false);
    QVERIFY(!dlg.closeButton()->isEnabled());
}

void TstWDialogEx::formDialogKeepsItsFrame()
{
    FormDialog dlg;
    // The form's own title widget was reused; a second one would mean the frame was built on top
    // of it.
    QCOMPARE(dlg.findChildren<QWidget *>("widgetTitle").size(), 1);
    QCOMPARE(dlg.contentWidget(), nullptr);
    QCOMPARE(dlg.footerWidget(), nullptr);
    // Without a footer widget the call creates no buttons and returns quietly.
    dlg.setFooterButtons(true, true);
    QCOMPARE(dlg.okButton(), nullptr);
    // Missing pieces are skipped; present ones are bound, "HitTest" controls included.
    QCOMPARE(dlg.iconLabel(), nullptr);
    QCOMPARE(dlg.minButton(), nullptr);
    // The minimise and maximise buttons and the icon label do not exist here, so this call and the
    // next only have to cope with null.
    dlg.setMinMaxButtonsVisible(true, true);
    dlg.setIcon("nothing.png");
    QVERIFY(dlg.closeButton());
    QVERIFY(dlg.windowAgent()->isHitTestVisible(dlg.helpButton));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The form's own close button, found by its name, is connected like a built one.
    QTest::mouseClick(dlg.closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!dlg.isVisible());
}

void TstWDialogEx::footer_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("both") << true << true;
    QTest::newRow("ok only") << true << false;
    QTest::newRow("cancel only") << false << true;
    // The footer widget exists in this row too but stays hidden.
    QTest::newRow("none") << false << false;
}

void TstWDialogEx::footer()
{
    QFETCH(bool, ok);
    QFETCH(bool, cancel);
    WDialogEx dlg;
    dlg.initLayout();
    dlg.setFooterButtons(ok, cancel);
    dlg.resize(400, 250);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.footerWidget()->isVisible(), ok || cancel);
    // A button that was not asked for is not created at all, so its getter gives null rather than
    // a hidden button.
    QCOMPARE(dlg.okButton() != nullptr, ok);
    QCOMPARE(dlg.cancelButton() != nullptr, cancel);
    if (ok) {
        QCOMPARE(dlg.okButton()->size(), QSize(80, 32));
        QCOMPARE(dlg.okButton()->text(), VXI18nUtil::translate("#IDS_Confirm"));
        // isDefault belongs to QPushButton, hence the cast. Being the default is what lets Return
        // press the button.
        QVERIFY(static_cast<QPushButton *>(dlg.okButton())->isDefault());
        // The dialog is 400 wide and the button 80, so a right edge beyond 300 means it sits at
        // the right end of the footer.
        QVERIFY(dlg.okButton()->geometry().right() > 300);
    }
    if (cancel) {
        QCOMPARE(dlg.cancelButton()->size(), QSize(80, 32));
        QCOMPARE(dlg.cancelButton()->text(), VXI18nUtil::translate("#IDS_Cancel"));
    }
    if (ok && cancel)
        QVERIFY(dlg.cancelButton()->x() < dlg.okButton()->x());
    // A second call is not supported and changes nothing.
    if (ok || cancel) {
        // Asks for both buttons. In the "cancel only" row an OK button would appear here if the
        // second call had an effect.
        dlg.setFooterButtons(true, true, "A", "B");
        QCOMPARE(dlg.okButton() != nullptr, ok);
    }
}

void TstWDialogEx::escapeIgnoredReturnAccepts()
{
    WDialogEx dlg;
    dlg.initLayout();
    dlg.setFooterButtons(true, true, "Go", "Stop");
    QCOMPARE(dlg.okButton()->text(), QString("Go"));
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // A plain QDialog rejects on Escape; this one must stay open and emit nothing.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QCOMPARE(rejected.count(), 0);
    QTest::keyClick(&dlg, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
}

void TstWDialogEx::okVetoKeepsModalLoop()
{
    VetoDialog dlg;
    dlg.initLayout();
    dlg.setFooterButtons(true, true);
    int step = 0;
    // exec() blocks, so the clicks have to come from timers running inside its event loop. A
    // std::function is used because the steps post themselves again, which a lambda held in auto
    // cannot do by its own name.
    std::function<void()> drive = [&] {
        ++step;
        if (step == 1) {
            QTest::mouseClick(dlg.okButton(), Qt::LeftButton); // refused
            // The second step runs only after control has returned to the dialog's loop, which
            // shows that the refused OK did not end it.
            QTimer::singleShot(0, drive);
        } else if (step == 2) {
            QVERIFY(dlg.isVisible());
            dlg.allowOk = true;
            QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        }
    };
    QTimer::singleShot(0, drive);
    // Returns after the second click, the one that onOk allows.
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.okAsked, 2);
    // Accepting does not go through onClose, so a dialog has to put checks for OK into onOk.
    QCOMPARE(dlg.closeAsked, 0);
}

void TstWDialogEx::closeButtonAsksHook()
{
    VetoDialog dlg;
    dlg.initLayout();
    dlg.setFooterButtons(true, true);
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // onClose answers false, so the click is counted but the dialog stays.
    QTest::mouseClick(dlg.closeButton(), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    dlg.allowClose = true;
    QTest::mouseClick(dlg.closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dlg.closeAsked, 2);
    // Cancel rejects without asking.
    dlg.show();
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    // Still 2: the cancel button skips onClose, while the reject signal below goes up all the
    // same.
    QCOMPARE(dlg.closeAsked, 2);
    QCOMPARE(rejected.count(), 2);
}

void TstWDialogEx::sizeClamp()
{
    WDialogEx dlg;
    dlg.initLayout();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The available size leaves out areas such as task bars, so a dialog within it is not hidden
    // behind them.
    const QSize avail = dlg.screen()->availableSize();
    // 300 pixels too wide: the width is cut to the available one, while the height of 200 is left
    // alone. Each direction is limited by itself.
    dlg.resize(avail.width() + 300, 200);
    QTRY_COMPARE(dlg.width(), avail.width());
    QCOMPARE(dlg.height(), 200);
    dlg.resize(300, avail.height() + 50);
    QTRY_COMPARE(dlg.height(), avail.height());
}

void TstWDialogEx::maximiseRestyles()
{
    WDialogEx dlg;
    dlg.initLayout();
    dlg.setMinMaxButtonsVisible(true, true);
    // A disabled button would ignore the clicks below.
    dlg.setMinMaxButtonsEnabled(true, true);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.maxButton()->styleSheet(), qssTitleMaximizeButton);
    QTest::mouseClick(dlg.maxButton(), Qt::LeftButton);
    QTRY_VERIFY(dlg.isMaximizedFlag());
    QCOMPARE(dlg.maxButton()->styleSheet(), qssTitleRestoreButton);
    QCOMPARE(dlg.maxButton()->toolTip(), VXI18nUtil::translate("#IDS_Restore"));
    // Minimising a maximised dialog keeps the maximised bit: the button stays.
    dlg.setWindowState(dlg.windowState() | Qt::WindowMinimized);
    // Lets the state change be delivered before the style is checked, or the check would pass
    // without testing anything.
    QCoreApplication::processEvents();
    QCOMPARE(dlg.maxButton()->styleSheet(), qssTitleRestoreButton);
    // Sets maximised alone, which drops the minimised bit, so the button can be clicked again.
    dlg.setWindowState(Qt::WindowMaximized);
    QTest::mouseClick(dlg.maxButton(), Qt::LeftButton);
    QTRY_VERIFY(!dlg.isMaximizedFlag());
    QCOMPARE(dlg.maxButton()->styleSheet(), qssTitleMaximizeButton);
    QCOMPARE(dlg.maxButton()->toolTip(), VXI18nUtil::translate("#IDS_Maximized"));
}

void TstWDialogEx::iconLabel()
{
    TestPictures pics;
    WDialogEx dlg;
    dlg.initLayout();
    // isVisible is false for children of a hidden dialog, so the icon checks need it on screen.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.iconLabel()->isVisible()); // the studio logo from the resources
    // A picture that cannot be loaded hides the label instead of leaving an empty gap; a valid one
    // brings it back.
    dlg.setIcon(pics.path("missing.png"));
    QVERIFY(!dlg.iconLabel()->isVisible());
    dlg.setIcon(pics.make("icon", Qt::red));
    QVERIFY(dlg.iconLabel()->isVisible());
    dlg.setIcon(QString());
    QVERIFY(!dlg.iconLabel()->isVisible());
}

void TstWDialogEx::defaultParent()
{
    QWidget main;
    WDialogEx::setDefaultParentProvider([&main] { return &main; });
    {
        WDialogEx dlg;
        QCOMPARE(dlg.parentWidget(), &main);
        QWidget other;
        // An explicit parent wins over the provider.
        WDialogEx own(&other);
        QCOMPARE(own.parentWidget(), &other);
    }
    // The provider is shared by all dialogs and captures a local widget by reference. Left set, it
    // would hand a dead widget to dialogs of later tests.
    WDialogEx::setDefaultParentProvider({});
    WDialogEx none;
    QCOMPARE(none.parentWidget(), nullptr);
}

void TstWDialogEx::dragByTitle()
{
    WDialogEx dlg;
    dlg.initLayout();
    dlg.setGeometry(200, 200, 400, 300);
    dlg.setFixedSize(400, 300); // no resize band: the edges belong to the title
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint before = dlg.pos();
    // Through the window system, as a user's pointer arrives.
    QWindow *win = dlg.windowHandle();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    QTest::mouseMove(win, QPoint(190, 50));
    // The pointer went from (150, 20) to (190, 50), so the dialog moves by the difference, (40,
    // 30).
    QTRY_COMPARE(dlg.pos(), before + QPoint(40, 30));
    // Positions are relative to the window, which has moved by (40, 30) under the pointer: the
    // screen point that was (190, 50) is now (150, 20), so the release adds no movement.
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    // Once released, moves no longer drag; a press at the title's left edge starts none.
    QTest::mouseMove(win, QPoint(200, 60));
    QCOMPARE(dlg.pos(), before + QPoint(40, 30));
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(2, 20));
    QTest::mouseMove(win, QPoint(30, 40));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // The press at x = 2 was too close to the edge to start a drag, so the position is unchanged.
    QCOMPARE(dlg.pos(), before + QPoint(40, 30));
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstWDialogEx)
#include "tst_wdialogex.moc"
