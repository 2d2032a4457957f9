// The regular-expression builder: tokenizer and parse-back, regeneration of compiling
// patterns, count texts, the block buttons and their dialogs, test matching, the pattern
// check and the dialog's size rule. grep -P (Debian's PCRE2, the library QRegularExpression
// uses) is the outside judge of what a generated pattern matches.
#include "regexpdialog.h"
#include "regexpwidget.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"

#include "vxtestregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Expected texts are looked up by key, so the rows hold no wording of one language.
QString t(const char *key)
{
    return VXI18nUtil::translate(QString::fromLatin1(key));
}

// The lines grep -P matches whole (-x), or the error exit as "error".
QStringList grepWhole(const QString &pattern, const QStringList &lines)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-P"), QStringLiteral("-x"), QStringLiteral("-e"), pattern});
    if (!grep.waitForStarted(5000))
        return {QStringLiteral("no grep")};
    // grep reads its input to the end, so the channel has to be closed, or grep would still be
    // waiting when the five seconds run out. The added newline ends the last line and makes an
    // empty last entry a line of its own.
    grep.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    grep.closeWriteChannel();
    grep.waitForFinished(5000);
    // grep exits with 0 for a match, 1 for none and 2 for an error, so a pattern that matches
    // nothing gives an empty list and not "error".
    if (grep.exitCode() == 2)
        return {QStringLiteral("error")};
    QStringList out = QString::fromUtf8(grep.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The split leaves an empty piece after the last newline. A matched empty line goes with it,
    // so whether "" matches shows in qtWhole() alone.
    out.removeAll(QString());
    return out;
}

QStringList qtWhole(const QString &pattern, const QStringList &lines)
{
    // anchoredPattern() puts the whole pattern in a group before anchoring it, so both sides of
    // "a|b" have to cover the line, as with grep -x.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    QStringList out;
    for (const QString &l : lines)
        if (re.match(l).hasMatch())
            out << l;
    return out;
}

// Runs handler on the next modal dialog of type D once it is up.
template<class D>
void onNextDialog(std::function<void(D *)> handler)
{
    // A modal dialog keeps the click that opens it from returning, so the handler has to be queued
    // before that click; the timer then fires in the dialog's own event loop. If no D comes up
    // within three seconds, the check fails and returns, so handler is not run with a null
    // pointer.
    QTimer::singleShot(0, [handler] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<D *>(QApplication::activeModalWidget()), 3000);
        handler(qobject_cast<D *>(QApplication::activeModalWidget()));
    });
}

void pickCount(const QString &typed)
{
    onNextDialog<RegExpCustomCountDialog>([typed](RegExpCustomCountDialog *d) {
        // The order follows the numbering of the buttons, which starts at 1: "+" has index 3 and
        // presses button 4. Other counts, such as "2,5", are typed into the edit.
        static const QStringList fixed = {"1", "2", "3", "+", "*", "?"};
        if (fixed.contains(typed)) {
            d->countWidget()->countButton(fixed.indexOf(typed) + 1)->click();
            return;
        }
        d->countWidget()->countEdit()->setText(typed);
        d->countWidget()->okButton()->click();
        // An accepted count has closed the dialog by now. A refused one leaves it open, and
        // without the reject its event loop would go on and the test's click would not return.
        if (d->isVisible())
            d->reject(); // refused: the test sees nothing added
    });
}

// Writes the blocks on one line with a blank between them and each count joined to its pattern, so
// "AB C{2}" is two blocks and the count belongs to the second. The prefix marks blocks whose
// custom flag is set.
QString describe(const QList<RegExpItem> &items)
{
    QStringList out;
    for (const RegExpItem &i : items)
        out << (i.custom ? QStringLiteral("custom:") : QString()) + i.pattern + i.quantifier;
    return out.join(QLatin1Char(' '));
}
} // namespace

class TestRegExp : public QObject
{
    Q_OBJECT
private slots:
    void tokenizer_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("tokens");
        // The tokenizer leaves a run of plain characters whole, although "+" repeats just the B.
        // That cut is made later, in parse-back.
        QTest::newRow("classes and counts") << "[0-9]{2}AB+" << QStringList{"[0-9]", "{2}", "AB", "+"};
        QTest::newRow("nested group") << "(a(b|c))?x" << QStringList{"(a(b|c))", "?", "x"};
        QTest::newRow("escapes stay in runs") << "a\\.b\\[c" << QStringList{"a\\.b\\[c"};
        QTest::newRow("escaped bracket in class") << "[\\]a]z" << QStringList{"[\\]a]", "z"};
        QTest::newRow("symbols") << "^a.b|c$" << QStringList{"^", "a", ".", "b", "|", "c", "$"};
        // An opener that is not closed does not take the rest of the pattern: its token ends where
        // the next opener begins.
        QTest::newRow("unclosed") << "(ab[c{d" << QStringList{"(ab", "[c", "{d"};
        QTest::newRow("final backslash") << "ab\\" << QStringList{"ab\\"};
        QTest::newRow("empty") << "" << QStringList();
    }
    void tokenizer()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, tokens);
        QCOMPARE(tokenizeRegExp(pattern), tokens);
        // Joined tokens have to give the pattern again, so even broken input loses no character.
        QCOMPARE(tokenizeRegExp(pattern).join(QString()), pattern);
    }

    void matchingBracket()
    {
        // The inner brackets at 2 and 4 cancel out, so the answer is 6. In the next line the ")"
        // at 3 has a backslash before it and is passed over, which leaves 5. A result of -1 means
        // that no closing bracket was found.
        QCOMPARE(findMatchingBracket("(a(b)c)d", 0, '(', ')'), 6);
        QCOMPARE(findMatchingBracket("(a\\)b)", 0, '(', ')'), 5);
        QCOMPARE(findMatchingBracket("(ab", 0, '(', ')'), -1);
        // Only the one character before counts: "\\)" still closes.
        QCOMPARE(findMatchingBracket("(a\\\\)", 0, '(', ')'), -1);
    }

    void parseBack_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("blocks");
        // A group without a count is opened up: its brackets and the "|" become blocks beside its
        // contents. With a count, as in the next row, the group stays one custom block, because
        // the count repeats all of it.
        QTest::newRow("group with or") << "([0-9]{2}|[A-Z]{1})" << "( [0-9]{2} | [A-Z]{1} )";
        QTest::newRow("quantified group") << "(ab|c){3}" << "custom:(ab|c){3}";
        // A count repeats just the character before it, so the run is cut in front of its last
        // one: "ABC{2}" means A, B and two C.
        QTest::newRow("run before a count") << "ABC{2}" << "custom:AB C{2}";
        QTest::newRow("class alone") << "[0-9]" << "custom:[0-9]";
        QTest::newRow("class counted") << "[0-9]{2}" << "[0-9]{2}";
        QTest::newRow("dash tail") << "ab\\-{2}" << "custom:ab \\-{2}";
        QTest::newRow("anchors") << "^[a-z]+$" << "custom:^ [a-z]+ custom:$";
        QTest::newRow("shortest tail") << "ab\\.{2}" << "custom:ab\\ .{2}";
        QTest::newRow("unknown run") << "x+y" << "x+ custom:y";
        QTest::newRow("count of nothing known") << "[abc]{2}" << "custom:[abc] custom:{2}";
        // An escaped bracket is a character, never a group symbol that would drop the count.
        QTest::newRow("escaped bracket counted") << "x\\({3}" << "custom:x\\( custom:{3}";
    }
    void parseBack()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, blocks);
        RegExpWidget w(true);
        w.setRegExp(pattern);
        QCOMPARE(describe(w.items()), blocks);
        // Splitting into blocks must not change the text, so the edit shows the pattern just as it
        // was handed in.
        QCOMPARE(w.form()->patternEdit->text(), pattern);
        QCOMPARE(w.form()->itemList->count(), w.items().size());
    }

    // Any compiling pattern made of the builder's pieces and some it does not know splits
    // back into blocks that give its text again.
    void roundTrip()
    {
        RegExpWidget w(true);
        const RegExpCatalogue &c = w.catalogue();
        static const QStringList pieces = {"[0-9]", "[A-Z]", "[a-z]", "[A-Za-z]", ".", "[0-9A-Z]", "A", "z", "7",
                                           "\\-", "\\.", "\\ ", "\\\\", "_", "/", "\\*", "\\#", "[xyz]", "\\d",
                                           "\\w+", "^", "$", "é", "(?:ab)", "\\(", "[^,]"};
        static const QStringList counts = {"", "", "{2}", "{1,4}", "{3,}", "+", "*", "?", "{0,5}"};
        // The fixed seed makes each run build the same patterns, so a failure can be repeated.
        QRandomGenerator rng(20261217);
        int compiled = 0;
        for (int n = 0; n < 400; ++n) {
            // Builds one to five pieces, each followed by a drawn count. Below depth 3 about one
            // piece in six is a group, which calls make again for one or two alternatives. The
            // depth limit keeps groups at most three deep and ends the recursion.
            const std::function<QString(int)> make = [&](int depth) {
                QString s;
                const int count = 1 + rng.bounded(5);
                for (int i = 0; i < count; ++i) {
                    if (depth < 3 && rng.bounded(6) == 0) {
                        s += QLatin1Char('(') + make(depth + 1);
                        if (rng.bounded(2))
                            s += QLatin1Char('|') + make(depth + 1);
                        s += QLatin1Char(')');
                    } else {
                        s += pieces.at(rng.bounded(pieces.size()));
                    }
                    s += counts.at(rng.bounded(counts.size()));
                }
                return s;
            };
            const QString pattern = make(0);
            if (!QRegularExpression(pattern).isValid())
                continue;
            ++compiled;
            QCOMPARE(generateRegExpText(parseRegExpItems(pattern, c)), pattern);
        }
        // Without this floor the loop could skip nearly all 400 patterns as not compiling and
        // still pass.
        QVERIFY2(compiled > 150, qPrintable(QString::number(compiled)));
        // The bracket search does not know classes: a ")" inside one closes the group
        // early and the real ")" is left on its own, here with a count after it.
        for (const QString pattern : {QString("(a[)]){2,}"), QString("(a[)].){2}"), QString("(x[(]y)+z"), QString("[[({](a|b)")}) {
            // In "(a[)]){2,}" the search takes the ")" at 3 as the end of the group, which leaves
            // "])" and "{2,}" behind it. The text must come back even from pieces cut inside a
            // class.
            QVERIFY(QRegularExpression(pattern).isValid());
            QCOMPARE(generateRegExpText(parseRegExpItems(pattern, c)), pattern);
        }
    }

    void quantifierText_data()
    {
        QTest::addColumn<QString>("quantifier");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "" << "";
        QTest::newRow("{1}") << "{1}" << " x 1 " + t("#IDS_REGEXP_TIMER");
        QTest::newRow("{3}") << "{3}" << " x 3 " + t("#IDS_REGEXP_TIMERS");
        QTest::newRow("+") << "+" << " x " + t("#IDS_REGEXP_ONE_OR_MORE");
        QTest::newRow("*") << "*" << " x " + t("#IDS_REGEXP_ZERO_OR_MORE");
        QTest::newRow("?") << "?" << " x " + t("#IDS_REGEXP_ZERO_OR_ONE");
        QTest::newRow("{4}") << "{4}" << " x 4 " + t("#IDS_REGEXP_TIMERS");
        // 0 takes the same unit word as 1, while 3 and 4 take the plural.
        QTest::newRow("{0}") << "{0}" << " x 0 " + t("#IDS_REGEXP_TIMER");
        QTest::newRow("{2,5}") << "{2,5}" << QString(" x 2 %1 5 %2").arg(t("#IDS_REGEXP_TO"), t("#IDS_REGEXP_TIMERS"));
        QTest::newRow("{5,}") << "{5,}" << QString(" x %1 5 %2").arg(t("#IDS_REGEXP_ATLEAST"), t("#IDS_REGEXP_TIMERS"));
        // The upper number picks the unit word, so this range has the plural although {0} alone
        // has not.
        QTest::newRow("{0,5}") << "{0,5}" << QString(" x 0 %1 5 %2").arg(t("#IDS_REGEXP_TO"), t("#IDS_REGEXP_TIMERS"));
        QTest::newRow("{x}") << "{x}" << " x 0 " + t("#IDS_REGEXP_TIMER");
    }
    void quantifierText()
    {
        QFETCH(QString, quantifier);
        QFETCH(QString, shown);
        QCOMPARE(quantifierDisplayText(quantifier), shown);
    }

    // Block buttons with their count dialog; what the builder writes matches in grep -P
    // exactly what it matches here.
    void buttonClicks_data()
    {
        QTest::addColumn<QStringList>("clicks"); // button, count; ...
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QStringList>("matching");
        QTest::addColumn<QStringList>("notMatching");
        QTest::newRow("digit one or more")
            << QStringList{"pushButton_digit", "+"} << "[0-9]+"
            << t("#IDS_REGEXP_DIGIT") + "    x " + t("#IDS_REGEXP_ONE_OR_MORE") << QStringList{"1", "0042"}
            << QStringList{"", "4a"};
        // A count of 1 is written out as {1}, and the dash goes in escaped. firstRow describes the
        // first block alone, so the dash does not appear in it.
        QTest::newRow("A and dash once")
            << QStringList{"pushButton_A", "1", "pushButton_special_2", "1"} << "A{1}\\-{1}"
            << t("#IDS_REGEXP_FIXED") + " 'A' x 1 " + t("#IDS_REGEXP_TIMER") << QStringList{"A-"}
            << QStringList{"A", "A--"};
        QTest::newRow("eight digits") << QStringList{"pushButton_digit", "8"} << "[0-9]{8}"
                                      << t("#IDS_REGEXP_DIGIT") + "    x 8 " + t("#IDS_REGEXP_TIMERS")
                                      << QStringList{"12345678"} << QStringList{"1234567", "123456789"};
        QTest::newRow("range") << QStringList{"pushButton_digit", "2,5"} << "[0-9]{2,5}"
                               << t("#IDS_REGEXP_DIGIT") + QString("    x 2 %1 5 %2").arg(t("#IDS_REGEXP_TO"), t("#IDS_REGEXP_TIMERS"))
                               << QStringList{"12", "12345"} << QStringList{"1", "123456"};
        // ",5" becomes "{0,5}": "{,5}" would be literal text in PCRE2.
        QTest::newRow("up to five") << QStringList{"pushButton_x", ",5", "pushButton_y", "1"} << "x{0,5}y{1}"
                                    << t("#IDS_REGEXP_FIXED") + QString(" 'x' x 0 %1 5 %2").arg(t("#IDS_REGEXP_TO"), t("#IDS_REGEXP_TIMERS"))
                                    << QStringList{"y", "xxxxxy"} << QStringList{"x{,5}y", "xxxxxxy"};
        QTest::newRow("at least") << QStringList{"pushButton_any", "3,"} << ".{3,}"
                                  << t("#IDS_REGEXP_ANY") + QString("    x %1 3 %2").arg(t("#IDS_REGEXP_ATLEAST"), t("#IDS_REGEXP_TIMERS"))
                                  << QStringList{"abc", "abcdef"} << QStringList{"ab"};
        QTest::newRow("group") << QStringList{"pushButton_structure_1", "", "pushButton_1", "1", "pushButton_structure_2", "",
                                              "pushButton_2", "1", "pushButton_structure_3", ""}
                               << "(1{1}|2{1})" << t("#IDS_REGEXP_GROUP_START") + " '('" << QStringList{"1", "2"}
                               << QStringList{"12", "3"};
    }
    void buttonClicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, pattern);
        QFETCH(QString, firstRow);
        QFETCH(QStringList, matching);
        QFETCH(QStringList, notMatching);
        RegExpWidget w(true);
        w.show();
        for (int i = 0; i < clicks.size(); i += 2) {
            QPushButton *b = w.blockButton(clicks.at(i));
            QVERIFY2(b, qPrintable(clicks.at(i)));
            // The handler must be queued before the click that opens the count dialog. A group
            // symbol opens none, so its count is empty and nothing is queued; a handler would wait
            // three seconds for a dialog and fail the test.
            if (!clicks.at(i + 1).isEmpty())
                pickCount(clicks.at(i + 1));
            b->click();
        }
        QCOMPARE(w.form()->patternEdit->text(), pattern);
        QCOMPARE(w.form()->itemList->item(0)->text(), firstRow);
        // The matching lines come first and both helpers keep the order of their input, so each
        // result can be compared with matching directly.
        const QStringList all = matching + notMatching;
        QCOMPARE(grepWhole(pattern, all), matching);
        QCOMPARE(qtWhole(pattern, all), matching);
        // Opened again on its own pattern, the builder shows the same blocks.
        RegExpWidget again(true);
        again.setRegExp(pattern);
        QCOMPARE(again.generateRegExp(), pattern);
    }

    // A lone "," has no count, as an empty field has none; the block is not added.
    void countRefusals()
    {
        for (const QString typed : {QString(), QString(",")}) {
            RegExpWidget w(true);
            // pickCount() types the text, presses OK, finds the dialog still open and rejects it,
            // so the click below returns with the list still empty.
            pickCount(typed);
            w.blockButton("pushButton_digit")->click();
            QCOMPARE(w.form()->itemList->count(), 0);
        }
        QCOMPARE(quantifierForCount("4"), QString("{4}"));
        QCOMPARE(quantifierForCount(",5"), QString("{0,5}"));
        QCOMPARE(grepWhole("a{,5}", {"a", "a{,5}"}), QStringList{"a{,5}"}); // why the mend
    }

    void customCharacters()
    {
        RegExpWidget w(true);
        w.show();
        onNextDialog<RegExpCustomFixedCharactersDialog>([](RegExpCustomFixedCharactersDialog *d) {
            d->charactersWidget()->okButton()->click(); // empty: stays open
            QVERIFY(d->isVisible());
            d->charactersWidget()->charactersEdit()->setText("a. b");
            // The count dialog follows the second press of OK, so its handler is queued here, just
            // before that press.
            pickCount("3");
            d->charactersWidget()->okButton()->click();
        });
        w.blockButton("pushButton_special_12")->click();
        const QString pattern = w.form()->patternEdit->text();
        // The dot and the blank are escaped to stand for themselves, and the group makes {3}
        // repeat all four characters. Without the group just the b would be repeated.
        QCOMPARE(pattern, QString("(a\\.\\ b){3}"));
        QCOMPARE(w.items().first().text, QString("\"a. b\""));
        QCOMPARE(grepWhole(pattern, {"a. ba. ba. b", "a. b", "aXba. ba. b"}), QStringList{"a. ba. ba. b"});
        // Cancelled: nothing added.
        onNextDialog<RegExpCustomFixedCharactersDialog>([](RegExpCustomFixedCharactersDialog *d) { d->reject(); });
        w.blockButton("pushButton_special_12")->click();
        QCOMPARE(w.items().size(), 1);
    }

    void listEditing()
    {
        RegExpWidget w(true);
        w.setRegExp("A{1}B{2}C{3}");
        QListWidget *list = w.form()->itemList;
        QCOMPARE(list->count(), 3);
        list->setCurrentRow(0);
        // Up on the first row and down on the last leave the order and the selection as they are.
        w.form()->upButton->click();
        QCOMPARE(list->currentRow(), 0);
        w.form()->downButton->click();
        QCOMPARE(w.generateRegExp(), QString("B{2}A{1}C{3}"));
        list->setCurrentRow(2);
        w.form()->downButton->click();
        QCOMPARE(list->currentRow(), 2);
        // With no row selected, delete takes the last one, here C{3}.
        list->setCurrentRow(-1);
        w.form()->deleteButton->click();
        QCOMPARE(w.form()->patternEdit->text(), QString("B{2}A{1}"));
        // Double-click changes the count of a repeatable row.
        list->setCurrentRow(0);
        pickCount("+");
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(w.form()->patternEdit->text(), QString("B+A{1}"));
        w.form()->clearButton->click();
        QCOMPARE(list->count(), 0);
        QCOMPARE(w.form()->patternEdit->text(), QString());
        // With no blocks in the list, clear leaves a typed pattern alone.
        w.form()->patternEdit->setText("typed");
        w.form()->clearButton->click();
        QCOMPARE(w.form()->patternEdit->text(), QString("typed"));
    }

    void testMatching()
    {
        RegExpWidget w(true);
        QLineEdit *line = w.form()->patternEdit;
        QTextEdit *result = w.form()->matchResultEdit;
        // This pattern also matches the empty string, for one at the very start of "ab12cd34". The
        // expected result leaves out empty matches and takes one match from a line, so 34 is
        // missing. It numbers matches and not lines: 56 from the fourth line is number 2.
        line->setText("[0-9]*");
        w.form()->testTextEdit->setPlainText("ab12cd34\n\nx\n56");
        w.form()->testButton->click();
        const QString m = t("#IDS_REGEXP_MATCH");
        QCOMPARE(result->toPlainText(), QString("%1 1: 12\n%1 2: 56").arg(m));
        w.form()->testTextEdit->setPlainText(QString());
        w.form()->testButton->click();
        QCOMPARE(result->toPlainText(), t("#IDS_REGEXP_NO_MATCHES"));
        line->setText("ab(c");
        w.form()->testButton->click();
        QVERIFY(result->toPlainText().startsWith(t("#IDS_REGEXP_ERROR_REGEX") + ":"));
        // The cursor goes to 3, one before the offset of 4 that validation() gets for the same
        // pattern.
        QCOMPARE(line->cursorPosition(), 3);
        // A match that runs into PCRE2's limits reports no matches, and in time.
        line->setText("(a+)+$");
        w.form()->testTextEdit->setPlainText(QString(40, 'a') + "b");
        QElapsedTimer clock;
        clock.start();
        w.form()->testButton->click();
        QCOMPARE(result->toPlainText(), t("#IDS_REGEXP_NO_MATCHES"));
        QVERIFY(clock.elapsed() < 5000);
    }

    void validation()
    {
        // The odd start values show that a valid pattern leaves both arguments untouched.
        QString message = "kept";
        int offset = -7;
        QVERIFY(RegExpDialog::validateRegExp("a{2,5}", message, offset));
        QCOMPARE(message, QString("kept"));
        QCOMPARE(offset, -7);
        QVERIFY(!RegExpDialog::validateRegExp("ab(c", message, offset));
        // The missing ")" is noticed at the end of the text, so the offset equals the length of
        // the pattern.
        QCOMPARE(offset, 4);
        QVERIFY(message.endsWith(QString(" %1 4.").arg(t("#IDS_REGEXP_AT_POSITION"))));
        QCOMPARE(grepWhole("ab(c", {"x"}), QStringList{"error"});
    }

    // OK hands over a valid pattern and keeps the dialog open on a bad one.
    void dialogAccepts()
    {
        RegExpDialog dlg;
        QCOMPARE(dlg.windowTitle(), t("#IDS_REGEXP_TITLE"));
        QVERIFY(!dlg.footerWidget() || !dlg.footerWidget()->isVisible());
        dlg.setRegExp("[0-9]{8}");
        QCOMPARE(dlg.builder()->items().size(), 1);
        // exec() blocks until the dialog closes, so the steps are queued first and run inside its
        // event loop.
        QTimer::singleShot(0, [&dlg] {
            dlg.patternEdit()->setText("(");
            // dlg is a QDialog too, but the timer fires after the click below has opened the
            // message box and its loop runs, so the box is the active modal widget by then.
            // Accepting it lets click() return.
            onNextDialog<QDialog>([](QDialog *box) { box->accept(); });
            dlg.builder()->form()->okButton->click();
            QVERIFY(dlg.isVisible());
            dlg.patternEdit()->setText("[0-9]{2,5}");
            dlg.builder()->form()->okButton->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.regExp(), QString("[0-9]{2,5}"));
    }

    void sizeRule_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << QSize(1440, 640) << false;
        // At widths of 1440 and 1600 the minimum is 1440x640, even where the screen is less than
        // 640 high. One pixel narrower the parts are stacked, the width is 800 and the height is
        // the available one less 60: 701 gives 641, 700 gives 640 and 1200 gives 1140.
        QTest::newRow("1440x500") << QRect(0, 0, 1440, 500) << QSize(1440, 640) << false;
        QTest::newRow("1439x701") << QRect(0, 0, 1439, 701) << QSize(800, 641) << true;
        QTest::newRow("1439x700") << QRect(0, 0, 1439, 700) << QSize(800, 640) << true;
        QTest::newRow("1024x1200") << QRect(0, 0, 1024, 1200) << QSize(800, 1140) << true;
    }
    void sizeRule()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, minimum);
        QFETCH(bool, stacked);
        const RegExpDialog::SizeRule rule = RegExpDialog::sizeRule(available);
        QCOMPARE(rule.minimum, minimum);
        QCOMPARE(rule.stacked, stacked);
    }

    // On a real screen: the dialog takes the rule for the screen it opens on.
    void sizeOnScreen()
    {
        const QRect area = VXUIHelper::availableGeometry(true);
        const RegExpDialog::SizeRule rule = RegExpDialog::sizeRule(area);
        RegExpDialog dlg;
        QCOMPARE(dlg.minimumSize(), rule.minimum);
        QCOMPARE(dlg.builder()->isStacked(), rule.stacked);
        // On X11 the test counts on a screen 1600 wide, where the rule does not stack. Other
        // platforms skip these two checks.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QCOMPARE(area.width(), 1600);
            QVERIFY(!rule.stacked);
        }
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.width() >= rule.minimum.width());
        dlg.close();
    }
};

VX_TEST_MAIN(TestRegExp)
#include "tst_regexp.moc"
