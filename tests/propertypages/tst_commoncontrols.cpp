/*
 * Drives the common controls from XML attributes, as a property page would, and checks the value,
 * the widgets and the number of events. Each test builds its own Fixture, after initTestCase has
 * filled the registry. Most tests first show that building the control or setting a value is
 * silent, then act on the widget and expect exactly one event. SpinBox is the exception to keep in
 * mind: there a changed value set from code notifies as well.
 */
#include "sliderex.h"
#include "controltest.h"
#include "vxcommoncontrols.h"
#include "vxcontrolcreator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDomDocument>
#include <QGridLayout>
#include <QRadioButton>
#include <QtTest>


class TestCommonControls : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the test slots, so each Fixture finds its ControlType
    // registered.
    void initTestCase() { VXControlsMnt::instance()->registerDefaultControls(); }

    void labelImagePanel()
    {
        // A Label default is split at the colons: "name" becomes the value, "Shown" the text, and
        // the third part is dropped. Without a colon, as in the next case, the one part serves as
        // both.
        Fixture two(R"(<Item Id="L" DisplayName="T" ControlType="Label" Default="name:Shown:ignored"/>)");
        QCOMPARE(v(two.control), QString("name"));
        QCOMPARE(two.control->text().toString(), QString("Shown"));
        QCOMPARE(two.control->label()->text(), QString());
        Fixture one(R"(<Item Id="L" ControlType="Label" Default="Same"/>)");
        QCOMPARE(v(one.control), QString("Same"));
        QCOMPARE(one.control->text().toString(), QString("Same"));
        one.control->setValue(QString(""));
        // A null and an empty QString compare equal, so this shows only that the value is empty,
        // not which of the two it is.
        QCOMPARE(v(one.control), QString());

        Fixture image(R"(<Item Id="I" DisplayName=":/missing.png" ControlType="IMAGE" Default="x"/>)");
        QVERIFY(image.control->label()->isHidden());
        QVERIFY(!image.control->value().isValid());
        Fixture panel(R"(<Item Id="P" ControlType="Panel" Default="x"/>)");
        // Unlike a Label, a Panel does not take its default as a value: "x" reads back as an empty
        // string.
        QCOMPARE(panel.control->value(), QVariant(QString()));
        QCOMPARE(panel.events() + two.events() + image.events(), 0);
    }

    void checkBox()
    {
        // Limit 0-2 drops D, which leaves three boxes. The default "2|0" reads back as "0|2",
        // since the value follows the order of the options and not the order given.
        Fixture f(R"(<Item Id="C" ControlType="CheckBox" StringList="0:A|1:B|2:C|3:D" Limit="0-2" RowCount="2" Default="2|0"/>)");
        QCOMPARE(v(f.control), QString("0|2"));
        QCOMPARE(f.control->text().toString(), QString("A|C"));
        QCOMPARE(f.page.findChildren<QCheckBox *>().size(), 3);
        auto *grid = qobject_cast<QGridLayout *>(f.control->widget()->layout());
        // Boxes fill the grid row by row, two to a row, so the third one, index 2, lands at row 1,
        // column 0.
        QCOMPARE(grid->itemAtPosition(1, 0)->widget()->objectName(), QString("2"));
        // An empty value unticks all boxes, so the click on "1" below yields "1" alone.
        f.control->setValue(QString());
        QCOMPARE(v(f.control), QString());
        QCOMPARE(f.events(), 0);
        QTest::mouseClick(f.find<QCheckBox>("1"), Qt::LeftButton);
        QCOMPARE(f.events(), 1);
        QCOMPARE(v(f.control), QString("1"));
    }

    void comboBox()
    {
        Fixture f(R"(<Item Id="C" ControlType="ComboBox" StringList="0:Off|1:On|2:Auto|3:Same|4:Same" StringListHide="1|2" Default="1"/>)");
        auto *combo = static_cast<VXComboBox *>(f.control)->comboBox();
        // Five options less the hidden 2 make four; 1 is on the hide list too, but is the value
        // held.
        QCOMPARE(combo->count(), 4); // the stored value stays offered
        QCOMPARE(v(f.control), QString("1"));
        // A value that is none of the options shows as itself, marked, never as another option.
        f.control->setValue("9");
        QCOMPARE(v(f.control), QString("9"));
        QVERIFY2(combo->currentText().contains("9") && combo->currentText() != "9", qPrintable(combo->currentText()));
        QVERIFY2(combo->toolTip().contains("9"), qPrintable(combo->toolTip()));
        // The four options plus the marked entry: option 1 is still offered though the value has
        // moved on to 9.
        QCOMPARE(combo->count(), 5);
        f.control->setValue("4");
        QCOMPARE(f.events(), 0);
        QCOMPARE(v(f.control), QString("4"));
        QCOMPARE(combo->count(), 4); // the marked entry goes with its value
        // A reload reports nothing and keeps the same option, even where texts repeat.
        QVariantList options;
        parseStringList("3:Same|4:Same|5:New", &options);
        QVERIFY(f.control->setOptions(options));
        QCOMPARE(f.events(), 0);
        // After the reload value 4 is the second option. A match by text would stop at value 3,
        // which is also called "Same".
        QCOMPARE(v(f.control), QString("4"));
        // A variant that holds no option list is refused and leaves the old list in place: index 2
        // below is still "New".
        QVERIFY(!f.control->setOptions(QVariant(QSize(1, 1))));
        // Changing the index on the combo box itself counts as the user's choice, so it notifies,
        // unlike setValue().
        combo->setCurrentIndex(2);
        QCOMPARE(f.events(), 1);
        QCOMPARE(combo->toolTip(), QString("New"));

        // MustSelect picks the first option only where the reader gave no value at all.
        Fixture must(R"(<Item Id="M" ControlType="ComboBox" StringList="a|b" MustSelect="1" Default="z"/>)");
        // "z" is neither a nor b, yet MustSelect leaves it alone. Only the empty value below is
        // replaced by the first option, whose text doubles as its value.
        QCOMPARE(v(must.control), QString("z"));
        must.control->setValue(QString(""));
        QCOMPARE(v(must.control), QString("a"));
        QCOMPARE(must.events(), 0);
    }

    // What a choice offers against the reader's range answer ("Limit" once bound); "N*" stands
    // for an entry that shows the raw value N marked as none of the options.
    void readerOptions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("shown");
        const QString bits = "7:7 bits|8:8 bits";
        // The part before the underscore is the range, the part after it the label for each value.
        // Value 1 therefore shows as "8", and the page's own options, with the values 7 and 8, are
        // gone.
        QTest::newRow("labels after a range") << "ComboBox" << bits << "0-1_0:7|1:8" << "1"
                                              << QStringList{"7", "8"} << "8";
        QTest::newRow("labels alone") << "ComboBox" << bits << "0:7|1:8" << "1" << QStringList{"7", "8"} << "8";
        // The pair may also come reversed; the numeric side is then the value, so "Seven:0" labels
        // value 0.
        QTest::newRow("label before value") << "ComboBox" << bits << "Seven:0|Eight:1" << "0"
                                            << QStringList{"Seven", "Eight"} << "Seven";
        // The reader's extra value 2 does not add an entry: the page's options already cover the
        // value held and stay as they are.
        QTest::newRow("page options kept") << "ComboBox" << "0:Off|1:On" << "0:Off|1:On|2:Auto" << "1"
                                           << QStringList{"Off", "On"} << "On";
        QTest::newRow("range narrows") << "ComboBox" << "0:A|1:B|2:C" << "0-1" << "0" << QStringList{"A", "B"} << "A";
        // None of the page's values, 7 and 8, lies in 0-1, so the range's bare numbers are
        // offered. In the row before, the page's values overlap the range and keep their labels.
        QTest::newRow("range without labels") << "ComboBox" << bits << "0-1" << "1" << QStringList{"0", "1"} << "1";
        // Value 8 matches neither 0 nor 1, so it gets a third, marked entry instead of falling
        // back to 9600.
        QTest::newRow("no range, unknown value") << "ComboBox" << "0:9600|1:19200" << "" << "8"
                                                 << QStringList{"9600", "19200", "8*"} << "8*";
        QTest::newRow("radio labels") << "Radio" << bits << "0-1_0:7|1:8" << "1" << QStringList{"7", "8"} << "8";
        QTest::newRow("radio range") << "Radio" << "0:A|1:B|2:C" << "1-2" << "2" << QStringList{"B", "C"} << "C";
    }

    void readerOptions()
    {
        QFETCH(QString, type);
        QFETCH(QString, options);
        QFETCH(QString, limit);
        QFETCH(QString, value);
        QFETCH(QStringList, texts);
        QFETCH(QString, shown);
        // The arg() overload with several strings replaces the markers in one pass, so a percent
        // sign inside an option could not be taken for a later marker.
        Fixture f(QString(R"(<Item Id="X" ControlType="%1" StringList="%2" Limit="%3" Default="%4"/>)")
                      .arg(type, options, limit, value));
        QVERIFY(f.control);
        QStringList offered;
        if (type == "ComboBox") {
            auto *combo = static_cast<VXComboBox *>(f.control)->comboBox();
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
        } else {
            for (QRadioButton *b : f.page.findChildren<QRadioButton *>())
                offered << b->text();
        }
        // "8*": an entry that shows the raw 8 with a marker ("8 (unknown)" in English).
        const auto matches = [](const QString &actual, const QString &expected) {
            // For "8*" the star is cut off: "8 (unknown)" contains "8" and differs from it, so it
            // passes, while a bare "8" fails for lack of a marker.
            if (!expected.endsWith('*'))
                return actual == expected;
            return actual.contains(expected.chopped(1)) && actual != expected.chopped(1);
        };
        // Compared first because a failed QCOMPARE leaves the test, which keeps offered.at(i)
        // below within bounds.
        QCOMPARE(offered.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(matches(offered.at(i), texts.at(i)), qPrintable(offered.join(',')));
        QVERIFY2(matches(f.control->text().toString(), shown), qPrintable(f.control->text().toString()));
        QCOMPARE(v(f.control), value);
        QCOMPARE(f.events(), 0);
    }

    void lineEdit()
    {
        // Where both attributes are given, Maximum wins over MaxLength for a LineEdit. TextEdit
        // does the opposite, see textEdit().
        Fixture f(R"(<Item Id="E" DisplayName="E" ControlType="LineEdit" MaxLength="10" Maximum="20" Default="abc"/>)");
        auto *edit = static_cast<VXLineEdit *>(f.control)->lineEdit();
        QCOMPARE(edit->maxLength(), 20);
        // Setting the value already held is no change.
        f.control->setValue("abc");
        QCOMPARE(f.events(), 0);
        edit->setFocus();
        QTest::keyClicks(edit, "de");
        QCOMPARE(f.events(), 0); // typed text waits for the end of the edit
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.events(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.events(), 1); // nothing new to send
        // Restoring a device value of "" clears the edit.
        f.item->value = QString("");
        f.control->restoreValue(false);
        QCOMPARE(edit->text(), QString());

        Fixture mask(R"(<Item Id="M" DisplayName="M" ControlType="LineEdit" InputMask="0000" ReadOnly="yes"/>)");
        auto *medit = static_cast<VXLineEdit *>(mask.control)->lineEdit();
        // ReadOnly="yes" leaves this edit writable, which the typing below relies on.
        QVERIFY(!medit->isReadOnly());
        medit->setFocus();
        QTest::keyClicks(medit, "12");
        QCOMPARE(mask.events(), 0);
        // In a Qt input mask "0" allows a digit without requiring it, so two digits out of four
        // are acceptable and Return ends the edit. A mask that demanded four digits would hold the
        // signal back.
        QTest::keyClick(medit, Qt::Key_Return);
        QCOMPARE(mask.events(), 1);
        QTest::keyClicks(medit, "34");
        QCOMPARE(mask.events(), 1);
        // With a mask, typing is also sent without Return, but only after a delay. The count above
        // is therefore still 1, and this check polls until the second event arrives.
        QTRY_COMPARE(mask.events(), 2); // the pause
    }

    void secretNeverLogged()
    {
        QStringList captured;
        // A message handler is a plain function pointer, so the lambda cannot capture the list and
        // reaches it through this static pointer instead.
        static QStringList *sink = nullptr;
        sink = &captured;
        // Installed before the Fixture is built, so that messages logged while the control is
        // created are captured too.
        const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            sink->append(m);
        });
        Fixture f(R"(<Item Id="PW" DisplayName="PW" ControlType="LineEdit" Password="1"/>)");
        auto *edit = static_cast<VXLineEdit *>(f.control)->lineEdit();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "hunter2");
        f.events();
        // Six stars for a text of seven characters: the mask does not mirror the length of the
        // secret.
        QCOMPARE(f.control->maskedText(), QString("******"));
        QCOMPARE(v(f.control), QString("hunter2")); // value sets keep the real value
        // Put back before the loop, so no message can append to the list while it is being walked,
        // or after it has gone out of scope.
        qInstallMessageHandler(old);
        for (const QString &line : captured)
            QVERIFY2(!line.contains("hunter2"), qPrintable(line));
    }

    void textEdit()
    {
        Fixture f(R"(<Item Id="T" ControlType="TextEdit" MaxLength="10" Maximum="20"/>)");
        auto *edit = f.find<QTextEdit>();
        f.events();
        // Taken as a baseline after the queue is drained, so anything sent while building the
        // control does not count against the edit below.
        const int before = f.parent.values;
        // Sixteen characters go in and the text is cut to the MaxLength of 10, with the cursor
        // left at the new end. Neither the insertion nor the cut sends an event.
        edit->insertPlainText("0123456789ABCDEF");
        QCOMPARE(edit->toPlainText(), QString("0123456789"));
        QCOMPARE(edit->textCursor().position(), 10);
        QCOMPARE(f.events(), before);
        f.control->setValue(QString(""));
        QCOMPARE(edit->toPlainText(), QString());
    }

    void radio()
    {
        // Limit 0-7 admits all eight options and the hide list names 1 and 7. As 1 is the default
        // it stays, so seven buttons remain: 0 to 6.
        Fixture f(R"(<Item Id="R" ControlType="Radio" StringList="0:a|1:b|2:c|3:d|4:e|5:f|6:g|7:h" Limit="0-7"
                        StringListHide="1|7" RowCount="3" Default="1"/>)");
        auto *grid = qobject_cast<QGridLayout *>(f.control->widget()->layout());
        QCOMPARE(f.page.findChildren<QRadioButton *>().size(), 7);
        // Three buttons go to a row, so index 6 is 2 * 3 + 0: row 2, column 0.
        QCOMPARE(grid->itemAtPosition(2, 0)->widget()->objectName(), QString("6"));
        QCOMPARE(v(f.control), QString("1"));
        // An empty value leaves the selection as it was, whereas a CheckBox control is cleared by
        // it.
        f.control->setValue(QString());
        QCOMPARE(v(f.control), QString("1"));
        QTest::mouseClick(f.find<QRadioButton>("3"), Qt::LeftButton);
        QCOMPARE(f.events(), 1);
        QCOMPARE(f.control->text().toString(), QString("d"));

        // A RowCount of 0 puts all buttons in one row, and without a default none is selected.
        Fixture flat(R"(<Item Id="R" ControlType="Radio" StringList="a|B|c" Limit="" StringListHide="" RowCount="0"/>)");
        auto *g2 = qobject_cast<QGridLayout *>(flat.control->widget()->layout());
        QCOMPARE(g2->rowCount(), 1);
        QCOMPARE(v(flat.control), QString());
    }

    // Each attrs string is pasted into the item element, and typed is entered at the keyboard over
    // the selected text.
    void spinBox_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("even") << R"(Limit="Even" Minimum="-10")" << "7" << "6";
        // Rounding to even goes down and not towards zero: -3 becomes -4, just as 7 becomes 6.
        QTest::newRow("even negative") << R"(Limit="Even" Minimum="-10")" << "-3" << "-4";
        // Going down from 0 to an odd number would give -1, which is below the minimum, so 0
        // stays.
        QTest::newRow("odd at minimum") << R"(Limit="Odd" Minimum="0")" << "0" << "0";
        // Refused with the range shown, not clamped: the box keeps its value.
        QTest::newRow("above maximum") << R"(Maximum="100")" << "150" << "0";
    }

    void spinBox()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f(QStringLiteral(R"(<Item Id="S" ControlType="SpinBox" %1/>)").arg(attrs));
        auto *spin = f.find<QSpinBox>();
        spin->setFocus();
        // Selecting the old text makes the typed number replace it; otherwise the digits would be
        // added to it.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(v(f.control), expected);
        // A rounded entry still sends one event; only the refused one sends none.
        QCOMPARE(f.events(), QString(QTest::currentDataTag()) == "above maximum" ? 0 : 1);
    }

    // Ranges at and beyond an int's: the box holds the whole range, shows the reader's value
    // as it is, and sends a typed number as typed; a number outside the range is refused.
    void spinBeyondInt_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("shown");
        // True where the range does not fit an int and the widget is expected to be a
        // QDoubleSpinBox.
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: refused, nothing sent
        QTest::newRow("int maximum") << R"(Limit="0-2147483647" Default="2147483647")" << "2147483647" << false
                                     << "2147483646" << "2147483646";
        QTest::newRow("int minimum") << R"(Limit="-2147483648|0" Default="-2147483648")" << "-2147483648" << false
                                     << "-5" << "-5";
        QTest::newRow("timeout typed") << R"(Limit="0-4000000000" Default="3000")" << "3000" << true
                                       << "4000000000" << "4000000000";
        // One more than the largest int, 2147483647, so a detour through int anywhere on the way
        // would show.
        QTest::newRow("just beyond int") << R"(Limit="0-4000000000" Default="3000")" << "3000" << true
                                         << "2147483648" << "2147483648";
        QTest::newRow("above the range") << R"(Limit="0-4000000000" Default="3000")" << "3000" << true
                                         << "4000000001" << "";
        QTest::newRow("held beyond int") << R"(Limit="0-4000000000" Default="3999999999")" << "3999999999" << true
                                         << "7" << "7";
        QTest::newRow("attributes") << R"(Minimum="-3000000000" Maximum="4294967295" Default="-2999999999")"
                                    << "-2999999999" << true << "4294967295" << "4294967295";
        // The first minus is a sign and the second dash separates the bounds: the range runs from
        // -3000000000 to 10.
        QTest::newRow("negative dashed") << R"(Limit="-3000000000-10" Default="-5")" << "-5" << true
                                         << "-2999999999" << "-2999999999";
        // Rounding to even applies in the wide box as well: 3000000001 goes down by one.
        QTest::newRow("even wide") << R"(Limit="Even" Minimum="0" Maximum="4000000000" Default="10")" << "10" << true
                                   << "3000000001" << "3000000000";
    }

    void spinBeyondInt()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, shown);
        QFETCH(bool, wide);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Fixture f(QStringLiteral(R"(<Item Id="S" ControlType="SpinBox" %1/>)").arg(attrs));
        auto *box = qobject_cast<QAbstractSpinBox *>(f.control->widget());
        QVERIFY(box);
        // A double holds whole numbers exactly up to 2 to the power of 53, far beyond these
        // limits, so the wide box loses no digits.
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(box) != nullptr, wide);
        // The reader's value is shown and kept, not clamped into a range of 0-0.
        QCOMPARE(v(f.control), shown);
        // The text must be the bare number, so a wide box may add neither decimals nor group
        // separators.
        QCOMPARE(box->text(), shown);
        QCOMPARE(f.events(), 0);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        // A refused entry must leave the earlier value in place, not the nearest bound: typing
        // 4000000001 against a maximum of 4000000000 still reads 3000.
        QCOMPARE(v(f.control), sent.isEmpty() ? shown : sent);
        QCOMPARE(f.events(), sent.isEmpty() ? 0 : 1);
        if (wide) {
            // The limits the page sets later are whole numbers too.
            f.control->setLimit("Maximum", "5000000000");
            // Five billion lies above the starting maximum of each wide row, the largest of which
            // is 4294967295, so the maximum is raised first.
            f.control->setValue("5000000000");
            QCOMPARE(v(f.control), QString("5000000000"));
        }
    }

    // Int controls that cannot hold such a range keep the int's bound instead of 0.
    void intLimitsSaturate()
    {
        QCOMPARE(saturatedInt("4000000000"), 2147483647);
        // Written as a subtraction because the literal 2147483648 does not fit an int, even with a
        // minus in front of it.
        QCOMPARE(saturatedInt("-4000000000"), int(-2147483647 - 1));
        // Text that is no number gives 0, not a bound.
        QCOMPARE(saturatedInt("x"), 0);
        Fixture range(R"(<Item Id="R" ControlType="RangeBox" Maximum="4000000000"/>)");
        QCOMPARE(range.find<QSpinBox>("To")->maximum(), 2147483647);
        // The maximum can come from the item or from a later call; both ways have to end at the
        // int bound.
        range.control->setLimit("Maximum", "4000000000");
        QCOMPARE(range.find<QSpinBox>("From")->maximum(), 2147483647);
    }

    void spinLimits()
    {
        // Limit takes precedence over Minimum and Maximum, and the part after the underscore does
        // not affect the bounds. The range is 1 to 50, so the default 20 survives although it is
        // above 9.
        Fixture f(R"(<Item Id="S" ControlType="SpinBox" Minimum="5" Maximum="9" Limit="1|50_x" Default="20"/>)");
        auto *spin = f.find<QSpinBox>();
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 50);
        QCOMPARE(v(f.control), QString("20"));
        QCOMPARE(f.events(), 0);
        // Limit names are matched without regard to case. "Step" changes nothing, and "x" is
        // ignored as no number, so the maximum stays 30 and does not drop to 0.
        f.control->setLimit("maximum", 30);
        f.control->setLimit("Step", 7);
        f.control->setLimit("Maximum", "x");
        QCOMPARE(spin->maximum(), 30);
        QCOMPARE(spin->singleStep(), 1);
        f.control->setValue(25);
        QCOMPARE(f.events(), 1); // value changes notify, programmatic ones too

        Fixture d(R"(<Item Id="D" ControlType="DoubleSpinBox" Decimals="3" Default="1.5"/>)");
        // Decimals="3" does not pad the value with zeros to "1.500".
        QCOMPARE(v(d.control), QString("1.5"));
        d.control->setValue("1.5");
        QCOMPARE(d.events(), 0);
        // The new minimum lies above the current 1.5, so the value is lifted to it.
        d.control->setLimit("Minimum", 2.25);
        QCOMPARE(v(d.control), QString("2.25"));
    }

    void rangeBoxes()
    {
        Fixture f(R"(<Item Id="R" ControlType="RangeBox"/>)");
        auto *from = f.find<QSpinBox>("From");
        auto *to = f.find<QSpinBox>("To");
        // Before a value is set the field is blank, although the control's value already reads as
        // zeros.
        QCOMPARE(from->text(), QString());
        QCOMPARE(v(f.control), QString("0|0"));
        // The upper end may not lie below the lower one: with From at 30, the 20 is lifted to 30.
        f.control->setValue("30|20");
        QCOMPARE(v(f.control), QString("30|30"));
        f.control->setValue("10|40");
        // To's minimum follows From, which is how the pair is kept in order.
        QCOMPARE(to->minimum(), 10);
        // Text that is not a pair of numbers is ignored and the old range stays.
        f.control->setValue("bad");
        QCOMPARE(v(f.control), QString("10|40"));
        QCOMPARE(f.events(), 0);
        f.control->setLimit("Maximum", 35);
        QCOMPARE(to->maximum(), 35);
        // Setting values and limits was silent; the end of an edit is what reports. The signal is
        // emitted by hand to stand for that.
        emit to->editingFinished();
        QCOMPARE(f.events(), 1);

        Fixture d(R"(<Item Id="D" ControlType="DoubleRangeBox" Default="1.5|2.75"/>)");
        QCOMPARE(v(d.control), QString("1.5|2.75"));
    }

    void toggles()
    {
        // The first option is the off state and the second the on state, each with its own value:
        // 5 and 9 here, not 0 and 1.
        Fixture two(R"(<Item Id="T" ControlType="ToggleButton" StringList="5:Off|9:On" Default="9"/>)");
        auto *toggle = two.find<ToggleButton>();
        QCOMPARE(v(two.control), QString("9"));
        QCOMPARE(two.control->text().toString(), QString("On"));
        QCOMPARE(two.events(), 0);
        // An unknown value falls back to the off state without an event. A ComboBox would keep and
        // mark it instead.
        two.control->setValue("x");
        QCOMPARE(v(two.control), QString("5"));
        QCOMPARE(two.events(), 0);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(two.events(), 1);
        Fixture three(R"(<Item Id="T" ControlType="ToggleButton" StringList="a|b|c" Default="1"/>)");
        QCOMPARE(v(three.control), QString("1"));
    }

    void toggleSlider_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // The value is the switch state, a bar and the amount. Maximum counts slider steps and not
        // the amount: 35 by 5 is step 7 of 20, so it is allowed.
        QTest::newRow("35 by 5") << R"(Maximum="20" Multiple="5")" << "0|35" << "0|35" << "35";
        // The step is cut off and not rounded: 18 / 5 gives 3, hence 15, though 20 would be
        // nearer.
        QTest::newRow("18 snaps to 15") << R"(Maximum="20" Multiple="5")" << "0|18" << "0|15" << "15";
        // A Multiple of 0 behaves like 1, so 7 stays 7.
        QTest::newRow("multiple 0") << R"(Maximum="20" Multiple="0")" << "1|7" << "1|7" << "7";
        // The amount is step * Multiple + Remainder: 4 * 2 + 1 = 9.
        QTest::newRow("remainder") << R"(Maximum="20" Multiple="2" Remainder="1")" << "1|9" << "1|9" << "9";
    }

    void toggleSlider()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, set);
        QFETCH(QString, value);
        QFETCH(QString, label);
        Fixture f(QStringLiteral(R"(<Item Id="TS" ControlType="ToggleSlider" %1/>)").arg(attrs));
        f.control->setValue(set);
        QCOMPARE(v(f.control), value);
        QLabel *text = f.control->widget()->findChild<QLabel *>();
        QCOMPARE(text->text(), label);
        auto *slider = f.control->widget()->findChild<SliderEx *>();
        // The slider can be used only while the switch is on, so a click on the toggle has to flip
        // this state too, as checked at the end.
        QCOMPARE(slider->isEnabled(), set.startsWith('1'));
        QCOMPARE(f.events(), 0);
        QTest::mouseClick(f.control->widget()->findChild<ToggleButton *>(), Qt::LeftButton);
        QCOMPARE(f.events(), 1);
        QCOMPARE(slider->isEnabled(), !set.startsWith('1'));
    }

    void ipv4()
    {
        Fixture f(R"(<Item Id="IP" ControlType="Ipv4" Default="10.0.0.1"/>)");
        QCOMPARE(v(f.control), QString("10.0.0.1"));
        // One part above 255 makes the whole address invalid, and the old one is kept in full.
        f.control->setValue("192.168.1.300");
        QCOMPARE(v(f.control), QString("10.0.0.1"));
        auto *edit = f.find<IpEditWidget>();
        edit->field(3)->clear();
        // A cleared field counts as 0 in the value.
        QCOMPARE(v(f.control), QString("10.0.0.0"));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestCommonControls)
#include "tst_commoncontrols.moc"
