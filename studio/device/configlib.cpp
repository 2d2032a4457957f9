#include "configlib.h"

#include "vxdevicecommand.h"

ConfigLib::ConfigLib(VXDeviceCommand *model, QObject *parent) : QObject(parent), m_model(model) {}

bool ConfigLib::parseBlock(const QByteArray &) // seam
{
    return false;
}

QString ConfigLib::blockText() const // seam
{
    return QString();
}

bool ConfigLib::isEnabled() const // seam
{
    return false;
}

bool ConfigLib::hasKey(const QString &) const // seam
{
    return false;
}

bool ConfigLib::getValue(const QString &, QVariant &) const // seam
{
    return false;
}

QVariant ConfigLib::getLoadedValue(const QString &) const // seam
{
    return QVariant();
}

bool ConfigLib::setValue(const QString &, const QVariant &) // seam
{
    return false;
}

bool ConfigLib::differsFromDevice() const // seam
{
    return false;
}

bool ConfigLib::makeMpcaddEntry(ChangedCmdInfo &) const // seam
{
    return false;
}
