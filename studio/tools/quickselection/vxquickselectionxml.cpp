/*
 * Reads a table of devices and barcode types from XML, offers the records to combo boxes and does
 * the optical arithmetic for reading distances and fields of view. Both load() forms end in
 * loadBytes(), which empties the old table and hands each child of the root to a parser by its
 * tag. The object owns the records, while combo items hold bare pointers to them, so a combo has
 * to be refilled after a reload. The calc methods do not look at the loaded table: they work on
 * the numbers passed in and give 0 where a divisor is near zero.
 */
#include "vxquickselectionxml.h"

#include "toolslogging.h"
#include "vxconfig.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QIcon>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {
// The negated comparison makes NaN count as near zero too, so a NaN divisor is caught by the same
// test.
bool nearZero(double g) { return !(std::fabs(g) > 1e-5); }

// C-locale numbers; text that does not convert (or is not finite) gives 0.
int toInt(const QDomElement &e, const char *name, int dflt)
{
    // The default stands in for a missing attribute only: with no width a device gets 1280, but
    // width="abc" gives 0.
    if (!e.hasAttribute(QLatin1String(name)))
        return dflt;
    bool ok = false;
    const int v = e.attribute(QLatin1String(name)).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

double toDouble(const QDomElement &e, const char *name)
{
    // A missing attribute reads as an empty string, which does not convert, so it ends as 0 as
    // well.
    bool ok = false;
    const double v = e.attribute(QLatin1String(name)).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void registerTypes()
{
    // The initialiser of a local static runs once, so building further objects does not register
    // the types again.
    static const bool done = [] {
        qRegisterMetaType<LP_STRU_DEVICE_QUICK_INFO>("LP_STRU_DEVICE_QUICK_INFO");
        qRegisterMetaType<LP_STRU_BARCODE_TYPE_INFO>("LP_STRU_BARCODE_TYPE_INFO");
        return true;
    }();
    Q_UNUSED(done)
}
} // namespace

// A mil is a thousandth of an inch: 25.4 / 1000 = 0.0254 mm.
VXQuickSelectionXml::VXQuickSelectionXml()
    : m_milToMm(0.0254)
{
    registerTypes();
}

VXQuickSelectionXml::~VXQuickSelectionXml() { clear(); }

// Frees the records, so pointers that a combo box took from them are dangling afterwards.
void VXQuickSelectionXml::clear()
{
    m_devices.clear();
    m_types.clear();
}

bool VXQuickSelectionXml::load()
{
    return load(VXConfig::barcodeSettingDir() + QStringLiteral("/tool/deviceTool_quick.xml"));
}

bool VXQuickSelectionXml::load(const QString &path)
{
    // Emptied before the file is opened: a file that cannot be read leaves an empty table, not the
    // previous one.
    clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcTools) << "reader selection: cannot read" << path;
        return false;
    }
    return loadBytes(f.readAll());
}

bool VXQuickSelectionXml::loadBytes(const QByteArray &bytes)
{
    clear();
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(bytes, &error, &line)) {
        qCWarning(lcTools) << "reader selection: device table unreadable at line" << line << error;
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("tool"))
        return false;
    const QDomNodeList children = root.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement e = children.at(i).toElement();
        // Comments and text between the tags are nodes too; they convert to a null element and are
        // skipped.
        if (e.isNull())
            continue;
        if (e.tagName() == QLatin1String("device")) {
            auto dev = std::make_unique<STRU_DEVICE_QUICK_INFO>();
            parseDevice(e, dev.get());
            m_devices.push_back(std::move(dev));
        } else if (e.tagName() == QLatin1String("barcodetype")) {
            parseBarcodeTypes(e);
        }
    }
    return true;
}

void VXQuickSelectionXml::parseDevice(const QDomElement &e, STRU_DEVICE_QUICK_INFO *dev)
{
    dev->name = e.attribute(QStringLiteral("name"));
    dev->width = toInt(e, "width", 1280);
    dev->height = toInt(e, "height", 960);
    dev->focus = toDouble(e, "focus");
    dev->aperture = toDouble(e, "aperture");
    dev->distance = toDouble(e, "distance");
    dev->angeldistance = toDouble(e, "angeldistance");
    // Only the exact text "1" switches this on; "true" or " 1" leaves it off.
    dev->LiquidLens = e.attribute(QStringLiteral("LiquidLens")) == QLatin1String("1");
    dev->offset = toInt(e, "offset", 0);
    dev->image = e.attribute(QStringLiteral("image"));
    dev->min = toInt(e, "min", 0);
    dev->max = toInt(e, "max", 0);
    dev->farLimit = 0;
    const QDomNodeList children = e.childNodes();
    // Nodes that are no elements have an empty tag name and match no branch. A tag that occurs
    // twice adds to the same list.
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement c = children.at(i).toElement();
        const QString tag = c.tagName();
        if (tag == QLatin1String("barcode"))
            parseBarcodeNodes(c, dev);
        else if (tag == QLatin1String("angleH"))
            parseDistanceAngles(c, dev->angleH);
        else if (tag == QLatin1String("angleV"))
            parseDistanceAngles(c, dev->angleV);
        else if (tag == QLatin1String("angleViewH"))
            parseDistanceAngles(c, dev->angleViewH);
        else if (tag == QLatin1String("angleViewV"))
            parseDistanceAngles(c, dev->angleViewV);
    }
}

void VXQuickSelectionXml::parseBarcodeNodes(const QDomElement &e, STRU_DEVICE_QUICK_INFO *dev)
{
    const QDomNodeList children = e.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement c = children.at(i).toElement();
        if (c.tagName() != QLatin1String("node"))
            continue;
        STRU_BARCODE_NODE_INFO n;
        n.type = c.attribute(QStringLiteral("type"));
        n.value = toDouble(c, "value");
        n.coefficient = toDouble(c, "coefficient");
        dev->barcode.append(n);
    }
}

void VXQuickSelectionXml::parseDistanceAngles(const QDomElement &e, QList<STRU_DISTANCE_ANGLE_INFO> &list)
{
    const QDomNodeList children = e.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement c = children.at(i).toElement();
        if (c.tagName() != QLatin1String("distance"))
            continue;
        STRU_DISTANCE_ANGLE_INFO a;
        a.min = toInt(c, "min", 0);
        a.max = toInt(c, "max", 0);
        a.angle = toDouble(c, "angle");
        list.append(a);
    }
}

void VXQuickSelectionXml::parseBarcodeTypes(const QDomElement &e)
{
    const QDomNodeList children = e.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement c = children.at(i).toElement();
        if (c.tagName() != QLatin1String("node"))
            continue;
        auto t = std::make_unique<STRU_BARCODE_TYPE_INFO>();
        t->type = c.attribute(QStringLiteral("type"));
        t->name = c.attribute(QStringLiteral("name"));
        m_types.push_back(std::move(t));
    }
}

namespace {
// One item per record, its name shown and its address as item data; the first selected.
template <typename Records>
void fillCombo(QComboBox *combo, const Records &records)
{
    if (!combo)
        return;
    // The combo is not emptied first, so a second fill appends the records again.
    for (const auto &r : records)
        combo->addItem(QIcon(), r->name, QVariant::fromValue(r.get()));
    combo->setCurrentIndex(0);
}
} // namespace

void VXQuickSelectionXml::fillDeviceCombo(QComboBox *combo) const { fillCombo(combo, m_devices); }

void VXQuickSelectionXml::fillBarcodeTypeCombo(QComboBox *combo) const { fillCombo(combo, m_types); }

// Takes the full opening angle in degrees and gives the tangent of its half: 90 gives tan(45) = 1.
double VXQuickSelectionXml::halfTan(double angle) { return std::tan(angle * 3.1415926 * 0.5 / 180.0); }

// Rounds halves up and keeps the result within int: 2.5 gives 3 and 2.4 gives 2. Negative values,
// NaN and both infinities give 0.
int VXQuickSelectionXml::rnd(double x)
{
    if (!std::isfinite(x) || x < 0)
        return 0;
    // Tested before the cast, because converting a double outside the int range is undefined. It
    // also leaves room for the r + 1 below.
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    const int r = int(x);
    return x - r >= 0.5 ? r + 1 : r;
}

// The module is in mils. With width 1280, module 10, value 1 and angle 90: 1280 * 10 * 0.0254 =
// 325.12, divided by 2 * 1 * 1 is 162.56, so 163.
int VXQuickSelectionXml::calcMaxReadDistance(int width, double module, double value, double angle) const
{
    const double d = halfTan(angle) * (value + value);
    if (nearZero(d))
        return 0;
    return rnd(width * module * m_milToMm / d);
}

// Shared part of the near and far limits, still to be divided by focus squared. ok must point to a
// bool; it is set to false when the angle is too small to divide by.
double VXQuickSelectionXml::depthSpan(int width, double module, double angeldistance, double distance,
                                      double aperture, double coefficient, bool *ok) const
{
    const double t = halfTan(angeldistance) + halfTan(angeldistance);
    *ok = !nearZero(t);
    return *ok ? distance * aperture * coefficient * width * module * m_milToMm / t : 0.0;
}

// Gives distance - span / focus². Width 1000, module 10, angle 90, distance 100, aperture 1 and
// coefficient 1 give a span of 12700; with focus 16 that is 12700 / 256 = 49.6, so the near limit
// is 50. A span reaching past the device gives 0 through rnd().
int VXQuickSelectionXml::calcNearDistance(int width, double module, double angeldistance, double distance,
                                          double focus, double aperture, double coefficient) const
{
    if (nearZero(focus))
        return 0;
    bool ok = false;
    const double x = depthSpan(width, module, angeldistance, distance, aperture, coefficient, &ok);
    if (!ok)
        return 0;
    return rnd((distance * focus * focus - x) / (focus * focus));
}

// Mirrors calcNearDistance(): the same numbers give 100 + 49.6, so 150, or 120 with a cap of 120.
// A cap of 0 gives 0; it does not mean unlimited.
int VXQuickSelectionXml::calcFarDistance(int width, double module, double angeldistance, double distance,
                                         double focus, double aperture, double coefficient, int cap) const
{
    if (nearZero(focus))
        return 0;
    bool ok = false;
    const double x = depthSpan(width, module, angeldistance, distance, aperture, coefficient, &ok);
    if (!ok)
        return 0;
    return std::min(cap, rnd((x + distance * focus * focus) / (focus * focus)));
}

int VXQuickSelectionXml::calcFieldOfView(int distance, double angle, int offset) const
{
    // Sum and doubling in 64 bits: a table's offset must not wrap the length around.
    const qint64 twice = 2 * (qint64(distance) + offset);
    // Distance 100 with offset 10 at 90 degrees gives 220; a negative sum gives 0.
    return rnd(halfTan(angle) * double(twice));
}

// Turns calcFieldOfView() round, but without an offset: 220 at 90 degrees gives 110, which is
// distance and offset together. The halving is in integers, so 221 gives 110 too.
int VXQuickSelectionXml::calcDistanceForFieldOfView(int length, double angle) const
{
    const double t = halfTan(angle);
    if (nearZero(t))
        return 0;
    return rnd(double(length / 2) / t);
}
