/*
 * Reads the training types from an XML file once, on first use of instance(), and answers lookups
 * between id, display text and task name. The list does not change afterwards, so the lookups are
 * plain searches in file order. They return the first match, or an empty string when there is
 * none.
 */
#include "traintypelist.h"

#include "vxconfig.h"
#include "vxtr.h"

#include <QFile>
#include <QXmlStreamReader>

using VXText::tr_;

TrainTypeList *TrainTypeList::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainTypeList *const one = new TrainTypeList;
    return one;
}

TrainTypeList::TrainTypeList()
{
    QFile file(VXConfig::trainingSettingDir() + QStringLiteral("/trainingtype.xml"));
    // A file that cannot be opened leaves the list empty; no error is reported, and the lookups
    // then return empty strings.
    if (file.open(QIODevice::ReadOnly))
        m_types = readTypes(file.readAll());
}

QList<TrainTypeInfo> TrainTypeList::readTypes(const QByteArray &xml)
{
    QList<TrainTypeInfo> out;
    QXmlStreamReader reader(xml);
    TrainTypeInfo current;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // A fresh record for each Type, so a field missing in one entry does not inherit the
            // value of the entry before it.
            if (reader.name() == QLatin1String("Type"))
                current = TrainTypeInfo();
            else if (reader.name() == QLatin1String("TEXT"))
                current.text = tr_(QLatin1Char('#') + reader.readElementText());
            else if (reader.name() == QLatin1String("ID"))
                current.id = reader.readElementText();
            else if (reader.name() == QLatin1String("TASKNAME"))
                current.taskName = reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("Type")) {
            // Added only at the closing tag, when the fields have been read. If the XML breaks off
            // inside an entry, the loop ends and the complete entries before it are kept.
            out.append(current);
        }
    }
    return out;
}

QStringList TrainTypeList::ids() const
{
    QStringList out;
    for (const TrainTypeInfo &t : m_types)
        out << t.id;
    return out;
}

QStringList TrainTypeList::texts() const
{
    // Same order and length as ids(), so an index into one list fits the other.
    QStringList out;
    for (const TrainTypeInfo &t : m_types)
        out << t.text;
    return out;
}

QString TrainTypeList::textOf(const QString &id) const
{
    for (const TrainTypeInfo &t : m_types) {
        if (t.id == id)
            return t.text;
    }
    return QString();
}

QString TrainTypeList::idOf(const QString &text) const
{
    // Goes by the display text, so it must be passed exactly as texts() returned it.
    for (const TrainTypeInfo &t : m_types) {
        if (t.text == text)
            return t.id;
    }
    return QString();
}

QString TrainTypeList::taskNameOf(const QString &id) const
{
    for (const TrainTypeInfo &t : m_types) {
        if (t.id == id)
            return t.taskName;
    }
    return QString();
}
