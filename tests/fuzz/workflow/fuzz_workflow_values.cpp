// What a device, a camera or a stored solution hands the workflow editor: pre-processing
// setting strings and "Limit" offers, the OCR template "temp.json" and its archive, input
// binding values, and the settings JSON of condition, branch and loop nodes (read, then
// written back and read again). The first byte picks the reader; the rest is its input.
#include "ocrtemplatejson.h"
#include "preimagemethodtable.h"
#include "preimagesetting.h"
#include "vxzip.h"
#include "vxzqkitedit.h"
#include "wfnodebranch.h"
#include "wfnodecondition.h"
#include "wfnodeloop.h"

#include <QCoreApplication>

#include <cstdint>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QString text = QString::fromUtf8(bytes);
    switch (data[0] % 6) {
    case 0: {
        int index = 0;
        QStringList methods, strengths;
        if (parsePreImageSetting(text, &index, &methods, &strengths)) {
            QList<PreImageEntry> entries;
            for (int i = 0; i < methods.size() && i < 64; ++i)
                entries.append({methods.at(i), strengths.at(i)});
            buildPreImageSetting(index, 8, entries);
        }
        splitPreImageEntries(text);
        PreImageMethodTable table;
        table.toDisplayText(text);
        break;
    }
    case 1: {
        // The offer, then a setting shown with it: the text split at its first newline.
        const int nl = text.indexOf(QLatin1Char('\n'));
        PreImageMethodTable table;
        table.load(nl < 0 ? text : text.left(nl));
        for (const STRU_PREIMAGE_METHOD *m : table.methods())
            m->acceptsStrength(m->strengthMin);
        table.toDisplayText(nl < 0 ? QString() : text.mid(nl + 1));
        table.strengthText(text.size());
        break;
    }
    case 2: {
        QByteArray unprocesseds, templates;
        parseOcrTemplateJson(bytes, &unprocesseds, &templates);
        break;
    }
    case 3: {
        VXZipLimits limits;
        limits.maxEntries = 64;
        limits.maxTotal = qint64(8) << 20;
        QMap<QString, QByteArray> entries;
        VXZip::decompressFromMemory(bytes, entries, {QStringLiteral("temp.json")}, limits);
        VXZip::decompressFromMemory(bytes, entries, {}, limits);
        break;
    }
    case 4: {
        QString id, literal;
        VXZqKitEdit::splitBinding(text, &id, &literal);
        break;
    }
    case 5: {
        QList<CompareOpData> compare;
        QList<LogicOpData> logic;
        if (WFNodeCondition::fromConditionsJson(text, compare, logic))
            WFNodeCondition::fromConditionsJson(WFNodeCondition::toConditionsJson(compare, logic), compare, logic);
        BranchCondition branch;
        if (WFNodeBranch::fromConditionsJson(text, branch))
            WFNodeBranch::fromConditionsJson(WFNodeBranch::toConditionsJson(branch), branch);
        LoopSettings loop;
        if (WFNodeLoop::fromConditionsJson(text, loop))
            WFNodeLoop::fromConditionsJson(WFNodeLoop::toConditionsJson(loop), loop);
        break;
    }
    }
    return 0;
}
