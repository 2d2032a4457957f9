#include "visionresultreader.h"

#include "vxvisionelement.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QVector>

#include <simdjson.h>

#include <cstring>
#include <utility>
#include <vector>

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


namespace od = simdjson::ondemand;

// One pass over the text with simdjson's on-demand reader. Every value is read, also where
// nothing is taken from it, since an unread value is skipped unchecked and Qt would refuse
// the whole text for a fault in it. Any false hands the text to Qt's reader.
class FastReader
{
public:
    FastReader(const char *begin, const char *end) : m_begin(begin), m_end(end) {}

    bool read(od::document &doc, VXMarkInfoMap &marks, int &elements)
    {
        od::json_type type;
        if (doc.type().get(type))
            return false;
        if (type != od::json_type::object) {
            // Qt gives no object either way (an array, or a value it refuses on its own).
            marks.clear();
            elements = 0;
            return true;
        }
        od::object root;
        if (doc.get_object().get(root))
            return false;
        bool seen = false;
        for (auto member : root) {
            od::field field;
            std::string_view key;
            if (std::move(member).get(field) || !plainKey(field, key))
                return false;
            if (key != "position") {
                if (!skip(field.value(), 1))
                    return false;
                continue;
            }
            if (seen)
                return false;
            seen = true;
            if (!positions(field.value()))
                return false;
        }
        // Nothing may follow the object.
        const char *after = nullptr;
        if (doc.current_location().get(after) != simdjson::OUT_OF_BOUNDS)
            return false;
        marks = m_marks;
        elements = m_elements;
        return true;
    }

private:
    // Qt's reader stops at 1024 levels; far below that the fast reader leaves the text to it.
    static constexpr int kMaxDepth = 512;

    // A key without escapes: the escaped ones (and anything Qt reads otherwise) go to Qt.
    static bool plainKey(od::field &field, std::string_view &key)
    {
        const char *raw = field.key().raw();
        if (field.unescaped_key().get(key))
            return false;
        return !std::memchr(raw, '\\', key.size() + 1);
    }

    // A number as Qt's reader gives it: +0 for every zero, false for what Qt refuses.
    static bool number(od::value &v, double &out)
    {
        const std::string_view token = v.raw_json_token();
        if (v.get_double().get(out))
            return false;
        if (out == 0) {
            // A non-zero mantissa that reads as 0 underflowed: Qt refuses the text.
            for (const char c : token) {
                if (c == 'e' || c == 'E')
                    break;
                if (c >= '1' && c <= '9')
                    return false;
            }
            out = 0;
        }
        return true;
    }

    bool skip(od::value v, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        od::json_type type;
        if (v.type().get(type))
            return false;
        switch (type) {
        case od::json_type::object: {
            od::object o;
            if (v.get_object().get(o))
                return false;
            for (auto member : o) {
                od::field field;
                std::string_view key;
                if (std::move(member).get(field) || field.unescaped_key().get(key) || !skip(field.value(), depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::array: {
            od::array a;
            if (v.get_array().get(a))
                return false;
            for (auto entry : a) {
                od::value e;
                if (std::move(entry).get(e) || !skip(e, depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            std::string_view s;
            return !v.get_string().get(s);
        }
        case od::json_type::number: {
            double d;
            return number(v, d);
        }
        case od::json_type::boolean: {
            bool b;
            return !v.get_bool().get(b);
        }
        case od::json_type::null: {
            bool null = false;
            return !v.is_null().get(null) && null;
        }
        }
        return false;
    }

    // The text of a value read already: from where it began to the token after it, less the
    // blanks between.
    QByteArray span(const char *begin, od::value &v, bool &ok) const
    {
        const char *end = nullptr;
        if (v.current_location().get(end) || end < begin || end > m_end) {
            ok = false;
            return QByteArray();
        }
        while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
            --end;
        return QByteArray(begin, int(end - begin));
    }

    // "type" and "id": a string as it is, any other value as Qt's reader turns it into text.
    bool text(od::value v, int depth, QString &out)
    {
        od::json_type type;
        const char *begin = nullptr;
        if (v.type().get(type) || v.current_location().get(begin))
            return false;
        if (type == od::json_type::string) {
            std::string_view s;
            if (v.get_string().get(s))
                return false;
            out = QString::fromUtf8(s.data(), int(s.size()));
            return true;
        }
        if (!skip(v, depth))
            return false;
        bool ok = true;
        const QByteArray value = span(begin, v, ok);
        const QJsonDocument one = QJsonDocument::fromJson("[" + value + "]");
        if (!ok || !one.isArray() || one.array().size() != 1)
            return false;
        out = one.array().at(0).toVariant().toString();
        return true;
    }

    bool points(od::value v, int depth, QVector<QPointF> &out)
    {
        out.clear();
        od::json_type type;
        if (v.type().get(type))
            return false;
        if (type != od::json_type::array)
            return skip(v, depth);
        od::array list;
        if (v.get_array().get(list))
            return false;
        for (auto entry : list) {
            od::value e;
            od::json_type kind;
            if (std::move(entry).get(e) || e.type().get(kind))
                return false;
            if (kind != od::json_type::array) {
                if (!skip(e, depth + 1))
                    return false;
                continue;
            }
            od::array xy;
            if (e.get_array().get(xy))
                return false;
            int n = 0;
            double c[2] = {0, 0};
            for (auto coordinate : xy) {
                od::value x;
                od::json_type t;
                if (std::move(coordinate).get(x) || x.type().get(t))
                    return false;
                double d = 0;
                if (t == od::json_type::number ? !number(x, d) : !skip(x, depth + 2))
                    return false;
                if (n < 2)
                    c[n] = d;
                ++n;
            }
            if (n == 2)
                out.append(QPointF(c[0], c[1]));
        }
        return true;
    }

    // The style's members as Qt's reader gives them (numbers as integers or not, nested
    // values as maps and lists): read from the style's own text, once for each text.
    bool style(od::value v, int depth, QVariantMap &out)
    {
        out.clear();
        od::json_type type;
        const char *begin = nullptr;
        if (v.type().get(type) || v.current_location().get(begin))
            return false;
        if (type != od::json_type::object)
            return skip(v, depth);
        if (!skip(v, depth))
            return false;
        bool ok = true;
        const QByteArray text = span(begin, v, ok);
        if (!ok)
            return false;
        const auto known = m_styles.constFind(text);
        if (known != m_styles.cend()) {
            out = known.value();
            return true;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const QJsonObject members = doc.object();
        for (auto it = members.begin(); it != members.end(); ++it)
            if (!it.key().isEmpty())
                out.insert(it.key(), it.value().toVariant());
        m_styles.insert(text, out);
        return true;
    }

    // One element object; a description when its type is not empty.
    bool element(od::value v, QVector<VXMarkInfo> &infos)
    {
        const int depth = 4;
        const char *begin = nullptr;
        od::object o;
        if (v.current_location().get(begin) || v.get_object().get(o))
            return false;
        VXVisionElement e;
        for (auto member : o) {
            od::field field;
            std::string_view key;
            if (std::move(member).get(field) || field.unescaped_key().get(key))
                return false;
            e.hasMembers = true;
            od::value value = field.value();
            bool read = true;
            if (key == "type") {
                read = text(value, depth + 1, e.type);
            } else if (key == "id") {
                read = text(value, depth + 1, e.id);
            } else if (key == "points") {
                read = points(value, depth + 1, e.points);
            } else if (key == "radius") {
                od::json_type type;
                if (value.type().get(type))
                    return false;
                e.hasRadius = type == od::json_type::number;
                e.radius = 0;
                read = e.hasRadius ? number(value, e.radius) : skip(value, depth + 1);
            } else if (key == "style") {
                read = style(value, depth + 1, e.style);
            } else {
                read = skip(value, depth + 1);
            }
            if (!read)
                return false;
        }
        bool ok = true;
        const QByteArray bytes = span(begin, v, ok);
        if (!ok)
            return false;
        if (e.type.isEmpty())
            return true;
        VXMarkInfo info;
        info.id = e.id;
        info.type = e.type == QLatin1String("text") ? QStringLiteral("zqkit_text") : e.type;
        info.data = bytes;
        info.element = QSharedPointer<const VXVisionElement>::create(std::move(e));
        infos.append(info);
        return true;
    }

    bool position(od::value v, int index)
    {
        od::object o;
        if (v.get_object().get(o))
            return false;
        bool seen = false, listed = false;
        QString node;
        QVector<VXMarkInfo> infos;
        for (auto member : o) {
            od::field field;
            std::string_view key;
            if (std::move(member).get(field) || !plainKey(field, key))
                return false;
            od::value value = field.value();
            od::json_type type;
            if (value.type().get(type))
                return false;
            if (key == "uuid") {
                node.clear();
                if (type != od::json_type::string) {
                    if (!skip(value, 3))
                        return false;
                    continue;
                }
                std::string_view s;
                if (value.get_string().get(s))
                    return false;
                node = QString::fromUtf8(s.data(), int(s.size()));
                continue;
            }
            if (key != "elements") {
                if (!skip(value, 3))
                    return false;
                continue;
            }
            if (seen)
                return false;
            seen = true;
            if (type != od::json_type::array) {
                if (!skip(value, 3))
                    return false;
                continue;
            }
            listed = true;
            od::array list;
            if (value.get_array().get(list))
                return false;
            for (auto entry : list) {
                od::value e;
                od::json_type kind;
                if (std::move(entry).get(e) || e.type().get(kind))
                    return false;
                ++m_elements;
                if (kind == od::json_type::object ? !element(e, infos) : !skip(e, 4))
                    return false;
            }
        }
        // A position that names its node ("uuid") is kept under the node's uuid, which is what
        // the result display choice lists; otherwise under its index.
        if (listed && !infos.isEmpty())
            m_marks.insert(node.isEmpty() ? QString::number(index) : node, infos);
        return true;
    }

    bool positions(od::value v)
    {
        od::json_type type;
        if (v.type().get(type))
            return false;
        if (type != od::json_type::array)
            return skip(v, 1);
        od::array list;
        if (v.get_array().get(list))
            return false;
        int index = 0;
        for (auto entry : list) {
            od::value p;
            od::json_type kind;
            if (std::move(entry).get(p) || p.type().get(kind))
                return false;
            if (kind == od::json_type::object ? !position(p, index) : !skip(p, 2))
                return false;
            ++index;
        }
        return true;
    }

    const char *m_begin;
    const char *m_end;
    VXMarkInfoMap m_marks;
    int m_elements = 0;
    QHash<QByteArray, QVariantMap> m_styles;
};

} // namespace

bool VisionResultReader::readFast(const QByteArray &data, VXMarkInfoMap &marks, int &elements)
{
    // One parser and one padded copy a thread, grown to the largest result seen: a result
    // comes in at every trigger.
    thread_local od::parser parser;
    thread_local std::vector<char> buffer;
    const size_t size = size_t(data.size());
    if (buffer.size() < size + simdjson::SIMDJSON_PADDING)
        buffer.resize(size + simdjson::SIMDJSON_PADDING);
    std::memcpy(buffer.data(), data.constData(), size);
    std::memset(buffer.data() + size, ' ', simdjson::SIMDJSON_PADDING);
    od::document doc;
    if (parser.iterate(simdjson::padded_string_view(buffer.data(), size, buffer.size())).get(doc))
        return false;
    FastReader reader(buffer.data(), buffer.data() + size);
    return reader.read(doc, marks, elements);
}

void VisionResultReader::readWithQt(const QByteArray &data, VXMarkInfoMap &out, int &total, int limit)
{
    total = 0;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonValue position = doc.object().value(QLatin1String("position"));
    if (!position.isArray())
        return;
    const QJsonArray positions = position.toArray();
    for (const QJsonValue &p : positions) {
        const QJsonValue e = p.toObject().value(QLatin1String("elements"));
        if (e.isArray())
            total += e.toArray().size();
    }
    if (total > limit)
        return;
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
            info.element = QSharedPointer<const VXVisionElement>::create(VXVisionElement::fromJson(element));
            infos.append(info);
        }
        // A position that names its node ("uuid") is kept under the node's uuid, which is what
        // the result display choice lists; otherwise under its index.
        const QString node = positions.at(i).toObject().value(QLatin1String("uuid")).toString();
        if (!infos.isEmpty())
            out.insert(node.isEmpty() ? QString::number(i) : node, infos);
    }
}
