// Image requests and code areas.
#include "vxdeviceimages.h"

#include "vxdevicecapabilities.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxmodellink.h"

#include "devicecodec.h"
#include "devicelogging.h"
#include "vxdatastreamextend.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vximage.h"
#include "vxsettings.h"
#include "vxsplit.h"

#include <QDebug>
#include <QPixmap>
#include <QRegularExpression>

#include <cstring>

void VXDeviceImages::readImageSize()
{
    if (!m_values.isCmdSupported(QStringLiteral("IMGGWH")))
        return;
    const VXSplit split(m_values.getOriginalValueString(QStringLiteral("IMGGWH")), false);
    split.toInt(QStringLiteral("W"), m_imageParams.nWidth);
    split.toInt(QStringLiteral("H"), m_imageParams.nHeight);
}

namespace {
// The option list of one letter, and the current text chosen from it.
void chooseOption(const VXSplit &split, const QString &letter, QStringList &list, QString &current,
                  const QString &wanted)
{
    VXSplit::valueToList(split.value(letter), list);
    if (list.isEmpty())
        return;
    current = list.contains(wanted) ? wanted : list.first();
}

// The last option not above the largest allowed value, scanning from the end.
void chooseTrigger(const QString &value, int largest, QString &current)
{
    QStringList options;
    VXSplit(value).toValueList(QStringLiteral("T"), options);
    for (int i = options.size() - 1; i >= 0; --i) {
        if (options.at(i).toInt() <= largest) {
            current = options.at(i);
            return;
        }
    }
}
} // namespace

void VXDeviceImages::loadImageParams()
{
    if (!m_values.isCmdSupported(QStringLiteral("IMGGET")))
        return;
    readImageSize();
    ImageRequestParams &p = m_imageParams;
    VXSettings *settings = VXSettings::instance();
    QStringList stored = settings->value(QStringLiteral("cmd"), QStringLiteral("IMGGET"),
                                         QStringLiteral("0,0,0,0,0")).toString().split(QLatin1Char(','));
    while (stored.size() < 5)
        stored.append(QStringLiteral("0"));
    const QString get = m_values.getOriginalValueString(QStringLiteral("IMGGET"));
    if (!get.isEmpty()) {
        const VXSplit split(get);
        VXSplit::valueToList(split.value(QStringLiteral("T")), p.lstT);
        if (!p.lstT.isEmpty()) {
            if (!m_values.getOriginalValue(QStringLiteral("IMGBGT")).isEmpty())
                p.lstT.append(QStringLiteral("255"));
            p.strT = p.lstT.contains(stored[0]) ? stored[0] : p.lstT.first();
        }
        chooseOption(split, QStringLiteral("R"), p.lstR, p.strR, stored[1]);
        chooseOption(split, QStringLiteral("F"), p.lstF, p.strF, stored[2]);
        chooseOption(split, QStringLiteral("Q"), p.lstQ, p.strQ, stored[3]);
        VXSplit::valueToList(split.value(QStringLiteral("I")), p.lstI);
        if (p.lstI.isEmpty() && p.lstT.contains(QStringLiteral("3")))
            p.lstI = QStringList{QStringLiteral("0")};
        if (!p.lstI.isEmpty())
            p.strI = p.lstI.contains(stored[4]) ? stored[4] : p.lstI.first();
    }
    const QString tgt = m_values.getOriginalValueString(QStringLiteral("IMGTGT"));
    if (!tgt.isEmpty()) {
        p.bTgtSupported = true;
        chooseTrigger(tgt, p.nTgtMax, p.strTgtT);
    }
    const QString jgt = m_values.getOriginalValueString(QStringLiteral("IMGJGT"));
    if (!jgt.isEmpty()) {
        p.bJgtSupported = true;
        chooseTrigger(jgt, p.nJgtMax, p.strJgtT);
    }
    const QString lie = m_values.getOriginalValueString(QStringLiteral("IMGLIE"));
    if (!lie.isEmpty() && lie.toInt() == 1) {
        const QString gli = m_values.getOriginalValueString(QStringLiteral("IMGGLI"));
        if (!gli.isEmpty()) {
            p.bGliSupported = true;
            VXSplit(gli).toValueList(QStringLiteral("T"), p.lstGli);
        }
    }
    const QString bgt = m_values.getOriginalValueString(QStringLiteral("IMGBGT"));
    if (!bgt.isEmpty()) {
        const VXSplit split(bgt);
        split.toValueList(QStringLiteral("F"), p.lstBgtF);
        split.toValueList(QStringLiteral("Q"), p.lstBgtQ);
        if (p.lstBgtF.isEmpty())
            p.lstBgtF = QStringList{QStringLiteral("0")};
        if (p.lstBgtQ.isEmpty())
            p.lstBgtQ = QStringList{QStringLiteral("0")};
    }
    p.nInterval = settings->value(QStringLiteral("interval"), QStringLiteral("IMGGET"), 500).toInt();
    p.nZoom = settings->value(QStringLiteral("zoom"), QStringLiteral("IMGGET"), 0).toInt();
    p.bAi = settings->value(QStringLiteral("ai"), QStringLiteral("IMGGET"), QStringLiteral("0")).toString()
        == QLatin1String("1");
    p.strGliT = settings->value(QStringLiteral("GLI"), QStringLiteral("IMGGET"), QStringLiteral("0")).toString();
    if (!p.lstGli.isEmpty() && !p.lstGli.contains(p.strGliT))
        p.strGliT = p.lstGli.first();
    if (m_link.commandThread())
        m_link.commandThread()->setImageParams(p);
}

bool VXDeviceImages::getImage(QByteArray &imgData, QByteArray &extData, QPixmap *pixmap, bool trigger)
{
    if (!m_link.connector())
        return false;
    if (!m_imageReady.exchange(false)) {
        qCDebug(lcDevice) << "VXDeviceCommand::getImage...Lost.....";
        return false;
    }
    const ImageRequestParams p = m_imageParams;
    QString command, body;
    const auto trf = [&p](const QString &t) { return QStringLiteral("%1T%2R%3F").arg(t, p.strR, p.strF); };
    if (trigger) {
        command = QStringLiteral("IMGTGT");
        body = trf(p.strTgtT);
    } else if (p.bGliSupported && p.bAi) {
        command = QStringLiteral("IMGGLI");
        body = trf(p.strGliT);
    } else if (p.strT == QLatin1String("255")) {
        command = QStringLiteral("IMGBGT");
        body = QStringLiteral("%1F").arg(p.strF);
    } else {
        command = QStringLiteral("IMGGET");
        body = trf(p.strT);
    }
    if (p.strF == QLatin1String("2") && !p.strQ.isEmpty())
        body += QStringLiteral("%1Q").arg(p.strQ);
    if (!p.bAi && p.strT == QLatin1String("3") && !p.strI.isEmpty())
        body += QStringLiteral("%1I").arg(p.strI);
    const QByteArray frame = VXMakeDataStreamCmd((QLatin1Char('@') + command + body).toUtf8(), DataProtocolShort, true);
    QPointer<VXDeviceConnector> connector = m_link.connector();
    QPointer<QObject> self(m_link.life());
    QByteArray reply;
    const bool ok = connector->sendBinary(frame, reply, nullptr, 60000);
    if (!self)
        return false;
    if (!connector) {
        m_imageReady = true;
        return false;
    }
    imgData.clear();
    extData.clear();
    if (ok) {
        QString sentCmd;
        QByteArray params;
        VXCheckDataStreamCmd(frame, sentCmd, params);
        QByteArray ext;
        if (VXGetDataStreamExtendData(reply, command.toLatin1(), params, ext, imgData))
            extData = command.toLatin1() + params + '#' + ext;
    }
    QByteArray file;
    prepareImageData(imgData, extData, file);
    imgData = file;
    if (pixmap)
        pixmap->loadFromData(file);
    m_imageReady = true;
    return ok;
}

namespace {
// Bytes of one raw frame of that size: grey, or YUV420 with its half-size chroma planes.
qint64 frameBytes(qint64 width, qint64 height, bool yuv)
{
    return yuv ? width * ((height / 2) * 3) : width * height;
}
} // namespace

void VXDeviceImages::sizeFromReply(const QByteArray &header, qint64 dataSize, bool yuv, int &width, int &height)
{
    // Without a known size (no IMGGWH) or with one the data does not fit, the sizes an answer
    // carries in its header ("640W480H|320W240H|...") are tried: the one the data fills exactly.
    if (width > 0 && height > 0 && frameBytes(width, height, yuv) == dataSize)
        return;
    static const QRegularExpression size(QStringLiteral("(\\d{1,5})W(\\d{1,5})H"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto it = size.globalMatch(QString::fromLatin1(header));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
        if (w > 0 && h > 0 && frameBytes(w, h, yuv) == dataSize) {
            width = w;
            height = h;
            return;
        }
    }
}

bool VXDeviceImages::prepareImageData(const QByteArray &imgData, const QByteArray &extData, QByteArray &out)
{
    QByteArray command, params, ext;
    const int hash = extData.indexOf('#');
    if (hash >= 0) {
        command = extData.left(6);
        params = extData.mid(6, hash - 6);
        ext = extData.mid(hash + 1);
    }
    const VXSplit request(QString::fromLatin1(params));
    if (request.value(QStringLiteral("F")) != QLatin1String("0")) {
        out.append(imgData);
        return true;
    }
    int width = 0, height = 0;
    QString format;
    // Called from the command thread too: the model's members are read on its own thread.
    m_link.onModelThread([&] {
        width = m_imageParams.nWidth;
        height = m_imageParams.nHeight;
        format = m_values.getThirdValueString(QStringLiteral("IMGFMT"));
    });
    if (command == "IMGBGT") {
        const VXSplit size(QString::fromLatin1(ext));
        size.toInt(QStringLiteral("W"), width);
        size.toInt(QStringLiteral("H"), height);
    } else {
        const QString r = request.value(QStringLiteral("R"));
        if (r == QLatin1String("1")) {
            width /= 2;
            height /= 2;
        } else if (r == QLatin1String("2")) {
            width /= 4;
            height /= 4;
        }
    }
    int number = 0;
    if (format.isEmpty() || format == QLatin1String("MONO") || format == QLatin1String("0"))
        number = 0;
    else if (format == QLatin1String("YUV420") || format == QLatin1String("1"))
        number = 1;
    else
        number = format.trimmed().toInt();
    sizeFromReply(ext, imgData.size(), number == 1, width, height);
    if (number == 1) {
        const int rows = (height / 2) * 3;
        // A short frame would be read past its end.
        if (width > 0 && rows > 0 && qint64(imgData.size()) >= qint64(width) * rows)
            yuv420ToBmp(imgData, width, rows, out);
        return true;
    }
    if (width <= 0 || height <= 0 || imgData.isEmpty() || qint64(width) * height != imgData.size())
        return true;
    // Each call builds its own bitmap: the command thread and pages may convert at once.
    const qint64 stride = bmpStride(width, 8);
    QByteArray bmp;
    if (!appendGray8BmpHeader(width, height, imgData.size(), bmp, 8))
        return true;
    const int headerSize = bmp.size();
    bmp.resize(int(headerSize + stride * height));
    char *pixels = bmp.data() + headerSize;
    for (int row = 0; row < height; ++row) {
        char *dst = pixels + stride * row;
        std::memcpy(dst, imgData.constData() + qint64(height - 1 - row) * width, size_t(width));
        std::memset(dst + width, 0, size_t(stride - width));
    }
    out.append(bmp);
    return true;
}

void VXDeviceImages::requestTriggerImage()
{
    if (m_caps.isSupportGetImage() && m_link.commandThread())
        m_link.commandThread()->requestImage(true, false);
}

bool VXDeviceImages::fetchJgtImage()
{
    VXDeviceCommandThread *thread = m_link.commandThread();
    return m_caps.isSupportGetImage() && thread && thread->fetchImage(false, false, true);
}

bool VXDeviceImages::fetchImage(bool trigger, bool bgt, bool jgt)
{
    VXDeviceCommandThread *thread = m_link.commandThread();
    return m_caps.isSupportGetImage() && thread && thread->fetchImage(trigger, bgt, jgt);
}

void VXDeviceImages::adjustCodeAreaRanges()
{
    if (!m_values.isCmdSupported(QStringLiteral("AMLQRY")))
        return;
    const VXSplit origin(m_values.getValueString(QStringLiteral("AMLQRY")));
    int x = 0, y = 0;
    origin.toInt(QStringLiteral("W"), x);
    origin.toInt(QStringLiteral("H"), y);
    const VXSplit adjust(m_values.getValueString(QStringLiteral("AMLADJ")));
    int v = 0;
    if (adjust.toInt(QStringLiteral("T"), v))
        y -= v;
    else if (adjust.toInt(QStringLiteral("B"), v))
        y += v;
    if (adjust.toInt(QStringLiteral("L"), v))
        x -= v;
    else if (adjust.toInt(QStringLiteral("R"), v))
        x += v;
    m_refX = x;
    m_refY = y;
    static const char *const cmds[4] = {"CADATP", "CADABT", "CADALF", "CADARG"};
    const int w = m_imageParams.nWidth, h = m_imageParams.nHeight;
    const int limits[4] = {y, h - y, x, w - x};
    for (int i = 0; i < 4; ++i) {
        // The device's first answer stays the base: later rewrites start from its minimum.
        if (m_rangeCache[i].isEmpty())
            m_rangeCache[i] = m_values.getOriginalValue(QLatin1String(cmds[i]));
        QStringList parts = QString::fromUtf8(m_rangeCache[i]).split(QLatin1Char('-'));
        if (parts.size() != 2)
            continue;
        parts[1] = QString::number(qMax(0, limits[i]));
        m_values.range().update(QLatin1String(cmds[i]),
                                        toDeviceBytes(parts.join(QLatin1Char('-'))) + char(0x06));
    }
}
