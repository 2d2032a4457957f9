#pragma once
#include "studio_dataformat_global.h"

// Data formats of a barcode reader: the entry record and its device form (a 12-character
// header and a command queue), the device-form list ("|"-joined) and the reader's text form
// (four "Data Format N:...;" lines), and the opcode language of the command queues with its
// palette. The list operations and the codec are static and never read the palette.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

struct STUDIO_DATAFORMAT_EXPORT DataFormatInfo
{
    int index = -1;             // data-format number, one digit; -1 unset
    int length = 9999;          // message length the entry applies to
    QString codeId = QStringLiteral("999"); // symbology, "999" for all
    QString commands;           // the command queue

    // Empty when the entry has no number or no commands.
    QString toString() const;
    // Overwrites every field; true when a command queue was read.
    bool fromString(const QString &text);
};

struct STUDIO_DATAFORMAT_TEST_EXPORT DataFormatCmdParam
{
    QString note;   // translated
    QString type;   // "CHAR", "NUM" or "KEY"
    QString length; // most characters, keys or digits
    QString max;    // NUM only
};

struct STUDIO_DATAFORMAT_TEST_EXPORT DataFormatCmdFunction
{
    QString cmd;
    QString name;
    QString description;
    QList<DataFormatCmdParam> params;
};

struct STUDIO_DATAFORMAT_TEST_EXPORT DataFormatCmdClassification
{
    QString name;
    QList<DataFormatCmdFunction> functions;
};

class STUDIO_DATAFORMAT_EXPORT DataFormatCmdConfig : public QObject
{
    Q_OBJECT
public:
    static QString paletteFile() { return QStringLiteral(":/res/xml/dataformattools.xml"); }

    explicit DataFormatCmdConfig(QObject *parent = nullptr);
    // The palette from a file of our own choosing (tests; an unreadable file leaves it empty).
    DataFormatCmdConfig(const QString &file, QObject *parent);
    ~DataFormatCmdConfig() override;

    void loadTools() { loadTools(paletteFile()); }
    void loadTools(const QString &file);
    const QList<DataFormatCmdClassification> &classifications() const { return m_palette; }

    QStringList classificationNames() const;
    QList<QPair<QString, QString>> cmdsOfClassification(const QString &name) const;
    QString cmdName(const QString &cmd) const;
    QString cmdDescription(const QString &cmd) const;
    QList<DataFormatCmdParam> cmdParams(const QString &cmd) const;
    // One command in words: its palette name and its inputs, characters as characters and
    // numbers as numbers ("Move forward 3", "Send all and a character A"). An opcode the
    // palette does not list stays as it was read.
    QString cmdDisplayText(const QString &cmdInfo) const;

    // ---- list forms -----------------------------------------------------------------
    // Reads a text form or a bare device-form list; malformed pieces are dropped. Always true.
    static bool parseDataFormats(QList<DataFormatInfo> &list, const QString &text);
    static QString joinDataFormats(const QList<DataFormatInfo> &list);
    // Text form (or device-form list) to a normalised device-form list; true for every input.
    static bool convert(const QString &text, QString &deviceForm);

    // ---- codec ----------------------------------------------------------------------
    static QString buildCmdInfo(const QString &cmd, const QStringList &values);
    static void splitCmdInfo(const QString &cmdInfo, QString &cmd, QStringList &values);
    static QStringList splitCmdQueue(const QString &queue);
    static bool checkCmdQueue(const QString &queue, QStringList &cmds);
    static QString codeDisplayText(const QString &code);

private:
    const DataFormatCmdFunction *function(const QString &cmd) const;
    QList<DataFormatCmdClassification> m_palette;
};
