// Image requests and code areas.
#include "vxdevicecommand.h"

#include "vxdevicecommandthread.h"
#include "vxsplit.h"

void VXDeviceCommand::readImageSize()
{
    if (!isCmdSupported(QStringLiteral("IMGGWH")))
        return;
    const VXSplit split(getOriginalValueString(QStringLiteral("IMGGWH")), false);
    split.toInt(QStringLiteral("W"), m_imageParams.nWidth);
    split.toInt(QStringLiteral("H"), m_imageParams.nHeight);
}

void VXDeviceCommand::loadImageParams() // seam
{
}

bool VXDeviceCommand::getImage(QByteArray &, QByteArray &, QPixmap *, bool) // seam
{
    return false;
}

bool VXDeviceCommand::prepareImageData(const QByteArray &, const QByteArray &, QByteArray &) // seam
{
    return false;
}

void VXDeviceCommand::requestTriggerImage()
{
    if (isSupportGetImage() && m_thread)
        m_thread->requestImage(true, false);
}

bool VXDeviceCommand::fetchJgtImage()
{
    return isSupportGetImage() && m_thread && m_thread->fetchImage(false, false, true);
}

bool VXDeviceCommand::fetchImage(bool trigger, bool bgt, bool jgt)
{
    return isSupportGetImage() && m_thread && m_thread->fetchImage(trigger, bgt, jgt);
}

void VXDeviceCommand::adjustCodeAreaRanges() // seam
{
}
