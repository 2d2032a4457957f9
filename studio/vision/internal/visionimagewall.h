/*
 * Declares the image wall, which keeps its images as WallImageEntry records and its places as
 * separate VisionWallItem buttons that point at those records. An image comes in either as bytes
 * alone or already decoded, and a picked one goes out again through imageClicked as bytes, results
 * and statistics. Buttons hold bare entry pointers, so an entry must not be deleted while a button
 * still refers to it.
 */
#pragma once

// The column of the last four camera images beside the run view's image, numbered in a
// repeating cycle, with an optional reference image in the first place. Clicking one shows
// it again.

#include "studio_vision_global.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class VisionWallItem;
struct WallImageEntry;

class STUDIO_VISION_TEST_EXPORT VisionImageWall : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Places = 4;
    static constexpr int CycleLength = 12;

    explicit VisionImageWall(QWidget *parent = nullptr);
    ~VisionImageWall() override;

    void appendImage(const QString &type, const QByteArray &data, const QByteArray &ext, const QByteArray &raw,
                     const QMap<QString, QString> &statistics);
    // Takes a picture and thumbnail made elsewhere, so the decoding can run off the GUI thread.
    // The entry stores a QPixmap, which belongs to the GUI thread.
    bool appendDecodedImage(const QString &type, const QByteArray &data, const QImage &image,
                            const QImage &thumbnail, const QByteArray &ext, const QByteArray &raw,
                            const QMap<QString, QString> &statistics);
    void clear();
    void clearRecentImages();
    void loadReference(const QString &path);
    void setReferenceVisible(bool shown);
    void clearReference();
    void saveCurrentImage();

    QList<VisionWallItem *> buttons() const { return m_buttons; }
    int entryCount() const { return m_entries.size(); }
    bool referenceShown() const { return m_referenceShown; }
    // Null as long as no reference has been set, so callers must check it.
    const WallImageEntry *referenceEntry() const { return m_reference; }
    int cycleCounter() const { return m_cycleCounter; }

signals:
    void imageClicked(QByteArray img_data, QByteArray ext_data, QMap<QString, QString> statistics);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh(int checkedIndex);
    void emitChecked();
    void resetReference();

    int m_cycleCounter = 0;
    QVBoxLayout *m_contentLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    bool m_referenceShown = false;
    WallImageEntry *m_reference = nullptr;
    QList<WallImageEntry *> m_entries;
    QList<VisionWallItem *> m_buttons;
};
