#include "vxofflineadaptor.h"

#include "vxofflinecamera.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <QDomDocument>
#include <QFile>

#include <cmath>

namespace {

const QChar kAck(0x06);
const QChar kEnq(0x05);
const QChar kNak(0x15);

const char *const kPageNames[] = {
    "Page Exposure Settings", "Page Global Settings", "Page Device Settings",
    "Page Image Save",        "Page Interface",       "Page Other",
    "Page Prefix Suffix",     "Page Scanning Options", "1D",
    "2D",                     "Postal",               "OCR",
};

bool readDocument(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return doc.setContent(&file);
}

// Writes one entry of a grouped answer: full name for a new tag, "," and the sub-tag for
// another entry of the current tag.
void appendGrouped(QString &text, QString &currentTag, bool first, const QString &name,
                   const QString &valuePart)
{
    const QString tag = name.left(3);
    // A value with "," in it (a composed one) runs to the ";": nothing joins its group.
    const bool composed = valuePart.contains(QLatin1Char(','));
    if (first) {
        text += name;
        currentTag = tag;
    } else if (tag == currentTag && !composed) {
        text += QLatin1Char(',') + name.mid(3, 3);
    } else {
        text += QLatin1Char(';') + name;
        currentTag = tag;
    }
    text += valuePart;
    if (composed)
        currentTag.clear();
}

// Bounds and values as 64-bit numbers: a reader's range may pass an int's (0-4000000000).
qlonglong readInt64(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    return ok ? v : 0;
}

bool readFiniteDouble(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

bool OffLineCommand::parseSettingsList(const QString &text, QMap<QString, QString> &options,
                                       QVector<Range> &ranges)
{
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QString left = part.left(colon).trimmed();
            const QString right = part.mid(colon + 1).trimmed();
            bool isNumber = false;
            left.toLongLong(&isNumber, 10);
            if (isNumber)
                options.insert(left, right);
            else
                options.insert(right, left);
            continue;
        }
        const int dash = part.lastIndexOf(QLatin1Char('-'));
        if (dash >= 0) {
            bool ok = false;
            qint64 low = part.left(dash).toLongLong(&ok, 10);
            if (!ok)
                low = 0;
            quint64 highU = part.mid(dash + 1).toULongLong(&ok, 10);
            if (!ok)
                highU = 0;
            const qint64 high = qint64(highU);
            if (low <= high)
                ranges.append({low, high});
            continue;
        }
        const QString key = part.trimmed();
        options.insert(key, key);
    }
    return !options.isEmpty() || !ranges.isEmpty();
}

bool OffLineCommand::hasOption(const QMap<QString, QString> &options,
                               const QVector<Range> &ranges, const QString &value)
{
    if (options.contains(value))
        return true;
    if (ranges.isEmpty())
        return false;
    // An expanded range would hold each number once, in plain decimal.
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 10);
    if (!ok || QString::number(n) != value)
        return false;
    for (const Range &r : ranges) {
        if (n >= r.low && n <= r.high)
            return true;
    }
    return false;
}

bool OffLineCommand::isValidValue(const QString &value)
{
    if (value == QLatin1String("*") || value == QLatin1String("^") || value == QLatin1String("&"))
        return true;
    if (queryOnly)
        return true;
    if (controlType == QLatin1String("SpinBox") || controlType == QLatin1String("ToggleButton")
        || controlType == QLatin1String("SpinSlider")) {
        if (value.isEmpty())
            return false;
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok, 10);
        return ok && v >= readInt64(minimum) && v <= readInt64(maximum);
    }
    if (controlType == QLatin1String("DoubleSpinBox")
        || controlType == QLatin1String("DoubleSlider")) {
        double v = 0;
        if (value.isEmpty() || !readFiniteDouble(value, v))
            return false;
        double low = 0;
        double high = 0;
        if (!readFiniteDouble(minimum, low))
            low = 0;
        if (!readFiniteDouble(maximum, high))
            high = 0;
        return v >= low && v <= high;
    }
    if (controlType == QLatin1String("ComboBox") || controlType == QLatin1String("COMBOBOXCUSTOM")
        || controlType == QLatin1String("Radio")) {
        if (value.isEmpty())
            return false;
        if (!optionsParsed) {
            parseSettingsList(settingsList, options, ranges);
            optionsParsed = true;
        }
        if (hasOption(options, ranges, value))
            return true;
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok, 10);
        return ok && v >= readInt64(minimum) && v <= readInt64(maximum);
    }
    return true;
}

VXOffLineAdaptor::VXOffLineAdaptor(QObject *parent) : IDataStreamReadWrite(parent)
{
    m_kind = KindOffLine;
    for (int i = 0; i < 4; ++i)
        emptyDataFormats += QStringLiteral("Data Format %1:;\r\n").arg(i);
    dataFormatLabelLength = QStringLiteral("Data Format 0:;").size() - 1;
}

VXOffLineAdaptor::~VXOffLineAdaptor()
{
    clearCommands();
}

QByteArray VXOffLineAdaptor::makeAnswerFrame(const QString &text)
{
    QByteArray frame("\x02\x01" "0000@", 7);
    frame += text.toLatin1();
    frame += ";\x03";
    return frame;
}

bool VXOffLineAdaptor::loadConfig(const QString &configFile_, const QString &offLineFile_)
{
    configFile = configFile_;
    offLineFile = offLineFile_;
    loadOffLineFile();
    loadPageControlTypes();
    if (!loadDeviceConfiguration())
        return false;
    m_camera.reset();
    if (!m_cameraFolder.isEmpty()) {
        m_camera = std::make_unique<VXOffLineCamera>();
        if (!m_camera->load(m_cameraFolder))
            m_camera.reset();
    }
    setFixedValue(QStringLiteral("BUFQRY"), 1048576, true);
    setFixedValue(QStringLiteral("DLPQSZ"), 500, true);
    settingsListAnswer = makeAnswerFrame(wholeStoreText(&OffLineCommand::settingsList, false)
                                         + QLatin1Char(';'));
    defaultAnswer = makeAnswerFrame(wholeStoreText(&OffLineCommand::defaultValue, false)
                                    + QLatin1Char(';'));
    return true;
}

QByteArray VXOffLineAdaptor::makeTagReport(const QByteArray &body)
{
    QByteArray frame("\xaa\x55\xbb\xcc", 4);
    frame.append(char((body.size() >> 8) & 0xff));
    frame.append(char(body.size() & 0xff));
    frame += body;
    char check = 0;
    for (char c : qAsConst(frame))
        check = char(check ^ c);
    frame.append(check);
    return frame;
}

namespace {

// One tag of the <Tags> list as its report's body: EPC, RSSI, antenna, one read.
QByteArray tagBody(const QDomElement &tag)
{
    const QByteArray epc = QByteArray::fromHex(tag.attribute(QStringLiteral("epc")).toLatin1()).left(64);
    if (epc.isEmpty())
        return QByteArray();
    QByteArray body;
    body.append(char(0x04)).append(char(epc.size())).append(epc);
    const QByteArray tid = QByteArray::fromHex(tag.attribute(QStringLiteral("tid")).toLatin1()).left(12);
    if (!tid.isEmpty())
        body.append(char(0x05)).append(char(tid.size())).append(tid);
    body.append(char(0x09)).append(char(0x01)).append(char(qint8(tag.attribute(QStringLiteral("rssi"), QStringLiteral("-50")).toInt())));
    body.append(char(0x0A)).append(char(0x01)).append(char(quint8(tag.attribute(QStringLiteral("antenna"), QStringLiteral("1")).toInt())));
    body.append(char(0x0E)).append(char(0x01)).append(char(0x01));
    return body;
}

} // namespace

void VXOffLineAdaptor::loadOffLineFile()
{
    notSupportedIds.clear();
    queryOnlyIds.clear();
    listedIds.clear();
    m_tagReports.clear();
    QDomDocument doc;
    if (!readDocument(offLineFile, doc))
        return;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("offline"))
        return;
    for (QDomElement list = root.firstChildElement(); !list.isNull();
         list = list.nextSiblingElement()) {
        QMap<QString, QString> *target = nullptr;
        if (list.tagName() == QLatin1String("Tags")) {
            for (QDomElement e = list.firstChildElement(QStringLiteral("Tag")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("Tag"))) {
                const QByteArray body = tagBody(e);
                if (!body.isEmpty())
                    m_tagReports.append(makeTagReport(body));
            }
            continue;
        }
        if (list.tagName() == QLatin1String("NotSupported"))
            target = &notSupportedIds;
        else if (list.tagName() == QLatin1String("Query"))
            target = &queryOnlyIds;
        else
            continue;
        for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString id = e.attribute(QStringLiteral("id")).trimmed();
            target->insert(id, id);
            if (e.attribute(QStringLiteral("listed")) == QLatin1String("1"))
                listedIds.insert(id);
        }
    }
}

void VXOffLineAdaptor::loadPageControlTypes()
{
    controlTypes.clear();
    const int slash = offLineFile.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QString folder = offLineFile.left(slash);
    for (const char *page : kPageNames) {
        QDomDocument doc;
        if (!readDocument(QStringLiteral("%1/pages/%2.xml").arg(folder, QLatin1String(page)), doc))
            continue;
        const QDomNodeList pagesList = doc.elementsByTagName(QStringLiteral("Pages"));
        for (int a = 0; a < pagesList.size(); ++a) {
            const QDomNodeList pageList =
                pagesList.at(a).toElement().elementsByTagName(QStringLiteral("Page"));
            for (int b = 0; b < pageList.size(); ++b) {
                const QDomNodeList groups =
                    pageList.at(b).toElement().elementsByTagName(QStringLiteral("Group"));
                for (int c = 0; c < groups.size(); ++c) {
                    const QDomNodeList items =
                        groups.at(c).toElement().elementsByTagName(QStringLiteral("Item"));
                    for (int d = 0; d < items.size(); ++d) {
                        const QDomElement item = items.at(d).toElement();
                        const QString id = item.attribute(QStringLiteral("Id"));
                        const QString type = item.attribute(QStringLiteral("ControlType"));
                        if (!id.isEmpty() && !type.isEmpty())
                            controlTypes.insert(id, type);
                    }
                }
            }
        }
    }
}

bool VXOffLineAdaptor::loadDeviceConfiguration()
{
    clearCommands();
    QDomDocument doc;
    if (!readDocument(configFile, doc))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("DeviceConfiguration"))
        return false;
    m_cameraFolder.clear();
    for (QDomElement entry = root.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        if (entry.tagName() == QLatin1String("VisionCamera")) {
            // The sample folder beside the configuration, named by one plain folder name.
            const QString name = entry.attribute(QStringLiteral("data"));
            if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
                && name != QLatin1String(".") && name != QLatin1String(".."))
                m_cameraFolder = QFileInfo(configFile).absoluteDir().filePath(name);
            continue;
        }
        auto *cmd = new OffLineCommand;
        for (QDomElement f = entry.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
            const QString tag = f.tagName();
            const QString text = f.text().trimmed();
            if (tag == QLatin1String("CommandName")) {
                cmd->name = text;
            } else if (tag == QLatin1String("SettingsList")) {
                cmd->settingsList = text;
            } else if (tag == QLatin1String("Default")) {
                cmd->defaultValue = text;
                cmd->currentValue = text;
            } else if (tag == QLatin1String("Minimum")) {
                cmd->minimum = text;
            } else if (tag == QLatin1String("Maximum")) {
                cmd->maximum = text;
            }
        }
        if (cmd->name.size() != 6) {
            delete cmd;
            continue;
        }
        // A value in use other than the default.
        if (entry.hasAttribute(QStringLiteral("current")))
            cmd->currentValue = entry.attribute(QStringLiteral("current"));
        cmd->composed = entry.attribute(QStringLiteral("Composed")) == QLatin1String("1");
        cmd->notSupported = notSupportedIds.contains(cmd->name);
        cmd->queryOnly = queryOnlyIds.contains(cmd->name);
        cmd->listed = listedIds.contains(cmd->name);
        if (cmd->defaultValue.isEmpty()
            && (cmd->name == QLatin1String("DFMQCU") || cmd->name == QLatin1String("DFMQFA"))) {
            cmd->defaultValue = emptyDataFormats;
            cmd->currentValue = emptyDataFormats;
        }
        const auto type = controlTypes.constFind(cmd->name);
        if (type != controlTypes.constEnd())
            cmd->controlType = type.value();
        delete commands.value(cmd->name, nullptr);
        commands.insert(cmd->name, cmd);
    }
    return true;
}

void VXOffLineAdaptor::setFixedValue(const QString &name, qint64 value, bool flag)
{
    const QString text = QString::number(value);
    if (OffLineCommand *existing = commands.value(name, nullptr)) {
        existing->currentValue = text;
        existing->notSupported = flag;
        return;
    }
    auto *cmd = new OffLineCommand;
    cmd->name = name;
    cmd->defaultValue = text;
    cmd->currentValue = text;
    cmd->queryOnly = flag;
    commands.insert(name, cmd);
}

void VXOffLineAdaptor::clearCommands()
{
    qDeleteAll(commands);
    commands.clear();
    settingsListAnswer.clear();
    defaultAnswer.clear();
}

QString VXOffLineAdaptor::wholeStoreText(QString OffLineCommand::*field,
                                         bool skipDataFormatAdd) const
{
    QString text;
    QString currentTag;
    bool first = true;
    for (const OffLineCommand *cmd : commands) {
        if (cmd->notSupported || (cmd->queryOnly && !cmd->listed))
            continue;
        if (skipDataFormatAdd && cmd->name == QLatin1String("DFMADD"))
            continue;
        appendGrouped(text, currentTag, first, cmd->name, cmd->*field + kAck);
        first = false;
    }
    return text;
}

QByteArray VXOffLineAdaptor::currentValuesAnswer() const
{
    return makeAnswerFrame(wholeStoreText(&OffLineCommand::currentValue, true)
                           + QLatin1Char(';'));
}

OffLineCommand *VXOffLineAdaptor::findCommand(const QString &name) const
{
    return commands.value(name, nullptr);
}

bool VXOffLineAdaptor::writeCameraRequest(const QByteArray &data)
{
    if (!m_camera || data.size() < 9 || data.at(0) != '\x7e' || data.at(1) != '\x07')
        return false;
    quint32 length = 0;
    for (int i = 0; i < 4; ++i)
        length |= quint32(quint8(data.at(2 + i))) << (8 * i);
    if (length < 3 || length > quint32(data.size()))
        return false;
    const int full = 6 + int(length);
    QByteArray body;
    if (data.size() >= full && data.mid(full - 2, 2) == ";\x03")
        body = data.mid(6, int(length) - 2);
    else if (data.size() >= full - 1 && data.mid(full - 3, 2) == ";\x03")
        body = data.mid(6, int(length) - 3);
    else
        return false;
    pendingAnswer += m_camera->answer(body, QDateTime::currentMSecsSinceEpoch());
    return true;
}

bool VXOffLineAdaptor::answerCameraFocus(const QByteArray &body)
{
    // The camera's focus frames come before the table, which does not hold them.
    if (!m_camera || body.size() < 6)
        return false;
    QString answer;
    const QString text = QString::fromLatin1(body);
    if (!m_camera->answerFocus(text.left(6), text.mid(6), &answer))
        return false;
    pendingAnswer += makeAnswerFrame(answer);
    return true;
}

void VXOffLineAdaptor::takeCameraPushes()
{
    // Pushes come between answers, never inside one.
    if (m_camera && pendingAnswer.isEmpty())
        pendingAnswer += m_camera->duePushes(QDateTime::currentMSecsSinceEpoch());
}

bool VXOffLineAdaptor::write(const QByteArray &data)
{
    if (data.startsWith("\x7e\x07"))
        return writeCameraRequest(data);
    static const QByteArray head("\x7e\x01" "0000", 6);
    const int start = data.indexOf(head);
    if (start < 0)
        return false;
    const int bodyStart = start + 7;
    const int end = data.lastIndexOf(";\x03");
    if (end < 0 || end <= bodyStart)
        return false;
    const QByteArray body = data.mid(bodyStart, end - bodyStart);
    if (body == "*")
        pendingAnswer += currentValuesAnswer();
    else if (body == "^")
        pendingAnswer += settingsListAnswer;
    else if (body == "&")
        pendingAnswer += defaultAnswer;
    else if (answerCameraFocus(body))
        ;
    else {
        answerCommands(splitCommands(body));
        // The keeper has the store as it stands after every set.
        if (m_keeper)
            m_keeper(currentValues());
    }
    return true;
}

QStringList VXOffLineAdaptor::splitCommands(const QByteArray &body) const
{
    QStringList result;
    const QStringList groups = QString::fromUtf8(body).split(QLatin1Char(';'));
    for (const QString &group : groups) {
        const QStringList pieces = group.split(QLatin1Char(','), Qt::SkipEmptyParts);
        QString tag;
        for (int i = 0; i < pieces.size(); ++i) {
            const QString command = i == 0 ? pieces.at(0) : tag + pieces.at(i);
            if (i == 0)
                tag = pieces.at(0).left(3);
            const OffLineCommand *known = commands.value(command.left(6), nullptr);
            if (known && known->composed) {
                // The rest of the group is this command's value.
                result.append((QStringList(command) + pieces.mid(i + 1)).join(QLatin1Char(',')));
                break;
            }
            result.append(command);
        }
    }
    return result;
}

void VXOffLineAdaptor::answerCommands(const QStringList &requested)
{
    QString text;
    QString currentTag;
    bool first = true;
    for (const QString &command : requested) {
        const QString name = command.left(6);
        const QString value = command.mid(6);
        OffLineCommand *record = findCommand(name);
        QString valuePart;
        if (!record) {
            OffLineCommand *lua = findCommand(QStringLiteral("LUAQRY"));
            if (name == QLatin1String("LUACLR") && lua) {
                lua->currentValue.clear();
                valuePart = kAck;
            } else {
                valuePart = kEnq;
            }
        } else if (record->isValidValue(value)) {
            QString answer;
            if (value == QLatin1String("*")) {
                answer = record->currentValue;
            } else if (value == QLatin1String("^")) {
                answer = record->settingsList;
            } else if (value == QLatin1String("&")) {
                answer = record->defaultValue;
            } else {
                if (!record->queryOnly)
                    record->currentValue = value;
                answer = record->currentValue;
            }
            valuePart = answer + kAck;
        } else {
            valuePart = value + kNak;
        }
        appendGrouped(text, currentTag, first, name, valuePart);
        first = false;
        if (record && valuePart.endsWith(kAck))
            queueInventory(name, value);

        if (!record)
            continue;
        if (name == QLatin1String("DFMADD")) {
            addDataFormat(record->currentValue);
        } else if (name == QLatin1String("DFMCAL")) {
            if (OffLineCommand *q = findCommand(QStringLiteral("DFMQCU")))
                q->currentValue = emptyDataFormats;
        } else if (name == QLatin1String("LUAADD") && value.isEmpty()) {
            if (OffLineCommand *q = findCommand(QStringLiteral("LUAQRY")))
                q->currentValue.clear();
        }
    }
    pendingAnswer += makeAnswerFrame(text);
}

void VXOffLineAdaptor::addDataFormat(const QString &value)
{
    OffLineCommand *target = findCommand(QStringLiteral("DFMQCU"));
    if (!target)
        return;
    QStringList lines = target->currentValue.split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts);
    const QStringList parts = value.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        int index = 0;
        if (!part.isEmpty() && part.at(0).isDigit() && part.at(0).unicode() < 128)
            index = part.at(0).unicode() - '0';
        if (index < 0 || index >= lines.size())
            continue;
        QString &line = lines[index];
        if (line.size() > dataFormatLabelLength)
            line += QLatin1Char('|');
        line += part;
    }
    QString joined;
    for (const QString &line : qAsConst(lines))
        joined += line + QStringLiteral(";\r\n");
    target->currentValue = joined;
}

void VXOffLineAdaptor::queuePush(qint64 dueMs, const QByteArray &bytes)
{
    if (!m_pushClock.isValid())
        m_pushClock.start();
    m_pushQueue.append({m_pushClock.elapsed() + dueMs, bytes});
}

void VXOffLineAdaptor::queueInventory(const QString &name, const QString &value)
{
    static const QByteArray endRecord = makeTagReport(QByteArray("\xee\x02\x00\x00", 4));
    const bool timed = name == QLatin1String("URFISY");
    const bool start = timed || (name == QLatin1String("URFIST") && value == QLatin1String("1"));
    if (start) {
        // The reports spread over the run (at most half a second), the end record after them.
        const qint64 span = timed ? qBound(0, value.toInt(), 500) : 200;
        const int n = m_tagReports.size();
        for (int i = 0; i < n; ++i)
            queuePush(n > 1 ? span * i / (n - 1) : 0, m_tagReports.at(i));
        if (timed)
            queuePush(span + 20, endRecord);
        m_asyncInventory = !timed;
    } else if (name == QLatin1String("URFIST") && value == QLatin1String("0") && m_asyncInventory) {
        // A stopped run ends with its end record, so the studio need not wait for quiet.
        m_asyncInventory = false;
        queuePush(20, endRecord);
    }
}

QByteArray VXOffLineAdaptor::takeDuePushes()
{
    QByteArray due;
    if (m_pushQueue.isEmpty())
        return due;
    const qint64 now = m_pushClock.elapsed();
    for (int i = 0; i < m_pushQueue.size();) {
        if (m_pushQueue.at(i).first <= now) {
            due += m_pushQueue.at(i).second;
            m_pushQueue.remove(i);
        } else {
            ++i;
        }
    }
    return due;
}

unsigned VXOffLineAdaptor::read_data(char *destination, int length, unsigned)
{
    takeCameraPushes();
    if (length < 1 || pendingAnswer.isEmpty() || !destination)
        return 0;
    const int n = qMin(length, pendingAnswer.size());
    memcpy(destination, pendingAnswer.constData(), size_t(n));
    pendingAnswer.remove(0, n);
    return unsigned(n);
}

int VXOffLineAdaptor::read_ex(QByteArray &output, int, unsigned, unsigned, unsigned *)
{
    takeCameraPushes();
    // Pushes come between answers only, as a reader sends them.
    if (pendingAnswer.isEmpty()) {
        const QByteArray pushes = takeDuePushes();
        output += pushes;
        return pushes.size();
    }
    const int n = pendingAnswer.size();
    output += pendingAnswer;
    pendingAnswer.clear();
    return n;
}

int VXOffLineAdaptor::read_until(QByteArray &output, unsigned first, unsigned next, const char *,
                                 int, unsigned *error)
{
    return read_ex(output, 0, first, next, error);
}

bool VXOffLineAdaptor::close()
{
    clearCommands();
    m_pushQueue.clear();
    m_asyncInventory = false;
    m_camera.reset();
    return true;
}

QHash<QString, QString> VXOffLineAdaptor::currentValues() const
{
    QHash<QString, QString> values;
    for (auto it = commands.cbegin(); it != commands.cend(); ++it)
        if (!it.value()->queryOnly)
            values.insert(it.key(), it.value()->currentValue);
    return values;
}

void VXOffLineAdaptor::applyValues(const QHash<QString, QString> &values)
{
    // Only commands the loaded files still have, and only where a set would store.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (OffLineCommand *record = findCommand(it.key()))
            if (!record->queryOnly)
                record->currentValue = it.value();
}

bool VXOffLineAdaptor::isOpen()
{
    return true;
}

bool VXOffLineAdaptor::open()
{
    return true;
}

bool VXOffLineAdaptor::updateFirmware(const QString &, UpdateStatus *, int, int *)
{
    return false;
}

int VXOffLineAdaptor::clean(int)
{
    pendingAnswer.clear();
    return 0;
}
