#include "vxbarcodeconsumerthread.h"

#include "vxdeviceconnector.h"

bool BarcodeParse::passesFilter(const QList<QByteArray> &filters, const QByteArray &data)
{
    for (const QByteArray &f : filters) {
        if (!f.isEmpty() && data.contains(f))
            return false;
    }
    return true;
}

void BarcodeParse::setConfigLibName(int id, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_libNames.insert(id, name);
}

void BarcodeParse::setConfigLibNames(const QMap<int, QString> &names, bool replace)
{
    QMutexLocker lock(&m_mutex);
    if (replace)
        m_libNames = names;
    else
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_libNames.insert(it.key(), it.value());
}

void BarcodeParse::setOwner(const QString &sn, const QString &ip, const QString &mac)
{
    QMutexLocker lock(&m_mutex);
    m_sn = sn;
    m_ip = ip;
    m_mac = mac;
}

void BarcodeParse::setFilterList(const QList<QByteArray> &filters)
{
    QMutexLocker lock(&m_mutex);
    m_filters = filters;
}

VXBarcodeConsumerThread::VXBarcodeConsumerThread(VXDeviceConnector *connector)
    : m_connector(connector)
{
    qRegisterMetaType<QList<STRUCT_TAG_INFO>>("QList<STRUCT_TAG_INFO>");
    qRegisterMetaType<QList<STRUCT_BARCODE_INFO>>("QList<STRUCT_BARCODE_INFO>");
    qRegisterMetaType<QList<STRU_TEST_RESULT_INFO>>("QList<STRU_TEST_RESULT_INFO>");
}

VXBarcodeConsumerThread::~VXBarcodeConsumerThread()
{
    stopRequested = true;
    wait();
}

bool VXBarcodeConsumerThread::pushData(const char *, int) // seam
{
    return false;
}

QList<QByteArray> VXBarcodeConsumerThread::readFilterList() const // seam
{
    return {};
}

void VXBarcodeConsumerThread::run() // seam
{
}
