// The training forms' data files from elsewhere: the same bytes read as "controls.json" and
// "pagesInfo.json", every control read built and given its description, the bytes' object
// loaded into it, pieces of the text typed into its field and a model list answer made of the
// bytes. No crash, and a field that accepts a text holds a value inside its limits.
#include "comboboxwidget.h"
#include "controlsattrset.h"
#include "dataaugmentationparamwidget.h"
#include "lineeditwidget.h"
#include "pageitemidset.h"
#include "trainprojectinfo.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <cstdint>
#include <memory>

#include "../jsonleakoptions.h"

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void ensureApp()
{
    if (qApp)
        return;
    static int argc = 1;
    static char name[] = "fuzz_training_forms";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    new QApplication(argc, argv);
    TrainProjectInfo::instance()->setTrainType(QStringLiteral("OBJECT_DETECTION"));
}

void typeInto(LineEditWidget &w, const QStringList &texts)
{
    const ControlAttr a = w.controlAttr();
    for (const QString &t : texts) {
        w.lineEdit()->setText(t);
        if (!w.checkValue())
            continue;
        if (a.lineEditType == QLatin1String("int"))
            check(w.acceptedInt() >= a.minInt && w.acceptedInt() <= a.maxInt);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    (void)PageItemIdSet::parse(bytes);
    const QList<ControlAttr> attrs = ControlsAttrSet::parse(bytes);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonArray array = doc.array();
    const QJsonObject values = doc.isObject() ? doc.object() : (array.isEmpty() ? QJsonObject() : array.at(0).toObject());
    const QString text = QString::fromUtf8(bytes.left(64));
    int built = 0;
    for (ControlAttr a : attrs) {
        if (++built > 16)
            break;
        // The model choice would ask a server; its answer comes from the bytes below instead.
        if (a.id == ComboBoxWidget::ModelListId)
            a.id.append(QLatin1Char('_'));
        std::unique_ptr<ControlBaseWidget> w;
        if (a.controlType == QLatin1String("LineEdit"))
            w = std::make_unique<LineEditWidget>();
        else if (a.controlType == QLatin1String("ComboBox"))
            w = std::make_unique<ComboBoxWidget>();
        else
            w = std::make_unique<DataAugmentationParamWidget>();
        w->setControlAttr(a);
        (void)w->checkValue();
        w->setJsonValue(values);
        QStringList typed{text, a.display, a.defaultText, text.section(QLatin1Char(','), 0, 0)};
        if (auto *field = qobject_cast<LineEditWidget *>(w.get()))
            typeInto(*field, typed);
        if (auto *combo = qobject_cast<ComboBoxWidget *>(w.get())) {
            combo->getModelListResultSlot(true, QString::fromUtf8(bytes));
            combo->getModelListResultSlot(false, text);
        }
        QJsonObject out;
        w->getJsonValue(out);
        (void)w->displayName();
    }
    return 0;
}
