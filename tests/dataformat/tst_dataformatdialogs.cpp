// The data-format list dialog (slot names, rows bound to their entries, typed queues
// checked, preview, delete), the edit dialog of one entry (commands as items, OK, moves,
// deletes, new entries, commands the palette does not list) and the control outside a
// reader frame (its display text, the normalised comparison, a raw value without a device).
#include "dataformattest.h"
#include "dataformatcmdedit.h"
#include "dataformatdialogs.h"
#include "deviceeditclient.h"
#include "vxdataformat.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"

#include <QSignalSpy>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBox>
#include <QtTest>

namespace {
// The tests drive the dialogs and the control through their widgets and compare three things: the
// entries behind the rows, the words shown, and the device form that joining the entries gives
// back. In the device form 169999990012B8 reads as slot 1, the fixed 6999, symbology 999, length
// 0012 and the command queue B8. Dialogs are built on the stack and mostly never shown, so hidden
// state is read with isHidden() and some signals are emitted by hand. Where a click opens a modal
// dialog, the callback that answers it is registered first, because the click returns only after
// the dialog closes.
const QString kSlots = QStringLiteral("Data Format 0:;\r\nData Format 1:;\r\n");

QString preview(DataFormatListDlg &d) { return d.preview()->toPlainText(); }

// Columns used here are 0 slot, 1 symbology, 2 length, 3 command queue and 5 delete. The cast
// gives null when the cell holds another widget type or none, so T has to match the column.
template<typename T>
T *cell(DataFormatListDlg &d, int row, int column)
{
    return qobject_cast<T *>(d.table()->cellWidget(row, column));
}

// Reads the opcode form kept under Qt::UserRole, such as F503, and not the item's text, which is
// worded for the user.
QStringList itemData(QListWidget *list)
{
    QStringList l;
    for (int i = 0; i < list->count(); ++i)
        l << list->item(i)->data(Qt::UserRole).toString();
    return l;
}
} // namespace

class TstDataFormatDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slotNames_data();
    void slotNames();
    void rowsKeepTheirEntries();
    void rowEdits();
    void deleteAndPreview();
    void previewInWords_data();
    void previewInWords();
    void emptySlotListFallsBack();
    void editDialogItemsAndOk();
    void editDialogMovesAndDeletes();
    void editDialogNewEntry();
    void unlistedOpcodesStay_data();
    void unlistedOpcodesStay();
    void controlText_data();
    void controlText();
    void normalizedFormats_data();
    void normalizedFormats();
    void rawValueWithoutDevice();
    void unchangedSaveStillTells();
};

void TstDataFormatDialogs::initTestCase()
{
    dftest::registerControls();
    // No edit frame hands the controls a device: each is a plain holder of its value.
}

void TstDataFormatDialogs::slotNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names"); // "number=name"
    QTest::newRow("two lines") << kSlots << QStringList{"0=Data Format 0", "1=Data Format 1"};
    // An extra empty line at the end must not become a third slot.
    QTest::newRow("trailing empty line") << kSlots + "\r\n" << QStringList{"0=Data Format 0", "1=Data Format 1"};
    // Without a colon the whole line is the name, less its closing semicolon.
    QTest::newRow("no colon") << "Slot A;\r\nSlot B\r\n" << QStringList{"0=Slot A", "1=Slot B"};
    // The number is the line's position, so the empty line still uses up 1 and C stays slot 2.
    // Renumbering would tie entries to the wrong slot.
    QTest::newRow("empty middle line") << "A:;\r\n\r\nC:;\r\n" << QStringList{"0=A", "2=C"};
    // The name ends at the first colon: Other:x:y gives Other, and an entry after the colon is not
    // part of the name.
    QTest::newRow("names of the reader") << "Label:069999999999B3;\r\nOther:x:y\r\n" << QStringList{"0=Label", "1=Other"};
}

void TstDataFormatDialogs::slotNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    DataFormatListDlg d;
    QVERIFY(d.loadDataFormats(text, QString()));
    QStringList got;
    // Number and name are joined into one string so that a wrong key fails the comparison as
    // clearly as a wrong name. The iteration has to run in number order for the lists to match.
    for (auto it = d.slotNames().cbegin(); it != d.slotNames().cend(); ++it)
        got << QString::number(it.key()) + '=' + it.value();
    QCOMPARE(got, names);
}

void TstDataFormatDialogs::rowsKeepTheirEntries()
{
    DataFormatListDlg d;
    // Number 2 has no slot, code 123 is no symbology: both rows show defaults, keep their own.
    QVERIFY(d.loadDataFormats(kSlots, "069999999999B3|26999123" "0012B8"));
    QCOMPARE(d.table()->rowCount(), 2);
    QCOMPARE(cell<QComboBox>(d, 1, 0)->currentText(), QString("Data Format 0"));
    QCOMPARE(cell<QComboBox>(d, 1, 1)->currentText(), QString("All Symbologies"));
    // What the row shows and what it holds differ here: the combo boxes fall back to their first
    // choices, while index 2 and code 123 stay in the entry. Writing the shown defaults back would
    // alter the reader's data on a plain OK.
    QCOMPARE(d.entries()->at(1).index, 2);
    QCOMPARE(d.entries()->at(1).codeId, QString("123"));
    QCOMPARE(cell<QLineEdit>(d, 1, 2)->text(), QString("12"));
    QCOMPARE(cell<QLineEdit>(d, 1, 3)->text(), QString("B8"));
    // The entry without a slot is in no preview line.
    QCOMPARE(preview(d), QString("Data Format 0: All Symbologies, any length: Insert the symbology name\nData Format 1: no format"));
    // Joining restores both entries exactly, including the one whose slot and symbology could not
    // be shown.
    QCOMPARE(DataFormatCmdConfig::joinDataFormats(*d.entries()), QString("069999999999B3|269991230012B8"));
}

void TstDataFormatDialogs::rowEdits()
{
    DataFormatListDlg d;
    QVERIFY(d.loadDataFormats(kSlots, "069999999999B3"));
    // Changing the combo box writes to the entry at once, with no OK needed, and the preview
    // follows: the rule leaves slot 0 and appears under slot 1.
    cell<QComboBox>(d, 0, 0)->setCurrentIndex(1);
    QCOMPARE(d.entries()->at(0).index, 1);
    QCOMPARE(preview(d), QString("Data Format 0: no format\nData Format 1: All Symbologies, any length: Insert the symbology name"));
    auto *length = cell<QLineEdit>(d, 0, 2);
    QCOMPARE(length->maxLength(), 4);
    // No limit (9999) reads as an empty cell that says "any"; emptying it keeps that.
    QVERIFY(length->text().isEmpty());
    QCOMPARE(length->placeholderText(), QString("any"));
    // Keys are typed one by one, so the length limit applies as it does for a user. The entry
    // follows on the keystroke, without a focus change.
    QTest::keyClicks(length, "7");
    QCOMPARE(d.entries()->at(0).length, 7);
    length->clear();
    QCOMPARE(d.entries()->at(0).length, 9999);
    QVERIFY(length->text().isEmpty());
    // After 1234 the cell is full, so both the 5 and the x are refused.
    QTest::keyClicks(length, "12345x");
    QCOMPARE(length->text(), QString("1234"));
    QCOMPARE(d.entries()->at(0).length, 1234);

    // A typed queue is taken when it checks, else put back without a word.
    auto *queue = cell<LineEditDataFormatData>(d, 0, 3);
    // The signal is emitted by hand, so the check runs without real keyboard focus. F141B3 splits
    // cleanly into F141 and B3 and is stored.
    queue->setText("F141B3");
    emit queue->lostFocus(queue->text());
    QCOMPARE(d.entries()->at(0).commands, QString("F141B3"));
    // F141B ends in half an opcode. The cell returns to the last accepted queue and the entry is
    // not touched.
    queue->setText("F141B");
    emit queue->lostFocus(queue->text());
    QCOMPARE(queue->text(), QString("F141B3"));
    QCOMPARE(d.entries()->at(0).commands, QString("F141B3"));
    QCOMPARE(preview(d), QString("Data Format 0: no format\nData Format 1: All Symbologies, length 1234: Send all and a character \"A\", Insert the symbology name"));
}

void TstDataFormatDialogs::deleteAndPreview()
{
    DataFormatListDlg d;
    // Two entries share slot 0 and are not neighbours in the list. The preview groups them under
    // one heading in list order, while a slot with a single entry stays on one line.
    QVERIFY(d.loadDataFormats(kSlots, "069999999999B3|169999999999B4|069999999999B8"));
    QCOMPARE(preview(d), QString("Data Format 0:\n    All Symbologies, any length: Insert the symbology name\n    All Symbologies, any length: Discard the message\n"
                                  "Data Format 1: All Symbologies, any length: Insert the message length"));
    cell<QPushButton>(d, 1, 5)->click(); // the only entry of slot 1
    QCOMPARE(d.table()->rowCount(), 2);
    QCOMPARE(d.entries()->size(), 2);
    QCOMPARE(preview(d), QString("Data Format 0:\n    All Symbologies, any length: Insert the symbology name\n    All Symbologies, any length: Discard the message\n"
                                  "Data Format 1: no format"));
    // Rows still find their own entries after the removal.
    cell<QLineEdit>(d, 1, 2)->setText("7");
    // This row was row 2 before the delete. A row that remembered its old number would now write
    // past the end or into another entry, so the untouched length of entry 0 is checked too.
    QCOMPARE(d.entries()->at(1).length, 7);
    QCOMPARE(d.entries()->at(0).length, 9999);
}

void TstDataFormatDialogs::previewInWords_data()
{
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QString>("line"); // the first slot's preview line
    QTest::addColumn<QString>("lengthCell");
    // F503 is opcode F5 with the input 03, F141 is F1 with the hexadecimal code 41 for A, and B3
    // takes no input.
    QTest::newRow("worked example") << "069999999999F503F141B3"
        << "Data Format 0: All Symbologies, any length: Move forward 3, Send all and a character \"A\", Insert the symbology name"
        << "";
    QTest::newRow("a length") << "069999990012B8" << "Data Format 0: All Symbologies, length 12: Discard the message" << "12";
    // Only 9999 means any length; 0000 must not be treated as unset.
    QTest::newRow("length zero is a length") << "069999990000B8" << "Data Format 0: All Symbologies, length 0: Discard the message" << "0";
    QTest::newRow("control character by name") << "069999999999F10D" << "Data Format 0: All Symbologies, any length: Send all and a character \"[CR]\"" << "";
    // With no entry there is no table row, so the expected cell is a null string. The rows above
    // use an empty but non-null string, which demands an empty cell.
    QTest::newRow("no entry") << "" << "Data Format 0: no format" << QString();
}

void TstDataFormatDialogs::previewInWords()
{
    QFETCH(QString, forms);
    QFETCH(QString, line);
    QFETCH(QString, lengthCell);
    DataFormatListDlg d;
    QVERIFY(d.loadDataFormats(kSlots, forms));
    const QString text = preview(d);
    QCOMPARE(text.split('\n').first(), line);
    // Nothing of the device form shows: no header digits, no opcodes.
    QVERIFY2(!text.contains("6999") && !text.contains("9999"), qPrintable(text));
    // isNull() and not isEmpty(): an empty expected text is still compared, and only the null one
    // skips the lookup in a row that does not exist.
    if (!lengthCell.isNull())
        QCOMPARE(cell<QLineEdit>(d, 0, 2)->text(), lengthCell);
    // Saving still hands back the device form.
    QCOMPARE(DataFormatCmdConfig::joinDataFormats(*d.entries()), forms);
}

void TstDataFormatDialogs::emptySlotListFallsBack()
{
    DataFormatListDlg d;
    QVERIFY(d.loadDataFormats(QString(), "069999999999B3|369999999999B8"));
    // With no slot text from the reader four default names are supplied, so the entry of slot 3
    // still has a name to show.
    QCOMPARE(d.slotNames().size(), 4);
    QCOMPARE(d.table()->rowCount(), 2);
    QCOMPARE(cell<QComboBox>(d, 1, 0)->currentText(), QString("Data Format 3"));
    QCOMPARE(DataFormatCmdConfig::joinDataFormats(*d.entries()), QString("069999999999B3|369999999999B8"));
}

void TstDataFormatDialogs::editDialogItemsAndOk()
{
    DataFormatCmdConfig palette;
    // The fields are slot, length, symbology and command queue. The dialog gets a pointer to this
    // entry and changes it on OK.
    DataFormatInfo e{0, 9999, "999", "F503F141B3"};
    DataFormatEditDlg d(&palette, &e);
    QCOMPARE(d.toolBox()->count(), 11);
    int buttons = 0;
    for (int i = 0; i < d.toolBox()->count(); ++i)
        buttons += d.toolBox()->widget(i)->findChildren<QPushButton *>().size();
    // One button for each opcode in the palette, spread over one page for each of its 11 classes.
    QCOMPARE(buttons, 29);
    QCOMPARE(itemData(d.cmdList()), QStringList({"F503", "F141", "B3"}));
    // The list names each command as the preview does, its inputs in words.
    const QStringList shown{d.cmdList()->item(0)->text(), d.cmdList()->item(1)->text(), d.cmdList()->item(2)->text()};
    QCOMPARE(shown, (QStringList{palette.cmdDisplayText("F503"), palette.cmdDisplayText("F141"), palette.cmdDisplayText("B3")}));
    QCOMPARE(shown.at(0), QString("Move forward 3"));
    QCOMPARE(shown.at(1), QString("Send all and a character \"A\""));
    // Edited in place: the row keeps the same wording.
    QListWidgetItem *first = d.cmdList()->item(0);
    // A real click at the centre of the row, sent to the viewport because that is the widget that
    // receives an item view's mouse events. It loads the command into the editor for updating.
    QTest::mouseClick(d.cmdList()->viewport(), Qt::LeftButton, {}, d.cmdList()->visualItemRect(first).center());
    DataFormatLineEdit *count = d.cmdEdit()->paramLineEdits().value(0);
    QVERIFY(count);
    // The input is two digits wide, so 07 gives F507, while the wording drops the leading zero.
    count->setText("07");
    d.cmdEdit()->updateButton()->click();
    QCOMPARE(first->data(Qt::UserRole).toString(), QString("F507"));
    QCOMPARE(first->text(), QString("Move forward 7"));
    // An empty command takes the editor out of its update state. The old command is then put back
    // as item data alone, which is enough because OK builds the queue from that data and not from
    // the text.
    d.cmdEdit()->setCmd(&palette, QString());
    first->setData(Qt::UserRole, "F503");
    d.button("btnOK")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(e.commands, QString("F503F141B3"));

    // A palette choice clears the selection, so Delete then does nothing.
    DataFormatEditDlg again(&palette, &e);
    // The row is selected first so that the palette click has a selection to clear. Otherwise
    // btnDel would remove F503 and the count below would be 2.
    again.cmdList()->setCurrentRow(0);
    again.toolBox()->findChild<QPushButton *>("F1")->click();
    QVERIFY(!again.selectedCmdItem());
    // isHidden() is used because the dialog is never shown: isVisible() would be false for every
    // child, whatever the editor had set.
    QVERIFY(!again.cmdEdit()->addButton()->isHidden());
    again.button("btnDel")->click();
    QCOMPARE(again.cmdList()->count(), 3);
    // Typing A and Add appends the command and returns the editor to its tips.
    QTest::keyClick(again.cmdEdit()->paramLineEdits().value(0), 'A');
    again.cmdEdit()->addButton()->click();
    QCOMPARE(itemData(again.cmdList()), QStringList({"F503", "F141", "B3", "F141"}));
    QVERIFY(again.cmdEdit()->cmd().isEmpty());
    // The list holds four commands by now, but the entry still has three, since edits live in the
    // list until OK.
    again.button("btnCancel")->click();
    QCOMPARE(e.commands, QString("F503F141B3"));
}

void TstDataFormatDialogs::editDialogMovesAndDeletes()
{
    DataFormatCmdConfig palette;
    DataFormatInfo e{0, 9999, "999", "F503F141B3"};
    DataFormatEditDlg d(&palette, &e);
    QListWidget *list = d.cmdList();
    list->setCurrentRow(0);
    // Moving the first row up, or the last row down further on, changes neither the order nor the
    // selection.
    d.button("btnMoveUp")->click();
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(itemData(list).first(), QString("F503"));
    list->setCurrentRow(2);
    d.button("btnMoveDown")->click();
    QCOMPARE(list->currentRow(), 2);
    // B3 goes from row 2 to row 1 and the selection goes with it, so the next click on Down moves
    // the same command back.
    d.button("btnMoveUp")->click();
    QCOMPARE(itemData(list), QStringList({"F503", "B3", "F141"}));
    QCOMPARE(list->currentRow(), 1);
    d.button("btnMoveDown")->click();
    QCOMPARE(itemData(list), QStringList({"F503", "F141", "B3"}));
    QCOMPARE(list->currentRow(), 2);
    // Deleting the command being updated returns the editor to its tips.
    list->setCurrentRow(1);
    // setCurrentRow() selects but sends no click, and it is the click that opens a command for
    // updating, so the signal is emitted by hand.
    emit list->itemClicked(list->item(1));
    QCOMPARE(d.cmdEdit()->editedItem(), list->item(1));
    d.button("btnDel")->click();
    // The editor must let go of the item together with the row, or a later Update would write to a
    // deleted item.
    QVERIFY(!d.cmdEdit()->editedItem());
    QVERIFY(d.cmdEdit()->updateButton()->isHidden());
    QCOMPARE(d.cmdEdit()->descriptionLabel()->text(), dftest::tr_("#IDS_RuleHelper_Tips"));
    d.button("btnOK")->click();
    QCOMPARE(e.commands, QString("F503B3"));
}

void TstDataFormatDialogs::editDialogNewEntry()
{
    DataFormatCmdConfig palette;
    // Without an entry the dialog composes a new one. entry() stays null until OK, which is how a
    // caller can tell that nothing was made.
    DataFormatEditDlg d(&palette, nullptr);
    QVERIFY(!d.entry());
    d.button("btnOK")->click();
    // The new entry belongs to the caller, so the test takes it into a unique_ptr. Its defaults
    // are slot 0, any length and all symbologies, with no commands.
    std::unique_ptr<DataFormatInfo> made(d.entry());
    QVERIFY(made);
    QCOMPARE(made->index, 0);
    QCOMPARE(made->length, 9999);
    QCOMPARE(made->codeId, QString("999"));
    QVERIFY(made->commands.isEmpty());
}

void TstDataFormatDialogs::unlistedOpcodesStay_data()
{
    QTest::addColumn<bool>("emptyPalette");
    QTest::addColumn<QString>("queue");
    QTest::newRow("unknown opcode") << false << "F141ZZB3";
    QTest::newRow("empty palette") << true << "F503F141B3";
    QTest::newRow("empty palette, long queue") << true << "B90003414243E40441434244EF0100";
}

void TstDataFormatDialogs::unlistedOpcodesStay()
{
    QFETCH(bool, emptyPalette);
    QFETCH(QString, queue);
    QTemporaryDir dir;
    DataFormatCmdConfig palette;
    // The default palette already has its opcodes. Loading a path that cannot exist in the fresh
    // directory is how these cases get a palette without any.
    if (emptyPalette)
        palette.loadTools(dir.filePath("missing.xml"));
    DataFormatInfo e{0, 9999, "999", queue};
    DataFormatEditDlg d(&palette, &e);
    // splitCmdQueue() is static and sees no palette, so the split comes from the queue alone and
    // the dialog has to arrive at the same pieces.
    QCOMPARE(itemData(d.cmdList()), DataFormatCmdConfig::splitCmdQueue(queue));
    // A command the palette cannot name still needs some text, or its row would look blank.
    for (int i = 0; i < d.cmdList()->count(); ++i)
        QVERIFY(!d.cmdList()->item(i)->text().isEmpty());
    d.button("btnOK")->click();
    // Opening and confirming must give back the same queue, even when no command in it could be
    // named.
    QCOMPARE(e.commands, queue);
}

void TstDataFormatDialogs::controlText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("two entries") << "069999999999B3|169999990012B8"
                                 << "Data Format 0:069999999999B3|Data Format 1:169999990012B8";
    QTest::newRow("empty") << "" << "";
    // Empty parts are left out of the display text only; value() still returns the string exactly
    // as it was set.
    QTest::newRow("empty parts") << "|069999999999B3||" << "Data Format 0:069999999999B3";
}

void TstDataFormatDialogs::controlText()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    VXDataFormat c;
    c.setValue(value);
    QCOMPARE(c.value().toString(), value);
    QCOMPARE(c.text().toString(), text);
}

void TstDataFormatDialogs::normalizedFormats_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("normalized");
    // 2C replaces 2A because both start with 2, the empty part is dropped, and the rest is ordered
    // by number, so 0B comes first.
    QTest::newRow("last of each number, in order") << "2A||0B|2C" << "0B|2C";
    // X1 is ordered as number 0 and so stands before 1Y, but its text is not rewritten.
    QTest::newRow("non-digit reads as 0") << "X1|1Y" << "X1|1Y";
    QTest::newRow("empty") << "" << "";
}

void TstDataFormatDialogs::normalizedFormats()
{
    QFETCH(QString, list);
    QFETCH(QString, normalized);
    QCOMPARE(VXDataFormat::normalizedFormats(list), normalized);
}

void TstDataFormatDialogs::rawValueWithoutDevice()
{
    _tagVXPropertyItem item;
    item.id = "DFMADD";
    item.controlType = "DATAFORMAT";
    QWidget host;
    VXDataFormat c;
    QVERIFY(c.create(&item, &host));
    // The host gives the control no device, so there is no slot text and the dialog has to work
    // with its default names.
    QVERIFY(c.slotListText().isEmpty());
    c.setRawValue("069999999999F141|169999990012B8");
    QStringList shown;
    // Registered before the click because settingButton() runs the dialog modally; the callback
    // reads the rows and closes it from inside that call.
    dftest::onModal<DataFormatListDlg>([&](DataFormatListDlg *d) {
        for (int r = 0; r < d->table()->rowCount(); ++r)
            shown << qobject_cast<QLineEdit *>(d->table()->cellWidget(r, 3))->text();
        d->okButton()->click();
    });
    c.settingButton()->click();
    QCOMPARE(shown, QStringList({"F141", "B8"}));
    QCOMPARE(c.value().toString(), QString("069999999999F141|169999990012B8"));
    // Cancel leaves the value.
    dftest::onModal<DataFormatListDlg>([&](DataFormatListDlg *d) {
        // The delete changes only the dialog's own entries. Cancel discards them, so the first
        // format is still in the value.
        qobject_cast<QPushButton *>(d->table()->cellWidget(0, 5))->click();
        d->cancelButtonOfList()->click();
    });
    c.settingButton()->click();
    QCOMPARE(c.value().toString(), QString("069999999999F141|169999990012B8"));
}

void TstDataFormatDialogs::unchangedSaveStillTells()
{
    _tagVXPropertyInfo *info = readPropertyFile(VX_TEST_DATA_DIR "/data/dataformat-page.xml");
    QVERIFY(info);
    // The test's own page with no reader behind it.
    VXPropertyWidget page;
    page.setDeviceless(true);
    page.setProperty(info);
    auto *c = qobject_cast<VXDataFormat *>(page.findControl("DFMADD"));
    QVERIFY(c);
    c->setRawValue("069999999999F141");
    // The spy starts after the value is set, so only what the dialog causes is counted.
    QSignalSpy told(&page, &VXPropertyWidget::valueChanged);
    dftest::onModal<DataFormatListDlg>([](DataFormatListDlg *d) { d->okButton()->click(); });
    c->settingButton()->click();
    // OK reports the control once even though no entry was touched; the first argument is the
    // control's id.
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(0).toString(), QString("DFMADD"));
    dftest::onModal<DataFormatListDlg>([](DataFormatListDlg *d) { d->cancelButtonOfList()->click(); });
    c->settingButton()->click();
    // The spy keeps its earlier signal, so a count still at 1 means Cancel added none.
    QCOMPARE(told.count(), 1);
}

DF_TEST_MAIN(TstDataFormatDialogs)
#include "tst_dataformatdialogs.moc"
