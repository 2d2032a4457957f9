// Code areas: the commands of each code-area mode as one ROI text, and edited areas back
// into command values.
#include "vxdeviceimages.h"

#include "vxdevicecapabilities.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxmodellink.h"

#include "devicelogging.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QDebug>
#include <QRect>
#include <QRegularExpression>

#include <limits>

using VXText::tr_;

namespace {
// More ROIs than any reader offers: a larger count in the device's ranges is not trusted
// to drive the loops that write one entry per ROI.
constexpr int MaxRoiCount = 64;

// A decimal number that does not fit an int reads as 0, like any other unreadable one.
int readInt(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

int readInt(const QByteArray &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

int clampToInt(qint64 v)
{
    return int(qBound<qint64>(std::numeric_limits<int>::min(), v, std::numeric_limits<int>::max()));
}

// Device values may be any int, so edges are worked out in 64 bits.
QString singleRoi(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    return QStringLiteral("1S0I%1L%2T%3R%4B").arg(left).arg(top).arg(right).arg(bottom);
}

bool inRange(int v, const QPair<int, int> &range)
{
    return v >= range.first && v <= range.second;
}
} // namespace

QMap<QChar, QPair<int, int>> VXDeviceImages::parseLetterRanges(const QString &text)
{
    QMap<QChar, QPair<int, int>> ranges;
    int start = 0;
    while (start < text.size() && !text.at(start).isDigit())
        ++start;
    static const QRegularExpression pattern(QStringLiteral("(\\d+)-(\\d+)([A-Za-z])"));
    auto it = pattern.globalMatch(text, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool okMin = false, okMax = false;
        const int minimum = m.captured(1).toInt(&okMin, 10);
        const int maximum = m.captured(2).toInt(&okMax, 10);
        if (!okMin || !okMax)
            continue; // a bound past int is no range
        ranges.insert(m.captured(3).at(0), qMakePair(minimum, maximum));
    }
    return ranges;
}

QString VXDeviceImages::getROIData(int mode) const
{
    const qint64 w = m_imageParams.nWidth, h = m_imageParams.nHeight;
    const auto value = [this](const char *cmd) { return readInt(m_journal.getEditedValue(QLatin1String(cmd))); };
    switch (mode) {
    case 1:
        return singleRoi(value("CADLEF") * w / 100, value("CADTOP") * h / 100,
                         value("CADRIG") * w / 100, value("CADBOT") * h / 100);
    case 2:
    case 4: {
        const VXSplit centre(m_journal.getEditedValueString(QStringLiteral("ACDAUT")), false);
        int x = 0, y = 0;
        if (!centre.toInt(QStringLiteral("W"), x) || !centre.toInt(QStringLiteral("H"), y))
            return QString();
        const qint64 r = value("ACDRAN");
        return singleRoi(x - r, y - r, x + r, y + r);
    }
    case 3:
        break;
    case 5:
        return singleRoi(value("CADDLF"), value("CADDTP"), value("CADDRG"), value("CADDBT"));
    case 6:
        return singleRoi(qMax<qint64>(0, m_refX - qint64(value("CADALF"))),
                         qMax<qint64>(0, m_refY - qint64(value("CADATP"))),
                         qMin<qint64>(w, m_refX + qint64(value("CADARG"))),
                         qMin<qint64>(h, m_refY + qint64(value("CADABT"))));
    default:
        return QString();
    }

    // Mode 3: a list of ROIs, checked against the device's limits.
    const QString fullImage = QStringLiteral("0L0T%1R%2B").arg(w - 1).arg(h - 1);
    QString v = m_journal.getEditedValueString(QStringLiteral("CADMRI"));
    if (v.isEmpty())
        v = QStringLiteral("1S0I") + fullImage;
    const QMap<QChar, QPair<int, int>> limits =
        parseLetterRanges(m_values.getOriginalValueString(QStringLiteral("CADMRI")));
    const int sAt = v.indexOf(QLatin1Char('S'));
    if (sAt < 0)
        return QString();
    if (limits.isEmpty())
        return v;
    if (!limits.contains(QLatin1Char('S')))
        return QString();
    const QPair<int, int> count = limits.value(QLatin1Char('S'));
    if (count.second > MaxRoiCount) {
        qCDebug(lcDevice) << "VXDeviceCommand::getROIData...ROI count limit" << count.second
                          << "refused";
        return QString();
    }
    const int n = readInt(v.left(sAt));
    QString result = QStringLiteral("%1S").arg(count.second);
    if (!inRange(n, count)) {
        for (int i = 0; i < count.second; ++i)
            result += QStringLiteral("%1I").arg(i) + (i == 0 ? fullImage : QStringLiteral("0L0T0R0B"));
        return result;
    }

    static const QRegularExpression entry(
        QStringLiteral("(?<index>\\d+)I(?<left>\\d+)L(?<top>\\d+)T(?<right>\\d+)R(?<bottom>\\d+)B"),
        QRegularExpression::CaseInsensitiveOption);
    const QString rois = v.mid(sAt + 1);
    const QPair<int, int> lRange = limits.value(QLatin1Char('L')), tRange = limits.value(QLatin1Char('T')),
                          rRange = limits.value(QLatin1Char('R')), bRange = limits.value(QLatin1Char('B'));
    QStringList entries;
    bool anyNonZero = false;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        const QRegularExpressionMatch m = entry.match(rois, offset);
        int left = 0, top = 0, right = 0, bottom = 0;
        if (m.hasMatch()) {
            left = readInt(m.captured(QStringLiteral("left")));
            top = readInt(m.captured(QStringLiteral("top")));
            right = readInt(m.captured(QStringLiteral("right")));
            bottom = readInt(m.captured(QStringLiteral("bottom")));
        }
        offset += m.hasMatch() ? m.capturedLength(0) : 0;
        anyNonZero = anyNonZero || left != 0 || top != 0 || right != 0 || bottom != 0;
        if (!inRange(left, lRange))
            left = lRange.first;
        if (!inRange(top, tRange))
            top = tRange.first;
        const qint64 r = inRange(right, rRange) ? right : w - 1;
        const qint64 b = inRange(bottom, bRange) ? bottom : h - 1;
        entries.append(QStringLiteral("%1I%2L%3T%4R%5B").arg(i).arg(left).arg(top).arg(r).arg(b));
    }
    int next = n;
    if (!anyNonZero) {
        // Nothing drawn yet: ROI 0 covers the whole image. A count of 0 still gets it.
        if (!entries.isEmpty()) {
            entries[0] = QStringLiteral("0I") + fullImage;
        } else if (count.second > 0) {
            entries.append(QStringLiteral("0I") + fullImage);
            next = 1;
        }
    }
    result += entries.join(QString());
    for (int i = next; i < count.second; ++i)
        result += QStringLiteral("%1I0L0T0R0B").arg(i);
    return result;
}

void VXDeviceImages::addRoiChange(const QString &cmd, const QString &name, int value,
                                  QVector<ChangedCmdInfo> &changes) const
{
    if (readInt(m_journal.getEditedValue(cmd)) == value)
        return;
    qCDebug(lcDevice) << "VXDeviceCommand::setROIData..." << cmd << "..." << value;
    ChangedCmdInfo info;
    info.cmd = cmd;
    info.name = name;
    info.value = QVariant(value);
    changes.append(info);
}

bool VXDeviceImages::setROIData(int mode, const QVariant &data)
{
    qCDebug(lcDevice) << "VXDeviceCommand::setROIData..." << mode << data;
    if (mode == 3) {
        const QString text = data.toString();
        if (text.isEmpty())
            return false;
        ChangedCmdInfo info;
        info.cmd = QStringLiteral("CADMRI");
        info.name = tr_("#IDS_CADMRI");
        info.value = text;
        _struResultUserDatas callbacks;
        return m_edits.setCmdValue(info, callbacks, nullptr);
    }
    if (mode != 1 && mode != 5 && mode != 6)
        return false;
    if (!data.canConvert<QRect>())
        return false;
    const QRect rc = data.toRect();

    struct Edge
    {
        const char *cmd;
        const char *key;
        int value;
    };
    QVector<Edge> edges;
    if (mode == 1) {
        edges = {{"CADTOP", "#IDS_CADTOP", rc.top()}, {"CADBOT", "#IDS_CADBOT", rc.bottom()},
                 {"CADLEF", "#IDS_CADLEF", rc.left()}, {"CADRIG", "#IDS_CADRIG", rc.right()}};
    } else if (mode == 5) {
        edges = {{"CADDTP", "#ID_FRDTEXT_CADDTP", rc.top()}, {"CADDBT", "#ID_FRDTEXT_CADDBT", rc.bottom()},
                 {"CADDLF", "#ID_FRDTEXT_CADDLF", rc.left()}, {"CADDRG", "#ID_FRDTEXT_CADDRG", rc.right()}};
    } else {
        qCDebug(lcDevice) << "rcData=" << rc;
        const int leftOf = clampToInt(qMax<qint64>(0, qint64(m_refX) - rc.left()));
        const int rightOf = clampToInt(qMax<qint64>(0, qint64(rc.width()) - leftOf));
        const int above = clampToInt(qMax<qint64>(0, qint64(m_refY) - rc.top()));
        const int below = clampToInt(qMax<qint64>(0, qint64(rc.height()) - above));
        edges = {{"CADATP", "#ID_FRDTEXT_CADATP", above}, {"CADABT", "#ID_FRDTEXT_CADABT", below},
                 {"CADALF", "#ID_FRDTEXT_CADALF", leftOf}, {"CADARG", "#ID_FRDTEXT_CADARG", rightOf}};
    }

    QVector<ChangedCmdInfo> changes;
    QVariantMap area;
    for (const Edge &e : qAsConst(edges)) {
        addRoiChange(QLatin1String(e.cmd), tr_(e.key), e.value, changes);
        area.insert(QLatin1String(e.cmd), e.value);
    }
    if (changes.isEmpty())
        return true;
    _struResultUserDatas callbacks;
    const bool ok = m_edits.setCmdValues(changes, callbacks, nullptr, true);
    if (!ok) {
        // What the device refused keeps its old value: the view is handed what holds now.
        for (const Edge &e : qAsConst(edges))
            area.insert(QLatin1String(e.cmd), readInt(m_journal.getEditedValue(QLatin1String(e.cmd))));
    }
    m_link.roiAreasChanged(area);
    return ok;
}
