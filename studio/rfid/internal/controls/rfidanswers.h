#pragma once

// The readers of the RFID reader's answers and the writers of its parameter texts, apart from
// any widget so that they can be checked alone. Every answer is outside input: lengths and
// tags are checked before anything is indexed, and a bad answer reads as none.

#include "studio_rfid_global.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace RfidAnswers {

// Port n (1-32) as its two-letter tag: group A-D, port A-H ("AA" ... "DH").
STUDIO_RFID_TEST_EXPORT QString portTag(int port);

// One row of the return-loss table.
struct ReturnLossRow
{
    QString index; // 1-based
    QString frequency; // leading zeros dropped
    QString returnLoss; // leading zeros dropped
    QString vswr; // two decimals
};
// The "@URFAED" answer: R "0" and D a run of 9-character records (6 frequency digits, 3
// return-loss digits); false for any other answer.
STUDIO_RFID_TEST_EXPORT bool readReturnLoss(const QString &answer, QVector<ReturnLossRow> &rows);
// The VSWR of a return loss given in tenths of dB, "0.00" where it is undefined.
STUDIO_RFID_TEST_EXPORT QString vswrText(const QString &returnLoss);

// The state of each of the 32 ports in an "@URFAEQ" answer: 1 on, 0 off, -1 unknown.
STUDIO_RFID_TEST_EXPORT QVector<int> portStates(const QString &answer);
// The label line of port n for a state, with our own colour markup around our own texts.
// The state part of a port line: ": " and the coloured text (markup, the texts escaped).
STUDIO_RFID_TEST_EXPORT QString portState(int state, const QString &onText, const QString &offText,
    const QString &unknownText);
STUDIO_RFID_TEST_EXPORT QString portLine(int port, int state, const QString &onText, const QString &offText,
    const QString &unknownText);

// The most antennas a list offers, whatever a Limit says.
constexpr int MaxAntennas = 64;
// The antenna count of an item Limit ("1-4A" and "4A" give 4).
STUDIO_RFID_TEST_EXPORT int antennaCount(const QString &limit);
// Ports usable under a Limit, and checked in a stored value, as 32 flags each.
STUDIO_RFID_TEST_EXPORT QVector<bool> usablePorts(const QString &limit);
STUDIO_RFID_TEST_EXPORT QVector<bool> checkedPorts(const QString &value);
// The selection text of the usable ports in order: "1AA0AB...".
STUDIO_RFID_TEST_EXPORT QString portSelection(const QVector<bool> &usable, const QVector<bool> &checked);

// One power point of the adaptive power report.
struct PowerRecord
{
    int power = 0;
    int labels = 0;
    int reads = 0;
};
// "@URFQPR" records of 7 characters; false (no records) for an empty text, a length not a
// multiple of 7 or a record that is not all digits.
STUDIO_RFID_TEST_EXPORT bool readPowerRecords(const QString &text, QVector<PowerRecord> &records);
// The top of a chart's scale: 5 up to a maximum of 5, else the maximum rounded up to tens.
STUDIO_RFID_TEST_EXPORT int scaleTop(int maximum);
// The adaptive power spin box's range from its Limit ("5-30", "5|30", "5-30_x"); false when the
// Limit names no two bounds.
STUDIO_RFID_TEST_EXPORT bool powerRange(const QString &limit, int &lo, int &hi);

// The lines of an "@URFAQY" answer for antennas A-H that it names; "" when it names none.
STUDIO_RFID_TEST_EXPORT QString antennaLines(const QString &answer, const QString &antText, const QString &connectedText,
    const QString &unconnectedText);
// The "@URFGI" level: 1 high, 0 low, -1 no answer.
STUDIO_RFID_TEST_EXPORT int level(const QString &answer);

// The frequency list's bounds from its Limit ("4-16"); false keeps 1 and 50.
STUDIO_RFID_TEST_EXPORT bool chosenBounds(const QString &limit, int &lo, int &hi);

} // namespace RfidAnswers
