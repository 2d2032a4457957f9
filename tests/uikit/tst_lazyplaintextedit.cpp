/*
 * Exercises a text view that keeps its lines in numbered chunks, and a line edit that restores a
 * default when its text is too short. Appended text fills the current chunk; once that is full,
 * the next line opens a new one behind a hidden marker block and the finished chunk goes to an
 * archive. Old chunks leave the document, while allText() still returns them as far as the archive
 * reaches. The tests therefore compare the document's blocks, the archive and the copied text.
 * Those that scroll or read the screen show their widget first and wait until it is exposed.
 */
#include "lazyplaintextedit.h"
#include "lineeditex.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {
QString line(int i)
{
    return QStringLiteral("line %1").arg(i);
}

void fill(LazyPlainTextEdit &e, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        e.appendText(line(i), -1);
        if (i % e.linesPerChunk() == 0)
            QCoreApplication::processEvents();
    }
}

// Counts the text lines the document holds right now. Blocks with empty text are skipped like
// markers, so an appended empty line would not be counted.
int documentLines(const LazyPlainTextEdit &e)
{
    int n = 0;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
        if (!LazyPlainTextEdit::isMarkerBlock(b) && !b.text().isEmpty())
            ++n;
    return n;
}
} // namespace

class TstLazyPlainTextEdit : public QObject
{
    Q_OBJECT
private slots:
    void chunkBoundary();
    void trimmingKeepsNewestChunks();
    void markerLookalikeSurvives();
    void copyAll();
    void copyPartialAcrossChunks();
    void copyWithoutSelection();
    void noContextMenu();
    void wheelBringsBackOlderChunk();
    void clearRestartsAtOne();
    void burstShowsItsLastLines();
    void batchMatchesLineByLine_data();
    void batchMatchesLineByLine();
    void lineEditLengthCheck_data();
    void lineEditLengthCheck();
};

void TstLazyPlainTextEdit::chunkBoundary()
{
    LazyPlainTextEdit e;
    fill(e, 1, 1000);
    QCOMPARE(e.currentChunkId(), 0);
    QCOMPARE(e.archivedChunkCount(), 0);
    QCOMPARE(e.chunkIdsInDocument(), QList<int>{0});
    QVERIFY(!e.document()->firstBlock().isVisible());
    e.appendText(line(1001));
    QCOMPARE(e.currentChunkId(), 1);
    QCOMPARE(e.archivedChunkCount(), 1);
    QCOMPARE(e.chunkIdsInDocument(), (QList<int>{0, 1}));
    const QTextBlock marker = e.document()->lastBlock().previous();
    QCOMPARE(marker.text(), LazyPlainTextEdit::markerText(1));
    QVERIFY(!marker.isVisible());
    QCOMPARE(e.document()->lastBlock().text(), line(1001));
}

// Checks two separate limits with 60 * 50 = 3000 lines, chunks 0 to 59: the document keeps chunks
// 56 to 59, the archive keeps 51 chunks.
void TstLazyPlainTextEdit::trimmingKeepsNewestChunks()
{
    // Sixty chunks, of 50 lines: the archive's limit and the trimming count chunks, not
    // lines, and sixty thousand lines laid out cost seconds.
    const int n = 50;
    LazyPlainTextEdit e;
    e.setLinesPerChunk(n);
    e.resize(400, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    fill(e, 1, 60 * n);
    QScrollBar *sb = e.verticalScrollBar();
    QVERIFY(sb->value() > sb->minimum());
    const QList<int> ids = e.chunkIdsInDocument();
    QCOMPARE(e.currentChunkId(), 59);
    QVERIFY2(ids.size() <= 4, qPrintable(QString::number(ids.size())));
    QCOMPARE(ids.last(), 59);
    QCOMPARE(ids.first(), 56);
    QVERIFY(documentLines(e) <= 4 * n);
    // The archive is full (51 chunks) yet still trimmed; copying everything sees it all.
    QCOMPARE(e.archivedChunkCount(), 51);
    const QStringList all = e.allText().split("\r\n", Qt::SkipEmptyParts);
    // The 51 archived chunks and the current one make 52, numbers 8 to 59; chunks both archived
    // and in the document count once. The first line left is therefore 8 * 50 + 1 = 401, the last
    // 3000.
    QCOMPARE(all.size(), 52 * n);
    QCOMPARE(all.first(), line(8 * n + 1));
    QCOMPARE(all.last(), line(60 * n));
}

// Text that starts like a marker must stay an ordinary line for the trimming, for allText() and
// for a partial copy.
void TstLazyPlainTextEdit::markerLookalikeSurvives()
{
    LazyPlainTextEdit e;
    e.resize(400, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // A device line that looks like the marker of an old chunk, inside chunk 3, which the
    // trimming after line 6001 keeps whole.
    const QString lookalike = QStringLiteral("_CHUNK_STRART_1 from the device");
    fill(e, 1, 3500);
    e.appendText(lookalike);
    fill(e, 3502, 3000);
    QCOMPARE(e.chunkIdsInDocument(), (QList<int>{3, 4, 5, 6}));
    const QString doc = e.document()->toPlainText();
    QVERIFY(doc.contains(line(3001) + "\n"));
    QVERIFY(doc.contains(lookalike));
    QVERIFY(e.allText().contains("\r\n" + lookalike + "\r\n"));
    QTextBlock b = e.document()->begin();
    while (b.isValid() && b.text() != lookalike)
        b = b.next();
    QVERIFY(b.isValid());
    QVERIFY(!LazyPlainTextEdit::isMarkerBlock(b));
    QTextCursor c(b.previous());
    c.setPosition(b.next().position() + 4, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), line(3500) + "\n" + lookalike + "\nline");
}

void TstLazyPlainTextEdit::copyAll()
{
    LazyPlainTextEdit e;
    e.resize(400, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    fill(e, 1, 6500);
    QVERIFY(!e.document()->toPlainText().contains(line(1) + "\n"));
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, e.allText());
    QVERIFY(copied.startsWith(line(1) + "\r\n"));
    QVERIFY(copied.endsWith(line(6500) + "\r\n"));
    QVERIFY(!copied.contains("_CHUNK_STRART_"));
}

void TstLazyPlainTextEdit::copyPartialAcrossChunks()
{
    LazyPlainTextEdit e;
    fill(e, 1, 1500);
    QTextBlock last0;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
        if (b.text() == line(1000))
            last0 = b;
    QVERIFY(last0.isValid());
    QVERIFY(LazyPlainTextEdit::isMarkerBlock(last0.next()));
    QTextCursor c(last0);
    c.setPosition(last0.next().next().position() + last0.next().next().length() - 1,
                  QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), line(1000) + "\n" + line(1001));
}

// Ctrl+C with nothing selected must leave the clipboard as it was, not empty it.
void TstLazyPlainTextEdit::copyWithoutSelection()
{
    LazyPlainTextEdit e;
    fill(e, 1, 10);
    QApplication::clipboard()->setText("before");
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    // Now there is a selection, but Ctrl+Shift+C is not taken as a copy key, so the old clipboard
    // text stays.
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
}

void TstLazyPlainTextEdit::noContextMenu()
{
    LazyPlainTextEdit e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The event goes to the viewport, the widget that gets mouse input in a scroll area.
    // Processing events afterwards gives a menu opened through the queue the chance to show up.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(10, 10), e.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(e.viewport(), &ev);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

// Scrolling up at the top of the document brings back the next older chunk. 8500 lines make chunks
// 0 to 8, with 5 to 8 in the document; one wheel step puts chunk 4 in front of them.
void TstLazyPlainTextEdit::wheelBringsBackOlderChunk()
{
    LazyPlainTextEdit e;
    e.resize(400, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    fill(e, 1, 8500);
    const QList<int> before = e.chunkIdsInDocument();
    QCOMPARE(before.first(), 5);
    QScrollBar *sb = e.verticalScrollBar();
    sb->setValue(sb->minimum());
    const QPoint at = e.viewport()->rect().center();
    // An angle delta of 120 is one notch of a usual wheel, positive for up. sendEvent() delivers
    // it directly, so the chunk must be there when the call returns.
    QWheelEvent up(at, e.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(e.viewport(), &up);
    const QList<int> after = e.chunkIdsInDocument();
    QCOMPARE(after.first(), 4);
    // Nothing is dropped at the lower end in exchange: the document now has five chunks.
    QCOMPARE(after.mid(1), before);
    QVERIFY(sb->value() > sb->minimum()); // the view stays on the text it showed
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
        if (LazyPlainTextEdit::isMarkerBlock(b))
            QVERIFY(!b.isVisible());
}

// Clearing empties the archive too, but the numbering does not return to 0: the next line lands in
// chunk 1, whereas a new view starts with chunk 0.
void TstLazyPlainTextEdit::clearRestartsAtOne()
{
    LazyPlainTextEdit e;
    fill(e, 1, 1200);
    e.clearAll();
    QVERIFY(e.allText().isEmpty());
    QCOMPARE(e.archivedChunkCount(), 0);
    e.appendText("x");
    QCOMPARE(e.chunkIdsInDocument(), QList<int>{1});
    QCOMPARE(e.allText(), QString("x\r\n"));
}

void TstLazyPlainTextEdit::burstShowsItsLastLines()
{
    // The window's buffer, as the screen shows it, against a fresh paint of the viewport: a
    // burst that scrolls must leave no stale rows, and the view follows the newest line.
    LazyPlainTextEdit e;
    e.resize(400, 300);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // grabWindow() takes coordinates relative to the window, hence the mapping from the viewport
    // to the editor.
    auto screenOfViewport = [&e] {
        QWidget *v = e.viewport();
        const QPoint at = v->mapTo(&e, QPoint(0, 0));
        return e.screen()->grabWindow(e.winId(), at.x(), at.y(), v->width(), v->height()).toImage();
    };
    for (int round = 0; round < 3; ++round) {
        // The loop itself processes no events, so the lines pile up before the checks below give
        // the view time to scroll and paint.
        for (int i = 0; i < 150; ++i)
            e.appendText(line(round * 150 + i));
        QTRY_VERIFY(e.verticalScrollBar()->value() == e.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(e.verticalScrollBar()->maximum() > 0);
        QCOMPARE(e.cursorForPosition(QPoint(5, e.viewport()->height() - 8)).block().text(),
                 line(round * 150 + 149));
        // grab() renders the viewport anew. Both images are converted to one format because QImage
        // treats images of different formats as unequal.
        const QImage fresh = e.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screenOfViewport().convertToFormat(QImage::Format_RGB32), fresh);
    }
    // A single line, as a slow reader sends them.
    e.appendText(line(1000));
    QCoreApplication::processEvents();
    QCOMPARE(screenOfViewport().convertToFormat(QImage::Format_RGB32),
             e.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TstLazyPlainTextEdit::batchMatchesLineByLine_data()
{
    // Lines already in the view, then the batch; four lines to a chunk.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("batch");
    QStringList many;
    for (int i = 0; i < 37; ++i)
        many << line(i);
    QTest::newRow("into empty view") << QStringList() << QStringList{"a", "b"};
    // 1 + 3 lines fill the chunk exactly, the case where a new chunk must not be opened yet.
    QTest::newRow("ends a chunk exactly") << QStringList{"a"} << QStringList{"b", "c", "d"};
    // 2 + 37 = 39 lines need ten chunks, the last with three lines, so a single batch opens
    // several chunks.
    QTest::newRow("across chunks, trimmed") << QStringList{"x", "y"} << many;
    // The second line has exactly the text of chunk 1's marker, so text alone cannot tell the two
    // apart.
    QTest::newRow("empty lines and a lookalike")
        << QStringList() << QStringList{"", LazyPlainTextEdit::markerText(1), "", "e", ""};
    // \n, \r\n, a lone \r or the paragraph separator U+2029 inside a line can turn one appended
    // line into several blocks.
    QTest::newRow("lines that split into blocks")
        << QStringList{"p"}
        << QStringList{"one\ntwo", "three\r\nfour", "cr\rline", QString(QChar(0x2029)), "q", "r",
                       "s", "t"};
}

void TstLazyPlainTextEdit::batchMatchesLineByLine()
{
    // The batch must leave the view as the same lines given one by one leave it: the same
    // blocks, the same hidden markers, chunks, copy text and the view at the newest line.
    QFETCH(QStringList, before);
    QFETCH(QStringList, batch);
    LazyPlainTextEdit single;
    LazyPlainTextEdit batched;
    for (LazyPlainTextEdit *e : {&single, &batched}) {
        e->setLinesPerChunk(4);
        e->resize(300, 120);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        for (const QString &l : qAsConst(before))
            e->appendText(l);
        QCoreApplication::processEvents();
    }
    for (const QString &l : qAsConst(batch))
        single.appendText(l);
    batched.appendLines(batch);
    QCoreApplication::processEvents();
    // User state and visibility are part of the comparison, so a marker left visible or a line
    // wrongly hidden shows up even where the texts agree.
    auto blocks = [](const LazyPlainTextEdit &e) {
        QStringList out;
        for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
            out << QStringLiteral("%1|%2|%3").arg(b.text()).arg(b.userState()).arg(b.isVisible());
        return out;
    };
    QCOMPARE(blocks(batched), blocks(single));
    QCOMPARE(batched.allText(), single.allText());
    QCOMPARE(batched.chunkIdsInDocument(), single.chunkIdsInDocument());
    QCOMPARE(batched.archivedChunkCount(), single.archivedChunkCount());
    QCOMPARE(batched.currentChunkId(), single.currentChunkId());
    QCOMPARE(batched.document()->toPlainText(), single.document()->toPlainText());
    // Both follow the newest line.
    QTRY_COMPARE(batched.verticalScrollBar()->value(), batched.verticalScrollBar()->maximum());
    const QPoint bottom(5, batched.viewport()->height() - 8);
    QCOMPARE(batched.cursorForPosition(bottom).block().text(),
             single.cursorForPosition(bottom).block().text());
}

void TstLazyPlainTextEdit::lineEditLengthCheck_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("short restored") << true << "12" << "0000";
    QTest::newRow("long kept") << true << "12345" << "12345";
    QTest::newRow("check off") << false << "12" << "12";
}

// With the check on, leaving the field with "12" brings back "0000", while "12345" stays. With it
// off, "12" stays as well.
void TstLazyPlainTextEdit::lineEditLengthCheck()
{
    QFETCH(bool, on);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QWidget host;
    auto *edit = new LineEditEx(&host);
    auto *other = new QLineEdit(&host);
    other->move(0, 40);
    edit->setLengthCheck("0000", on);
    QCOMPARE(edit->checkLength("12"), !on);
    QVERIFY(edit->checkLength("1234"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Keyboard focus belongs to the active window; without this the wait for other to get the
    // focus could time out.
    QApplication::setActiveWindow(&host);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    // A plain QLineEdit emits editingFinished when the focus moves to another widget. The spy
    // starts just before that move and must stay at 0, whether the text was restored or kept.
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(edit->text(), after);
    QCOMPARE(finished.count(), 0);
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstLazyPlainTextEdit)
#include "tst_lazyplaintextedit.moc"
