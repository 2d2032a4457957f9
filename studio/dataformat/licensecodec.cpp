#include "licensecodec.h"

#include <QByteArray>

#include <cstring>

namespace {

struct Row
{
    uint8_t code;
    const char *text;
};

// UTF-8 en dash with a blank either side.
#define DASH " \xE2\x80\x93 "

const Row kFirst[] = {
    {7, "(DAC)Customer First Name"},
    {8, "(DAD)Customer Middle Name(s)"},
    {10, "(DAG)Address" DASH "Street1"},
    {11, "(DAH)Address" DASH "Street2"},
    {12, "(DAI)Address" DASH "City"},
    {13, "(DAJ)Address" DASH "Jurisdiction Code"},
    {14, "(DAK)Address" DASH "Postal Code"},
    {20, "(DAQ)Customer ID Number"},
    {24, "(DAU)Physical Description" DASH "Height"},
    {26, "(DAW)Weight (pounds)"},
    {27, "(DAY)Physical Description" DASH "Eye Color"},
    {28, "(DAZ)Hair color"},
    {29, "(DBA)Document Expiration Date"},
    {30, "(DBB)Date of Birth"},
    {31, "(DBC)Physical Description" DASH "Sex"},
    {32, "(DBD)Document Issue Date"},
    {35, "(DBG)Alias / AKA Given Name"},
    {40, "(DCA)Jurisdiction-specific vehicle class"},
    {41, "(DCB)Jurisdiction-specific restriction codes"},
    {42, "(DCD)Jurisdiction-specific endorsement codes"},
    {43, "(DCE)Physical Description" DASH "Weight Range"},
    {44, "(DCF)Document Discriminator"},
    {45, "(DCG)Country Identification"},
    {47, "(DCJ)Audit information"},
    {48, "(DCK)Inventory control number"},
    {49, "(DCS)Customer Family Name"},
    {51, "(DCU)Name Suffix"},
    {52, "(DDA)Compliance Type"},
    {53, "(DDB)Card Revision Date"},
    {54, "(DDC)HAZMAT Endorsement Expiration Date"},
    {55, "(DDD)Limited Duration Document Indicator"},
    {56, "(DDE)Family name truncation"},
    {57, "(DDF)First name truncation"},
    {58, "(DDG)Middle name truncation"},
};

const Row kSecond[] = {
    {5, "(DAA)Driver License Name"},
    {6, "(DAB)Driver Last Name"},
    {9, "(DAE)Driver Name Suffix"},
    {15, "(DAL)Driver Residence Street Address 1"},
    {16, "(DAM)Driver Residence Street Address 2"},
    {17, "(DAN)Driver Residence City"},
    {18, "(DAO)Driver Residence Jurisdiction Code"},
    {19, "(DAP)Driver Residence Postal Code"},
    {21, "(DAR)Driver License Classification Code"},
    {22, "(DAS)Driver License Restriction Code"},
    {23, "(DAT)Driver License Endorsements Code"},
    {25, "(DAV)Height (CM)"},
    {33, "(DBE)Issue Timestamp"},
    {34, "(DBF)Number of Duplicates"},
    {36, "(DBH)Organ Donor"},
    {37, "(DBI)Non-Resident Indicator"},
    {38, "(DBJ)Unique Customer Identifier"},
    {39, "(DBK)Social Security Number"},
    {46, "(DCH)Federal Commercial Vehicle Codes"},
    {50, "(DCT)Customer Given Names"},
};
#undef DASH

static_assert(sizeof(kFirst) / sizeof(kFirst[0]) == LicenseCodeTables::FirstCount, "first field table");
static_assert(sizeof(kSecond) / sizeof(kSecond[0]) == LicenseCodeTables::SecondCount, "second field table");

const char *const kControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                     "VT",  "FF",  "CR",  "S0",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                     "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SPACE"};

void fill(LicenseCodeEntry &e, int kind, uint8_t code, const char *text)
{
    e.kind = kind;
    e.code = code;
    std::strncpy(e.text, text, sizeof(e.text) - 1);
    e.text[sizeof(e.text) - 1] = '\0';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return 10 + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return 10 + (c - 'A');
    return 0;
}

bool isAsciiDigit(uint8_t c) { return c >= '0' && c <= '9'; }

} // namespace

void LicenseCodeTables::init()
{
    for (int i = 0; i < FirstCount; ++i)
        fill(first[i], 0, kFirst[i].code, kFirst[i].text);
    for (int i = 0; i < SecondCount; ++i)
        fill(second[i], 1, kSecond[i].code, kSecond[i].text);
    char buf[32];
    for (int n = 0; n < SeparatorCount; ++n) {
        if (n <= 0x20)
            std::snprintf(buf, sizeof buf, "[%02X %s]", n, kControlNames[n]);
        else if (n <= 0x7E)
            std::snprintf(buf, sizeof buf, "[%2x  %c]", n, n);
        else
            std::snprintf(buf, sizeof buf, "[%2x   ]", n);
        fill(separators[n], 2, uint8_t(n), buf);
    }
}

LicenseCodeEntry *LicenseCodeTables::entryByCode(int kind, int code)
{
    if (kind == 2)
        return code >= 0 && code < SeparatorCount ? &separators[code] : nullptr;
    for (LicenseCodeEntry &e : first) {
        if (e.code == code)
            return &e;
    }
    for (LicenseCodeEntry &e : second) {
        if (e.code == code)
            return &e;
    }
    return nullptr;
}

QString LicenseCodeTables::encodeValue(const LicenseCodeSelection &selection, const QString &extra, bool advanced,
                                       bool extract)
{
    QByteArray payload;
    payload.append(char(0x5D)).append(char(advanced ? 1 : 0));
    payload.append(char(0x5E)).append(char(extract ? 1 : 0));
    for (const LicenseCodeEntry *e : selection) {
        if (!e)
            continue;
        if (e->kind == 2)
            payload.append(char(0x5A));
        payload.append(char(e->code));
    }
    if (!extra.isEmpty()) {
        payload.append(char(0x5C));
        payload.append(QByteArray::number(extra.size()).rightJustified(2, '0').left(2));
        payload.append(extra.toLatin1());
    }
    return QLatin1String(advanced ? "1" : "0") + QString::number(payload.size()).rightJustified(3, QLatin1Char('0'))
           + QString::fromLatin1(payload.toHex());
}

bool LicenseCodeTables::decodeValue(const QString &text, LicenseCodeSelection &selection, bool &advanced,
                                    bool &extract)
{
    selection.clear();
    const QByteArray hex = text.mid(4).toLatin1();
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return false;
    QByteArray bytes(hex.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((16 * digitValue(hex.at(2 * i)) + digitValue(hex.at(2 * i + 1))) % 256);

    const int n = bytes.size();
    auto at = [&bytes](int i) { return uint8_t(bytes.at(i)); };
    int i = 0;
    while (true) {
        uint8_t b = at(i);
        if (b == 0x5B) {
            if (n - (i + 1) < 8)
                return false;
            i += 9;
            if (i >= n)
                return true;
            b = at(i);
        }
        if (b == 0x5C) {
            // A count of exactly two digits: a blank or a sign never moves the walk backwards.
            if (n - (i + 1) < 2 || !isAsciiDigit(at(i + 1)) || !isAsciiDigit(at(i + 2)))
                return false;
            const int k = (at(i + 1) - '0') * 10 + (at(i + 2) - '0');
            i += 3;
            if (n - i < k)
                return false;
            i += k;
            if (i >= n)
                return true;
            b = at(i);
        }
        if (b == 0x5D) {
            if (i + 1 >= n)
                return false;
            advanced = at(i + 1) == 0x01;
            i += 2;
            if (i >= n)
                return false;
            b = at(i);
        }
        if (b == 0x5E) {
            if (i + 1 >= n)
                return false;
            extract = at(i + 1) == 0x01;
            i += 1;
            b = at(i);
        }
        if (b == 0x5A) {
            i += 1;
            if (i >= n)
                return true;
            if (LicenseCodeEntry *e = entryByCode(2, at(i)))
                selection.append(e);
        } else if (LicenseCodeEntry *e = entryByCode(0, b)) {
            selection.append(e);
        }
        i += 1;
        if (i >= n)
            return true;
    }
}
