#include "lazyplaintextedit.h"
#include "lineeditex.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace {
const QString kMarker = QStringLiteral("_CHUNK_STRART_");
// Set on marker blocks when they are written, so a device line that happens to start
// with the marker text is never taken for one.
constexpr int kMarkerState = 0x4348;

void hideMarker(QTextBlock block)
{
    block.setUserState(kMarkerState);
    block.setVisible(false);
}
} // namespace

LazyPlainTextEdit::LazyPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    document()->setUndoRedoEnabled(false);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString LazyPlainTextEdit::markerText(int id)
{
    return kMarker + QString::number(id);
}

bool LazyPlainTextEdit::isMarkerBlock(const QTextBlock &block)
{
    return block.userState() == kMarkerState;
}

QList<int> LazyPlainTextEdit::chunkIdsInDocument() const
{
    QList<int> ids;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (isMarkerBlock(b))
            ids << b.text().mid(kMarker.size()).toInt();
    return ids;
}

void LazyPlainTextEdit::appendText(const QString &text, qint64)
{
    // A line that scrolls the view would move the whole picture in the window's buffer, once
    // per line of a burst; with the viewport's updates held it is repainted once instead.
    QWidget *view = viewport();
    const bool hold = view->updatesEnabled() && view->isVisible();
    if (hold)
        view->setUpdatesEnabled(false);
    appendLine(text);
    if (hold)
        view->setUpdatesEnabled(true);
}

void LazyPlainTextEdit::appendLines(const QStringList &lines)
{
    QWidget *view = viewport();
    const bool hold = view->updatesEnabled() && view->isVisible();
    if (hold)
        view->setUpdatesEnabled(false);
    QStringList batch;
    QList<int> markers; // where in the batch a chunk's marker line is
    auto flush = [&] {
        if (batch.isEmpty())
            return;
        // Into an empty document the first line goes into its one empty block.
        const int first = document()->isEmpty() ? 0 : document()->blockCount();
        appendPlainText(batch.join(QLatin1Char('\n')));
        for (int at : qAsConst(markers))
            hideMarker(document()->findBlockByNumber(first + at));
        batch.clear();
        markers.clear();
    };
    for (const QString &text : lines) {
        // A line that splits into several blocks would shift the markers' block numbers; the
        // rare one goes in alone. So does a chunk's end, whose trimming looks at the document.
        if (m_current.lines.size() >= m_linesPerChunk || splitsIntoBlocks(text)) {
            flush();
            appendLine(text);
            continue;
        }
        if (m_current.lines.isEmpty()) {
            markers.append(batch.size());
            batch.append(markerText(m_current.id));
        }
        m_current.lines.append(text);
        batch.append(text);
    }
    flush();
    if (hold)
        view->setUpdatesEnabled(true);
}

bool LazyPlainTextEdit::splitsIntoBlocks(const QString &text)
{
    // What a text cursor turns into a block break on insertion.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\n' || u == '\r' || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1)
            return true;
    }
    return false;
}

void LazyPlainTextEdit::appendLine(const QString &text)
{
    if (m_current.lines.size() >= m_linesPerChunk) {
        if (m_archive.size() > m_archiveLimit)
            m_archive.removeFirst();
        m_archive.append(m_current);
        m_current.lines.clear();
        m_current.id = ++m_chunkCounter;
        // Keep the newest archived chunks beside the current one, twice as many while
        // the reader looks at the top of the document.
        QScrollBar *sb = verticalScrollBar();
        const int kept = sb->value() == sb->minimum() ? 2 * m_keptChunks : m_keptChunks;
        trimDocument(m_current.id - kept);
    }
    if (m_current.lines.isEmpty()) {
        appendPlainText(markerText(m_current.id));
        hideMarker(document()->lastBlock());
    }
    m_current.lines.append(text);
    appendPlainText(text);
}

void LazyPlainTextEdit::trimDocument(int threshold)
{
    if (threshold < 0)
        return;
    int cutAt = -1;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (!isMarkerBlock(b))
            continue;
        const int id = b.text().mid(kMarker.size()).toInt();
        if (id > threshold)
            break;
        cutAt = b.position();
    }
    if (cutAt <= 0)
        return;
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(0);
    c.setPosition(cutAt, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
}

void LazyPlainTextEdit::clearAll()
{
    clear();
    m_archive.clear();
    m_current.lines.clear();
    m_chunkCounter = 1;
    m_current.id = 1;
}

QString LazyPlainTextEdit::allText() const
{
    QString out;
    auto add = [&out](const QStringList &lines) {
        for (const QString &l : lines) {
            out += l;
            out += QLatin1String("\r\n");
        }
    };
    for (const Chunk &c : m_archive)
        add(c.lines);
    add(m_current.lines);
    return out;
}

void LazyPlainTextEdit::wheelEvent(QWheelEvent *e)
{
    QPlainTextEdit::wheelEvent(e);
    QScrollBar *sb = verticalScrollBar();
    if (sb->value() - sb->minimum() < 30)
        loadPreviousChunk();
}

void LazyPlainTextEdit::loadPreviousChunk()
{
    int firstId = m_current.id;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (isMarkerBlock(b)) {
            firstId = b.text().mid(kMarker.size()).toInt();
            break;
        }
    }
    const int wanted = firstId - 1;
    if (wanted < 0)
        return;
    const Chunk *chunk = nullptr;
    for (const Chunk &c : m_archive) {
        if (c.id == wanted) {
            chunk = &c;
            break;
        }
    }
    if (!chunk || chunk->lines.isEmpty())
        return;
    QScrollBar *sb = verticalScrollBar();
    const int oldMax = sb->maximum();
    const int oldValue = sb->value();
    // Text inserted in front of the first block splits it; the marker state stays with
    // the front part, so the old first marker gets it back below.
    const bool firstWasMarker = isMarkerBlock(document()->begin());
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(0);
    c.insertText(markerText(chunk->id));
    c.insertBlock();
    for (const QString &line : chunk->lines) {
        c.insertText(line);
        c.insertBlock();
    }
    c.endEditBlock();
    hideMarker(document()->begin());
    if (firstWasMarker)
        document()->findBlockByNumber(1 + chunk->lines.size()).setUserState(kMarkerState);
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (isMarkerBlock(b) && b.isVisible())
            b.setVisible(false);
    document()->markContentsDirty(0, document()->characterCount());
    sb->setValue(sb->maximum() + (oldValue - oldMax));
}

QString LazyPlainTextEdit::selectionWithoutMarkers() const
{
    const QTextCursor sel = textCursor();
    const int start = sel.selectionStart();
    const int end = sel.selectionEnd();
    QStringList parts;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= end;
         b = b.next()) {
        if (isMarkerBlock(b))
            continue;
        // A selection that ends at a block's start adds an empty piece: the line break.
        const int from = qMax(start, b.position()) - b.position();
        const int to = qMin(end, b.position() + b.length() - 1) - b.position();
        parts << b.text().mid(from, qMax(0, to - from));
    }
    return parts.join(QLatin1Char('\n'));
}

void LazyPlainTextEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_C && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        if (!textCursor().hasSelection())
            return;
        QPlainTextEdit::keyPressEvent(e);
        QClipboard *cb = QApplication::clipboard();
        const QString copied = cb->text();
        if (copied.length() == document()->toPlainText().length())
            cb->setText(allText());
        else
            cb->setText(selectionWithoutMarkers());
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void LazyPlainTextEdit::contextMenuEvent(QContextMenuEvent *)
{
}

// LineEditEx

LineEditEx::LineEditEx(QWidget *parent)
    : QLineEdit(parent)
{
}

void LineEditEx::setLengthCheck(const QString &referenceText, bool on)
{
    m_reference = referenceText;
    m_lengthCheck = on;
}

bool LineEditEx::checkLength(const QString &text) const
{
    return !(m_lengthCheck && text.length() < m_reference.length());
}

void LineEditEx::focusOutEvent(QFocusEvent *e)
{
    if (m_lengthCheck && !m_reference.isEmpty() && text().length() < m_reference.length())
        setText(m_reference);
    const bool was = blockSignals(true);
    QLineEdit::focusOutEvent(e);
    blockSignals(was);
}
