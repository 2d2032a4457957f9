#pragma once

// Stand-ins for the barcode image view and the result panes, until those are built: the view
// shows the last image the command object delivers, scaled, with a Play/Stop button; the panes
// keep their records as plain-text lines. The test panes count reads as the real ones will
// (the quick-settings page and its performance chart rely on the counters). The image view and
// result panes replace these classes and delete this file.

#include "vxresultrecords.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;
class VXDeviceCommand;

// The picture of the image view.
class BCodeImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageWidget(QWidget *parent = nullptr);
    // The shown picture, null when nothing is shown.
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_pixmap;
};

class BCodeImageView : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageView(QWidget *parent = nullptr);

    void setDeviceCommand(QPointer<VXDeviceCommand> command);
    void loadDeviceImageSettings() {}
    void clearImage();
    void showImageWall(bool, bool) {}
    void setViewEnabled(bool enabled);
    int wallWidth() const { return 0; }
    // The real view saves the image of the last decode when "autoSaveImage" is on.
    void fetchDecodeImage() { ++m_decodeImageFetches; }
    int decodeImageFetches() const { return m_decodeImageFetches; }
    BCodeImageWidget *imageWidget() const { return m_image; }
    QToolButton *playButton() const { return m_play; }
    // What the page last told the view: play on, monitor on.
    bool isLive() const { return m_live; }
    bool isMonitor() const { return m_monitor; }

signals:
    void OnSignalBarcodeImageViewPlay(bool bPlay);
    void decodeResult(QString imageFile, bool decodeRes, QByteArray decodeData, int decodeTime);

public slots:
    void OnSlotBarcodeImageViewMonitor(bool bMonitor, bool bMonitorFlag);

private:
    void onImageData(bool ok, const QByteArray &, const QByteArray &, const QImage &image);

    QPointer<VXDeviceCommand> m_command;
    BCodeImageWidget *m_image = nullptr;
    QToolButton *m_play = nullptr;
    bool m_live = false, m_monitor = false;
    int m_decodeImageFetches = 0;
};

class ResultOutputBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ResultOutputBaseWidget(QWidget *parent = nullptr);

    virtual void clear();
    virtual void addResults(const QList<STRUCT_BARCODE_INFO> &records);
    virtual QWidget *initToolBar() { return toolBar; }
    virtual void initView() {}
    virtual void init();

    static void setupToolButton(QToolButton *button, const QString &normal, const QString &hover,
                                const QString &checked, const QString &disabled,
                                const QString &toolTip);

    QStringList lines() const { return m_lines; }

    bool lastResultOk = true;
    bool triggerCycleEnded = false;
    bool dataOnly = false;
    QWidget *toolBar = nullptr;
    bool engravingQuality = false;

signals:
    void btnClearCliked();

protected:
    void addLines(const QStringList &lines);

private:
    QPlainTextEdit *m_text = nullptr;
    QStringList m_lines;
};

class ResultOutputNetWidget : public ResultOutputBaseWidget
{
    Q_OBJECT
public:
    explicit ResultOutputNetWidget(QWidget *parent = nullptr);
    void addResults(const QList<STRUCT_BARCODE_INFO> &records) override;
    void init() override;
    void setTranCode(bool on) { m_tranCode = on; }

private:
    bool m_tranCode = false;
};

class ResultOutputWidget : public ResultOutputBaseWidget
{
    Q_OBJECT
public:
    explicit ResultOutputWidget(QWidget *parent = nullptr);
    void addResults(const QList<STRUCT_BARCODE_INFO> &records) override;
};

class ResultOutputTestWidget : public ResultOutputNetWidget
{
    Q_OBJECT
public:
    explicit ResultOutputTestWidget(QWidget *parent = nullptr);

    void clear() override;
    void addTestResults(const QList<STRU_TEST_RESULT_INFO> &records);
    void counters(int &reads, int &goodReads, int &decodeTimeSum) const;
    void resetCounters();
    void addEmptyResult();
    void flushPendingReads();

    // 1 or 2 test, 3 extended test, 4 trigger test.
    int testMode = 1;

protected:
    virtual void makeTestRows(const STRU_TEST_RESULT_INFO &record, QStringList &rows);
    QString rateText() const;

    int m_reads = 0;
    int m_goodReads = 0;
    // Sums of fractional decode times: rounding each record would drift over a long test.
    double m_timeSum = 0.0;
    int m_pendingGood = 0;
    double m_pendingTime = 0.0;

private:
    void closeTriggerCycle();
};

class ResultOutputTestExWidget : public ResultOutputTestWidget
{
    Q_OBJECT
public:
    explicit ResultOutputTestExWidget(QWidget *parent = nullptr);
    void setDataSource(QPointer<VXDeviceCommand> source, bool showDeviceColumns);

protected:
    void makeTestRows(const STRU_TEST_RESULT_INFO &record, QStringList &rows) override;

private:
    QPointer<VXDeviceCommand> m_source;
    bool m_deviceColumns = false;
};
