/*
 * Turns page XML into the tree of pages, groups and items, and parses the small text grammars kept
 * in its attributes. Loading runs from the file to bytes, through a streaming check, to the DOM
 * parse; the readers then build the tree top down and the caller owns what they return. Trigger
 * texts are parsed while reading, whereas option and limit texts stay strings until a grammar
 * function is called on them. Two list grammars also have a lookup that answers for one value
 * without building the list, and each must read a text exactly as its list builder does.
 */
#include "vxpropertyinfo.h"

#include "vxcontrolcreator.h"
#include "vxtr.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <algorithm>
#include <type_traits>

using VXText::tr_;

Q_LOGGING_CATEGORY(lcPageXml, "vx.propertypages.xml")

namespace {

// Shared by all readers and applied while an item is read. Switching it later leaves the texts of
// items already read as they are.
bool g_translateOptions = true;

QString translated(const QString &text)
{
    return g_translateOptions ? tr_(text) : text;
}

QString errorText(const QString &name, qint64 line, qint64 column, const QString &message)
{
    return QStringLiteral("%1:%2:%3: %4").arg(name).arg(line).arg(column).arg(message);
}

// A streaming pass before the DOM parse: QDomDocument expands entities and recurses per
// nesting level, so documents with a DOCTYPE, very deep nesting or huge size stop here.
bool precheck(const QByteArray &data, const QString &name, QString *error)
{
    if (data.size() > VXPageLimits::maxDocumentBytes) {
        *error = errorText(name, 1, 1, QStringLiteral("document larger than %1 bytes")
                                           .arg(VXPageLimits::maxDocumentBytes));
        return false;
    }
    // The reader only tokenizes here and nothing is kept, so memory use does not grow into a tree
    // before the limits are checked.
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            *error = errorText(name, reader.lineNumber(), reader.columnNumber(),
                               QStringLiteral("document type declarations are not accepted"));
            return false;
        case QXmlStreamReader::StartElement:
            // The root element counts as level 1, so 256 nested levels pass and the 257th is
            // refused.
            if (++depth > VXPageLimits::maxDepth) {
                *error = errorText(name, reader.lineNumber(), reader.columnNumber(),
                                   QStringLiteral("elements nested deeper than %1")
                                       .arg(VXPageLimits::maxDepth));
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A syntax error also makes atEnd() true, so the loop ends the same way for good and malformed
    // text and only this test tells them apart.
    if (reader.hasError()) {
        *error = errorText(name, reader.lineNumber(), reader.columnNumber(), reader.errorString());
        return false;
    }
    return true;
}

// Each Trigger element becomes a condition of its own, and evaluateTriggers() is satisfied by any
// one of them. The mode stays 0.
void readTriggerElements(const QDomElement &triggersElement, _tagVXPropertyTriggers *triggers)
{
    const QDomNodeList list = triggersElement.elementsByTagName(QStringLiteral("Trigger"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        _tagVXPropertyTriggerCondition entry;
        _tagVXPropertyTrigger t;
        t.link = e.attribute(QStringLiteral("Link"));
        t.flag = e.attribute(QStringLiteral("Flag")).toInt();
        t.value = e.text();
        entry.conditions.append(t);
        triggers->addCondition(entry);
    }
}

// All parts of the attribute go into one condition with mode 0, so one matching part is enough.
// "A=1;B=2" holds when A is 1 or when B is 2. A text that gives no trigger adds no condition,
// which leaves the owner unrestricted.
void readTriggerAttribute(const QString &text, _tagVXPropertyTriggers *triggers)
{
    QVector<_tagVXPropertyTrigger> parsed;
    if (parseTriggers(text, &parsed, QStringLiteral(";"))) {
        _tagVXPropertyTriggerCondition entry;
        entry.conditions = parsed;
        triggers->addCondition(entry);
    }
}

// The map has no dependable attribute order, so f must not count on one attribute being seen
// before another.
template<class F>
void forEachAttribute(const QDomElement &e, F f)
{
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.size(); ++i) {
        const QDomAttr a = attrs.item(i).toAttr();
        f(a.name(), a.value());
    }
}

QDomNodeList pageNodes(const QDomElement &pagesElement)
{
    return pagesElement.elementsByTagName(QStringLiteral("Page"));
}

} // namespace

void setPropertyReaderTranslates(bool on) { g_translateOptions = on; }
bool propertyReaderTranslates() { return g_translateOptions; }

// doc must point to a document; error may be null. A failure is logged whether or not the caller
// asks for the text.
bool loadDomDocumentFromData(const QByteArray &data, const QString &name, QDomDocument *doc,
                             QString *error)
{
    QString message;
    // The check must come before setContent(), which would otherwise already have expanded
    // entities and recursed into the nesting.
    bool ok = precheck(data, name, &message);
    if (ok) {
        QString domMessage;
        int line = 0, column = 0;
        // The false argument turns namespace processing off, so tag names keep any prefix as
        // written and the readers compare plain names.
        ok = doc->setContent(data, false, &domMessage, &line, &column);
        if (!ok)
            message = errorText(name, line, column, domMessage);
    }
    if (!ok) {
        qCWarning(lcPageXml).noquote() << message;
        if (error)
            *error = message;
    }
    return ok;
}

// Tests run from cheapest to dearest and only the first failure is reported. Position 0:0 marks
// errors that have no place in the text, such as a missing file.
bool loadDomDocument(const QString &path, QDomDocument *doc, QString *error)
{
    if (!doc)
        return false;
    QFile file(path);
    QString message;
    if (!QFileInfo::exists(path))
        message = errorText(path, 0, 0, QStringLiteral("file not found"));
    else if (file.size() > VXPageLimits::maxDocumentBytes)
        message = errorText(path, 1, 1, QStringLiteral("document larger than %1 bytes")
                                            .arg(VXPageLimits::maxDocumentBytes));
    else if (!file.open(QIODevice::ReadOnly))
        message = errorText(path, 0, 0, file.errorString());
    if (!message.isEmpty()) {
        qCWarning(lcPageXml).noquote() << message;
        if (error)
            *error = message;
        return false;
    }
    // Reads one byte more than the cap, so a file that grew after the size test still exceeds the
    // limit in precheck() instead of being cut off silently.
    return loadDomDocumentFromData(file.read(VXPageLimits::maxDocumentBytes + 1), path, doc, error);
}

// Returns null for a node without ControlType, and readPropertyGroup() then leaves it out.
// Otherwise the caller owns the new item. Attributes with a field of their own fill that field,
// and unknown ones land in attributes under their written name. Default sets both the default and
// the current value.
_tagVXPropertyItem *readPropertyItem(const QDomNode &node)
{
    const QDomElement e = node.toElement();
    const QString controlType = e.attribute(QStringLiteral("ControlType"));
    if (controlType.isEmpty())
        return nullptr;
    auto *item = new _tagVXPropertyItem;
    item->controlType = controlType;
    forEachAttribute(e, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("Id"))
            item->id = v;
        else if (n == QLatin1String("DisplayName"))
            item->displayName = v;
        else if (n == QLatin1String("ControlType"))
            return;
        else if (n == QLatin1String("ReturnType"))
            item->returnType = v;
        else if (n == QLatin1String("StringList"))
            item->stringList = v;
        else if (n == QLatin1String("StringListHide"))
            item->stringListHide = v;
        else if (n == QLatin1String("Limit"))
            item->limit = v;
        else if (n == QLatin1String("Default"))
            item->defaultValue = item->value = QVariant(v);
        else if (n == QLatin1String("Flags"))
            item->flags = v;
        else if (n == QLatin1String("ToolTip"))
            item->toolTip = v;
        else if (n == QLatin1String("Triggers"))
            readTriggerAttribute(v, &item->triggers);
        else if (n == QLatin1String("UserData"))
            item->userData = v;
        else if (n == QLatin1String("Visible"))
            item->visible = v != QLatin1String("0");
        else if (n == QLatin1String("ShowLevel"))
            item->showLevel = v.toInt();
        else if (n == QLatin1String("Reboot")) {
            // Kept twice: as a number in the field and as the written text in attributes, so
            // attribute("Reboot") works too.
            item->reboot = v.toInt();
            item->attributes.insert(n, QVariant(v));
        } else
            item->attributes.insert(n, QVariant(v));
    });
    // Must follow the attribute loop, since ReturnType may turn up at any point in it. Only an
    // absent or empty one is replaced by the type registered for the control.
    if (item->returnType.isEmpty())
        item->returnType = VXControlsMnt::instance()->returnType(controlType);

    for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("StringList")) {
            QVariantList options;
            const QDomNodeList strings = child.elementsByTagName(QStringLiteral("String"));
            for (int i = 0; i < strings.size(); ++i) {
                const QDomElement s = strings.at(i).toElement();
                const QString value = s.attribute(QStringLiteral("UserData"));
                // An option needs UserData as its value; without it the entry is dropped, even if
                // it has a text.
                if (value.isEmpty())
                    continue;
                options.append(QVariant::fromValue(VXFeatureInfo{QString(), value, translated(s.text())}));
            }
            // insert() replaces, so of several child elements with the same tag the last one
            // counts. An element without usable options still stores an empty list.
            item->elements.insert(tag, options);
        } else if (tag == QLatin1String("Triggers")) {
            readTriggerElements(child, &item->triggers);
        } else {
            // Other child elements are stored in one of two shapes: a list of id and text entries
            // when they contain Param elements with an Id, otherwise their plain text. Readers of
            // elements must be ready for both.
            QVariantList params;
            const QDomNodeList list = child.elementsByTagName(QStringLiteral("Param"));
            for (int i = 0; i < list.size(); ++i) {
                const QDomElement p = list.at(i).toElement();
                const QString id = p.attribute(QStringLiteral("Id"));
                if (!id.isEmpty())
                    params.append(QVariant::fromValue(VXFeatureInfo{QString(), id, p.text()}));
            }
            if (params.isEmpty())
                item->elements.insert(tag, child.text());
            else
                item->elements.insert(tag, params);
        }
    }
    return item;
}

// Returns a new group owned by the caller, even for a node with no attributes or children.
_tagVXPropertyGroup *readPropertyGroup(const QDomNode &node)
{
    const QDomElement e = node.toElement();
    auto *group = new _tagVXPropertyGroup;
    forEachAttribute(e, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("Id"))
            group->id = v;
        else if (n == QLatin1String("DisplayName"))
            group->displayName = v;
        else if (n == QLatin1String("Visible"))
            group->visible = v != QLatin1String("0");
        else if (n == QLatin1String("ShowLevel"))
            group->showLevel = v.toInt();
        else if (n == QLatin1String("Expand")) {
            // Only "1" expands the group, whereas Visible hides only on "0". expandSet records
            // that the page file made a choice, which the default of true could not show.
            group->expand = v == QLatin1String("1");
            group->expandSet = true;
        } else if (n == QLatin1String("Layout"))
            group->layout = v;
        else if (n == QLatin1String("StyleSheet"))
            group->styleSheet = v;
        else if (n == QLatin1String("Triggers"))
            readTriggerAttribute(v, &group->triggers);
        else if (n == QLatin1String("UserData"))
            group->userData = v;
        else if (n == QLatin1String("SubPropertyWidget"))
            group->subPropertyWidget = v == QLatin1String("true");
        else
            group->attributes.insert(n, QVariant(v));
    });
    // Walks direct children only, so an Item wrapped in another element is not read as an item;
    // the text of its wrapper goes into elements instead.
    for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Item")) {
            if (_tagVXPropertyItem *item = readPropertyItem(child))
                group->items.append(item);
        } else if (tag == QLatin1String("Triggers")) {
            readTriggerElements(child, &group->triggers);
        } else {
            group->elements.insert(tag, child.text());
        }
    }
    return group;
}

_tagVXPropertyPage *readPropertyPage(const QDomNode &node)
{
    const QDomElement e = node.toElement();
    auto *page = new _tagVXPropertyPage;
    forEachAttribute(e, [&](const QString &n, const QString &v) {
        if (n == QLatin1String("Id"))
            page->id = v;
        else if (n == QLatin1String("DisplayName"))
            page->displayName = v;
        else if (n == QLatin1String("StyleSheet"))
            page->styleSheet = v;
        else if (n == QLatin1String("UserData"))
            page->userData = v;
        else
            page->attributes.insert(n, QVariant(v));
    });
    // elementsByTagName() searches all levels below the page, so groups need not be direct
    // children of it. They are appended in document order.
    const QDomNodeList groups = e.elementsByTagName(QStringLiteral("Group"));
    for (int i = 0; i < groups.size(); ++i) {
        if (_tagVXPropertyGroup *group = readPropertyGroup(groups.at(i)))
            page->groups.append(group);
    }
    return page;
}

// Never returns null: a document without pages gives an empty set. The caller owns the result.
// Pages are collected from each Pages element in the document, and an empty pageFilter admits them
// all.
_tagVXPropertyInfo *readPropertyDocument(const QDomDocument &doc, const QStringList &pageFilter)
{
    auto *info = new _tagVXPropertyInfo;
    const QDomElement root = doc.documentElement();
    if (root.hasAttribute(QStringLiteral("Method")))
        info->method = root.attribute(QStringLiteral("Method"));
    const QDomNodeList pagesList = doc.elementsByTagName(QStringLiteral("Pages"));
    for (int i = 0; i < pagesList.size(); ++i) {
        const QDomNodeList pages = pageNodes(pagesList.at(i).toElement());
        for (int j = 0; j < pages.size(); ++j) {
            const QString id = pages.at(j).toElement().attribute(QStringLiteral("Id"));
            // Filtering on the raw Id attribute avoids building pages that would be thrown away. A
            // page without an id passes a non-empty filter only if the filter contains an empty
            // string.
            if (!pageFilter.isEmpty() && !pageFilter.contains(id))
                continue;
            info->pages.append(readPropertyPage(pages.at(j)));
        }
    }
    // The last Buttons element with text wins; earlier ones are replaced, not joined. "OK|Cancel"
    // gives two buttons.
    const QDomNodeList buttons = doc.elementsByTagName(QStringLiteral("Buttons"));
    for (int i = 0; i < buttons.size(); ++i) {
        const QString text = buttons.at(i).toElement().text();
        if (!text.isEmpty())
            info->buttons = text.split(QLatin1Char('|'));
    }
    return info;
}

// Null means the file could not be loaded, while a file without matching pages gives a set with no
// pages.
_tagVXPropertyInfo *readPropertyFile(const QString &path, const QStringList &pageFilter, QString *error)
{
    QDomDocument doc;
    if (!loadDomDocument(path, &doc, error))
        return nullptr;
    return readPropertyDocument(doc, pageFilter);
}

// Wraps each page in a page set of its own, so each can be deleted separately; the caller must
// delete them all. Method and buttons of the document are not carried over. An empty list can mean
// a failed load or a file without pages, and the error text tells which.
QList<QPair<QString, _tagVXPropertyInfo *>> readPropertyPages(const QString &path, QString *error)
{
    QList<QPair<QString, _tagVXPropertyInfo *>> result;
    QDomDocument doc;
    if (!loadDomDocument(path, &doc, error))
        return result;
    const QDomNodeList pagesList = doc.elementsByTagName(QStringLiteral("Pages"));
    for (int i = 0; i < pagesList.size(); ++i) {
        const QDomNodeList pages = pageNodes(pagesList.at(i).toElement());
        for (int j = 0; j < pages.size(); ++j) {
            _tagVXPropertyPage *page = readPropertyPage(pages.at(j));
            if (!page)
                continue;
            auto *info = new _tagVXPropertyInfo;
            info->pages.append(page);
            result.append(qMakePair(page->id, info));
        }
    }
    return result;
}

// ---- grammars -------------------------------------------------------------------------

namespace {

// Adds entries up to the per-call cap; false once the cap is reached.
struct EntryBudget
{
    int left = VXPageLimits::maxEntriesPerCall;
    // Keeps a long text from logging the same warning for each entry that is refused.
    bool warned = false;
    bool take()
    {
        if (left > 0) {
            --left;
            return true;
        }
        if (!warned) {
            qCWarning(lcPageXml) << "list text gives more than" << VXPageLimits::maxEntriesPerCall
                                 << "entries; the rest is dropped";
            warned = true;
        }
        return false;
    }
};

bool rangeTooLarge(quint64 span)
{
    // span is upper minus lower; the count of values is span + 1.
    if (span < quint64(VXPageLimits::maxRangeValues))
        return false;
    qCWarning(lcPageXml) << "range of more than" << VXPageLimits::maxRangeValues << "values ignored";
    return true;
}

} // namespace

namespace {

// One part of an option list: a value with its text, a range of numbers, or a value that
// is its own text. A range that gives nothing is None.
struct OptionPart
{
    enum Kind { None, Pair, Range, Plain } kind = None;
    // Both references point into the text being parsed, so a part must not outlive that text; copy
    // with toString() to keep it.
    QStringRef value;
    QStringRef text;
    qint64 lower = 0;
    qint64 upper = 0;
};

// A colon is looked for before a dash, so "1-2:Both" is a pair with value "1-2" and not a range.
// Only the first colon splits: "1:a:b" has the text "a:b".
OptionPart readOptionPart(const QStringRef &part)
{
    OptionPart p;
    const int colon = part.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        p.kind = OptionPart::Pair;
        p.value = part.left(colon).trimmed();
        p.text = part.mid(colon + 1).trimmed();
        return p;
    }
    // Splitting at the last dash leaves a minus sign with the lower bound: "-5-3" runs from -5 to
    // 3.
    const int dash = part.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0) {
        p.lower = part.left(dash).toLongLong();
        p.upper = qint64(part.mid(dash + 1).toULongLong());
        // The bounds are compared first and then subtracted as unsigned numbers, since a signed
        // difference could overflow. For -5 and 3 the span is 8. A reversed range stays None.
        if (p.lower <= p.upper && !rangeTooLarge(quint64(p.upper) - quint64(p.lower)))
            p.kind = OptionPart::Range;
        return p;
    }
    p.kind = OptionPart::Plain;
    p.value = part.trimmed();
    return p;
}

// Calls fn with each non-empty part of text[from, to) between separators, until fn
// returns false.
template<typename Fn>
void forEachPart(const QString &text, int from, int to, QChar separator, Fn fn)
{
    for (int start = from; start <= to;) {
        int end = text.indexOf(separator, start);
        // The search may run past the end of the section, so the end is pulled back to to. This
        // lets rangeListAllows() walk only the text before "_" without copying it.
        if (end < 0 || end > to)
            end = to;
        const QStringRef part(&text, start, end - start);
        start = end + 1;
        if (!part.isEmpty() && !fn(part))
            return;
    }
}

// The number a text names when QString::number would write it back the same way; the
// value texts a range expands to are exactly these.
template<typename Int>
bool canonicalNumber(const QString &text, Int *n)
{
    bool ok = false;
    *n = std::is_signed<Int>::value ? Int(text.toLongLong(&ok)) : Int(text.toULongLong(&ok));
    // Converting back rejects other spellings of a number: "007" reads as 7 but is written "7", so
    // it does not equal any expanded value.
    return ok && QString::number(*n) == text;
}

} // namespace

// Appends to out and returns whether out is non-empty afterwards, so pass an empty list if the
// result should speak for this text alone. "0:Off|2-4|Auto" gives five entries: 0 with text Off,
// then 2, 3, 4 and Auto with themselves as text.
bool parseStringList(const QString &text, QVariantList *out)
{
    if (!out)
        return false;
    EntryBudget budget;
    forEachPart(text, 0, text.size(), QLatin1Char('|'), [&](const QStringRef &part) {
        const OptionPart p = readOptionPart(part);
        if (p.kind == OptionPart::None)
            return true;
        if (p.kind == OptionPart::Range) {
            // The loop ends by comparing with the upper bound in its body, so n is never stepped
            // past it, even when it is the largest qint64.
            for (qint64 n = p.lower;; ++n) {
                if (!budget.take())
                    break;
                const QString s = QString::number(n);
                out->append(QVariant::fromValue(VXFeatureInfo{QString(), s, QVariant(s)}));
                if (n == p.upper)
                    break;
            }
            return true;
        }
        if (!budget.take())
            return false;
        const QString value = p.value.toString();
        out->append(QVariant::fromValue(VXFeatureInfo{
            QString(), value, QVariant(p.kind == OptionPart::Pair ? p.text.toString() : value)}));
        return true;
    });
    return !out->isEmpty();
}

// Must match parseStringList() in which entries count, in their order and in the cap, or a value
// could show a text that the built list does not have. display is left untouched when nothing is
// found.
bool findStringListText(const QString &text, const QString &value, QString *display)
{
    // Walks the parts as parseStringList does, entry cap included, without building entries.
    int left = VXPageLimits::maxEntriesPerCall;
    // The value is converted at most once, and only when the text contains a range.
    int numberState = 0; // 0 not looked at, 1 value is a number, -1 it is not
    qint64 number = 0;
    bool found = false;
    forEachPart(text, 0, text.size(), QLatin1Char('|'), [&](const QStringRef &part) {
        const OptionPart p = readOptionPart(part);
        if (p.kind == OptionPart::None)
            return true;
        if (left <= 0)
            return false;
        if (p.kind == OptionPart::Range) {
            if (numberState == 0)
                numberState = canonicalNumber(value, &number) ? 1 : -1;
            const quint64 count = quint64(p.upper) - quint64(p.lower) + 1;
            // The last test drops hits beyond the cap. With 6 entries left, "0-9" reaches only 0
            // to 5, so 7 is not found, just as parseStringList() would not have added it.
            found = numberState > 0 && number >= p.lower && number <= p.upper
                && quint64(number) - quint64(p.lower) < quint64(left);
            // Taking the smaller number keeps left from going below zero and keeps the cast to int
            // in range.
            left -= int(qMin(count, quint64(left)));
        } else {
            --left;
            found = p.value == value;
        }
        if (found && display)
            *display = p.kind == OptionPart::Pair ? p.text.toString() : value;
        // Stops at the first match, so with duplicate values the first text wins and found cannot
        // be reset by a later part.
        return !found;
    });
    return found;
}

// With "1-3|7" the value "5" is refused and "2" admitted. With "1-3|x" the bad bound makes the
// whole text void, so "5" is admitted. Change this together with parseRangeSpec() and
// expandRanges(), whose steps it repeats.
bool rangeListAllows(const QString &text, const QString &value)
{
    // Same reading as parseRangeList: a text that does not expand (bad bound, a range
    // too large, too many values) or expands to nothing limits nothing.
    if (text.isEmpty())
        return true;
    int sectionEnd = text.indexOf(QLatin1Char('_'));
    if (sectionEnd < 0)
        sectionEnd = text.size();
    int budget = VXPageLimits::maxEntriesPerCall;
    quint64 total = 0;
    int numberState = 0; // 0 not looked at, 1 value is a number, -1 it is not
    quint64 number = 0;
    bool contained = false;
    bool expands = true;
    forEachPart(text, 0, sectionEnd, QLatin1Char('|'), [&](const QStringRef &piece) {
        const int dash = piece.indexOf(QLatin1Char('-'));
        // A piece with two dashes is skipped before the budget is touched, in the same order as
        // parseRangeSpec().
        if ((dash >= 0 && piece.indexOf(QLatin1Char('-'), dash + 1) >= 0) || budget-- <= 0)
            return true;
        bool ok1 = false, ok2 = false;
        const qulonglong a = (dash >= 0 ? piece.left(dash) : piece).toULongLong(&ok1);
        const qulonglong b = (dash >= 0 ? piece.mid(dash + 1) : piece).toULongLong(&ok2);
        // Assigning false in the return statement also ends the walk, because forEachPart() stops
        // on false.
        if (!ok1 || !ok2)
            return expands = false;
        // A reversed range adds nothing but does not spoil the text; "3-1" alone leaves total at 0
        // and so admits everything.
        if (a > b)
            return true;
        if (rangeTooLarge(b - a))
            return expands = false;
        total += b - a + 1;
        if (total > quint64(VXPageLimits::maxEntriesPerCall)) {
            qCWarning(lcPageXml) << "range list gives more than" << VXPageLimits::maxEntriesPerCall
                                 << "values; ignored";
            return expands = false;
        }
        if (!contained) {
            if (numberState == 0)
                numberState = canonicalNumber(value, &number) ? 1 : -1;
            contained = numberState > 0 && number >= a && number <= b;
        }
        return true;
    });
    return !expands || total == 0 || contained;
}

// "Mode=1|2;Type!=0" gives two triggers: Mode with value "1|2" and flag 0, Type with value "0" and
// flag 1. The alternatives at "|" stay together here and are split on evaluation. Parts without
// "=" or without a link are dropped. An empty separator takes the whole text as one part.
bool parseTriggers(const QString &text, QVector<_tagVXPropertyTrigger> *out, const QString &separator)
{
    if (!out)
        return false;
    const QStringList parts = separator.isEmpty() ? QStringList{text} : text.split(separator);
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        _tagVXPropertyTrigger t;
        // "!=" has to be tried first: splitting "A!=1" at "=" would give the link "A!".
        int at = part.indexOf(QLatin1String("!="));
        if (at >= 0) {
            t.link = part.left(at).trimmed();
            t.value = part.mid(at + 2).trimmed();
            t.flag = 1;
        } else if ((at = part.indexOf(QLatin1Char('='))) >= 0) {
            t.link = part.left(at).trimmed();
            t.value = part.mid(at + 1).trimmed();
            t.flag = 0;
        } else {
            continue;
        }
        if (!t.link.isEmpty())
            out->append(t);
    }
    return !out->isEmpty();
}

// "1-4|7_0:Off|1:On" gives the ranges 1 to 4 and 7 to 7 and the pairs 0 with Off and 1 with On.
// Bounds are kept as text and not checked here; expandRanges() does that. Sections after a second
// "_" are ignored.
bool parseRangeSpec(const QString &text, VXValuePairs *ranges, VXValuePairs *pairs)
{
    if (text.isEmpty() || !ranges || !pairs)
        return false;
    const QStringList sections = text.split(QLatin1Char('_'));
    int budget = VXPageLimits::maxEntriesPerCall;
    for (const QString &piece : sections.first().split(QLatin1Char('|'))) {
        if (piece.isEmpty())
            continue;
        const QStringList bounds = piece.split(QLatin1Char('-'));
        // Counts down only for pieces that are kept, because the dash test comes first.
        if (bounds.size() > 2 || budget-- <= 0)
            continue;
        ranges->append(qMakePair(QVariant(bounds.first()), QVariant(bounds.last())));
    }
    if (sections.size() > 1)
        parseValuePairs(sections.at(1), pairs);
    return !ranges->isEmpty() || !pairs->isEmpty();
}

bool parseValuePairs(const QString &text, VXValuePairs *out)
{
    if (!out)
        return false;
    EntryBudget budget;
    const QStringList parts = text.split(QLatin1Char('|'));
    // One colon anywhere changes how the whole text is read. Without it, "1-3|5" gives 1, 2, 3 and
    // 5. With it, as in "0:Off|1-3|5", ranges are not expanded: "1-3" is dropped, and 5 stays
    // because it is all digits.
    if (!text.contains(QLatin1Char(':'))) {
        for (const QString &part : parts) {
            if (part.isEmpty())
                continue;
            const QStringList pieces = part.split(QLatin1Char('-'));
            if (pieces.size() == 2) {
                const qint64 first = pieces.at(0).toInt();
                const qint64 second = pieces.at(1).toInt();
                // The order test comes first because a negative difference would turn into a huge
                // unsigned span and log a false warning. A reversed range then simply runs no
                // loop.
                if (first <= second && rangeTooLarge(quint64(second - first)))
                    continue;
                for (qint64 n = first; n <= second; ++n) {
                    if (!budget.take())
                        break;
                    // Values from a range are stored as numbers, while single entries and labelled
                    // pairs keep their text, so compare them through toString().
                    out->append(qMakePair(QVariant(qlonglong(n)), QVariant(qlonglong(n))));
                }
            } else if (pieces.size() == 1) {
                if (budget.take())
                    out->append(qMakePair(QVariant(part), QVariant(part)));
            }
        }
    } else {
        for (const QString &part : parts) {
            const QStringList pieces = part.split(QLatin1Char(':'));
            if (pieces.size() >= 2) {
                if (budget.take())
                    out->append(qMakePair(QVariant(pieces.at(0)), QVariant(pieces.at(1))));
            } else if (!part.isEmpty()) {
                bool digits = true;
                for (QChar c : part)
                    digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
                if (digits && budget.take())
                    out->append(qMakePair(QVariant(part), QVariant(part)));
            }
        }
    }
    return !out->isEmpty();
}

// All or nothing: one bad bound or a total over the cap fails the call and leaves out as it was.
// An empty list of ranges succeeds and adds nothing, and so does a reversed range.
bool expandRanges(const VXValuePairs &ranges, QList<qulonglong> *out)
{
    if (!out)
        return false;
    // Checked in full first: a range too large to expand makes the whole text invalid.
    QVector<QPair<qulonglong, qulonglong>> bounds;
    quint64 total = 0;
    for (const auto &r : ranges) {
        bool ok1 = false, ok2 = false;
        const qulonglong a = r.first.toString().toULongLong(&ok1);
        const qulonglong b = r.second.toString().toULongLong(&ok2);
        if (!ok1 || !ok2)
            return false;
        if (a <= b) {
            if (rangeTooLarge(b - a))
                return false;
            total += b - a + 1;
            if (total > quint64(VXPageLimits::maxEntriesPerCall)) {
                qCWarning(lcPageXml) << "range list gives more than" << VXPageLimits::maxEntriesPerCall
                                     << "values; ignored";
                return false;
            }
        }
        bounds.append(qMakePair(a, b));
    }
    for (const auto &b : bounds) {
        if (b.first > b.second)
            continue;
        // Ends by equality, since a test of n against an upper bound equal to the largest 64-bit
        // number would hold forever.
        for (qulonglong n = b.first;; ++n) {
            out->append(n);
            if (n == b.second)
                break;
        }
    }
    return true;
}

bool expandRangesToText(const VXValuePairs &ranges, QStringList *out)
{
    QList<qulonglong> numbers;
    if (!out || !expandRanges(ranges, &numbers))
        return false;
    for (qulonglong n : numbers)
        out->append(QString::number(n));
    return true;
}

// Can succeed with nothing added: a text such as "_0:Off" has pairs but no ranges. Callers must
// not take true for a non-empty list.
bool parseRangeList(const QString &text, QStringList *out)
{
    VXValuePairs ranges, pairs;
    if (!parseRangeSpec(text, &ranges, &pairs))
        return false;
    return expandRangesToText(ranges, out);
}

// Differs from parseRangeList() in that a bad entry does not void the rest and words are kept.
// "1-3|Auto|5-2" gives 1, 2, 3 and Auto.
QStringList parseLimitValues(const QString &text)
{
    QStringList out;
    EntryBudget budget;
    const QString head = text.section(QLatin1Char('_'), 0, 0);
    for (const QString &entry : head.split(QLatin1Char('|'))) {
        if (entry.isEmpty())
            continue;
        const QStringList bounds = entry.split(QLatin1Char('-'));
        if (bounds.size() > 2)
            continue;
        if (bounds.size() == 1) {
            if (!budget.take())
                break;
            out.append(entry);
            continue;
        }
        bool lowOk = false, highOk = false;
        const qint64 low = bounds.at(0).toLongLong(&lowOk);
        const qint64 high = bounds.at(1).toLongLong(&highOk);
        // The empty test matters because all_of() is true for an empty text. "-5" splits into an
        // empty text and "5"; it is not two numbers, so it is kept whole as "-5".
        const auto digits = [](const QString &t) {
            return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
        };
        if (!lowOk || !highOk) {
            // Numbers too large for any range give nothing; words ("a-b") name themselves.
            if (digits(bounds.at(0)) && digits(bounds.at(1)))
                continue;
            if (!budget.take())
                break;
            out.append(entry);
            continue;
        }
        if (low > high || rangeTooLarge(quint64(high) - quint64(low)))
            continue;
        for (qint64 n = low; n <= high; ++n) {
            // Returns at once, since a break would leave only this inner loop.
            if (!budget.take())
                return out;
            out.append(QString::number(n));
        }
    }
    return out;
}

// A text without a colon gives an empty list even if it holds valid ranges, because nothing in it
// is labelled.
QVariantList readerLabelledOptions(const QString &text)
{
    QVariantList out;
    const int underscore = text.indexOf(QLatin1Char('_'));
    const QString labelled = underscore >= 0 ? text.mid(underscore + 1) : text;
    if (!labelled.contains(QLatin1Char(':')) || !parseStringList(labelled, &out))
        return QVariantList();
    for (QVariant &v : out) {
        VXFeatureInfo f = v.value<VXFeatureInfo>();
        bool valueIsNumber = false, textIsNumber = false;
        f.value.toLongLong(&valueIsNumber);
        const QString label = f.text.toString();
        label.toLongLong(&textIsNumber);
        // Swaps only when the number is clearly on the text side. "Off:0" becomes value "0" with
        // text "Off", while "0:7" has numbers on both sides and stays as written.
        if (!valueIsNumber && textIsNumber) {
            f.text = f.value;
            f.value = label;
            // f is a copy taken out of the variant, so the change has to be written back into the
            // list.
            v = QVariant::fromValue(f);
        }
    }
    return out;
}

// ---- trigger evaluation ---------------------------------------------------------------

bool evaluateTriggers(const QList<_tagVXPropertyTriggerCondition> &triggers,
                      const QMap<QString, QVariant> &values)
{
    // With no values known there is nothing to judge by, so everything counts as met and stays
    // visible.
    if (values.isEmpty())
        return true;
    // Conditions are joined by "or", while the mode of an entry governs only the triggers within
    // it.
    for (const _tagVXPropertyTriggerCondition &entry : triggers) {
        if (evaluateTriggerConditions(entry.conditions, values, entry.mode))
            return true;
    }
    return false;
}

// Mode 1 requires all triggers to hold; any other mode is content with one. For "A=1|2;B!=0" in
// mode 0 with A at 3 and B at 1, A fails, B is not 0, and the result is true.
bool evaluateTriggerConditions(const QVector<_tagVXPropertyTrigger> &conditions,
                               const QMap<QString, QVariant> &values, int mode)
{
    if (values.isEmpty())
        return true;
    const bool all = mode == 1;
    for (const _tagVXPropertyTrigger &c : conditions) {
        const auto it = values.constFind(c.link);
        // A link without a value neither helps nor harms. If no link has a value, mode 1 ends in
        // true and the other modes in false.
        if (it == values.constEnd())
            continue;
        // Compares whole alternatives as text, so "1|2" lists "1" but neither "12" nor "01".
        const bool listed = c.value.split(QLatin1Char('|')).contains(it.value().toString());
        switch (c.flag) {
        case 0:
            if (all && !listed)
                return false;
            if (!all && listed)
                return true;
            break;
        case 1:
            if (all && listed)
                return false;
            if (!all && !listed)
                return true;
            break;
        // Flag 2 refuses the condition in either mode as soon as it is reached, though in the
        // any-match mode an earlier match has already returned true. Other unknown flags are
        // ignored.
        case 2:
            return false;
        default:
            break;
        }
    }
    // Reaching the end means no trigger failed in the all mode and none matched in the other, so
    // the mode itself is the answer.
    return all;
}
