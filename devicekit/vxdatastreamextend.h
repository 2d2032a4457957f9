#pragma once

#include "vxdatastreamtypes.h"

// The largest data or header block an image reply may announce (8 hex digits could say up
// to 4 GiB); longer announcements are treated as malformed.
constexpr qint64 VXExtendBlockLimit = 256 * 1024 * 1024;

// Cuts the answer of an image command sent with parameters into its header (the bytes
// between the echoed command and parameters and the data length) and its data.
VXDEVICEKIT_EXPORT bool VXGetDataStreamExtendData(const QByteArray &answer,
    const QByteArray &command, const QByteArray &parameters, QByteArray &header, QByteArray &data);
