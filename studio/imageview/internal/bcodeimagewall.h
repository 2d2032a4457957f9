#pragma once

#include "studio_imageview_global.h"

// The thumbnail wall at the left of the image view: the last twenty reader images, newest at
// the top, each with its slot number and decode results; a click shows an image again, and
// the checked one can be saved. Files are written by a worker on the wall's own thread.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QPushButton>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class BCodeResultOverlay;
class QScrollArea;
class QThread;
class QVBoxLayout;

// One wall entry.
struct STUDIO_IMAGEVIEW_TEST_EXPORT BCodeWallData
{
    BCodeWallData();
    ~BCodeWallData();
    BCodeWallData(const BCodeWallData &) = delete;
    BCodeWallData &operator=(const BCodeWallData &) = delete;
    // Entries alive in the process (each owns its overlay): a leak check for the wall.
    static int liveCount();

    int slot = 0;       // 1..20, drawn on the picture
    QString format;     // the "F" field of the extension data; "0": the device's raw pixels
    QByteArray image;   // the image bytes as the device model delivered them
    QByteArray ext;     // the extension data (header and result text)
    QByteArray raw;     // a copy of the image bytes for "0", else empty
    QPixmap thumbnail;  // at most 200 x 200
    int width = 0;      // of the full image
    int height = 0;
    std::unique_ptr<BCodeResultOverlay> overlay; // null without extension data
    QByteArray fileText; // UTF-8: the saved path or the disk-full warning
    QDateTime received;  // when the wall took the image
};

// What one save writes; shared with the worker, so an entry may go while its save waits.
struct STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageSaveData
{
    QString format;
    QByteArray image;
    QByteArray raw;
    int width = 0;
    int height = 0;
};

struct STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageSaveParams
{
    QString path;
    QString suffix;      // the text after the last "." of the path (the whole path without one)
    int imageFormat = 0; // the device's pixel format: 0 grey, 1 YUV420
    QSharedPointer<BCodeImageSaveData> data;
    bool needInsertDb = false; // automatic saves: an image index row, no toast
    int quality = -1;          // JPEG quality; -1 writes with 100
};
Q_DECLARE_METATYPE(BCodeImageSaveParams)
Q_DECLARE_METATYPE(QSharedPointer<BCodeImageSaveData>)

class STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageSaveWorker : public QObject
{
    Q_OBJECT
public:
    // Writes the request's file whole (or leaves any old one as it was). The format name is
    // the suffix, compared ignoring case; see the .cpp for what each case writes.
    static bool writeImageFile(const BCodeImageSaveParams &params);

public slots:
    void saveImage(BCodeImageSaveParams params);

signals:
    void saveFinished(bool success, QString savePath, bool needInsertDb);
};

class STUDIO_IMAGEVIEW_TEST_EXPORT BCodeWallItem : public QPushButton
{
    Q_OBJECT
public:
    explicit BCodeWallItem(QWidget *parent = nullptr);
    void showEntry(int slot, BCodeWallData *data);
    int slot() const { return m_slot; }
    BCodeWallData *entry() const { return m_data; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_slot = -1;
    BCodeWallData *m_data = nullptr;
};

class STUDIO_IMAGEVIEW_TEST_EXPORT BCodeImageWall : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 20;
    static constexpr int kThumbnailSide = 200;

    explicit BCodeImageWall(QWidget *parent = nullptr);
    ~BCodeImageWall() override;

    void appendImage(const QPixmap &pixmap, const QString &f, const QByteArray &img_data,
                     const QByteArray &ext_data, const QByteArray &raw);
    void clear();
    void setNewestFileText(const QString &text);
    void autoSaveCheckedImage(const QString &path, int quality, int imageFormat);
    void saveCheckedImageAs(int imageFormat);

    // Pictures in their fixed order, "20" at the top; entries newest first.
    QList<BCodeWallItem *> items() const { return m_items; }
    const QList<BCodeWallData *> &entries() const { return m_lsWallDatas; }
    int count() const { return m_lsWallDatas.size(); }
    BCodeWallItem *checkedItem() const;
    QThread *workerThread() const { return m_thread; }

    // Test seam for the save dialog: gets the proposed path and the filter, returns the chosen
    // path (empty: cancelled) and sets the selected filter. An empty function restores the dialog.
    using SaveDialogHook =
        std::function<QString(const QString &proposed, const QString &filter, QString *selectedFilter)>;
    static void setSaveDialogHook(const SaveDialogHook &hook);

signals:
    void imageClicked(QByteArray img_data, QByteArray ext_data, QByteArray img_File);
    void requestSaveImage(BCodeImageSaveParams params);
    // A save has ended (on the GUI thread, after any message).
    void saveDone(bool success, QString savePath, bool needInsertDb);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onSaveFinished(bool success, const QString &savePath, bool needInsertDb);

private:
    QSharedPointer<BCodeImageSaveData> saveData(const BCodeWallData *entry) const;

    QVBoxLayout *m_innerLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_inner = nullptr;
    QList<BCodeWallData *> m_lsWallDatas;
    QList<BCodeWallItem *> m_items;
    QThread *m_thread = nullptr;
    BCodeImageSaveWorker *m_worker = nullptr;
};
