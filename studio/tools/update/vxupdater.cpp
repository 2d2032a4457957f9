/*
 * Asks the update server for a package, downloads it and starts the updater program with it. The
 * steps depend on each other in that order: the check fills m_info, the download takes its URL,
 * version, size and md5 from there and sets m_package, and the start needs that package. Check and
 * download report by signal, with 1 for success, -1 for a cancelled request and -2 for other
 * failures; a check also gives 0 when no package is offered.
 */
#include "vxupdater.h"

#include "toolslogging.h"
#include "updatenames.h"
#include "vxconfig.h"
#include "vxhttprequest.h"
#include "vxsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

namespace {
constexpr int kServerPort = 9000;
} // namespace

VXUpdater::VXUpdater(QObject *parent)
    : QObject(parent)
    , m_http(new VXHttpRequest(this))
    , m_folder(VXConfig::instance()->dataSubDir(QStringLiteral("upgrade")))
    , m_quit([] { QCoreApplication::quit(); })
{
}

VXUpdater::~VXUpdater() = default;

// Accepts a host with an optional port: "myhost" gets port 9000 and "myhost:8080" keeps 8080. A
// setting with a path or user name, such as "myhost/x", gives an empty URL, which the check treats
// as no server.
QUrl VXUpdater::checkUrl()
{
    const QString server = VXSettings::instance()->value(QStringLiteral("server"), QStringLiteral("update")).toString().trimmed();
    if (server.isEmpty())
        return QUrl();
    QUrl url(QStringLiteral("http://") + server);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    if (url.port() < 0)
        url.setPort(kServerPort);
    url.setPath(QStringLiteral("/quorbix/v1.0.0/checkUpdate"));
    return url;
}

void VXUpdater::checkForUpdate()
{
    QJsonObject request { { QStringLiteral("AppName"), QStringLiteral("Quorbix") },
                          { QStringLiteral("Version"), VXConfig::programVersion() } };
    const QString region = VXSettings::instance()->region();
    if (VXSettings::instance()->regionGiven() && !region.isEmpty())
        request.insert(QStringLiteral("region"), region);
    // Cleared before the request, so that after a failed check downloadInstaller() can't use an
    // earlier offer.
    m_info = VXUpdateInfo();
    const QUrl url = checkUrl();
    if (url.isEmpty()) {
        qCInfo(lcTools) << "no update server is set (update/server)";
        // The zero timer delays the signal until control is back in the event loop, so the caller
        // never gets it inside this call. With this as context, it is dropped if the updater is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { emit checkForUpdateResult(-2); });
        return;
    }
    m_http->post(
        url, QJsonDocument(request).toJson(QJsonDocument::Compact),
        [this](VXHttpRequest::ErrorCode error, const QByteArray &reply) {
            qCDebug(lcTools) << "VXUpdater::checkForUpdate..." << error << reply.size() << "bytes";
            int result = -2;
            if (error == VXHttpRequest::NoError) {
                result = VXUpdateInfo::checkResult(reply, &m_info);
            } else if (error == VXHttpRequest::Cancelled) {
                result = -1;
            }
            emit checkForUpdateResult(result);
        },
        {}, m_checkTimeoutMs);
}

void VXUpdater::downloadInstaller()
{
    // The version becomes part of the file name, so it is tested before packageFileName() is used.
    if (!m_info.Url.isValid() || m_info.Url.isEmpty() || !m_info.hasSafeVersion() || m_folder.isEmpty()) {
        QTimer::singleShot(0, this, [this] { emit downloadFinished(-2); });
        return;
    }
    const QString name = m_info.packageFileName();
    m_http->download(
        m_info.Url, m_folder,
        [this](VXHttpRequest::ErrorCode error, const QString &path) {
            qCDebug(lcTools) << "VXUpdater::downloadInstaller, finished ..." << error << path;
            int result = -2;
            if (error == VXHttpRequest::NoError) {
                const QFileInfo file(path);
                // Canonical paths resolve links and "..", and the added slash keeps a sibling such
                // as "upgrade2" from matching "upgrade". If this or the md5 test fails, the result
                // stays -2 and m_package is not set.
                const bool inside = file.canonicalFilePath().startsWith(QDir(m_folder).canonicalPath() + QLatin1Char('/'));
                if (inside && VXHttpRequest::checkFileMd5(path, m_info.md5, false)) {
                    m_package = file;
                    result = 1;
                }
            } else if (error == VXHttpRequest::Cancelled) {
                result = -1;
            }
            // Stored before the signal, because a slot may read writeError() while handling it.
            m_writeError = m_http->writeError();
            emit downloadFinished(result);
        },
        [this](int percent) {
            qCDebug(lcTools) << "VXUpdater::downloadInstaller, progress ..." << percent;
            emit downloadProgressChanged(percent);
        },
        name, m_info.size, 600000);
}

// Before a finished download m_package is empty and doesn't exist, so the call returns false. The
// updater gets the package path and its md5 as arguments.
bool VXUpdater::startInstaller()
{
    if (!m_package.exists() || !m_package.isFile()
        || m_package.suffix().compare(QLatin1String(VXUpdateNames::kPackageSuffix), Qt::CaseInsensitive) != 0)
        return false;
    const QString folder = VXConfig::appDir();
    const QString updater = QDir(folder).absoluteFilePath(QLatin1String(VXUpdateNames::kUpdaterProgram));
    if (!QFileInfo(updater).isFile())
        return false;
    // Started first: a studio that could not start the updater keeps running.
    if (!QProcess::startDetached(updater, { m_package.absoluteFilePath(), m_info.md5 }, folder))
        return false;
    // The default function only asks the event loop to end, so the caller still receives true.
    if (m_quit)
        m_quit();
    return true;
}
