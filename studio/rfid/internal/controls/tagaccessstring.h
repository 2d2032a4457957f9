#pragma once

// The tag access parameter string of the kill, lock, read and write commands: fields of a value
// followed by its tag letter (G-Z, so hex values stand right before a tag), in a fixed order
// per command. Building, reading, the item Limit's ranges and the reply's result code.

#include "studio_rfid_global.h"

#include <QString>

namespace TagAccess {

enum Kind { Kill, Lock, Read, Write };

// The value a tag without a password answers to; sent for an empty password field.
inline const QString NoPassword = QStringLiteral("00000000");

struct Fields
{
    QString password; // hex, K (kill) or W
    int bank = 1; // M: 1 EPC, 2 TID
    QString match; // V, hex
    int area = 0; // X
    int y = 0; // lock action or start word
    QString z; // read: word count (decimal); write: data (hex)
    int timeout = 1000; // T, ms
    int antenna = 1; // N
};

struct Ranges
{
    int antennas = 1;
    int tLo = 0, tHi = 60000;
    int yLo = 0, yHi = 65535;
    int zLo = 0, zHi = 65535;
};

STUDIO_RFID_TEST_EXPORT QString commandName(Kind kind); // "@URFTKL" ...
STUDIO_RFID_TEST_EXPORT QString keyPrefix(Kind kind); // "#ID_KILL_TAG" ...
STUDIO_RFID_TEST_EXPORT QChar passwordTag(Kind kind); // K or W
// The string a new control starts from: the command's defaults without a password.
STUDIO_RFID_TEST_EXPORT QString defaultString(Kind kind);
// The match data as whole bytes: an odd count of digits gains a trailing 0.
STUDIO_RFID_TEST_EXPORT QString padMatch(const QString &hex);
// The string sent for the fields (an empty password as NoPassword).
STUDIO_RFID_TEST_EXPORT QString build(Kind kind, const Fields &fields);
// The same without the password's value, as a control keeps it between dialogs.
STUDIO_RFID_TEST_EXPORT QString withoutPassword(Kind kind, const QString &text);
// The fields of a string; missing ones keep their defaults.
STUDIO_RFID_TEST_EXPORT Fields parse(Kind kind, const QString &text);
// The ranges of an item's Limit; missing tags keep the defaults above.
STUDIO_RFID_TEST_EXPORT Ranges ranges(const QString &limit);
// How long a tag command may take on the link beyond the time-out the user gives the tag: the
// reader answers only once the tag operation is over (the kit's own limit for a frame).
inline constexpr int LinkMarginMs = 5500;
// The result code R of a reply, -1 when it carries none.
STUDIO_RFID_TEST_EXPORT int resultCode(const QString &reply);
// The text key naming what a result code other than 0 means, empty when the reader's code is
// not one of those.
STUDIO_RFID_TEST_EXPORT QString causeKey(int code);
// The memory a command works on, as "bank|match|area" with area the read and write list's code
// (0 passwords, 1 EPC, 3 User): a lock's X is mapped onto it. Empty without match data (the
// first tag on an antenna is not one known tag).
STUDIO_RFID_TEST_EXPORT QString memoryKey(Kind kind, const Fields &fields);
// The cause of a refusal with code 4 (locked): for ever when the reader refused the memory
// although a password was given (an access password opens an ordinary lock, a wrong one is
// code 3), or when this memory was last locked for ever; else the password is wanted.
STUDIO_RFID_TEST_EXPORT QString lockedCauseKey(bool passwordGiven, bool lockedForEver);
// A kill or lock that cannot be undone (kill, a lock or unlock for ever).
STUDIO_RFID_TEST_EXPORT bool isIrreversible(Kind kind, int lockAction);
// A password of zeros only, or none.
STUDIO_RFID_TEST_EXPORT bool isZeroPassword(const QString &hex);
// A reply whose R is "0".
STUDIO_RFID_TEST_EXPORT bool succeeded(const QString &reply);
// What a read reply carries after its first R.
STUDIO_RFID_TEST_EXPORT QString readData(const QString &reply);

} // namespace TagAccess
