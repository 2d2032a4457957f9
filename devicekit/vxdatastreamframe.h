#pragma once

#include "vxdatastreamtypes.h"

// Wraps a command text in the frame of a protocol. With addPrefix a text that starts with
// neither "@" nor "#" gets "#" in front (not under DataProtocolRaw, which returns the text
// unchanged).
VXDEVICEKIT_EXPORT QByteArray VXMakeDataStreamCmd(
    const QByteArray &text, EDataProtocol protocol, bool addPrefix = true);

// Status of one answered value (its last byte) and the value without that byte.
VXDEVICEKIT_EXPORT EDataResult VXParseDataStreamResult(
    const QByteArray &answer, QByteArray &value, EDataProtocol protocol = DataProtocolShort);

// True when data is not empty and ends with ACK.
VXDEVICEKIT_EXPORT bool VXCheckDataACK(const QByteArray &data);
