// File dialogs that remember their folder, safe saving, and small shared functions.
#include "vxuihelper.h"

#include "corelogging.h"
#include "vxconfig.h"
#include "vxsettings.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <cmath>

namespace {
VXUIHelper::DialogHook g_dialogHook;
const QString kGroup = QStringLiteral("fileDialog");

// Where a file dialog starts before the user has chosen a folder: the user's documents, not
// the program's folder.
// The documents folder is named whether or not it exists: one that does not would open its
// parent with "Documents" typed in as the file name.
QString userDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A start that no longer exists (a remembered folder since removed, a proposed file in a
// missing folder) begins in the documents folder instead, keeping a proposed file's name.
QString existingStart(const QString &start, bool saving)
{
    if (start.isEmpty())
        return userDocumentsFolder();
    const QFileInfo info(start);
    if (info.exists())
        return start;
    if (saving && QFileInfo(info.absolutePath()).isDir())
        return start;
    if (saving && !info.fileName().isEmpty())
        return QDir(userDocumentsFolder()).filePath(info.fileName());
    return userDocumentsFolder();
}

QStringList runDialog(const QString &kind, QWidget *parent, const QString &caption,
                      const QString &start, const QString &filter)
{
    if (g_dialogHook)
        return g_dialogHook(kind, start);
    if (kind == QLatin1String("openfile")) {
        const QString file = QFileDialog::getOpenFileName(parent, caption, start, filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    if (kind == QLatin1String("openfiles"))
        return QFileDialog::getOpenFileNames(parent, caption, start, filter);
    if (kind == QLatin1String("opendir")) {
        const QString dir = QFileDialog::getExistingDirectory(parent, caption, start,
                                                              QFileDialog::ShowDirsOnly);
        return dir.isEmpty() ? QStringList() : QStringList{dir};
    }
    if (kind == QLatin1String("opendirs")) {
        // The platform dialogs choose one folder only; Qt's own lets its views pick several.
        QFileDialog dialog(parent, caption, start);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        for (const char *name : {"listView", "treeView"}) {
            if (auto *view = dialog.findChild<QAbstractItemView *>(QLatin1String(name)))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        if (dialog.exec() != QDialog::Accepted)
            return QStringList();
        return dialog.selectedFiles();
    }
    const QString file = QFileDialog::getSaveFileName(parent, caption, start, filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

// Written whole or not at all: a failed write leaves any old file as it was.
QString saveWithDialog(const QString &caption, const QByteArray &bytes, bool text,
                       const QString &path, const QString &filter, const QString &suffix,
                       QWidget *parent, const QString &folder)
{
    QString target = path;
    if (!QFileInfo(path).isFile()) {
        const QString name = QFileInfo(path).fileName();
        const QString proposed = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
        const QStringList chosen = runDialog(QStringLiteral("savefile"), parent, caption,
                                             proposed, filter);
        if (chosen.isEmpty())
            return QString();
        target = chosen.first();
        if (!suffix.isEmpty()
            && QFileInfo(target).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
            target += QLatin1Char('.') + suffix;
    }
    if (!VXUIHelper::writeFileAtomically(target, bytes, text))
        return QString();
    return target;
}
} // namespace

bool VXUIHelper::writeFileAtomically(const QString &path, const QByteArray &bytes, bool text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | (text ? QIODevice::Text : QIODevice::NotOpen))
        || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcCore) << "VXUIHelper: cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

void VXUIHelper::setDialogHook(const DialogHook &hook) { g_dialogHook = hook; }

QString VXUIHelper::lastFolder(const QString &startFolder, const QString &key, const QString &group)
{
    if (!startFolder.isEmpty())
        return startFolder;
    return VXSettings::instance()->value(key, group, userDocumentsFolder()).toString();
}

void VXUIHelper::saveLastFolder(const QString &chosenPath, const QString &startFolder)
{
    const QString folder = QFileInfo(QFileInfo(chosenPath).canonicalFilePath()).absolutePath();
    if (QFileInfo(chosenPath).canonicalFilePath().isEmpty() || folder == startFolder)
        return;
    VXSettings::instance()->setValue(QStringLiteral("folder"), folder, kGroup);
}

QStringList VXUIHelper::showFileDialog(const QString &kind, const QString &caption,
                                       const QString &filter, QWidget *parent,
                                       const QString &startFolder)
{
    const QString k = kind.toLower();
    if (k == QLatin1String("openfile") || k == QLatin1String("openfiles")
        || k == QLatin1String("savefile")) {
        const QString start = existingStart(lastFolder(startFolder, QStringLiteral("folder"), kGroup),
                                            k == QLatin1String("savefile"));
        const QStringList chosen = runDialog(k, parent, caption, start, filter);
        if (!chosen.isEmpty())
            saveLastFolder(chosen.first(), start);
        return chosen;
    }
    if (k == QLatin1String("opendirs")) {
        const QString start = startFolder.isEmpty() ? QDir::homePath() : startFolder;
        return runDialog(k, parent, caption, start, filter);
    }
    if (k == QLatin1String("opendir")) {
        const QString start = existingStart(startFolder.isEmpty()
                                                ? VXSettings::instance()
                                                      ->value(QStringLiteral("dir"), kGroup, userDocumentsFolder())
                                                      .toString()
                                                : startFolder,
                                            false);
        const QStringList chosen = runDialog(k, parent, caption, start, filter);
        if (!chosen.isEmpty() && chosen.first() != start)
            VXSettings::instance()->setValue(QStringLiteral("dir"), chosen.first(), kGroup);
        return chosen;
    }
    return QStringList();
}

void VXUIHelper::openAndReadFile(const QString &caption, const QString &filter,
                                 const std::function<void(const QString &, const QByteArray &)> &callback,
                                 QWidget *parent, const QString &startFolder)
{
    const QStringList chosen = runDialog(QStringLiteral("openfile"), parent, caption, startFolder,
                                         filter);
    const QString path = chosen.value(0);
    QByteArray contents;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.isReadable())
            contents = file.readAll();
    }
    if (callback)
        callback(path, contents);
}

QString VXUIHelper::saveTextFile(const QString &caption, const QString &text, const QString &path,
                                 const QString &filter, const QString &suffix, QWidget *parent,
                                 const QString &folder)
{
    return saveWithDialog(caption, text.toUtf8(), true, path, filter, suffix, parent, folder);
}

QString VXUIHelper::saveFileWithDialog(const QString &caption, const QByteArray &bytes,
                                       const QString &path, const QString &filter,
                                       const QString &suffix, QWidget *parent,
                                       const QString &folder)
{
    return saveWithDialog(caption, bytes, false, path, filter, suffix, parent, folder);
}

bool VXUIHelper::resourcePath(const QString &folder, QString *absolute)
{
    if (folder.isEmpty())
        return false;
    QString path = folder;
    if (!folder.startsWith(QLatin1Char('/')) && !folder.contains(QLatin1String(":/"))) {
        const QString data = VXConfig::instance()->dataPath();
        if (data.isEmpty())
            return false;
        path = QStringLiteral("%1/%2").arg(data, folder);
    }
    if (!QDir(path).exists())
        QDir().mkpath(path);
    if (absolute)
        *absolute = path;
    return QFileInfo(path).isDir();
}

bool VXUIHelper::isDirWritable(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QFile probe(folder + QStringLiteral("/.qt_write_test.tmp"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString VXUIHelper::currentDateTimeText(bool date, bool time, bool msec)
{
    static const QLocale locale = QLocale::system();
    QString format;
    if (date)
        format = QStringLiteral("yyyy-MM-dd");
    if (time && msec)
        format += QStringLiteral(" hh:mm:ss.zzz");
    else if (time)
        format += date ? QStringLiteral(" hh:mm:ss") : QStringLiteral("hh:mm:ss");
    else if (msec)
        format += date ? QStringLiteral(" zzz") : QStringLiteral("zzz");
    if (format.isEmpty())
        return QString();
    return locale.toString(QDateTime::currentDateTime(), format);
}

QString VXUIHelper::getRandString(int length)
{
    static const char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (length < 1)
        return QString();
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        const quint64 r = QRandomGenerator::system()->generate();
        out += QLatin1Char(alphabet[(r * 62) >> 32]);
    }
    qCDebug(lcCore) << "getRandString ret=" << out;
    return out;
}

QString VXUIHelper::createUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
}

double VXUIHelper::normalizeAngle(double angle)
{
    // Into [0, 360): -360 is 0, not 360.
    double out = std::fmod(angle, 360.0);
    if (out < 0)
        out += 360.0;
    return out >= 360.0 ? 0.0 : out;
}

int VXUIHelper::firstUnusedNumber(int start, const QList<int> &used)
{
    int n = start;
    while (used.contains(n))
        ++n;
    return n;
}

bool VXUIHelper::ipGreaterThan(const QString &first, const QString &second)
{
    QHostAddress a;
    if (!a.setAddress(first) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return true;
    QHostAddress b;
    if (!b.setAddress(second) || b.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return a.toIPv4Address() > b.toIPv4Address();
}
