#pragma once

#include "idatastreamreadwrite.h"

#include <vxds.h>
#include <vxdsfirmware.h>

#include <memory>

// COM ports and the maker's USB, HID-POS and virtual-COM devices, over a stream of the
// transport library. The only place the kit calls that library.
class VXDEVICEKIT_INTERNAL VXSerialPortAdaptor : public IDataStreamReadWrite
{
    Q_OBJECT
public:
    static constexpr int kReadBufferSize = 1048576;

    explicit VXSerialPortAdaptor(QObject *parent = nullptr);
    ~VXSerialPortAdaptor() override;

    bool openCom(const SerialSettings &settings, int *error);
    bool openUsb(const DeviceEntry &entry, int option, int *error);

    bool write(const QByteArray &data) override;
    unsigned read_data(char *destination, int length, unsigned timeoutMs) override;
    int read_ex(QByteArray &output, int maxLength, unsigned firstTimeoutMs,
                unsigned nextTimeoutMs, unsigned *error) override;
    int read_until(QByteArray &output, unsigned firstTimeoutMs, unsigned nextTimeoutMs,
                   const char *terminator, int terminatorLength, unsigned *error) override;
    bool close() override;
    bool isOpen() override;
    bool open() override;
    bool updateFirmware(const QString &path, UpdateStatus *state, int option,
                        int *error) override;
    int clean(int timeoutMs) override;
    bool wakeRead() override;
    bool holdWake() override;
    void releaseWake() override;

    vxds_handle stream() const { return m_stream; }

    static unsigned libraryVersion();
    // Enumeration and detection of the transport library, for the discovery thread.
    static int enumSerialPorts(SerialSettings *ports, int capacity);
    static int detectSerialSettings(SerialSettings *ports, int count, int answerMs);
    static int enumUsbDevices(DeviceEntry *entries, int capacity, int ownKinds, int group1Kinds,
                              int group5Kinds, const UsbIdentity *extra, int extraCount,
                              int otherKinds);
    // Firmware package descriptions: the header record, and (product model, hardware name,
    // version) as the package kind has them.
    static bool readPackageHeader(const QString &path, KernelInfo &info);
    static bool readPackageInfo(const QString &path, QString &productModel, QString &hardwareName,
                                QString &version);
    // Node of the USB device behind a COM number; empty when none.
    static QString usbSerialPath(int comNumber);
    // Node a COM number opens on (the USB tty, a table or environment entry, ttyS), so a
    // removal notice for that node finds the reader; empty when the port does not exist.
    static QString serialNodePath(int comNumber);
    // Node the transport's port table gives a COM number; empty when the port is gone.
    static QString portTableNode(int comNumber);

private:
    bool openStream(bool usb, int option, int *error);
    void dropStream();

    vxds_handle m_stream = nullptr;
    std::unique_ptr<char[]> m_readBuffer;
    SerialSettings m_settings{};
    DeviceEntry m_entry{};
    bool m_lastOpenUsb = false;
};
