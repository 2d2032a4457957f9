#include "vxdatastreamparser.h"

#include "private/vxcommandscanner_p.h"
#include "private/vxcommandtext_p.h"
#include "private/vxframe_p.h"
#include "private/vxlogging_p.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"

#include <cstring>

namespace {

// Names are read as UTF-8; plain ASCII (the only kind devices send) takes the cheap path.
QString nameFromBytes(const char *p, int size)
{
    for (int i = 0; i < size; ++i) {
        if (uchar(p[i]) >= 0x80)
            return QString::fromUtf8(p, size);
    }
    return QString::fromLatin1(p, size);
}

// Builds the tag list of one command text. Names repeat throughout a large answer, so the
// three-letter names are shared rather than allocated once per sub-tag.
class TagListBuilder
{
public:
    TagListBuilder(TagList &tagList, QHash<QString, int> &tagIndex)
        : tagList(tagList)
        , tagIndex(tagIndex)
    {
    }

    void build(const char *body, int size, EDataProtocol protocol,
        const VXComposedCommands *composed)
    {
        VXCommandScanner scanner(body, size, protocol, composed);
        VXScannedSubTag scanned;
        quint32 lastTag = ~0u;
        int entry = -1;
        while (scanner.next(scanned)) {
            const quint32 tagKey = scanned.tag ? keyOf(scanned.tag) : 0;
            if (tagKey != lastTag) {
                entry = entryFor(scanned.tag);
                lastTag = tagKey;
            }
            tagList[entry].second.append({ scanned.name ? name(scanned.name) : QString(),
                QByteArray(scanned.value, scanned.valueSize) });
        }
    }

private:
    static quint32 keyOf(const char *p)
    {
        return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16
            | 1u << 24;
    }

    // The entry of a three-letter tag (nullptr: the nameless one), created when new.
    int entryFor(const char *tag)
    {
        const QString tagName = tag ? name(tag) : QString();
        const auto it = tagIndex.constFind(tagName);
        if (it != tagIndex.constEnd())
            return it.value();
        tagIndex.insert(tagName, tagList.size());
        tagList.append({ tagName, SubTagList() });
        return tagList.size() - 1;
    }

    const QString &name(const char *p)
    {
        const quint32 key = keyOf(p);
        Slot &slot = names[(key * 0x9E3779B1u) >> 24];
        if (slot.key != key) {
            slot.key = key;
            slot.name = nameFromBytes(p, 3);
        }
        return slot.name;
    }

    struct Slot
    {
        quint32 key = 0;
        QString name;
    };

    TagList &tagList;
    QHash<QString, int> &tagIndex;
    Slot names[256];
};

const char *const ImageCommands[] = { "IMGGET", "IMGTGT", "IMGBGT", "IMGJGT", "IMGGLI" };

bool isImageCommand(const QString &command)
{
    for (const char *image : ImageCommands) {
        if (command == QLatin1String(image))
            return true;
    }
    return false;
}

} // namespace

VXDataStreamParser::VXDataStreamParser() = default;

VXDataStreamParser::VXDataStreamParser(
    const QByteArray &frame, EDataType type, const VXComposedCommands *composed)
    : dataType(type)
{
    protocol = VXDetectFrameKind(frame);
    if (protocol == DataProtocolRaw)
        return;
    data = frame;
    valid = parseDataStream(composed);
}

VXDataStreamParser::VXDataStreamParser(const VXDataStreamParser &other) = default;
VXDataStreamParser &VXDataStreamParser::operator=(const VXDataStreamParser &other) = default;
VXDataStreamParser::~VXDataStreamParser() = default;

bool VXDataStreamParser::parseDataStream(const VXComposedCommands *composed)
{
    tagList.clear();
    tagIndex.clear();
    const char *body = nullptr;
    int size = 0;
    if (!VXCommandScanner::frameBody(data, body, size))
        return false;
    parseBody(body, size, composed);
    return !tagList.isEmpty();
}

void VXDataStreamParser::parseBody(
    const char *body, int size, const VXComposedCommands *composed)
{
    TagListBuilder(tagList, tagIndex).build(body, size, protocol, composed);
}

QMap<QString, QByteArray> VXDataStreamParser::getTagMap(bool ackedOnly) const
{
    QMap<QString, QByteArray> map;
    for (const auto &entry : tagList) {
        if (entry.first.isEmpty())
            continue;
        for (const auto &subTag : entry.second) {
            if (subTag.name.isEmpty() || subTag.data.isEmpty())
                continue;
            if (!ackedOnly)
                map.insert(entry.first + subTag.name, subTag.data);
            else if (VXCheckDataACK(subTag.data))
                map.insert(entry.first + subTag.name, subTag.data.left(subTag.data.size() - 1));
        }
    }
    return map;
}

QList<QPair<QString, QByteArray>> VXDataStreamParser::getSubTagDatas(const QString &tag) const
{
    QList<QPair<QString, QByteArray>> result;
    for (const auto &entry : tagList) {
        if (!tag.isEmpty() && entry.first != tag)
            continue;
        for (const auto &subTag : entry.second) {
            if (entry.first.isEmpty() && !subTag.name.isEmpty())
                continue;
            result.append({ entry.first + subTag.name, subTag.data });
        }
    }
    return result;
}

QStringList VXDataStreamParser::getAllCmds() const
{
    QStringList commands;
    for (const auto &pair : getSubTagDatas())
        commands.append(pair.first);
    return commands;
}

bool VXDataStreamParser::getSubTags(const QString &tag, SubTagList &subTags) const
{
    if (tag.size() != 3)
        return false;
    const auto it = tagIndex.constFind(tag);
    if (it == tagIndex.constEnd())
        return false;
    subTags = tagList.at(it.value()).second;
    return true;
}

bool VXDataStreamParser::getSubTagData(
    const QString &tag, const QString &subTagName, _tagDataStreamSubTag &subTag) const
{
    SubTagList subTags;
    if (!getSubTags(tag, subTags))
        return false;
    for (const auto &candidate : qAsConst(subTags)) {
        if (candidate.name == subTagName) {
            subTag = candidate;
            return true;
        }
    }
    return false;
}

bool VXDataStreamParser::getSubTagData(const QString &command, _tagDataStreamSubTag &subTag) const
{
    if (command.size() != 6)
        return false;
    return getSubTagData(command.left(3), command.mid(3), subTag);
}

bool VXDataStreamParser::exists(const QString &command, QString subCommand) const
{
    return VXCheckTagsExists(tagList, command, subCommand);
}

bool VXDataStreamParser::addSubTags(const QString &tag, const SubTagList &subTags)
{
    const auto it = tagIndex.constFind(tag);
    if (it != tagIndex.constEnd()) {
        tagList[it.value()].second.append(subTags);
        return true;
    }
    tagIndex.insert(tag, tagList.size());
    tagList.append({ tag, subTags });
    return true;
}

bool VXDataStreamParser::setSubTagData(const QString &command, const QByteArray &value)
{
    const QString joined = VXJoinCommand(command, QString());
    if (joined.size() != 6)
        return false;
    if (protocol == DataProtocolShort && !VXIsShortFrameSafe(value)) {
        qCWarning(lcDeviceKit) << "VXDataStreamParser::setSubTagData... refused" << joined
                               << "value with a command separator";
        return false;
    }
    const QString tag = joined.left(3);
    const QString name = joined.mid(3);
    for (auto &entry : tagList) {
        if (entry.first != tag)
            continue;
        for (auto &subTag : entry.second) {
            if (subTag.name == name) {
                subTag.data = value;
                return true;
            }
        }
    }
    return false;
}

bool VXDataStreamParser::setSubTagDatas(const QMap<QString, QByteArray> &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!setSubTagData(it.key(), it.value()))
            return false;
    }
    return true;
}

bool VXDataStreamParser::checkAllCmdAck(QStringList &failed) const
{
    if (dataType != DataTypeAnswer)
        return true;
    if (!valid)
        return false;
    bool result = true;
    for (const auto &entry : tagList) {
        qCDebug(lcDeviceKit) << "it.first=" << entry.first;
        for (const auto &subTag : entry.second) {
            if (VXCheckDataACK(subTag.data))
                continue;
            // Data-format writes answer success with a bare NAK byte.
            if (entry.first == QLatin1String("DFM")
                && (subTag.name == QLatin1String("ADD") || subTag.name == QLatin1String("SET"))
                && subTag.data.size() == 1 && subTag.data.at(0) == VXStatusByte::Nak)
                continue;
            result = false;
            failed.append(entry.first + subTag.name);
        }
    }
    return result;
}

bool VXDataStreamParser::hasSpecialCmd(
    const QList<QPair<QString, QByteArray>> &commands, QString &command, QByteArray &value) const
{
    for (const auto &pair : commands) {
        if (!isImageCommand(pair.first) || VXIsQueryMarker(pair.second))
            continue;
        command = pair.first;
        value = pair.second;
        return true;
    }
    return false;
}

bool VXDataStreamParser::setDataWithoutHeader(
    const QByteArray &text, EDataProtocol newProtocol, const VXComposedCommands *composed)
{
    tagList.clear();
    tagIndex.clear();
    if (newProtocol == DataProtocolShort)
        protocol = DataProtocolShort;
    parseBody(text.constData(), text.size(), composed);
    valid = !tagList.isEmpty();
    return valid;
}

QByteArray VXDataStreamParser::toByteArray(bool atPrefix) const
{
    return VXMakeDataStreamCmd(VXTagListToText(tagList, atPrefix ? '@' : '#'), protocol, true);
}

QByteArray VXDataStreamParser::toRawData() const
{
    return VXTagListToText(tagList, ' ');
}

bool VXCheckDataStreamCmd(
    const QByteArray &frame, QString &command, QByteArray &value, QStringList *commands)
{
    const VXDataStreamParser parser(frame, DataTypeCommand);
    if (!parser.isValid())
        return false;
    parser.hasSpecialCmd(parser.getSubTagDatas(), command, value);
    if (commands)
        *commands = parser.getAllCmds();
    return true;
}
