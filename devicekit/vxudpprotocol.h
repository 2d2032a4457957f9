#pragma once
// The discovery datagram: "VXSCAN", 0x10, a code byte, a 4-byte big-endian body length and
// a text of key=value pairs ended by ";". Pure functions; the engine does the sockets.
#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class QTextCodec;

namespace VXUdpProtocol {

constexpr quint16 kRequestPort = 36510;
constexpr quint16 kFirstAnswerPort = 36511;
constexpr quint16 kLastAnswerPort = 36600;
constexpr int kHeaderSize = 12;
constexpr int kPacketSize = 2048;
constexpr int kMaxBody = kPacketSize - kHeaderSize; // 2036
constexpr int kMaxDatagram = 4096;
constexpr int kMinBody = 20;

enum Command : quint16 {
    NetworkRequest = 0x1010,
    NetworkResult = 0x1011,
    ScanRequest = 0x1030,
    ScanAnswer = 0x1031,
    BaseAnswer = 0x1032,
    MergeAnswer = 0x103A,
    GroupRequest = 0x1040,
    GroupResult = 0x1041,
    BlinkRequest = 0x1050,
    AliasRequest = 0x1060,
    AliasResult = 0x1061,
};

// The readers' code page (GB18030, the full form of GBK), for alias and group texts and every answer.
VXDEVICEKIT_INTERNAL QTextCodec *localCodec();
// The characters of text that localCodec cannot encode, each once, in order.
VXDEVICEKIT_INTERNAL QString charactersNotEncodable(const QString &text);

// The whole datagram; empty when the body does not fit the 2036 bytes of a packet (a
// request is refused, never cut).
VXDEVICEKIT_INTERNAL QByteArray sendCommand(quint16 command, const QByteArray &body);
VXDEVICEKIT_INTERNAL QByteArray buildScanRequest(int answerPort, const QDateTime &now);

// Pairs split at ";" and "="; a part with no "=" or more than one is skipped; later keys win.
VXDeviceInfoMap parseKeyValueText(const QString &text);
void applyBaseKeys(VXDeviceInfoMap &map);
// The plain keys of a base station's handheld reader and the answer keys they come from.
struct KeyPair
{
    const char *plain;
    const char *from;
};
const std::vector<KeyPair> &handheldKeys();
void applyGunKeys(VXDeviceInfoMap &map, const QString &deviceId);
// MAC address, else serial number.
QString answerDeviceId(const VXDeviceInfoMap &map);

struct Answer
{
    quint16 command = 0;
    VXDeviceInfoMap map;
    QString deviceId;
};

// The acceptance steps in order; false drops the datagram. For 0x1032 the Base keys are
// applied before the id is formed, the Gun keys after. An answer without an id is dropped
// with a debug line.
VXDEVICEKIT_INTERNAL bool acceptAnswer(const QByteArray &datagram, Answer &out);

// Result of a settings, alias or group answer: false when the answer carries none (0x1011
// and 0x1061 without "Setting Result" and "Ret"); a missing or non-numeric value is -1.
VXDEVICEKIT_INTERNAL bool requestResult(const Answer &answer, int &result);

// A request value must not carry ";", "=" or a control byte: it would add or cut keys.
VXDEVICEKIT_INTERNAL bool isSafeValue(const QString &value);
// A group text: pairs of the group vocabulary ("Gr ...", "Serial Number", "MAC Address"),
// each key once, every pair ended by ";", no "Answer Port".
VXDEVICEKIT_INTERNAL bool isValidGroupText(const QString &text);

} // namespace VXUdpProtocol
