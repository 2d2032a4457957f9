#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QThreadPool>

class QTimer;

// Tells every image saver to reload the "IMGSAVER" settings after they change.
class STUDIO_CORE_EXPORT ImageSaverConfigNotifier : public QObject
{
    Q_OBJECT
public:
    static ImageSaverConfigNotifier *instance();
    void notifySettingsChanged();

signals:
    void settingsChanged();

private:
    using QObject::QObject;
};

// Writes the images one device pushes into a folder of its own, off the GUI thread.
class STUDIO_CORE_EXPORT DeviceImageSaver : public QObject
{
    Q_OBJECT
public:
    explicit DeviceImageSaver(QObject *parent = nullptr);
    ~DeviceImageSaver() override;

    void init(const QString &devId);
    void put(const QByteArray &image, const QString &ext, const QString &fileName = QString(),
             const QString &prefix = QString(), const QString &suffix = QString());

    QString saveFolder() const;
    qint64 diskLimitMb() const { return m_diskLimitMb; }
    quint16 checkIntervalSec() const { return m_checkIntervalSec; }
    bool isInitialized() const { return m_initialized; }
    // Blocks until every queued image is written (the destructor does the same).
    void waitForDone();

public slots:
    void reloadSettings();

signals:
    void diskFulled(qlonglong available_mb);

private slots:
    void checkDiskSpace();

private:
    void readSettingsFromConfig();
    bool ensureFolder();

    QString m_devId;
    QString m_saveFolder;
    QTimer *m_timer = nullptr;
    qint64 m_diskLimitMb = 5120;
    quint16 m_checkIntervalSec = 300;
    mutable QMutex m_mutex;
    bool m_initialized = false;
    QThreadPool m_pool;
};

class STUDIO_CORE_TEST_EXPORT SaveImageTask : public QRunnable
{
public:
    SaveImageTask(const QString &folder, const QByteArray &image, const QString &ext,
                  const QString &fileName, const QString &prefix, const QString &suffix);
    void run() override;

    // Never replaces a file for a generated name: "_<n>" is added until a new file opens.
    static QString writeImage(const QString &folder, const QByteArray &image, const QString &ext,
                              const QString &fileName, const QString &prefix,
                              const QString &suffix);

private:
    QString m_folder;
    QByteArray m_image;
    QString m_ext;
    QString m_fileName;
    QString m_prefix;
    QString m_suffix;
};
