// The library dialogs and table editors on the fake reader's libraries: rename rules with
// GBK names, the enable popup's switches and closing, the code-list popup's pages and
// heights, the LED and pre-image popups, and the table delegates' editors.
#include "../common/barcodetest.h"
#include "vxdevicescripts.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxtr.h"
#include "../common/configlibtest.h"
#include "../common/modalanswers.h"

#include "comboboxex.h"
#include "configlib.h"
#include "configlibdelegates.h"
#include "configlibdialogs.h"
#include "devicecodec.h"
#include "ledbasepanel.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxdevicecommand.h"
#include "vxdevicecontext.h"
#include "vxi18nutil.h"
#include "vxpropertywidget.h"
#include "preimagemethodtable.h"
#include "vxpreimagedlg.h"

#include "vxtestregistry.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>

using namespace cltest;

namespace {
using VXText::tr_;

// Stands in for the quick page: the popup raises its signal by name.
class Owner : public QObject
{
    Q_OBJECT
signals:
    void OnSignalConfigLibEnable();
};
} // namespace

class TstConfigLibDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_device; }
    void cleanup();
    void renameRules_data();
    void renameRules();
    void typingPastThirtyTwoBytesRestores();
    void enablePopupSwitchesAtOnceAndClosesOutside();
    void codeListPopup_data();
    void codeListPopup();
    void ledPopup();
    void preImagePopup();
    void delegates();

private:
    QPointer<VXDeviceCommand> cmd() const { return QPointer<VXDeviceCommand>(m_device->command()); }
    DeviceFixture *m_device = nullptr;
};

void TstConfigLibDialogs::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    bctest::registerControls();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
    QCOMPARE(m_device->command()->journal().configLibNames().value(0), QString("Line A"));
}

void TstConfigLibDialogs::cleanup()
{
    MainFrame::clearToastCalls();
    if (!m_device->command()->journal().changedCmds().isEmpty())
        m_device->command()->saveSequence().restoreChangedCmds(nullptr, true);
    m_device->command()->scripts().reloadConfigLibs();
}

void TstConfigLibDialogs::renameRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast");
    QTest::newRow("colons and blanks dropped") << " Line: C " << true << "Line C" << QString();
    QTest::newRow("empty") << "   " << false << QString() << "#IDS_ConfigNameIsEmpty";
    QTest::newRow("only colons") << "::" << false << QString() << "#IDS_ConfigNameIsEmpty";
    QTest::newRow("another library's name") << "Night shift" << false << QString() << "#IDS_ConfigNameIsExist";
    QTest::newRow("differs in case only") << "night SHIFT" << true << "night SHIFT" << QString();
    QTest::newRow("its own name") << "Line A" << true << "Line A" << QString();
    // Ten GBK characters are twenty bytes; sixteen are thirty-two.
    QTest::newRow("sixteen GBK characters") << QString(16, QChar(0x591C)) << true << QString(16, QChar(0x591C))
                                            << QString();
}

void TstConfigLibDialogs::renameRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QFETCH(QString, toast);
    ConfigLibRenameDlg dlg(cmd(), 0);
    QCOMPARE(dlg.editor()->text(), QString("Line A"));
    QCOMPARE(dlg.width(), 300);
    dlg.show();
    dlg.editor()->setText(typed);
    QCOMPARE(dlg.onOk(), accepted);
    QCOMPARE(dlg.isNameChanged(), accepted);
    QCOMPARE(dlg.newName(), name);
    // The refusal shows over the dialog, which stays open.
    QStringList toasts;
    for (ToastLabel *t : dlg.findChildren<ToastLabel *>())
        toasts << t->text();
    QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{tr_(toast)});
    if (!accepted)
        QCOMPARE(QApplication::focusWidget() == dlg.editor() || !dlg.isActiveWindow(), true);
    // A second OK with the same text is no further change.
    if (accepted) {
        QVERIFY(dlg.onOk());
        QCOMPARE(dlg.newName(), name);
    }
}

void TstConfigLibDialogs::typingPastThirtyTwoBytesRestores()
{
    ConfigLibRenameDlg dlg(cmd(), 1);
    QLineEdit *e = dlg.editor();
    e->clear();
    // Sixteen two-byte characters fill the 32 bytes: a 17th is refused, an ASCII one too.
    const QString full(16, QChar(0x73ED));
    for (const QChar c : full)
        e->insert(c); // as typed, one character at a time
    QCOMPARE(e->text(), full);
    QCOMPARE(toDeviceBytes(e->text()).size(), 32);
    e->insert(QString(QChar(0x73ED)));
    QCOMPARE(e->text(), full);
    e->insert("x");
    QCOMPARE(e->text(), full);
    // Deleting one character makes room for two ASCII ones.
    e->end(false);
    e->backspace();
    e->insert("a");
    e->insert("b");
    QCOMPARE(e->text(), QString(15, QChar(0x73ED)) + "ab");
    // Without a live command there is no editor and OK refuses.
    ConfigLibRenameDlg none(QPointer<VXDeviceCommand>(), 0);
    QVERIFY(!none.editor());
    QVERIFY(!none.onOk());
}

void TstConfigLibDialogs::enablePopupSwitchesAtOnceAndClosesOutside()
{
    Owner owner;
    QSignalSpy raised(&owner, &Owner::OnSignalConfigLibEnable);
    QWidget elsewhere;
    elsewhere.show();
    auto *popup = new ConfigLibEnableDlg(cmd());
    QPointer<ConfigLibEnableDlg> guard(popup);
    popup->owner = &owner;
    popup->show();
    popup->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(popup));
    const QList<ToggleButton *> toggles = popup->findChildren<ToggleButton *>();
    QCOMPARE(toggles.size(), 3);
    QCOMPARE(toggles[2]->isChecked(), false); // the night shift is disabled
    QVERIFY(popup->maximumHeight() <= 3 * (28 + 8));
    QTest::mouseClick(toggles[2], Qt::LeftButton);
    // At once, without OK: the library is enabled and the change is pending.
    QCOMPARE(m_device->command()->journal().configLib(2)->isEnabled(), true);
    QCOMPARE(raised.count(), 1);
    QTRY_VERIFY(!m_device->command()->journal().changedCmds().isEmpty());
    QCOMPARE(m_device->command()->journal().changedCmds().last().cmd, QString("MPCADD"));
    // Clicking elsewhere closes and deletes the popup.
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!guard);
    // Without a command: no rows.
    ConfigLibEnableDlg empty{QPointer<VXDeviceCommand>()};
    QVERIFY(empty.findChildren<ToggleButton *>().isEmpty());
}

void TstConfigLibDialogs::codeListPopup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("1D") << "_1DCode" << 600 << QStringList{"C39ENA", "128ENA", "EANENA", "UPAENA", "I25ENA", "CBRENA"};
    QTest::newRow("2D") << "_2DCode" << 300 << QStringList{"QRCENA", "DMXENA", "PDFENA"};
    QTest::newRow("other key") << "FOCPOS" << -1 << QStringList();
}

void TstConfigLibDialogs::codeListPopup()
{
    QFETCH(QString, key);
    QFETCH(int, height);
    QFETCH(QStringList, ids);
    // As the library page opening it: the popup works on the page's device.
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    context.setConnector(m_device->connector());
    TablePopupDlg dlg(&context);
    QCOMPARE(dlg.width(), 350);
    const bool ok = dlg.init(cmd(), m_device->command()->journal().configLib(1), "Codes", key);
    QCOMPARE(ok, height > 0);
    if (!ok)
        return;
    QCOMPARE(dlg.height(), height);
    if (key == "_1DCode") {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(saveShot(&dlg, "codes-popup.png"));
    }
    QStringList shown;
    for (const QString &id : ids)
        if (dlg.propertyWidget()->findControl(id))
            shown << id;
    QCOMPARE(shown, ids);
    // Values of the library; a change is collected under its command, the later one wins.
    QVariant v;
    QVERIFY(dlg.propertyWidget()->getValue(ids.first(), v));
    QCOMPARE(v.toString(), QString("1"));
    QVERIFY(bctest::userSets(dlg.propertyWidget(), ids.first(), 0));
    QVERIFY(bctest::userSets(dlg.propertyWidget(), ids.last(), 0));
    QVERIFY(bctest::userSets(dlg.propertyWidget(), ids.last(), 1));
    QCOMPARE(dlg.changedValues(), (QMap<QString, QString>{{ids.first(), "0"}, {ids.last(), "1"}}));
    // Nothing was stored in the library by the popup.
    QVariant lib;
    QVERIFY(m_device->command()->journal().configLib(1)->getValue(ids.first(), lib));
    QCOMPARE(lib.toString(), QString("1"));
    // A popup for an unsupported symbology's reader leaves it out.
    if (key == "_1DCode") {
        TableFixture tables;
        DeviceFixture reader;
        QVERIFY(startReader(reader, tables, libraries({library(0, "A", "C39ENA1;EANENA1;")}), {}, {"EANENA"}));
        VXDeviceContext readerContext(VXDeviceContext::Editor::Barcode);
        readerContext.setConnector(reader.connector());
        TablePopupDlg other(&readerContext);
        QVERIFY(other.init(QPointer<VXDeviceCommand>(reader.command()),
            reader.command()->journal().configLib(0), "Codes", key));
        QVERIFY(other.propertyWidget()->findControl("C39ENA"));
        QVERIFY(!other.propertyWidget()->findControl("EANENA"));
    }
}

void TstConfigLibDialogs::ledPopup()
{
    LedPopupDlg dlg;
    dlg.command = m_device->command();
    dlg.value = 3;
    dlg.key = "ILLLED";
    dlg.options = "0:Off|1:Top|2:Bottom|3:Top and bottom|15:All";
    dlg.init();
    dlg.setTitle("LED");
    QVERIFY(dlg.panel());
    // The panel keeps the size its reader's picture asks for; the popup fits around it.
    const int h = dlg.panel()->panelHeight();
    QCOMPARE(dlg.panel()->height(), h);
    QCOMPARE(dlg.panel()->width(), dlg.panel()->widthForHeight(h));
    QCOMPARE(dlg.width(), dlg.panel()->width() + 20);
    QCOMPARE(dlg.panel()->ledValue(), 3);
    QVERIFY(dlg.selectAllBox());
    QVERIFY(!dlg.selectAllBox()->isChecked());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(saveShot(&dlg, "led-popup.png"));
    // Select all lights every segment; one segment off clears the box again.
    dlg.selectAllBox()->click();
    QVERIFY(dlg.panel()->isAllSelected());
    const int all = dlg.value;
    QCOMPARE(all, dlg.panel()->ledValue());
    // A zone switched off on the panel clears the box and the value follows.
    dlg.panel()->setLedValue(all & ~1);
    emit dlg.panel()->signal_change(dlg.panel()->ledValue());
    QCOMPARE(dlg.value, dlg.panel()->ledValue());
    QVERIFY(dlg.value != all);
    QVERIFY(!dlg.selectAllBox()->isChecked());
}

void TstConfigLibDialogs::preImagePopup()
{
    // Four slots; methods 1 and 5 take no strength, method 2 takes 1 to 3.
    PreImageMethodTable methods;
    methods.load("0ZI1-4ZS1|2|5ZF0AB1-3AC0AF");
    PreImagePopupDlg dlg;
    dlg.methods = &methods;
    dlg.command = cmd();
    dlg.value = "0ZI4ZS2ZF2AC0ZF0AA0ZF0AA0ZF0AA";
    dlg.init();
    QVERIFY(dlg.editor());
    // The stored chain shows as rows; the popup's value changes only through the user.
    QCOMPARE(dlg.editor()->listWidget()->count(), 1);
    QCOMPARE(dlg.editor()->listWidget()->item(0)->text(),
             methods.methodName(2) + "(" + methods.strengthText(2) + ")");
    QCOMPARE(dlg.editor()->value(), dlg.value);
    // The user picks method 5 for the row, then adds a second one: each change reaches the popup.
    QComboBox *type = dlg.editor()->typeCombo();
    type->setCurrentIndex(type->findText(methods.methodName(5)));
    QCOMPARE(dlg.value, QString("0ZI4ZS5ZF0AF0ZF0AA0ZF0AA0ZF0AA"));
    dlg.editor()->addButton()->click();
    QCOMPARE(dlg.value, QString("0ZI4ZS5ZF0AF5ZF0AF0ZF0AA0ZF0AA"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(saveShot(&dlg, "preimage-popup.png"));
    dlg.close();
    QVERIFY(!dlg.isVisible());
}

void TstConfigLibDialogs::delegates()
{
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), "x4");
    model.setData(model.index(0, 1), "2");
    model.setData(model.index(0, 2), "10");
    QWidget host;
    // Combo: the options' texts, the cell's text selected, the text written back.
    CEComboBoxDelegate combo;
    QVariantList options;
    parseStringList("0:x1|2:x4|3:x8", &options);
    combo.setOptions(options);
    std::unique_ptr<QWidget> ce(combo.createEditor(&host, QStyleOptionViewItem(), model.index(0, 0)));
    combo.setEditorData(ce.get(), model.index(0, 0));
    auto *cb = qobject_cast<QComboBox *>(ce.get());
    QCOMPARE(cb->count(), 3);
    QCOMPARE(cb->currentText(), QString("x4"));
    QSignalSpy committed(&combo, &QAbstractItemDelegate::commitData);
    cb->setCurrentIndex(2);
    QCOMPARE(committed.count(), 1); // at once, the editor stays open
    combo.setModelData(ce.get(), &model, model.index(0, 0));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("x8"));
    // Task numbers: 1..count of the column; a column without a count offers none.
    QVector<int> counts{3, 2};
    CETaskNoDelegate task;
    task.setTaskCounts(&counts);
    for (int column : {1, 2}) {
        std::unique_ptr<QWidget> te(task.createEditor(&host, QStyleOptionViewItem(), model.index(0, column)));
        task.setEditorData(te.get(), model.index(0, column));
        auto *tb = qobject_cast<QComboBox *>(te.get());
        QCOMPARE(tb->count(), column == 1 ? 2 : 0);
        if (column == 1)
            QCOMPARE(tb->currentText(), QString("2"));
    }
    // Spin: a typed number above the maximum becomes the maximum.
    CESpinBoxDelegate spin;
    spin.setRange(1, 255, 1);
    std::unique_ptr<QWidget> se(spin.createEditor(&host, QStyleOptionViewItem(), model.index(0, 2)));
    spin.setEditorData(se.get(), model.index(0, 2));
    auto *sb = qobject_cast<QSpinBox *>(se.get());
    QCOMPARE(sb->value(), 10);
    sb->selectAll();
    QTest::keyClicks(sb, "300");
    spin.setModelData(se.get(), &model, model.index(0, 2));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("255"));

    // A range beyond an int's: the library's value shows as it is, and every value of the
    // range goes back as typed; one above it becomes the maximum.
    CESpinBoxDelegate wide;
    wide.setRange(0, 4000000000LL, 1);
    model.setData(model.index(0, 2), "3999999999");
    std::unique_ptr<QWidget> we(wide.createEditor(&host, QStyleOptionViewItem(), model.index(0, 2)));
    wide.setEditorData(we.get(), model.index(0, 2));
    auto *wb = qobject_cast<QAbstractSpinBox *>(we.get());
    QVERIFY(wb);
    QCOMPARE(wb->text(), QString("3999999999"));
    for (const auto &[typed, stored] : {std::pair<const char *, const char *>{"4000000000", "4000000000"},
                                        {"2147483648", "2147483648"},
                                        {"5000000000", "4000000000"}}) {
        wb->selectAll();
        QTest::keyClicks(wb, typed);
        wide.setModelData(we.get(), &model, model.index(0, 2));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString(stored));
    }
}

VX_BARCODE_TEST_MAIN(TstConfigLibDialogs)
#include "tst_configlibdialogs.moc"
