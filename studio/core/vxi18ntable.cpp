/*
 * Parses a language table from bytes into a hash of texts by id. read() first tries a strict scan
 * over the decoded UTF-16 and hands whatever that scan declines to QXmlStreamReader, so a refusal
 * by the scan is a change of path and not an error. Both paths collect into a hash of their own
 * and swap it into the caller's on full success, so a failed attempt leaves the caller's map as it
 * was. The error text is set by the XML path alone.
 */
#include "vxi18ntable.h"

#include <QTextCodec>
#include <QXmlStreamReader>

namespace {
// A plain table is what the studio's own tables hold: an optional UTF-8 declaration, comments,
// one "language" root without attributes, and "property" entries with one "id" attribute
// whose texts hold no markup but the five entities and character references. The scan takes
// nothing else: any other construct (CDATA, nested elements, other encodings, carriage
// returns that XML would fold) is left to the XML reader, so both give the same table.
class PlainScan
{
public:
    explicit PlainScan(const QString &text)
        : m_p(text.constData()), m_end(text.constData() + text.size())
    {
    }

    // Entries go into the map as they are met, so a false result can leave it partly filled;
    // readPlain passes a map of its own for that reason.
    bool read(QHash<QString, QString> *texts)
    {
        if (startsWith(u"<?xml") && !declaration())
            return false;
        // The comma drops skipSpace's result: space before ">" is optional here. An attribute on
        // the root makes the take fail, which sends the table to the XML reader.
        if (!misc() || !take(u"<language") || !(skipSpace(), take(u">")))
            return false;
        for (;;) {
            skipSpace();
            if (startsWith(u"<!--")) {
                if (!comment())
                    return false;
            } else if (take(u"</language")) {
                skipSpace();
                // After the root only space and comments may follow, and the scan must stop
                // exactly at the end of the text; trailing content is refused.
                return take(u">") && misc() && m_p == m_end;
            } else if (!property(texts)) {
                return false;
            }
        }
    }

private:
    // Compares without moving. The end is tested before each character is read, so a text shorter
    // than s is a plain mismatch.
    bool startsWith(const char16_t *s) const
    {
        const QChar *p = m_p;
        for (; *s; ++s, ++p) {
            if (p == m_end || p->unicode() != *s)
                return false;
        }
        return true;
    }
    // Consumes s whole or not at all: after a mismatch m_p has not moved, which lets callers try
    // one alternative after another, as reference() does with the entities.
    bool take(const char16_t *s)
    {
        if (!startsWith(s))
            return false;
        while (*s++)
            ++m_p;
        return true;
    }
    static bool isSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }
    // Tells whether at least one character was skipped. Callers test it where XML demands space,
    // as after "<property", and ignore it where space is optional.
    bool skipSpace()
    {
        const QChar *from = m_p;
        while (m_p != m_end && isSpace(*m_p))
            ++m_p;
        return m_p != from;
    }
    // <?xml version="1.0"?> or with encoding="UTF-8" (either case), double quotes.
    bool declaration()
    {
        if (!take(u"<?xml") || !skipSpace() || !take(u"version=\"1.0\""))
            return false;
        if (skipSpace() && (take(u"encoding=\"UTF-8\"") || take(u"encoding=\"utf-8\"")))
            skipSpace();
        return take(u"?>");
    }
    // Expects m_p at "<!--"; both callers check that with startsWith first.
    bool comment()
    {
        // The opening is stepped over before the search, so its own dashes cannot close the
        // comment: in "<!-->" the search begins at ">".
        m_p += 4;
        for (; m_end - m_p >= 2; ++m_p) {
            if (m_p[0] == QLatin1Char('-') && m_p[1] == QLatin1Char('-')) {
                if (m_end - m_p < 3 || m_p[2] != QLatin1Char('>'))
                    return false; // "--" inside a comment: the XML reader's to judge
                m_p += 3;
                return true;
            }
            if (!isTextChar(*m_p))
                return false;
        }
        return false;
    }
    bool misc()
    {
        for (;;) {
            skipSpace();
            if (!startsWith(u"<!--"))
                return true;
            if (!comment())
                return false;
        }
    }
    // A character a plain table may hold as it stands.
    static bool isTextChar(QChar c)
    {
        // Surrogate halves pass, so a character above U+FFFF stays as its two units. U+FFFE and
        // U+FFFF are refused, as are control characters other than tab and line feed.
        const ushort u = c.unicode();
        return u >= 0x20 ? u < 0xfffe : (u == '\t' || u == '\n');
    }
    bool property(QHash<QString, QString> *texts)
    {
        if (!take(u"<property") || !skipSpace() || !take(u"id"))
            return false;
        skipSpace();
        if (!take(u"="))
            return false;
        skipSpace();
        if (m_p == m_end || (*m_p != QLatin1Char('"') && *m_p != QLatin1Char('\'')))
            return false;
        // The closing quote must be the same character as the opening one; the other kind may
        // stand inside the id.
        const QChar quote = *m_p++;
        const QChar *idFrom = m_p;
        while (m_p != m_end && *m_p != quote) {
            // Markup, references and white space XML would fold into spaces: the reader's.
            if (*m_p == QLatin1Char('<') || *m_p == QLatin1Char('&') || !isTextChar(*m_p)
                || *m_p == QLatin1Char('\t') || *m_p == QLatin1Char('\n'))
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        const QString id(idFrom, int(m_p - idFrom));
        ++m_p;
        skipSpace();
        if (!take(u">"))
            return false;
        QString text;
        const QChar *runFrom = m_p;
        for (;;) {
            if (m_p == m_end)
                return false;
            const QChar c = *m_p;
            if (c == QLatin1Char('<'))
                break;
            if (c == QLatin1Char('&')) {
                // Text is gathered in runs. For "a&lt;b" the run "a" is appended here, reference()
                // adds "<", and a new run starts at "b".
                text.append(runFrom, int(m_p - runFrom));
                if (!reference(&text))
                    return false;
                runFrom = m_p;
                continue;
            }
            // XML forbids "]]>" in character data, so the reader gets to report it.
            if (c == QLatin1Char(']') && m_end - m_p >= 3 && m_p[1] == QLatin1Char(']')
                && m_p[2] == QLatin1Char('>'))
                return false;
            if (!isTextChar(c))
                return false;
            ++m_p;
        }
        // A reference that succeeds appends at least one character, so an empty text means none
        // was met and the run covers the whole content: it is built in one step.
        if (text.isEmpty())
            text = QString(runFrom, int(m_p - runFrom));
        else
            text.append(runFrom, int(m_p - runFrom));
        // The loop above stops at any "<". A child element, a comment or CDATA inside the text
        // therefore fails here and goes to the reader.
        if (!take(u"</property"))
            return false;
        skipSpace();
        if (!take(u">"))
            return false;
        // A repeated id keeps its last text and an entry with an empty id is dropped, just as on
        // the XML path.
        if (!id.isEmpty())
            texts->insert(id, text);
        return true;
    }
    // Expects m_p at "&" and appends the one character meant. For "&#x41;" the digits give 4 * 16
    // + 1 = 65, the letter "A".
    bool reference(QString *text)
    {
        static const struct {
            const char16_t *name;
            char16_t c;
        } entities[] = {{u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
        for (const auto &e : entities) {
            if (take(e.name)) {
                text->append(QChar(e.c));
                return true;
            }
        }
        if (!take(u"&#"))
            return false;
        const bool hex = take(u"x");
        uint value = 0;
        int digits = 0;
        for (; m_p != m_end && *m_p != QLatin1Char(';'); ++m_p, ++digits) {
            const ushort u = m_p->unicode();
            int v = -1;
            if (u >= '0' && u <= '9')
                v = u - '0';
            else if (hex && u >= 'a' && u <= 'f')
                v = u - 'a' + 10;
            else if (hex && u >= 'A' && u <= 'F')
                v = u - 'A' + 10;
            // Six digits at most keep the value below 2^24, far from overflowing. A longer form,
            // even a valid one such as "&#1048576;", is the reader's.
            if (v < 0 || digits >= 6)
                return false;
            value = value * (hex ? 16 : 10) + uint(v);
        }
        if (m_p == m_end || digits == 0)
            return false;
        ++m_p;
        // Only characters XML allows; the rest are the reader's to reject.
        const bool allowed = value == 0x9 || value == 0xa || value == 0xd
                             || (value >= 0x20 && value <= 0xd7ff)
                             || (value >= 0xe000 && value <= 0xfffd)
                             || (value >= 0x10000 && value <= 0x10ffff);
        if (!allowed)
            return false;
        const char32_t ucs4 = value;
        // Values above 0xFFFF become a surrogate pair, so the text may grow by two units.
        text->append(QString::fromUcs4(&ucs4, 1));
        return true;
    }

    const QChar *m_p;
    const QChar *const m_end;
};
} // namespace

// Accepts any well-formed table whose root is "language". Later "property" elements count at
// whatever depth they stand; other elements are passed over.
bool VXI18nTable::readWithXmlReader(const QByteArray &bytes, QHash<QString, QString> *texts,
                                    QString *error)
{
    QXmlStreamReader xml(bytes);
    QHash<QString, QString> read;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen) {
            rootSeen = true;
            if (xml.name() != QLatin1String("language")) {
                *error = QStringLiteral("no root \"language\"");
                return false;
            }
            continue;
        }
        if (xml.name() != QLatin1String("property"))
            continue;
        // The id is taken before readElementText, which moves the reader on to the end tag, where
        // the start tag's attributes are no longer at hand.
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!id.isEmpty())
            read.insert(id, text);
    }
    // atEnd() is also true after a parse error, so leaving the loop does not prove a sound
    // document. Entries read before the error are discarded with the local hash.
    if (xml.hasError() || !rootSeen) {
        *error = xml.hasError() ? xml.errorString() : QStringLiteral("no root element");
        return false;
    }
    texts->swap(read);
    return true;
}

bool VXI18nTable::readPlain(const QByteArray &bytes, QHash<QString, QString> *texts)
{
    // The scan reads UTF-16: bytes that are not UTF-8, or start with a byte-order mark, are
    // the reader's.
    if (bytes.startsWith("\xef\xbb\xbf"))
        return false;
    // The state counts malformed bytes as well as a sequence cut off at the end of the input;
    // either one means the decoded text does not match the bytes.
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    QHash<QString, QString> read;
    read.reserve(bytes.size() / 64); // an entry takes about 64 bytes of the shipped tables
    if (!PlainScan(text).read(&read))
        return false;
    texts->swap(read);
    return true;
}

bool VXI18nTable::read(const QByteArray &bytes, QHash<QString, QString> *texts, QString *error)
{
    return readPlain(bytes, texts) || readWithXmlReader(bytes, texts, error);
}
