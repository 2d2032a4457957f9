// Local image files for the reader's decoder: the raw pixels of every kind of bitmap a user
// may load, checked against an independent reading of the same files (OpenCV and numpy), and
// a run of twenty files through the view on the fake reader: answers in order, no decoder
// call for what cannot be converted, no thread left behind.
#include "imageviewtest.h"
#include "localimagedecode.h"
#include "resultpanetest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace ivtest;

namespace {
// ImageMagick's worker threads spin against each other on a loaded machine (seconds for a
// picture made in a tenth of one otherwise): every ImageMagick run here, the reference
// reader's included, works on one thread.
void oneMagickThread()
{
    qputenv("MAGICK_THREAD_LIMIT", "1");
}

bool magick(const QStringList &args)
{
    oneMagickThread();
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every picture of a list made at once, one ImageMagick process each.
bool magickAll(const QList<QStringList> &commands)
{
    oneMagickThread();
    std::vector<std::unique_ptr<QProcess>> running;
    for (const QStringList &args : commands) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(QStringLiteral("convert"), args);
    }
    bool ok = true;
    for (auto &p : running)
        ok = p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
    return ok;
}

// The reference reading: the file's pixels as ImageMagick reads them (OpenCV misreads
// run-length palette bitmaps of odd widths), grey by the core's formula, placed on the device
// canvas for 24/32-bit files of another size; or OpenCV's I420 of those pixels for the YUV form.
// One interpreter serves every row: a line "file<TAB>width<TAB>height<TAB>form" in, one line
// {"grey": hex} or {"y": hex, "u": hex, "v": hex} out ({"error": text} when it fails).
QJsonObject reference(const QString &file, QSize device, const QString &form)
{
    static const char *script = R"(
import sys, json, subprocess, numpy
def read(f, dw, dh, form):
    w, h = map(int, subprocess.run(['identify', '-format', '%w %h', f], capture_output=True, check=True).stdout.split())
    rgb = subprocess.run(['convert', f, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    bgr = numpy.frombuffer(rgb, numpy.uint8).reshape(h, w, 3)[:, :, ::-1].copy()
    if form == 'yuv':
        import cv2
        i420 = cv2.cvtColor(bgr, cv2.COLOR_BGR2YUV_I420).tobytes()
        h, w = bgr.shape[:2]
        n = w * h
        return {'y': i420[:n].hex(), 'u': i420[n:n + n // 4].hex(), 'v': i420[n + n // 4:].hex()}
    if form == 'canvas':
        canvas = numpy.zeros((dh, dw, 3), numpy.uint8)
        h, w = bgr.shape[:2]
        x0, y0 = max(0, (dw - w) // 2), max(0, (dh - h) // 2)
        cw, ch = min(w, dw - x0), min(h, dh - y0)
        canvas[y0:y0 + ch, x0:x0 + cw] = bgr[:ch, :cw]
        bgr = canvas
    b, g, r = [bgr[:, :, i].astype(numpy.uint32) for i in range(3)]
    return {'grey': ((77 * r + 151 * g + 28 * b) >> 8).astype(numpy.uint8).tobytes().hex()}
for line in sys.stdin:
    f, dw, dh, form = line.rstrip('\n').split('\t')
    try:
        out = read(f, int(dw), int(dh), form)
    except Exception as e:
        out = {'error': repr(e)}
    print(json.dumps(out), flush=True)
)";
    static QProcess *reader = nullptr;
    if (!reader) {
        oneMagickThread();
        reader = new QProcess;
        reader->start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
        reader->waitForStarted(10000);
        qAddPostRoutine([] {
            reader->closeWriteChannel();
            if (!reader->waitForFinished(5000))
                reader->kill();
            delete reader;
            reader = nullptr;
        });
    }
    reader->write(QStringLiteral("%1\t%2\t%3\t%4\n").arg(file).arg(device.width()).arg(device.height()).arg(form).toUtf8());
    QElapsedTimer t;
    t.start();
    while (!reader->canReadLine() && reader->state() == QProcess::Running && t.elapsed() < 60000)
        reader->waitForReadyRead(100);
    const QJsonObject o = QJsonDocument::fromJson(reader->readLine()).object();
    if (o.isEmpty() || o.contains(QLatin1String("error"))) {
        qWarning() << "reference:" << o.value(QLatin1String("error")).toString() << reader->readAllStandardError();
        return {};
    }
    return o;
}

QByteArray hex(const QJsonObject &o, const char *key) { return QByteArray::fromHex(o.value(QLatin1String(key)).toString().toLatin1()); }

int maxDifference(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int i = 0; i < a.size(); ++i)
        worst = qMax(worst, qAbs(int(quint8(a[i])) - int(quint8(b[i]))));
    return worst;
}

// Threads of this process that Qt started without a name of their own, as the decoding
// workers are; pool threads and named ones of other parts come and go apart from them.
int unnamedQtThreads()
{
    int n = 0;
    const QString tasks = QStringLiteral("/proc/self/task/");
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QThread")
            ++n;
    }
    return n;
}
} // namespace

class TstLocalDecode : public QObject
{
    Q_OBJECT
private slots:
    void conversionMatchesReference_data();
    void conversionMatchesReference();
    void twentyFilesInOrderWithoutLeftThreads();
};

void TstLocalDecode::conversionMatchesReference_data()
{
    QTest::addColumn<QStringList>("make");   // ImageMagick arguments before the output name
    QTest::addColumn<QString>("type");       // output type prefix
    QTest::addColumn<int>("deviceFormat");
    QTest::addColumn<QString>("form");       // "own", "canvas", "yuv" or "none"
    QTest::addColumn<QSize>("rawSize");
    const QSize device(1280, 960);
    // Noise over a gradient: every pixel differs from its neighbours (which is what tells a
    // block mean from a sample), and large pictures are made in a tenth of a second.
    auto sized = [&](const QString &size) {
        return QStringList{"-size", size, "gradient:#204080-#e0c020", "-seed", "7", "-attenuate", "0.5", "+noise",
                           "Random"};
    };
    QTest::newRow("8-bit, 256 colours, own size") << sized("300x200") + QStringList{"-colors", "256", "-type", "Palette"}
                                                  << "BMP3" << 0 << "own" << QSize(300, 200);
    QTest::newRow("4-bit, 12 colours, own size") << sized("301x199") + QStringList{"-colors", "12", "-type", "Palette"}
                                                 << "BMP3" << 0 << "own" << QSize(301, 199);
    QTest::newRow("24-bit, device size") << sized("1280x960") + QStringList{"-type", "TrueColor"} << "BMP3" << 0 << "own"
                                         << device;
    QTest::newRow("24-bit, 1279 wide: canvas") << sized("1279x960") + QStringList{"-type", "TrueColor"} << "BMP3" << 0
                                               << "canvas" << device;
    QTest::newRow("24-bit, smaller: centred") << sized("641x479") + QStringList{"-type", "TrueColor"} << "BMP3" << 0
                                              << "canvas" << device;
    QTest::newRow("24-bit, larger: cut") << sized("1400x1000") + QStringList{"-type", "TrueColor"} << "BMP3" << 0
                                         << "canvas" << device;
    QTest::newRow("32-bit, device size") << sized("1280x960") + QStringList{"-alpha", "on", "-type", "TrueColorAlpha"}
                                         << "BMP" << 0 << "own" << device;
    QTest::newRow("24-bit, YUV device") << sized("1280x960") + QStringList{"-type", "TrueColor"} << "BMP3" << 1 << "yuv"
                                        << device;
    QTest::newRow("JPEG") << sized("320x240") << "JPEG" << 0 << "none" << QSize();
}

void TstLocalDecode::conversionMatchesReference()
{
    QFETCH(QStringList, make);
    QFETCH(QString, type);
    QFETCH(int, deviceFormat);
    QFETCH(QString, form);
    QFETCH(QSize, rawSize);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fixture"));
    QVERIFY(magick(make + QStringList{type + QLatin1Char(':') + file}));
    const QSize device(1280, 960);
    QSize size;
    QImage shown;
    const QByteArray raw = localimage::convertFile(file, device, deviceFormat, size, &shown);
    if (form == QLatin1String("none")) {
        QVERIFY(raw.isEmpty());
        QVERIFY(!size.isValid());
        return;
    }
    QCOMPARE(size, rawSize);
    QCOMPARE(shown.size(), rawSize);
    const QJsonObject want = reference(file, device, form);
    QVERIFY(!want.isEmpty());
    if (form == QLatin1String("yuv")) {
        const int n = rawSize.width() * rawSize.height();
        QCOMPARE(raw.size(), n * 3 / 2);
        QByteArray u, v;
        for (int i = n; i + 1 < raw.size(); i += 2) {
            u.append(raw[i]);
            v.append(raw[i + 1]);
        }
        QVERIFY(maxDifference(raw.left(n), hex(want, "y")) <= 2);
        QVERIFY2(maxDifference(u, hex(want, "u")) <= 2, qPrintable(QString::number(maxDifference(u, hex(want, "u")))));
        QVERIFY2(maxDifference(v, hex(want, "v")) <= 2, qPrintable(QString::number(maxDifference(v, hex(want, "v")))));
        return;
    }
    const QByteArray grey = hex(want, "grey");
    QCOMPARE(raw.size(), grey.size());
    QCOMPARE(maxDifference(raw, grey), 0);
}

// Twenty files picked at once: five palette bitmaps of different sizes between fifteen that
// the decoder cannot take (a JPEG named .bmp, a PNG, a cut bitmap, a file that is gone), so
// the answers' order is checked across both kinds. Each answer names its file in the order given;
// the others fail without reaching the reader; every worker thread has ended afterwards.
void TstLocalDecode::twentyFilesInOrderWithoutLeftThreads()
{
    QTemporaryDir dir;
    QStringList files;
    QList<QStringList> make;
    for (int i = 0; i < 20; ++i) {
        const QString file = dir.filePath(QStringLiteral("pick%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
        const QString size = QStringLiteral("%1x%2").arg(40 + i).arg(30 + i);
        switch (i % 4) {
        case 1: make << QStringList{"-size", size, "plasma:fractal", i % 8 == 1 ? "JPEG:" + file : "PNG:" + file}; break;
        case 2: make << QStringList{"-size", size, "plasma:fractal", "-type", "TrueColor", "BMP3:" + file}; break;
        case 3: break; // gone before it is read
        default:
            make << QStringList{"-size", size, "-seed", QString::number(i), "plasma:fractal", "-colors", "64", "-type",
                                "Palette", "BMP3:" + file};
        }
        files << file;
    }
    QVERIFY(magickAll(make));
    for (int i = 2; i < 20; i += 4) {
        QFile cut(files[i]); // a bitmap cut short
        QVERIFY(cut.open(QIODevice::ReadWrite) && cut.resize(40));
    }
    // The reader's answer for each file: the CRC of the grey bytes the reference reading gives.
    const QJsonValue crcs = rptest::python(QStringLiteral(R"(
import sys, os, json, zlib, subprocess, numpy
out = []
for f in sys.argv[1].split(','):
    if not os.path.exists(f) or open(f, 'rb').read(2) != b'BM':
        out.append('')
        continue
    try:
        w, h = map(int, subprocess.run(['identify', '-format', '%w %h', f], capture_output=True, check=True).stdout.split())
        rgb = subprocess.run(['convert', f, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
        pixels = numpy.frombuffer(rgb, numpy.uint8).reshape(h, w, 3)
    except (subprocess.CalledProcessError, ValueError):
        out.append('')
        continue
    r, g, b = [c.astype(numpy.uint32) for c in pixels.transpose(2, 0, 1)]
    out.append('CRC%08X' % (zlib.crc32(((77 * r + 151 * g + 28 * b) >> 8).astype(numpy.uint8).tobytes()) & 0xFFFFFFFF))
print(json.dumps(out))
)"), files.join(QLatin1Char(',')));
    QCOMPARE(crcs.toArray().size(), 20);

    ViewRig rig;
    QVERIFY(rig.start());
    rig.device.clearFrames();
    const int threadsBefore = unnamedQtThreads();
    QSignalSpy answers(rig.p(), &BCodeImageViewPrivate::decodeResult);
    rig.p()->decodeStart(files);
    QVERIFY2(DeviceFixture::waitFor([&] { return answers.size() >= 20; }, 30000),
             qPrintable(QStringLiteral("%1 of 20 answers").arg(answers.size())));
    QCOMPARE(answers.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const QList<QVariant> a = answers.at(i);
        QCOMPARE(a.at(0).toString(), files.at(i));
        const QString want = crcs.toArray().at(i).toString();
        QCOMPARE(a.at(1).toBool(), !want.isEmpty());
        QVERIFY2(QString::fromLatin1(a.at(2).toByteArray()) == want,
                 qPrintable(QStringLiteral("file %1: %2, want %3").arg(i).arg(QString::fromLatin1(a.at(2).toByteArray()), want)));
    }
    int starts = 0;
    for (const DeviceFrame &f : rig.device.frames())
        starts += f.commands.value(0) == QLatin1String("DECODE.start") ? 1 : 0;
    QCOMPARE(starts, 5);
    QTRY_VERIFY_WITH_TIMEOUT(unnamedQtThreads() <= threadsBefore, 5000);
}

VX_BARCODE_TEST_MAIN(TstLocalDecode)
#include "tst_localdecode.moc"
