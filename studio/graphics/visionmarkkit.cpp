#include "visionmarkkit.h"

#include "graphicslogging.h"
#include "visiongraphicsitem.h"
#include "vxmarkcreator.h"
#include "vxvisionmarkbase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QVector>

namespace {

// Byte ranges of every position's elements in the text the result was read from, so each
// description keeps the camera's own bytes and none is written out again. Reads only text
// the JSON reader has accepted; anything it does not follow (an escaped or repeated key on
// the way, nesting past the reader's limit) gives up, and the caller writes that part itself.
class ElementSpans
{
public:
    explicit ElementSpans(const QByteArray &text) : m_p(text.constData()), m_begin(m_p), m_end(m_p + text.size())
    {
        m_ok = root();
    }

    // The ranges of position i's elements; empty when not known.
    QVector<QPair<int, int>> of(int i) const
    {
        return m_ok && i < m_positions.size() ? m_positions.at(i) : QVector<QPair<int, int>>();
    }

private:
    static constexpr int kMaxDepth = 1100;

    // The loops work on a local pointer: a char store may alias the member, which the
    // compiler would otherwise reload at every byte.
    void space()
    {
        const char *p = m_p;
        while (p < m_end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        m_p = p;
    }
    bool take(char c)
    {
        space();
        if (m_p >= m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    // Past one string; its bytes between the quotes, and whether it holds an escape.
    bool string(QByteArray *raw = nullptr, bool *escaped = nullptr)
    {
        if (!take('"'))
            return false;
        const char *start = m_p;
        const char *p = m_p;
        bool esc = false;
        while (p < m_end && *p != '"') {
            if (*p == '\\') {
                esc = true;
                ++p;
            }
            ++p;
        }
        m_p = p;
        if (m_p >= m_end)
            return false;
        if (raw)
            *raw = QByteArray::fromRawData(start, int(m_p - start));
        if (escaped)
            *escaped = esc;
        ++m_p;
        return true;
    }
    bool value(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        space();
        if (m_p >= m_end)
            return false;
        if (*m_p == '"')
            return string();
        if (*m_p == '{' || *m_p == '[') {
            const char close = *m_p == '{' ? '}' : ']';
            const bool object = close == '}';
            ++m_p;
            if (take(close))
                return true;
            do {
                if (object && !(string() && take(':')))
                    return false;
                if (!value(depth + 1))
                    return false;
            } while (take(','));
            return take(close);
        }
        const char *p = m_p;
        while (p < m_end && *p != ',' && *p != '}' && *p != ']' && *p != ' ' && *p != '\t' && *p != '\n'
               && *p != '\r')
            ++p;
        m_p = p;
        return true;
    }
    // The members of one object; at calls back for each key, which reads the value.
    template<typename At> bool members(At at)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            QByteArray key;
            bool escaped = false;
            if (!string(&key, &escaped) || !take(':') || !at(key, escaped))
                return false;
        } while (take(','));
        return take('}');
    }
    bool root()
    {
        bool seen = false;
        return members([&](const QByteArray &key, bool escaped) {
                   if (escaped || key != "position")
                       return value(1);
                   if (seen)
                       return false;
                   seen = true;
                   return positions();
               })
               && (space(), m_p == m_end);
    }
    bool positions()
    {
        space();
        if (m_p >= m_end || *m_p != '[')
            return value(1);
        ++m_p;
        if (take(']'))
            return true;
        do {
            m_positions.append(QVector<QPair<int, int>>());
            space();
            if (m_p < m_end && *m_p == '{') {
                if (!position(m_positions.last()))
                    return false;
            } else if (!value(2)) {
                return false;
            }
        } while (take(','));
        return take(']');
    }
    bool position(QVector<QPair<int, int>> &spans)
    {
        bool seen = false, known = true;
        const bool read = members([&](const QByteArray &key, bool escaped) {
            if (escaped)
                known = false;
            if (escaped || key != "elements")
                return value(3);
            if (seen)
                known = false;
            seen = true;
            spans.clear();
            space();
            if (m_p >= m_end || *m_p != '[')
                return value(3);
            ++m_p;
            if (take(']'))
                return true;
            do {
                space();
                const int start = int(m_p - m_begin);
                if (!value(4))
                    return false;
                spans.append({start, int(m_p - m_begin)});
            } while (take(','));
            return take(']');
        });
        if (!known)
            spans.clear();
        return read;
    }

    const char *m_p;
    const char *m_begin;
    const char *m_end;
    bool m_ok = false;
    QVector<QVector<QPair<int, int>>> m_positions;
};

} // namespace

VisionMarkKit::VisionMarkKit(VisionGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item) {}

VisionMarkKit::~VisionMarkKit()
{
    qCDebug(lcGraphics) << "VisionMarkKit::~VisionMarkKit()...";
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
}

void VisionMarkKit::parseResultElements(const QByteArray &data, VXMarkInfoMap &out)
{
    if (data.isEmpty())
        return;
    qCInfo(lcGraphics).noquote() << "VXVisionResultParser..." << QString::fromUtf8(data.left(80))
                                 << QString::fromUtf8(data.right(40))
                                 << QStringLiteral("(total %1 bytes)").arg(data.size());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonValue position = doc.object().value(QLatin1String("position"));
    if (!position.isArray())
        return;
    const QJsonArray positions = position.toArray();
    int total = 0;
    for (const QJsonValue &p : positions) {
        const QJsonValue e = p.toObject().value(QLatin1String("elements"));
        if (e.isArray())
            total += e.toArray().size();
    }
    if (total > kMaxElements) {
        qCWarning(lcGraphics) << "VXVisionResultParser: result with" << total << "elements refused, at most"
                              << kMaxElements;
        return;
    }
    const ElementSpans spans(data);
    for (int i = 0; i < positions.size(); ++i) {
        const QJsonValue e = positions.at(i).toObject().value(QLatin1String("elements"));
        if (!e.isArray())
            continue;
        const QJsonArray elements = e.toArray();
        QVector<QPair<int, int>> raw = spans.of(i);
        if (raw.size() != elements.size())
            raw.clear();
        QVector<VXMarkInfo> infos;
        for (int k = 0; k < elements.size(); ++k) {
            const QJsonObject element = elements.at(k).toObject();
            QString type = element.value(QLatin1String("type")).toVariant().toString();
            if (type.isEmpty())
                continue;
            if (type == QLatin1String("text"))
                type = QStringLiteral("zqkit_text");
            VXMarkInfo info;
            info.id = element.value(QLatin1String("id")).toVariant().toString();
            info.type = type;
            info.data = raw.isEmpty() ? QJsonDocument(element).toJson(QJsonDocument::Compact)
                                      : data.mid(raw.at(k).first, raw.at(k).second - raw.at(k).first);
            info.element = element;
            infos.append(info);
        }
        // A position that names its node ("uuid") is kept under the node's uuid, which is what
        // the result display choice lists; otherwise under its index.
        const QString node = positions.at(i).toObject().value(QLatin1String("uuid")).toString();
        if (!infos.isEmpty())
            out.insert(node.isEmpty() ? QString::number(i) : node, infos);
    }
}

bool VisionMarkKit::addResultMarks(const QRectF &rect, const VXMarkInfoMap &marks)
{
    clear();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        QList<VXMarkBase *> list;
        for (const VXMarkInfo &info : it.value()) {
            if (!info.valid)
                continue;
            VXMarksMnt::instance();
            VXMarkBase *mark = VXMarkCreator::createMark(info.type, info.id, -1, nullptr);
            if (!mark)
                continue;
            if (!info.element.isEmpty() && qobject_cast<VXVisionMarkBase *>(mark))
                mark->parse(rect, QVariant(info.element));
            else
                mark->parse(rect, QVariant(info.data));
            list.append(mark);
        }
        if (!list.isEmpty())
            m_marks.insert(it.key(), list);
    }
    refresh();
    return true;
}

void VisionMarkKit::clear()
{
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
    m_marks.clear();
    refresh();
}

void VisionMarkKit::paint(QPainter *painter)
{
    const double scale = m_item ? m_item->scale() : 1.0;
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        for (VXMarkBase *mark : list)
            mark->setViewScale(scale);
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        if (!m_visibleIds.isEmpty() && !m_visibleIds.contains(it.key()))
            continue;
        for (VXMarkBase *mark : it.value())
            mark->paint(painter);
    }
}

void VisionMarkKit::setVisibleMarkIds(const QStringList &ids)
{
    m_visibleIds = ids;
    refresh();
}

void VisionMarkKit::refresh()
{
    if (m_item)
        m_item->refreshMarks();
}
