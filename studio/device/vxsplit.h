#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"

#include <QMap>
#include <QString>
#include <QStringList>

// One code found in an image, as the code-position text describes it.
struct STUDIO_DEVICE_EXPORT CodePositionRecord
{
    qint32 nC = 0, nX = 0, nD = 0, nA = 0, nQ = 0, nM = 0, nS = 0, nP = 0;
    qint32 nL = 0; // data bytes (the L value halved)
    QString strG; // the data as hex text
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// The output block of parseCodePositions: a count and room for the records.
struct STUDIO_DEVICE_EXPORT CodePositionBlock
{
    static constexpr int MaxRecords = 64;
    qint32 count = 0;
    CodePositionRecord records[MaxRecords];
};

// Splits compact setting texts such as "1920W1080H" into letter tag -> value text.
class STUDIO_DEVICE_EXPORT VXSplit
{
public:
    explicit VXSplit(const QString &text = QString(), bool hexValues = false);
    virtual ~VXSplit() = default;

    QString value(const QString &tag) const;
    QString lookup(const QString &tag) const { return value(tag); }
    const QMap<QString, QString> &tags() const { return m_tags; }

    bool toInt(const QString &tag, int &out) const;
    bool toRange(const QString &tag, int &from, int &to) const;
    bool toValueList(const QString &tag, QStringList &out) const;
    bool isWithinLimits(const QString &limits) const;
    bool parseRange(const QString &text, int &from, int &to) const;

    static bool valueToList(const QString &value, QStringList &out);
    // Reads at most the 64 records the block holds and never past the text's end.
    static void parseCodePositions(int version, const char *text, CodePositionBlock *block);
    static void parseCodePositions(int version, const char *text, int length,
                                   CodePositionBlock *block);

private:
    bool isTagChar(QChar c) const;
    void parse(const QString &text);

    QMap<QString, QString> m_tags;
    bool hexValues = false;
};

// Every integer of the description's ranges as decimal text, appended in order.
STUDIO_DEVICE_TEST_EXPORT bool rangesToNumberTexts(
    const _tagDataStreamSubTagValue &description, QStringList &texts);
