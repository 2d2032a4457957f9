/*
 * Builds reader records from string maps: master, slave and ungrouped add their group keys to what
 * reader makes, and records turns the maps into the list a dialog takes. After the dialog has
 * worked on its list, find picks a record by serial number and online state, while toasts and text
 * let the messages shown be compared with translated keys. onNextDialog has to be called before a
 * dialog's exec(), which blocks until the dialog ends.
 */
#pragma once

// Shared pieces of the group editor's tests: records written as device maps, the toasts
// shown, and answering the modal dialog a slot opens.

#include "../common/mainwindowtest.h"
#include "netgroupattr.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>

namespace ngtest {

using Map = QMap<QString, QString>;

// The MAC is derived from the serial number, "U1" giving "MAC-U1". entry uses the same form, so a
// slave entry and the record it names agree.
inline Map reader(const QString &sn, const QString &ip, const Map &group = {})
{
    Map m { { "Product Name", "VXS-FR100" }, { "Serial Number", sn },
        { "MAC Address", "MAC-" + sn }, { "Ip Address", ip } };
    // The group keys go in last and replace equal ones, so a caller can override the base values
    // too.
    for (auto it = group.cbegin(); it != group.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

inline Map master(const QString &sn, const QString &ip, const QString &name,
    const QStringList &slaves, const Map &extra = {})
{
    // Entries contain commas themselves, so angle brackets keep them apart: a and b become
    // "<a>,<b>". No slaves gives an empty text.
    QStringList entries;
    for (const QString &s : slaves)
        entries << "<" + s + ">";
    Map g { { "Gr En", "1" }, { "Gr Role", "1" }, { "Gr ID", "1" }, { "Gr Name", name },
        { "Gr Mst SN", sn }, { "Gr Mst MAC", "MAC-" + sn }, { "Gr Mst IP", ip },
        { "Gr slave", entries.join(",") } };
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        g.insert(it.key(), it.value());
    return reader(sn, ip, g);
}

inline Map slave(const QString &sn, const QString &ip, const QString &name, const QString &id,
    const QString &masterSn, const QString &masterIp, bool online = true)
{
    Map g { { "Gr En", "1" }, { "Gr Role", "2" }, { "Gr ID", id }, { "Gr Name", name },
        { "Gr Mst SN", masterSn }, { "Gr Mst MAC", "MAC-" + masterSn }, { "Gr Mst IP", masterIp } };
    // Online readers get no such key; a record without it counts as online.
    if (!online)
        g.insert("Online", "0");
    return reader(sn, ip, g);
}

inline Map ungrouped(const QString &sn, const QString &ip)
{
    return reader(sn, ip, { { "Gr En", "0" } });
}

// The slave entry naming reader sn at ip.
inline QString entry(const QString &sn, const QString &ip)
{
    return ip + ",MAC-" + sn + "," + sn;
}

inline QVector<NetGroupAttr> records(const QList<Map> &maps)
{
    QVector<NetGroupAttr> out;
    for (const Map &m : maps)
        out.append(NetGroupAttr(m));
    return out;
}

// The result points into list, so it holds only while that list lives unchanged. The online flag
// matters because a serial number can occur twice, once as an offline copy.
inline const NetGroupAttr *find(
    const QVector<NetGroupAttr> &list, const QString &sn, bool online = true)
{
    for (const NetGroupAttr &r : list)
        if (r.getSN() == sn && r.isOnline() == online)
            return &r;
    return nullptr;
}

inline QStringList toasts()
{
    QStringList out;
    for (const auto &t : VXNotifier::toastCalls())
        out << t.text;
    return out;
}

inline QString text(const char *key)
{
    return VXI18nUtil::translate(QLatin1String(key));
}

// Runs act on the next modal dialog once it shows; act ends it (or leaves it to the test).
inline void onNextDialog(std::function<void(QDialog *)> act)
{
    // The timer fires only when an event loop runs, normally the one inside exec(). act is copied
    // because it is called after this function has returned.
    QTimer::singleShot(0, [act] {
        QElapsedTimer t;
        t.start();
        // The dialog may not be up at the first turn, so events are handled for up to 3 seconds.
        // If none appears, act is not called.
        while (!qobject_cast<QDialog *>(QApplication::activeModalWidget()) && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dlg)
            act(dlg);
    });
}

} // namespace ngtest
