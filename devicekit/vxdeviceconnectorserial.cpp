// Opening a connector on a COM port or a USB device entry.

#include "vxdeviceconnectorprivate.h"

#include "vxdevicekitlog.h"
#include "vxserialportadaptor.h"

bool VXDeviceConnectorPrivate::openDevice(const SerialSettings &settings, int *error)
{
    bool ok = false;
    if (beginOpen(IDataStreamReadWrite::KindSerial)) {
        if (!m_serial)
            m_serial = new SerialSettings;
        *m_serial = settings;
        auto *adaptor = static_cast<VXSerialPortAdaptor *>(m_adaptor);
        if (!adaptor) {
            adaptor = new VXSerialPortAdaptor(this);
            m_adaptor = adaptor;
        }
        ok = adaptor->openCom(settings, error);
    }
    if (ok)
        startThread();
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::openDevice"
                  << (ok ? "success!" : "fail!") << "COM" << settings.port;
    return ok;
}

bool VXDeviceConnectorPrivate::openDevice(const DeviceEntry &entry, int option, int *error)
{
    bool ok = false;
    if (beginOpen(IDataStreamReadWrite::KindSerial)) {
        if (!m_entry)
            m_entry = new DeviceEntry;
        *m_entry = entry;
        auto *adaptor = static_cast<VXSerialPortAdaptor *>(m_adaptor);
        if (!adaptor) {
            adaptor = new VXSerialPortAdaptor(this);
            m_adaptor = adaptor;
        }
        ok = adaptor->openUsb(entry, option, error);
    }
    if (ok)
        startThread();
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::openDevice"
                  << (ok ? "success!" : "fail!") << static_cast<const void *>(&entry);
    return ok;
}

void VXDeviceConnectorPrivate::freeRecords()
{
    delete m_entry;
    m_entry = nullptr;
    delete m_serial;
    m_serial = nullptr;
}
