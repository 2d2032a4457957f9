/*
 * Runs the modal message box and the name input dialog through their blocking static calls, as a
 * program would use them. Because such a call returns only when its dialog closes, each test first
 * queues a function with onModal(); it runs inside the dialog's own event loop, inspects the
 * widgets and then closes the dialog. The return code and the output string are checked
 * afterwards: 1 stands for confirmed, 0 for cancelled or closed by the title bar.
 */
#include "toastlabel.h"
#include "wmessagebox.h"

#include "vxappinit.h"
#include "vxi18nutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {
// Runs fn on the next modal dialog once it is up.
template<class Dlg>
void onModal(std::function<void(Dlg *)> fn)
{
    // A timer of 0 ms fires once an event loop runs again, which here is the loop of the dialog
    // about to open.
    QTimer::singleShot(0, [fn] {
        auto *d = qobject_cast<Dlg *>(QApplication::activeModalWidget());
        QVERIFY(d);
        fn(d);
    });
}

// Parses the label's markup as rich text, so tests compare what a user reads and not tags or
// escapes such as &lt;.
QString shownText(QLabel *label)
{
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}
} // namespace

class TstMessageBoxInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttons_data();
    void buttons();
    void longButtonText();
    void onlyCloseButton();
    void richAndPlainText();
    void escapeDoesNotClose();
    void input_data();
    void input();
    void inputMaxLength();
    void inputCancelKeepsResult();
};

// Qt Test calls this once before the data and test functions, so the start-up is done when
// buttons_data() looks up the translated default texts.
void TstMessageBoxInput::initTestCase()
{
    VXAppInit::instance()->start();
}

void TstMessageBoxInput::buttons_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("cancelText");
    const QString dOk = VXI18nUtil::translate("#IDS_Confirm");
    const QString dCancel = VXI18nUtil::translate("#IDS_Cancel");
    // The spec is "ok|cancel" with exactly one bar. An empty side hides its button, which still
    // keeps the default text.
    QTest::newRow("pair") << "Yes|No" << true << true << "Yes" << "No";
    QTest::newRow("ok only") << "Delete|" << true << false << "Delete" << dCancel;
    QTest::newRow("cancel only") << "|Back" << false << true << dOk << "Back";
    // Without exactly one bar the spec is ignored as a whole: both buttons appear with default
    // texts, and "Yes" alone is not used as a label.
    QTest::newRow("no bar") << "Yes" << true << true << dOk << dCancel;
    QTest::newRow("two bars") << "a|b|c" << true << true << dOk << dCancel;
    QTest::newRow("empty") << "" << true << true << dOk << dCancel;
}

void TstMessageBoxInput::buttons()
{
    QFETCH(QString, spec);
    QFETCH(bool, okShown);
    QFETCH(bool, cancelShown);
    QFETCH(QString, okText);
    QFETCH(QString, cancelText);
    onModal<WMessageBox>([=](WMessageBox *box) {
        QCOMPARE(box->okButton()->isVisible(), okShown);
        QCOMPARE(box->cancelButton()->isVisible(), cancelShown);
        QCOMPARE(box->okButton()->text(), okText);
        QCOMPARE(box->cancelButton()->text(), cancelText);
        QCOMPARE(box->width(), 350);
        // Only a visible button is clicked, so the row "cancel only" ends with 0 and the others
        // with 1.
        if (okShown)
            box->okButton()->click();
        else
            box->cancelButton()->click();
    });
    const int rc = WMessageBox::showMessage("Title", "Message", spec, 350);
    QCOMPARE(rc, okShown ? 1 : 0);
}

void TstMessageBoxInput::longButtonText()
{
    WMessageBox box;
    const QString shortText = "Yes";
    const QString longText = "Save all changed settings now";
    box.setButtons(longText + "|" + shortText);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The footer's buttons turn bold on focus: the text fits the focused button, in the
    // font its style sheet gives (not the one it had before it was polished).
    box.okButton()->setFocus();
    QTRY_VERIFY(box.okButton()->hasFocus());
    QFont bold = box.okButton()->font();
    bold.setBold(true);
    // pixelSize() is -1 for a font set in points, so 14 shows that the style sheet's font has been
    // applied before the text is measured.
    QCOMPARE(bold.pixelSize(), 14);
    const int boldWidth = QFontMetrics(bold).horizontalAdvance(longText);
    QVERIFY(boldWidth > 70);
    QVERIFY2(box.okButton()->width() >= boldWidth + 2 * 2,
             qPrintable(QString("%1 < %2").arg(box.okButton()->width()).arg(boldWidth + 4)));
    QCOMPARE(box.cancelButton()->size(), QSize(80, 32)); // a short text changes nothing
    QCOMPARE(box.cancelButton()->minimumWidth(), 80);
}

// A lone bar leaves both sides empty, so both buttons are hidden and the title bar is the way out.
// It returns 0, the same as cancel.
void TstMessageBoxInput::onlyCloseButton()
{
    onModal<WMessageBox>([](WMessageBox *box) {
        QVERIFY(!box->okButton()->isVisible());
        QVERIFY(!box->cancelButton()->isVisible());
        QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    });
    QCOMPARE(WMessageBox::showMessage("Title", "Only the title bar closes me", "|"), 0);
}

void TstMessageBoxInput::richAndPlainText()
{
    // Holds what rich text would swallow: something like a tag, an empty line and two blanks in a
    // row.
    const QString device = "<img src=x> and a<b>c\n\nend  two";
    onModal<WMessageBox>([&](WMessageBox *box) {
        const QString shown = shownText(box->messageLabel());
        QVERIFY2(shown.contains("<img src=x> and a<b>c"), qPrintable(shown));
        QVERIFY(shown.contains("\n\nend  two")); // the empty line and both blanks stay
        box->okButton()->click();
    });
    QCOMPARE(WMessageBox::showPlainMessage("Reply", device), 1);
    // The rich form keeps the caller's markup working.
    onModal<WMessageBox>([](WMessageBox *box) {
        const QString shown = shownText(box->messageLabel());
        QVERIFY(!shown.contains("<b>"));
        QVERIFY(shown.contains("bold"));
        QVERIFY(shown.contains("one\n\ntwo"));
        box->cancelButton()->click();
    });
    QCOMPARE(WMessageBox::showMessage("Rich", "<b>bold</b> one\n\ntwo"), 0);
    // The flag true asks for plain text: "<" becomes "&lt;", and pre-wrap is the style that keeps
    // line breaks and repeated blanks.
    QCOMPARE(WMessageBox::messageMarkup("a<b", true),
             QString("<p style='line-height:28px; width:100% ; white-space:pre-wrap;'>a&lt;b</p>"));
}

// QDialog normally rejects on Escape. Here the box must stay open, and Return then confirms it, so
// the call gives 1 and not 0.
void TstMessageBoxInput::escapeDoesNotClose()
{
    onModal<WMessageBox>([](WMessageBox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->isVisible());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(WMessageBox::showMessage("Title", "Text"), 1);
}

void TstMessageBoxInput::input_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("emptyMessage");
    QTest::addColumn<QString>("usedMessage");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    // "-" means refused without any text or toast; an empty string means no refusal is expected.
    QTest::addColumn<QString>("toast"); // the refusal shown before giving up, if any
    QTest::newRow("plain") << "Group 1" << "empty!" << "used!" << 1 << "Group 1" << "";
    QTest::newRow("trimmed") << "  Group 2 " << "empty!" << "used!" << 1 << "Group 2" << "";
    QTest::newRow("empty refused") << "" << "empty!" << "used!" << 0 << "" << "empty!";
    QTest::newRow("blanks are empty") << "   " << "empty!" << "used!" << 0 << "" << "empty!";
    // An empty emptyMessage switches the check for empty names off. An empty usedMessage does not
    // do the same: the last row is still refused, only silently.
    QTest::newRow("empty allowed") << "" << "" << "used!" << 1 << "" << "";
    // The text is trimmed before it is compared with the used names, so " Main " clashes with
    // "Main". The next row shows that the comparison respects case.
    QTest::newRow("used refused") << " Main " << "empty!" << "used!" << 0 << "" << "used!";
    QTest::newRow("other case accepted") << "main" << "empty!" << "used!" << 1 << "main" << "";
    QTest::newRow("used silent") << "Main" << "empty!" << "" << 0 << "" << "-";
}

void TstMessageBoxInput::input()
{
    QFETCH(QString, typed);
    QFETCH(QString, emptyMessage);
    QFETCH(QString, usedMessage);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(QString, toast);
    // Starts as "none" so that a refusal with an empty message can be told from no signal at all.
    QString refusedWith = "none";
    onModal<WInputDialog>([&](WInputDialog *dlg) {
        QCOMPARE(dlg->size(), QSize(350, 160));
        QCOMPARE(dlg->lineEdit()->placeholderText(), QString("Name"));
        // setText() does not go through the validator, so even leading blanks, which cannot be
        // typed, reach the trimming behind the OK button.
        dlg->lineEdit()->setText(typed);
        connect(dlg, &WInputDialog::refused, dlg, [&](const QString &m) { refusedWith = m; });
        dlg->okButton()->click();
        if (dlg->isVisible()) {
            // Refused: the dialog stays open with a toast over it (when there is a text).
            const auto toasts = dlg->findChildren<ToastLabel *>();
            QCOMPARE(toasts.size(), toast == "-" ? 0 : 1);
            // Cancelling after a refusal ends the blocking call with 0, and out must then still be
            // "unchanged".
            dlg->cancelButton()->click();
        }
    });
    QString out = "unchanged";
    const int rc = WInputDialog::getText("New group", &out, "Name", emptyMessage, 0, {"Main"},
                                         usedMessage);
    QCOMPARE(rc, result);
    QCOMPARE(out, result ? text : QString("unchanged"));
    if (!toast.isEmpty())
        QCOMPARE(refusedWith, toast == "-" ? QString() : toast);
}

void TstMessageBoxInput::inputMaxLength()
{
    // 0 means no limit: all 15 typed characters stay. With 10 the rest is cut off.
    for (int max : {0, 10}) {
        onModal<WInputDialog>([=](WInputDialog *dlg) {
            QTest::keyClicks(dlg->lineEdit(), QString(15, QChar('a')));
            QCOMPARE(dlg->lineEdit()->text().size(), max ? 10 : 15);
            // The file-name validator keeps forbidden characters and a leading blank out.
            dlg->lineEdit()->clear();
            // Sent as key presses because typing is what the validator filters. The blank, "/" and
            // ":" are dropped one by one and "abc" remains.
            QTest::keyClicks(dlg->lineEdit(), " a/b:c");
            QCOMPARE(dlg->lineEdit()->text(), QString("abc"));
            dlg->okButton()->click();
        });
        QString out;
        QCOMPARE(WInputDialog::getText("T", &out, "", "", max, {}, ""), 1);
        QCOMPARE(out, QString("abc"));
    }
}

// Closing by the title bar discards the typed text: the caller's string is written only when the
// dialog is confirmed.
void TstMessageBoxInput::inputCancelKeepsResult()
{
    onModal<WInputDialog>([](WInputDialog *dlg) {
        dlg->lineEdit()->setText("typed");
        QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
    });
    QString out = "before";
    QCOMPARE(WInputDialog::getText("T", &out, "", "", 0, {}, ""), 0);
    QCOMPARE(out, QString("before"));
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstMessageBoxInput)
#include "tst_messagebox_input.moc"
