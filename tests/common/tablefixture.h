#pragma once

// Fake reader tables for the barcode tests: the sample table with commands added, replaced
// or left out, written to a temporary file; and configuration-library values made by
// tests/peers/configlibs.py, independent of the studio's own encoder.

#include "devicefixture.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

struct TableCommand
{
    QString name;
    QString value;
    QString list;
};

class TableFixture
{
public:
    // The sample table without the removed commands and with the given ones set.
    QString write(const QList<TableCommand> &set, const QStringList &removed = {})
    {
        QFile in(FakeReaderProcess::sampleTable());
        QDomDocument doc;
        if (!in.open(QIODevice::ReadOnly) || !doc.setContent(&in))
            return QString();
        QDomElement root = doc.documentElement();
        QStringList drop = removed;
        for (const TableCommand &c : set)
            drop.append(c.name);
        for (QDomElement e = root.firstChildElement(QStringLiteral("Command")); !e.isNull();) {
            QDomElement next = e.nextSiblingElement(QStringLiteral("Command"));
            if (drop.contains(e.firstChildElement(QStringLiteral("CommandName")).text()))
                root.removeChild(e);
            e = next;
        }
        for (const TableCommand &c : set) {
            QDomElement e = doc.createElement(QStringLiteral("Command"));
            auto add = [&](const char *tag, const QString &text) {
                QDomElement t = doc.createElement(QLatin1String(tag));
                t.appendChild(doc.createTextNode(text));
                e.appendChild(t);
            };
            add("CommandName", c.name);
            add("SettingsList", c.list);
            add("Default", c.value);
            add("Minimum", QString());
            add("Maximum", QString());
            root.appendChild(e);
        }
        const QString path = m_dir.filePath(QStringLiteral("table%1.xml").arg(++m_count));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(doc.toByteArray(4));
        return path;
    }

    // "MPCADD" text of the libraries described by the JSON list (see configlibs.py).
    static QString configLibs(const QByteArray &json)
    {
        QProcess p;
        p.start(QStringLiteral("python3"),
                {QStringLiteral(VX_SOURCE_DIR "/tests/peers/configlibs.py"), QStringLiteral("write"),
                 QString::fromUtf8(json)});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return QString();
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};
