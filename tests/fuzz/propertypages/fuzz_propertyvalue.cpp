// Value sets from solution files, as XML and as JSON: reading, then writing back.
#include "vxpropertywidget.h"

#include <QJsonDocument>

#include "fuzzquiet.h"

#include <cstdint>

#include "../jsonleakoptions.h"

// Reads the bytes as XML and, when they form a JSON object, as JSON into the same value set. It
// then exports that set both ways and imports the exported XML into a fresh set, without comparing
// the two.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    VXPropertyValue values;
    VXPropertyWidget::importXml(QString::fromUtf8(bytes), values);
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    if (json.isObject())
        VXPropertyWidget::importJson(json.object(), values);
    QString xml, text;
    VXPropertyWidget::exportXml(values, xml);
    VXPropertyWidget::exportJsonText(values, text);
    VXPropertyValue again;
    VXPropertyWidget::importXml(xml, again);
    _tagVXPropertyParam record;
    VXPropertyWidget::findParam(values, QStringLiteral("a"), record);
    // Stores back whatever findParam left in record, whether or not it found "a".
    VXPropertyWidget::setParam(values, QStringLiteral("a"), record, QString(), QString(), true);
    return 0;
}
