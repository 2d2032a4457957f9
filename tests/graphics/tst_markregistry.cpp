/*
 * Checks the registry that turns a type name into a mark object, and then how text marks read
 * their data, choose a font size and paint. The registry is a singleton that cleanup destroys
 * after every case, so each later case starts empty and registers what it needs. What initTestCase
 * registers therefore reaches only the first case, and registeredAtStart has to stay first. The
 * painting cases draw a mark on a black image and count the pixels near its colour.
 */
#include "vxmarkbase.h"
#include "vxmarkcreator.h"

#include <QImage>
#include <QPainter>
#include "vxtestregistry.h"

#include <QtTest>

namespace {

// FirstCircle and SecondCircle add nothing to the base class. Q_OBJECT gives each its own meta
// object, which lets qobject_cast tell which of the two the registry made.
class FirstCircle : public VXMarkBase
{
    Q_OBJECT
public:
    using VXMarkBase::VXMarkBase;
};

class SecondCircle : public VXMarkBase
{
    Q_OBJECT
public:
    using VXMarkBase::VXMarkBase;
};

class StaticMark : public VXMarkBase
{
    Q_OBJECT
public:
    using VXMarkBase::VXMarkBase;
};

// A creator that fails. createMark has to pass the null on without setting a name or state on it.
VXMarkBase *makeNothing(QObject *) { return nullptr; }

// Pixels of the image near the colour (antialiased text is never exactly it).
int inked(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 59. For Qt::green this accepts red and blue below
            // 60 and green above 195, so the black ground never counts, and yellow, with its red
            // of 255, does not pass for green.
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                && std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

// The size sets only the canvas; where the text lands comes from the rectangle the mark was given
// in parse. The fill is needed because a new image holds undefined pixels.
QImage paintMark(VXMarkBase *mark, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    mark->paint(&painter);
    return image;
}

} // namespace

class TestMarkRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VXMarkCreator::instance()->registerCreator("test_static", &vxCreateMark<StaticMark>, &deleteControl);
    }

    void registeredAtStart()
    {
        QVERIFY(VXMarkCreator::instance()->contains("test_static"));
        // No parent is given, so the scoped pointer is the mark's only owner.
        QScopedPointer<VXMarkBase> m(VXMarkCreator::createMark("test_static", "s", -1, nullptr));
        QVERIFY(qobject_cast<StaticMark *>(m.data()));
    }

    // The next call of instance() builds a new, empty registry, which registration relies on when
    // it expects a count of 0.
    void cleanup()
    {
        VXMarksMnt::destroyInstance();
        VXMarkCreator::destroyInstance();
    }

    void registration()
    {
        VXMarkCreator *r = VXMarkCreator::instance();
        QVERIFY(!r->registerCreator(QString(), &vxCreateMark<FirstCircle>, &deleteControl));
        QCOMPARE(r->count(), 0);
        QVERIFY(r->registerCreator("circle", &vxCreateMark<FirstCircle>, &deleteControl));
        // A second registration is accepted and dropped: the first class stays.
        QVERIFY(r->registerCreator("circle", &vxCreateMark<SecondCircle>, nullptr));
        // The second call offered a null deleter, so this shows that the first entry was kept
        // whole, deleter included.
        QVERIFY(r->entry("circle")->deleter == &deleteControl);
        QVERIFY(r->registerCreator("nothing", &makeNothing, &deleteControl));

        QObject parent;
        VXMarkBase *m = VXMarkCreator::createMark("circle", "c7", 1, &parent);
        QVERIFY(qobject_cast<FirstCircle *>(m));
        QCOMPARE(m->objectName(), QString("c7"));
        QCOMPARE(m->state(), 1);
        QCOMPARE(m->parent(), &parent);
        QVERIFY(!m->isValid()); // made, not parsed

        // A null string and an empty one are refused alike, matching registerCreator, which does
        // not accept an empty name either.
        QVERIFY(!VXMarkCreator::createMark(QString(), "x", 0, nullptr));
        QVERIFY(!VXMarkCreator::createMark("", "x", 0, nullptr));
        QVERIFY(!VXMarkCreator::createMark("Circle", "x", 0, nullptr)); // names are case-sensitive
        QVERIFY(!VXMarkCreator::createMark("nothing", "x", 0, nullptr));

        // The registry's deleter destroys a mark through its virtual destructor.
        QPointer<VXMarkBase> guard(m);
        // The mark still has a parent here. Deleting a QObject takes it out of its parent's list
        // of children, so the parent does not delete it a second time at the end of the case.
        r->entry("circle")->deleter(m);
        QVERIFY(guard.isNull());
        deleteControl(nullptr);
    }

    void defaultsAndLifetime()
    {
        VXMarkCreator::registerDefaultMarks();
        QCOMPARE(VXMarkCreator::instance()->names(), QStringList({"string", "text"}));
        QScopedPointer<VXMarkBase> text(VXMarkCreator::createMark("text", "t", -1, nullptr));
        QScopedPointer<VXMarkBase> string(VXMarkCreator::createMark("string", "s", -1, nullptr));
        QCOMPARE(text->metaObject()->className(), "VXMarkText");
        QCOMPARE(string->metaObject()->className(), "VXMarkString");

        // The two marks above are still alive. They do not need the registry that made them and
        // are deleted later by their scoped pointers. The new instance does not bring the default
        // marks back by itself.
        VXMarkCreator::destroyInstance();
        QVERIFY(!VXMarkCreator::instance()->contains("text"));

        VXMarksMnt *mnt = VXMarksMnt::instance();
        QCOMPARE(VXMarksMnt::instance(), mnt);
    }

    // Only text counts, as bytes or as a string, and it has to hold a JSON object or array. A map
    // that is already parsed is not JSON in this sense, and neither is a bare number.
    void isJson_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("json");
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("object bytes") << QVariant(QByteArray("{\"info\":1}")) << true;
        QTest::newRow("array bytes") << QVariant(QByteArray("[1,2]")) << true;
        QTest::newRow("object text") << QVariant(QString("{\"a\":1}")) << true;
        QTest::newRow("plain bytes") << QVariant(QByteArray("abc")) << false;
        QTest::newRow("number") << QVariant(5) << false;
        QTest::newRow("map") << QVariant(QVariantMap{{"info", 1}}) << false;
    }
    void isJson()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, json);
        QCOMPARE(isJsonVariant(data), json);
    }

    // The two types differ on data that is not JSON: "string" shows it as UTF-8 text, "text" shows
    // nothing. With a JSON object both show its "info" value, numbers included, and nothing when
    // that key is absent.
    void textMarks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("text");
        const QVariant abc(QByteArray("abc"));
        const QVariant five(QByteArray("{\"info\":5}"));
        QTest::newRow("string plain") << "string" << abc << "abc";
        QTest::newRow("text plain") << "text" << abc << "";
        QTest::newRow("string utf8") << "string" << QVariant(QByteArray("\xc3\xa4\xe4\xb8\xad")) << QString::fromUtf8("\xc3\xa4\xe4\xb8\xad");
        QTest::newRow("text number info") << "text" << five << "5";
        QTest::newRow("string number info") << "string" << five << "5";
        QTest::newRow("text info") << "text" << QVariant(QByteArray("{\"info\":\"OK 3\"}")) << "OK 3";
        QTest::newRow("string json without info") << "string" << QVariant(QByteArray("{\"x\":1}")) << "";
        QTest::newRow("text array") << "text" << QVariant(QByteArray("[1]")) << "";
        QTest::newRow("string null") << "string" << QVariant() << "";
    }
    void textMarks()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, data);
        QFETCH(QString, text);
        VXMarkCreator::registerDefaultMarks();
        QScopedPointer<VXMarkBase> base(VXMarkCreator::createMark(type, "m", -1, nullptr));
        // The cast works for "string" as well, so the string mark's class derives from VXMarkText.
        auto *mark = qobject_cast<VXMarkText *>(base.data());
        QVERIFY(mark);
        QCOMPARE(mark->sizeHint(), 16);
        QCOMPARE(mark->alignment(), int(Qt::AlignRight | Qt::AlignTop));
        QVERIFY(mark->rect().isNull());
        mark->parse(QRectF(0, 0, 400, 70), data);
        QCOMPARE(mark->text(), text);
        // Parsing alone makes a mark valid, even when the data is null and the text stays empty.
        QVERIFY(mark->isValid());
        QCOMPARE(mark->sizeHint(), 36);
        // The rectangle is drawn in by 10 on each side: 400 x 70 becomes 380 x 50.
        QCOMPARE(mark->rect(), QRectF(10, 10, 380, 50));
        // The sizes expected in these cases fit the inner height divided by 35 and rounded down:
        // 50 gives 1, 1400 gives 40, and 34 gives 0.
        QCOMPARE(mark->pixelSize(), 1);
    }

    void reparseReplaces()
    {
        VXMarkString mark;
        mark.parse(QRectF(0, 0, 400, 400), QByteArray("first"));
        mark.parse(QRectF(100, 100, 200, 54), QByteArray("{\"info\":\"second\"}"));
        QCOMPARE(mark.text(), QString("second"));
        // The new rectangle replaces the old one and is not united with it: (100, 100, 200, 54)
        // drawn in by 10 is (110, 110, 180, 34).
        QCOMPARE(mark.rect(), QRectF(110, 110, 180, 34));
        QCOMPARE(mark.pixelSize(), 0); // under 55 px high: the painter's font stays
        // Data that is not JSON leaves the text of a text mark as it was.
        VXMarkText text;
        text.parse(QRectF(0, 0, 100, 100), QByteArray("{\"info\":\"kept\"}"));
        text.parse(QRectF(0, 0, 100, 100), QByteArray("plain"));
        QCOMPARE(text.text(), QString("kept"));
    }

    void wrapAndColour()
    {
        VXMarkString mark;
        mark.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        mark.parse(QRectF(0, 0, 400, 420), QByteArray("OK"));
        QFont font;
        // Must follow parse, which sets the size; QFont accepts only pixel sizes above 0. The
        // second parse below uses the same rectangle, so the font still fits it.
        font.setPixelSize(mark.pixelSize());
        QCOMPARE(mark.drawFlags(font), int(Qt::AlignLeft | Qt::AlignBottom));
        mark.parse(QRectF(0, 0, 400, 420), QByteArray(QByteArray("wide words ").repeated(20)));
        // The text is now 220 characters long and no longer fits one line of 380 pixels, so the
        // wrap flag joins the alignment. "OK" fitted and got no flag.
        QCOMPARE(mark.drawFlags(font), int(Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap));

        QCOMPARE(VXMarkBase().color(), QColor(Qt::yellow));
        const struct { int state; QColor colour; } rows[] = {{1, Qt::green}, {0, Qt::red}, {-1, Qt::yellow}};
        for (const auto &row : rows) {
            VXMarkString m;
            m.setState(row.state);
            QCOMPARE(m.color(), row.colour);
            m.parse(QRectF(0, 0, 200, 420), QByteArray("NG 12"));
            const QImage image = paintMark(&m, QSize(200, 420));
            QVERIFY2(inked(image, row.colour) > 20, qPrintable(QString::number(row.state)));
            // Top right by default: nothing on the left half's bottom.
            QCOMPARE(inked(image.copy(0, 210, 100, 210), row.colour), 0);
        }
        // A wrapped text reaches further down than one line.
        VXMarkString wide;
        wide.setState(1);
        wide.parse(QRectF(0, 0, 200, 1420), QByteArray(QByteArray("wide words ").repeated(10)));
        QCOMPARE(wide.pixelSize(), 40);
        // At 40 pixels a single line starting at y = 10 ends well above 150. Ink between 150 and
        // 450 can only come from wrapped lines.
        QVERIFY(inked(paintMark(&wide, QSize(200, 1420)).copy(0, 150, 200, 300), Qt::green) > 20);
        // An empty text draws nothing.
        VXMarkString empty;
        empty.setState(1);
        empty.parse(QRectF(0, 0, 200, 420), QByteArray());
        QCOMPARE(inked(paintMark(&empty, QSize(200, 420)), Qt::green), 0);
    }
};

VX_TEST_MAIN(TestMarkRegistry)
#include "tst_markregistry.moc"
