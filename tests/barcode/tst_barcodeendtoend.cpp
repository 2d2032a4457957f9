// A reader edited as a user does it, through the main window: the home page opens the fake
// reader over TCP on the advanced page, a topic's combo changes the value in use at once,
// and the way home saves it on the reader; a restart-bound item is only sent by the save;
// the offline VXS-FR100 reads a change back from the offline adaptor, and leaving or closing
// with a pending change asks: not saved goes back, saved stays in the offline model; a link
// that drops and comes back reads the settings again and keeps only the pending changes the
// reader still holds.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "vxdevicecapabilities.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxhostwindow.h"
#include "vxscreenaudit.h"

#include "advancedsettingswidget.h"
#include "barcodeprogramming.h"
#include "makebarcodewidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "changedcmdslistdlg.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "quicksettingswidget.h"
#include "toastlabel.h"
#include "toolbuttonex.h"
#include "vxdevicelogconnectmanager.h"
#include "vxtr.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "wdevicelist.h"
#include "wmessagebox.h"
#include "wdevicelistitem.h"
#include "devicelistwidget.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>

using VXText::tr_;

namespace {
// Picks an entry of a settings combo as a user does.
bool pick(VXControlBase *control, const QString &text)
{
    auto *combo = control ? qobject_cast<QComboBox *>(control->widget()) : nullptr;
    if (!combo && control)
        combo = control->widget()->findChild<QComboBox *>();
    if (!combo || combo->findText(text) < 0) {
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items.append(combo->itemText(i));
        qWarning() << "no entry" << text << "in" << (control ? control->widget()->metaObject()->className() : "no control")
                   << items;
        return false;
    }
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
    return true;
}

// Closes the next popup menu once it is up; gives up after a few seconds.
void closeNextPopup()
{
    auto *poll = new QTimer;
    auto *started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started] {
        QWidget *popup = QApplication::activePopupWidget();
        if (popup || started->elapsed() > 5000) {
            if (popup)
                popup->close();
            poll->stop();
            poll->deleteLater();
            delete started;
        }
    });
    poll->start(10);
}

// A menu button as a user leaves it: hovered when its menu opens, the cursor elsewhere once
// the menu closed. The menu holds the mouse meanwhile, so no leave reaches the button: the
// cursor is put elsewhere first and the hover set as Qt sets it on entering. Answers whether
// the button still looks hovered after its menu closed.
bool staysHighlighted(QAbstractButton *button, const QPoint &away)
{
    QCursor::setPos(away);
    QTest::qWait(20);
    button->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    closeNextPopup();
    button->click();
    QTest::qWait(50);
    return button->underMouse();
}

QStringList listRows(QWidget *dialog)
{
    QStringList rows;
    auto *list = qobject_cast<ChangedCmdsListDlg *>(dialog);
    if (!list)
        return rows;
    for (int r = 0; r < list->table()->rowCount(); ++r)
        rows.append(qobject_cast<QLabel *>(list->table()->cellWidget(r, 0))->toolTip());
    return rows;
}
} // namespace

class TstBarcodeEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }
    void changeThenSaveOnTheWayHome();
    void pendingChangesShowOldAndNew_data();
    void pendingChangesShowOldAndNew();
    void rebootItemWaitsForSave();
    void everyChoiceIsRecordedInWords_data();
    void everyChoiceIsRecordedInWords();
    void offlineReader();
    void defaultsAskAndMenusLetGo();
    void reconnectReadsSettingsAgain_data();
    void reconnectReadsSettingsAgain();
};

void TstBarcodeEndToEnd::changeThenSaveOnTheWayHome()
{
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    QCOMPARE(VXOpenFrames::frame<BCodeEditFrame>(), frame);
    QCOMPARE(frame->currentPage(), 1);
    const QString id = frame->deviceId();
    QVERIFY(VXDeviceLogConnectManager::instance()->isDeviceConnected(id));

    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Device Settings.xml");
    QVERIFY(page);
    QVERIFY(pick(page->findControl("TRGMOD"), "Pulse"));
    // In use at once, not stored yet.
    QTRY_COMPARE(device.currentState({"TRGMOD"}).value("TRGMOD").toString(), QString("1"));
    QCOMPARE(device.storedState().value("TRGMOD").toString(), QString("0"));
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);

    QStringList rows;
    ModalAnswers answers({[&](QWidget *d) {
        rows = listRows(d);
        ModalAnswers::click("btnSave")(d);
    }});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.first().contains("TRGMOD"), qPrintable(rows.first()));
    QCOMPARE(device.storedState().value("TRGMOD").toString(), QString("1"));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
    QVERIFY(!VXDeviceLogConnectManager::instance()->isDeviceConnected(id));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!VXOpenFrames::frame<BCodeEditFrame>());
}

// A radio setting changed on its page: the list on the way home names it with the value the
// reader holds and the new one, in words, and saving stores exactly the value picked.
void TstBarcodeEndToEnd::pendingChangesShowOldAndNew_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("reader over TCP") << false;
    QTest::newRow("offline model") << true;
}

// The quick page of the offline FR100 or of the fake reader over TCP, opened from the home page.
static BCodeEditFrame *openQuickPage(MainFrame &main, DeviceFixture &device, bool offline)
{
    if (!offline)
        return studiopath::openFake(main, device, DeviceEditMode_QuickSettings);
    const QString id = QStringLiteral("offLine_VXS-FR100");
    return studiopath::openDevice(
        main, id, studiopath::listedDevice(main, id), DeviceEditMode_QuickSettings);
}

void TstBarcodeEndToEnd::pendingChangesShowOldAndNew()
{
    QFETCH(bool, offline);
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = openQuickPage(main, device, offline);
    QVERIFY(frame);
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QCOMPARE(model->values().getValueString("BEPVOL"), QString("1"));
    if (!offline)
        QCOMPARE(device.storedState().value("BEPVOL").toString(), QString("1"));
    CommandPropertyWidget *page = frame->quickPage()->globalPage();
    QVERIFY(page);
    VXControlBase *beeper = page->findControl("BEPVOL");
    QVERIFY(beeper && beeper->widget());
    QRadioButton *high = beeper->widget()->findChild<QRadioButton *>("2");
    QVERIFY(high);
    QCOMPARE(high->text(), QString("High"));
    high->click();
    if (!offline)
        QTRY_COMPARE(device.currentState({"BEPVOL"}).value("BEPVOL").toString(), QString("2"));
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);

    QStringList shown;
    ModalAnswers answers({[&](QWidget *d) {
        auto *list = qobject_cast<ChangedCmdsListDlg *>(d);
        for (int r = 0; list && r < list->table()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c <= ChangedCmdsListDlg::newColumn(); ++c)
                cells << qobject_cast<QLabel *>(list->table()->cellWidget(r, c))->text();
            shown << cells.join('|');
        }
        ModalAnswers::click("btnSave")(d);
    }});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    QCOMPARE(shown, QStringList{tr_("#IDS_Cmd_BEPVOL") + "|Low|High"});
    // What the reader keeps is the value picked, untouched by how the list words it.
    if (!offline)
        QCOMPARE(device.storedState().value("BEPVOL").toString(), QString("2"));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

// Each way a user picks an option on the reader's pages records the option's words, never an
// empty text: the beeper volume clicked or moved with the arrow keys, the illumination toggle
// (its page names no texts: the reader's list does), on the reader over TCP and offline.
void TstBarcodeEndToEnd::everyChoiceIsRecordedInWords_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("how");
    for (bool offline : {false, true}) {
        const char *where = offline ? "offline" : "TCP";
        QTest::newRow(qPrintable(QString("%1: beeper clicked").arg(where))) << offline << "BEPVOL" << "click";
        QTest::newRow(qPrintable(QString("%1: beeper by arrow key").arg(where))) << offline << "BEPVOL" << "key";
        QTest::newRow(qPrintable(QString("%1: illumination toggled").arg(where))) << offline << "ILLENA" << "click";
    }
}

void TstBarcodeEndToEnd::everyChoiceIsRecordedInWords()
{
    QFETCH(bool, offline);
    QFETCH(QString, cmd);
    QFETCH(QString, how);
    // The reader's settings list of each (the offline model keeps what earlier cases saved).
    const QMap<QString, QString> words = cmd == "BEPVOL"
        ? QMap<QString, QString>{{"0", "Off"}, {"1", "Low"}, {"2", "High"}}
        : QMap<QString, QString>{{"0", "Off"}, {"1", "On"}};
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = openQuickPage(main, device, offline);
    QVERIFY(frame);
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    const QString before = model->values().getValueString(cmd);
    QVERIFY2(words.contains(before), qPrintable(before));
    CommandPropertyWidget *page = frame->quickPage()->globalPage();
    QVERIFY(page);
    for (int i = 0; i < frame->quickPage()->propertyTabs()->count(); ++i)
        if (frame->quickPage()->propertyTabs()->widget(i)->isAncestorOf(page))
            frame->quickPage()->propertyTabs()->setCurrentIndex(i);
    QTRY_VERIFY(page->isVisible());
    VXControlBase *control = page->findControl(cmd);
    QVERIFY(control && control->widget());
    QString value;
    if (cmd == "BEPVOL") {
        // The options stand one under the other: the next one down, or up from the last.
        const bool last = before == "2";
        value = last ? "1" : QString::number(before.toInt() + 1);
        QRadioButton *target = control->widget()->findChild<QRadioButton *>(value);
        QVERIFY(target);
        if (how == "click") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else {
            QRadioButton *current = control->widget()->findChild<QRadioButton *>(before);
            QVERIFY(current && current->isChecked());
            QApplication::setActiveWindow(&main);
            current->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(current->hasFocus());
            QTest::keyClick(current, last ? Qt::Key_Up : Qt::Key_Down);
        }
        QTRY_VERIFY(target->isChecked());
    } else {
        value = before == "1" ? "0" : "1";
        QWidget *toggle = control->widget();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    }
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    const ChangedCmdInfo recorded = model->journal().changedCmds().first();
    QCOMPARE(recorded.cmd, cmd);
    QCOMPARE(recorded.value.toString(), value);
    QCOMPARE(recorded.displayValue.toString(), words.value(value));

    // The list on the way home gives the same words; not saved, the reader keeps its value.
    QString shown;
    ModalAnswers answers({[&](QWidget *d) {
        if (auto *list = qobject_cast<ChangedCmdsListDlg *>(d))
            shown = qobject_cast<QLabel *>(list->table()->cellWidget(0, ChangedCmdsListDlg::newColumn()))->text();
        ModalAnswers::click("btnNotSave")(d);
    }});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
    QCOMPARE(shown, words.value(value));
}

void TstBarcodeEndToEnd::rebootItemWaitsForSave()
{
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Interface.xml");
    QVERIFY(page);
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    device.clearFrames();
    {
        // The interface change is announced; the notice is answered.
        ModalAnswers notice({ModalAnswers::first()});
        QVERIFY(pick(page->findControl("232BAD"), "57600"));
        QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    }
    QTest::qWait(100);
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    QVERIFY2(!sent.contains("232BAD"), qPrintable(sent.join(',')));
    QCOMPARE(device.currentState({"232BAD"}).value("232BAD").toString(), QString("4"));

    // Save on the way home sends it, whatever notices the save raises.
    ModalAnswers answers({ModalAnswers::click("btnSave"), ModalAnswers::first(), ModalAnswers::first()});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen.first(), QString("ChangedCmdsListDlg"));
    QTRY_COMPARE(device.storedState().value("232BAD").toString(), QString("3"));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

void TstBarcodeEndToEnd::offlineReader()
{
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    const QString id = QStringLiteral("offLine_VXS-FR100");
    const VXDeviceInfoMap info = studiopath::listedDevice(main, id);
    QVERIFY(!info.isEmpty());
    BCodeEditFrame *frame = studiopath::openDevice(main, id, info, DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    QCOMPARE(frame->currentPage(), 0);
    CommandPropertyWidget *global = frame->quickPage()->globalPage();
    QVERIFY(global);
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QVERIFY(model && model->capabilities().isOffline());
    QCOMPARE(model->values().getValueString("ILLENA"), QString("1"));
    QVERIFY(bctest::userSets(global, "ILLENA", 0));
    // The offline adaptor takes the change: asked again, it answers the new value.
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    QCOMPARE(model->journal().getEditedValueString("ILLENA"), QString("0"));
    QMap<QString, QByteArray> answer;
    int code = 0;
    QVERIFY(frame->connector()->sendCommandForTagMap(DataProtocolShort, QStringLiteral("ILLENA*"), answer, &code, 3000));
    QCOMPARE(answer.value("ILLENA"), QByteArray("0"));

    // Tools -> setting code: the pending change as codes a reader scans to take it over.
    QString product;
    QStringList codes;
    {
        ModalAnswers sheet({[&](QWidget *d) {
            if (auto *dlg = qobject_cast<BarcodeProgramming *>(d)) {
                product = dlg->productName;
                dlg->selectCodeType(SettingCodeType_Code128);
                codes = dlg->sheet()->codeTexts();
            }
            d->close();
        }});
        auto *toolsButton = qobject_cast<QToolButton *>(frame->toolBarButton("Id_Btn_Tools"));
        QVERIFY(toolsButton && toolsButton->menu());
        QAction *codesEntry = toolsButton->menu()->findChild<QAction *>("menu_barcode");
        QVERIFY(codesEntry);
        codesEntry->trigger();
        QCOMPARE(sheet.seen, QStringList{"BarcodeProgramming"});
    }
    QCOMPARE(product, QString("VXS-FR100"));
    QCOMPARE(codes, (QStringList{"@SETUPE1", "@ILLENA0", "@SETUPE0"}));

    auto adaptorValue = [&](BCodeEditFrame *f) {
        QMap<QString, QByteArray> a;
        int c = 0;
        f->connector()->sendCommandForTagMap(DataProtocolShort, QStringLiteral("ILLENA*"), a, &c, 3000);
        return a.value("ILLENA");
    };

    // Home with a pending change asks as for a reader; Cancel stays with the change.
    QStringList rows;
    {
        ModalAnswers ask({[&](QWidget *d) {
            rows = listRows(d);
            ModalAnswers::click("btnCancel")(d);
        }});
        frame->toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(ask.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.first().contains("ILLENA"), qPrintable(rows.first()));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_DeviceEdit);
    QCOMPARE(model->journal().changedCmds().size(), 1);

    // Do not save: the offline model goes back to what it held.
    {
        ModalAnswers ask({ModalAnswers::click("btnNotSave")});
        frame->toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(ask.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
    frame = studiopath::openDevice(main, id, info, DeviceEditMode_QuickSettings);
    QVERIFY(frame);
    model = frame->connector()->command();
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(model->journal().getEditedValueString("ILLENA"), QString("1"));
    QCOMPARE(adaptorValue(frame), QByteArray("1"));

    // Save: the change stays in the offline model, also when the device is opened again.
    QVERIFY(bctest::userSets(frame->quickPage()->globalPage(), "ILLENA", 0));
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    {
        ModalAnswers ask({ModalAnswers::click("btnSave")});
        frame->toolBarButton("Id_Btn_MainPage")->click();
        QCOMPARE(ask.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);

    // Advanced settings of the same reader: topics and the offline tools bar.
    frame = studiopath::openDevice(main, id, info, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame && frame->advancedPage());
    QCOMPARE(frame->currentPage(), 1);
    QVERIFY(!frame->advancedPage()->navigatorButtons().isEmpty());
    BCodeToolsWidget *tools = frame->advancedPage()->toolsBar();
    for (const char *b : {"Id_Btn_ImportCfg", "Id_Btn_ExportCfg", "Id_Btn_SearchCmd"})
        QVERIFY2(tools->button(b), b);
    QVERIFY(!tools->button("Id_Btn_SendCmd"));
    model = frame->connector()->command();
    QVERIFY(model->journal().changedCmds().isEmpty());
    QCOMPARE(model->journal().getEditedValueString("ILLENA"), QString("0"));
    QCOMPARE(adaptorValue(frame), QByteArray("0"));

    // Closing the window with a pending change asks too; Cancel keeps the window open.
    QVERIFY(bctest::userSets(studiopath::openTopic(frame, "Page Device Settings.xml"), "TRGMOD", 1));
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    {
        ModalAnswers ask({ModalAnswers::click("btnCancel")});
        QVERIFY(!main.close());
        QCOMPARE(ask.seen, QStringList{"ChangedCmdsListDlg"});
    }
    QVERIFY(main.isVisible());
    QCOMPARE(model->journal().changedCmds().size(), 1);
    ModalAnswers notSave({ModalAnswers::click("btnNotSave")});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

void TstBarcodeEndToEnd::defaultsAskAndMenusLetGo()
{
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    BCodeToolsWidget *tools = frame->advancedPage()->toolsBar();
    QPushButton *defaults = tools->button("Id_Btn_Default");
    QVERIFY(defaults && defaults->isEnabled());
    const QPoint away = main.mapToGlobal(QPoint(main.width() / 2, main.height() - 20));

    // The defaults that replace what the reader holds ask first, with translated buttons;
    // Cancel sends nothing.
    device.clearFrames();
    const QList<QPair<QString, QString>> entries{{"#ID_FRDTEXT_DEFAULT_FACTORY", "#ID_FRDTEXT_DEFAULT_FACTORY_INFO1"},
                                                 {"#ID_FRDTEXT_INCFMC", "#ID_FRDTEXT_INC_ERROR_RETURN"},
                                                 {"#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM", "#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM_INFO1"}};
    for (const auto &entry : entries) {
        auto *action = tools->defaultMenu()->findChild<QAction *>(entry.first);
        QVERIFY2(action, qPrintable(entry.first));
        bctest::BoxAnswers boxes(false);
        action->trigger();
        QCOMPARE(boxes.texts, QStringList{WMessageBox::messageMarkup(tr_(entry.second), false)});
        QCOMPARE(boxes.buttons, QStringList{tr_("#IDS_OK|Cancel")});
        QVERIFY2(!boxes.buttons.first().contains("#"), qPrintable(boxes.buttons.first()));
    }
    QTest::qWait(100);
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    for (const char *command : {"FACDEF", "INCFMC", "CUSSAV"})
        QVERIFY2(!sent.contains(command), qPrintable(sent.join(',')));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_DeviceEdit);

    // Saving the custom defaults once agreed reaches the reader.
    {
        bctest::BoxAnswers boxes(true);
        tools->defaultMenu()->findChild<QAction *>("#ID_FRDTEXT_DEFAULT_SAVE_CUSTOM")->trigger();
        QTRY_VERIFY(!MainFrame::toastCalls().isEmpty());
    }
    QTRY_VERIFY([&] {
        QStringList all;
        for (const DeviceFrame &f : device.frames())
            all += f.commands;
        return all.contains("CUSSAV");
    }());

    // The menu buttons let go of their hover look once their menu closed elsewhere.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(defaults), frame->toolBarButton("Id_Btn_Tools"),
                               frame->toolBarButton("Id_Btn_Settings")}) {
        QVERIFY(b);
        const qint64 normalIcon = b->icon().cacheKey();
        QVERIFY2(!staysHighlighted(b, away), qPrintable(b->objectName()));
        if (qobject_cast<ToolButtonEx *>(b))
            QCOMPARE(b->icon().cacheKey(), normalIcon);
    }
    ModalAnswers none({});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

void TstBarcodeEndToEnd::reconnectReadsSettingsAgain_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<bool>("readerKeeps");
    // A restart puts the stored values back in use; a dropped link leaves the reader as it was.
    QTest::newRow("reader restarts") << QByteArray("reboot") << false;
    QTest::newRow("link drops") << QByteArray("drop") << true;
}

void TstBarcodeEndToEnd::reconnectReadsSettingsAgain()
{
    QFETCH(QByteArray, event);
    QFETCH(bool, readerKeeps);
    DeviceFixture device;
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    BCodeEditFrame *frame = studiopath::openFake(main, device, DeviceEditMode_AdvancedSettings);
    QVERIFY(frame);
    CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Device Settings.xml");
    QVERIFY(page);
    QPointer<VXDeviceCommand> model = frame->connector()->command();
    QVERIFY(pick(page->findControl("TRGMOD"), "Pulse"));
    QTRY_COMPARE(device.currentState({"TRGMOD"}).value("TRGMOD").toString(), QString("1"));
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);

    MainFrame::clearToastCalls();
    device.clearFrames();
    QVERIFY(device.fake().control(event));
    QVERIFY(DeviceFixture::waitFor([&] { return !frame->connector()->isConnected(); }, 5000));
    // The kit tries again every 5 s.
    const auto told = [] { return bctest::toastTexts().filter("Reconnected to"); };
    QTRY_VERIFY_WITH_TIMEOUT(!told().isEmpty(), 20000);
    QVERIFY(frame->connector()->isConnected());
    const QString text = told().first();
    QVERIFY2(text.contains(device.deviceId()) && text.contains("settings read again"), qPrintable(text));
    QVERIFY2(sentCommands(device).contains("*"), qPrintable(sentCommands(device).join(',')));

    VXControlBase *trigger = page->findControl("TRGMOD");
    QVERIFY(trigger);
    if (readerKeeps) {
        QCOMPARE(model->journal().changedCmds().size(), 1);
        QCOMPARE(trigger->value().toString(), QString("1"));
        // Restoring still has the stored value to send back.
        QCOMPARE(model->values().getValueString("TRGMOD"), QString("0"));
        QVERIFY2(!text.contains("TRGMOD"), qPrintable(text));
    } else {
        QVERIFY(model->journal().changedCmds().isEmpty());
        QCOMPARE(trigger->value().toString(), QString("0"));
        QVERIFY2(text.contains("TRGMOD"), qPrintable(text));
        // The toast as the user sees it, whole on one line.
        ToastLabel *toast = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<ToastLabel *>(w); t && t->text() == text)
                toast = t;
        QVERIFY(toast);
        QVERIFY(toast->width() >= toast->fontMetrics().horizontalAdvance(text));
        const QString dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        QVERIFY(vxtest::shootScreen(toast, QStringLiteral("barcode-reconnected")));
    }

    // On the way home only a change the reader still holds is offered and saved.
    ModalAnswers answers(readerKeeps ? QList<ModalAnswers::Answer>{ModalAnswers::click("btnSave")}
                                     : QList<ModalAnswers::Answer>{});
    frame->toolBarButton("Id_Btn_MainPage")->click();
    QCOMPARE(answers.seen, readerKeeps ? QStringList{"ChangedCmdsListDlg"} : QStringList{});
    QTRY_COMPARE(device.storedState().value("TRGMOD").toString(), QString(readerKeeps ? "1" : "0"));
    QCOMPARE(device.currentState({"TRGMOD"}).value("TRGMOD").toString(), QString(readerKeeps ? "1" : "0"));
    QCOMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

VX_BARCODE_TEST_MAIN(TstBarcodeEndToEnd)
#include "tst_barcodeendtoend.moc"
