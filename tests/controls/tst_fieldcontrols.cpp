// The illumination panels and the colour range list: each panel family's code against its
// zones, clicks at the scaled positions of the shipped pictures, the factory's choice, the
// fallback drawing, the "LED" control on the offline readers, and the colour range value
// with its rows and dialog.
#include "readertest.h"

#include "devicefixture.h"
#include "doubleslider.h"
#include "ledpanels.h"
#include "vxcolorrange.h"
#include "vxdeviceconnector.h"
#include "vxledcontrol.h"
#include "vxpropertyinfo.h"

#include "vxtestregistry.h"

#include <QCheckBox>
#include <QLabel>
#include "vxi18nutil.h"
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A panel built as the control builds it, sized to a height like the page does.
template<class T>
struct Panel
{
    // Declared before the constructor body runs, so the panel exists with its defaults when
    // options are handed over. It has no parent and dies with the helper.
    T panel;
    // An empty limit leaves both lists empty, so the panel is given no permitted codes. The
    // default panel then ignores clicks, while the ten-zone and two-colour panels below still
    // react to them.
    explicit Panel(const QString &limit = QString(), int height = 260)
    {
        QVariantList options;
        QStringList permitted;
        if (!limit.isEmpty()) {
            parseStringList(limit, &options);
            parseRangeList(limit, &permitted);
        }
        // The order matters. initPanel creates the zones and settles the picture size,
        // widthForHeight needs that size, and updateZoneRects must come after resize because
        // clicks are tested in widget coordinates.
        panel.setOptions(options, permitted);
        panel.initPanel();
        panel.resize(panel.widthForHeight(height), height);
        panel.show();
        panel.updateZoneRects();
    }
    // The widget point of a point of the picture.
    QPoint at(int x, int y) const
    {
        // Multiplies before it divides, as this is integer arithmetic. For y = 110 in a picture
        // 551 high on a panel 260 high, 110 * 260 / 551 gives 51, while dividing first would give
        // 0. The result is cut down, so test points should lie well inside a zone, not on its
        // edge.
        return QPoint(x * panel.width() / panel.imageSize().width(), y * panel.height() / panel.imageSize().height());
    }
    void click(int x, int y) { QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, at(x, y)); }
    // One character per zone with zone 0 on the left, so "1100" means that zones 0 and 1 shine.
    // Colour does not show here; only ledValue tells red from blue.
    QString lit() const
    {
        QString s;
        for (int i = 0; i < panel.zoneCountValue(); ++i)
            s += panel.isZoneOn(i) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

// Takes the first argument of each recorded signal in the order sent. A spy keeps collecting until
// it is cleared, so a test that wants only the latest codes has to call clear() first.
QList<int> codes(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.first().toInt();
    return out;
}

// A four-zone panel whose pictures are not there.
class MissingPicturePanel : public LedTavrent730_0Panel
{
public:
    void initPanel() override
    {
        // In picture coordinates, as the rest of the zones are: 0 upper left, 1 upper right, 2
        // lower left, 3 lower right. Static storage lets the array outlive the call it is passed
        // to.
        static const QRect zones[4] = {{10, 10, 30, 30}, {60, 10, 30, 30}, {10, 60, 30, 30}, {60, 60, 30, 30}};
        initFourZones(QStringLiteral("led/none0.png"), QStringLiteral("led/none1.png"), 120, zones);
    }
};
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name with
// "_data" fills a table. Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class TestFieldControls : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before all tests. The environment is prepared first, then the
    // control types are registered with the shared registry, from which the ControlFixture tests
    // further down profit.
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    // The base code is (mask - 1) & 15 and setLedValue its inverse for 0-15.
    void baseCode()
    {
        Panel<LedDefaultPanel> p;
        // Goes through all sixteen codes, so setLedValue and ledValue are proved to be inverses
        // and not just to agree on a few samples.
        for (int code = 0; code < 16; ++code) {
            p.panel.setLedValue(code);
            QCOMPARE(p.panel.ledValue(), code);
        }
        // Zone 0 is the lowest bit of the mask. Zones 0 and 1 give mask 3 and code 2, zone 3 alone
        // gives mask 8 and code 7, and all dark gives (0 - 1) & 15 = 15.
        const struct
        {
            bool z[4];
            int code;
        } rows[] = {{{1, 0, 0, 0}, 0}, {{1, 1, 0, 0}, 2}, {{0, 0, 0, 1}, 7}, {{1, 1, 1, 1}, 14}, {{0, 0, 0, 0}, 15}};
        for (const auto &r : rows) {
            p.panel.setZones(r.z[0], r.z[1], r.z[2], r.z[3]);
            QCOMPARE(p.panel.ledValue(), r.code);
        }
        p.panel.setLedValue(15);
        QCOMPARE(p.lit(), QString("0000"));
        p.panel.setLedValue(2);
        // A code outside 0-15 is ignored and not masked: the panel keeps the "1100" that code 2
        // set just before. Masking would have turned 16 into 0 and lit zone 0 alone.
        for (int outside : {16, -1, 1 << 20}) {
            p.panel.setLedValue(outside);
            QCOMPARE(p.lit(), QString("1100"));
        }
    }

    // Clicks are tested against the permitted codes; selectAll(false) keeps zone 0 where
    // "all dark" (15) is not permitted.
    void baseClicksFollowOptions()
    {
        Panel<LedDefaultPanel> p(QStringLiteral("0|2|14"));
        QSignalSpy spy(&p.panel, &LedBasePanel::signal_change);
        p.panel.setLedValue(0);
        p.click(130, 95); // zone 1, upper left
        QCOMPARE(p.lit(), QString("1100"));
        // Zones 0, 1 and 2 would be mask 7, hence code 6. The refused click leaves the zones as
        // they were and sends no signal.
        p.click(360, 95); // zone 2: code 6 is not permitted
        QCOMPARE(p.lit(), QString("1100"));
        // The spy was already listening when setLedValue(0) was called, so the single entry also
        // shows that setting a code from the program is silent.
        QCOMPARE(codes(spy), QList<int>{2});
        p.panel.setLedValue(14);
        spy.clear();
        p.panel.selectAll(false);
        QCOMPARE(p.lit(), QString("1000"));
        QCOMPARE(codes(spy), QList<int>{0});
        spy.clear();
        p.panel.selectAll(true);
        QVERIFY(p.panel.isAllSelected());
        QCOMPARE(codes(spy), QList<int>{14});
        // No options: no click changes anything.
        Panel<LedDefaultPanel> none;
        none.click(130, 95);
        QCOMPARE(none.lit(), QString("0000"));
    }

    // The same picture numbers the right-hand zones the other way round on the bit-mask
    // board, and codes differ.
    void defaultAgainstBitMask()
    {
        Panel<LedDefaultPanel> base(QStringLiteral("0-15"));
        Panel<LedTZK960_3Panel> mask(QStringLiteral("0-15"));
        // All dark has to be set differently on the two panels: through setZones here, since code
        // 0 would light zone 0 on the base panel, and as code 0 on the bit-mask panel.
        base.panel.setZones(false, false, false, false);
        mask.panel.setLedValue(0);
        base.click(360, 95); // upper right
        mask.click(360, 95);
        // The upper right field is zone 2 here, so mask 4 gives code 3. On the other panel it is
        // zone 3, whose bit 8 is the code itself.
        QCOMPARE(base.panel.ledValue(), 3);
        QCOMPARE(mask.panel.ledValue(), 8);
    }

    void bitMaskFamily()
    {
        Panel<LedTavrent730_0Panel> p(QStringLiteral("5"));
        p.panel.setZones(true, false, true, false);
        QCOMPARE(p.panel.ledValue(), 5);
        // This is 127; the bits above the four zones are dropped, in contrast to the base panel,
        // which ignores such a code altogether.
        p.panel.setLedValue(15 | 0x70);
        QCOMPARE(p.lit(), QString("1111"));
        QSignalSpy spy(&p.panel, &LedBasePanel::signal_change);
        p.panel.selectAll(false); // 0 is not permitted: the bit-mask board does not ask
        QCOMPARE(p.panel.ledValue(), 0);
        // The panel is already dark, so this second call must not send another 0.
        p.panel.selectAll(false);
        QCOMPARE(codes(spy), QList<int>{0});
    }

    // Zones 0-7 never shine with the lamps 8 and 9; the second rectangle of an inner field
    // counts; a border pixel is inside; a miss does nothing.
    void tenZones()
    {
        Panel<LedTavrent730_1Panel> p;
        QSignalSpy spy(&p.panel, &LedBasePanel::signal_change);
        p.panel.setLedValue(255);
        QVERIFY(p.panel.isAllSelected());
        // Starting from 255, the first lamp click clears the eight zones and leaves 256. The
        // second adds 512 and makes 768.
        p.click(130, 250); // lamp pair 8
        p.click(360, 420); // lamp pair 9
        // With 768 the eight zones are dark, yet both lamps together count as all selected, just
        // as 255 does.
        QVERIFY(p.panel.isAllSelected());
        // A zone click puts out both lamps, so the code is 8 alone and not 776.
        p.click(70, 300); // left column, zone 3
        QCOMPARE(codes(spy), (QList<int>{256, 768, 8}));
        spy.clear();
        p.click(205, 235); // zone 4's small rectangle
        QCOMPARE(p.panel.ledValue(), 8 | 16);
        // QRect::bottomRight() is the last pixel still inside, at left + width - 1 and top +
        // height - 1. One step further on both axes is therefore outside.
        const QRect r = p.panel.groups().at(0)->groupWidgetRects[0];
        QTest::mouseClick(&p.panel, Qt::LeftButton, Qt::NoModifier, r.bottomRight());
        QCOMPARE(p.panel.ledValue(), 1 | 8 | 16);
        QTest::mouseClick(&p.panel, Qt::LeftButton, Qt::NoModifier, r.bottomRight() + QPoint(1, 1));
        p.click(20, 20); // the housing
        // Two signals for four clicks: zone 4 and the border pixel of zone 0. The two misses sent
        // nothing.
        QCOMPARE(spy.size(), 2);
        p.panel.selectAll(false);
        QCOMPARE(p.panel.ledValue(), 0);
        // selectAll(true) goes for the eight zones even when the lamps are on, so 768 becomes 255
        // and not 1023.
        p.panel.setLedValue(768);
        p.panel.selectAll(true);
        QCOMPARE(p.panel.ledValue(), 255);
        // Shift binds tighter than |, so this is 4096 + 3. Bit 12 belongs to no lamp and is
        // dropped while zones 0 and 1 are taken over.
        p.panel.setLedValue(1 << 12 | 3);
        QCOMPARE(p.panel.ledValue(), 3);
    }

    void twoColours()
    {
        // The codes seen here: the upper pair is 1 in blue and 2 in red, the middle pair 4, the
        // lower pair 8 in blue and 16 in red, and 32 lights zone 3. Upper and lower pair can shine
        // together, but only in one colour.
        Panel<LedVorlixPanel> p;
        QSignalSpy spy(&p.panel, &LedBasePanel::signal_change);
        for (int i = 0; i < 3; ++i)
            p.click(90, 110); // upper pair: red, blue, dark
        QCOMPARE(codes(spy), (QList<int>{2, 1, 0}));
        spy.clear();
        p.panel.setLedValue(8); // lower pair in blue
        // The dark upper pair starts with red (2), and the lit lower pair changes from blue (8) to
        // red (16) with it, which makes 18.
        p.click(90, 110);
        QCOMPARE(codes(spy), QList<int>{18}); // both now red
        p.click(5, 5); // no zone: the code is still told
        QCOMPARE(codes(spy), (QList<int>{18, 18}));
        // The middle pair does not combine with the outer ones: both go dark and 18 becomes 4.
        p.click(70, 220); // middle pair alone
        QCOMPARE(p.panel.ledValue(), 4);
        QCOMPARE(p.lit(), QString("0100"));

        // setLedValue depends on what is lit. With the lower pair red (16), code 1 turns the upper
        // pair blue and recolours the lower one, giving 1 + 8 = 9. From the middle pair (4), code
        // 8 simply replaces it. Bit 64 has no zone and is dropped.
        const struct
        {
            int before, code, after;
            const char *lit;
        } rows[] = {{18, 4, 4, "0100"}, {16, 1, 9, "1010"}, {9, 0, 0, "0000"}, {0, 32, 32, "0001"},
                    {0, 64 | 2, 2, "1000"}, {4, 8, 8, "0010"}};
        // One panel serves all rows, so "before" is itself applied on top of the previous row's
        // result. Keep this in mind when adding or moving rows.
        for (const auto &r : rows) {
            p.panel.setLedValue(r.before);
            p.panel.setLedValue(r.code);
            QCOMPARE(p.panel.ledValue(), r.after);
            QCOMPARE(p.lit(), QString(r.lit));
        }
    }

    void factory_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("selectAll");
        // The index is the type number. The product name used with these rows stays the same, so
        // the class can only follow from the type.
        const char *const byType[] = {"LedTavrent730_0Panel", "LedTavrent730_1Panel", "LedTavrent730_2Panel",
                                      "LedTZK960_3Panel", "LedTZK960_4Panel", "LedTavrent730QMPanel",
                                      "LedTavrent730QMRedPanel", "LedVorlixPanel"};
        // Type 7, the two-colour panel, is the one type here that offers no "select all".
        for (int t = 0; t < 8; ++t)
            QTest::addRow("type %d", t) << "VXS-FR100" << t << byType[t] << (t != 7);
        // Both values lie outside the types 0-7, so the choice falls to words in the product name
        // and, where none is known, to the default panel.
        for (int t : {-1, 9}) {
            QTest::addRow("model words win, %d", t) << "TAVRENT580-XL" << t << "LedTavrent580Panel" << true;
            QTest::addRow("kq, %d", t) << "KQ-RB580M/2" << t << "LedTavrent580Panel" << true;
            QTest::addRow("520, %d", t) << "Tavrent560s" << t << "LedTavrent520Panel" << true;
            QTest::addRow("960, %d", t) << "TAVRENT960" << t << "LedTavrent960Panel" << true;
            QTest::addRow("730 outside, %d", t) << "GP470-B" << t << "LedTavrent730_2Panel" << true;
            QTest::addRow("unknown, %d", t) << "UNKNOW" << t << "LedDefaultPanel" << true;
        }
        // These two rows fix the precedence: a 580 in the name beats even a valid type, while a
        // 730 in the name gives way to one.
        QTest::addRow("model before type 7") << "Tavrent580" << 7 << "LedTavrent580Panel" << true;
        QTest::addRow("730 with a type") << "tavrent730" << 3 << "LedTZK960_3Panel" << true;
    }
    void factory()
    {
        QFETCH(QString, product);
        QFETCH(int, type);
        QFETCH(QString, className);
        QFETCH(bool, selectAll);
        // Starts as the opposite of the expected answer, so the comparison below passes only if
        // createPanel really writes the flag.
        bool offered = !selectAll;
        // The name is handed over in lower case, while the table mixes cases. The returned panel
        // belongs to the caller, here to the scoped pointer.
        QScopedPointer<LedBasePanel> panel(LedBasePanel::createPanel(type, product.toLower(), &offered));
        QVERIFY(panel);
        QCOMPARE(QString(panel->metaObject()->className()), className);
        QCOMPARE(offered, selectAll);
        // The factory does not call initPanel, so a fresh panel has no zones until its owner does.
        QCOMPARE(panel->zoneCountValue(), 0);
    }

    void firstTextOfACodeWins()
    {
        LedDefaultPanel p;
        QVariantList options;
        QVERIFY(parseStringList(QStringLiteral("1:A|1:B|2:C|7:D"), &options));
        // Code 2 has a text but is not permitted, so it is left out. Code 1 appears twice and
        // keeps "A".
        p.setOptions(options, {"1", "7"});
        QCOMPARE(p.optionTable().keys(), (QList<int>{1, 7}));
        QCOMPARE(p.optionTable().value(1), QString("A"));
        // A bare number is not an option entry. The table must also end up empty, which shows that
        // setOptions replaces the earlier entries and does not add to them.
        p.setOptions({QVariant(42)}, {"1"});
        QVERIFY(p.optionTable().isEmpty());
    }

    // The shipped pictures have the sizes the zone rectangles assume.
    void shippedPictures()
    {
        // If a picture is exchanged for one of another size, the zone rectangles no longer fit it.
        // A lit picture need not match its base: Tavrent580Red is 299 high, Tavrent580src 288.
        const struct
        {
            const char *name;
            int w, h;
        } rows[] = {{"TZK960_white0", 500, 331}, {"TZK960_white1", 500, 331}, {"TZK960_red0", 500, 331},
                    {"TZK960_red1", 500, 331}, {"Tavrent520src", 500, 285}, {"Tavrent520Red", 500, 285},
                    {"Tavrent580src", 500, 288}, {"Tavrent580Red", 500, 299}, {"Tavrent730src_1", 500, 693},
                    {"Tavrent730Red_1", 500, 693}, {"Tavrent730src", 500, 685}, {"Tavrent730Red", 500, 685},
                    {"Tavrent730src_2", 500, 693}, {"Tavrent730Red_2", 500, 693}, {"Tavrent730qmsrc", 500, 558},
                    {"Tavrent730qmwhite", 500, 558}, {"Tavrent730qmRed", 500, 558}, {"Tavrent960src", 500, 508},
                    {"Tavrent960Red", 500, 508}, {"Vorlixsrc", 400, 551}, {"VorlixRed", 400, 551},
                    {"VorlixBlue", 400, 551}};
        for (const auto &r : rows) {
            const QImage image(QStringLiteral(":/res/led/%1.png").arg(r.name));
            QVERIFY2(!image.isNull(), r.name);
            QCOMPARE(image.size(), QSize(r.w, r.h));
        }
        // A lit zone shows the lit picture's pixels there and the base picture elsewhere.
        Panel<LedTavrent730_0Panel> p;
        p.panel.setLedValue(1);
        const QImage shot = p.panel.grab().toImage();
        const QImage lit(":/res/led/Tavrent730Red_1.png"), base(":/res/led/Tavrent730src_1.png");
        const QColor led = shot.pixelColor(p.at(140, 120)); // first LED of zone 0
        // Bounds and not an exact colour, because the picture is drawn scaled down and
        // neighbouring pixels may blend.
        QVERIFY2(led.red() > 180 && led.green() < 120, qPrintable(led.name()));
        // Makes sure the two pictures differ at this point; otherwise the colour found above would
        // not prove that the lit one was used.
        QVERIFY(lit.pixelColor(140, 120) != base.pixelColor(140, 120));
        QVERIFY(qAbs(shot.pixelColor(p.at(250, 480)).red() - base.pixelColor(250, 480).red()) < 20);
    }

    void missingPictureFallback()
    {
        MissingPicturePanel p;
        p.initPanel();
        // With no picture to measure, the size falls back to 100 x 100, which is the space the
        // four zone rectangles above are laid out in.
        QCOMPARE(p.imageSize(), QSize(100, 100));
        QCOMPARE(p.widthForHeight(120), 120);
        // Doubles the scale. Zone 0 covers 10 to 39 in the picture, since a QRect's right edge is
        // x + width - 1, and so runs from 20 to 78 here.
        p.resize(200, 200);
        p.setLedValue(1);
        const QImage shot = p.grab().toImage();
        QCOMPARE(shot.pixelColor(100, 2), QColor(240, 240, 240));
        QCOMPARE(shot.pixelColor(50, 50), QColor(255, 0, 0)); // lit zone 0 at (20,20)-(78,78)
        QCOMPARE(shot.pixelColor(150, 50), QColor(240, 240, 240)); // dark zone 1: an outline only
        // Zone 1 starts at x = 60 in the picture, so its outline is at 120 in the widget. The grey
        // value must be clearly darker than the ground's 240.
        QVERIFY(qGray(shot.pixel(120, 40)) < 200); // its left edge
        // The ten-zone board without pictures draws the grey ground alone.
        LedTavrent730_1Panel groups;
        groups.resize(100, 100);
        // initPanel was never called on this panel. drawImages has to answer false before it uses
        // the painter, which is null here.
        QVERIFY(!groups.drawImages(nullptr));
        QCOMPARE(groups.grab().toImage().pixelColor(50, 50), QColor(240, 240, 240));
    }

    // The control on the offline readers: the panel follows "ILLTYP", the value what the
    // panel can show, a repeated code says nothing.
    void ledControl_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("box");
        QTest::newRow("FR100") << "VXSample.xml" << "LedTavrent730_1Panel" << true;
        QTest::newRow("HR20") << "VXS-HR20.xml" << "LedVorlixPanel" << false;
        QTest::newRow("EM10") << "VXS-EM10.xml" << "LedDefaultPanel" << true;
    }
    void ledControl()
    {
        QFETCH(QString, table);
        QFETCH(QString, className);
        QFETCH(bool, box);
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline, QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/") + table));
        QVERIFY(device.resync());
        // The connector must be in place before the control is built, as an LED control without a
        // device builds no widgets (see the next test). Locals are destroyed in reverse order, so
        // the control goes before the seam and the device.
        ConnectorSeam seam(device.connector());
        ControlFixture f(R"(<Item Id="ILLZON" DisplayName="LED" ControlType="LED" StringList="0-1023" Limit="0-1023"/>)");
        QVERIFY(f.built);
        auto *led = f.as<VXLedControl>();
        QCOMPARE(QString(led->ledPanel()->metaObject()->className()), className);
        QCOMPARE(led->selectAllCheckBox() != nullptr, box);
        QCOMPARE(led->widget()->height(), led->ledPanel()->panelHeight());
        QCOMPARE(led->value().toString(), QString());
        led->setValue("18");
        const QString shown = led->value().toString();
        // Compared with the panel and not with 18, because the result depends on the model: the
        // ten-zone panel can show 18 as 2 + 16, whereas the default panel ignores codes above 15.
        QCOMPARE(shown, QString::number(led->ledPanel()->ledValue()));
        QCOMPARE(f.events(), 0);
        led->slot_change(shown.toInt());
        QCOMPARE(f.events(), 0);
        // Picks a code that surely differs from the one shown, so that exactly one event is due.
        led->slot_change(shown.toInt() == 1 ? 2 : 1);
        QCOMPARE(f.events(), 1);
        if (box) {
            led->selectAllCheckBox()->click();
            QVERIFY(led->ledPanel()->isAllSelected());
            QVERIFY(led->selectAllCheckBox()->isChecked());
            // The click on the box has to reach the control's value too, not just light the panel.
            // The code for "all" differs by panel, so it is read back from there.
            QCOMPARE(led->value().toString(), QString::number(led->ledPanel()->ledValue()));
        }
    }

    void ledControlWithoutDevice()
    {
        ControlFixture f(R"(<Item Id="ILLZON" ControlType="LED"/>)");
        QVERIFY(f.control);
        QVERIFY(!f.built);
        QVERIFY(!f.control->widget());
        f.control->setValue("3"); // before the widgets: the label only
        // Without widgets the value is an invalid QVariant, which differs from the empty string a
        // built control returns before it has been set.
        QVERIFY(!f.control->value().isValid());
    }

    // ---- colour ranges ----------------------------------------------------------------

    void colourValues_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("labels");
        // The form is a count, "|", then the ranges separated by ":". Each range has six numbers:
        // lowest and highest H, then S, then V.
        const QString two = "2|0,10,50,255,50,255:170,180,50,255,50,255";
        QTest::newRow("two ranges") << two << two
                                    << QStringList{"H:0-10 S:50-255 V:50-255", "H:170-180 S:50-255 V:50-255"};
        QTest::newRow("empty") << "" << "" << QStringList();
        // Every part keeps its row whatever the count says; a part that is no range
        // travels back as it came.
        QTest::newRow("count only") << "1" << "1|1" << QStringList{"  "};
        // The count is worked out anew from the parts found: "3|a:b" has two parts and goes out as
        // "2|a:b". Parts that are no range show a blank label.
        QTest::newRow("count too high") << "3|a:b" << "2|a:b" << QStringList{"  ", "  "};
        QTest::newRow("one malformed") << "2|x:0,1,2,3,4,5" << "2|x:0,1,2,3,4,5"
                                       << QStringList{"  ", "H:0-1 S:2-3 V:4-5"};
        QTest::newRow("five numbers") << "1|1,2,3,4,5" << "1|1,2,3,4,5" << QStringList{"  "};
        // Numbers are not clamped, neither in the value nor in the label.
        QTest::newRow("out of range kept") << "1|0,999,0,300,5,5" << "1|0,999,0,300,5,5"
                                           << QStringList{"H:0-999 S:0-300 V:5-5"};
    }
    void colourValues()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QStringList, labels);
        ControlFixture f(R"(<Item Id="COLRNG" DisplayName="Colours" ControlType="ColorRange"/>)");
        auto *c = f.as<VXColorRange>();
        QVERIFY(f.built);
        QCOMPARE(c->value().toString(), QString());
        // Puts a row in first, so the next call must replace it; a leftover would show up in both
        // the value and the labels.
        c->setValue("1|1,1,1,1,1,1");
        c->setValue(in);
        // Qt carries out deleteLater only when deferred deletions are processed, and no event loop
        // runs here. This flushes them, so the checks below see the state after any discarded
        // widgets are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(c->value().toString(), out);
        QStringList shown;
        for (ColorRangeItem *row : c->rows())
            shown << row->labelTexts();
        QCOMPARE(shown, labels);
        // What went out reads back the same.
        c->setValue(out);
        QCOMPARE(c->value().toString(), out);
    }

    void colourAddEditDelete()
    {
        ControlFixture f(R"(<Item Id="COLRNG" DisplayName="Colours" ControlType="ColorRange"/>)");
        auto *c = f.as<VXColorRange>();
        const int before = f.events();
        QString dialogTitle;
        // Must be started before the click: the modal dialog keeps click() from returning, and the
        // timer fires inside the dialog's own event loop. A failing QVERIFY in the lambda leaves
        // only the lambda, not the test.
        QTimer::singleShot(50, [&] {
            auto *dlg = qobject_cast<ColorRangeEditDlg *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dialogTitle = dlg->windowTitle();
            QCOMPARE(dlg->sliderLabel(0)->text(), QString("H:[80 - 100]"));
            dlg->okButton()->click();
        });
        c->addButton()->click();
        // Confirming the untouched dialog stores its opening ranges: H 80-100, S 100-150 and V
        // 100-150.
        QCOMPARE(c->value().toString(), QString("1|80,100,100,150,100,150"));
        QCOMPARE(f.events(), before + 1);
        QCOMPARE(dialogTitle, VXI18nUtil::translate("#IDS_ColorRangeSelector"));

        // Cancel adds nothing.
        answerNextDialog(false);
        c->addButton()->click();
        QCOMPARE(c->rows().size(), 1);

        // Handles between whole numbers are cut toward zero.
        QTimer::singleShot(50, [] {
            auto *dlg = qobject_cast<ColorRangeEditDlg *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // 12.9 becomes 12 and 99.5 becomes 99, in the label as well as in the stored value;
            // rounding would give 13 and 100.
            dlg->slider(0)->setValues(12.9, 99.5);
            QCOMPARE(dlg->sliderLabel(0)->text(), QString("H:[12 - 99]"));
            dlg->okButton()->click();
        });
        c->rows().first()->editButton()->click();
        QCOMPARE(c->value().toString(), QString("1|12,99,100,150,100,150"));
        // Add and edit make two events, so the cancelled dialog in between sent none.
        QCOMPARE(f.events(), before + 2);

        c->rows().first()->deleteButton()->click();
        // Once the last row is gone the value is an empty string, not a count of 0.
        QCOMPARE(c->value().toString(), QString());
        QCOMPARE(f.events(), before + 3);
    }
};

VX_TEST_MAIN(TestFieldControls)
#include "tst_fieldcontrols.moc"
