/*
 * Reads and writes the training files, with writeJson passing through writeText to writeBytes, so
 * all three share one way of replacing a file. Reading accepts UTF-8 and falls back to GBK, while
 * writing text always gives UTF-8.
 */
#include "trainingfiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

bool TrainingFiles::writeBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TrainingFiles::writeText(const QString &path, const QString &text)
{
    return writeBytes(path, text.toUtf8());
}

QString TrainingFiles::jsonText(const QJsonDocument &doc)
{
    QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    // Line breaks inside JSON strings are already escaped, so this changes only the layout.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

bool TrainingFiles::writeJson(const QString &path, const QJsonDocument &doc)
{
    return writeText(path, jsonText(doc));
}

QString TrainingFiles::decode(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    // Invalid UTF-8 is taken as GBK: the bytes D6 D0 fail the first decoding and then read as one
    // Chinese character.
    if (state.invalidChars == 0)
        return text;
    if (QTextCodec *gbk = QTextCodec::codecForName("GBK"))
        return gbk->toUnicode(bytes);
    return text;
}

bool TrainingFiles::readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = decode(file.readAll());
    return true;
}

void TrainingFiles::ensureDir(const QString &path)
{
    if (!path.isEmpty())
        QDir().mkpath(path);
}

bool TrainingFiles::isInside(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(path);
    QString f = QDir::cleanPath(folder);
    // Without the slash, /data/ab would count as inside /data/a. It also means that the folder
    // itself is not inside itself.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return p.startsWith(f) && !p.contains(QLatin1String("/../"));
}
