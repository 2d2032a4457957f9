/*
 * Turns data-format records into structs and back, and builds, splits and checks the opcode queues
 * they carry. parseDataFormats and joinDataFormats handle whole lists through DataFormatInfo;
 * splitCmdQueue or checkCmdQueue cuts a queue into commands, splitCmdInfo cuts one command into
 * values, and buildCmdInfo goes the other way. They share the opcode lists below, so a change to
 * an opcode's layout has to be made in the builder, both splitters and the checker together. The
 * palette is separate state: loadTools fills m_palette from XML, and the name, description and
 * display lookups search it through function().
 */
#include "dataformatcmdconfig.h"

#include "vxtr.h"
#include "vxuihelper.h"

#include <QFile>
#include <QXmlStreamReader>

using VXText::tr_;

namespace {

// Counts and numbers are plain decimal digits; anything else reads as 0, so a sign or a
// blank can never turn a count negative.
int decimal(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        v = v * 10 + (c.unicode() - '0');
        // The cap sits inside the loop: v is at most 99999999 before the next step, so v * 10 + 9
        // still fits an int.
        if (v > 99999999)
            return 0;
    }
    return v;
}

// The width is a minimum, not a limit: 7 at width 4 gives 0007, but 123 at width 2 stays 123.
QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString padded(const QString &value, int width) { return padded(decimal(value), width); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Wider than hexadecimal: the letters G to Z pass as well.
bool isAlnum(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// An empty range passes, which lets checkCmdQueue accept a string whose count is zero.
bool allOf(const QStringRef &s, bool (*pred)(QChar))
{
    for (const QChar c : s) {
        if (!pred(c))
            return false;
    }
    return true;
}

// Opcodes followed by one two-character code. These lists group opcodes by the layout of what
// follows; other layouts are spelled out in the codec functions.
const QStringList &oneChar()
{
    static const QStringList l{"F1", "F8", "F9", "FE", "E6", "E7"};
    return l;
}
const QStringList &oneNumber()
{
    static const QStringList l{"E9", "F5", "F6", "EE"};
    return l;
}
// Opcodes that stand alone. Only checkCmdQueue needs the list, because the other codec functions
// treat an opcode they do not recognise as a bare one.
const QStringList &noParam()
{
    static const QStringList l{"B3", "B4", "F7", "EA", "B8", "EC", "ED"};
    return l;
}
// Opcodes followed by a four-digit count and that many two-character codes: B0 with 4142 is
// written B000024142.
const QStringList &counted4()
{
    static const QStringList l{"B0", "B1", "B2", "B9"};
    return l;
}

QString translated(const QString &key) { return tr_(key); }

} // namespace

// ---- one entry -----------------------------------------------------------------------

QString DataFormatInfo::toString() const
{
    if (index == -1 || commands.isEmpty())
        return QString();
    // The header is 1 + 4 + 3 + 4 = 12 characters, matching the offsets in fromString: index 1,
    // codeId 999, length 12 and commands F10D give 169999990012F10D.
    return QString::number(index) + QLatin1String("6999") + codeId + padded(length, 4) + commands;
}

// Reads by fixed offsets without checking the header: the four characters after the index are
// skipped, and a non-digit index or an unreadable or negative length becomes 0. The fields are
// overwritten even when the result is false, so use them only on true.
bool DataFormatInfo::fromString(const QString &text)
{
    index = !text.isEmpty() && isDigit(text.at(0)) ? text.at(0).unicode() - '0' : 0;
    codeId = text.mid(5, 3);
    bool ok = false;
    length = text.mid(8, 4).toInt(&ok);
    if (!ok || length < 0)
        length = 0;
    commands = text.size() > 12 ? text.mid(12) : QString();
    return !commands.isEmpty();
}

// ---- list forms ----------------------------------------------------------------------

bool DataFormatCmdConfig::parseDataFormats(QList<DataFormatInfo> &list, const QString &text)
{
    list.clear();
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : qAsConst(lines)) {
        // With a colon, the content is what lies between the first and the second one; a bare
        // device-form list has none and is taken whole.
        const QStringList pieces = line.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        QString content = pieces.size() >= 2 ? pieces.at(1) : line;
        if (content.isEmpty())
            continue;
        if (content.endsWith(QLatin1Char(';')))
            content.chop(1);
        if (content.isEmpty())
            continue;
        for (const QString &piece : content.split(QLatin1Char('|'), Qt::KeepEmptyParts)) {
            DataFormatInfo info;
            // A piece of 12 characters or fewer has no commands and is left out. Order is kept and
            // duplicates are not merged.
            if (info.fromString(piece))
                list.append(info);
        }
    }
    return true;
}

QString DataFormatCmdConfig::joinDataFormats(const QList<DataFormatInfo> &list)
{
    QStringList parts;
    for (const DataFormatInfo &info : list) {
        const QString s = info.toString();
        if (!s.isEmpty())
            parts.append(s);
    }
    return parts.join(QLatin1Char('|'));
}

// Parsing and joining again also rewrites each header: a length such as 12x4 reads as 0 and goes
// out as 0000.
bool DataFormatCmdConfig::convert(const QString &text, QString &deviceForm)
{
    QList<DataFormatInfo> list;
    parseDataFormats(list, text);
    deviceForm = joinDataFormats(list);
    return true;
}

// ---- palette -------------------------------------------------------------------------

DataFormatCmdConfig::DataFormatCmdConfig(QObject *parent) : QObject(parent) { loadTools(); }

DataFormatCmdConfig::DataFormatCmdConfig(const QString &file, QObject *parent) : QObject(parent)
{
    loadTools(file);
}

DataFormatCmdConfig::~DataFormatCmdConfig() = default;

// Clears first, so a reload replaces the palette instead of adding to it. A pointer obtained from
// function() does not survive this call.
void DataFormatCmdConfig::loadTools(const QString &fileName)
{
    m_palette.clear();
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray data = file.readAll();
    file.close();

    QXmlStreamReader xml(data);
    // Both readers start inside their element and run until readNextStartElement meets its end
    // tag. An unknown child is skipped whole, or its own children would be taken for fields.
    auto readParam = [&xml](DataFormatCmdParam &p) {
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("note"))
                p.note = translated(xml.readElementText());
            else if (n == QLatin1String("type"))
                p.type = xml.readElementText();
            else if (n == QLatin1String("length"))
                p.length = xml.readElementText();
            else if (n == QLatin1String("max"))
                p.max = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        return !xml.hasError();
    };
    auto readFunction = [&](DataFormatCmdFunction &f) {
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("cmd")) {
                f.cmd = xml.readElementText();
            } else if (n == QLatin1String("name")) {
                f.name = translated(xml.readElementText());
            } else if (n == QLatin1String("description")) {
                f.description = translated(xml.readElementText());
            } else if (n == QLatin1String("lineedit")) {
                DataFormatCmdParam p;
                // A failed parameter fails its function and with it the whole classification, so
                // no half-read command is listed.
                if (!readParam(p))
                    return false;
                f.params.append(p);
            } else {
                xml.skipCurrentElement();
            }
        }
        return !xml.hasError();
    };
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("classification"))
            continue;
        DataFormatCmdClassification c;
        bool ok = true;
        while (ok && xml.readNextStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("classification_name")) {
                c.name = translated(xml.readElementText());
            } else if (n == QLatin1String("function")) {
                DataFormatCmdFunction f;
                ok = readFunction(f);
                if (ok)
                    c.functions.append(f);
            } else {
                xml.skipCurrentElement();
            }
        }
        // Stops at the first error: classifications completed before it stay in the palette, the
        // one being read is dropped.
        if (!ok || xml.hasError())
            break;
        m_palette.append(c);
    }
}

QStringList DataFormatCmdConfig::classificationNames() const
{
    QStringList names;
    for (const DataFormatCmdClassification &c : m_palette)
        names.append(c.name);
    return names;
}

QList<QPair<QString, QString>> DataFormatCmdConfig::cmdsOfClassification(const QString &name) const
{
    QList<QPair<QString, QString>> cmds;
    for (const DataFormatCmdClassification &c : m_palette) {
        // Names are compared in translated form, and only the first classification with that name
        // is used.
        if (c.name != name)
            continue;
        for (const DataFormatCmdFunction &f : c.functions)
            cmds.append({f.cmd, f.name});
        break;
    }
    return cmds;
}

// The first match wins if an opcode is listed twice. The pointer leads into m_palette, so use it
// at once and do not store it.
const DataFormatCmdFunction *DataFormatCmdConfig::function(const QString &cmd) const
{
    for (const DataFormatCmdClassification &c : m_palette) {
        for (const DataFormatCmdFunction &f : c.functions) {
            if (f.cmd == cmd)
                return &f;
        }
    }
    return nullptr;
}

QString DataFormatCmdConfig::cmdName(const QString &cmd) const
{
    const DataFormatCmdFunction *f = function(cmd);
    return f ? f->name : QString();
}

QString DataFormatCmdConfig::cmdDisplayText(const QString &cmdInfo) const
{
    QString cmd;
    QStringList values;
    splitCmdInfo(cmdInfo, cmd, values);
    const DataFormatCmdFunction *f = function(cmd);
    if (!f || f->name.isEmpty())
        return cmdInfo;
    QStringList shown;
    for (int i = 0; i < values.size(); ++i) {
        const QString &v = values.at(i);
        const QString type = i < f->params.size() ? f->params.at(i).type : QString();
        if (type == QLatin1String("NUM")) {
            // Two characters make one code, so 4142 shows as "AB". An odd length cannot be cut
            // into codes and falls through to the raw text.
            shown << QString::number(decimal(v));
        } else if (type == QLatin1String("CHAR") && v.size() % 2 == 0) {
            QString text;
            for (int c = 0; c < v.size(); c += 2)
                text += codeDisplayText(v.mid(c, 2));
            shown << QStringLiteral("\"%1\"").arg(text);
        } else if (!v.isEmpty()) {
            shown << v;
        }
    }
    return shown.isEmpty() ? f->name : f->name + QLatin1Char(' ') + shown.join(QLatin1Char(' '));
}

QString DataFormatCmdConfig::cmdDescription(const QString &cmd) const
{
    const DataFormatCmdFunction *f = function(cmd);
    return f ? f->description : QString();
}

QList<DataFormatCmdParam> DataFormatCmdConfig::cmdParams(const QString &cmd) const
{
    const DataFormatCmdFunction *f = function(cmd);
    return f ? f->params : QList<DataFormatCmdParam>();
}

// ---- codec ---------------------------------------------------------------------------

QString DataFormatCmdConfig::buildCmdInfo(const QString &cmd, const QStringList &values)
{
    const QString p0 = values.value(0), p1 = values.value(1), p2 = values.value(2);
    QString text = cmd;
    if (oneChar().contains(cmd)) {
        text += p0;
    } else if (oneNumber().contains(cmd)) {
        text += padded(p0, 2);
    } else if (cmd == QLatin1String("EF")) {
        text += padded(p0, 4);
    } else if (cmd == QLatin1String("F2")) {
        text += padded(p0, 2) + p1;
    } else if (cmd == QLatin1String("F3")) {
        text += values.join(QString());
    } else if (cmd == QLatin1String("F4")) {
        text += p0 + padded(p1, 2);
    } else if (counted4().contains(cmd)) {
        text += padded(p0.size() / 2, 4) + p0;
    } else if (cmd == QLatin1String("FB")) {
        text += padded(p0.size() / 2, 2) + p0;
    } else if (cmd == QLatin1String("B5")) {
        // B5 counts in units of four characters, so a value of eight characters gets the count 02.
        text += padded(p0.size() / 4, 2) + p0;
    } else if (cmd == QLatin1String("E4")) {
        // The count is the characters actually written, so it always matches what follows
        // (the reader splits the queue by it): characters of the second string beyond the
        // first are left out.
        QString body;
        int count = 0;
        // 4142 and 61 interleave to 416142 with a count of 3.
        for (int i = 0; i + 2 <= p0.size(); i += 2) {
            body += p0.mid(i, 2);
            ++count;
            if (i + 2 <= p1.size()) {
                body += p1.mid(i, 2);
                ++count;
            }
        }
        text += padded(count, 2) + body;
    } else if (cmd == QLatin1String("BA")) {
        // A number, then two strings each behind its own count: 5, 41 and 4243 give
        // BA050141024243.
        text += padded(p0, 2) + padded(p1.size() / 2, 2) + p1 + padded(p2.size() / 2, 2) + p2;
    }
    return text.toUpper();
}

// Expects one complete command, as the queue functions return it. Counts are dropped without being
// compared to what follows, and an opcode without inputs leaves values empty.
void DataFormatCmdConfig::splitCmdInfo(const QString &cmdInfo, QString &cmd, QStringList &values)
{
    values.clear();
    cmd = cmdInfo.left(2);
    const QString r = cmdInfo.mid(2);
    if (oneChar().contains(cmd) || oneNumber().contains(cmd) || cmd == QLatin1String("EF")) {
        values << r;
    } else if (cmd == QLatin1String("F2") || cmd == QLatin1String("F3") || cmd == QLatin1String("F4")) {
        values << r.left(2) << r.mid(2);
    } else if (counted4().contains(cmd)) {
        values << r.mid(4);
    } else if (cmd == QLatin1String("FB") || cmd == QLatin1String("B5")) {
        values << r.mid(2);
    } else if (cmd == QLatin1String("E4")) {
        const QString t = r.mid(2);
        QString a, b;
        // Undoes the interleaving by taking codes alternately. Both strings come back as they were
        // when they had equally many codes.
        for (int i = 0; i < t.size(); i += 4) {
            a += t.mid(i, 2);
            b += t.mid(i + 2, 2);
        }
        values << a << b;
    } else if (cmd == QLatin1String("BA")) {
        // For BA050141024243, t is 0141024243 and a is 1: the first string is 41, and the second
        // starts at 2 * 1 + 4 = 6, past its own count.
        const QString t = r.mid(2);
        const int a = decimal(t.left(2));
        values << r.left(2) << t.mid(2, 2 * a) << t.mid(2 * a + 4);
    }
}

// Cuts without checking: each length follows from the opcode and its count, and a truncated queue
// yields a short last piece. Use checkCmdQueue where the queue must be well formed.
QStringList DataFormatCmdConfig::splitCmdQueue(const QString &queue)
{
    QStringList cmds;
    int p = 0;
    while (p < queue.size()) {
        const QString q = queue.mid(p);
        const QString op = q.left(2);
        int len = 2;
        if (oneChar().contains(op) || oneNumber().contains(op))
            len = 4;
        else if (op == QLatin1String("F2") || op == QLatin1String("F3") || op == QLatin1String("F4") || op == QLatin1String("EF"))
            len = 6;
        else if (counted4().contains(op))
            len = 6 + 2 * decimal(q.mid(2, 4));
        else if (op == QLatin1String("FB") || op == QLatin1String("E4"))
            len = 4 + 2 * decimal(q.mid(2, 2));
        else if (op == QLatin1String("B5"))
            len = 4 + 4 * decimal(q.mid(2, 2));
        else if (op == QLatin1String("BA")) {
            const int a = decimal(q.mid(4, 2));
            // The second count stands at 6 + 2 * a. In BA050141024243, a is 1, so it is read at 8
            // and the length is 8 + 2 + 4 = 14.
            len = 8 + 2 * a + 2 * decimal(q.mid(6 + 2 * a, 2));
        }
        // Advancing by at least 2 makes the loop end for every input; an unknown opcode comes out
        // as a two-character piece.
        len = qMax(2, len);
        cmds.append(q.left(len));
        p += len;
    }
    return cmds;
}

// Succeeds only when whole commands fill the queue to its last character. On failure cmds still
// holds the commands accepted so far, so use it only on true.
bool DataFormatCmdConfig::checkCmdQueue(const QString &queue, QStringList &cmds)
{
    cmds.clear();
    if (queue.isEmpty())
        return true;
    const int size = queue.size();
    int p = 0;
    // Takes n characters that all pass the test, or fails.
    auto take = [&](int n, bool (*pred)(QChar)) {
        if (n < 0 || p + n > size || !allOf(queue.midRef(p, n), pred))
            return false;
        p += n;
        return true;
    };
    auto count = [&](int width, int &value) {
        if (!take(width, isDigit))
            return false;
        value = decimal(queue.mid(p - width, width));
        return true;
    };
    while (true) {
        if (size - p < 2)
            return false;
        const int start = p;
        const QString op = queue.mid(p, 2);
        p += 2;
        bool ok = true;
        int n = 0;
        if (oneChar().contains(op)) {
            ok = take(2, isAlnum);
        } else if (oneNumber().contains(op)) {
            // Nothing to take: ok stays true and the command is the opcode alone.
            ok = take(2, isDigit);
        } else if (noParam().contains(op)) {
        } else if (op == QLatin1String("F2")) {
            ok = take(2, isDigit) && take(2, isAlnum);
        } else if (op == QLatin1String("F3")) {
            ok = take(4, isAlnum);
        } else if (op == QLatin1String("F4")) {
            ok = take(2, isAlnum) && take(2, isDigit);
        } else if (op == QLatin1String("FB") || op == QLatin1String("E4")) {
            ok = count(2, n) && n <= 15 && take(2 * n, isAlnum);
        } else if (counted4().contains(op)) {
            ok = count(4, n) && take(2 * n, isAlnum);
        } else if (op == QLatin1String("B5")) {
            ok = count(2, n) && take(4 * n, isAlnum);
        } else if (op == QLatin1String("EF")) {
            ok = take(4, isDigit);
        } else if (op == QLatin1String("BA")) {
            // n serves both counts in turn: && runs left to right, so the first string is taken
            // before the second count overwrites n.
            ok = size - p >= 6 && take(2, isDigit) && count(2, n) && take(2 * n, isAlnum) && count(2, n)
                 && take(2 * n, isAlnum);
        } else {
            ok = false;
        }
        if (!ok)
            return false;
        cmds.append(queue.mid(start, p - start));
        if (p == size)
            return true;
    }
}

// Only a size other than 2 gives an empty result, which insertCharCode takes as a refusal; two
// characters that are not hexadecimal read as code 0. 41 gives A, and E9 gives [0xE9].
QString DataFormatCmdConfig::codeDisplayText(const QString &code)
{
    if (code.size() != 2)
        return QString();
    bool ok = false;
    int v = code.toInt(&ok, 16);
    if (!ok || v < 0)
        v = 0;
    if (v >= 0x21 && v <= 0x7E)
        return QString(QChar(v));
    if (v <= 0x20 || v == 0x7F)
        return QStringLiteral("[%1]").arg(VXUIHelper::charDisplayName(v));
    return QStringLiteral("[%1]").arg(QStringLiteral("0x") + QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper());
}
