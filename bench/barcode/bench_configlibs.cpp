// The configuration-library table, offscreen, against a plain table in the same run:
// - building the page for 64 libraries of 40 rows against filling a QTableWidget with the
//   same items and cell widgets directly;
// - refreshing every column after a device push against setting the same texts directly.
#include "benchgoals.h"
#include "configlib.h"
#include "configlibsettingswidget.h"
#include "benchsample.h"
#include "devicefixture.h"
#include "togglebutton.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxeditjournal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVector>

#include <cstdio>
#include <memory>

namespace {

// Sets how many blocks go into the sample. main and BM_LibraryTableInit both check against it, so
// a different count stops the run or marks the row as failed.
constexpr int kLibraries = 64;
constexpr int kExposureRows = 33; // with the seven fixed and group rows: 40

// Zero-padded to three digits, so 7 gives BXP007 and each name here is six characters long. The
// page, the command table, the payload and the baseline's lookups all build their names here and
// must agree.
QString cmdName(int i) { return QString("BXP%1").arg(i, 3, 10, QChar('0')); }

using benchsample::copyTree;
using benchsample::writeFile;

// Writes the lowest byte first: le(264, 4) gives 08 01 00 00. The cast to quint64 keeps the shift
// defined for up to eight bytes, even when T is a plain int.
template<typename T>
QByteArray le(T v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((quint64(v) >> (8 * i)) & 0xFF));
    return b;
}

// One library block as the reader writes it (see tests/peers/configlibs.py).
QByteArray libraryBlock(int id, const QByteArray &payload)
{
    // The header is 48 bytes: 2 + 1 + 1 for this line, 32 for the name, then 4 + 2 + 2 + 4.
    QByteArray head = le(id, 2) + le(3, 1) + "1";
    // Padded with zero bytes, or cut, to exactly 32, so the fields after the name stay at fixed
    // offsets.
    head += QByteArray("Library " + QByteArray::number(id)).leftJustified(32, '\0', true);
    // The size counts raw payload bytes, before the hex step doubles them: 33 entries of 8 bytes
    // make 264.
    head += le(payload.size(), 4) + le(id % 8, 2) + le(1, 2) + "9999";
    // Hex lets the zero bytes of the header pass through an XML text, and it can't contain the '|'
    // that separates the blocks.
    return (head + payload).toHex().toUpper();
}

// A catalogue copy whose exposure page has 33 items and whose sample holds 64 libraries.
struct Catalogue
{
    QTemporaryDir dir;
    // Everything is written here, so the object must exist before the device opens the directory,
    // and must outlive it because QTemporaryDir deletes the tree on destruction.
    Catalogue()
    {
        copyTree(QString(VX_SOURCE_DIR "/data"), dir.path());
        const QString base = dir.path() + "/models/barcodesetting";
        QByteArray page = "<Pages><Page Id=\"Exposure\"><Group Id=\"Exposure\">";
        QByteArray table, payload;
        for (int i = 0; i < kExposureRows; ++i) {
            const QByteArray id = cmdName(i).toLatin1();
            // Over 33 rows this gives three switches (5, 16, 27), three combo boxes (7, 18, 29)
            // and 27 spin boxes, so the table mixes its kinds of cell.
            const char *type = i % 11 == 5 ? "ToggleButton" : i % 11 == 7 ? "ComboBox" : "SpinBox";
            page += "<Item Id=\"" + id + "\" DisplayName=\"Setting " + QByteArray::number(i) + "\" ControlType=\"" + type
                    + "\"" + (i % 11 == 7 ? " StringList=\"0:Low|1:Medium|2:High\"" : "") + "/>";
            table += "<Command><CommandName>" + id + "</CommandName><SettingsList>0-100</SettingsList><Default>1"
                     "</Default><Minimum>0</Minimum><Maximum>100</Maximum></Command>\n";
            // One entry is name, value and semicolon, as in BXP0001; for the first row.
            payload += id + "1;";
        }
        writeFile(base + "/pages/Page Exposure Settings.xml", page + "</Group></Page></Pages>");
        QList<QByteArray> blocks;
        for (int l = 0; l < kLibraries; ++l)
            blocks << libraryBlock(l, payload);
        QFile sample(base + "/offline/VXSample.xml");
        sample.open(QIODevice::ReadOnly);
        QByteArray text = sample.readAll();
        sample.close();
        const int at = text.indexOf("<CommandName>MPCADD</CommandName>");
        // Searching from the command's name finds its own default and not an earlier one. The 9 is
        // the length of the opening tag, so only the text between the tags is replaced.
        const int from = text.indexOf("<Default>", at) + 9;
        const int to = text.indexOf("</Default>", from);
        text.replace(from, to - from, blocks.join('|'));
        text.replace("</DeviceConfiguration>", table + "</DeviceConfiguration>");
        writeFile(base + "/offline/VXSample.xml", text);
    }
};

// Benchmark functions receive only the state, so the device reaches them through this pointer.
// main sets it before the run.
DeviceFixture *g_device = nullptr;

// The same table built directly: items, buttons and switches of the same rows.
void fillDirectly(QTableWidget &t, ConfigLibSettingsWidget &shape)
{
    QTableWidget *model = shape.table();
    t.setStyleSheet(shape.styleSheet()); // the same look
    t.setRowCount(model->rowCount());
    t.setColumnCount(model->columnCount());
    QStringList headers;
    // Libraries are columns and settings are rows, so the setting names sit in the vertical
    // header.
    for (int r = 0; r < model->rowCount(); ++r)
        headers << model->verticalHeaderItem(r)->text();
    t.setVerticalHeaderLabels(headers);
    for (int c = 0; c < model->columnCount(); ++c)
        for (int r = 0; r < model->rowCount(); ++r) {
            // The order of the tests matters: items first, then plain buttons, and whatever other
            // widget remains is taken for a switch. A cell with neither stays empty. The table
            // takes ownership of what it is given.
            if (QTableWidgetItem *i = model->item(r, c)) {
                t.setItem(r, c, new QTableWidgetItem(i->text()));
            } else if (auto *b = qobject_cast<QPushButton *>(model->cellWidget(r, c))) {
                auto *button = new QPushButton(b->text());
                button->setObjectName(b->objectName());
                t.setCellWidget(r, c, button);
            } else if (model->cellWidget(r, c)) {
                auto *box = new QWidget;
                box->setObjectName(QStringLiteral("toggleCell"));
                auto *v = new QVBoxLayout(box);
                auto *toggle = new ToggleButton(box);
                applyToggleButtonStyle(toggle);
                toggle->setFixedSize(72, 28);
                v->addWidget(toggle);
                t.setCellWidget(r, c, box);
            }
        }
}

// The page is built and destroyed inside the loop, so both count in the time, as they do for the
// table in the baseline.
void BM_LibraryTableInit(benchmark::State &state)
{
    for (auto _ : state) {
        ConfigLibSettingsWidget page;
        if (!page.init(g_device->connector()) || page.table()->columnCount() != kLibraries
            || page.table()->rowCount() != 40)
            state.SkipWithError("the page did not build 64 x 40");
    }
}

void BM_LibraryTableInitBaseline(benchmark::State &state)
{
    // Built once outside the loop, so only copying from it is timed.
    ConfigLibSettingsWidget shape;
    shape.init(g_device->connector());
    for (auto _ : state) {
        QTableWidget t;
        fillDirectly(t, shape);
    }
}

void BM_RefreshAllColumns(benchmark::State &state)
{
    ConfigLibSettingsWidget page;
    page.init(g_device->connector());
    // MPCADD is the command whose value carries all the library blocks, so naming it alone
    // concerns every column.
    for (auto _ : state)
        page.OnCmdChanged({QStringLiteral("MPCADD")}, false);
}

void BM_RefreshAllColumnsBaseline(benchmark::State &state)
{
    ConfigLibSettingsWidget shape;
    shape.init(g_device->connector());
    QTableWidget t;
    fillDirectly(t, shape);
    const QMap<int, ConfigLib *> libs = g_device->command()->journal().configLibs();
    // Indexed by row. A named entry is read through getValue, an empty one sends its row to the
    // joined list of codes. The length also marks where the exposure rows begin.
    const QStringList identity{"_Name", "_Enable", "", "", "_RetryCount", "_ImageGroupNo", "_TaskNo"};
    const QStringList codes{"C39ENA", "128ENA", "EANENA", "UPAENA", "I25ENA", "CBRENA"};
    for (auto _ : state) {
        // Read each library's values once and set every cell's text, as a plain table would.
        int c = 0;
        for (ConfigLib *lib : libs) {
            QMap<QString, QByteArray> values;
            for (const auto &e : lib->subTagDatas())
                values.insert(e.first, e.second);
            for (int r = 0; r < t.rowCount(); ++r) {
                QString text;
                if (r < identity.size() && !identity[r].isEmpty()) {
                    QVariant v;
                    lib->getValue(identity[r], v);
                    text = v.toString();
                } else if (r < identity.size()) {
                    QStringList on;
                    // A code the library does not hold yields an empty value, which converts to 0
                    // and is left out.
                    for (const QString &code : codes)
                        if (values.value(code).toInt() != 0)
                            on << code;
                    text = on.join(',');
                } else {
                    // Row 7 reads BXP000 and row 39 reads BXP032.
                    text = QString::fromUtf8(values.value(cmdName(r - identity.size())));
                }
                // A switch cell matches neither branch, so its text is worked out but not shown.
                if (QTableWidgetItem *i = t.item(r, c)) {
                    if (i->text() != text)
                        i->setText(text);
                } else if (auto *b = qobject_cast<QPushButton *>(t.cellWidget(r, c))) {
                    if (b->text() != text)
                        b->setText(text);
                }
            }
            // QMap iterates in key order, so columns are filled by ascending key.
            ++c;
        }
    }
}

} // namespace

BENCHMARK(BM_LibraryTableInit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LibraryTableInitBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefreshAllColumns)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RefreshAllColumnsBaseline)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    Catalogue catalogue;
    DeviceFixture device;
    if (!benchsample::openOfflineSample(device, catalogue.dir.path(), "bench_configlibs"))
        return 1;
    // Confirms that the spliced blocks were really read as libraries before anything is timed.
    if (device.command()->journal().configLibCount() != kLibraries) {
        std::fprintf(stderr, "bench_configlibs: %d libraries instead of %d\n",
            device.command()->journal().configLibCount(), kLibraries);
        return 1;
    }
    g_device = &device;
    // The names must match the functions registered above.
    vxbench::Goal init{"BM_LibraryTableInit", "BM_LibraryTableInitBaseline", vxbench::Time, 1.5};
    init.boundMs = 1000;
    vxbench::Goal refresh{"BM_RefreshAllColumns", "BM_RefreshAllColumnsBaseline", vxbench::Time, 2.0};
    refresh.boundMs = 50;
    const int code = vxbench::run(argc, argv, {init, refresh});
    // Cleared while the device still exists. The device is then destroyed before the catalogue,
    // which was declared first.
    g_device = nullptr;
    return code;
}
