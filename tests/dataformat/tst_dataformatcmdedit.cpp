// The command editor: CHAR, KEY and NUM inputs as a user types, clicks and pastes; the
// pickers shown for the focused input; Add and Update; the refusals of incomplete inputs,
// of NUM values above their maximum and of substitutions that do not pair off.
#include "dataformattest.h"
#include "asciiinputwidget.h"
#include "dataformatcmdedit.h"
#include "keyboardwidget.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Drives the command editor as a user would. A test makes its own pane, loads a command by opcode
// with setCmd or from a list item with editCmdItem, and then types, pastes or clicks on the inputs
// that paramLineEdits returns. Results are read from an input's value, which holds hex codes, from
// its visible text, or from the pane's signals. The inputs belong to the loaded command, so they
// are fetched again after another one is loaded.
class TstDataFormatCmdEdit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name once before the tests, so the controls are registered
    // before a pane is built.
    void initTestCase() { dftest::registerControls(); }
    void charInput();
    void keyInput();
    void numInput_data();
    void numInput();
    void pickersFollowTheFocus();
    void addAndUpdate();
    void refusals_data();
    void refusals();

private:
    // Shared by the tests and handed to the panes by pointer. The panes are locals of the test
    // functions, so the palette outlives them.
    DataFormatCmdConfig m_palette;
};

void TstDataFormatCmdEdit::charInput()
{
    DataFormatCmdEdit pane;
    QVERIFY(pane.setCmd(&m_palette, "F1"));
    DataFormatLineEdit *in = pane.paramLineEdits().value(0);
    QVERIFY(in);
    QCOMPARE(in->maxCount(), 1);
    QTest::keyClick(in, 'A');
    // With room for one item, a second key replaces the first instead of being refused: 41 becomes
    // 42.
    QTest::keyClick(in, 'B');
    QCOMPARE(in->value(), QString("42"));
    QCOMPARE(in->text(), QString("B"));
    QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier); // ignored
    QCOMPARE(in->value(), QString("42"));

    // A longer input: clicks snap to item boundaries, keys move by items.
    QVERIFY(pane.setCmd(&m_palette, "B9"));
    in = pane.paramLineEdits().value(0);
    // The value becomes 410D42, three items, while the text has six characters: A at 0, [CR] from
    // 1 to 5 and B from 5 to 6. The cursor checks below use these positions.
    for (const char *c : {"41", "0D", "42"})
        QVERIFY(in->insertCharCode(c));
    // One hex digit is not a whole code; it is refused and leaves the text as it was.
    QVERIFY(!in->insertCharCode("4"));
    QCOMPARE(in->text(), QString("A[CR]B"));
    in->setCursorPosition(3); // inside [CR]
    QCOMPARE(in->cursorIndex(), 1);
    QCOMPARE(in->cursorPosition(), 1);
    in->setCursorPosition(5); // at its end
    QCOMPARE(in->cursorIndex(), 2);
    QCOMPARE(in->cursorPosition(), 5);
    // From index 2 this removes the item before the cursor, all four characters of [CR] at once.
    QTest::keyClick(in, Qt::Key_Backspace);
    QCOMPARE(in->value(), QString("4142"));
    QTest::keyClick(in, Qt::Key_Home);
    QTest::keyClick(in, Qt::Key_Delete);
    QCOMPARE(in->value(), QString("42"));
    // Delete left the cursor at the start, so 78 goes in front of 42.
    QTest::keyClick(in, 'x');
    QCOMPARE(in->value(), QString("7842"));
    QCOMPARE(in->text(), QString("xB"));
}

// KEY items are four hex digits wide, and plain typing adds nothing; codes come in through
// insertKeyCode.
void TstDataFormatCmdEdit::keyInput()
{
    DataFormatCmdEdit pane;
    QVERIFY(pane.setCmd(&m_palette, "B5"));
    DataFormatLineEdit *in = pane.paramLineEdits().value(0);
    QTest::keyClick(in, 'A');
    QCOMPARE(in->value(), QString());
    QVERIFY(in->insertKeyCode("001F"));
    QVERIFY(in->insertKeyCode("011F"));
    QVERIFY(!in->insertKeyCode("1F"));
    QCOMPARE(in->text(), QString("001F011F"));
    // One step left passes the whole of 011F, so Backspace then takes 001F and Delete takes what
    // remains.
    QTest::keyClick(in, Qt::Key_Left);
    QTest::keyClick(in, Qt::Key_Backspace);
    QCOMPARE(in->value(), QString("011F"));
    QTest::keyClick(in, Qt::Key_Delete);
    QCOMPARE(in->value(), QString());
}

void TstDataFormatCmdEdit::numInput_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("99 stays") << "99" << "5" << "99";
    QTest::newRow("9 takes one digit") << "9" << "9" << "99";
    // 12 followed by 3 would read 123, above 99, so the text is set to the maximum instead of
    // dropping the digit.
    QTest::newRow("beyond the maximum becomes it") << "12" << "3" << "99";
    QTest::newRow("leading 0 refused") << "" << "0" << "";
    // The digit is not padded while typing; the leading zero is added when the command is built,
    // as in F20541 from 5 and 41.
    QTest::newRow("single digit while typing") << "" << "7" << "7";
}

void TstDataFormatCmdEdit::numInput()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    DataFormatCmdEdit pane;
    QVERIFY(pane.setCmd(&m_palette, "EE"));
    DataFormatLineEdit *in = pane.paramLineEdits().value(0);
    in->setText(start);
    QTest::keyClicks(in, typed);
    QCOMPARE(in->text(), text);
}

void TstDataFormatCmdEdit::pickersFollowTheFocus()
{
    DataFormatCmdEdit pane;
    pane.resize(900, 700);
    pane.show();
    // Keyboard focus needs an active window, so this wait has to come before the focus checks.
    QVERIFY(QTest::qWaitForWindowActive(&pane));
    QVERIFY(pane.setCmd(&m_palette, "F2"));
    const QList<DataFormatLineEdit *> inputs = pane.paramLineEdits();
    QCOMPARE(inputs.size(), 2);
    QTRY_COMPARE(pane.focusedInput(), inputs.at(0)); // NUM first: no picker
    // The picker does not exist yet: the pointer stays null until a CHAR input gets the focus.
    QVERIFY(!pane.asciiPicker());
    inputs.at(1)->setFocus();
    QTRY_VERIFY(pane.asciiPicker() && pane.asciiPicker()->isVisible());
    QCOMPARE(pane.asciiPicker()->parentWidget()->objectName(), QString("ID_WIDGET_BOTTOM"));
    // A picker click fills the focused CHAR input and leaves it focused.
    QTest::mousePress(pane.asciiPicker()->item(0x0D), Qt::LeftButton);
    QCOMPARE(inputs.at(1)->value(), QString("0D"));
    QVERIFY(inputs.at(1)->hasFocus());

    QVERIFY(pane.setCmd(&m_palette, "B5"));
    QTRY_VERIFY(pane.keyTable() && pane.keyTable()->isVisible());
    // The picker is hidden, not deleted, when the KEY input takes over, so the pointer can still
    // be used.
    QVERIFY(!pane.asciiPicker()->isVisible());
    QTest::mousePress(pane.keyTable()->key(false, "1F"), Qt::LeftButton);
    QCOMPARE(pane.paramLineEdits().value(0)->value(), QString("001F"));
    QVERIFY(pane.paramLineEdits().value(0)->hasFocus());
    // An empty command makes setCmd return false and also puts the visible picker away.
    QVERIFY(!pane.setCmd(&m_palette, QString()));
    QVERIFY(!pane.keyTable()->isVisible());
}

void TstDataFormatCmdEdit::addAndUpdate()
{
    DataFormatCmdEdit pane;
    QSignalSpy added(&pane, &DataFormatCmdEdit::add);
    QVERIFY(!pane.setCmd(&m_palette, QString()));
    QCOMPARE(pane.descriptionLabel()->text(), dftest::tr_("#IDS_RuleHelper_Tips"));
    QVERIFY(pane.setCmd(&m_palette, "B3")); // no inputs
    QVERIFY(pane.paramLineEdits().isEmpty());
    QVERIFY(pane.descriptionLabel()->text().contains(m_palette.cmdDescription("B3")));
    pane.addButton()->click();
    // The signal arrives during click(), so no wait is needed. Taking it out empties the spy,
    // which lets the final count show that Update emitted no add.
    QCOMPARE(added.takeFirst().at(0).toString(), QString("B3"));

    // Update rewrites the listed command and returns to the tips.
    QListWidget list;
    auto *item = new QListWidgetItem(m_palette.cmdName("F2") + "0541", &list);
    // The command itself lives in the item's user data; the item's text is only its display form.
    item->setData(Qt::UserRole, "F20541");
    QVERIFY(pane.editCmdItem(&m_palette, item));
    // The pane was never shown, so isVisible() would be false for both buttons. isHidden() tells
    // which one was hidden on purpose.
    QVERIFY(!pane.updateButton()->isHidden());
    const QList<DataFormatLineEdit *> inputs = pane.paramLineEdits();
    QCOMPARE(inputs.at(0)->text(), QString("05"));
    QCOMPARE(inputs.at(1)->value(), QString("41"));
    inputs.at(0)->setText("12");
    pane.updateButton()->click();
    QCOMPARE(item->data(Qt::UserRole).toString(), QString("F21241"));
    // Named in the words of the list and the preview, not as the raw digits.
    QCOMPARE(item->text(), m_palette.cmdDisplayText("F21241"));
    QVERIFY(item->text() != m_palette.cmdName("F2") + "1241");
    // After the update no command is loaded any more, so a second click has nothing to rewrite.
    QVERIFY(pane.cmd().isEmpty());
    // A listed command without inputs shows its opcode and neither button.
    item->setData(Qt::UserRole, "B4");
    QVERIFY(!pane.editCmdItem(&m_palette, item));
    QVERIFY(pane.addButton()->isHidden() && pane.updateButton()->isHidden());
    QCOMPARE(added.count(), 0);
}

void TstDataFormatCmdEdit::refusals_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QStringList>("values"); // per input: NUM text, CHAR/KEY codes
    QTest::addColumn<QString>("made");       // empty: refused
    QTest::newRow("empty CHAR") << "F1" << QStringList{""} << "";
    QTest::newRow("F2 complete") << "F2" << QStringList{"5", "41"} << "F20541";
    QTest::newRow("pasted NUM above max") << "EF" << QStringList{"9999"} << "";
    QTest::newRow("NUM at max") << "EF" << QStringList{"4995"} << "EF4995";
    QTest::newRow("E4 unequal") << "E4" << QStringList{"414243", "4445"} << "";
    // Sixteen digits are eight characters on each side, one more than the seven that the next row
    // accepts.
    QTest::newRow("E4 eight pairs") << "E4" << QStringList{QString(16, 'A'), QString(16, 'B')} << "";
    // The strings are interleaved, 41 61 42 62 and so on, behind a decimal count of characters:
    // seven pairs give 14.
    QTest::newRow("E4 seven pairs") << "E4" << QStringList{"41424344454647", "61626364656667"}
                                    << "E4144161426243634464456546664767";
}

void TstDataFormatCmdEdit::refusals()
{
    QFETCH(QString, cmd);
    QFETCH(QStringList, values);
    QFETCH(QString, made);
    DataFormatCmdEdit pane;
    QVERIFY(pane.setCmd(&m_palette, cmd));
    const QList<DataFormatLineEdit *> inputs = pane.paramLineEdits();
    // The loop below indexes values by input, so the two sizes must agree first.
    QCOMPARE(inputs.size(), values.size());
    for (int i = 0; i < inputs.size(); ++i) {
        if (inputs.at(i)->type() == "NUM") {
            // Pasted: the validator lets four digits in; only the maximum stands between.
            QGuiApplication::clipboard()->setText(values.at(i));
            inputs.at(i)->paste();
            // Shows that the text got into the input, so the refusal of 9999 comes from Add and
            // not from the paste.
            QCOMPARE(inputs.at(i)->text(), values.at(i));
        } else {
            // Takes two hex digits at a time; an empty string inserts nothing and leaves the input
            // empty.
            for (int p = 0; p < values.at(i).size(); p += 2)
                inputs.at(i)->insertCharCode(values.at(i).mid(p, 2));
        }
    }
    // The spies are made after the inputs are filled, so they count only what the click causes.
    QSignalSpy refused(&pane, &DataFormatCmdEdit::inputRefused);
    QSignalSpy added(&pane, &DataFormatCmdEdit::add);
    pane.addButton()->click();
    if (made.isEmpty()) {
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), dftest::tr_("#IDS_DataFormat_InputUncorrect"));
        QCOMPARE(added.count(), 0);
    } else {
        QCOMPARE(refused.count(), 0);
        // value() returns an empty default if nothing was emitted, so a missing signal fails the
        // comparison instead of indexing past the end.
        QCOMPARE(added.value(0).value(0).toString(), made);
    }
}

DF_TEST_MAIN(TstDataFormatCmdEdit)
#include "tst_dataformatcmdedit.moc"
