// Vision result marks painted onto real images and sampled: geometry read from element JSON,
// style colours and alpha, fills, verdict colours, and the OK/NG judgment.

#include "vxconfig.h"
#include "vxmarkcircle.h"
#include "vxmarkcreator.h"
#include "vxmarkjudgment.h"
#include "vxmarklines.h"
#include "vxmarkrect.h"
#include <QMutex> // vxsettings.h uses it
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxvisionmarks.h"
#include "vxvisionsettings.h"

#include <QImage>
#include <QPainter>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates a mark and parses the JSON into it as bytes, within a 200 by 200 picture. The caller
// owns the result, which is null for an unknown type. State 1 is the OK verdict; the default -1 is
// used where no verdict matters.
VXMarkBase *parsed(const QString &type, const QByteArray &json, int state = -1)
{
    VXMarkBase *mark = VXMarkCreator::createMark(type, QString(), state, nullptr);
    if (mark)
        mark->parse(QRectF(0, 0, 200, 200), QVariant(json));
    return mark;
}

// On a transparent picture, so that the stored pixel is the mark's colour and alpha.
QImage painted(VXMarkBase *mark, const QColor &background = Qt::transparent)
{
    // This format stores colours without multiplying them by alpha, so half-transparent red reads
    // back as about (255,0,0,128) and not as a darker red.
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(background);
    QPainter p(&image);
    mark->paint(&p);
    return image;
}

// Compares alpha along with the colours. The small tolerance takes up rounding in blending, where
// a channel can come out one step off.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

// Single marks are created by type name, parsed and painted onto an image whose pixels are then
// checked. Marks read colours, border and font size from the shared VXVisionSettings object, so a
// test that changes a setting has to put it back for those that follow.
class TestVisionMarks : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The path has to be in the environment before init(), and the types registered before the
        // first createMark().
        qputenv("VX_DATA_PATH", m_dir.path().toUtf8());
        VXConfig::instance()->init();
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
    }

    void geometryReaders_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("circle") << "circle" << QByteArray(R"({"points":[[50,50]],"radius":20})") << true;
        // A circle takes exactly one centre; a second point makes it invalid instead of being
        // ignored.
        QTest::newRow("circle of two points") << "circle" << QByteArray(R"({"points":[[1,1],[2,2]],"radius":3})") << false;
        QTest::newRow("circle without radius") << "circle" << QByteArray(R"({"points":[[1,1]]})") << false;
        // A radius of the wrong kind is treated like a missing one, not read as zero.
        QTest::newRow("circle radius text") << "circle" << QByteArray(R"({"points":[[1,1]],"radius":"big"})") << false;
        QTest::newRow("line") << "line" << QByteArray(R"({"points":[[1,1],[9,9]]})") << true;
        QTest::newRow("line of one point") << "line" << QByteArray(R"({"points":[[1,1]]})") << false;
        // The points of this type are taken in pairs, and three leave one without a partner.
        QTest::newRow("lines of three") << "lines" << QByteArray(R"({"points":[[1,1],[2,2],[3,3]]})") << false;
        QTest::newRow("point") << "point" << QByteArray(R"({"points":[[4,4]]})") << true;
        // Entries that are not coordinate pairs are dropped. The mark stays valid because [4,4]
        // remains.
        QTest::newRow("points skip bad entries") << "points" << QByteArray(R"({"points":[[4,4],[1],"x"]})") << true;
        QTest::newRow("polygon") << "polygon" << QByteArray(R"({"points":[[1,1],[5,1],[5,5]]})") << true;
        QTest::newRow("polygon no points") << "polygon" << QByteArray(R"({"points":[]})") << false;
        QTest::newRow("rect") << "rect" << QByteArray(R"({"points":[[1,1],[50,50]]})") << true;
        QTest::newRow("text") << "zqkit_text" << QByteArray(R"({"points":[[1,1]],"id":"A"})") << true;
        // Sound JSON in spite of the row's name, but a list where an element object is needed.
        QTest::newRow("not json") << "point" << QByteArray("[[4,4]]") << false;
    }
    void geometryReaders()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QScopedPointer<VXMarkBase> mark(parsed(type, json));
        QVERIFY(mark);
        QCOMPARE(mark->isValid(), valid);
    }

    void linesAndRectLabel()
    {
        QScopedPointer<VXMarkBase> lines(parsed("lines", R"({"points":[[1,1],[2,2],[3,3],[4,4]]})"));
        // Four points make two separate segments, (1,1) to (2,2) and (3,3) to (4,4), not a chain
        // of three.
        QCOMPARE(static_cast<VXMarkLines *>(lines.data())->segments().size(), 2);
        QScopedPointer<VXMarkBase> rect(parsed("rect", R"({"id":"label 7","points":[[10,10],[190,190]]})"));
        QCOMPARE(static_cast<VXMarkRect *>(rect.data())->label(), QString("label 7"));
        // The id is drawn inside, near the top-left corner.
        const QImage image = painted(rect.data());
        // The window starts 5 pixels inside the rect's corner, so it counts the label and not the
        // outline. The threshold is low because the number of inked pixels depends on the font.
        int inked = 0;
        for (int y = 15; y < 60; ++y)
            for (int x = 15; x < 150; ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(inked > 20);
    }

    // A horizontal line from (10,100) to (190,100), sampled on the line, away from its label.
    void styleColours_data()
    {
        QTest::addColumn<QByteArray>("style");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("expected");
        // A whole number is taken as alpha on the 0 to 255 scale.
        QTest::newRow("red alpha 128") << QByteArray("{\"color\":\"#ff0000\",\"alpha\":128}") << -1 << QColor(255, 0, 0, 128);
        // A fraction is taken as a share of full opacity: 0.5 * 255 = 127.5, cut to 127.
        QTest::newRow("alpha fraction 0.5") << QByteArray(R"({"color":"red","alpha":0.5})") << -1 << QColor(255, 0, 0, 127);
        QTest::newRow("alpha 300 clamps") << QByteArray(R"({"color":"blue","alpha":300})") << -1 << QColor(0, 0, 255, 255);
        // Negative alpha ends at 0, so the line leaves the transparent background as it was.
        QTest::newRow("alpha -2 is none") << QByteArray(R"({"color":"blue","alpha":-2})") << -1 << QColor(0, 0, 0, 0);
        QTest::newRow("bad colour yellow") << QByteArray(R"({"color":"no-such-colour"})") << -1 << QColor(Qt::yellow);
        QTest::newRow("no style yellow") << QByteArray("{}") << -1 << QColor(Qt::yellow);
        // While verdict colours are switched off, state 1 has no effect and the style's blue
        // stands.
        QTest::newRow("state OK without custom colours") << QByteArray(R"({"color":"blue"})") << 1 << QColor(Qt::blue);
    }
    void styleColours()
    {
        QFETCH(QByteArray, style);
        QFETCH(int, state);
        QFETCH(QColor, expected);
        const QByteArray json = R"({"type":"line","points":[[10,100],[190,100]],"style":)" + style + "}";
        QScopedPointer<VXMarkBase> mark(parsed("line", json, state));
        QVERIFY(mark->isValid());
        const QColor got = painted(mark.data()).pixelColor(120, 100);
        QVERIFY2(near(got, expected), qPrintable(QString("%1 alpha %2").arg(got.name()).arg(got.alpha())));
    }

    void filledAndStateColouring()
    {
        const QByteArray square = R"({"type":"polygon","points":[[20,20],[180,20],[180,180],[20,180]],)"
                                  "\"style\":{\"color\":\"#0000ff\",\"filled\":true}}";
        QScopedPointer<VXMarkBase> filled(parsed("polygon", square));
        const QImage image = painted(filled.data());
        // On a filled polygon the style colour goes to the inside, while the outline keeps the
        // yellow used where no colour is given.
        QVERIFY(near(image.pixelColor(100, 100), QColor(0, 0, 255)));
        QVERIFY(near(image.pixelColor(100, 20), QColor(Qt::yellow))); // the outline

        // Verdict colours switched on: state 1 ignores colour, alpha and fill.
        VXVisionSettings::instance()->setCustomColor(true);
        // The settings object is shared by the whole program. The guard resets it also when a
        // failing check returns early, as otherwise later tests would run with verdict colours on.
        auto restore = qScopeGuard([] { VXVisionSettings::instance()->setCustomColor(false); });
        QScopedPointer<VXMarkBase> ok(parsed("polygon", square, 1));
        const QImage verdict = painted(ok.data());
        QVERIFY(near(verdict.pixelColor(100, 20), QColor(0, 255, 0)));
        // The centre stays transparent, so the verdict drops the fill and does not just recolour
        // it.
        QCOMPARE(qAlpha(verdict.pixel(100, 100)), 0);
    }

    // Zoomed out to fit a 5 MP picture the badge and a label's text stay readable on the
    // screen (image size times the view scale); at 1:1 and zoomed in they are as designed,
    // in image pixels.
    void badgeAndLabelsKeepTheirScreenSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("5 MP fit") << 0.35;
        QTest::newRow("5 MP in a small view") << 0.15;
        QTest::newRow("actual size") << 1.0;
        QTest::newRow("zoomed in") << 2.0;
    }

    void badgeAndLabelsKeepTheirScreenSize()
    {
        QFETCH(double, scale);
        // 2448 * 2048 is about 5 million pixels.
        const QRectF picture(0, 0, 2448, 2048);
        QScopedPointer<VXMarkBase> verdict(VXMarkCreator::createMark("judgment", QString(), -1, nullptr));
        verdict->parse(picture, QVariant(QByteArray("0")));
        verdict->setViewScale(scale);
        const QRectF badge = static_cast<VXMarkJudgment *>(verdict.data())->badgeRect();
        // The badge is 180 image pixels wide until that falls below the minimum on screen. At
        // scale 0.35 the plain width would be 63 screen pixels, at 0.15 only 27.
        const double badgeOnScreen = std::max(180.0 * scale, VXMarkJudgment::kMinScreenWidth);
        QCOMPARE(qRound(badge.width() * scale), qRound(badgeOnScreen));
        // The height follows the width at 150 to 180, so an enlarged badge keeps its shape.
        QCOMPARE(qRound(badge.height() * scale), qRound(badgeOnScreen * 150 / 180));
        // A label: the height of its painted text, in screen pixels, is the same at every zoom.
        QScopedPointer<VXMarkBase> label(VXMarkCreator::createMark("zqkit_text", QString(), -1, nullptr));
        QVERIFY(label);
        label->parse(picture, QVariant(QByteArray(
            "{\"type\":\"zqkit_text\",\"id\":\"EXAMPLE\",\"points\":[[100,1000]],\"style\":{\"color\":\"#ffffff\"}}")));
        QVERIFY(label->isValid());
        label->setViewScale(scale);
        QImage image(2448, 2048, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            label->paint(&p);
        }
        // An empty range to begin with: if nothing is painted, bottom stays below top and the
        // check after the loop fails.
        int top = image.height(), bottom = -1;
        // Finds the first and last row with ink. One pixel is enough for a row, and the alpha
        // limit leaves out the faint edges of smoothed letters.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 90; x < 1200; ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    break;
                }
        QVERIFY(bottom >= top);
        const double onScreen = (bottom - top + 1) * scale;
        // The font size in screen pixels, never below 14. A size of 36 would give 12.6 at scale
        // 0.35 and so be raised to 14, while at 2.0 it would give 72.
        const double font = std::max(VXVisionSettings::instance()->fontSize() * scale, 14.0);
        // Capitals are lower than the full font size, so the painted height is held to a range and
        // not to an exact value.
        QVERIFY2(onScreen >= font * 0.5 && onScreen <= font * 1.2,
                 qPrintable(QStringLiteral("%1 px for a %2 px font").arg(onScreen).arg(font)));
    }

    void judgmentBadgeAndBorder()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        // The checks below rely on the border being on by default; the test switches it off and on
        // again further down.
        QVERIFY(s->showOKNGBorder());
        QScopedPointer<VXMarkBase> ok(parsed("judgment", "1"));
        QScopedPointer<VXMarkBase> ng(parsed("judgment", "2"));
        QVERIFY(static_cast<VXMarkJudgment *>(ok.data())->isOk());
        QVERIFY(!static_cast<VXMarkJudgment *>(ng.data())->isOk());
        const QImage okImage = painted(ok.data(), Qt::black);
        // Frame colour at alpha 162 over black: the badge and the frame round the image.
        QVERIFY(near(okImage.pixelColor(170, 5), QColor(0, 162, 0), 3));
        // Lies to the right of the 180 pixel wide badge and in the bottom row, so only the frame
        // can colour it. The next check, inside the frame at the same x, must find plain black.
        QVERIFY(near(okImage.pixelColor(190, 199), QColor(0, 162, 0), 3));
        QVERIFY(near(okImage.pixelColor(190, 100), QColor(Qt::black)));
        // The badge's green has a lightness of 81 over black, so the limit of 230 counts only the
        // white letters.
        int white = 0;
        for (int y = 30; y < 120; ++y)
            for (int x = 20; x < 160; ++x)
                white += okImage.pixelColor(x, y).lightness() > 230;
        QVERIFY(white > 50); // the "OK"
        QVERIFY(near(painted(ng.data(), Qt::black).pixelColor(170, 5), QColor(162, 0, 0), 3));

        // Border off: nothing; on again later through the settings' signal: it shows.
        s->setShowOKNGBorder(false);
        // The same mark object is painted again without a new parse, so a change of the setting
        // must reach marks that already exist.
        QVERIFY(near(painted(ok.data(), Qt::black).pixelColor(170, 5), QColor(Qt::black)));
        s->setShowOKNGBorder(true);
        QVERIFY(near(painted(ok.data(), Qt::black).pixelColor(170, 5), QColor(0, 162, 0), 3));
        QScopedPointer<VXMarkBase> notBytes(VXMarkCreator::createMark("judgment", "j", -1, nullptr));
        // A judgment takes its verdict from bytes; a value of another type leaves the mark
        // invalid.
        notBytes->parse(QRectF(0, 0, 10, 10), QVariant::fromValue(QPointF(1, 1)));
        QVERIFY(!notBytes->isValid());
    }
};

// Q_OBJECT in a .cpp file needs moc's file included after the class, or the meta object is missing
// when linking.
VX_TEST_MAIN(TestVisionMarks)
#include "tst_visionmarks.moc"
