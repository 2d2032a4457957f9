#include "changedcmdtext.h"

#include "dataformatdialogs.h"
#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QRegularExpression>
#include <QStringList>

using VXText::tr_;

namespace {
const char kRoiCmd[] = "CADMRI";

struct Roi
{
    int index, left, top, right, bottom;
};

QList<Roi> usedRois(const QString &value)
{
    static const QRegularExpression entry(QStringLiteral("(\\d+)I(\\d+)L(\\d+)T(\\d+)R(\\d+)B"));
    QList<Roi> out;
    const int s = value.indexOf(QLatin1Char('S'));
    if (s < 0)
        return out;
    auto it = entry.globalMatch(value.mid(s + 1));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const Roi r{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                    m.captured(5).toInt()};
        if (r.left || r.top || r.right || r.bottom)
            out.append(r);
    }
    return out;
}

// The data-format list, whichever page (or none, for an erase) recorded it.
bool isDataFormats(VXDeviceCommand *model, const QString &cmd)
{
    return cmd == QLatin1String("DFMADD")
        || (model
            && model->pages().pageItems().value(cmd).controlType == QLatin1String("DATAFORMAT"));
}

bool isRoiText(const QString &value)
{
    static const QRegularExpression whole(QStringLiteral("^\\d+S(\\d+I\\d+L\\d+T\\d+R\\d+B)*$"));
    return whole.match(value).hasMatch();
}
} // namespace

QString ChangedCmdText::roiSummary(const QString &value)
{
    const int n = usedRois(value).size();
    return tr_(n == 1 ? "#IDS_CodeAreas_One" : "#IDS_CodeAreas_Count")
        .arg(n);
}

QString ChangedCmdText::roiDetail(const QString &value)
{
    QStringList lines;
    const QString form = tr_("#IDS_CodeArea_Rect");
    for (const Roi &r : usedRois(value))
        lines << form.arg(r.index + 1).arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    return lines.join(QLatin1Char('\n'));
}

QString ChangedCmdText::detailText(const QString &cmd, const QString &value)
{
    if (cmd == QLatin1String(kRoiCmd) && isRoiText(value))
        return roiDetail(value);
    return QString();
}

QString ChangedCmdText::valueText(VXDeviceCommand *model, const QString &cmd, const QVariant &value,
                                  const QVariant &display)
{
    const QString raw = value.toString();
    if (cmd == QLatin1String(kRoiCmd) && isRoiText(raw))
        return roiSummary(raw);
    // Data formats are read as the format list reads them, whatever text the control recorded
    // (its raw list, "Data Format 0:0699999999...").
    if (isDataFormats(model, cmd))
        return DataFormatListDlg::describeList(raw);
    // A control that names no value (an unset radio group, say) records an empty text: the
    // value still has its option's words.
    const QString shown = display.isValid() ? display.toString() : QString();
    if (!shown.isEmpty())
        return shown;
    if (model) {
        const QString options = model->pages().pageItems().value(cmd).stringList;
        QString text;
        if (!options.isEmpty() && findStringListText(tr_(options), raw, &text) && !text.isEmpty())
            return tr_(text);
    }
    return raw;
}

QString ChangedCmdText::savedText(VXDeviceCommand *model, const QString &cmd)
{
    if (!model)
        return QString();
    // The device lists its formats under their query, not under the command that adds one.
    if (isDataFormats(model, cmd))
        return DataFormatListDlg::describeList(model->scripts().currentDataFormats());
    return valueText(model, cmd, model->values().getValueString(cmd));
}
