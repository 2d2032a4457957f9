// Value sets from solution files, as XML and as JSON: reading, then writing back.
#include "vxpropertywidget.h"

#include <QJsonDocument>

#include "fuzzquiet.h"

#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Debian's Qt drops the earlier value of a repeated JSON key without freeing it when that value
// is a non-empty array or object (scripts/lsan.supp). The leak is listed by its
// QJsonDocument::fromJson frame, which only the slow unwinder finds through the uninstrumented
// library.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
#endif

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
    VXPropertyWidget::setParam(values, QStringLiteral("a"), record, QString(), QString(), true);
    return 0;
}
