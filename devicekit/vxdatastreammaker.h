#pragma once

#include "vxdatastreamtypes.h"

// Builds one request of one or more six-letter commands in the frame of a protocol.
class VXDEVICEKIT_EXPORT VXDataStreamMaker
{
public:
    explicit VXDataStreamMaker(EDataProtocol protocol = DataProtocolShort);
    VXDataStreamMaker(const VXDataStreamMaker &other);
    VXDataStreamMaker(VXDataStreamMaker &&other) noexcept;
    VXDataStreamMaker &operator=(const VXDataStreamMaker &other);
    VXDataStreamMaker &operator=(VXDataStreamMaker &&other) noexcept;
    ~VXDataStreamMaker();

    // Adds value as sub-tag subTag of tag. Without allowRepeat a sub-tag already present
    // under the tag is refused. Under the short frame, names and values holding ";", ","
    // or 0x03 are refused: they would turn one value into further commands.
    // allowComma admits "," in a value its caller composed and checked in the grammar the
    // device reads up to ";" (";" and 0x03 stay refused); such a value stands in a tag
    // group of its own, which nothing joins later.
    bool add(const QString &tag, const QByteArray &value, const QString &subTag,
        bool allowRepeat = false, bool allowComma = false);
    // command is six letters: tag and sub-tag joined.
    bool addCmd(const QString &command, const QByteArray &value, bool allowRepeat = false,
        bool allowComma = false);

    // The framed request, "@" led when atPrefix, "#" otherwise; empty when nothing was added.
    QByteArray toByteArray(bool atPrefix = false) const;
    // The command text without prefix and frame.
    QByteArray toRawData() const;

    const TagList &getTagList() const { return tagList; }
    EDataProtocol getProtocol() const { return protocol; }

private:
    TagList tagList;
    EDataProtocol protocol;
};
