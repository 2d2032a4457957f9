// Colour-range values from devices and files: the list keeps a row for every part, reads
// back what it writes, and the command layer's grammar check admits "," only inside parts
// of six numbers.
#include "devicecodec.h"
#include "vxcolorrange.h"

#include "../propertypages/fuzzquiet.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

// The control's widgets load fonts, which fontconfig keeps to the end.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    static int argc = 1;
    static char name[] = "fuzz_colorrange";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static QWidget *page = new QWidget;
    static VXColorRange *control = [] {
        auto *c = new VXColorRange;
        c->init(page);
        return c;
    }();
    if (size > 2048)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    control->setValue(text);
    const QString written = control->value().toString();
    control->setValue(written);
    if (control->value().toString() != written)
        std::abort();
    const int bar = text.indexOf(QLatin1Char('|'));
    const int parts = text.isEmpty() ? 0 : (bar < 0 ? text : text.mid(bar + 1)).split(QLatin1Char(':')).size();
    if (control->rows().size() != parts)
        std::abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (isComposedCommandValue(QStringLiteral("ColorRange"), bytes)
        && (bytes.contains(';') || bytes.contains('\x03') || !bytes.contains('|')))
        std::abort();
    isComposedCommandValue(QStringLiteral("RegExpEdit"), bytes);
    return 0;
}
