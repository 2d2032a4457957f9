#pragma once
#include "studio_core_global.h"

#include <QObject>
#include <QString>
#include <QVariant>

// Static access to any INI file by group and key. Reads see this process's writes (also
// through another QSettings) at once, and another process's as soon as the kernel reports the
// change to the watching thread (confirmed by size, time and inode); writes are in the file
// when the call returns. Setting a key to the text it already holds leaves the file as it is.
class STUDIO_CORE_TEST_EXPORT VXSettingBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static QVariant value(const QString &iniPath, const QString &key, const QString &group,
                          const QVariant &defaultValue = QVariant());
    static void setValue(const QString &iniPath, const QString &key, const QVariant &value,
                         const QString &group);
    static void remove(const QString &iniPath, const QString &group, const QString &key);
    static bool fileExists(const QString &path);
};
