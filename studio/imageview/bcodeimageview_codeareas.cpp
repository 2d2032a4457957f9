// The reader's code areas on the picture: conversion between device pixels and the shown
// picture, the reaction to changed device values and to an edited area.
#include "bcodeimageview_p.h"

#include "bcodeimagewidget.h"
#include "imageviewlogging.h"
#include "sliderex.h"
#include "vxdevicecommand.h"
#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsplit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
const QRegularExpression &entryPattern()
{
    static const QRegularExpression re(
        QStringLiteral("(?<index>\\d+)I(?<left>\\d+)L(?<top>\\d+)T(?<right>\\d+)R(?<bottom>\\d+)B"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A number beyond int reads as 0, as every unreadable device number does.
qint64 readNumber(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool usableRate(double r) { return std::isfinite(r) && r > 0.0; }

int clampInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(qBound(double(std::numeric_limits<int>::min()), v, double(std::numeric_limits<int>::max())));
}

struct Area
{
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Area &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The entries of a code-area text, at most count, in the order they stand.
bool parseAreas(const QString &text, int &count, QVector<Area> &areas)
{
    const int s = text.indexOf(QLatin1Char('S'));
    if (s < 0)
        return false;
    count = int(readNumber(text.left(s)));
    if (count < 1)
        return false;
    const QString rest = text.mid(s + 1);
    int offset = 0;
    for (int k = 0; k < count; ++k) {
        const QRegularExpressionMatch m = entryPattern().match(rest, offset, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchoredMatchOption);
        if (!m.hasMatch())
            break;
        offset += m.capturedLength(0);
        areas.append({readNumber(m.captured(QStringLiteral("left"))), readNumber(m.captured(QStringLiteral("top"))),
                      readNumber(m.captured(QStringLiteral("right"))), readNumber(m.captured(QStringLiteral("bottom")))});
    }
    return true;
}

QString areaText(int count, const QVector<Area> &areas)
{
    QString out = QStringLiteral("%1S").arg(count);
    for (int k = 0; k < areas.size(); ++k)
        out += QStringLiteral("%1I%2L%3T%4R%5B").arg(k).arg(areas[k].left).arg(areas[k].top).arg(areas[k].right).arg(areas[k].bottom);
    return out;
}

// Device pixels to the picture: truncated, right and bottom kept inside the device.
Area toView(const Area &a, double rw, double rh, int devW, int devH)
{
    Area v{clampInt(std::trunc(a.left * rw)), clampInt(std::trunc(a.top * rh)), clampInt(std::trunc(a.right * rw)),
           clampInt(std::trunc(a.bottom * rh))};
    if (devW > 0 && v.right >= devW)
        v.right = devW - 1;
    if (devH > 0 && v.bottom >= devH)
        v.bottom = devH - 1;
    return v;
}

// Every edge kept inside the device image (a size of 0 is unknown: only negatives go).
Area insideDevice(Area d, int devW, int devH)
{
    const auto fit = [](qint64 &v, int size) {
        if (size > 0)
            v = qBound<qint64>(0, v, size - 1);
        else
            v = qMax<qint64>(0, v);
    };
    fit(d.left, devW);
    fit(d.right, devW);
    fit(d.top, devH);
    fit(d.bottom, devH);
    return d;
}

// An edited area back to device pixels. Edges are rounded, the right and bottom ones as the
// exclusive edge (right + 1), so a shown pixel column maps onto the device columns it covers
// and a round trip does not drift; everything is kept inside the device.
Area toDevice(const Area &a, double rw, double rh, int devW, int devH)
{
    return insideDevice({clampInt(std::round(a.left / rw)), clampInt(std::round(a.top / rh)),
                         clampInt(std::round((a.right + 1) / rw)) - 1LL,
                         clampInt(std::round((a.bottom + 1) / rh)) - 1LL},
                        devW, devH);
}
} // namespace

int BCodeImageViewPrivate::codeAreaMode() const
{
    if (!deviceCommand)
        return 0;
    bool ok = false;
    const int mode = deviceCommand->journal()
                         .getEditedValue(QStringLiteral("CADENA"))
                         .trimmed()
                         .toInt(&ok, 10);
    return ok ? mode : 0;
}

void BCodeImageViewPrivate::applyCodeAreas(bool clearFirst)
{
    if (!deviceCommand)
        return;
    const QString device = deviceCommand->images().getROIData(codeAreaMode());
    if (clearFirst) {
        qCDebug(lcImageView) << "roiData=" << device;
        m_imageWidget->clearROIs();
        if (!m_roiTool.isEmpty())
            m_imageWidget->setRoiTool(m_roiTool);
    }
    const QString shown = updateCodeAreas(device, false);
    if (!shown.isEmpty())
        m_imageWidget->setROIs(QVariant(shown));
}

bool BCodeImageViewPrivate::deviceRates(double &rateW, double &rateH, int &devW, int &devH)
{
    updateDeviceImageSize();
    rateW = qApp->property("penWidthRate").toDouble();
    rateH = qApp->property("penHeighRate").toDouble();
    devW = devH = 0;
    if (deviceCommand) {
        const VXSplit size(
            deviceCommand->values().getOriginalValueString(QStringLiteral("IMGGWH")), false);
        size.toInt(QStringLiteral("W"), devW);
        size.toInt(QStringLiteral("H"), devH);
    }
    // A picture that did not load has rate 0: nothing converts through it.
    return usableRate(rateW) && usableRate(rateH);
}

QString convertCodeAreas(const QString &areas, bool toDeviceSide, double rw, double rh, int devW, int devH,
                         const QString &deviceAreas)
{
    if (areas.isEmpty() || !usableRate(rw) || !usableRate(rh))
        return QString();
    int count = 0;
    QVector<Area> entries;
    if (!parseAreas(areas, count, entries))
        return QString();
    QVector<Area> out;
    if (!toDeviceSide) {
        for (const Area &a : qAsConst(entries))
            out.append(toView(a, rw, rh, devW, devH));
    } else {
        // An entry the user left as shown goes back as the device's own entry, yet inside
        // the device image: the device may hold an area from a larger image size.
        int deviceCount = 0;
        QVector<Area> device;
        parseAreas(deviceAreas, deviceCount, device);
        for (int k = 0; k < entries.size(); ++k) {
            if (k < device.size() && toView(device[k], rw, rh, devW, devH) == entries[k])
                out.append(insideDevice(device[k], devW, devH));
            else
                out.append(toDevice(entries[k], rw, rh, devW, devH));
        }
    }
    return areaText(count, out);
}

bool imageExtensionHeader(const QByteArray &ext, QByteArray &command, QString &f)
{
    command.clear();
    f.clear();
    const int hash = ext.indexOf('#');
    if (hash < 0)
        return false;
    command = ext.left(qMin(6, hash));
    f = VXSplit(QString::fromLatin1(ext.mid(6, qMax(0, hash - 6))), false).value(QStringLiteral("F"));
    return true;
}

QString BCodeImageViewPrivate::updateCodeAreas(const QString &areas, bool toDeviceSide)
{
    if (areas.isEmpty() || !deviceCommand)
        return QString();
    qCDebug(lcImageView) << "roiData=" << areas;
    double rw = 1.0, rh = 1.0;
    int devW = 0, devH = 0;
    if (!deviceRates(rw, rh, devW, devH))
        return QString();
    const QString result = convertCodeAreas(areas, toDeviceSide, rw, rh, devW, devH,
        toDeviceSide ? deviceCommand->images().getROIData(codeAreaMode()) : QString());
    qCDebug(lcImageView) << "roiString=" << result;
    return result;
}

QRect BCodeImageViewPrivate::toDeviceRect(const QRect &shown)
{
    double rw = 1.0, rh = 1.0;
    int devW = 0, devH = 0;
    if (!deviceCommand || !shown.isValid() || !deviceRates(rw, rh, devW, devH))
        return QRect();
    const Area edited{shown.left(), shown.top(), shown.right(), shown.bottom()};
    int count = 0;
    QVector<Area> device;
    parseAreas(deviceCommand->images().getROIData(codeAreaMode()), count, device);
    Area d;
    if (!device.isEmpty() && toView(device.first(), rw, rh, devW, devH) == edited)
        d = insideDevice(device.first(), devW, devH);
    else
        d = toDevice(edited, rw, rh, devW, devH);
    return QRect(QPoint(int(d.left), int(d.top)), QPoint(int(d.right), int(d.bottom)));
}

bool BCodeImageViewPrivate::checkAimPoint(const QRect &deviceRect, QString &areas)
{
    if (!deviceCommand)
        return false;
    const QPoint aim = deviceCommand->images().referencePoint();
    qCDebug(lcImageView) << "inRect=" << deviceRect << "point=" << aim;
    const qint64 px = aim.x(), py = aim.y();
    if (deviceRect.left() <= px && px <= qint64(deviceRect.left()) + deviceRect.width() && deviceRect.top() <= py
        && py <= qint64(deviceRect.top()) + deviceRect.height())
        return true;
    // Grown to touch the aim point; the far edges are left + width and top + height.
    const qint64 left = qMin<qint64>(deviceRect.left(), px), top = qMin<qint64>(deviceRect.top(), py);
    const qint64 right = qMax<qint64>(qint64(deviceRect.left()) + deviceRect.width(), px);
    const qint64 bottom = qMax<qint64>(qint64(deviceRect.top()) + deviceRect.height(), py);
    areas = QStringLiteral("1S0I%1L%2T%3R%4B").arg(left).arg(top).arg(right).arg(bottom);
    return false;
}

QVariant BCodeImageViewPrivate::roiForDevice(int mode, const QVariant &shown, QString *grown)
{
    if (mode == 3) {
        const QString text = updateCodeAreas(shown.toString(), true);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (mode == 1) {
        // The area editor reports mode 1 in percent of the image already, as the reader keeps it.
        return shown.canConvert<QRect>() ? shown : QVariant();
    }
    // The editor's rectangle spans x1..x2 as left + width; the shown areas carry x2 as the
    // inclusive right edge, as the code-area text does.
    const QRect edited = shown.toRect();
    const QRect device =
        toDeviceRect(QRect(edited.topLeft(), QPoint(edited.left() + edited.width(), edited.top() + edited.height())));
    if (!device.isValid())
        return QVariant();
    if (mode == 6) {
        // The reader keeps mode 6 as distances from the aim point, the far edges at
        // left + width and top + height: the rectangle carries the edges as its size.
        QRect span(device.left(), device.top(), device.right() - device.left(), device.bottom() - device.top());
        QString enlarged;
        if (!checkAimPoint(span, enlarged)) {
            if (grown)
                *grown = enlarged;
            // The area must hold the aim point: the reader gets the grown area the user sees.
            int count = 0;
            QVector<Area> a;
            parseAreas(enlarged, count, a);
            if (!a.isEmpty())
                span = QRect(int(a[0].left), int(a[0].top), int(a[0].right - a[0].left), int(a[0].bottom - a[0].top));
        }
        return span;
    }
    return device;
}

void BCodeImageViewPrivate::OnROIChanged(const QString &toolId, const QVariant &infos)
{
    if (!deviceCommand)
        return;
    const QVariant shown = m_imageWidget->roiInfos();
    qCDebug(lcImageView) << "BCodeImageViewPrivate::OnROIChanged..." << toolId << infos << shown;
    bool ok = false;
    const int mode = toolId.toInt(&ok, 10);
    if (!ok)
        return;
    QVariant value = shown;
    if (mode == 1 || mode == 3 || mode == 5 || mode == 6) {
        QString grown;
        value = roiForDevice(mode, shown, &grown);
        if (!value.isValid())
            return; // no usable scale: nothing is written
        if (!grown.isEmpty()) {
            const QString view = updateCodeAreas(grown, false);
            if (!view.isEmpty())
                m_imageWidget->setROIs(QVariant(view));
        }
    }
    deviceCommand->images().setROIData(mode, value);
}

void BCodeImageViewPrivate::OnCmdValueChanged(const QVariantMap &changed, bool)
{
    if (!deviceCommand)
        return;
    if (monitorFlag) {
        if (changed.contains(QStringLiteral("EXPLEN"))) {
            showExposurePanel(changed.value(QStringLiteral("EXPLEN")).toInt() == 1);
        } else if (changed.contains(QStringLiteral("EXPLUM")) && m_exposureSlider) {
            const bool blocked = m_exposureSlider->blockSignals(true);
            m_exposureSlider->setValue(changed.value(QStringLiteral("EXPLUM")).toInt());
            m_exposureSlider->blockSignals(blocked);
        }
    }
    if (changed.contains(QStringLiteral("SCNMOD")) || changed.contains(QStringLiteral("CADENA"))
        || changed.contains(QStringLiteral("CADMRI")))
        refreshToolBar(true);
    static const QMap<int, QStringList> modeCmds{
        {1, {QStringLiteral("CADTOP"), QStringLiteral("CADBOT"), QStringLiteral("CADLEF"), QStringLiteral("CADRIG")}},
        {5, {QStringLiteral("CADDTP"), QStringLiteral("CADDBT"), QStringLiteral("CADDLF"), QStringLiteral("CADDRG")}},
        {6, {QStringLiteral("CADATP"), QStringLiteral("CADABT"), QStringLiteral("CADALF"), QStringLiteral("CADARG")}}};
    const QStringList cmds = modeCmds.value(codeAreaMode());
    for (const QString &c : cmds) {
        if (changed.contains(c)) {
            applyCodeAreas(false);
            break;
        }
    }
}
