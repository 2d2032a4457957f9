/*
 * Tests which icon the custom buttons show in each state, how they treat the keyboard, and how the
 * icon-and-arrow button splits its clicks. Every state has a picture of its own colour, made once
 * in initTestCase, so reading one colour back tells which icon is in use. Icons change on events,
 * toggles or an explicit refreshIcon, so each test first sets the state and then triggers one of
 * these. The arrow's hit area and the icon height come from painting, which is why those tests
 * call grab before reading them.
 */
#include "pushbuttonex.h"
#include "toolbuttonex.h"
#include "toolbuttoniconandarrow.h"
#include "uikit_testutil.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "vxuihelper.h"

class TstStateButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void iconRules_data();
    void iconRules();
    void toggleUsesCursor();
    void spaceNeverPresses();
    void enterReachesDialog();
    void arrowIconShrinksForGood();
    void arrowClickDispatch();
    void disabledDrawsNoArrow();
    void helperButtons();

private:
    // A template because the button classes only need to share the setter names, not a base class
    // that declares them.
    template<class B>
    void setIcons(B *b)
    {
        b->setNormalIcon(m_normal);
        b->setHoverIcon(m_hover);
        b->setCheckedIcon(m_checked);
        b->setDisabledIcon(m_disabled);
    }
    TestPictures m_pics;
    QString m_normal, m_hover, m_checked, m_disabled, m_arrow, m_arrowActive;
};

void TstStateButtons::initTestCase()
{
    // The colours are all different on purpose: two states with the same colour could not be told
    // apart by iconColor.
    m_normal = m_pics.make("normal", Qt::red);
    m_hover = m_pics.make("hover", Qt::green);
    m_checked = m_pics.make("checked", Qt::blue);
    m_disabled = m_pics.make("disabled", Qt::gray);
    m_arrow = m_pics.make("arrow", Qt::black, QSize(8, 8));
    m_arrowActive = m_pics.make("arrowActive", Qt::white, QSize(8, 8));
}

void TstStateButtons::iconRules_data()
{
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("event");
    QTest::addColumn<QColor>("expected");
    // Both button classes have to follow the same rules, so every row is made once for each.
    for (bool tool : {false, true}) {
        const char *k = tool ? "tool" : "push";
        QTest::addRow("%s enter normal", k) << tool << true << false << int(QEvent::Enter) << QColor(Qt::green);
        QTest::addRow("%s leave normal", k) << tool << true << false << int(QEvent::Leave) << QColor(Qt::red);
        // Checked wins over hover: entering a checked button keeps the checked icon.
        QTest::addRow("%s enter checked", k) << tool << true << true << int(QEvent::Enter) << QColor(Qt::blue);
        QTest::addRow("%s leave checked", k) << tool << true << true << int(QEvent::Leave) << QColor(Qt::blue);
        QTest::addRow("%s enter disabled", k) << tool << false << false << int(QEvent::Enter) << QColor(Qt::gray);
        QTest::addRow("%s show normal", k) << tool << true << false << int(QEvent::Show) << QColor(Qt::red);
        // This row is both disabled and checked, and disabled wins.
        QTest::addRow("%s show disabled", k) << tool << false << true << int(QEvent::Show) << QColor(Qt::gray);
    }
}

void TstStateButtons::iconRules()
{
    QFETCH(bool, tool);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(int, event);
    QFETCH(QColor, expected);
    QWidget host;
    QAbstractButton *b;
    if (tool) {
        auto *t = new ToolButtonEx(&host);
        setIcons(t);
        b = t;
    } else {
        auto *p = new PushButtonEx(&host);
        setIcons(p);
        b = p;
    }
    // The order matters: setChecked has no effect on a button that is not checkable, and the state
    // has to be complete before the event picks the icon.
    b->setCheckable(true);
    b->setChecked(checked);
    b->setEnabled(enabled);
    // Show comes from really showing the host, while Enter and Leave are sent straight to the
    // button, so these rows don't depend on the mouse.
    if (event == QEvent::Show) {
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    } else {
        QEvent ev{QEvent::Type(event)};
        QCoreApplication::sendEvent(b, &ev);
    }
    QCOMPARE(iconColor(b->icon()), expected);
}

void TstStateButtons::toggleUsesCursor()
{
    QWidget host;
    auto *b = new PushButtonEx(&host);
    setIcons(b);
    b->setCheckable(true);
    b->setGeometry(10, 10, 80, 30);
    host.resize(200, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    b->setChecked(true);
    QCOMPARE(iconColor(b->icon()), QColor(Qt::blue));
    // Unchecked with the cursor over the button: hover icon; elsewhere: normal icon.
    QCursor::setPos(b->mapToGlobal(b->rect().center()));
    b->setChecked(false);
    QCOMPARE(iconColor(b->icon()), QColor(Qt::green));
    b->setChecked(true);
    // The point (150, 90) is inside the 200 x 100 host but outside the button, which covers x 10
    // to 89 and y 10 to 39.
    QCursor::setPos(host.mapToGlobal(QPoint(150, 90)));
    b->setChecked(false);
    QCOMPARE(iconColor(b->icon()), QColor(Qt::red));
    // Disabling from code changes nothing until the next occasion.
    b->setEnabled(false);
    QCOMPARE(iconColor(b->icon()), QColor(Qt::red));
    b->refreshIcon();
    QCOMPARE(iconColor(b->icon()), QColor(Qt::gray));
}

void TstStateButtons::spaceNeverPresses()
{
    QWidget host;
    auto *lay = new QVBoxLayout(&host);
    auto *push = new PushButtonEx;
    auto *tool = new ToolButtonEx;
    auto *arrow = new ToolButtonIconAndArrow;
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(push),
                               static_cast<QAbstractButton *>(tool),
                               static_cast<QAbstractButton *>(arrow)}) {
        // Tool buttons don't take focus on a click by default; the same policy puts all three on
        // equal terms.
        b->setFocusPolicy(Qt::StrongFocus);
        lay->addWidget(b);
    }
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(push),
                               static_cast<QAbstractButton *>(tool),
                               static_cast<QAbstractButton *>(arrow)}) {
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        b->setFocus();
        // keyClick sends press and release, and a standard button would emit clicked on the
        // release.
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
    }
}

void TstStateButtons::enterReachesDialog()
{
    QDialog dlg;
    auto *lay = new QVBoxLayout(&dlg);
    auto *ok = new QPushButton("OK");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    auto *b = new PushButtonEx;
    b->setFocusPolicy(Qt::StrongFocus);
    // A push button in a dialog is auto-default, and Return would then click it instead of OK.
    // Turned off, the key has to pass through the button to the dialog, which clicks its default
    // button.
    b->setAutoDefault(false);
    lay->addWidget(b);
    lay->addWidget(ok);
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
}

void TstStateButtons::arrowIconShrinksForGood()
{
    ToolButtonIconAndArrow b;
    b.setIconImages(m_normal, m_hover, m_checked, m_disabled);
    b.resize(120, 24);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    // Painting is what fits the icon to the button, so grab is called after each resize.
    b.grab();
    QCOMPARE(b.iconHeight(), 24);
    b.resize(120, 48);
    b.grab();
    // The icon shrank to 24 for the low button and stays there, although 48 px would now have room
    // for more.
    QCOMPARE(b.iconHeight(), 24);
}

void TstStateButtons::arrowClickDispatch()
{
    ToolButtonIconAndArrow b;
    b.setIconImages(m_normal, m_hover, m_checked, m_disabled);
    b.setArrowImages(m_arrow, m_arrowActive);
    b.resize(120, 40);
    QSignalSpy arrow(&b, &ToolButtonIconAndArrow::triggeredArrow);
    QSignalSpy button(&b, &ToolButtonIconAndArrow::clickedButton);
    // Before the first paint there is no hit area: every click is a button click.
    QCursor::setPos(b.mapToGlobal(QPoint(105, 20)));
    // click() carries no position, so only the cursor could point at the arrow. It is at x 105,
    // within the columns 101 to 108 where the arrow will be painted.
    b.click();
    QCOMPARE(button.count(), 1);
    QCOMPARE(arrow.count(), 0);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    b.grab();
    const QRect hit = b.arrowHitArea();
    // The last column, 119, less 10, less the arrow's width of 8 gives 101. The area starts at the
    // button's top edge, not at that of the 8 px picture.
    QCOMPARE(hit.left(), 119 - 10 - 8);
    QCOMPARE(hit.top(), 0);
    // The cursor and the click are put on the same spot, so the outcome is the same whichever
    // position the button reads.
    QCursor::setPos(b.mapToGlobal(hit.center()));
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, hit.center());
    QCOMPARE(arrow.count(), 1);
    QCOMPARE(button.count(), 1);
    QCursor::setPos(b.mapToGlobal(QPoint(30, 20)));
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    QCOMPARE(arrow.count(), 1);
    QCOMPARE(button.count(), 2);
    // Off plain mode every click is a button click, and the button toggles.
    b.setPlainMode(false);
    // Leaving plain mode makes the button checkable and checks it, so the single click below ends
    // unchecked.
    QVERIFY(b.isCheckable() && b.isChecked());
    QCursor::setPos(b.mapToGlobal(hit.center()));
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, hit.center());
    QCOMPARE(arrow.count(), 1);
    QCOMPARE(button.count(), 3);
    QVERIFY(!b.isChecked());
}

void TstStateButtons::disabledDrawsNoArrow()
{
    ToolButtonIconAndArrow b;
    // On plain white a black arrow pixel would stand out.
    b.setStyleSheet("QToolButton{border:none; background:#ffffff;}");
    b.setIconImages(m_normal, m_hover, m_checked, m_disabled);
    b.setArrowImages(m_arrow, m_arrowActive);
    b.resize(120, 40);
    b.setEnabled(false);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    const QImage img = grabImage(&b);
    QCOMPARE(img.pixelColor(36, 20), QColor(Qt::gray));
    // Column 101 is the arrow's left edge, as in the click test; 4 more lands in the middle of the
    // 8 px picture, at 105.
    const int arrowX = 119 - 10 - 8 + 4;
    QVERIFY(img.pixelColor(arrowX, 20) != QColor(Qt::black));
    // With no arrow drawn there is no area that could take a click as an arrow click.
    QVERIFY(b.arrowHitArea().isEmpty());
}

void TstStateButtons::helperButtons()
{
    // The button comes back without a parent, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<ToolButtonEx> tool(
        VXUIHelper::createIconToolButton("Id_Btn_Save", "Save", m_normal, m_hover));
    // The helper puts a space before the text, but leaves an empty text empty, as the second
    // button shows.
    QCOMPARE(tool->text(), QString(" Save"));
    QCOMPARE(tool->objectName(), QString("Id_Btn_Save"));
    QCOMPARE(tool->height(), 32);
    QCOMPARE(tool->minimumWidth(), 72);
    QCOMPARE(tool->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    std::unique_ptr<ToolButtonEx> empty(
        VXUIHelper::createIconToolButton("x", QString(), m_normal, m_hover));
    QVERIFY(empty->text().isEmpty());
    tool->show();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tool.get(), &enter);
    QCOMPARE(iconColor(tool->icon()), QColor(Qt::green));
    tool->setEnabled(false);
    tool->refreshIcon();
    // This helper is given no picture for the disabled state.
    QCOMPARE(iconColor(tool->icon()), QColor(Qt::red)); // disabled shows the normal icon

    PushButtonEx icon, text;
    VXUIHelper::setupIconButton(&icon, "QPushButton{}", "tip", m_normal, m_hover, m_disabled);
    QCOMPARE(icon.toolTip(), QString("tip"));
    QCOMPARE(icon.iconSize(), QSize(16, 16));
    QCOMPARE(iconColor(icon.icon()), QColor(Qt::red));
    // A null button has to be ignored.
    VXUIHelper::setupIconButton(nullptr, {}, {}, {}, {}, {});
    VXUIHelper::setupIconTextButton(&text, "QPushButton{}", "Open", m_normal, m_hover, m_disabled);
    QCOMPARE(text.text(), QString(" Open"));
    QCOMPARE(text.height(), 32);
    QCOMPARE(text.cursor().shape(), Qt::PointingHandCursor);
    text.setCheckable(true);
    text.setChecked(true);
    QCOMPARE(iconColor(text.icon()), QColor(Qt::green)); // checked shows the hover icon
    text.setEnabled(false);
    text.refreshIcon();
    // The button is still checked here, so disabled wins over checked with the helper's icons as
    // well.
    QCOMPARE(iconColor(text.icon()), QColor(Qt::gray));
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstStateButtons)
#include "tst_statebuttons.moc"
