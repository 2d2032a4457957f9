#include "vxdatastreammaker.h"

#include "private/vxcommandtext_p.h"
#include "private/vxlogging_p.h"
#include "vxdatastreamframe.h"

#include <QDebug>

VXDataStreamMaker::VXDataStreamMaker(EDataProtocol protocol)
    : protocol(protocol)
{
}

VXDataStreamMaker::VXDataStreamMaker(const VXDataStreamMaker &other) = default;
VXDataStreamMaker::VXDataStreamMaker(VXDataStreamMaker &&other) noexcept = default;
VXDataStreamMaker &VXDataStreamMaker::operator=(const VXDataStreamMaker &other) = default;
VXDataStreamMaker &VXDataStreamMaker::operator=(VXDataStreamMaker &&other) noexcept = default;
VXDataStreamMaker::~VXDataStreamMaker() = default;

bool VXDataStreamMaker::add(const QString &tag, const QByteArray &value, const QString &subTag,
    bool allowRepeat, bool allowComma)
{
    if (tag.isEmpty())
        return false;
    const bool composed = allowComma && value.contains(',');
    const bool valueSafe = composed ? !value.contains(';') && !value.contains('\x03')
                                    : VXIsShortFrameSafe(value);
    if (protocol == DataProtocolShort
        && (!valueSafe || !VXIsShortFrameSafe(tag) || !VXIsShortFrameSafe(subTag))) {
        qCWarning(lcDeviceKit) << "VXDataStreamMaker::add... refused" << tag + subTag
                               << "value with a command separator";
        return false;
    }
    if (composed) {
        tagList.append({ tag, SubTagList { { subTag, value } } });
        return true;
    }

    for (auto &entry : tagList) {
        if (entry.first != tag)
            continue;
        // A group that ends in a composed value is closed.
        if (!entry.second.isEmpty() && entry.second.last().data.contains(','))
            continue;
        if (!allowRepeat) {
            for (const auto &existing : qAsConst(entry.second)) {
                if (existing.name == subTag)
                    return false;
            }
        }
        entry.second.append({ subTag, value });
        return true;
    }
    tagList.append({ tag, SubTagList { { subTag, value } } });
    return true;
}

bool VXDataStreamMaker::addCmd(
    const QString &command, const QByteArray &value, bool allowRepeat, bool allowComma)
{
    if (command.size() != 6)
        return false;
    return add(command.left(3), value, command.mid(3), allowRepeat, allowComma);
}

QByteArray VXDataStreamMaker::toByteArray(bool atPrefix) const
{
    if (tagList.isEmpty())
        return QByteArray();
    return VXMakeDataStreamCmd(VXTagListToText(tagList, atPrefix ? '@' : '#'), protocol, true);
}

QByteArray VXDataStreamMaker::toRawData() const
{
    return VXTagListToText(tagList, ' ');
}
