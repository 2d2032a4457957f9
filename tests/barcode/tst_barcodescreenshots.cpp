// Screenshots of the barcode frame and its dialogs with realistic content, each checked for
// keys left untranslated: the quick and advanced pages on the fake reader, the defaults menu
// and its question, the changed-commands list (one name wrapped), the change history, the save
// question and the command search.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "devicefixture.h"
#include "vxeditjournal.h"
#include "vxpixelcontrast.h"
#include "vxscreenaudit.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodetoolswidget.h"
#include "changedcmdslistdlg.h"
#include "quicksettingswidget.h"
#include "toolbuttonex.h"
#include "vxdevicecommand.h"
#include "vxreadercontrols.h"
#include "vxsearchcmd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTableWidget>

// The slots share one fake reader, started over TCP before the first slot and stopped after the
// last. Each slot builds its own frame or dialog on the stack, shows it, lets it paint and hands
// it to save() or to the screen audit. Pending changes live in the reader's journal and not in the
// dialogs, so they outlast a slot: addChanges() empties the journal before filling it, and
// changeHistory() empties it again for the slots that follow.
class TstBarcodeScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_device.stop(); }
    void quickPage();
    void advancedPage();
    void everyPageAndTopic();
    void defaultsMenu();
    void frameMenus();
    void defaultsQuestion();
    void changedCommands();
    void changeHistory();
    void saveQuestion();
    void commandSearch();

private:
    static QString dir()
    {
        // VX_BINARY_DIR has to be a string literal, since it is joined to the folder name at
        // compile time.
        const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
        // mkpath also succeeds when the folder is already there, so calling this repeatedly does
        // no harm.
        QDir().mkpath(d);
        return d;
    }
    static bool hasUntranslated(QWidget *root);
    static bool save(QWidget *w, const char *name);
    void addChanges();
    DeviceFixture m_device;
};

// A text that starts with '#' counts as a key without translation. The first hit is logged with
// its object name and ends the search; the comma after the log line makes the return value true.
// Labels and buttons are looked at, but not menu actions, which is why defaultsMenu() checks those
// itself.
bool TstBarcodeScreenshots::hasUntranslated(QWidget *root)
{
    // isVisible() is false for a widget whose parent is hidden, so the pages of a stack that are
    // not in front are left out.
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible() && l->text().trimmed().startsWith(QLatin1Char('#')))
            return qWarning() << "untranslated" << l->objectName() << l->text(), true;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().trimmed().startsWith(QLatin1Char('#')))
            return qWarning() << "untranslated" << b->objectName() << b->text(), true;
    return false;
}

// Returns false without taking the picture when a key is still showing, so a failed check leaves
// no new image for that name.
bool TstBarcodeScreenshots::save(QWidget *w, const char *name)
{
    // The wait runs the event loop, so pending layout and paint events are handled before the
    // texts are read.
    QTest::qWait(150);
    if (hasUntranslated(w))
        return false;
    return vxtest::shootScreen(w, QLatin1String(name));
}

void TstBarcodeScreenshots::initTestCase()
{
    // The studio's whole set: the search offers only settings whose control the pages make.
    registerReaderControls();
    bctest::registerControls();
    QVERIFY(m_device.start(DeviceFixture::Tcp));
    QCOMPARE(m_device.connector()->productName(), QString("VXS-FR100"));
}

// Leaves exactly four entries however often it is called. Their order matters: changedCommands()
// looks up the long name in row 1 and the code areas in row 3.
void TstBarcodeScreenshots::addChanges()
{
    VXDeviceCommand *model = m_device.command();
    model->journal().clearChangedCmds();
    model->journal().addChangedCmd({"TRGMOD", "Trigger mode", "1", "Pulse", 0});
    // The long second text has to wrap in its column, which makes this row taller than the 35
    // pixels that changedCommands() compares with.
    model->journal().addChangedCmd(
        { "SCNDLY", "Time the reader waits after a trigger before it starts scanning again", "300",
            "300 ms", 0 });
    model->journal().addChangedCmd({"BEPVOL", "", "2", "High", 0});
    // The code areas as the image view records them: the reader's text, no words of its own.
    model->journal().addChangedCmd(
        { "CADMRI", "", "8S0I856L10T1268R474B1I10L20T600R400B2I0L0T0R0B", QVariant(), 0 });
}

void TstBarcodeScreenshots::quickPage()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // An invalid variant as the second argument opens page 0, the quick page.
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    QCOMPARE(frame.currentPage(), 0);
    QVERIFY(save(&frame, "barcode-quick.png"));
}

void TstBarcodeScreenshots::advancedPage()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The value 1 opens the advanced page directly.
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    AdvancedSettingsWidget *advanced = frame.advancedPage();
    ToolButtonEx *topic = nullptr;
    // The topic is found by object name, so the test does not depend on the language or on the
    // order of the buttons.
    for (ToolButtonEx *b : advanced->navigatorButtons())
        if (b->objectName() == "Id_Topic_Interface")
            topic = b;
    QVERIFY(topic);
    topic->click();
    QVERIFY(topic->isChecked());
    // Hover on another topic must look unlike the selection: a tint, its glyph still seen.
    ToolButtonEx *other = advanced->navigatorButtons().value(0);
    QVERIFY(other && other != topic && !other->isChecked());
    QTest::mouseMove(other, other->rect().center());
    // The hover state follows from mouse events that may arrive late, so it is polled and not read
    // once.
    QTRY_VERIFY(other->underMouse());
    QTest::qWait(100);
    // Both buttons are drawn to images in a format without alpha, so the colours can be compared
    // pixel by pixel.
    const QImage hovered = other->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage selected = topic->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The most frequent colour of a button is taken as its background, since text and glyph cover
    // less of it.
    const QRgb hoverBack = vxtest::commonest(hovered, hovered.rect());
    const QRgb selectBack = vxtest::commonest(selected, selected.rect());
    // On failure the two backgrounds are printed as a pair such as #rrggbb/#rrggbb.
    QVERIFY2(vxtest::contrast(hoverBack, selectBack) >= 3.0,
        qPrintable(QColor(hoverBack).name() + QLatin1Char('/') + QColor(selectBack).name()));
    // The strip that holds the glyph: a left margin of 24, the icon and 8 more. An icon 20 wide
    // would give a strip of 52, over the full height.
    const QRect glyph(0, 0, 24 + topic->iconSize().width() + 8, hovered.height());
    // Each glyph is measured against the background of its own state, so a tint that swallows the
    // icon fails even when the two backgrounds differ enough.
    QVERIFY(vxtest::strongest(hovered, glyph, hoverBack) >= 3.0);
    QVERIFY(vxtest::strongest(selected, glyph, selectBack) >= 3.0);
    QVERIFY(save(&frame, "barcode-advanced.png"));
}

// The frame as a full window (the audit takes it at 1366 x 768 and at 1600 x 1000): the quick
// page with each of its result tabs (results, performance, test), every topic of the advanced
// page, and the configuration libraries. Each is named in the failure.
void TstBarcodeScreenshots::everyPageAndTopic()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    // Failures are collected and not checked one at a time, so one run names every screen that
    // fails.
    QStringList failed;
    QuickSettingsWidget *quick = frame.quickPage();
    QVERIFY(quick);
    QVERIFY(quick->resultTabs() && quick->resultTabs()->count() >= 2);
    // The property tabs are walked as well, and both sets are reported with the prefix "quick/".
    for (QTabWidget *tabs : {quick->resultTabs(), quick->propertyTabs()}) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(50);
            if (!vxtest::auditScreen(&frame))
                failed << "quick/" + tabs->tabText(i);
        }
    }
    // The frame was opened on the quick page, so the advanced page is fetched after it has been
    // shown.
    QVERIFY(frame.showPage(1));
    AdvancedSettingsWidget *advanced = frame.advancedPage();
    QVERIFY(advanced && advanced->navigatorButtons().size() > 3);
    for (ToolButtonEx *topic : advanced->navigatorButtons()) {
        if (!topic->isVisible())
            continue;
        topic->click();
        // Without this check a click that had no effect would audit the previous topic again under
        // the new name.
        QVERIFY(topic->isChecked());
        QTest::qWait(50);
        if (!vxtest::auditScreen(&frame))
            failed << "advanced/" + topic->objectName();
    }
    // A frame that refuses page 2 is not counted as a failure; the audit runs when the page could
    // be shown.
    if (frame.showPage(2) && !vxtest::auditScreen(&frame))
        failed << "libraries";
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
}

void TstBarcodeScreenshots::defaultsMenu()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    QTest::qWait(100);
    BCodeToolsWidget *tools = frame.advancedPage()->toolsBar();
    QPushButton *button = tools->button("Id_Btn_Default");
    QVERIFY(button && button->isVisible());
    QMenu *menu = tools->defaultMenu();
    QVERIFY(menu && !menu->actions().isEmpty());
    // The menu as it opens under its button, drawn over the frame.
    const QPoint at = button->mapTo(&frame, QPoint(0, button->height()));
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QTest::qWait(150);
    for (QAction *a : menu->actions())
        QVERIFY2(!a->text().startsWith('#'), qPrintable(a->text()));
    QVERIFY(vxtest::auditScreen(&frame));
    QVERIFY(vxtest::auditScreen(menu));
    // Grabbing the frame does not include the menu, which is a window of its own. The menu is
    // therefore grabbed separately and painted at the button's lower left corner, in frame
    // coordinates.
    QPixmap shot = frame.grab();
    QPainter p(&shot);
    p.drawPixmap(at, menu->grab());
    // The painter has to let go of the pixmap before the pixmap is saved.
    p.end();
    menu->hide();
    QVERIFY(shot.save(dir() + QStringLiteral("/barcode-defaults.png")));
}

// The frame's Settings and Tools menus as they open: audited, then closed.
void TstBarcodeScreenshots::frameMenus()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(m_device.deviceId(), QVariant()));
    for (const char *id : {"Id_Btn_Settings", "Id_Btn_Tools"}) {
        QAbstractButton *button = frame.toolBarButton(id);
        // The strip goes to the main window's header: alone, the frame keeps it unshown.
        QVERIFY2(button, id);
        // menu() belongs to QToolButton and not to the base class that toolBarButton() is stored
        // as here.
        auto *tool = qobject_cast<QToolButton *>(button);
        QMenu *menu = tool ? tool->menu() : nullptr;
        QVERIFY2(menu && !menu->actions().isEmpty(), id);
        menu->popup(frame.mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY2(vxtest::auditScreen(menu), id);
        menu->hide();
        QVERIFY(!menu->isVisible());
    }
}

void TstBarcodeScreenshots::defaultsQuestion()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    BCodeToolsWidget *tools = frame.advancedPage()->toolsBar();
    // The action's object name is its translation key, so it is found whatever text it shows.
    QAction *factory = tools->defaultMenu()->findChild<QAction *>("#ID_FRDTEXT_DEFAULT_FACTORY");
    QVERIFY(factory);
    // The question as the menu entry shows it, its buttons translated; then Cancel.
    bool saved = false, seen = false;
    // The timer is armed before the action is triggered, because trigger() does not return until
    // the modal question is closed. The callback runs inside the question's own event loop.
    QTimer::singleShot(100, [&] {
        auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget());
        seen = box;
        if (!box)
            return;
        // The result goes into a flag, since a failing QVERIFY in here would leave just the lambda
        // and not the test.
        saved = save(box, "barcode-defaults-question.png");
        box->reject();
    });
    factory->trigger();
    QVERIFY(seen);
    QVERIFY(saved);
}

void TstBarcodeScreenshots::changedCommands()
{
    addChanges();
    // The second argument chooses the form of the dialog: false for the list of changes, true for
    // the history with its undo buttons.
    ChangedCmdsListDlg dlg(m_device.command(), false, nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.table()->rowCount(), 4);
    auto *areas = qobject_cast<QLabel *>(dlg.table()->cellWidget(3, ChangedCmdsListDlg::newColumn()));
    QVERIFY(areas);
    QCOMPARE(areas->text(), QString("2 areas"));
    QVERIFY(areas->toolTip().contains("Area 1: left 856, top 10, right 1268, bottom 474"));
    QVERIFY(dlg.table()->rowHeight(1) > 35);
    QVERIFY(save(&dlg, "changedcmds.png"));
    dlg.done(0);
}

void TstBarcodeScreenshots::changeHistory()
{
    addChanges();
    ChangedCmdsListDlg dlg(m_device.command(), true, nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(qobject_cast<QPushButton *>(dlg.table()->cellWidget(0, ChangedCmdsListDlg::undoColumn())));
    QVERIFY(save(&dlg, "changehistory.png"));
    dlg.done(0);
    // The journal belongs to the shared reader, so it is emptied here and later slots start
    // without pending changes.
    m_device.command()->journal().clearChangedCmds();
}

void TstBarcodeScreenshots::saveQuestion()
{
    SaveChangedCmdsTipDlg dlg(nullptr);
    // The dialog is laid out and filled by these two calls before it is shown; it needs no reader.
    dlg.initLayout();
    dlg.initUi();
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(save(&dlg, "savechangedtip.png"));
    dlg.done(0);
}

void TstBarcodeScreenshots::commandSearch()
{
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(frame.init(m_device.deviceId(), QVariant(1)));
    // The guarded pointer turns null if the popup is deleted, and the frame as its parent deletes
    // it at the latest.
    QPointer<VXSearchCmd> popup = new VXSearchCmd(&frame);
    popup->setCommand(m_device.command());
    popup->popupAt(frame.mapToGlobal(QPoint(600, 120)));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    popup->searchLine()->setText("ill");
    // The list is read with no wait in between, so the search has to be finished when setText()
    // returns.
    QVERIFY(popup->resultList()->count() >= 2);
    QVERIFY(save(popup, "cmdsearch.png"));
    popup->close();
}

VX_BARCODE_TEST_MAIN(TstBarcodeScreenshots)
#include "tst_barcodescreenshots.moc"
