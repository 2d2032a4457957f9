#include "vxdatastreamparser.h"

#include "private/vxcommandscanner_p.h"
#include "private/vxcommandtext_p.h"
#include "private/vxframe_p.h"
#include "private/vxlogging_p.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamtags.h"

#include <cstring>

namespace {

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
    tags = VXTagView();
    const char *body = nullptr;
    int size = 0;
    if (!VXCommandScanner::frameBody(data, body, size))
        return false;
    tags = VXTagView::parse(data, body, size, protocol, composed);
    return !tags.isEmpty();
}

QMap<QString, QByteArray> VXDataStreamParser::getTagMap(bool ackedOnly) const
{
    const TagList &tagList = tags.list();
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
    const TagList &tagList = tags.list();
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
    const int entry = tags.indexOf(tag);
    if (entry < 0)
        return false;
    subTags = tags.at(entry).second;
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
    return VXCheckTagsExists(tags.list(), command, subCommand);
}

bool VXDataStreamParser::addSubTags(const QString &tag, const SubTagList &subTags)
{
    const int found = tags.indexOf(tag);
    const int entry = found >= 0 ? found : tags.appendTag(tag);
    tags.edit()[entry].second.append(subTags);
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
    const TagList &current = tags.list();
    for (int i = 0; i < current.size(); ++i) {
        if (current.at(i).first != tag)
            continue;
        const SubTagList &subTags = current.at(i).second;
        for (int j = 0; j < subTags.size(); ++j) {
            if (subTags.at(j).name == name) {
                tags.edit()[i].second[j].data = value;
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
    for (const auto &entry : tags.list()) {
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
    if (newProtocol == DataProtocolShort)
        protocol = DataProtocolShort;
    tags = VXTagView::parse(text, text.constData(), text.size(), protocol, composed);
    valid = !tags.isEmpty();
    return valid;
}

QByteArray VXDataStreamParser::toByteArray(bool atPrefix) const
{
    return VXMakeDataStreamCmd(VXTagListToText(tags.list(), atPrefix ? '@' : '#'), protocol, true);
}

QByteArray VXDataStreamParser::toRawData() const
{
    return VXTagListToText(tags.list(), ' ');
}

bool VXCheckDataStreamCmd(
    const QByteArray &frame, QString &command, QByteArray &value, QStringList *commands)
{
    // A request as the studio framed it: the kit's link knows no device's composed commands.
    const VXDataStreamParser parser(frame, DataTypeCommand, nullptr);
    if (!parser.isValid())
        return false;
    parser.hasSpecialCmd(parser.getSubTagDatas(), command, value);
    if (commands)
        *commands = parser.getAllCmds();
    return true;
}
