#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QVector>

#include <atomic>

class QPixmap;
class VXDeviceCapabilities;
class VXDeviceValues;
class VXEditJournal;
class VXEditSender;
class VXModelLink;

// A device's pictures and code areas: the image request parameters, one image read at a
// time, and the code-area (ROI) commands as one text per mode; an edit of the areas goes out
// as the edits do.
class STUDIO_DEVICE_EXPORT VXDeviceImages
{
public:
    VXDeviceImages(VXModelLink &link, VXDeviceValues &values, const VXEditJournal &journal,
                   VXDeviceCapabilities &caps, VXEditSender &edits)
        : m_link(link), m_values(values), m_journal(journal), m_caps(caps), m_edits(edits)
    {
    }
    VXDeviceImages(const VXDeviceImages &) = delete;
    VXDeviceImages &operator=(const VXDeviceImages &) = delete;

    void readImageSize();
    void loadImageParams();
    ImageRequestParams imageParams() const { return m_imageParams; }
    bool getImage(QByteArray &imgData, QByteArray &extData, QPixmap *pixmap, bool trigger);
    bool prepareImageData(const QByteArray &imgData, const QByteArray &extData, QByteArray &out);
    // The image size an answer's header carries, taken when the known one does not fit the data.
    static void sizeFromReply(const QByteArray &header, qint64 dataSize, bool yuv, int &width, int &height);
    void requestTriggerImage();
    bool fetchJgtImage();
    bool fetchImage(bool trigger, bool bgt, bool jgt);
    // An image request is on its way to or from the device.
    bool isImageRequestRunning() const { return !m_imageReady; }

    void adjustCodeAreaRanges();
    QPoint referencePoint() const { return QPoint(m_refX, m_refY); }
    QString getROIData(int mode) const;
    bool setROIData(int mode, const QVariant &data);
    void addRoiChange(const QString &cmd, const QString &name, int value,
                      QVector<ChangedCmdInfo> &changes) const;
    static QMap<QChar, QPair<int, int>> parseLetterRanges(const QString &text);

private:
    VXModelLink &m_link;
    VXDeviceValues &m_values;
    const VXEditJournal &m_journal;
    VXDeviceCapabilities &m_caps;
    VXEditSender &m_edits;
    ImageRequestParams m_imageParams;
    std::atomic<bool> m_imageReady{true};
    int m_refX = 0, m_refY = 0;
    QByteArray m_rangeCache[4];
};
