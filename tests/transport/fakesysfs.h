#pragma once
// A sysfs tree made by a test: USB devices with interfaces and nodes, and tty classes, laid
// out as the kernel does (interfaces nested in their device, bus and class folders linking
// into devices/).
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

namespace vxtest {

class FakeSysfs
{
public:
    QString root() const { return m_dir.path(); }

    // One USB device; returns its sysfs name ("1-<n>").
    QString addDevice(quint16 vendor, quint16 product, int interfaces, const QString &serial = {})
    {
        const QString name = QStringLiteral("1-%1").arg(++m_devices);
        const QString dir = "devices/usb1/" + name;
        mkdir(dir);
        write(dir + "/idVendor", QString::asprintf("%04x", vendor));
        write(dir + "/idProduct", QString::asprintf("%04x", product));
        write(dir + "/bNumInterfaces", QString::asprintf("%2d", interfaces));
        if (!serial.isEmpty())
            write(dir + "/serial", serial);
        link("../../../" + dir, "bus/usb/devices/" + name);
        return name;
    }

    // An interface of a device with its node: "hidrawN", "ttyACMN" or "ttyUSBN".
    QString addInterface(const QString &device, int number, const QString &node,
                         const QString &driver = {})
    {
        const QString name = QStringLiteral("%1:1.%2").arg(device).arg(number);
        const QString dir = "devices/usb1/" + device + "/" + name;
        mkdir(dir);
        write(dir + "/bInterfaceNumber", QString::asprintf("%02x", number));
        if (node.startsWith("hidraw"))
            mkdir(dir + "/0003:0000:0000.0001/hidraw/" + node);
        else if (node.startsWith("ttyUSB"))
            mkdir(dir + "/" + node + "/tty/" + node);
        else
            mkdir(dir + "/tty/" + node);
        const QString drv = driver.isEmpty() ? (node.startsWith("hidraw") ? "usbhid" : "cdc_acm")
                                             : driver;
        mkdir("bus/usb/drivers/" + drv);
        link("../../../../bus/usb/drivers/" + drv, dir + "/driver");
        link("../../../" + dir, "bus/usb/devices/" + name);
        if (!node.startsWith("hidraw")) {
            // the tty's device is the interface (ttyACM) or the usb-serial port (ttyUSB)
            mkdir("class/tty/" + node);
            const QString device_dir = node.startsWith("ttyUSB") ? dir + "/" + node : dir;
            if (node.startsWith("ttyUSB"))
                link("../../../../../bus/usb/drivers/" + drv, device_dir + "/driver");
            link("../../../" + device_dir, "class/tty/" + node + "/device");
        }
        return name;
    }

    // A tty that is no USB device: "ttyS0" with driver "serial8250" and its UART type.
    void addTty(const QString &node, const QString &driver, int uartType = 4)
    {
        const QString dev = "devices/platform/" + node;
        mkdir(dev);
        mkdir("bus/platform/drivers/" + driver);
        link("../../../bus/platform/drivers/" + driver, dev + "/driver");
        mkdir("class/tty/" + node);
        write("class/tty/" + node + "/type", QString::number(uartType));
        link("../../../" + dev, "class/tty/" + node + "/device");
    }

    void write(const QString &rel, const QString &text)
    {
        QFile f(m_dir.filePath(rel));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8() + "\n");
    }
    void remove(const QString &rel) { QFile::remove(m_dir.filePath(rel)); }

private:
    void mkdir(const QString &rel) { QDir(m_dir.path()).mkpath(rel); }
    void link(const QString &target, const QString &rel)
    {
        const QString at = m_dir.filePath(rel);
        QDir().mkpath(QFileInfo(at).path());
        ::symlink(target.toUtf8().constData(), at.toUtf8().constData());
    }

    QTemporaryDir m_dir;
    int m_devices = 0;
};

} // namespace vxtest
