#include "vxlatereplies.h"

#include <QHash>

void VXLateReplies::watch(const QString &command)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_commands.insert(command);
}

bool VXLateReplies::watches(const QString &command)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_commands.contains(command);
}

namespace {

// The fields of a text of value-then-tag fields (tag letters G-Z), as a tag command's
// parameters and its reply carry them; what follows the last tag is dropped.
QHash<QByteArray, QByteArray> fieldsOf(const QByteArray &text)
{
    QHash<QByteArray, QByteArray> fields;
    QByteArray value;
    QByteArray tag;
    const auto isTag = [](char c) { return (c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z'); };
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (isTag(c)) {
            tag += char(c & ~0x20);
            if (i + 1 == text.size() || !isTag(text.at(i + 1))) {
                fields.insert(tag, value);
                tag.clear();
                value.clear();
            }
        } else {
            value += c;
        }
    }
    return fields;
}

} // namespace

bool VXLateReplies::answersOwed(const QByteArray &reply, const QByteArray &owed, const QByteArray &waiting)
{
    QHash<QByteArray, QByteArray> said = fieldsOf(reply);
    said.remove("R");
    if (said.isEmpty())
        return false;
    const QHash<QByteArray, QByteArray> old = fieldsOf(owed);
    const QHash<QByteArray, QByteArray> now = fieldsOf(waiting);
    bool tellsApart = false;
    for (auto it = said.cbegin(); it != said.cend(); ++it) {
        if (old.value(it.key()).compare(it.value(), Qt::CaseInsensitive) != 0)
            return false;
        if (now.value(it.key()).compare(it.value(), Qt::CaseInsensitive) != 0)
            tellsApart = true;
    }
    return tellsApart;
}

int VXLateReplies::take(QByteArray &buffer, QList<QPair<QString, QByteArray>> &taken,
                        const QString &waitingCommand, const QByteArray &waitingPayload)
{
    const qint64 now = m_clock.elapsed();
    while (!m_owed.isEmpty() && m_owed.first().untilMs <= now)
        m_owed.removeFirst();
    if (m_owed.isEmpty())
        return -1;
    static const char kTerminator[] = ";\x03";
    static const QByteArray kShortHeader("\x02\x01" "0000", 6);
    // A short frame's first command follows the lead-in and the prefix character.
    constexpr int kCommandAt = 7;
    constexpr int kCommandEnd = kCommandAt + 6;
    int pos = buffer.indexOf(kShortHeader);
    while (pos >= 0) {
        if (buffer.size() < pos + kCommandEnd) {
            // A whole frame too short to carry a command is nobody's owed answer.
            if (buffer.indexOf(kTerminator, pos + kShortHeader.size()) < 0)
                return pos;
            pos = buffer.indexOf(kShortHeader, pos + 1);
            continue;
        }
        const QString command = QString::fromLatin1(buffer.constData() + pos + kCommandAt, 6);
        int owed = -1;
        for (int i = 0; i < m_owed.size() && owed < 0; ++i)
            if (m_owed.at(i).command == command)
                owed = i;
        if (owed < 0) {
            pos = buffer.indexOf(kShortHeader, pos + 1);
            continue;
        }
        const int end = buffer.indexOf(kTerminator, pos + kShortHeader.size());
        if (end < 0 && command != waitingCommand)
            return pos;
        if (command == waitingCommand) {
            // Which of the two it answers can only be told from a whole reply.
            if (end < 0)
                return -1;
            // The value lies between the command and the status byte before ";\x03".
            const QByteArray value = buffer.mid(pos + kCommandEnd, qMax(0, end - 1 - pos - kCommandEnd));
            owed = -1;
            for (int i = 0; i < m_owed.size() && owed < 0; ++i)
                if (m_owed.at(i).command == command && answersOwed(value, m_owed.at(i).payload, waitingPayload))
                    owed = i;
            if (owed < 0) {
                pos = buffer.indexOf(kShortHeader, pos + 1);
                continue;
            }
        }
        const QByteArray frame = buffer.mid(pos, end + 2 - pos);
        buffer.remove(pos, frame.size());
        m_owed.removeAt(owed);
        taken.append({ command, frame });
        if (m_owed.isEmpty())
            return -1;
        pos = buffer.indexOf(kShortHeader, pos);
    }
    return -1;
}
