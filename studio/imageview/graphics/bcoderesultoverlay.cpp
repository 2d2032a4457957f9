/*
 * Turns the extension bytes of one reader image reply into lists of codes and detector boxes, and
 * draws them over the image or a scaled copy of it. parseExtData splits the bytes at the first
 * '#', picks a text or JSON reader by the command, and the reader appends entries to m_codes and
 * m_boxes with corners already in shown-image pixels. The const paint methods only read those
 * lists, either in image pixels or through ScaledMap, which needs a positive image size. Which
 * text lines appear depends on m_fields, the stored selection and the number of entries. Parsing
 * replaces the lists but leaves fields and selection alone, so both carry over to the next image.
 */
#include "bcoderesultoverlay.h"

#include "imageviewgraphicslogging.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceresource.h"
#include "vxresultrecords.h"
#include "vxsplit.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>

#include <cjson/cJSON.h>

#include <climits>

namespace {

// Pieces of the result-text grammar: each value stands before its key letter.
const char kC[] = "-?(?<C>\\d+)C";
// The sign stands outside the group here and in the C, D, A and Q pieces, so "-5X" is accepted and
// captured as "5".
const char kX[] = "-?(?<X>\\d+)X";
const char kD[] = "-?(?<D>\\d+)D";
const char kA[] = "-?(?<A>\\d+)A";
const char kQ[] = "-?(?<Q>\\d+)Q";
const char kN[] = "(?<N>\\d+)N";
const char kM[] = "(?<M>\\d+)M";
const char kS[] = "(?<S>\\d+)S";
// The number may be a fraction or missing altogether. The outer "-?" takes a leading minus first,
// so "-64P" captures "64", and a bare "P" captures an empty text that later reads as 0.
const char kP[] = "-?(?<P>(-?\\d+)?(\\.(\\d+)?)?)P";
const char kL[] = "(?<L>\\d+)L";
// Hex digits only, so the closing G can't be taken for part of the content.
const char kG[] = "(?<G>[A-Fa-f0-9]+)G";
// The text lists the corners 1, 2, 4, 3.
const char kCorners[] = "(?<x1>-?\\d+)W(?<y1>-?\\d+)H\\|(?<x2>-?\\d+)W(?<y2>-?\\d+)H\\|"
                        "(?<x4>-?\\d+)W(?<y4>-?\\d+)H\\|(?<x3>-?\\d+)W(?<y3>-?\\d+)H";

// Nothing is put between the pieces, so a pattern built here matches only fields that follow each
// other directly.
QString join(std::initializer_list<const char *> pieces)
{
    QString s;
    for (const char *p : pieces)
        s += QLatin1String(p);
    return s;
}

// Compiled once: a live view parses every image.
struct Grammar
{
    // The whole patterns are anchored at both ends and hold one result. The record patterns are
    // unanchored, so a global match can find them one after another in a longer text.
    QRegularExpression whole2, whole3, count, record4, record5;
    Grammar()
        : whole2(QLatin1Char('^') + join({kM, kS, kCorners}) + QLatin1Char('$'),
                 QRegularExpression::CaseInsensitiveOption),
          whole3(QLatin1Char('^') + join({kM, kS, kP, kL, kG, kCorners}) + QLatin1Char('$'),
                 QRegularExpression::CaseInsensitiveOption),
          count(QLatin1Char('^') + QLatin1String(kN), QRegularExpression::CaseInsensitiveOption),
          record4(join({kM, kS, kP, kL, kG, kCorners})),
          record5(join({kC, kX, kD, kA, kQ, kM, kS, kP, kL, kG, kCorners}))
    {
        for (QRegularExpression *re : {&whole2, &whole3, &count, &record4, &record5})
            re->optimize();
    }
};

const Grammar &grammar()
{
    // Built on the first call and never destroyed before exit, so references to its patterns stay
    // good between images.
    static const Grammar g;
    return g;
}

// Capture numbers of a pattern's groups, looked up once; -1 for a group it lacks.
struct Groups
{
    // The order must equal that of the names in the constructor. The corner entries must also stay
    // in x, y pairs, because readResultText reaches corner i as X1 + 2 * i and Y1 + 2 * i.
    enum { C, X, D, A, Q, M, S, P, G, X1, Y1, X2, Y2, X3, Y3, X4, Y4, Count };
    int index[Count];
    explicit Groups(const QRegularExpression &re)
    {
        static const char *const names[Count] = {"C", "X", "D", "A", "Q", "M", "S", "P", "G",
                                                 "x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
        // The position in this list is the capture number; entry 0 stands for the whole match and
        // has an empty name.
        const QStringList all = re.namedCaptureGroups();
        for (int i = 0; i < Count; ++i)
            index[i] = all.indexOf(QLatin1String(names[i]));
    }
};

// A property that isn't set converts to 0, and scaled then puts every corner at the origin.
double appRate(const char *name)
{
    return qApp ? qApp->property(name).toDouble() : 0.0;
}

// A reader coordinate in shown-image pixels: negatives 0, times the rate, kept within
// [0, INT_MAX] before the truncation whatever the value or rate (huge, NaN, infinite).
int scaled(double value, double rate)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends at 0. The
    // second test does the same for the product, for example with a NaN rate. A normal case: 101
    // at rate 1.5 is 151.5 and becomes 151.
    if (!(value > 0))
        return 0;
    const double s = value * rate;
    if (!(s > 0))
        return 0;
    return s >= double(INT_MAX) ? INT_MAX : int(s);
}

int clampInt(qint64 v)
{
    // Callers do their sums in 64 bits and narrow only here, so a far-off coordinate sticks at the
    // int limit instead of wrapping round.
    return int(qBound<qint64>(INT_MIN, v, INT_MAX));
}

QString timeText(int us)
{
    // Takes microseconds: 1250 gives "1.25ms" and 999 gives "0.999ms". Zero or less gives an empty
    // text, and drawLabelValue then leaves the line out.
    if (us >= 1000)
        return QStringLiteral("%1ms").arg(us / 1000.0, 0, 'f', 2);
    if (us > 0)
        return QStringLiteral("%1ms").arg(us / 1000.0, 0, 'f', 3);
    return QString();
}

QString ppmText(float sixteenths)
{
    // The input counts sixteenths: 64 * 0.0625 gives "4.00".
    return QStringLiteral("%1").arg(double(sixteenths * 0.0625f), 0, 'f', 2);
}

QString symbology(qint64 number)
{
    return VXDeviceConfigs::instance()->symbologyName(QString::number(number));
}

void setBounds(QPoint (&points)[4], QRect &bounds)
{
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint &p : points) {
        l = qMin(l, p.x());
        r = qMax(r, p.x());
        t = qMin(t, p.y());
        b = qMax(b, p.y());
    }
    // The edges are set one by one because QRect's right and bottom are inclusive: bottom() is
    // then exactly the largest y, which paintTexts builds on. Going through a width would need r -
    // l + 1, which overflows when a corner sits at INT_MAX.
    bounds = QRect();
    bounds.setLeft(l);
    bounds.setRight(r);
    bounds.setTop(t);
    bounds.setBottom(b);
}

// The first four elements of a JSON point list, scaled; the number taken.
int readPoints(const cJSON *list, QPoint (&points)[4], double rw, double rh)
{
    // Elements past the fourth are ignored. With fewer, the remaining points keep what the caller
    // had in them, which is (0, 0) for a fresh entry, and the returned count tells the caller not
    // to set bounds.
    int taken = 0;
    for (const cJSON *e = list ? list->child : nullptr; e && taken < 4; e = e->next, ++taken) {
        int x = 0, y = 0;
        VXDeviceResource::cjsonGetInt(e, QStringLiteral("x"), x);
        VXDeviceResource::cjsonGetInt(e, QStringLiteral("y"), y);
        points[taken] = QPoint(scaled(x, rw), scaled(y, rh));
    }
    return taken;
}

struct JsonDoc
{
    // Owns the parsed tree. Pointers obtained through item() lead into it and are valid only while
    // this object lives. The root is null for empty or malformed text, which cJSON_Delete accepts.
    cJSON *root;
    JsonDoc(const char *text, int size) : root(size > 0 ? cJSON_ParseWithLength(text, size_t(size)) : nullptr) {}
    ~JsonDoc() { cJSON_Delete(root); }
};

const cJSON *item(const cJSON *object, const char *key)
{
    // Passing null through lets lookups be nested: a missing outer object simply makes the inner
    // result null. cJSON_GetObjectItem ignores the case of the key.
    return object ? cJSON_GetObjectItem(object, key) : nullptr;
}

QPolygonF polygonOf(const QPoint *points, int count)
{
    QPolygonF poly;
    // The count is clamped to the four elements the arrays hold. A count of 0 gives an empty
    // polygon, which contains no point.
    for (int i = 0; i < qBound(0, count, 4); ++i)
        poly << QPointF(points[i]);
    return poly;
}

// The nine text lines of a code in drawing order: flag, label, value.
struct Line
{
    bool BarcodeInfoFields::*flag;
    const char *label;
    QString VXBarcodeInfo::*value;
};
// paintCodeLines walks this table from top to bottom, so the order here is the order on screen,
// and a new text line needs only its entry here besides its flag and value.
const Line kLines[] = {
    {&BarcodeInfoFields::type, "Type", &VXBarcodeInfo::type},
    {&BarcodeInfoFields::ppm, "PPM", &VXBarcodeInfo::ppm},
    {&BarcodeInfoFields::time, "Time", &VXBarcodeInfo::time},
    {&BarcodeInfoFields::contrast, "Contrast", &VXBarcodeInfo::contrast},
    {&BarcodeInfoFields::signal, "Signal", &VXBarcodeInfo::signal},
    {&BarcodeInfoFields::definition, "Definition", &VXBarcodeInfo::definition},
    {&BarcodeInfoFields::defaced, "Defaced", &VXBarcodeInfo::defaced},
    {&BarcodeInfoFields::quality, "Quality", &VXBarcodeInfo::quality},
    {&BarcodeInfoFields::content, "Code", &VXBarcodeInfo::content},
};

// Maps image pixels onto a target showing the whole image, in integers.
struct ScaledMap
{
    QRect target;
    // Must not be 0 when x() or y() is called, since both divide by them. The drawing methods
    // return early for a size that isn't positive.
    int w, h;
    QPoint operator()(const QPoint &p) const { return QPoint(x(p.x()), y(p.y())); }
    // Multiplies before dividing so that small targets keep their precision, in 64 bits so that
    // the product fits. With the target's left at 10, width 160 and an image width of 640, pixel
    // 320 maps to 10 + 160 * 320 / 640 = 90.
    int x(int px) const { return clampInt(target.left() + qint64(target.width()) * px / w); }
    int y(int py) const { return clampInt(target.top() + qint64(target.height()) * py / h); }
};

void drawEdges(QPainter *painter, const QPoint (&points)[4], const ScaledMap &map)
{
    // The modulo joins the last corner to the first. Single lines leave the inside untouched
    // whatever brush the painter has.
    for (int i = 0; i < 4; ++i)
        painter->drawLine(map(points[i]), map(points[(i + 1) % 4]));
}

} // namespace

BCodeResultOverlay::BCodeResultOverlay() = default;

BCodeResultOverlay::~BCodeResultOverlay()
{
    qCDebug(lcImageViewGraphics) << "BCodeResultOverlay::~BCodeResultOverlay()...";
}

void BCodeResultOverlay::reset()
{
    m_codes.clear();
    m_boxes.clear();
}

void BCodeResultOverlay::hideAllFields()
{
    m_fields.contrast = m_fields.signal = m_fields.definition = m_fields.defaced = m_fields.quality = false;
    m_fields.reserved = m_fields.time = m_fields.type = m_fields.ppm = m_fields.content = false;
}

void BCodeResultOverlay::parseExtData(const QVariant &extData)
{
    // Comes before any check, so each early return below leaves both lists empty rather than
    // holding the previous image's results.
    reset();
    const QByteArray data = extData.toByteArray();
    // Only the first '#' separates; later ones belong to the payload.
    const int hash = data.indexOf('#');
    if (hash < 0)
        return;
    // With fewer than six bytes before the '#', the command comes out short and matches none of
    // the forms below.
    const QByteArray command = data.left(qMin(6, hash));
    const QByteArray header = hash > 6 ? data.mid(6, hash - 6) : QByteArray();
    // Points into data, not a copy, so the readers must finish with it before this method returns.
    const char *payload = data.constData() + hash + 1;
    const int size = data.size() - hash - 1;
    if (size <= 0)
        return;
    // The leading bytes of the JSON forms are the reader's and never read; a payload that
    // holds no more than them holds no result.
    if (command == "IMGJGT") {
        if (size > 8)
            readLearnJson(payload + 8, size - 8);
    } else if (command == "IMGGLI") {
        if (size > 16)
            readDecodeJson(payload + 16, size - 16);
    } else if (command == "IMGTGT") {
        int kind = 0;
        // The range test is also what keeps the index kind - 2 in readResultText within its four
        // entries.
        if (VXSplit(QString::fromLatin1(header), false).toInt(QStringLiteral("T"), kind) && kind >= 2 && kind <= 5)
            readResultText(kind, QString::fromUtf8(payload, size));
    }
}

void BCodeResultOverlay::readResultText(int kind, const QString &text)
{
    const Grammar &g = grammar();
    const double rw = appRate("penWidthRate"), rh = appRate("penHeighRate");
    // Kinds 2 and 3 carry a single result that must fill the whole text; kinds 4 and 5 carry a
    // count followed by records.
    const QRegularExpression &re = kind == 2 ? g.whole2 : kind == 3 ? g.whole3 : kind == 4 ? g.record4 : g.record5;
    // One entry for each kind from 2 to 5, in that order, so that the capture numbers belong to
    // the pattern chosen above.
    static const Groups groups[4] = {Groups(g.whole2), Groups(g.whole3), Groups(g.record4), Groups(g.record5)};
    const int *at = groups[kind - 2].index;
    const auto take = [&](const QRegularExpressionMatch &m) {
        const auto cap = [&](int group) { return m.capturedRef(at[group]); };
        VXBarcodeInfo code;
        code.time = timeText(cap(Groups::M).toInt());
        bool ok = false;
        const int s = cap(Groups::S).toInt(&ok);
        // The pattern lets only digits through, so the conversion fails when the number is too
        // large for an int; -1 is looked up then.
        code.type = symbology(ok ? s : -1);
        if (kind >= 3) {
            code.ppm = ppmText(cap(Groups::P).toFloat());
            code.content = VXUIHelper::hexToText(cap(Groups::G).toString());
        }
        if (kind == 5) {
            code.contrast = cap(Groups::C).toString();
            code.signal = cap(Groups::X).toString();
            code.definition = cap(Groups::D).toString();
            code.defaced = cap(Groups::A).toString();
            code.quality = cap(Groups::Q).toString();
            // A positive number is replaced by its letter. Zero, or a text that doesn't convert,
            // stays as it was captured.
            const int q = code.quality.toInt();
            if (q > 0)
                code.quality = qualityGradeLetter(q);
        }
        // Goes by corner number, not by place in the text: points[2] comes from x3 and y3, which
        // the text lists last. Drawing and hit tests join neighbouring points, so this order makes
        // the outline. The values are read as doubles because an overlong number would fail as an
        // int and turn into 0, while scaled caps it at INT_MAX.
        for (int i = 0; i < 4; ++i)
            code.points[i] = QPoint(scaled(cap(Groups::X1 + 2 * i).toDouble(), rw),
                                    scaled(cap(Groups::Y1 + 2 * i).toDouble(), rh));
        setBounds(code.points, code.bounds);
        m_codes.append(QVariant::fromValue(code));
    };
    if (kind == 2 || kind == 3) {
        const QRegularExpressionMatch m = re.match(text);
        if (m.hasMatch())
            take(m);
        return;
    }
    const QRegularExpressionMatch n = g.count.match(text);
    // The count only gates reading: records are what the text holds, however many it claims.
    if (!n.hasMatch() || n.captured(QStringLiteral("N")).toInt() < 1)
        return;
    // Starts right behind the count, for example at offset 2 for "3N". The search skips whatever
    // stands between records, and a damaged record is passed over without stopping the ones after
    // it.
    QRegularExpressionMatchIterator it = re.globalMatch(text, n.capturedLength());
    while (it.hasNext())
        take(it.next());
}

void BCodeResultOverlay::readLearnJson(const char *json, int size)
{
    const JsonDoc doc(json, size);
    const cJSON *learn = item(doc.root, "LearnPara");
    // Without this object nothing is read, the gyroscope entry included.
    if (!learn)
        return;
    const double rw = appRate("penWidthRate"), rh = appRate("penHeighRate");
    const cJSON *list = item(item(learn, "decodePara"), "codePara");
    for (const cJSON *e = list ? list->child : nullptr; e; e = e->next) {
        VXBarcodeInfo code;
        int id = 0;
        VXDeviceResource::cjsonGetInt(e, QStringLiteral("codeID"), id);
        code.type = symbology(id);
        QString hex;
        if (VXDeviceResource::cjsonGetString(e, QStringLiteral("content"), hex))
            code.content = VXUIHelper::hexToText(hex);
        // The count stays 4 here: missing corners are at the origin.
        if (readPoints(item(e, "pose"), code.points, rw, rh) == 4)
            setBounds(code.points, code.bounds);
        // Appended even when content or corners are missing. Such a code has a default QRect as
        // bounds, with left 0 and bottom -1, so its text block starts in the top left corner.
        m_codes.append(QVariant::fromValue(code));
    }
    // The reading goes into the same list as the codes, at the end, so it counts in resultCount
    // and towards the limit in linesVisible.
    if (const cJSON *gyro = item(doc.root, "gyroscope")) {
        VXBarcodeInfo entry;
        entry.gyroscope = true;
        entry.hasX = VXDeviceResource::cjsonGetFloat(gyro, QStringLiteral("x"), entry.x);
        entry.hasY = VXDeviceResource::cjsonGetFloat(gyro, QStringLiteral("y"), entry.y);
        entry.hasZ = VXDeviceResource::cjsonGetFloat(gyro, QStringLiteral("z"), entry.z);
        // An entry without a single axis is dropped, so no line of mere dashes is drawn.
        if (entry.hasX || entry.hasY || entry.hasZ)
            m_codes.append(QVariant::fromValue(entry));
    }
}

void BCodeResultOverlay::readDecodeJson(const char *json, int size)
{
    const JsonDoc doc(json, size);
    if (!doc.root)
        return;
    const double rw = appRate("penWidthRate"), rh = appRate("penHeighRate");
    // A missing decode list gives null and skips the loop, and the boxes further down are still
    // read.
    const cJSON *codes = item(item(doc.root, "decode_info"), "decode_list");
    for (const cJSON *e = codes ? codes->child : nullptr; e; e = e->next) {
        VXBarcodeInfo code;
        int type = 0, time = 0;
        float ppm = 0;
        VXDeviceResource::cjsonGetInt(e, QStringLiteral("type"), type);
        VXDeviceResource::cjsonGetInt(e, QStringLiteral("decode_time"), time);
        VXDeviceResource::cjsonGetFloat(e, QStringLiteral("ppm"), ppm);
        code.type = symbology(type);
        code.time = QString::number(time);
        code.ppm = ppmText(ppm);
        QString hex;
        if (VXDeviceResource::cjsonGetString(e, QStringLiteral("data"), hex))
            code.content = VXUIHelper::hexToText(hex);
        if (const cJSON *points = item(e, "points")) {
            // Here the count follows the data, so a code with two points is drawn in the full view
            // as just those two. Without a "points" item it keeps its default of 4, with all
            // corners at the origin.
            code.pointCount = readPoints(points, code.points, rw, rh);
            if (code.pointCount == 4)
                setBounds(code.points, code.bounds);
        }
        m_codes.append(QVariant::fromValue(code));
    }
    const cJSON *boxes = item(item(doc.root, "box_info"), "box_list");
    for (const cJSON *e = boxes ? boxes->child : nullptr; e; e = e->next) {
        VXAIBoxInfo box;
        if (const cJSON *points = item(e, "points")) {
            box.pointCount = readPoints(points, box.points, rw, rh);
            if (box.pointCount == 4)
                setBounds(box.points, box.bounds);
        }
        m_boxes.append(QVariant::fromValue(box));
    }
}

void BCodeResultOverlay::setSelectionPoint(const QPointF &point)
{
    // Stored even when there are no codes; the loop then doesn't run and m_selectionHit keeps its
    // earlier value.
    m_selectionPoint = point;
    for (const QVariant &v : qAsConst(m_codes)) {
        const VXBarcodeInfo code = v.value<VXBarcodeInfo>();
        m_selectionHit = polygonOf(code.points, code.pointCount).containsPoint(point, Qt::OddEvenFill);
        // Each pass overwrites the flag, so going on after a hit would let a later code that
        // misses the point clear it.
        if (m_selectionHit)
            break;
    }
}

bool BCodeResultOverlay::linesVisible(const VXBarcodeInfo &code) const
{
    // Tested for each code on its own, so where outlines overlap, every code under the point shows
    // its lines. Without a hit it goes by number: 20 entries show all lines, 21 show none until a
    // code is selected.
    if (m_selectionHit)
        return polygonOf(code.points, code.pointCount).containsPoint(m_selectionPoint, Qt::OddEvenFill);
    return m_codes.size() <= 20;
}

bool BCodeResultOverlay::drawLabelValue(QPainter *painter, int x, int y, const QString &label,
                                        const QString &value, bool hidden) const
{
    // False tells paintCodeLines to give the line no place, while a hidden line returns true and
    // still takes one.
    if (label.isEmpty() || value.isEmpty())
        return false;
    // A hidden line keeps its place in the block; drawing it fully transparent would change
    // no pixel, so it is not drawn at all.
    if (hidden || !painter)
        return true;
    const QPen kept = painter->pen();
    QPen pen{QColor(Qt::red)};
    // Only the colour is replaced; the caller's pen width carries over.
    pen.setWidthF(kept.widthF());
    painter->setPen(pen);
    const QString head = QStringLiteral("%1 : ").arg(label);
    painter->drawText(QPoint(x, y), head);
    // Measured with the painter's current font and with the blank after the colon included, so the
    // value starts right behind the label.
    const int advance = painter->fontMetrics().horizontalAdvance(head);
    pen.setColor(Qt::blue);
    painter->setPen(pen);
    // Plain text only: reader content is never read as markup.
    painter->drawText(QPoint(clampInt(qint64(x) + advance), y), value);
    painter->setPen(kept);
    return true;
}

void BCodeResultOverlay::paintCodeLines(QPainter *painter, const VXBarcodeInfo &code, qint64 x, qint64 y,
                                        int h) const
{
    const bool hidden = !linesVisible(code);
    painter->save();
    QPen pen = painter->pen();
    QColor c = pen.color();
    c.setAlpha(hidden ? 0 : 255);
    pen.setColor(c);
    painter->setPen(pen);
    for (const Line &line : kLines) {
        if (!(m_fields.*line.flag))
            continue;
        // The step down is taken only for a line that has a value. With h = 15 and a start at 100,
        // Type stands at 100, and if PPM is empty, Time follows at 115. y is kept in 64 bits and
        // clamped at each call, so adding h can't overflow.
        if (drawLabelValue(painter, clampInt(x), clampInt(y), QLatin1String(line.label), code.*line.value, hidden))
            y += h;
    }
    painter->restore();
}

void BCodeResultOverlay::paintGyroscope(QPainter *painter, const VXBarcodeInfo &entry) const
{
    // An axis that wasn't read shows as a dash, for example " x:0.50 y:- z:9.81", so it can't be
    // mistaken for a reading of zero.
    const auto axis = [](bool present, float v) {
        return present ? QString::number(double(v), 'f', 2) : QStringLiteral("-");
    };
    painter->save();
    // The line's top on the image's top edge, so it shows on the image rather than above it.
    drawLabelValue(painter, 0, painter->fontMetrics().ascent(), QStringLiteral("Gyroscope"),
                   QStringLiteral(" x:%1 y:%2 z:%3").arg(axis(entry.hasX, entry.x), axis(entry.hasY, entry.y),
                                                        axis(entry.hasZ, entry.z)),
                   false);
    painter->restore();
}

void BCodeResultOverlay::paintTexts(QPainter *painter, const QRectF *target, int imageWidth, int imageHeight) const
{
    // Hundreds of short labels a frame: laid out without shaping where none is needed (Qt
    // still shapes scripts that require it).
    const QFont kept = painter->font();
    QFont font = kept;
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    painter->setFont(font);
    // Measured after the font is set, so the line spacing fits the font that is drawn.
    const int h = painter->fontMetrics().height();
    // Without a target the map is only a filler with size 0 and must not be called; the tests on
    // target below see to that.
    const ScaledMap map{target ? target->toRect() : QRect(), imageWidth, imageHeight};
    for (const QVariant &v : m_codes) {
        const VXBarcodeInfo code = v.value<VXBarcodeInfo>();
        if (code.gyroscope) {
            paintGyroscope(painter, code);
            continue;
        }
        // Held in 64 bits because a corner may sit at INT_MAX, where adding h to the bottom would
        // overflow an int. The first base line lies one text height below the code.
        const qint64 x = target ? map.x(code.bounds.left()) : code.bounds.left();
        const qint64 bottom = target ? map.y(code.bounds.bottom()) : code.bounds.bottom();
        paintCodeLines(painter, code, x, bottom + h, h);
    }
    painter->setFont(kept);
}

void BCodeResultOverlay::paintCodes(QPainter *painter) const
{
    if (!painter || m_codes.isEmpty())
        return;
    for (const QVariant &v : m_codes) {
        const VXBarcodeInfo code = v.value<VXBarcodeInfo>();
        const int n = qBound(0, code.pointCount, 4);
        if (n > 0)
            painter->drawPolygon(code.points, n, Qt::OddEvenFill);
    }
    // A null target means image pixels, and the sizes aren't read then.
    paintTexts(painter, nullptr, 0, 0);
}

void BCodeResultOverlay::paintBoxes(QPainter *painter) const
{
    if (!painter || m_boxes.isEmpty())
        return;
    const QPen kept = painter->pen();
    painter->setPen(QPen(QColor(Qt::blue), 2));
    for (const QVariant &v : m_boxes) {
        const VXAIBoxInfo box = v.value<VXAIBoxInfo>();
        const int n = qBound(0, box.pointCount, 4);
        if (n > 0)
            painter->drawPolygon(box.points, n, Qt::OddEvenFill);
    }
    painter->setPen(kept);
}

void BCodeResultOverlay::paintMark(QPainter *painter) const
{
    // Boxes are drawn second and so lie on top of the codes and their text.
    paintCodes(painter);
    paintBoxes(painter);
}

void BCodeResultOverlay::paint(QPainter *painter, const QRectF &target, int imageWidth, int imageHeight) const
{
    paintScaledCodes(painter, target, imageWidth, imageHeight);
    paintScaledBoxes(painter, target, imageWidth, imageHeight);
}

void BCodeResultOverlay::paintScaledCodes(QPainter *painter, const QRectF &target, int imageWidth,
                                          int imageHeight) const
{
    // The size test also keeps ScaledMap from dividing by zero.
    if (!painter || m_codes.isEmpty() || imageWidth <= 0 || imageHeight <= 0)
        return;
    const ScaledMap map{target.toRect(), imageWidth, imageHeight};
    for (const QVariant &v : m_codes) {
        const VXBarcodeInfo code = v.value<VXBarcodeInfo>();
        // A gyroscope entry has no corners of its own; its four default points would all fall on
        // one spot at the target's top left.
        if (!code.gyroscope)
            drawEdges(painter, code.points, map);
    }
}

void BCodeResultOverlay::paintScaledBoxes(QPainter *painter, const QRectF &target, int imageWidth,
                                          int imageHeight) const
{
    if (!painter || m_boxes.isEmpty() || imageWidth <= 0 || imageHeight <= 0)
        return;
    const ScaledMap map{target.toRect(), imageWidth, imageHeight};
    // The caller's pen is put back at the end, so the blue doesn't leak into what is drawn next.
    const QPen kept = painter->pen();
    painter->setPen(QPen(QColor(Qt::blue), 2));
    for (const QVariant &v : m_boxes)
        drawEdges(painter, v.value<VXAIBoxInfo>().points, map);
    painter->setPen(kept);
}

void BCodeResultOverlay::paintInfoText(QPainter *painter, const QRectF &target, int imageWidth,
                                       int imageHeight) const
{
    if (!painter || m_codes.isEmpty() || imageWidth <= 0 || imageHeight <= 0)
        return;
    // The address is used only during this call, so pointing at the caller's rectangle is enough.
    paintTexts(painter, &target, imageWidth, imageHeight);
}
