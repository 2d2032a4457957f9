// The UI kit's gallery: every widget in its states on one scrollable page. With
// "--grab DIR" it writes one PNG per widget and state and fails on a one-colour picture.
#include "asciiinputwidget.h"
#include "colorpickerbutton.h"
#include "comboboxex.h"
#include "doubleslider.h"
#include "imagecliplabel.h"
#include "ipeditwidget.h"
#include "labelex.h"
#include "lazyplaintextedit.h"
#include "listingoptions.h"
#include "multiselectcombobox.h"
#include "navbutton.h"
#include "panelwidget.h"
#include "progresswidget.h"
#include "pushbuttonex.h"
#include "resultstatewidgetex.h"
#include "spinboxex.h"
#include "spinslider.h"
#include "statebutton.h"
#include "stateslider.h"
#include "tabwidgetex.h"
#include "togglebutton.h"
#include "toolbuttoniconandarrow.h"
#include "waittingwidget.h"
#include "wdialogex.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "wmessagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {
struct Shot
{
    QString name;
    QWidget *widget;
};

QByteArray samplePng()
{
    QImage img(320, 200, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    for (int y = 60; y < 140; ++y)
        for (int x = 100; x < 220; ++x)
            img.setPixelColor(x, y, QColor(240, 200, 40));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

bool oneColour(const QImage &img)
{
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first)
                return false;
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VXSettings::applyLook();
    // The English texts of the kit's own keys, straight from the studio's table.
    QHash<QString, QString> texts;
    if (VXI18nUtil::loadTable(QStringLiteral(VX_I18N_TABLE), &texts)) {
        QMap<QString, QString> merged;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            merged.insert(it.key(), it.value());
        VXI18nUtil::instance()->mergeTexts(merged);
    }
    const QStringList args = app.arguments();
    const int grabAt = args.indexOf("--grab");
    QList<Shot> shots;
    auto add = [&](QFormLayout *form, const QString &name, QWidget *w) {
        form->addRow(name, w);
        shots.append({name, w});
    };

    QScrollArea area;
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    area.setWidget(page);
    area.setWidgetResizable(true);

    auto *navNormal = new NavButton;
    navNormal->setText("Network");
    add(form, "navbutton_normal", navNormal);
    auto *navChecked = new NavButton;
    navChecked->setText("Network");
    navChecked->setChecked(true);
    add(form, "navbutton_selected", navChecked);
    for (int state : {-1, 0, 1}) {
        auto *r = new ResultStateWidgetEx;
        r->setFixedSize(110, 120);
        r->setState(state);
        add(form, QString("resultstate_%1").arg(state == -1 ? "notrun" : state ? "ok" : "ng"), r);
    }
    auto *stats = new ResultStaticsWidget;
    stats->setTitleText("Solution A");
    stats->updateState(1, 97, 3);
    add(form, "resultstatics", stats);
    for (const QColor &c : {QColor(Qt::white), QColor(0, 0, 128)}) {
        auto *cp = new ColorPickerButton;
        cp->setText("Colour");
        cp->setColor(c);
        add(form, "colorpicker_" + c.name().mid(1), cp);
    }
    auto *label = new LabelEx;
    label->setFixedWidth(120);
    label->setFullText("A device name far too long for its label");
    add(form, "labelex_elided", label);
    auto *push = new PushButtonEx;
    push->setText("Push");
    add(form, "pushbuttonex", push);
    auto *arrow = new ToolButtonIconAndArrow;
    arrow->setText("  Quick");
    arrow->setFixedSize(140, 36);
    add(form, "toolbuttoniconandarrow", arrow);
    auto *combo = new ComboBoxEx;
    combo->addItems({"9600", "115200"});
    add(form, "comboboxex", combo);
    auto *multi = new MultiSelectComboBox;
    multi->setSingleSelection(false);
    multi->addItem("1", "ROI 1");
    multi->addItem("2", "ROI 2");
    multi->setSelectedIds({"1", "2"});
    add(form, "multiselectcombobox", multi);
    auto *ascii = new AsciiInputWidget;
    ascii->setFixedSize(820, 330);
    add(form, "asciiinput", ascii);
    auto *clip = new ImageClipLabel;
    clip->setFixedSize(320, 200);
    clip->setImageData(samplePng(), QRect(100, 60, 120, 80));
    add(form, "imagecliplabel", clip);
    auto *log = new LazyPlainTextEdit;
    log->setFixedHeight(120);
    for (int i = 0; i < 50; ++i)
        log->appendText(QString("RX 02 31 %1 OK").arg(i));
    add(form, "lazyplaintextedit", log);
    auto *opts = new ListingOptions;
    opts->setLayoutMode(0);
    for (int i = 0; i < 3; ++i)
        opts->addButton(new QPushButton(QString("Page %1").arg(i + 1)), i);
    opts->buttonGroup()->button(1)->setChecked(true);
    opts->setFixedHeight(40);
    add(form, "listingoptions", opts);
    auto *panel = new PanelWidget;
    panel->setColumnCount(3);
    QList<QWidget *> cards;
    for (int i = 0; i < 5; ++i)
        cards << new QLabel(QString("Card %1").arg(i + 1));
    panel->setWidgets(cards, true);
    panel->setFixedHeight(120);
    add(form, "panelwidget", panel);
    auto *busy = new ProgressWidget;
    busy->delegate()->setOffset(0.4);
    add(form, "progresswidget", busy);
    auto *range = new DoubleSlider;
    range->setFixedSize(240, 24);
    add(form, "doubleslider", range);
    auto *spin = new SpinSlider;
    spin->setMaximum(1000);
    spin->setUnitText("ms");
    spin->setValue(300);
    add(form, "spinslider", spin);
    auto *sb = new SpinBoxEx;
    sb->setValue(42);
    add(form, "spinboxex", sb);
    auto *stateButton = new StateButton;
    stateButton->setText("Camera");
    stateButton->setStateInfo(":/res/images/run_st_ok.svg", ":/res/images/run_st_ng.svg");
    add(form, "statebutton", stateButton);
    auto *slider = new StateSlider;
    slider->setFixedSize(300, 60);
    slider->setStates({"Low", "Mid", "High"});
    slider->setIndex(1);
    add(form, "stateslider", slider);
    for (bool on : {false, true}) {
        auto *t = new ToggleButton;
        applyToggleButtonStyle(t);
        t->setFixedSize(80, 28);
        t->setChecked(on);
        add(form, on ? "togglebutton_on" : "togglebutton_off", t);
    }
    auto *tabs = new TabWidgetEx;
    tabs->addTab(new QWidget, "Quick settings");
    tabs->addTab(new QWidget, "Advanced");
    tabs->setFixedHeight(80);
    add(form, "tabwidgetex", tabs);
    auto *ip = new IpEditWidget;
    ip->setText("192.168.1.100");
    add(form, "ipeditwidget", ip);

    // Windows of their own: the dialog frame, a message box and the waiting box.
    WDialogEx dialog;
    dialog.initLayout();
    dialog.setTitle("Settings");
    dialog.setFooterButtons(true, true);
    dialog.resize(400, 220);
    shots.append({"wdialogex", &dialog});
    WMessageBox box;
    box.setTitle("Message");
    box.messageLabel()->setText(WMessageBox::messageMarkup("Save the changed settings?", true));
    box.resize(350, 180);
    shots.append({"wmessagebox", &box});
    auto *wait = new WaittingWidget("Gallery");
    wait->setTexts("Connecting to the device...", "Stop");
    wait->resize(400, 250);
    shots.append({"waittingwidget_box", wait->box()});

    area.resize(900, 800);
    area.setWindowTitle("UI kit gallery");
    area.show();
    if (grabAt < 0) {
        dialog.show();
        return app.exec();
    }
    const QString dir = args.value(grabAt + 1, "uikit-gallery");
    QDir().mkpath(dir);
    dialog.show();
    box.show();
    app.processEvents();
    int failures = 0;
    for (const Shot &s : shots) {
        const QImage img = s.widget->grab().toImage();
        const QString file = dir + "/" + s.name + ".png";
        if (img.isNull() || !img.save(file) || oneColour(img)) {
            std::fprintf(stderr, "%s: empty or one-colour picture\n", qPrintable(s.name));
            ++failures;
        }
    }
    std::printf("%d pictures in %s, %d failed\n", int(shots.size()), qPrintable(dir), failures);
    wait->close();
    return failures ? 1 : 0;
}
