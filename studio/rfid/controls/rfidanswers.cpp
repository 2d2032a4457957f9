/*
 * Turns the text of RFID reader answers and limits into numbers, flags and display lines, and port
 * choices back into command text. The functions keep no state between calls. Tagged answers are
 * taken apart by VXSplit, with portTag giving the key of each of the 32 ports; fixed-width answers
 * are cut by position after their length is checked. Vectors of ports are indexed from 0, while
 * port numbers start at 1.
 */
#include "rfidanswers.h"

#include "vxsplit.h"

#include <QRegularExpression>

#include <cmath>

namespace RfidAnswers {

// Two letters, group then place in a group of eight: port 1 is "AA", 8 is "AH", 9 is "BA" and 32
// is "DH". A number outside 1 to 32 gives an empty tag.
QString portTag(int port)
{
    if (port < 1 || port > 32)
        return QString();
    return QString(QLatin1Char(char('A' + (port - 1) / 8))) + QLatin1Char(char('A' + (port - 1) % 8));
}

namespace {
// True for empty text too, so the caller tests for that itself.
bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A field of nothing but zeros becomes empty, not "0".
QString dropLeadingZeros(QString text)
{
    static const QRegularExpression zeros(QStringLiteral("^0+"));
    return text.remove(zeros);
}
} // namespace

QString vswrText(const QString &returnLoss)
{
    bool ok = false;
    const int x = returnLoss.toInt(&ok);
    const double power = double(float(ok ? x : 0) / 200.0f);
    const double r = std::pow(10.0, power);
    // A ratio r of 1 would divide by zero, so it shows as 0.00; empty or unreadable text ends
    // there too, being taken as 0. For "200" the power is 1, r is 10 and the result is 11 / 9,
    // shown as 1.22.
    const double v = std::fabs(r - 1.0) > 1e-6 ? (r + 1.0) / (r - 1.0) : 0.0;
    return QString::number(v, 'f', 2);
}

bool readReturnLoss(const QString &answer, QVector<ReturnLossRow> &rows)
{
    rows.clear();
    const VXSplit split(answer);
    if (split.value(QStringLiteral("R")) != QLatin1String("0"))
        return false;
    const QString d = split.value(QStringLiteral("D"));
    // Each row takes nine characters, six of frequency and three of return loss: "902750200" gives
    // 902750, 200 and a VSWR of 1.22. Any other length fails the whole answer and leaves rows
    // empty.
    if (d.isEmpty() || d.size() % 9 != 0)
        return false;
    for (int k = 0; k * 9 < d.size(); ++k) {
        ReturnLossRow row;
        row.index = QString::number(k + 1);
        row.frequency = dropLeadingZeros(d.mid(9 * k, 6));
        row.returnLoss = dropLeadingZeros(d.mid(9 * k + 6, 3));
        row.vswr = vswrText(row.returnLoss);
        rows.append(row);
    }
    return true;
}

QVector<int> portStates(const QString &answer)
{
    const VXSplit split(answer);
    QVector<int> states(32, -1);
    for (int n = 1; n <= 32; ++n) {
        const QString v = split.value(portTag(n));
        // -1 stands for unknown: the port is missing from the answer or has a value other than "0"
        // and "1".
        states[n - 1] = v == QLatin1String("1") ? 1 : v == QLatin1String("0") ? 0 : -1;
    }
    return states;
}

QString portState(int state, const QString &onText, const QString &offText, const QString &unknownText)
{
    // A deep red: plain red on the dialog's grey is too faint to read (below 4.5:1).
    const char *colour = state == 1 ? "blue" : state == 0 ? "#c00000" : "black";
    const QString &text = state == 1 ? onText : state == 0 ? offText : unknownText;
    // Both values go into one arg call, so a "%1" inside the caller's text is not taken for a
    // placeholder.
    return QStringLiteral(": <font color='%1'>%2</font>").arg(QLatin1String(colour), text.toHtmlEscaped());
}

QString portLine(int port, int state, const QString &onText, const QString &offText, const QString &unknownText)
{
    QString line = QString::number(port);
    // Pads one-digit numbers to the width of two-digit ones.
    if (port < 10)
        line += QLatin1Char(' ');
    return line + QLatin1Char(' ') + portState(state, onText, offText, unknownText);
}

int antennaCount(const QString &limit)
{
    int lo = 1;
    int hi = 1;
    VXSplit(limit).toRange(QStringLiteral("A"), lo, hi);
    // A page file from the reader's package is outside input: a list of that many antennas
    // would never end.
    return qBound(0, hi, MaxAntennas);
}

QVector<bool> usablePorts(const QString &limit)
{
    const VXSplit split(limit);
    QVector<bool> usable(32, false);
    // Any value makes a port usable, "0" included; checkedPorts asks for "1".
    for (int n = 1; n <= 32; ++n)
        usable[n - 1] = !split.value(portTag(n)).isEmpty();
    return usable;
}

QVector<bool> checkedPorts(const QString &value)
{
    const VXSplit split(value);
    QVector<bool> checked(32, false);
    for (int n = 1; n <= 32; ++n)
        checked[n - 1] = split.value(portTag(n)) == QLatin1String("1");
    return checked;
}

// Writes the flag before the tag and leaves unusable ports out: ports 1 and 2 usable with 1
// checked give "1AA0AB". A checked list that is too short counts as unchecked.
QString portSelection(const QVector<bool> &usable, const QVector<bool> &checked)
{
    QString text;
    for (int i = 0; i < 32 && i < usable.size(); ++i)
        if (usable.at(i))
            text += (checked.value(i) ? QLatin1Char('1') : QLatin1Char('0')) + portTag(i + 1);
    return text;
}

bool readPowerRecords(const QString &text, QVector<PowerRecord> &records)
{
    records.clear();
    // The digit test also refuses signs and blanks, which toInt would accept within a field.
    if (text.isEmpty() || text.size() % 7 != 0 || !allDigits(text))
        return false;
    // Seven digits a record, cut 2, 2 and 3: "3005120" is power 30, 5 labels and 120 reads.
    for (int i = 0; i < text.size(); i += 7) {
        PowerRecord r;
        r.power = text.mid(i, 2).toInt();
        r.labels = text.mid(i + 2, 2).toInt();
        r.reads = text.mid(i + 4, 3).toInt();
        records.append(r);
    }
    return true;
}

int scaleTop(int maximum)
{
    if (maximum < 6)
        return 5;
    // Rounds up to the next multiple of ten: 6 gives 10, 10 stays 10 and 11 gives 20.
    return ((maximum + 9) / 10) * 10;
}

bool powerRange(const QString &limit, int &lo, int &hi)
{
    if (limit.isEmpty())
        return false;
    // What follows the first underscore is ignored, so "5-30_1" reads as 5 to 30; "5|30" is
    // accepted as well. lo and hi are written on success alone, so a caller's defaults survive a
    // failure.
    const QString part = limit.section(QLatin1Char('_'), 0, 0);
    QStringList parts = part.split(QLatin1Char('-'));
    if (parts.size() != 2)
        parts = part.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return false;
    bool okLo = false;
    bool okHi = false;
    const int a = parts.at(0).trimmed().toInt(&okLo);
    const int b = parts.at(1).trimmed().toInt(&okHi);
    if (!okLo || !okHi || a > b)
        return false;
    lo = a;
    hi = b;
    return true;
}

QString antennaLines(const QString &answer, const QString &antText, const QString &connectedText,
                     const QString &unconnectedText)
{
    const VXSplit split(answer);
    QString text;
    for (int i = 0; i < 8; ++i) {
        const QString v = split.value(QString(QLatin1Char(char('A' + i))));
        // Antennas that the answer does not mention get no line; a value other than "1" counts as
        // unconnected.
        if (v.isEmpty())
            continue;
        text += QStringLiteral("%1%2:%3\r\n")
                    .arg(antText)
                    .arg(i + 1)
                    .arg(v == QLatin1String("1") ? connectedText : unconnectedText);
    }
    return text;
}

// -1 for no answer, 1 for the number one ("01" as well), 0 for everything else, unreadable text
// included.
int level(const QString &answer)
{
    if (answer.isEmpty())
        return -1;
    bool ok = false;
    const int v = answer.trimmed().toInt(&ok);
    return ok && v == 1 ? 1 : 0;
}

bool chosenBounds(const QString &limit, int &lo, int &hi)
{
    const QStringList parts = limit.split(QLatin1Char('-'));
    // Needs exactly one dash, as in "10-20"; otherwise lo and hi keep their values.
    if (parts.size() != 2)
        return false;
    lo = parts.at(0).toInt();
    hi = parts.at(1).toInt();
    return true;
}

} // namespace RfidAnswers
