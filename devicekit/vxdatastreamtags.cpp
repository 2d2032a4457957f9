#include "vxdatastreamtags.h"

#include "private/vxcommandscanner_p.h"
#include "private/vxcommandtext_p.h"
#include "private/vxframe_p.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamvalue.h"

#include <cstring>

EDataResult VXGetDataStreamResult(const TagList &tagList, const QString &command, QByteArray &value,
    const QString &subCommand, EDataProtocol)
{
    const QString joined = VXJoinCommand(command, subCommand);
    if (joined.size() != 6)
        return DataResultNak;
    const QString tag = joined.left(3);
    const QString name = joined.mid(3);
    EDataResult result = DataResultNak;
    for (const auto &entry : tagList) {
        if (entry.first != tag)
            continue;
        for (const auto &subTag : entry.second) {
            if (subTag.name == name) {
                result = VXParseDataStreamResult(subTag.data, value);
                break;
            }
        }
    }
    return result;
}

EDataResult VXGetDataStreamResult(const QByteArray &answer, const QString &command,
    QByteArray &value, const QString &subCommand, EDataProtocol protocol,
    const VXComposedCommands *composed)
{
    const QString joined = VXJoinCommand(command, subCommand);
    if (joined.size() != 6)
        return DataResultNak;

    const QByteArray tag = joined.left(3).toUtf8();
    const QByteArray name = joined.mid(3).toUtf8();
    if (tag.size() != 3 || name.size() != 3)
        return DataResultNak;

    // Searching the raw bytes would find the command inside another command's value and,
    // in a multi-command reply, read the status of the frame's last command: walk the
    // commands instead and take the sub-tag's own value and status.
    const char *body = nullptr;
    int size = 0;
    QByteArray text;
    EDataProtocol grammar = VXDetectFrameKind(answer);
    if (grammar != DataProtocolRaw) {
        if (!VXCommandScanner::frameBody(answer, body, size))
            return DataResultNak;
    } else {
        // Answer text without its frame.
        text = answer;
        if (text.endsWith(";\x03"))
            text.chop(2);
        if (text.startsWith('@') || text.startsWith('#'))
            text.remove(0, 1);
        body = text.constData();
        size = text.size();
        grammar = protocol == DataProtocolShort ? DataProtocolShort : DataProtocolRaw;
    }

    VXCommandScanner scanner(body, size, grammar, composed);
    VXScannedSubTag subTag;
    while (scanner.next(subTag)) {
        if (subTag.tag && subTag.name && std::memcmp(subTag.tag, tag.constData(), 3) == 0
            && std::memcmp(subTag.name, name.constData(), 3) == 0)
            return VXParseDataStreamResult(QByteArray(subTag.value, subTag.valueSize), value);
    }
    return DataResultNak;
}

bool VXGetDataStreamValue(const TagList &tagList, const QString &command, const QString &subCommand,
    _tagDataStreamSubTagValue &description)
{
    QByteArray value;
    if (VXGetDataStreamResult(tagList, command, value, subCommand) != DataResultAck)
        return false;
    return VXParseDataStreamValue(QString::fromUtf8(value), description);
}

bool VXGetDataStreamValue(
    const QMap<QString, QByteArray> &values, const QString &key, QByteArray &value)
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return false;
    value = it.value();
    return true;
}

bool VXUpdateTags(
    TagList &tagList, const QString &command, const QByteArray &value, const QString &subCommand)
{
    if (!VXCheckDataACK(value))
        return false;
    const QString joined = VXJoinCommand(command, subCommand);
    if (joined.size() < 6)
        return false;
    const QString tag = joined.left(3);
    const QString name = joined.mid(3, 3);

    for (auto &entry : tagList) {
        if (entry.first != tag)
            continue;
        for (auto &subTag : entry.second) {
            if (subTag.name == name) {
                subTag.data = value;
                return true;
            }
        }
        entry.second.append({ name, value });
        return true;
    }
    tagList.append({ tag, SubTagList { { name, value } } });
    return true;
}

bool VXCheckTagsExists(const TagList &tagList, const QString &command, const QString &subCommand)
{
    const QString joined = VXJoinCommand(command, subCommand);
    if (joined.size() < 3)
        return false;
    const QString tag = joined.left(3);
    const QString name = joined.mid(3, 3);
    for (const auto &entry : tagList) {
        if (entry.first != tag)
            continue;
        if (name.isEmpty())
            return true;
        for (const auto &subTag : entry.second) {
            if (subTag.name == name)
                return true;
        }
    }
    return false;
}

bool VXCompareTags(
    const TagList &source, TagList &target, TagList &changed, TagList &missing, bool update)
{
    if (source.isEmpty())
        return false;

    for (const auto &sourceEntry : source) {
        auto targetEntry = std::find_if(target.begin(), target.end(),
            [&](const auto &entry) { return entry.first == sourceEntry.first; });
        if (targetEntry == target.end()) {
            missing.append(sourceEntry);
            continue;
        }
        SubTagList missingSubTags;
        SubTagList changedSubTags;
        for (const auto &sourceSubTag : sourceEntry.second) {
            auto &targetSubTags = targetEntry->second;
            auto targetSubTag = std::find_if(targetSubTags.begin(), targetSubTags.end(),
                [&](const _tagDataStreamSubTag &subTag) {
                    return subTag.name == sourceSubTag.name;
                });
            if (targetSubTag == targetSubTags.end()) {
                missingSubTags.append(sourceSubTag);
            } else if (targetSubTag->data != sourceSubTag.data) {
                if (update)
                    targetSubTag->data = sourceSubTag.data;
                changedSubTags.append(sourceSubTag);
            }
        }
        if (!missingSubTags.isEmpty())
            missing.append({ sourceEntry.first, missingSubTags });
        if (!changedSubTags.isEmpty())
            changed.append({ sourceEntry.first, changedSubTags });
    }
    return missing.isEmpty();
}
