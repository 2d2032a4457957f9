#include "vxserialportadaptor.h"

#include <cstring>

#include <QDebug>
#include <QFileInfo>

#include "private/vxlogging_p.h"
#include "vxdsfirmware.h"

namespace {

// Time-outs travel as unsigned values; the library's -2 (its own inter-chunk default)
// comes back out of the conversion unchanged.
int toLibraryTimeout(unsigned ms)
{
    return static_cast<int>(ms);
}

} // namespace

VXSerialPortAdaptor::VXSerialPortAdaptor(QObject *parent)
    : IDataStreamReadWrite(parent), m_readBuffer(new char[kReadBufferSize]())
{
    m_kind = KindSerial;
    m_frameSize = 512;
}

VXSerialPortAdaptor::~VXSerialPortAdaptor()
{
    dropStream();
}

void VXSerialPortAdaptor::dropStream()
{
    if (!m_stream)
        return;
    vxds_close(m_stream);
    vxds_destory(m_stream);
    m_stream = nullptr;
}

bool VXSerialPortAdaptor::openStream(bool usb, int option, int *error)
{
    dropStream();
    m_stream = vxds_create();
    if (!m_stream)
        return false;
    const int ok = usb ? vxds_open_usb(m_stream, &m_entry, option, error)
                       : vxds_open_com(m_stream, &m_settings, error);
    if (!ok) {
        dropStream();
        return false;
    }
    return true;
}

bool VXSerialPortAdaptor::openCom(const SerialSettings &settings, int *error)
{
    // The record is kept even when the open fails, so a later open() retries it.
    m_settings = settings;
    m_lastOpenUsb = false;
    return openStream(false, 0, error);
}

bool VXSerialPortAdaptor::openUsb(const DeviceEntry &entry, int option, int *error)
{
    m_entry = entry;
    m_lastOpenUsb = true;
    return openStream(true, option, error);
}

bool VXSerialPortAdaptor::open()
{
    int error = 0;
    return openStream(m_lastOpenUsb, 3, &error);
}

bool VXSerialPortAdaptor::write(const QByteArray &data)
{
    if (!m_stream)
        return false;
    return vxds_write(m_stream, data.constData(), data.size()) != 0;
}

unsigned VXSerialPortAdaptor::read_data(char *destination, int length, unsigned timeoutMs)
{
    if (!m_stream)
        return 0;
    int error = 0;
    const int n = vxds_read_ex(m_stream, destination, length, toLibraryTimeout(timeoutMs), -2,
                               &error);
    return n > 0 ? unsigned(n) : 0u;
}

int VXSerialPortAdaptor::read_ex(QByteArray &output, int maxLength, unsigned firstTimeoutMs,
                                 unsigned nextTimeoutMs, unsigned *error)
{
    if (!m_stream)
        return 0;
    if (maxLength < 1 || maxLength >= kReadBufferSize)
        maxLength = kReadBufferSize;
    const int n = vxds_read_ex(m_stream, m_readBuffer.get(), maxLength,
                               toLibraryTimeout(firstTimeoutMs), toLibraryTimeout(nextTimeoutMs),
                               reinterpret_cast<int *>(error));
    if (n > 0)
        output.append(m_readBuffer.get(), n);
    return n;
}

int VXSerialPortAdaptor::read_until(QByteArray &output, unsigned firstTimeoutMs,
                                    unsigned nextTimeoutMs, const char *terminator,
                                    int terminatorLength, unsigned *error)
{
    if (!m_stream)
        return 0;
    // No clearing of the buffer: the count says how much of it is valid.
    const int n = vxds_read_until(m_stream, m_readBuffer.get(), kReadBufferSize,
                                  toLibraryTimeout(firstTimeoutMs),
                                  toLibraryTimeout(nextTimeoutMs), terminator, terminatorLength,
                                  reinterpret_cast<int *>(error));
    if (n > 0)
        output.append(m_readBuffer.get(), n);
    return n;
}

bool VXSerialPortAdaptor::close()
{
    // Also after the device went away: a stream left behind would hold its read thread.
    dropStream();
    return true;
}

bool VXSerialPortAdaptor::isOpen()
{
    return m_stream && vxds_is_open(m_stream);
}

bool VXSerialPortAdaptor::updateFirmware(const QString &path, UpdateStatus *state, int option,
                                         int *error)
{
    // The transport library checks the reader (option 1), sends every kind of image and
    // reports its own code, which the kit passes on as 200 + code.
    int code = 0;
    const bool ok = m_stream
        && vxds_update_firmware_file_1(m_stream, reinterpret_cast<const char16_t *>(path.utf16()),
                                       option, VXDS_MASK_ALL, state, nullptr, &code)
            == 1;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!ok && option == 1 && (suffix == "pak" || suffix == "pk2"))
        qCDebug(lcDeviceKit) << "VXSerialPortAdaptor::updateFirmware..." << ".pak/.pk2 cannot be pre-checked";
    if (error)
        *error = ok ? 0 : 200 + (m_stream ? code : 0);
    return ok;
}

int VXSerialPortAdaptor::clean(int timeoutMs)
{
    if (!m_stream)
        return 0;
    return vxds_clean(m_stream, timeoutMs);
}

bool VXSerialPortAdaptor::wakeRead()
{
    return m_stream && vxds_wake_read(m_stream) != 0;
}

bool VXSerialPortAdaptor::holdWake()
{
    return m_stream && vxds_hold_wake(m_stream, 1) != 0;
}

void VXSerialPortAdaptor::releaseWake()
{
    if (m_stream)
        vxds_hold_wake(m_stream, 0);
}

unsigned VXSerialPortAdaptor::libraryVersion()
{
    return vxds_get_lib_version();
}

int VXSerialPortAdaptor::enumSerialPorts(SerialSettings *ports, int capacity)
{
    return vxds_enum_serial_ports(ports, capacity);
}

int VXSerialPortAdaptor::detectSerialSettings(SerialSettings *ports, int count, int answerMs)
{
    return vxds_detect_serial_settings(ports, count, answerMs);
}

int VXSerialPortAdaptor::enumUsbDevices(DeviceEntry *entries, int capacity, int ownKinds,
                                        int group1Kinds, int group5Kinds,
                                        const UsbIdentity *extra, int extraCount, int otherKinds)
{
    return vxds_enum_usb_device_ex(entries, capacity, ownKinds, group1Kinds, group5Kinds, extra,
                                   extraCount, otherKinds);
}

QString VXSerialPortAdaptor::usbSerialPath(int comNumber)
{
    VXDS_CHAR16 path[256] = {};
    if (vxds_get_usbser_path(comNumber, path) <= 0)
        return QString();
    int n = 0;
    while (n < 255 && path[n])
        ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(path), n);
}

QString VXSerialPortAdaptor::serialNodePath(int comNumber)
{
    const QString usb = usbSerialPath(comNumber);
    if (!usb.isEmpty())
        return usb;
    return portTableNode(comNumber);
}

QString VXSerialPortAdaptor::portTableNode(int comNumber)
{
    DeviceEntry entry;
    if (vxds_get_port_info_from_reg(&entry, comNumber, nullptr) <= 0)
        return QString();
    int n = 0;
    const int max = int(sizeof entry.path / sizeof entry.path[0]);
    while (n < max && entry.path[n])
        ++n;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(entry.path), n);
}

bool VXSerialPortAdaptor::readPackageHeader(const QString &path, KernelInfo &info)
{
    const std::u16string wide = path.toStdU16String();
    int error = 0;
    return vxds_get_kernel_info(wide.c_str(), &info, &error) != 0;
}

bool VXSerialPortAdaptor::readPackageInfo(const QString &path, QString &productModel,
                                          QString &hardwareName, QString &version)
{
    KernelInfo info;
    std::memset(&info, 0, sizeof info);
    if (!readPackageHeader(path, info))
        return false;
    const auto text = [](const char *field, size_t size) {
        return QString::fromLatin1(field, int(qstrnlen(field, uint(size))));
    };
    const QString name = text(info.hardwareName, sizeof info.hardwareName);
    switch (info.kind) {
    case VXDS_PKG_PAK:
        productModel = name;
        hardwareName = name;
        version = text(info.u.pak.firmwareVersion, sizeof info.u.pak.firmwareVersion);
        return true;
    case VXDS_PKG_BIN:
        productModel = text(info.u.bin.productInfo, sizeof info.u.bin.productInfo);
        version = text(info.u.bin.version, sizeof info.u.bin.version);
        break;
    case VXDS_PKG_NFP:
        productModel = name;
        version = text(info.u.nfp.version, sizeof info.u.nfp.version);
        break;
    case VXDS_PKG_EFP:
        productModel = text(info.u.efp.productMod, sizeof info.u.efp.productMod);
        version = text(info.u.efp.version, sizeof info.u.efp.version);
        break;
    case VXDS_PKG_EFPX:
        productModel = text(info.u.efpx.productMod, sizeof info.u.efpx.productMod);
        version = text(info.u.efpx.version, sizeof info.u.efpx.version);
        break;
    default:
        return false;
    }
    hardwareName = name;
    if (productModel.isEmpty() && !hardwareName.isEmpty())
        productModel = hardwareName;
    return true;
}
