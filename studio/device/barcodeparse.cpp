// Barcode and test-result frames of a reader's result stream turned into records.
#include "vxbarcodeconsumerthread.h"

#include "vxdeviceconfigs.h"
#include "vxi18nutil.h"
#include "vxjson.h"
#include "vxsplit.h"
#include "vxuihelper.h"

#include <cjson/cJSON.h>

// Grades 4 to 1 map to A to D, 0 and anything above 4 to F. Negative values, which the grade sets
// use for not reported, give "-".
QString gradeLetter(int grade)
{
    if (grade < 0)
        return QStringLiteral("-");
    switch (grade) {
    case 4: return QStringLiteral("A");
    case 3: return QStringLiteral("B");
    case 2: return QStringLiteral("C");
    case 1: return QStringLiteral("D");
    default: return QStringLiteral("F");
    }
}

// The lower bounds are inclusive: 85 is A, 84 is B, 69 is C, 54 is D, and 0 or less gives an empty
// text.
QString qualityGradeLetter(int score)
{
    if (score <= 0)
        return QString();
    if (score >= 85)
        return QStringLiteral("A");
    if (score >= 70)
        return QStringLiteral("B");
    return score >= 55 ? QStringLiteral("C") : QStringLiteral("D");
}

namespace {
// The bytes equal the frame types 0x1021 and 0x1025 tested in parseFrame; inside such a frame they
// mark the start of each record.
const QByteArray kSetSeparator("\x10\x21", 2);
const QByteArray kGroupSeparator("\x10\x25", 2);

// Uses the same bands as qualityGradeLetter, with "above 84" equal to "85 or more" for whole
// numbers. Zero and negative scores fall through to the empty text.
QString scoreGradeLetter(int score)
{
    if (score > 84)
        return QStringLiteral("A");
    if (score >= 70)
        return QStringLiteral("B");
    if (score >= 55)
        return QStringLiteral("C");
    if (score >= 1)
        return QStringLiteral("D");
    return QString();
}

using Tags = QMap<QString, QByteArray>;

// A missing tag gives an empty text, and a value ends at its first zero byte. That makes it
// unsuitable for barcode data, which may contain zero bytes.
QString tagValue(const Tags &tags, const char *key)
{
    const QByteArray v = tags.value(QLatin1String(key));
    const int zero = v.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? v : v.left(zero));
}

// Reads one grade set; all fields stay -1 unless the set's cALL is reported.
template<typename Set>
void readGrades(const Tags &tags, const char *prefix, Set &set, std::initializer_list<qint32 Set::*> fields,
                std::initializer_list<const char *> names)
{
    const QString all = QLatin1String(prefix) + QLatin1String("cALL");
    if (!tags.contains(all) || tags.value(all).toInt() == -1)
        return;
    // Both lists are walked in step and only names is checked for its end, so fields needs the
    // same length and order. A new grade has to be added at the same position in both.
    auto f = fields.begin();
    for (auto n = names.begin(); n != names.end(); ++n, ++f) {
        const QString key = QLatin1String(prefix) + QLatin1String(*n);
        // A missing grade is stored as -1, whereas a tag that is present but not a number is
        // stored as 0.
        set.*(*f) = tags.contains(key) ? tags.value(key).toInt() : -1;
    }
}

void readAllGrades(const Tags &t, STRUCT_BQ &bq)
{
    using A = STRUCT_BQ15415;
    readGrades(t, "BQ15415_", bq.stru15415,
               {&A::cALL, &A::cDEC, &A::cSC, &A::cMOD, &A::cRM, &A::cFPD, &A::cFID, &A::cVID, &A::cAN, &A::cGN, &A::cUEC, &A::cPGH, &A::cPGV},
               {"cALL", "cDEC", "cSC", "cMOD", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC", "cPGH", "cPGV"});
    using B = STRUCT_BQ15416;
    readGrades(t, "BQ15416_", bq.stru15416,
               {&B::cALL, &B::cDEC, &B::cEDGE, &B::cSC, &B::cMINR, &B::cMINE, &B::cMOD, &B::cQZ, &B::cDCE, &B::cDEF},
               {"cALL", "cDEC", "cEDGE", "cSC", "cMINR", "cMINE", "cMOD", "cQZ", "cDCE", "cDEF"});
    using C = STRUCT_BQ29158;
    readGrades(t, "BQ29158_", bq.stru29158,
               {&C::cALL, &C::cDEC, &C::cCC, &C::cCM, &C::cRM, &C::cFPD, &C::cFID, &C::cVID, &C::cAN, &C::cGN, &C::cUEC, &C::cPGH, &C::cPGV, &C::cMR},
               {"cALL", "cDEC", "cCC", "cCM", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC", "cPGH", "cPGV", "cMR"});
}

// Symbologies that are not 2D use the 15416 set; 2D ones use 29158 or 15415 depending on
// prefer29158. An unreported grade gives an empty text here, not the "-" of gradeLetter.
QString overallGradeLetter(const STRUCT_BQ &bq, const QString &typeId, bool prefer29158)
{
    int grade = bq.stru15416.cALL;
    if (VXDeviceConfigs::instance()->isSymbology2D(typeId))
        grade = prefer29158 ? bq.stru29158.cALL : bq.stru15415.cALL;
    return grade >= 0 ? gradeLetter(grade) : QString();
}

// The record texts after each separator, never past the frame's end.
QList<QByteArray> cutRecords(const QByteArray &frame, const QByteArray &separator, int from)
{
    QList<QByteArray> records;
    int pos = frame.indexOf(separator, from);
    // The bound leaves room for the five header bytes and at least one byte of text.
    while (pos >= 0 && pos < frame.size() - 5) {
        // The header is two separator bytes, one byte not read here, then the length with its high
        // byte first: 0x01 0x2C means 300 bytes.
        const int length = (uchar(frame[pos + 3]) << 8) | uchar(frame[pos + 4]);
        // A length reaching past the frame ends the search, and the records cut so far are kept.
        if (pos + 5 + length > frame.size())
            break;
        records.append(frame.mid(pos + 5, length));
        // Searching resumes behind the text, so separator bytes inside a record do not start
        // another one.
        pos = frame.indexOf(separator, pos + 5 + length);
    }
    return records;
}

bool parseTagText(const QByteArray &text, Tags &tags)
{
    // Callers reuse one map for several records, so tags of the previous record must not survive.
    tags.clear();
    const int data = text.indexOf("Barcode Data");
    if (data < 0)
        return false;
    // Only the part before the barcode data is split, so ';' and '=' inside the code do no harm. A
    // piece without exactly one '=' is skipped, as "a=b=c" would be.
    for (const QByteArray &piece : text.left(data).split(';')) {
        if (piece.count('=') != 1)
            continue;
        const int eq = piece.indexOf('=');
        tags.insert(QString::fromUtf8(piece.left(eq)), piece.mid(eq + 1));
    }
    // The 13 covers the 12 letters of "Barcode Data" and the character after them, and the last
    // byte of the text is left out too. In "Barcode Time=5;Barcode Data=AB12;" the name is at 15,
    // start is 28, and the 4 bytes "AB12" remain of 33.
    const int start = data + 13;
    tags.insert(QStringLiteral("Barcode Data"), start < text.size() ? text.mid(start, text.size() - 1 - start) : QByteArray());
    return true;
}
} // namespace

QString BarcodeParse::configLibName(const QString &idText) const
{
    // Names are stored from 0 while the tag counts from 1, so "3" looks up 2. An empty or
    // unreadable id gives -1.
    const int index = idText.toInt() - 1;
    QMutexLocker lock(&m_mutex);
    auto it = m_libNames.constFind(index);
    if (it != m_libNames.cend())
        return it.value();
    // An unlisted id from 2 upwards is shown as it came; "1", "0" and unreadable ids fall back to
    // the current library's text.
    return index > 0 ? idText : m_currentLibText;
}

// Bare bytes name no symbology: the record says so as one with an unlisted id does, instead of
// leaving the row's type blank, and its length is the code's, without the line end the reader
// puts after it.
STRUCT_BARCODE_INFO BarcodeParse::bareBarcode(const QByteArray &data)
{
    STRUCT_BARCODE_INFO info;
    info.baData = data;
    info.strBarcodeTypeDes = VXDeviceConfigs::unknownSymbology();
    // Only the reported length shrinks: for "AB\r\n" it is 2, while baData keeps all 4 bytes.
    int length = data.size();
    while (length > 0 && (data.at(length - 1) == '\n' || data.at(length - 1) == '\r'))
        --length;
    info.strLength = QString::number(length);
    return info;
}

// Turns the tags of one record into a barcode without its owner; parseFrame fills that in, because
// its source depends on the frame type.
STRUCT_BARCODE_INFO BarcodeParse::makeBarcode(const QMap<QString, QByteArray> &t) const
{
    STRUCT_BARCODE_INFO b;
    readAllGrades(t, b.struBQ);
    b.strTypeId = tagValue(t, "Barcode Symbology ID");
    b.strBarcodeTypeDes = VXDeviceConfigs::instance()->symbologyName(b.strTypeId);
    const QString ppm = tagValue(t, "Barcode PPM");
    // The raw count is scaled by 0.0625, so "40" becomes "2.50". An absent or zero count leaves
    // the field empty.
    if (!ppm.isEmpty() && ppm != QLatin1String("0"))
        b.strPPM = QString::number(ppm.toDouble() * 0.0625, 'f', 2);
    b.strAI = tagValue(t, "Barcode AI");
    b.strConfigLib = configLibName(tagValue(t, "CfgLibId"));
    b.strTime = tagValue(t, "Barcode Time");
    b.strLength = tagValue(t, "Barcode Length");
    b.strScore = tagValue(t, "Barcode Score");
    if (b.strScore == QLatin1String("0.00"))
        b.strScore.clear();
    // Taken as raw bytes, because tagValue would cut the code at a zero byte and convert it to
    // text.
    b.baData = t.value(QStringLiteral("Barcode Data"));
    // With hasBQ the letter comes from the grade sets, otherwise from the score bands.
    b.strQuality = hasBQ ? overallGradeLetter(b.struBQ, b.strTypeId, prefer29158)
                         : scoreGradeLetter(tagValue(t, "Barcode Quality").toInt());
    return b;
}

// Dispatches on the frame type and appends what it finds to pendingBarcodes or, for JSON,
// pendingTests. True means the frame was understood, even if it held no usable record.
bool BarcodeParse::parseFrame(const char *frame, int size)
{
    // The type occupies bytes 6 and 7, so a shorter frame cannot be read.
    if (!frame || size < 8)
        return false;
    const int type = (uchar(frame[6]) << 8) | uchar(frame[7]);
    const QByteArray bytes(frame, size);
    QString sn, ip, mac;
    {
        // The identity is copied and the lock released before parsing, since makeBarcode reaches
        // configLibName, which takes the same mutex.
        QMutexLocker lock(&m_mutex);
        sn = m_sn;
        ip = m_ip;
        mac = m_mac;
    }
    Tags tags;
    if (type == 0x1020) {
        // The code starts at byte 12; a frame that ends there or earlier still gives one record
        // with empty data.
        STRUCT_BARCODE_INFO info = bareBarcode(bytes.mid(12));
        info.strOwnerSN = sn;
        info.strOwnerMAC = mac;
        info.strOwnerIP = ip;
        pendingBarcodes.append(info);
        return true;
    }
    if (type == 0x1021 || type == 0x0821) {
        const int lengthAt = bytes.indexOf("Total Barcode Length"), dataAt = bytes.indexOf("Total Barcode Data");
        if (lengthAt < 0 || dataAt < 0)
            return false;
        // The 21 skips the 20 letters of "Total Barcode Length" and one character more; the 19
        // used below does the same for the 18 letters of "Total Barcode Data".
        const int semi = bytes.indexOf(';', lengthAt + 21);
        // The semicolon has to belong to the length field, so one found beyond the start of the
        // data rejects the frame.
        if (semi < 0 || semi > dataAt + 19)
            return false;
        bool ok = false;
        const int n = bytes.mid(lengthAt + 21, semi - lengthAt - 21).toInt(&ok);
        if (!ok || n < 0)
            return false;
        // The search starts behind the n bytes of total data and one closing byte, so separator
        // bytes within that data are not taken for records. With dataAt 40 and n 8 it starts at
        // 68.
        for (const QByteArray &record : cutRecords(bytes, kSetSeparator, dataAt + 19 + n + 1)) {
            if (!parseTagText(record, tags))
                continue;
            STRUCT_BARCODE_INFO b = makeBarcode(tags);
            b.strOwnerSN = sn;
            b.strOwnerMAC = mac;
            b.strOwnerIP = ip;
            pendingBarcodes.append(b);
        }
        return true;
    }
    if (type == 0x1025) {
        for (const QByteArray &record : cutRecords(bytes, kGroupSeparator, 0)) {
            if (!parseTagText(record, tags))
                continue;
            STRUCT_BARCODE_INFO b = makeBarcode(tags);
            b.strGroupRole = tagValue(tags, "Gr Role");
            // A group record names its own owner, which may be another reader, so the identity
            // copied above is not used here.
            b.strOwnerSN = tagValue(tags, "Owner SN");
            b.strOwnerMAC = tagValue(tags, "Owner MAC");
            b.strOwnerIP = tagValue(tags, "Owner IP");
            // A record without an owner address counts as this reader's own.
            // convertBarcodesToTestResults marks the others as not valid.
            b.bOtherDevice = !b.strOwnerIP.isEmpty() && b.strOwnerIP != ip;
            pendingBarcodes.append(b);
        }
        return true;
    }
    // The payload starts at byte 12, beyond the 8 bytes checked at the top.
    if (type == 0xFF01 && size >= 12)
        return parseJsonResult(bytes.mid(12));
    return false;
}

namespace {
// A null object gives null, so a lookup can be made on the result of an earlier one without a test
// in between.
const cJSON *item(const cJSON *o, const char *name)
{
    return o ? cJSON_GetObjectItem(o, name) : nullptr;
}
// Booleans count as 1 or 0, so true and 1 are read alike. The fallback applies only to a missing
// name; a text value gives 0.
double number(const cJSON *o, const char *name, double fallback = 0)
{
    const cJSON *i = item(o, name);
    return i ? (cJSON_IsBool(i) ? (cJSON_IsTrue(i) ? 1 : 0) : i->valuedouble) : fallback;
}
// A device may send any number (1e+60) where an int belongs: out of range counts as 0.
int integer(const cJSON *o, const char *name)
{
    return jsonNumberAs<int>(number(o, name));
}
// Unlike readGrades, this does not depend on cALL: each grade is taken if present, and an absent
// one keeps its initial value.
template<typename Set>
void jsonGrades(const cJSON *o, Set &set, std::initializer_list<qint32 Set::*> fields, std::initializer_list<const char *> names)
{
    auto f = fields.begin();
    for (auto n = names.begin(); n != names.end(); ++n, ++f)
        if (const cJSON *i = item(o, *n))
            set.*(*f) = i->valueint;
}
} // namespace

bool BarcodeParse::parseJsonResult(const QByteArray &payload)
{
    // Anything behind the first zero byte is dropped before parsing.
    const int zero = payload.indexOf('\0');
    const QByteArray text = zero < 0 ? payload : payload.left(zero);
    // Bounded by the payload's length: the text need not end with a zero byte.
    cJSON *json = cJSON_ParseWithLength(text.constData(), size_t(text.size()));
    if (!json)
        return false;
    STRU_TEST_RESULT_INFO r;
    r.bJsonResult = true;
    if (item(json, "result"))
        r.bResult = number(json, "result") != 0;
    if (item(json, "endFlag"))
        r.bEndFlag = number(json, "endFlag") != 0;
    // Pairs each name with the member of r it fills; a value that is not a string leaves that
    // member empty.
    for (const auto &m : {std::make_pair("ip", &r.strIP), std::make_pair("mac", &r.strMAC), std::make_pair("sn", &r.strSN)})
        if (const cJSON *i = item(json, m.first))
            if (cJSON_IsString(i))
                *m.second = QString::fromUtf8(i->valuestring);
    const cJSON *list = item(json, "list");
    const int count = cJSON_IsArray(list) ? cJSON_GetArraySize(list) : 0;
    for (int k = 0; k < count; ++k) {
        const cJSON *e = cJSON_GetArrayItem(list, k);
        // Entries lacking either the length or the score are skipped, and the remaining ones are
        // still read.
        if (!item(e, "len") || !item(e, "c_q"))
            continue;
        STRU_TEST_MUL_BARCODE_INFO b;
        b.nLen = integer(e, "len");
        b.nQualityScore = integer(e, "c_q");
        const double ppm = number(e, "ppm");
        if (ppm > 0)
            b.strPPM = QString::number(ppm * 0.0625, 'f', 2);
        const double dt = number(e, "d_t");
        if (dt > 0)
            b.strTime = QString::number(dt, 'f', 2);
        // The result's time follows the last kept entry that has "d_t", and a negative value is
        // stored as 0.
        if (item(e, "d_t"))
            r.dTime = dt > 0 ? dt : 0;
        b.nLibId = integer(e, "l_id");
        b.strTypeId = QString::number(integer(e, "c_id"));
        b.strBarcodeTypeDes = VXDeviceConfigs::instance()->symbologyName(b.strTypeId);
        // The fit is tested separately because integer() turns an out-of-range number into 0,
        // which would look like a real identifier.
        if (item(e, "ai") && number(e, "ai") >= 0 && jsonNumberFits<int>(number(e, "ai")))
            b.strAI = QString::number(integer(e, "ai"));
        if (const cJSON *code = item(e, "code"))
            if (cJSON_IsString(code))
                b.strData = VXUIHelper::bytesToDecodedText(QByteArray::fromHex(code->valuestring), false);
        const double is = number(e, "i_s");
        if (is > 0)
            b.strIS = QString::number(is, 'f', 2);
        b.strQuality = hasBQ ? QString() : scoreGradeLetter(b.nQualityScore);
        // Ends as the type of the last kept entry, which overallGradeLetter uses below to choose
        // the grade set.
        r.strTypeId = b.strTypeId;
        r.lstBarcodes.append(b);
    }
    const cJSON *quality = item(json, "CodeQualitySt");
    // Without this object the whole result is discarded, including the barcodes already collected,
    // and the tree has to be freed on this exit as well.
    if (!quality) {
        cJSON_Delete(json);
        return false;
    }
    using A = STRUCT_BQ15415;
    using B = STRUCT_BQ15416;
    using C = STRUCT_BQ29158;
    if (const cJSON *g = item(quality, "ISO15416"))
        jsonGrades(g, r.struBQ.stru15416, {&B::cALL, &B::cDEC, &B::cEDGE, &B::cSC, &B::cMINR, &B::cMINE, &B::cMOD, &B::cQZ, &B::cDCE, &B::cDEF},
                   {"cALL", "cDEC", "cEDGE", "cSC", "cMINR", "cMINE", "cMOD", "cQZ", "cDCE", "cDEF"});
    if (const cJSON *g = item(quality, "ISO15415"))
        jsonGrades(g, r.struBQ.stru15415, {&A::cALL, &A::cDEC, &A::cSC, &A::cMOD, &A::cRM, &A::cFPD, &A::cFID, &A::cVID, &A::cAN, &A::cGN, &A::cUEC, &A::cPGH, &A::cPGV},
                   {"cALL", "cDEC", "cSC", "cMOD", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC", "cPGH", "cPGV"});
    if (const cJSON *g = item(quality, "ISO29158"))
        jsonGrades(g, r.struBQ.stru29158, {&C::cALL, &C::cDEC, &C::cCC, &C::cCM, &C::cRM, &C::cFPD, &C::cFID, &C::cVID, &C::cAN, &C::cGN, &C::cUEC, &C::cPGH, &C::cPGV, &C::cMR},
                   {"cALL", "cDEC", "cCC", "cCM", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC", "cPGH", "cPGV", "cMR"});
    r.bHasGrades = item(quality, "ISO15416") || item(quality, "ISO15415") || item(quality, "ISO29158");
    // Needs both the grade sets and strTypeId, so it has to follow the list and the three reads
    // above.
    if (hasBQ)
        r.strQuality = overallGradeLetter(r.struBQ, r.strTypeId, prefer29158);
    // Everything needed has been copied into r by now, as the pointers into the tree end here.
    cJSON_Delete(json);
    pendingTests.append(r);
    return true;
}

// Reads the span from the first 'N' to the last 'G' as a series of entries, each closed by 'G',
// and makes one test result of them.
bool BarcodeParse::parseTestFrame(const char *frame, int size)
{
    if (!frame || size <= 0)
        return false;
    const QByteArray bytes(frame, size);
    const int n = bytes.indexOf('N'), g = bytes.lastIndexOf('G');
    if (n < 0 || g <= n)
        return false;
    STRU_TEST_RESULT_INFO r;
    r.bTestFrame = true;
    r.bResult = true;
    // The span includes the last 'G', so the split ends with an empty piece: "NabGcdG" gives "ab",
    // "cd" and "". Empty pieces are dropped below, and "NG" yields a result without barcodes.
    const QList<QByteArray> pieces = bytes.mid(n + 1, g - n).split('G');
    QList<QByteArray> entries;
    for (const QByteArray &p : pieces)
        if (!p.isEmpty())
            entries.append(p);
    for (int i = 0; i < entries.size(); ++i) {
        // The split removed the closing 'G', so it is put back: the code is looked up under that
        // letter.
        const VXSplit split(QString::fromLatin1(entries.at(i) + 'G'), true);
        STRU_TEST_MUL_BARCODE_INFO b;
        b.strTime = split.value(QStringLiteral("M"));
        b.strTypeId = split.value(QStringLiteral("S"));
        b.strBarcodeTypeDes = VXDeviceConfigs::instance()->symbologyName(b.strTypeId);
        b.strData = VXUIHelper::bytesToDecodedText(QByteArray::fromHex(split.value(QStringLiteral("G")).toLatin1()), false);
        b.strQuality = hasBQ ? QString() : scoreGradeLetter(split.value(QStringLiteral("Q")).toInt());
        // The time of the whole result is that of its last entry.
        if (i == entries.size() - 1) {
            r.strTime = b.strTime;
            r.dTime = b.strTime.toDouble();
        }
        r.lstBarcodes.append(b);
    }
    pendingTests.append(r);
    return true;
}

// Turns each waiting barcode into a test result holding exactly one code, in the order received.
void BarcodeParse::convertBarcodesToTestResults()
{
    // Fetched once, so the whole batch is judged by the same filters.
    const QList<QByteArray> filters = filterList();
    for (const STRUCT_BARCODE_INFO &b : qAsConst(pendingBarcodes)) {
        STRU_TEST_RESULT_INFO r;
        r.bResult = true;
        r.strTypeId = b.strTypeId;
        r.strTime = b.strTime;
        r.strBarcodeTypeDes = b.strBarcodeTypeDes;
        r.strQuality = b.strQuality;
        r.strData = VXUIHelper::bytesToDecodedText(b.baData, false);
        r.dTime = b.strTime.toDouble();
        r.struBQ = b.struBQ;
        // A code reported for another reader is kept in the results but not marked valid, whatever
        // the filters say.
        r.bValid = !b.bOtherDevice && passesFilter(filters, b.baData);
        // The code as the reader described it (symbology, PPM, length, time, AI), so the test
        // rows show what a barcode set carries rather than the bare data.
        STRU_TEST_MUL_BARCODE_INFO code;
        code.strData = r.strData;
        // A length that is missing or not a whole number is replaced by the byte count of the
        // data, line ends included.
        bool lengthOk = false;
        code.nLen = b.strLength.toInt(&lengthOk);
        if (!lengthOk)
            code.nLen = b.baData.size();
        code.strPPM = b.strPPM;
        code.strBarcodeTypeDes = b.strBarcodeTypeDes;
        code.strTypeId = b.strTypeId;
        code.strTime = b.strTime;
        code.strQuality = b.strQuality;
        code.strAI = b.strAI;
        r.lstBarcodes.append(code);
        pendingTests.append(r);
    }
    // Emptied only after the loop, so a later call does not convert the same barcodes again.
    pendingBarcodes.clear();
}
