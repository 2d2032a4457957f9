// Project files from elsewhere: the same bytes read as an image list, a label colour list,
// a palette file and a training types file. No crash, and every image record read keeps a
// brace uuid that cannot name a file outside the label folder.
#include "labelcolorconfig.h"
#include "trainimageinfo.h"
#include "trainingfiles.h"
#include "trainlabelcolorlist.h"
#include "traintypelist.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

#include "../jsonleakoptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = TrainingFiles::decode(bytes);
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        TrainImageInfo info;
        info.fromJson(v.toObject());
        if (!TrainImageInfo::isValidUuid(info.uuid) || info.uuid.contains(QLatin1Char('/')))
            abort();
        (void)info.toJson();
    }
    (void)TrainLabelColorList::readEntries(text);
    (void)LabelColorConfig::readPalette(bytes);
    (void)TrainTypeList::readTypes(bytes);
    return 0;
}
