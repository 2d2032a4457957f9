/*
 * Hands out label colours from a palette read once from an XML file. Each entry carries a used
 * flag, which steers the choice of the next colour, and a use count, which decides when a release
 * clears that flag.
 */
#include "labelcolorconfig.h"

#include "vxconfig.h"

#include <QFile>
#include <QXmlStreamReader>

LabelColorConfig *LabelColorConfig::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static LabelColorConfig *const one = new LabelColorConfig;
    return one;
}

LabelColorConfig::LabelColorConfig()
{
    QFile file(VXConfig::trainingSettingDir() + QStringLiteral("/labelcolor.xml"));
    if (file.open(QIODevice::ReadOnly))
        m_entries = readPalette(file.readAll());
}

QList<LabelColorEntry> LabelColorConfig::readPalette(const QByteArray &xml)
{
    QList<LabelColorEntry> out;
    QXmlStreamReader reader(xml);
    LabelColorEntry current;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("Color"))
                current = LabelColorEntry(); // each colour starts empty
            else if (reader.name() == QLatin1String("Desc"))
                current.desc = reader.readElementText();
            else if (reader.name() == QLatin1String("RGB"))
                current.color = reader.readElementText().trimmed();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("Color")) {
            // Appended at the closing tag, so Desc and RGB may come in either order and a missing
            // one stays empty.
            out.append(current);
        }
    }
    return out;
}

QString LabelColorConfig::nextColor()
{
    if (m_entries.isEmpty())
        return QString();
    bool anyFree = false;
    for (const LabelColorEntry &e : qAsConst(m_entries))
        anyFree = anyFree || !e.used;
    // With every entry used, the flags are cleared but the counts stay. In a palette of two, the
    // third call returns the first colour again with a count of 2, so it takes two releases to
    // free it.
    if (!anyFree) {
        for (LabelColorEntry &e : m_entries)
            e.used = false;
    }
    for (LabelColorEntry &e : m_entries) {
        if (!e.used) {
            e.used = true;
            ++e.useCount;
            return e.color;
        }
    }
    return QString();
}

int LabelColorConfig::releaseColor(const QString &color)
{
    for (LabelColorEntry &e : m_entries) {
        // The text must match exactly, letter case included, and the first of duplicate colours is
        // taken; an unknown colour changes nothing and gives 0.
        if (e.color == color) {
            if (e.useCount > 0)
                --e.useCount;
            if (e.useCount == 0)
                e.used = false;
            return e.useCount;
        }
    }
    return 0;
}

void LabelColorConfig::markUsed(const QString &color)
{
    for (LabelColorEntry &e : m_entries) {
        if (e.color == color) {
            e.used = true;
            ++e.useCount;
            return;
        }
    }
}
