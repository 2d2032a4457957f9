#include "devicecodec.h"

#include <QTextCodec>

QTextCodec *deviceCodec()
{
    static QTextCodec *const codec = [] {
        QTextCodec *c = QTextCodec::codecForName("GBK");
        return c ? c : QTextCodec::codecForName("UTF-8");
    }();
    return codec;
}

QByteArray toDeviceBytes(const QString &text)
{
    return deviceCodec()->fromUnicode(text);
}

QString fromDeviceBytes(const QByteArray &bytes)
{
    return deviceCodec()->toUnicode(bytes);
}

bool isSafeCommandValue(const QByteArray &value)
{
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ';' || c == ',')
            return false;
    }
    return true;
}
