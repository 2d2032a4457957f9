/*
 * Holds a device's answers in three indexed lists (current, range and default) and serves lookups
 * by command name. Each list pairs the raw answers with an index of positions and decoded texts,
 * which has to be refreshed with every change. A change also gives the list a new generation
 * number; the merged table over all three lists compares those numbers to tell when it must be
 * rebuilt. Readers treat an answer as a value only if it was acknowledged.
 */
#include "vxdevicevalues.h"

#include "configlib.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"

#include <atomic>

namespace {
bool hasPrefix(const QString &cmd)
{
    const QChar first = cmd.isEmpty() ? QChar() : cmd.at(0);
    return first == QLatin1Char('@') || first == QLatin1Char('#');
}

QString withoutPrefix(const QString &cmd)
{
    return hasPrefix(cmd) ? cmd.mid(1) : cmd;
}

// False covers both a command that is not listed and one the device refused; an acknowledged empty
// value still gives true.
bool ackedData(const VXIndexedTags &list, const QString &cmd, QByteArray &value)
{
    const QByteArray *data = list.data(cmd);
    return data && VXParseDataStreamResult(*data, value) == DataResultAck;
}

// One count for all lists, so a list copied from another never takes a generation it had.
quint64 nextGeneration()
{
    static std::atomic<quint64> last{0};
    return ++last;
}
// An empty result may mean missing, refused or truly empty; isCmdAnswered tells the last case
// apart.
QByteArray ackedValue(const VXIndexedTags &list, const QString &cmd, bool base64)
{
    QByteArray value;
    if (!ackedData(list, cmd, value))
        return QByteArray();
    return base64 ? QByteArray::fromBase64(value) : value;
}
} // namespace

// ---- answer lists -------------------------------------------------------------------

void VXIndexedTags::assign(const TagList &list)
{
    m_list = list;
    rebuild();
}

// Indexes each command under tag plus sub-tag name. Where a tag or command occurs twice the first
// one is kept, the same entry update() relies on.
void VXIndexedTags::rebuild()
{
    m_generation = nextGeneration();
    m_commands.clear();
    m_tags.clear();
    for (int e = 0; e < m_list.size(); ++e) {
        const auto &entry = m_list.at(e);
        // No command name splits into a tag of another length.
        if (entry.first.size() != 3)
            continue;
        if (!m_tags.contains(entry.first))
            m_tags.insert(entry.first, e);
        const SubTagList &subTags = entry.second;
        for (int s = 0; s < subTags.size(); ++s) {
            const QString key = entry.first + subTags.at(s).name;
            if (!m_commands.contains(key))
                m_commands.insert(key, positionOf(e, s));
        }
    }
}

// Decodes the text once, when the value is stored, so that reads need no conversion. The last byte
// is the status and is left out; an answer that was not acknowledged keeps an empty text.
VXIndexedTags::Position VXIndexedTags::positionOf(int entry, int subTag) const
{
    const QByteArray &data = m_list.at(entry).second.at(subTag).data;
    Position at{entry, subTag, QString(), VXCheckDataACK(data)};
    if (at.acked) {
        // Answers are nearly always ASCII, which Latin-1 reads as UTF-8 does, faster.
        const char *bytes = data.constData();
        const int size = data.size() - 1;
        int i = 0;
        while (i < size && uchar(bytes[i]) < 0x80)
            ++i;
        at.text = i == size ? QString::fromLatin1(bytes, size) : QString::fromUtf8(bytes, size);
    }
    return at;
}

const VXIndexedTags::Position *VXIndexedTags::find(const QString &key) const
{
    const auto it = m_commands.constFind(key);
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

// When the tag list takes no value, index and generation stay as they were. Otherwise only the one
// command is indexed again, which avoids a full rebuild.
bool VXIndexedTags::update(const QString &cmd, const QByteArray &value)
{
    if (!VXUpdateTags(m_list, cmd, value))
        return false;
    m_generation = nextGeneration();
    // The value went into the first entry of its tag, which now holds the command's first
    // sub-tag; an entry it had to add is the last one.
    const QString joined = withoutPrefix(cmd);
    const QString tag = joined.left(3), name = joined.mid(3, 3);
    auto t = m_tags.constFind(tag);
    if (t == m_tags.constEnd())
        t = m_tags.insert(tag, m_list.size() - 1);
    const int e = t.value();
    const SubTagList &subTags = m_list.at(e).second;
    for (int s = 0; s < subTags.size(); ++s) {
        if (subTags.at(s).name == name) {
            m_commands.insert(tag + name, positionOf(e, s));
            break;
        }
    }
    return true;
}

// Replaces the raw answer of a command already listed and never adds one. The data must include
// its status byte, and cmd is given without a prefix.
bool VXIndexedTags::setData(const QString &cmd, const QByteArray &data)
{
    const auto it = m_commands.find(cmd.left(6));
    if (it == m_commands.end())
        return false;
    m_generation = nextGeneration();
    m_list[it->entry].second[it->subTag].data = data;
    *it = positionOf(it->entry, it->subTag);
    return true;
}

const VXIndexedTags::Position *VXIndexedTags::lookup(const QString &cmd) const
{
    // The plain six-letter name, the common case, is looked up without a copy.
    const bool prefixed = hasPrefix(cmd);
    // "IMGFMT" and "@IMGFMT" both find the command; "IMGFMT^" has seven characters but no prefix,
    // so it finds nothing.
    if (cmd.size() != (prefixed ? 7 : 6))
        return nullptr;
    return find(prefixed ? cmd.mid(1) : cmd);
}

// The pointer leads into the list itself and holds only until the list next changes.
const QByteArray *VXIndexedTags::data(const QString &cmd) const
{
    const Position *at = lookup(cmd);
    return at ? &m_list.at(at->entry).second.at(at->subTag).data : nullptr;
}

bool VXIndexedTags::ackedText(const QString &cmd, QString &text) const
{
    const Position *at = lookup(cmd);
    if (!at || !at->acked)
        return false;
    text = at->text;
    return true;
}

bool VXIndexedTags::contains(const QString &cmd) const
{
    const QString joined = withoutPrefix(cmd);
    if (joined.size() < 3)
        return false;
    // Three letters ask for the tag as a whole. Longer names are cut to six, so "IMGFMT^" is found
    // here although lookup() would reject it.
    if (joined.size() == 3)
        return m_tags.contains(joined);
    return find(joined.left(6));
}

QByteArray VXDeviceValues::getValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_current, cmd, base64);
}

QString VXDeviceValues::getValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getValue(cmd, base64));
}

// Reads the range list, and getThirdValue the default list.
QByteArray VXDeviceValues::getOriginalValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_range, cmd, base64);
}

QString VXDeviceValues::getOriginalValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getOriginalValue(cmd, base64));
}

QByteArray VXDeviceValues::getThirdValue(const QString &cmd, bool base64) const
{
    return ackedValue(m_default, cmd, base64);
}

QString VXDeviceValues::getThirdValueString(const QString &cmd, bool base64) const
{
    return QString::fromUtf8(getThirdValue(cmd, base64));
}

// An argument whose list has no acknowledged answer keeps what the caller put in it.
bool VXDeviceValues::getCmdValues(const QString &cmd, QString &range, QString &def,
                                  QString &value, ConfigLib *lib) const
{
    CmdTexts texts;
    const bool found = cmdTexts(cmd, texts, lib);
    if (texts.range)
        range = *texts.range;
    if (texts.def)
        def = *texts.def;
    if (texts.value)
        value = *texts.value;
    return found;
}

// A value found in the library takes the place of the current one, while range and default still
// come from the lists. out.value may point at out.ownValue, so out has to outlive its use.
bool VXDeviceValues::cmdTexts(const QString &cmd, CmdTexts &out, ConfigLib *lib) const
{
    const Answers *answers = answersOf(cmd);
    out.range = answers ? answers->range : nullptr;
    out.def = answers ? answers->def : nullptr;
    out.value = nullptr;
    QVariant libValue;
    if (lib && lib->getValue(cmd, libValue)) {
        out.ownValue = libValue.toString();
        out.value = &out.ownValue;
        return true;
    }
    out.value = answers ? answers->current : nullptr;
    return out.range || out.def || out.value;
}

// Looks the command up in a table merged from the three lists, rebuilt only when one of their
// generations has moved.
const VXDeviceValues::Answers *VXDeviceValues::answersOf(const QString &cmd) const
{
    const bool prefixed = hasPrefix(cmd);
    if (cmd.size() != (prefixed ? 7 : 6))
        return nullptr;
    const Stamp now{m_range.generation(), m_default.generation(), m_current.generation()};
    if (!m_answersValid.loadAcquire() || !(m_answersStamp == now)) {
        // Pages read all three lists per item: one lookup here instead of one per list.
        QMutexLocker lock(&m_answersLock);
        // Checked again under the lock, since another thread may have rebuilt the table while this
        // one waited.
        if (!m_answersValid.loadRelaxed() || !(m_answersStamp == now)) {
            // The flag goes down before the table is cleared and up only after table and stamp are
            // written; the release pairs with the acquire above.
            m_answersValid.storeRelaxed(0);
            m_answers.clear();
            // The table keeps pointers to the lists' own texts, so it is usable only while the
            // generations match its stamp.
            m_range.forEachAckedText([this](const QString &key, const QString *text) { m_answers[key].range = text; });
            m_default.forEachAckedText([this](const QString &key, const QString *text) { m_answers[key].def = text; });
            m_current.forEachAckedText([this](const QString &key, const QString *text) { m_answers[key].current = text; });
            m_answersStamp = now;
            m_answersValid.storeRelease(1);
        }
    }
    const auto it = m_answers.constFind(prefixed ? cmd.mid(1) : cmd);
    return it == m_answers.constEnd() ? nullptr : &it.value();
}

bool VXDeviceValues::updateTagValue(const QString &cmd, const QByteArray &data)
{
    return m_current.setData(cmd, data);
}

void VXDeviceValues::setTagLists(const TagList &current, const TagList &range, const TagList &def)
{
    m_current.assign(current);
    m_range.assign(range);
    m_default.assign(def);
}

// Being listed is enough here, even with a refused answer; a command found only among the defaults
// does not count.
bool VXDeviceValues::isCmdSupported(const QString &cmd) const
{
    return m_range.contains(cmd) || m_current.contains(cmd);
}

// Needs an acknowledged answer, in whichever of the three lists.
bool VXDeviceValues::isCmdAnswered(const QString &cmd) const
{
    QByteArray value;
    return ackedData(m_current, cmd, value) || ackedData(m_range, cmd, value) || ackedData(m_default, cmd, value);
}

