#include "vxdeviceconnector.h"
#include "vxtr.h"

using VXText::tr_;


namespace {
struct InfoLine
{
    const char *key;
    const char *label;
    bool nonEmpty;
};

const InfoLine kMainLines[] = {
    {"Product Name", "Product Name:", false},
    {"Firmware Version", "Firmware Version:", false},
    {"Decoder Version", "Decoder Version:", true},
    {"Hardware Version", "Hardware Version:", false},
    {"Serial Number", "Serial Number:", false},
    {"OEM Serial Number", "OEM Serial Number:", false},
    {"Manufacturing Date", "Manufacturing Date:", false},
    {"Kernel Version", "Kernel Version:", false},
    {"kernel Version", "Kernel Version:", false},
    {"Recovery Version", "Recovery Version:", false},
    {"LightBoard Version", "LightBoard Version:", true},
    {"Bluetooth Module Firmware Version", "Bluetooth Module Firmware Version:", true},
    {"AIBD Version", "AIBD Version:", true},
    {"AIBD Model Version", "AIBD Model Version:", true},
    {"FPGABoard Version", "FPGABoard Version:", true},
    {"Ip Address", "IP:", false},
    {"MAC Address", "MAC:", false},
    {"ZQI Version", "ZQI Version:", true},
    {"ZqKit Version", "ZqKit Version:", true},
};

const InfoLine kBaseLines[] = {
    {"Base Product Name", "Product Name:", true},
    {"Base Serial Number", "Serial Number:", false},
    {"Base Firmware Version", "Firmware Version:", false},
    {"Base Hardware Version", "Hardware Version:", false},
    {"Base OEM Serial Number", "OEM Serial Number:", true},
    {"Base Manufacturing Date", "Manufacturing Date:", false},
    {"Base kernel Version", "Kernel Version:", false},
    {"Base Recovery Version", "Recovery Version:", false},
    {"Base Bt Version", "Bluetooth Module Firmware Version:", true},
};

const char *const kLabelTranslations[][2] = {
    {"#IDS_ProductStatus", "Product Status"},
    {"#IDS_ProductOffline", "offline"},
    {"#IDS_BTFirmwareVersion", "BT Firmware Version"},
    {"#IDS_ProductName", "Product Name"},
    {"#IDS_BTFirmwareVersion", "Bluetooth Module Firmware Version"},
    {"#IDS_FirmwareVersion", "Firmware Version"},
    {"#IDS_DecodeVersion", "Decoder Version"},
    {"#IDS_DecodeVersion", "Decode Version"},
    {"#IDS_uIMGVer", "uIMG Ver"},
    {"#IDS_HardwareVersion", "Hardware Version"},
    {"#IDS_SerialNumber", "Serial Number"},
    {"#IDS_ManufacturingDate", "Manufacturing Date"},
    {"#IDS_KernelVersion", "Kernel Version"},
    {"#IDS_KernelVersion", "kernel Version"},
    {"#IDS_LightBoardVersion", "LightBoard Version"},
    {"#IDS_FPGABoardVersion", "FPGABoard Version"},
    {"#IDS_AIBDVersion", "AIBD Version"},
    {"#IDS_AIBDModelVersion", "AIBD Model Version"},
    {"#IDS_OCRVersion", "OCR Version"},
    {"#IDS_OCRModelVersion", "OCR Model Version"},
    {"#IDS_ZQIVersion", "ZQI Version"},
    {"#IDS_ZqKitVersion", "ZqKit Version"},
    {"#IDS_DigimarcVersion", "Digimarc Version"},
    {"#IDS_RecoveryVersion", "Recovery Version"},
};

void appendLines(QString &text, const VXDeviceInfoMap &info, const InfoLine *lines, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString key = QLatin1String(lines[i].key);
        QString value;
        if (!VXDeviceConnector::lookupInfo(info, key, value))
            continue;
        if (lines[i].nonEmpty && value.isEmpty())
            continue;
        text += QLatin1String(lines[i].label) + value + QLatin1String("\r\n");
    }
}

// A reader's own system text may end its lines with a bare LF, or its last line with none:
// every line ends in CR LF, so a line added after it stays a line of its own.
QString endedLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QStringLiteral("\r\n");
    return text;
}

QString translateLabel(QString label)
{
    for (const auto &row : kLabelTranslations)
        label.replace(QLatin1String(row[1]), tr_(row[0]));
    return label;
}
} // namespace

bool VXDeviceConnector::lookupInfo(const VXDeviceInfoMap &info, const QString &key, QString &value)
{
    auto it = info.constFind(key);
    if (it == info.cend())
        return false;
    value = it.value();
    return true;
}

// Only the label before a line's first ":" is translated: device values stay as reported.
void VXDeviceConnector::translateInfoLabels(QString &text)
{
    if (text.isEmpty())
        return;
    const QString offlineLine = QStringLiteral("Product Status:offline");
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        if (line == offlineLine) {
            line = tr_("#IDS_ProductStatus") + QLatin1Char(':')
                + tr_("#IDS_ProductOffline");
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        line = translateLabel(line.left(colon)) + line.mid(colon);
    }
    text = lines.join(QStringLiteral("\r\n"));
}

QString VXDeviceConnector::deviceInfoText() const
{
    QString text;
    const bool hasType = m_info.contains(QStringLiteral("Device Type"));
    if (!hasType && !m_info.contains(QStringLiteral("ManuallyAddIPDevice"))) {
        if (!m_info.value(QStringLiteral("Online")).isEmpty())
            text += QStringLiteral("Product Status:offline\r\n");
        appendLines(text, m_info, kMainLines, int(std::size(kMainLines)));
        if (m_info.contains(QStringLiteral("Gun Product Name")))
            appendLines(text, m_info, kBaseLines, int(std::size(kBaseLines)));
        translateInfoLabels(text);
        return text;
    }
    text = endedLines(m_info.value(QStringLiteral("AllInfos")));
    if (!hasType) {
        QString ip;
        if (lookupInfo(m_info, QStringLiteral("Ip Address"), ip))
            text += QStringLiteral("IP:") + ip + QLatin1String("\r\n");
        translateInfoLabels(text);
        return text;
    }
    translateInfoLabels(text);
    QString com;
    if (lookupInfo(m_info, QStringLiteral("COM"), com)) {
        // The label's own colon is the language's (full width in Chinese); the line's is ":",
        // where the readers of this text split label from value.
        QString label = tr_("#IDS_COMPort").trimmed();
        while (label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A)))
            label.chop(1);
        text += label + QLatin1Char(':') + com + QLatin1String("\r\n");
    }
    return text;
}
