/*
 * Keeps the text tables behind a single shared object and looks texts up in them. loadLanguage
 * fills the main table and records the language, which loadDeviceTexts then needs to name the
 * device's file; mergeTexts comes after loadLanguage, since the later insertion of a key wins.
 * translate and textById read both tables but rank them differently.
 */
#include "vxi18nutil.h"

#include "corelogging.h"
#include "vxappglobals.h"
#include "vxconfig.h"
#include "vxi18ntable.h"
#include "vxsettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {
VXI18nUtil *g_i18n = nullptr;
}

VXI18nUtil::VXI18nUtil() : QObject(nullptr) {}

VXI18nUtil *VXI18nUtil::instance()
{
    if (!g_i18n) {
        QMutexLocker lock(&vxSingletonMutex(VXSingleton::I18nUtil));
        if (!g_i18n)
            g_i18n = new VXI18nUtil;
    }
    return g_i18n;
}

QString VXI18nUtil::translate(const QString &key, const QString &variant, bool *found)
{
    // A miss yields the id without its "#", plus "_variant" when one was asked for, so callers
    // still get something to show.
    auto notFound = [&](const QString &id) {
        if (found)
            *found = false;
        return variant.isEmpty() ? id : QStringLiteral("%1_%2").arg(id, variant);
    };
    // A key without "#" is literal text and counts as found. With a variant, "OK" and "hover" give
    // "OK_hover".
    if (!key.startsWith(QLatin1Char('#'))) {
        if (found)
            *found = true;
        return variant.isEmpty() ? key : QStringLiteral("%1_%2").arg(key, variant);
    }
    const QString id = key.mid(1);
    const VXI18nUtil *self = instance();
    // The device's text wins over the main table's.
    auto device = self->m_deviceTexts.constFind(id);
    QString text;
    if (device != self->m_deviceTexts.constEnd()) {
        text = *device;
    } else {
        auto main = self->m_mainTexts.constFind(id);
        if (main == self->m_mainTexts.constEnd())
            return notFound(id);
        text = *main;
    }
    if (variant.isEmpty()) {
        if (found)
            *found = true;
        return text;
    }
    // One text may hold several variants: from "normal:Start|hover:Go" the variant "hover" gives
    // "Go". The split is at the first colon, so later colons stay in the text; a part without a
    // colon is both name and text.
    const QStringList parts = text.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        const int colon = part.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? part : part.left(colon);
        if (name == variant) {
            if (found)
                *found = true;
            return colon < 0 ? part : part.mid(colon + 1);
        }
    }
    return notFound(id);
}

// Unlike translate, asks the main table before the device's. The id as written is tried in both
// before its lower-case form, and a miss returns the lower-case id.
QString VXI18nUtil::textById(const QString &id)
{
    const VXI18nUtil *self = instance();
    for (const QString &candidate : {id, id.toLower()}) {
        auto main = self->m_mainTexts.constFind(candidate);
        if (main != self->m_mainTexts.constEnd())
            return *main;
        auto device = self->m_deviceTexts.constFind(candidate);
        if (device != self->m_deviceTexts.constEnd())
            return *device;
    }
    return id.toLower();
}

bool VXI18nUtil::isCurrentLanguage(const QString &language)
{
    return language.compare(VXSettings::instance()->language(), Qt::CaseInsensitive) == 0;
}

bool VXI18nUtil::loadTable(const QString &path, QHash<QString, QString> *texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The studio's table is read before its first window shows: a plain scan of the bytes,
    // the XML reader for anything else. Nothing is taken from a damaged table.
    QHash<QString, QString> read;
    QString error;
    if (!VXI18nTable::read(file.readAll(), &read, &error)) {
        qCWarning(lcCore) << "VXI18nUtil: malformed language table" << path << error;
        return false;
    }
    // The studio's own table is read into an empty one: taken whole rather than copied.
    if (texts->isEmpty()) {
        texts->swap(read);
        return true;
    }
    // Merging into a filled table: texts just read replace those under the same key, and other
    // keys stay.
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        texts->insert(it.key(), it.value());
    return true;
}

bool VXI18nUtil::loadLanguage(const QString &language)
{
    // Recorded before the load and kept even if that fails.
    m_language = language;
    return loadTable(QStringLiteral("%1/i18n/%2.xml").arg(VXConfig::resourcesDir(), language),
                     &m_mainTexts);
}

bool VXI18nUtil::loadDeviceTexts(const QString &deviceModel, const QString &folder)
{
    // Cleared before the folder is looked for, so texts of the previous model do not outlive a
    // failed call.
    m_deviceTexts.clear();
    const QString base =
        folder.isEmpty() ? VXConfig::instance()->findModelsSubDir(deviceModel) : folder;
    if (base.isEmpty() || !QDir(base).exists())
        return false;
    // The result is not passed on: true means the model's folder exists, and a model without a
    // table for this language simply has no texts of its own.
    loadTable(QStringLiteral("%1/i18n/%2.xml").arg(base, m_language), &m_deviceTexts);
    return true;
}

void VXI18nUtil::mergeTexts(const QMap<QString, QString> &texts)
{
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        m_mainTexts.insert(it.key(), it.value());
}
