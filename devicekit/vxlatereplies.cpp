#include "vxlatereplies.h"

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

int VXLateReplies::take(QByteArray &buffer, QList<QPair<QString, QByteArray>> &taken)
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
        if (end < 0)
            return pos;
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
