#pragma once

// The machine's serial ports as the console offers them: the transport's enumeration in its
// own COM numbering (ttyS<k> is COM k+1, other ports by the stable COM table, ptys through
// VX_EXTRA_SERIAL_PORTS and VX_SERIAL_PORTS), one "COM<n>" entry per port, so a name maps
// back to the number a serial connection takes.

#include "studio_mainwindow_global.h"

#include <QList>
#include <QStringList>

struct STUDIO_MAINWINDOW_TEST_EXPORT SerialPortEntry {
    QString name; // "COM<n>"
    int number = 0;
    int kind = 0; // 8 standard serial, 7 USB serial, 6 virtual, 0 other
};

// Every port once, in ascending COM number.
STUDIO_MAINWINDOW_TEST_EXPORT QList<SerialPortEntry> serialPorts();
STUDIO_MAINWINDOW_TEST_EXPORT QStringList serialPortNames();
// The COM number of a "COM<n>" name (case ignored); 0 for anything else.
STUDIO_MAINWINDOW_TEST_EXPORT int serialPortNumber(const QString &name);
// The stop-bit choices a port here can take, as the transport codes them (0 one, 2 two):
// one and a half does not exist on this system.
STUDIO_MAINWINDOW_TEST_EXPORT QList<QPair<QString, int>> serialStopBitChoices();
