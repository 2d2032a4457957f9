// Packing and uploading 200 MB of incompressible images to the fake training server against
// writing, hashing and POSTing the same bytes once; the image list's operations on 50k
// records against a plain hash of the paths. Peak RSS is printed aside.

#include "benchgoals.h"

#include "fileupload.h"
#include "trainimagelist.h"
#include "trainprojectinfo.h"
#include "vxsettings.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Holds the project with its images, the joined upload file and the settings folder. It stays for
// the whole run, so files made for one benchmark are still there for the next.
QTemporaryDir &tmp()
{
    static QTemporaryDir dir;
    return dir;
}

// Runs the fake server as a child process and learns its address from the first line it prints, so
// no port is fixed here.
struct Server
{
    QProcess proc;
    QString base;
    Server()
    {
        proc.start("python3", {QStringLiteral(VX_SOURCE_DIR "/tests/peers/fake_training_server.py")});
        // Blocks for up to ten seconds until the script has printed something; reading sooner
        // would find no line and leave the address empty.
        proc.waitForReadyRead(10000);
        const QStringList words = QString::fromUtf8(proc.readLine()).trimmed().split(' ');
        base = QStringLiteral("http://") + words.value(2);
        // Nothing here hands the address to FileUpload, so it is put in the settings before an
        // upload starts; the baseline uses base directly.
        VXSettings::instance()->setValue("url", base, "training");
        // The arrival log is not read here.
        proc.setStandardOutputFile(QProcess::nullDevice());
    }
    // Asks the script to end and allows it five seconds. A process still running after that is
    // killed when the QProcess member is destroyed.
    ~Server()
    {
        proc.write("quit\n");
        proc.waitForFinished(5000);
    }
};

// The first call starts the server. Both upload benchmarks make it ahead of their loops, which
// keeps the start-up out of the timing, and the image list benchmarks run without a server.
Server &server()
{
    static Server s;
    return s;
}

// Writes the files on the first call only: 8 files of 25 chunks of 1 MiB make 200 MiB. The
// project's name, type and path are set first because projectDir() is asked for the folder
// afterwards. The files are noise with a .jpg name, not decodable pictures.
QStringList &images()
{
    static QStringList list;
    if (list.isEmpty()) {
        TrainProjectInfo *info = TrainProjectInfo::instance();
        info->setProjectName("bench");
        info->setTrainType("IMAGE_CLASSIFICATION");
        info->setProjectPath(tmp().path());
        QDir().mkpath(info->projectDir() + "img");
        // State of a xorshift generator. It must not be zero, since zero would yield only zeros; a
        // fixed start gives the same bytes in every run.
        quint64 x = 88172645463325252ull;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (int f = 0; f < 8; ++f) {
            const QString path = info->projectDir() + QStringLiteral("img/%1.jpg").arg(f);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            for (int m = 0; m < 25; ++m) {
                // The chunk is filled as 131072 words of 8 bytes, so its uninitialized content is
                // wholly overwritten before each write. x carries on from chunk to chunk and file
                // to file, which keeps the data from repeating and so from compressing.
                auto *w = reinterpret_cast<quint64 *>(chunk.data());
                for (int i = 0; i < chunk.size() / 8; ++i) {
                    x ^= x << 13; x ^= x >> 7; x ^= x << 17;
                    w[i] = x;
                }
                file.write(chunk);
            }
            list << path;
        }
    }
    return list;
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports ru_maxrss in KiB, hence the division. It is the highest value since the
    // process began and never falls, so it also covers what ran before the upload; the server, a
    // child process, is not in it.
    return u.ru_maxrss / 1024;
}

void BM_PackUpload(benchmark::State &state)
{
    server();
    const QStringList files = images();
    for (auto _ : state) {
        FileUpload up(files);
        bool done = false, ok = false;
        // Connected before doUpload() so that a result reported during that call is not missed.
        // The lambda writes to locals of this pass, which is why the pass does not end until done
        // is set.
        QObject::connect(&up, &FileUpload::uploadFinished, [&](bool s, const QString &) { ok = s; done = true; });
        up.doUpload();
        // Keeps delivering events until the signal has arrived; the network replies depend on
        // them.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!ok)
            state.SkipWithError("upload failed");
    }
    std::fprintf(stderr, "peak RSS after upload: %ld MiB\n", peakRssMb());
}

void BM_WriteHashPostOnce(benchmark::State &state)
{
    server();
    const QStringList files = images();
    // One manager for all passes, so a connection the server keeps open can be used again.
    QNetworkAccessManager nam;
    for (auto _ : state) {
        // The same bytes written into one file, hashed, and sent in one request.
        const QString out = tmp().path() + "/once.bin";
        QFile o(out);
        o.open(QIODevice::WriteOnly);
        for (const QString &f : files) {
            QFile in(f);
            in.open(QIODevice::ReadOnly);
            o.write(in.readAll());
        }
        // Closing flushes the buffered bytes, so that the second handle reads the complete file.
        o.close();
        QFile h(out);
        h.open(QIODevice::ReadOnly);
        QCryptographicHash md5(QCryptographicHash::Md5);
        md5.addData(&h);
        const QByteArray sum = md5.result().toHex();
        // Hashing left the device at its end; without going back, the body would be read from
        // there and hold no data.
        h.seek(0);
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"" + sum + "\"");
        // The part does not take over the device, so h has to stay open until the reply has
        // finished, which the local event loop below waits for.
        file.setBodyDevice(&h);
        multi->append(file);
        QHttpPart m;
        m.setRawHeader("Content-Disposition", "form-data; name=\"md5\"");
        m.setBody(sum);
        multi->append(m);
        QHttpPart c;
        c.setRawHeader("Content-Disposition", "form-data; name=\"chunk\"");
        c.setBody("0");
        multi->append(c);
        QNetworkReply *r = nam.post(QNetworkRequest(QUrl(server().base + "/file/upload/dataset")), multi);
        // The multipart must live as long as the request; as a child of the reply it is deleted
        // together with it.
        multi->setParent(r);
        QEventLoop loop;
        // post() only starts the request, and finished arrives through the event loop, so
        // connecting at this point is early enough.
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        r->deleteLater();
    }
}

// Names only; no such files are created. Each folder gets 500 images, making 100 folders: i = 1234
// gives /data/project/folder2/image_1234.png.
QStringList paths50k()
{
    QStringList p;
    for (int i = 0; i < 50000; ++i)
        p << QStringLiteral("/data/project/folder%1/image_%2.png").arg(i / 500).arg(i);
    return p;
}

void fillList()
{
    TrainImageList *list = TrainImageList::instance();
    // The list is one object shared by the whole process, so what an earlier benchmark left in it,
    // selections included, must not add to the 50k records.
    list->clear();
    TrainProjectInfo::instance()->setTrainType("IMAGE_CLASSIFICATION");
    for (const QString &p : paths50k()) {
        TrainImageInfo info;
        info.imageFilePathName = p;
        // The folder without its closing slash: /data/project/folder2 for the image 1234.
        info.imageFilePath = p.left(p.lastIndexOf('/'));
        list->addImage(info);
    }
}

void BM_ImageListUuidOfAll(benchmark::State &state)
{
    fillList();
    const QStringList paths = paths50k();
    for (auto _ : state) {
        int n = 0;
        for (const QString &p : paths)
            n += TrainImageList::instance()->uuidOf(p).size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_HashLookupAll(benchmark::State &state)
{
    // Keys and queries are separate strings, as the list's records and a caller's paths are.
    const QStringList keys = paths50k();
    // A second call rather than a copy of keys: copied QStrings share their buffer, and comparing
    // a string with itself could end at the pointer.
    const QStringList paths = paths50k();
    QHash<QString, int> hash;
    for (int i = 0; i < keys.size(); ++i)
        hash.insert(keys.at(i), i);
    for (auto _ : state) {
        int n = 0;
        // Every path is found, so n reaches 0 + 1 + ... + 49999 = 1249975000, which still fits an
        // int.
        for (const QString &p : paths)
            n += hash.value(p, -1);
        benchmark::DoNotOptimize(n);
    }
}

void BM_ImageListOperation(benchmark::State &state)
{
    fillList();
    TrainImageList *list = TrainImageList::instance();
    const QStringList paths = paths50k();
    // Selects every tenth image, 5000 of the 50000; the last index is 49990.
    for (int i = 0; i < 5000; ++i)
        list->addSelected(paths.at(i * 10));
    for (auto _ : state) {
        // The benchmark's argument picks the operation: 0 labels the selection, 1 syncs the flags,
        // 2 collects the annotated paths.
        switch (state.range(0)) {
        case 0: list->setLabelOfSelected(QStringLiteral("cat")); break;
        case 1: list->syncSelectedFlags(); break;
        case 2: benchmark::DoNotOptimize(list->annotatedImagePaths().size()); break;
        }
    }
}

} // namespace

// Two passes are enough for 200 MiB each. Real time is used because much of the work is waiting
// for the disk and for another process, which this thread's CPU time would not show.
BENCHMARK(BM_PackUpload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WriteHashPostOnce)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImageListUuidOfAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashLookupAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageListOperation)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    qputenv("VX_DATA_PATH", (tmp().path() + "/data").toUtf8());
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    goals.push_back(vxbench::Goal{"BM_PackUpload", "BM_WriteHashPostOnce", vxbench::Time, 1.5});
    goals.push_back(vxbench::Goal{"BM_ImageListUuidOfAll", "BM_HashLookupAll", vxbench::Time, 2});
    // A benchmark registered with Arg is reported as name/argument, so each of the three
    // operations needs a goal under its own name, here with a bound of 50 ms.
    for (const char *arg : {"0", "1", "2"}) {
        vxbench::Goal g{std::string("BM_ImageListOperation/") + arg, "", vxbench::Time, 0};
        g.boundMs = 50;
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
