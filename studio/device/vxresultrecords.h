/*
 * Plain records that carry grades, tag data and barcode results, with defaults that tell an unset
 * field from a filled one. The three grade sets are bundled in one record, which both the barcode
 * record and the test result embed. A test result can also hold a list of further barcodes. The
 * metatype declarations at the end let the records, and lists of them, travel in a QVariant.
 */
#pragma once

#include "studio_device_global.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstring>

struct STUDIO_DEVICE_EXPORT STRUCT_BQ15415
{
    // -1 means no grade was filled in; 0 is a real grade, so the two must not be merged.
    qint32 cALL = -1, cDEC = -1, cSC = -1, cMOD = -1, cRM = -1, cFPD = -1, cFID = -1, cVID = -1,
           cAN = -1, cGN = -1, cUEC = -1, cPGH = -1, cPGV = -1;
};

struct STUDIO_DEVICE_EXPORT STRUCT_BQ15416
{
    qint32 cALL = -1, cDEC = -1, cEDGE = -1, cSC = -1, cMINR = -1, cMINE = -1, cMOD = -1,
           cQZ = -1, cDCE = -1, cDEF = -1;
};

struct STUDIO_DEVICE_EXPORT STRUCT_BQ29158
{
    qint32 cALL = -1, cDEC = -1, cCC = -1, cCM = -1, cRM = -1, cFPD = -1, cFID = -1, cVID = -1,
           cAN = -1, cGN = -1, cUEC = -1, cPGH = -1, cPGV = -1, cMR = -1;
};

struct STUDIO_DEVICE_EXPORT STRUCT_BQ
{
    // All three sets exist in each record; the ones that are not filled keep -1 in every field.
    STRUCT_BQ29158 stru29158;
    STRUCT_BQ15416 stru15416;
    STRUCT_BQ15415 stru15415;
};

// The letter of one ISO grade: 4 "A" ... 1 "D", 0 and above 4 "F", a negative grade "-".
STUDIO_DEVICE_EXPORT QString gradeLetter(int grade);
// The letter of a print-quality score (0-100): 85 and up "A", 70 "B", 55 "C", 1 "D"; empty for
// 0 and below (no score).
STUDIO_DEVICE_EXPORT QString qualityGradeLetter(int score);

typedef struct _STRUCT_TAG_INFO
{
    // Zeroing the whole object works only while all members are plain data. A QString or other
    // class member would be overwritten after its own constructor had run.
    _STRUCT_TAG_INFO() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }

    unsigned char data04[64];
    qint32 len04;
    // After the zeroing, an absent field and a field holding zero look the same; the has flags
    // tell them apart.
    bool has04;
    unsigned char data05[12];
    qint32 len05;
    bool has05;
    qint8 value09;
    bool has09;
    quint8 value0A;
    bool has0A;
    unsigned char bytes0B[3];
    bool has0B;
    unsigned char bytes0C[4];
    bool has0C;
    unsigned char bytes0D[2];
    bool has0D;
    quint8 value0E;
    bool has0E;
    unsigned char data0F[255];
    qint32 len0F;
    bool has0F;
    bool hasA1;
    qint32 lenA1;
    unsigned char dataA1[255];
    bool hasEE;
    quint16 statusEE;
} STRUCT_TAG_INFO;

struct STUDIO_DEVICE_TEST_EXPORT STRUCT_BARCODE_INFO
{
    QByteArray baData;
    QString strLength;
    QString strBarcodeTypeDes;
    QString strTypeId;
    QString strAI;
    QString strPPM;
    QString strTime;
    QString strQuality;
    QString strScore;
    bool bOtherDevice = false;
    QString strOwnerSN;
    QString strOwnerMAC;
    QString strOwnerIP;
    QString strGroupRole;
    QString strConfigLib;
    STRUCT_BQ struBQ;
    // Starts true, so a record counts as valid until it is cleared.
    bool bValid = true;
};

struct STUDIO_DEVICE_TEST_EXPORT STRU_TEST_MUL_BARCODE_INFO
{
    QString strData;
    qint32 nLen = 0;
    QString strPPM;
    QString strBarcodeTypeDes;
    QString strTypeId;
    QString strTime;
    qint32 nLibId = -1;
    qint32 nQualityScore = 0;
    QString strQuality;
    QString strAI;
    QString strIS;
};

struct STUDIO_DEVICE_TEST_EXPORT STRU_TEST_RESULT_INFO
{
    bool bTestFrame = false;
    bool bEndFlag = false;
    bool bResult = false;
    // Fields that start as "/" hold a visible placeholder, so testing them for emptiness does not
    // show whether they were filled. strTypeId and strQuality do start empty.
    QString strData = QStringLiteral("/");
    QString strBarcodeTypeDes = QStringLiteral("/");
    QString strTypeId;
    QString strTime = QStringLiteral("/");
    double dTime = 0.0;
    QString strQuality;
    bool bHasGrades = false;
    STRUCT_BQ struBQ;
    bool bJsonResult = false;
    QString strIP = QStringLiteral("/");
    QString strMAC = QStringLiteral("/");
    QString strSN = QStringLiteral("/");
    bool bValid = true;
    QList<STRU_TEST_MUL_BARCODE_INFO> lstBarcodes;
};

Q_DECLARE_METATYPE(STRUCT_TAG_INFO)
Q_DECLARE_METATYPE(STRUCT_BARCODE_INFO)
Q_DECLARE_METATYPE(STRU_TEST_RESULT_INFO)
Q_DECLARE_METATYPE(QList<STRUCT_TAG_INFO>)
Q_DECLARE_METATYPE(QList<STRUCT_BARCODE_INFO>)
Q_DECLARE_METATYPE(QList<STRU_TEST_RESULT_INFO>)
