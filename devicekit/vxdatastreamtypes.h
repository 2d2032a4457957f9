#pragma once

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

// Frame kind of a command text.
enum EDataProtocol {
    DataProtocolRaw = -1, // no frame; also "not a frame" from frame detection
    DataProtocolShort = 1, // 0x7E 0x01 "0000" request, 0x02 0x01 "0000" reply, several commands
    DataProtocolLength = 7, // 0x7E 0x07 / 0x02 0x07 + 32-bit little-endian length, one command
    DataProtocolPush = 8, // 0x02 0x08 + length: pushed by the device
    DataProtocolLength9 = 9, // 0x7E 0x09 / 0x02 0x09 + length: recognised, never built
};

// Status of one answered value, taken from its last byte.
enum EDataResult {
    DataResultEnq = 5, // 0x05
    DataResultAck = 6, // 0x06
    DataResultNak = 21, // 0x15, any other byte, no byte, or no such command
};

// What a parser is given.
enum EDataType {
    DataTypeCommand = 0, // a request as sent to a device
    DataTypeAnswer = 1, // a device answer
};

namespace VXStatusByte {
constexpr char Enq = 0x05;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
} // namespace VXStatusByte

// One sub-tag of a command: its three-letter name (empty for a lone query marker) and its
// value; in an answer the value is followed by its status byte.
struct _tagDataStreamSubTag
{
    QString name;
    QByteArray data;

    bool operator==(const _tagDataStreamSubTag &other) const
    {
        return name == other.name && data == other.data;
    }
    bool operator!=(const _tagDataStreamSubTag &other) const { return !(*this == other); }
};
Q_DECLARE_TYPEINFO(_tagDataStreamSubTag, Q_MOVABLE_TYPE);

using SubTagList = QList<_tagDataStreamSubTag>;
// A parsed command text: (tag, sub-tags) in the order the tags were first met.
using TagList = QList<QPair<QString, SubTagList>>;

using VXValuePairList = QList<QPair<QVariant, QVariant>>;

// A value description: allowed numbers and ranges, and (value, label) options; every
// QVariant holds text.
struct _tagDataStreamSubTagValue
{
    VXValuePairList ranges; // (from, to); a single value v is (v, v)
    VXValuePairList options; // (value, label)
};

Q_DECLARE_METATYPE(EDataProtocol)
Q_DECLARE_METATYPE(EDataResult)
Q_DECLARE_METATYPE(EDataType)
Q_DECLARE_METATYPE(_tagDataStreamSubTag)
Q_DECLARE_METATYPE(_tagDataStreamSubTagValue)
