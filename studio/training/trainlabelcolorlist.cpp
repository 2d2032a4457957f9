/*
 * Keeps one colour per label for the open project. colorOf() hands out a colour on first request
 * and repeats it afterwards, while updateLabels() gives colours back to LabelColorConfig. load()
 * and save() move the list between memory and the project's JSON file, so the project path must be
 * set before either runs.
 */
#include "trainlabelcolorlist.h"

#include "labelcolorconfig.h"
#include "trainingfiles.h"
#include "trainprojectinfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

TrainLabelColorList *TrainLabelColorList::instance()
{
    // Created once, thread-safe (a function-local static), never destroyed.
    static TrainLabelColorList *const one = new TrainLabelColorList;
    return one;
}

QString TrainLabelColorList::colorOf(const QString &label)
{
    // An empty label gets a fixed green and no entry, so it takes no colour from LabelColorConfig.
    if (label.isEmpty())
        return QStringLiteral("#00FF00");
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.text == label)
            return e.color;
    }
    const QString color = LabelColorConfig::instance()->nextColor();
    m_entries.append({label, color});
    return color;
}

void TrainLabelColorList::addLabel(const QString &oldLabel, const QString &newLabel)
{
    // The old label goes first, so its colour can already be released when the new one asks.
    updateLabels({oldLabel});
    colorOf(newLabel);
}

void TrainLabelColorList::updateLabels(const QSet<QString> &labels)
{
    for (const QString &label : labels) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).text != label)
                continue;
            // The entry goes only when the release count reaches 0; until then the label keeps its
            // colour.
            if (LabelColorConfig::instance()->releaseColor(m_entries.at(i).color) == 0)
                m_entries.removeAt(i);
            // Stopping here also keeps the index valid after removeAt().
            break;
        }
    }
}

QList<TrainLabelColorList::Entry> TrainLabelColorList::readEntries(const QString &text)
{
    // Text that is not a JSON array gives an empty list, and a missing key gives an empty string.
    QList<Entry> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        out.append({o.value(QStringLiteral("text")).toString(), o.value(QStringLiteral("rgb")).toString()});
    }
    return out;
}

void TrainLabelColorList::load()
{
    QString text;
    if (!TrainingFiles::readText(TrainProjectInfo::instance()->labelColorListPath(), &text))
        return;
    for (const Entry &e : readEntries(text)) {
        // Each loaded label holds its colour once, so releasing it frees the colour.
        LabelColorConfig::instance()->markUsed(e.color);
        m_entries.append(e);
    }
}

bool TrainLabelColorList::save() const
{
    QJsonArray array;
    for (const Entry &e : m_entries) {
        QJsonObject o;
        o.insert(QStringLiteral("text"), e.text);
        o.insert(QStringLiteral("rgb"), e.color);
        array.append(o);
    }
    return TrainingFiles::writeJson(TrainProjectInfo::instance()->labelColorListPath(), QJsonDocument(array));
}
