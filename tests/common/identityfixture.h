/*
 * Builds a JSON command table from a set of switches and writes it to the caller's path. Queries
 * whose switch is off are simply absent from the table. The returned path can serve as the table
 * argument of FakeReader::start.
 */
#pragma once

// Answer tables of fakereader.py for device identification: a reader that answers the
// system, base and network queries as chosen.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

struct IdentityAnswers
{
    bool system = true;
    bool base = false;
    bool network = true;
    // Matters only while network is true: NETGIP is left out and the other three network queries
    // stay.
    bool networkOneNak = false;
    bool zqi = false;
    bool rfid = false;
    QString product = QStringLiteral("FX9");
    QString serial = QStringLiteral("SN9");
    bool withSerial = true;
    QJsonObject settings; // further commands of the table (name -> {"value", "min", "max"})
};

inline QString writeIdentityTable(const QString &path, const IdentityAnswers &a)
{
    QJsonObject commands;
    auto query = [&](const char *name, const QString &value) {
        commands.insert(QLatin1String(name), QJsonObject { { "value", value }, { "query", true } });
    };
    if (a.system) {
        query("QRYSYS", QStringLiteral("SYS-TEXT"));
        // The default gives "Product Name: FX9", then two spaces, a line break and "Model", so the
        // value has to be cut out of padding and a second line.
        query(
            "QRYPDN", QStringLiteral("Product Name: ") + a.product + QStringLiteral("  \r\nModel"));
        if (a.withSerial)
            query("QRYPSN", QStringLiteral("Serial Number:") + a.serial);
        query("QRYFWV", QStringLiteral("Firmware Version: 1.2.3\r\nFirmware Version: 1.2.4"));
        query("PRNQRY", QStringLiteral("P1\r\nP2"));
    }
    if (a.base) {
        query("BASQSY", QStringLiteral("BASE-TEXT"));
        // With the defaults the base reports BSN9 and BASEFX9, distinct from the reader's SN9 and
        // FX9.
        query("BASQSN", QStringLiteral("Serial Number: B") + a.serial);
        query("BASQHN", QStringLiteral("Product Name: BASE") + a.product);
        query("BASQFW", QStringLiteral("Firmware Version: 9.9"));
    }
    if (a.network) {
        query("NETDEN", QStringLiteral("1"));
        query("NETLPA", QStringLiteral("127.0.0.1"));
        query("NETSMK", QStringLiteral("255.0.0.0"));
        if (!a.networkOneNak)
            query("NETGIP", QStringLiteral("127.0.0.254"));
    }
    if (a.zqi)
        query("ZQIENA", QStringLiteral("1"));
    if (a.rfid)
        query("URFDCH", QStringLiteral("1"));
    // Comes last because insert replaces an existing key: a setting named QRYFWV overrides the
    // entry made above.
    for (auto it = a.settings.begin(); it != a.settings.end(); ++it)
        commands.insert(it.key(), it.value());
    QFile file(path);
    // A null string tells the caller that no table was written.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QJsonDocument(QJsonObject { { "commands", commands } }).toJson());
    return path;
}
