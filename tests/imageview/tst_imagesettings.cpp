// The image-get settings dialog on the fake reader: what it offers, how its rows and size
// follow the type and format, what OK stores and refuses, and that the next image uses it.
#include "imageviewtest.h"
#include "vxdeviceimages.h"

#include "comboboxex.h"
#include "getimagesettingdlg.h"
#include "spinboxex.h"

#include <QLineEdit>

using namespace ivtest;

namespace {
// Reads the item data, not the shown texts, so the comparisons check the values behind the entries
// and their order.
QStringList values(QComboBox *c)
{
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v.append(c->itemData(i).toString());
    return v;
}
// A value the list does not offer gives index -1 and clears the selection, so a wrong value shows
// up only in a later check. Picking the entry that is already current emits no change signal.
void pick(QComboBox *c, const QString &value) { c->setCurrentIndex(c->findData(value)); }
QString stored(const char *key) { return VXSettings::instance()->value(QLatin1String(key), "IMGGET", "none").toString(); }

// Opens the dialog with show(), which returns at once, so a test can work its controls and call
// onOk() itself. What is stored at that moment decides the selection, so a test needs a new Dialog
// to see saved values come back.
struct Dialog
{
    explicit Dialog(VXDeviceCommand *cmd) : dlg(cmd) { dlg.init(); dlg.show(); }
    GetImageSettingDlg dlg;
};
} // namespace

// The cases share one VXSettings instance. Those that store a new "cmd" set it back to "0,0,0,0,0"
// at their end, because the next dialog would otherwise start from their choices. A failed check
// returns early and skips that reset, so one failure can bring on others.
class TstImageSettings : public QObject
{
    Q_OBJECT
private slots:
    void offersWhatTheReaderAnnounced();
    void typeAndFormatDriveRowsAndSize();
    void formatTwoWithoutQualities();
    void okStoresAndRefuses();
    void positionSwitch();
    void nextImageUsesTheNewRatio();
};

void TstImageSettings::offersWhatTheReaderAnnounced()
{
    ViewRig rig;
    QVERIFY(rig.start());
    Dialog d(rig.cmd());
    QCOMPARE(d.dlg.resolutionEdit()->text(), QString("1280x960"));
    QVERIFY(!d.dlg.resolutionEdit()->isEnabled());
    QCOMPARE(d.dlg.intervalSpin()->value(), 500);
    // Types 0-3 and, as the reader has IMGBGT, 255; qualities only where a text exists.
    QCOMPARE(values(d.dlg.typeCombo()), (QStringList{"0", "1", "2", "3", "255"}));
    QCOMPARE(values(d.dlg.ratioCombo()), (QStringList{"0", "1"}));
    QCOMPARE(values(d.dlg.formatCombo()), (QStringList{"0", "1", "2"}));
    QCOMPARE(values(d.dlg.qualityCombo()), (QStringList{"10", "30", "50", "70", "90", "100"}));
    QCOMPARE(d.dlg.typeCombo()->itemText(0), QString("Current image"));
    QVERIFY(d.dlg.positionRow()->isHidden()); // IMGLIE 0
    // The height without optional rows; the other cases build on it, with 40 more for each row
    // that appears.
    QCOMPARE(d.dlg.size(), QSize(400, 320));
    // Above the range: the spin box clamps it to its maximum of 60000.
    d.dlg.intervalSpin()->setValue(99999);
    QCOMPARE(d.dlg.intervalSpin()->value(), 60000);
}

void TstImageSettings::typeAndFormatDriveRowsAndSize()
{
    ViewRig rig;
    QVERIFY(rig.start());
    Dialog d(rig.cmd());
    pick(d.dlg.typeCombo(), "3");
    QVERIFY(!d.dlg.preproRow()->isHidden());
    QCOMPARE(d.dlg.height(), 360);
    pick(d.dlg.formatCombo(), "2"); // JPEG with qualities: one more row
    QVERIFY(!d.dlg.qualityRow()->isHidden());
    QCOMPARE(d.dlg.height(), 400);
    // Only the preprocessing row goes. Format 2 is still selected, so the quality row stays: 320 +
    // 40 = 360.
    pick(d.dlg.typeCombo(), "0");
    QVERIFY(d.dlg.preproRow()->isHidden());
    QCOMPARE(d.dlg.height(), 360);

    // Into "255": its own lists, ratio fixed to the first; twice in a row refills once.
    pick(d.dlg.typeCombo(), "255");
    QCOMPARE(d.dlg.typeRefills(), 1);
    QVERIFY(!d.dlg.ratioCombo()->isEnabled());
    QCOMPARE(d.dlg.ratioCombo()->currentIndex(), 0);
    // Emitted by hand, because setting the same index again sends no signal. The refill count must
    // stay at 1.
    emit d.dlg.typeCombo()->currentIndexChanged(d.dlg.typeCombo()->currentIndex());
    QCOMPARE(d.dlg.typeRefills(), 1);
    pick(d.dlg.typeCombo(), "1");
    // Leaving "255" refills once more, while the earlier moves between "3" and "0" did not count.
    QCOMPARE(d.dlg.typeRefills(), 2);
    QVERIFY(d.dlg.ratioCombo()->isEnabled());
}

// The reader's format text ends after the formats and names no qualities. Format 2 can still be
// picked, but its quality row stays hidden and the height stays at 320.
void TstImageSettings::formatTwoWithoutQualities()
{
    ViewRig rig;
    QVERIFY(rig.start({"set IMGGET ^ 0-3T0-1R0-2F"}));
    Dialog d(rig.cmd());
    QCOMPARE(d.dlg.qualityCombo()->count(), 0);
    pick(d.dlg.formatCombo(), "2");
    QVERIFY(d.dlg.qualityRow()->isHidden());
    QCOMPARE(d.dlg.height(), 320);
}

void TstImageSettings::okStoresAndRefuses()
{
    ViewRig rig;
    QVERIFY(rig.start());
    {
        Dialog d(rig.cmd());
        pick(d.dlg.typeCombo(), "3");
        pick(d.dlg.ratioCombo(), "1");
        pick(d.dlg.formatCombo(), "2");
        pick(d.dlg.qualityCombo(), "70");
        d.dlg.intervalSpin()->setValue(250);
        QVERIFY(d.dlg.onOk());
    }
    // The picked type, ratio, format and quality are the first four numbers, in that order.
    QCOMPARE(stored("cmd"), QString("3,1,2,70,0"));
    QCOMPARE(stored("interval"), QString("250"));
    QCOMPARE(stored("ai"), QString("0"));
    QCOMPARE(stored("GLI"), QString("3"));
    // Every logged-in device reloaded its parameters.
    QCOMPARE(rig.cmd()->images().imageParams().strT, QString("3"));
    QCOMPARE(rig.cmd()->images().imageParams().nInterval, 250);
    // Back to the defaults, which also gives the refusal below a known value to compare with.
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
    VXSettings::instance()->setValue("interval", 500, "IMGGET");

    // A reader whose types have no text: nothing to choose, OK refuses and stores nothing.
    ViewRig other;
    // IMGBGT has to go as well, since it would still add type 255 and the list would not be empty.
    QVERIFY(other.start({"set IMGGET ^ 7-9T0-1R0-2F", "set IMGBGT ^ -"}));
    Dialog d(other.cmd());
    QCOMPARE(d.dlg.typeCombo()->count(), 0);
    QVERIFY(!d.dlg.onOk());
    QCOMPARE(stored("cmd"), QString("0,0,0,0,0"));
}

void TstImageSettings::positionSwitch()
{
    ViewRig rig;
    QVERIFY(rig.start({"set IMGLIE ^ 1", "set IMGGLI ^ 1-2T"}));
    {
        Dialog d(rig.cmd());
        QVERIFY(!d.dlg.positionRow()->isHidden());
        QCOMPARE(d.dlg.height(), 360);
        pick(d.dlg.positionCombo(), "1");
        // Position 1 takes its types from IMGGLI, here 1-2, instead of from IMGGET.
        QCOMPARE(values(d.dlg.typeCombo()), (QStringList{"1", "2"}));
        pick(d.dlg.typeCombo(), "2");
        QVERIFY(d.dlg.onOk());
    }
    QCOMPARE(stored("ai"), QString("1"));
    QCOMPARE(stored("GLI"), QString("2"));
    // A new dialog must restore the position along with the type, as the type list depends on it.
    Dialog again(rig.cmd());
    QCOMPARE(again.dlg.positionCombo()->currentData().toString(), QString("1"));
    QCOMPARE(values(again.dlg.typeCombo()), (QStringList{"1", "2"}));
    QCOMPARE(again.dlg.typeCombo()->currentData().toString(), QString("2"));
    VXSettings::instance()->setValue("ai", "0", "IMGGET");
    VXSettings::instance()->setValue("GLI", "0", "IMGGET");
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
}

void TstImageSettings::nextImageUsesTheNewRatio()
{
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8()}));
    {
        Dialog d(rig.cmd());
        pick(d.dlg.ratioCombo(), "1");
        QVERIFY(d.dlg.onOk());
    }
    rig.p()->toolButton("#IDS_GetImage")->click();
    // The fetch runs in the background; read earlier, the pixmap would still be the one from
    // before the click.
    QTRY_VERIFY(rig.p()->isFetchIdle());
    const QImage shown = rig.view->imageWidget()->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(640, 480));
    // 640 shown out of the reader's 1280 pixels gives 0.5, so overlays drawn in reader pixels
    // still fit the smaller picture.
    QCOMPARE(qApp->property("penWidthRate").toDouble(), 0.5);
    VXSettings::instance()->setValue("cmd", "0,0,0,0,0", "IMGGET");
}

VX_BARCODE_TEST_MAIN(TstImageSettings)
#include "tst_imagesettings.moc"
