#pragma once
#include "studio_uikit_global.h"

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

// A read-only pane for endless line streams: every line is kept in chunks of 1000, the
// document holds only the newest chunks, the mouse wheel brings older ones back, and
// copying everything returns every kept line.
class STUDIO_UIKIT_EXPORT LazyPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LazyPlainTextEdit(QWidget *parent = nullptr);

    void appendText(const QString &text, qint64 timestamp = -1);
    // The same as appendText for each line in turn, with the lines of a chunk inserted in one
    // edit: the view lays out only the blocks it shows instead of every new line.
    void appendLines(const QStringList &lines);
    void clearAll();
    QString allText() const;

    // Marker line that opens a chunk in the document.
    static QString markerText(int id);
    static bool isMarkerBlock(const QTextBlock &block);
    int currentChunkId() const { return m_current.id; }
    int archivedChunkCount() const { return m_archive.size(); }
    QList<int> chunkIdsInDocument() const;
    // Lines per chunk (1000); set before the first line. Tests fill many chunks with fewer.
    void setLinesPerChunk(int lines) { m_linesPerChunk = qMax(1, lines); }
    int linesPerChunk() const { return m_linesPerChunk; }

protected:
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    struct Chunk
    {
        QStringList lines;
        int id = 0;
    };

    void appendLine(const QString &text);
    static bool splitsIntoBlocks(const QString &text);
    void trimDocument(int threshold);
    void loadPreviousChunk();
    QString selectionWithoutMarkers() const;

    int m_chunkCounter = 0;
    int m_linesPerChunk = 1000;
    int m_keptChunks = 3;
    int m_archiveLimit = 50;
    Chunk m_current;
    QList<Chunk> m_archive;
};
