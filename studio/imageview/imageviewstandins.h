#pragma once

// Stand-in for the thumbnail wall, until it is built; the wall replaces it and deletes this file.

#include "vxresultrecords.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;
class VXDeviceCommand;

// STAND-IN for the thumbnail wall: keeps the images it is handed (the view files every shown
// image here) and offers them back; no thumbnails, no saving yet.
class BCodeImageWall : public QWidget
{
    Q_OBJECT
public:
    explicit BCodeImageWall(QWidget *parent = nullptr);
    void clear();
    void appendImage(const QPixmap &pixmap, const QString &f, const QByteArray &img_data,
                     const QByteArray &ext_data, const QByteArray &raw);
    void saveCheckedImageAs(int imageFormat);
    int count() const { return m_images.size(); }

signals:
    void imageClicked(QByteArray img_data, QByteArray ext_data, QByteArray img_File);

private:
    QList<QByteArray> m_images;
};
