#include "statisticspassword.h"

#include "vxsettings.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QCryptographicHash>

using VXText::tr_;

namespace StatisticsPassword {

QString hash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString defaultPassword()
{
    return VXSettings::instance()
        ->value(QStringLiteral("defaultPassword"), QStringLiteral("statistics"), QStringLiteral("tobrek"))
        .toString();
}

QString expectedHash()
{
    const QString stored = VXSettings::instance()->value(QStringLiteral("Statistics"), QStringLiteral("Pwd")).toString();
    return stored.isEmpty() ? hash(defaultPassword()) : stored;
}

void storeHash(const QString &h)
{
    VXSettings::instance()->setValue(QStringLiteral("Statistics"), h, QStringLiteral("Pwd"));
}

bool isLocked()
{
    return VXSettings::instance()->value(QStringLiteral("Statistics"), QStringLiteral("Lock")).toString()
        == QLatin1String("1");
}

void setLocked(bool locked)
{
    VXSettings::instance()->setValue(QStringLiteral("Statistics"), locked ? QStringLiteral("1") : QStringLiteral("0"),
                                     QStringLiteral("Lock"));
}

void showMessage(const char *key)
{
    WMessageBox::showMessage(tr_("#IDS_Tips"), tr_(key), QStringLiteral("#IDS_MessageBox_OK"), 350);
}

} // namespace StatisticsPassword
