#pragma once

// The run view's result text pane: one line per result, batched into the view at most every
// 16 ms, cut back once it passes 2 MB, optionally copied to a log file.

#include "studio_vision_global.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;

class STUDIO_VISION_TEST_EXPORT VisionResultOutput : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FlushMs = 16;
    static constexpr int TrimAboveChars = 2097152;
    static constexpr int TrimToChars = 1048576;

    explicit VisionResultOutput(QWidget *parent = nullptr);
    ~VisionResultOutput() override;

    void addResult(const QByteArray &result);
    void clear();
    void setShowTime(bool on) { m_showTime = on; }
    void setOptionsVisible(bool hexVisible, bool wrapVisible);
    QWidget *optionsBar();

    QPlainTextEdit *textView() const { return m_textView; }
    int displayMode() const { return m_displayMode; }
    QString logFilePath() const { return m_logFile ? m_logFile->fileName() : QString(); }
    int pendingCount() const { return m_pending.size(); }

signals:
    void clearRequested();
    // One document update (a test counts them).
    void flushed(int lines);

private:
    void initProperty();
    void openLogFile();
    void flushPending();

    bool m_showTime = false;
    int m_displayMode = 5;
    QCheckBox *m_hexCheck = nullptr;
    QCheckBox *m_wrapCheck = nullptr;
    QWidget *m_optionsBar = nullptr;
    QPlainTextEdit *m_textView = nullptr;
    QTimer m_flushTimer;
    QList<QPair<QString, QString>> m_pending;
    QString m_outputDir;
    QPointer<QFile> m_logFile;
};
