#pragma once

#include "studio_device_global.h"

#include "vxpropertyinfo.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class QDomDocument;

// Lengths one command reports for the texts of other commands.
struct STUDIO_DEVICE_TEST_EXPORT VXLenCmdInfo
{
    QStringList cmds;
    QString value;
};

// The command rules of one device family (Events.xml and Refs.xml of its folder).
class STUDIO_DEVICE_EXPORT VXDeviceConfig : public QObject
{
    Q_OBJECT
public:
    explicit VXDeviceConfig(QObject *parent = nullptr) : QObject(parent) {}

    bool load(const QString &folder);
    bool readEvents(const QString &path);
    bool readRefs(const QString &path);

    // The tools of one section of the family's UILayout.xml, appended to tools.
    static bool readUILayout(const QString &section, QList<QMap<QString, QString>> &tools, bool rfid);
    static bool readUILayout(const QString &path, const QString &section, QList<QMap<QString, QString>> &tools);

    bool findLenValue(const QString &cmd, QString &value) const;
    // Empties every stored length first: the device reports them again.
    QStringList getLenCmds();
    bool setLenValue(const QString &cmd, const QString &value);

    const QMap<QString, _tagVXPropertyTriggers> &triggerSets() const { return m_triggers; }
    const QMap<QString, QString> &refs() const { return m_refs; }
    const QStringList &endCmds() const { return m_endCmds; }
    const QStringList &syncCmds() const { return m_syncCmds; }
    const QStringList &resizeCmds() const { return m_resizeCmds; }
    const QStringList &syncExtendData() const { return m_syncExtendData; }
    const QMap<QString, QString> &restrictExportCmds() const { return m_restrictExportCmds; }
    // Commands that do something rather than hold a setting (an inventory's start and stop,
    // the steps of a procedure): never exported, imported, compared or recorded as edits.
    const QStringList &actionCmds() const { return m_actionCmds; }
    const QMap<QString, VXLenCmdInfo> &lenCmds() const { return m_lenCmds; }
    const QMap<QString, QStringList> &scripts() const { return m_scripts; }

    // Filled in code by tests and by the readers.
    QMap<QString, _tagVXPropertyTriggers> m_triggers;
    QMap<QString, QString> m_refs;
    QStringList m_endCmds;
    QStringList m_syncCmds;
    QStringList m_resizeCmds;
    QStringList m_syncExtendData;
    QMap<QString, QString> m_restrictExportCmds;
    QStringList m_actionCmds;
    QMap<QString, VXLenCmdInfo> m_lenCmds;
    QMap<QString, QStringList> m_scripts;
};

// Parses a studio XML file into doc; refuses DOCTYPEs so no entity is ever expanded.
STUDIO_DEVICE_TEST_EXPORT bool vxReadXmlFile(const QString &path, QDomDocument &doc);
// Its two steps: the file's bytes (false when it cannot be read or is too large), and their
// parse with the same refusal.
bool vxReadXmlFileBytes(const QString &path, QByteArray &bytes);
bool vxParseXml(const QByteArray &bytes, QDomDocument &doc);
// Every element of that name at any depth below parent, in document order.
STUDIO_DEVICE_TEST_EXPORT QList<QDomElement> vxElementsBelow(
    const QDomElement &parent, const QString &name);
