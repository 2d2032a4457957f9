#pragma once

#include "vxdatastreamtypes.h"
#include "vxtagview.h"

#include <QMap>
#include <QStringList>

class VXComposedCommands;

// Reads a framed command text or a device's framed answer into a tag list.
class VXDEVICEKIT_EXPORT VXDataStreamParser
{
public:
    VXDataStreamParser();
    // composed: the commands of the sending device whose values run to ";". Always given:
    // a reply read without its device's set splits a composed value at its first ","; null
    // only where no device's commands can be in the text (discovery, firmware queries).
    VXDataStreamParser(const QByteArray &frame, EDataType type, const VXComposedCommands *composed);
    VXDataStreamParser(const VXDataStreamParser &other);
    VXDataStreamParser &operator=(const VXDataStreamParser &other);
    ~VXDataStreamParser();

    bool isValid() const { return valid; }
    EDataProtocol getProtocol() const { return protocol; }
    const VXTagView &getTagList() const { return tags; }

    // Six-letter command -> value. With ackedOnly only acknowledged values, without their
    // status byte; otherwise every value as received.
    QMap<QString, QByteArray> getTagMap(bool ackedOnly = false) const;
    // (six-letter command, value with status) of one tag, or of every tag when tag is empty.
    QList<QPair<QString, QByteArray>> getSubTagDatas(const QString &tag = QString()) const;
    QStringList getAllCmds() const;
    bool getSubTags(const QString &tag, SubTagList &subTags) const;
    bool getSubTagData(
        const QString &tag, const QString &subTagName, _tagDataStreamSubTag &subTag) const;
    bool getSubTagData(const QString &command, _tagDataStreamSubTag &subTag) const;
    bool exists(const QString &command, QString subCommand = QString()) const;

    bool addSubTags(const QString &tag, const SubTagList &subTags);
    // Replaces the value of a command (exactly the given bytes). Under the short frame a
    // value holding ";", "," or 0x03 is refused, as it would add commands when written out.
    bool setSubTagData(const QString &command, const QByteArray &value);
    bool setSubTagDatas(const QMap<QString, QByteArray> &values);

    // True when every sub-tag of an answer is acknowledged; the others are appended to
    // failed. Requests carry no status bytes and always pass.
    bool checkAllCmdAck(QStringList &failed) const;
    // The first image command carrying parameters (not a lone query marker).
    bool hasSpecialCmd(const QList<QPair<QString, QByteArray>> &commands, QString &command,
        QByteArray &value) const;

    // Parses a text that has neither frame nor prefix.
    bool setDataWithoutHeader(const QByteArray &text, EDataProtocol protocol,
        const VXComposedCommands *composed);

    QByteArray toByteArray(bool atPrefix = false) const;
    QByteArray toRawData() const;

private:
    bool parseDataStream(const VXComposedCommands *composed);

    QByteArray data;
    EDataType dataType = DataTypeAnswer;
    EDataProtocol protocol = DataProtocolRaw;
    bool valid = false;
    VXTagView tags;
};

// Checks that frame is a well-formed command frame. Sets command and value to the first
// image command with parameters, when there is one, and *commands to every command.
VXDEVICEKIT_EXPORT bool VXCheckDataStreamCmd(
    const QByteArray &frame, QString &command, QByteArray &value, QStringList *commands = nullptr);
