// Firmware package readers against packages written by tests/peers/mkpackage.py.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include "vxtestregistry.h"

#include <cstring>
#include <zlib.h>

#include "package.h"
#include "vxdsfirmware.h"

namespace {

struct Made
{
    QString path;
    QJsonObject expect;
    QByteArray bytes;
};

class TestPkgFormats : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;

    // Every package of a table in one run of the generator: Python starts slowly.
    QVector<Made> makeAll(const QVector<QByteArray> &descriptions)
    {
        const QString dir = m_dir.filePath(QString("batch%1").arg(++m_serial));
        QDir().mkpath(dir);
        QFile list(dir + "/list.json");
        list.open(QIODevice::WriteOnly);
        list.write("[" + QList<QByteArray>(descriptions.begin(), descriptions.end()).join(",") + "]");
        list.close();
        QProcess p;
        p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--batch", list.fileName(), dir });
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        QVector<Made> out;
        for (int i = 0; i < descriptions.size(); ++i) {
            Made m;
            m.path = QString("%1/%2.pkg").arg(dir).arg(i);
            m.expect = QJsonDocument::fromJson(lines.value(i)).object();
            QFile f(m.path);
            f.open(QIODevice::ReadOnly);
            m.bytes = f.readAll();
            out.push_back(m);
        }
        return out;
    }

    QVector<Made> m_made;

    Made make(const QByteArray &description, const QString &suffix)
    {
        Made m;
        m.path = m_dir.filePath(QString("p%1.%2").arg(++m_serial).arg(suffix));
        QProcess p;
        p.start("python3", { VX_SOURCE_DIR "/tests/peers/mkpackage.py", description, m.path });
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
        m.expect = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QFile f(m.path);
        f.open(QIODevice::ReadOnly);
        m.bytes = f.readAll();
        return m;
    }

    static int readFile(const QString &path, KernelInfo &info)
    {
        int err = -1;
        const int ok = vxds_get_kernel_info(reinterpret_cast<const char16_t *>(path.utf16()),
                                            &info, &err);
        if (ok != (err == 0 ? 1 : 0))
            return 1000 + err; // the result must agree with the code
        return err;
    }

    static void compareBlocks(const KernelBlock *blocks, uint32_t count, const QJsonArray &want)
    {
        QCOMPARE(int(count), want.size());
        for (int i = 0; i < want.size(); ++i) {
            const QJsonArray b = want[i].toArray();
            QCOMPARE(blocks[i].kind, uint32_t(b[0].toInt()));
            QCOMPARE(blocks[i].offset, uint32_t(b[1].toInt()));
            QCOMPARE(blocks[i].length, uint32_t(b[2].toInt()));
            QCOMPARE(blocks[i].number, uint32_t(b[3].toInt()));
        }
    }

    static void compareInfo(const KernelInfo &k, const QJsonObject &e)
    {
        QCOMPARE(k.kind, uint32_t(e["kind"].toInt()));
        QCOMPARE(QString(k.hardwareName), e["hardwareName"].toString());
        QCOMPARE(k.kern_offset, uint32_t(e["kern_offset"].toInt()));
        QCOMPARE(k.kern_length, uint32_t(e["kern_length"].toInt()));
        switch (k.kind) {
        case VXDS_PKG_PAK:
            QCOMPARE(QString(k.u.pak.firmwareVersion), e["version"].toString());
            QCOMPARE(QString(k.u.pak.decoderVersion), e["decoderVersion"].toString());
            QCOMPARE(k.u.pak.file_size, uint32_t(e["file_size"].toInt()));
            compareBlocks(k.u.pak.blocks, k.u.pak.block_count, e["blocks"].toArray());
            break;
        case VXDS_PKG_BIN:
            QCOMPARE(QString(k.u.bin.version), e["version"].toString());
            QCOMPARE(QString(k.u.bin.date), e["date"].toString());
            QCOMPARE(QString(k.u.bin.specialInfo), e["specialInfo"].toString());
            QCOMPARE(QString(k.u.bin.productInfo), e["productInfo"].toString());
            QCOMPARE(k.u.bin.file_size, uint32_t(e["file_size"].toInt()));
            compareBlocks(k.u.bin.blocks, k.u.bin.block_count, e["blocks"].toArray());
            break;
        case VXDS_PKG_NFP:
        case VXDS_PKG_EFP:
            QCOMPARE(QString(k.u.nfp.version), e["version"].toString());
            QCOMPARE(QString(k.u.nfp.date), e["date"].toString());
            QCOMPARE(k.u.nfp.devicetype, uint32_t(e["devicetype"].toInt()));
            QCOMPARE(k.u.nfp.local_blocks, uint32_t(e["local_blocks"].toInt()));
            QCOMPARE(k.u.nfp.extend_blocks, uint32_t(e["extend_blocks"].toInt()));
            if (k.kind == VXDS_PKG_EFP) {
                QCOMPARE(QString(k.u.efp.productMod), e["productMod"].toString());
                QCOMPARE(QString(k.u.efp.CPUMod), e["CPUMod"].toString());
                QCOMPARE(k.u.efp.transfer_mode, uint32_t(e["transfer_mode"].toInt()));
                compareBlocks(k.u.efp.blocks, k.u.efp.local_blocks + k.u.efp.extend_blocks,
                              e["blocks"].toArray());
            } else {
                compareBlocks(k.u.nfp.blocks, k.u.nfp.local_blocks + k.u.nfp.extend_blocks,
                              e["blocks"].toArray());
            }
            break;
        case VXDS_PKG_EFPX: {
            QCOMPARE(QString(k.u.efpx.version), e["version"].toString());
            QCOMPARE(QString(k.u.efpx.date), e["date"].toString());
            QCOMPARE(k.u.efpx.layout, uint32_t(e["layout"].toInt()));
            QCOMPARE(k.u.efpx.devicetype, uint32_t(e["devicetype"].toInt()));
            QCOMPARE(QString(k.u.efpx.productMod), e["productMod"].toString());
            QCOMPARE(QString(k.u.efpx.CPUMod), e["CPUMod"].toString());
            QCOMPARE(k.u.efpx.transfer_mode, uint32_t(e["transfer_mode"].toInt()));
            QCOMPARE(QString(k.u.efpx.lowest), e["lowest"].toString());
            QCOMPARE(QString(k.u.efpx.highest), e["highest"].toString());
            const QJsonArray want = e["entries"].toArray();
            QCOMPARE(int(k.u.efpx.entry_count), want.size());
            for (int i = 0; i < want.size(); ++i) {
                const QJsonObject w = want[i].toObject();
                const KernelEntry &x = k.u.efpx.entries[i];
                QCOMPARE(x.kind, uint32_t(w["kind"].toInt()));
                QCOMPARE(x.offset, uint32_t(w["offset"].toInt()));
                QCOMPARE(x.length, uint32_t(w["length"].toInt()));
                QCOMPARE(x.number, uint32_t(w["number"].toInt()));
                QCOMPARE(QString(x.prefix), w["prefix"].toString());
                QCOMPARE(QString(x.area), w["area"].toString());
                QCOMPARE(QString(x.record), w["record"].toString());
                QCOMPARE(QString::fromLatin1(x.image_class, 4), w["class"].toString());
                QCOMPARE(x.base_system, uint32_t(w["base"].toInt()));
                QCOMPARE(x.area_value, uint32_t(w["area_value"].toInt()));
                QCOMPARE(QString(x.version_first), w["v1"].toString());
                QCOMPARE(QString(x.version_second), w["v2"].toString());
            }
            break;
        }
        default:
            QFAIL("unknown kind");
        }
    }

private slots:
    void readers_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("error");
        struct Row { QByteArray name, description; QString suffix; int error; };
        QVector<Row> rows;
        struct Adder {
            QVector<Row> &rows; QByteArray name;
            Adder &operator<<(const QByteArray &d) { rows.push_back({ name, d, QString(), 0 }); return *this; }
            Adder &operator<<(const char *s) { rows.back().suffix = s; return *this; }
            Adder &operator<<(const QString &s) { rows.back().suffix = s; return *this; }
            Adder &operator<<(int e) { rows.back().error = e; return *this; }
        };
        auto newRow = [&rows](const QByteArray &name) { return Adder { rows, name }; };
        const QByteArray pak = R"("images":[{"code":"boot","size":300},{"code":"kern","size":1500},)"
                               R"({"code":"flah","size":4097}])";
        const QByteArray bin = R"("images":[{"code":"kern","size":2000},{"code":"appl","size":900,"number":4},)"
                               R"({"code":"flah","size":64,"number":9998},{"code":"xxxx","size":10}])";
        const QByteArray nfp = R"("images":[{"code":"kern","size":5000},{"code":"appl","size":77},)"
                               R"({"code":"exfl","size":333,"number":2,"local":false}])";
        const QByteArray efp = R"("numbers":{"transfer_mode":1},"images":[{"code":"kern","size":900},)"
                               R"({"code":"boot","size":50,"local":false}])";
        const QByteArray efpx = R"("texts":{"lowest":"V1.00.00","highest":"V9.99.99"},"images":[)"
                                R"({"code":"kern","name":"skern:3","area":"sys","record":"MAIN","v1":"V1.0"},)"
                                R"({"code":"appl","name":"bappl","class":"B003","base":1,"area_value":17},)"
                                R"({"code":"flah","name":"sflah:9","class":"A002"},)"
                                R"({"code":"flah","name":"sflah:8","skip":1}])";
        const struct { const char *name; QByteArray kind; QByteArray body; const char *suffix; } kinds[] = {
            { "pak", "pak", pak, "pak" },   { "pk2", "pk2", pak, "pk2" },
            { "bin", "bin", bin, "bin" },   { "nfp", "nfp", nfp, "nfp" },
            { "efp", "efp", efp, "efp" },   { "efpx", "efpx", efpx, "efp" },
        };
        for (const auto &k : kinds) {
            const QByteArray head = "{\"kind\":\"" + k.kind + "\",";
            newRow(k.name) << head + k.body + "}" << k.suffix << 0;
            for (const char *c : { "crc", "image_byte", "header_byte", "magic", "truncate", "short" })
                newRow(QByteArray(k.name) + " " + c)
                    << head + k.body + ",\"corrupt\":\"" + c + "\"}" << k.suffix << 9;
        }
        newRow("BIN3 in capitals") << "{\"kind\":\"bin\"," + bin + "}" << "BIN3" << 0;
        newRow("pak2 suffix") << "{\"kind\":\"pak\"," + pak + "}" << "pak2" << 10;
        newRow("efp2 suffix") << "{\"kind\":\"efp\"," + efp + "}" << "efp2" << 10;
        newRow("bin third image empty ends the table")
            << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":20},{"code":"appl","size":30},)"
                          R"({"code":"flah","size":0},{"code":"boot","size":40}]})") << "bin" << 0;
        newRow("bin flagged entry is no block")
            << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":20,"flag":1},{"code":"appl","size":30}]})")
            << "bin" << 0;
        newRow("pak kernel absent with a length")
            << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":100,"present":0},{"code":"flah","size":10}]})")
            << "pak" << 0;
        newRow("nfp only an extension exfl")
            << QByteArray(R"({"kind":"nfp","images":[{"code":"exfl","size":100,"local":false}]})") << "nfp" << 0;
        newRow("nfp extension with a main code")
            << QByteArray(R"({"kind":"nfp","images":[{"code":"kern","size":100,"local":false}]})") << "nfp" << 9;
        newRow("efp mode 2 extension needs exfl")
            << QByteArray(R"({"kind":"efp","numbers":{"transfer_mode":2},"images":[{"code":"kern","size":9},{"code":"boot","size":9,"local":false}]})")
            << "efp" << 9;
        newRow("nfp 17 blocks")
            << QByteArray(R"({"kind":"nfp","numbers":{"local_blocks":16,"extend_blocks":1},"images":[{"code":"kern","size":10}]})")
            << "nfp" << 9;
        newRow("nfp no blocks")
            << QByteArray(R"({"kind":"nfp","numbers":{"local_blocks":0},"images":[{"code":"kern","size":10}]})")
            << "nfp" << 9;
        newRow("nfp unknown code")
            << QByteArray(R"({"kind":"nfp","images":[{"code":"zzzz","size":10}]})") << "nfp" << 9;
        newRow("efpx short name")
            << QByteArray(R"({"kind":"efpx","images":[{"code":"kern","name":"ker"}]})") << "efp" << 9;
        newRow("efpx nothing taken")
            << QByteArray(R"({"kind":"efpx","images":[{"code":"kern","class":"A002"}]})") << "efp" << 9;
        newRow("efpx unknown code is kind 0")
            << QByteArray(R"({"kind":"efpx","images":[{"code":"kern","name":"szzzz:4"}]})") << "efp" << 0;
        // 32-bit image fields that would wrap: offset + length beyond 4 GiB
        newRow("bin offset wraps")
            << QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":20}],"patch":{"-368":"f0ffffff"}})")
            << "bin" << 9;
        newRow("efpx entry count beyond the file")
            << QByteArray(R"({"kind":"efpx","images":[{"code":"kern"}],"patch":{"320":"ffffffff"}})") << "efp" << 9;
        newRow("efpx entry count 0")
            << QByteArray(R"({"kind":"efpx","images":[{"code":"kern"}],"patch":{"320":"00000000"}})") << "efp" << 9;
        newRow("pak size field")
            << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":10}],"patch":{"4":"01000000"}})") << "pak" << 9;
        newRow("no suffix") << QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":10}]})") << "" << 10;
            QVector<QByteArray> descriptions;
        for (const Row &r : rows)
            descriptions.push_back(r.description);
        const int base = m_made.size();
        m_made += makeAll(descriptions);
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].name.constData()) << base + i << rows[i].suffix << rows[i].error;
    }

    void readers()
    {
        QFETCH(int, index);
        QFETCH(QString, suffix);
        QFETCH(int, error);
        const Made &m = m_made[index];
        const QString path = suffix.isEmpty() ? m.path.left(m.path.size() - 4)
                                              : m.path.left(m.path.size() - 3) + suffix;
        QVERIFY(QFile::rename(m.path, path));
        KernelInfo info;
        std::memset(&info, 0xA5, sizeof info);
        QCOMPARE(readFile(path, info), error);
        if (error == 0)
            compareInfo(info, m.expect);
    }

    // The memory form reads the same bytes the same way as the file form.
    void memoryEqualsFile_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("format");
        struct Row { const char *name; QByteArray description; const char *suffix; int format; };
        const QVector<Row> rows = {
        { "pak", QByteArray(R"({"kind":"pak","images":[{"code":"kern","size":100},{"code":"flah","size":7}]})"), "pak", 1 },
        { "bin", QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":100},{"code":"xxxx","size":7}]})"), "bin", 2 },
        { "pk2", QByteArray(R"({"kind":"pk2","images":[{"code":"boot","size":10}]})"), "pk2", 3 },
        { "nfp", QByteArray(R"({"kind":"nfp","images":[{"code":"appl","size":10}]})"), "nfp", 4 },
        { "nfp with trailing bytes", QByteArray(R"({"kind":"nfp","images":[{"code":"appl","size":10}],"patch":{"1034":"00000000"}})"), "nfp", 4 },
        { "bin corrupt", QByteArray(R"({"kind":"bin","images":[{"code":"kern","size":10}],"corrupt":"crc"})"), "bin", 2 },
        };
        QVector<QByteArray> descriptions;
        for (const Row &r : rows)
            descriptions.push_back(r.description);
        const int base = m_made.size();
        m_made += makeAll(descriptions);
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].name) << base + i << QString(rows[i].suffix) << rows[i].format;
    }

    void memoryEqualsFile()
    {
        QFETCH(int, index);
        QFETCH(QString, suffix);
        QFETCH(int, format);
        Made m = m_made[index];
        const QString renamed = m.path.left(m.path.size() - 3) + suffix;
        QVERIFY(QFile::rename(m.path, renamed));
        m.path = renamed;
        KernelInfo a, b;
        const int fileErr = readFile(m.path, a);
        int memErr = -1;
        vxds_get_kernel_data_info(m.bytes.constData(), size_t(m.bytes.size()), format, &b, &memErr);
        QCOMPARE(memErr, fileErr);
        QVERIFY(std::memcmp(&a, &b, sizeof a) == 0);
    }

    void memoryFormats()
    {
        const QByteArray bytes(2000, 'x');
        KernelInfo info;
        int err = -1;
        for (int format : { 0, 5, 6, -1 }) {
            QCOMPARE(vxds_get_kernel_data_info(bytes.constData(), 2000, format, &info, &err), 0);
            QCOMPARE(err, 10);
        }
        QCOMPARE(vxds_get_kernel_data_info(nullptr, 10, 1, &info, &err), 0);
        QCOMPARE(err, 8);
        QCOMPARE(vxds_get_kernel_info(nullptr, &info, &err), 0);
        QCOMPARE(err, 8);
        QCOMPARE(vxds_get_kernel_info(u"/nonexistent/x.bin", &info, &err), 0);
        QCOMPARE(err, 15);
        QCOMPARE(vxds_get_kernel_info(u"/nonexistent/x.bin", nullptr, nullptr), 0);
        const QString empty = m_dir.filePath("empty.bin");
        QFile(empty).open(QIODevice::WriteOnly);
        QCOMPARE(readFile(empty, info), 9);
    }

    void wholeFileBuffer()
    {
        Made m = make(R"({"kind":"bin","images":[{"code":"kern","size":3000}]})", "bin");
        KernelInfo info;
        std::vector<uint8_t> content;
        QCOMPARE(vxds::fw::read_package_file(m.path.toStdString(), &info, &content), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(content.data()), int(content.size())),
                 m.bytes);
    }

    void crcMatchesZlib()
    {
        auto *rng = QRandomGenerator::global();
        for (int round = 0; round < 20; ++round) {
            QByteArray data(int(rng->bounded(1, 300000)), Qt::Uninitialized);
            for (char &c : data)
                c = char(rng->bounded(256));
            const uint32_t want
                = uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
            QCOMPARE(vxds::fw::crc32(0, data.constData(), size_t(data.size())), want);
            // in pieces, with the running value
            uint32_t running = 0;
            for (int at = 0; at < data.size();) {
                const int n = std::min(int(rng->bounded(1, 5000)), data.size() - at);
                running = vxds::fw::crc32(running, data.constData() + at, size_t(n));
                at += n;
            }
            QCOMPARE(running, want);
        }
        QCOMPARE(vxds::fw::crc32(0, "123456789", 9), 0xCBF43926u);
    }
};

} // namespace

VX_TEST_GUILESS_MAIN(TestPkgFormats)
#include "tst_pkgformats.moc"
