#pragma once

#include "vxdatastreamtypes.h"

#include <QMap>

class VXComposedCommands;

// Commands are named as six letters ("IMGGET"), or as tag and sub-tag in two pieces; one
// leading "@" or "#" is ignored.

// Status and value (without its status byte) of a command in a tag list; NAK when the
// command is not there, leaving value untouched.
VXDEVICEKIT_EXPORT EDataResult VXGetDataStreamResult(const TagList &tagList, const QString &command,
    QByteArray &value, const QString &subCommand = QString(),
    EDataProtocol protocol = DataProtocolShort);
// The same for a device answer, usually a whole reply frame: the answer is parsed and the
// command's own value and status byte are taken. Unframed answer text is read with the
// command grammar of protocol. composed: the answering device's composed commands, always
// given (null only where no device's commands can be in the answer).
VXDEVICEKIT_EXPORT EDataResult VXGetDataStreamResult(const QByteArray &answer,
    const QString &command, QByteArray &value, const QString &subCommand,
    EDataProtocol protocol, const VXComposedCommands *composed);

// An acknowledged value of the command, read as a value description.
VXDEVICEKIT_EXPORT bool VXGetDataStreamValue(const TagList &tagList, const QString &command,
    const QString &subCommand, _tagDataStreamSubTagValue &description);
VXDEVICEKIT_EXPORT bool VXGetDataStreamValue(
    const QMap<QString, QByteArray> &values, const QString &key, QByteArray &value);

// Stores an acknowledged value (status byte included) under the command, adding the sub-tag
// or the tag when missing. Values not ending in ACK are refused.
VXDEVICEKIT_EXPORT bool VXUpdateTags(TagList &tagList, const QString &command,
    const QByteArray &value, const QString &subCommand = QString());

// The tag (three letters) or the command (six) is in the list.
VXDEVICEKIT_TEST_EXPORT bool VXCheckTagsExists(
    const TagList &tagList, const QString &command, const QString &subCommand = QString());

// Compares source with target: sub-tags with other values go to changed (and, with update,
// into target), tags and sub-tags that target lacks go to missing. True when nothing of
// source is missing; false for an empty source.
VXDEVICEKIT_EXPORT bool VXCompareTags(const TagList &source, TagList &target, TagList &changed,
    TagList &missing, bool update = false);
