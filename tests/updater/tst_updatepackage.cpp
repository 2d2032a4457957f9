// The package checks of the updater, in process: entry names, refused archives, the private
// copy with its digest, the data folder and the single-instance keys.

#include "singleinstanceguard.h"

#include "vxtestregistry.h"

#include <QSharedMemory>

#include <memory>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include "updateinstaller.h"
#include "updatenames.h"
#include "updatepackage.h"
#include "updatepaths.h"
#include "updatetestsupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace UpdateTest;
using VXUpdatePackage::Limits;

// Every case works in its own temporary folder and the class has no fields, so cases cannot see
// each other's files. The _data slots supply the rows for the slot of the same name.
class TestUpdatePackage : public QObject
{
    Q_OBJECT

private:
    // Lists everything below root as sorted relative paths, folders included. Sorting is needed
    // because QDirIterator promises no order, and the hidden and system filters make stray dot
    // files and broken links show up too. An empty list means nothing was written.
    static QStringList treeOf(const QString &root)
    {
        QStringList found;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root).relativeFilePath(it.next());
        found.sort();
        return found;
    }

private slots:
    void entryNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("normalised"); // empty: refused

        QTest::newRow("plain") << "Quorbix/a/b.txt" << "Quorbix/a/b.txt";
        QTest::newRow("folder") << "Quorbix/plugins/" << "Quorbix/plugins";
        QTest::newRow("windows separators") << "Quorbix\\a\\b.txt" << "Quorbix/a/b.txt";
        // A "." component is dropped and the name accepted, whereas the rows with ".." are refused
        // even when they start inside the root folder.
        QTest::newRow("dot component") << "Quorbix/./a" << "Quorbix/a";
        QTest::newRow("parent") << "../evil" << "";
        QTest::newRow("absolute") << "/abs/evil" << "";
        QTest::newRow("absolute backslash") << "\\abs\\evil" << "";
        QTest::newRow("parent inside") << "Quorbix/../../evil" << "";
        QTest::newRow("parent backslash") << "Quorbix\\..\\..\\evil" << "";
        QTest::newRow("drive") << "C:/x" << "";
        QTest::newRow("drive relative") << "c:x" << "";
        // The literal is split because a hex escape takes as many hex digits as follow: "\x01b"
        // would be the single character 0x1b instead of 0x01 and then b.
        QTest::newRow("control character") << QStringLiteral("Quorbix/a\x01" "b") << "";
        QTest::newRow("newline") << "Quorbix/a\nb" << "";
        QTest::newRow("delete character") << QStringLiteral("Quorbix/a\x7f") << "";
        QTest::newRow("only separators") << "//" << "";
        // 8 characters of prefix plus 4097 make 4105, refused under the default limits.
        QTest::newRow("too long") << "Quorbix/" + QString(4097, QLatin1Char('a')) << "";
    }

    void entryNames()
    {
        QFETCH(QString, raw);
        QFETCH(QString, normalised);
        QString why;
        QCOMPARE(VXUpdatePackage::checkName(raw, Limits(), &why), normalised);
        // A reason must be given exactly when the name is refused, so an accepted name leaves it
        // empty.
        QCOMPARE(why.isEmpty(), !normalised.isEmpty());
    }

    void goodArchiveUnpacks()
    {
        QTemporaryDir tmp;
        const QString zipPath = tmp.filePath("good.zip");
        QVERIFY(writeZip(zipPath, {{"Quorbix/", {}},
                                   {"Quorbix/readme.txt", "hello"},
                                   {"Quorbix/bin/tool", "#!/bin/sh\n", exePerms()},
                                   {"notes.txt", "outside the root"}}));
        const QString dest = tmp.filePath("dest");
        QVERIFY(QDir().mkdir(dest));
        int files = 0;
        QString why;
        QVERIFY2(VXUpdatePackage::unpack(zipPath, dest, Limits(), &files, &why), qPrintable(why));
        // Four entries go in, but the folder entry is not counted, which leaves three files. The
        // one outside the root folder counts and does not make the archive fail.
        QCOMPARE(files, 3);
        QCOMPARE(readFile(dest + "/Quorbix/readme.txt"), QByteArray("hello"));
        QVERIFY(QFileInfo(dest + "/Quorbix/bin/tool").isExecutable());
        // unzip agrees with what was written
        QCOMPARE(run("unzip", {"-tqq", zipPath}).exitCode, 0);
    }

    void refusedArchives_data()
    {
        // Selects how refusedArchives builds its archive; the two caps keep their defaults except
        // in the rows that test them.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<qint64>("maxBytes");

        const qint64 n = Limits().maxEntries;
        const qint64 b = Limits().maxBytes;
        QTest::newRow("symlink entry") << "symlink" << n << b;
        QTest::newRow("encrypted entry") << "encrypted" << n << b;
        // The recursive zip holds the folder, a.txt and b.txt: 3 entries against a cap of 2.
        QTest::newRow("entry cap") << "plain" << qint64(2) << b;
        // Each file has 1000 bytes and fits alone; only their sum of 2000 passes the cap of 1500,
        // so the total has to be counted.
        QTest::newRow("byte cap") << "plain" << n << qint64(1500);
        QTest::newRow("truncated") << "truncated" << n << b;
        QTest::newRow("bad crc") << "badcrc" << n << b;
        QTest::newRow("not a zip") << "garbage" << n << b;
        QTest::newRow("duplicate names") << "duplicate" << n << b;
        QTest::newRow("file then child") << "filechild" << n << b;
        QTest::newRow("crafted parent") << "dotdot" << n << b;
    }

    void refusedArchives()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, maxEntries);
        QFETCH(qint64, maxBytes);

        QTemporaryDir tmp;
        const QString src = tmp.filePath("src");
        QVERIFY(writeFile(src + "/Quorbix/a.txt", QByteArray(1000, 'a')));
        QVERIFY(writeFile(src + "/Quorbix/b.txt", QByteArray(1000, 'b')));
        const QString zipPath = tmp.filePath("pkg.zip");

        if (kind == "plain" || kind == "truncated") {
            QCOMPARE(run("zip", {"-qr", zipPath, "Quorbix"}, src).exitCode, 0);
            if (kind == "truncated") {
                QFile f(zipPath);
                QVERIFY(f.open(QIODevice::ReadWrite));
                // The end record of a zip sits at its tail, so halving the file loses it.
                QVERIFY(f.resize(f.size() / 2));
            }
        } else if (kind == "symlink") {
            // The link points to a folder outside the tree, and --symlinks stores the link itself
            // instead of the files behind it.
            QVERIFY(QFile::link(QDir::rootPath() + "etc", src + "/Quorbix/lnk"));
            QCOMPARE(run("zip", {"-qr", "--symlinks", zipPath, "Quorbix"}, src).exitCode, 0);
        } else if (kind == "encrypted") {
            QCOMPARE(run("zip", {"-qr", "-P", "secret", zipPath, "Quorbix"}, src).exitCode, 0);
        } else if (kind == "badcrc") {
            // Stored, so a flipped data byte leaves the stream readable and only the CRC wrong.
            QCOMPARE(run("zip", {"-qr0", zipPath, "Quorbix/a.txt"}, src).exitCode, 0);
            QByteArray bytes = readFile(zipPath);
            // A run of 100 letters occurs only in the stored data, not in the header with the
            // short file name, so the changed byte at offset 10 of that run is certain to be
            // content.
            const int at = bytes.indexOf(QByteArray(100, 'a'));
            QVERIFY(at > 0);
            bytes[at + 10] = 'x';
            QVERIFY(writeFile(zipPath, bytes));
        } else if (kind == "garbage") {
            // Starts with the signature of a real zip entry, so looking at the first bytes alone
            // would not refuse it.
            QVERIFY(writeFile(zipPath, QByteArray("PK\x03\x04 this is no archive")));
        } else if (kind == "duplicate") {
            // Crafted by hand, as the zip tool keeps a single entry for each path.
            QVERIFY(craftZip(zipPath, {file("Quorbix/a.txt", "one"), file("Quorbix/a.txt", "two")}));
        } else if (kind == "filechild") {
            // The first entry makes lnk a file, and the second needs it to be a folder.
            QVERIFY(craftZip(zipPath, {file("Quorbix/lnk", "a file"), file("Quorbix/lnk/x", "child")}));
        } else if (kind == "dotdot") {
            // The harmless entry comes first: the empty destination checked below shows that all
            // names are examined before the first file is written.
            QVERIFY(craftZip(zipPath, {file("Quorbix/ok.txt", "ok"), file("../evil", "evil")}));
        }

        Limits limits;
        limits.maxEntries = maxEntries;
        limits.maxBytes = maxBytes;
        const QString dest = tmp.filePath("dest");
        QVERIFY(QDir().mkdir(dest));
        QString why;
        int files = 0;
        QVERIFY(!VXUpdatePackage::unpack(zipPath, dest, limits, &files, &why));
        QVERIFY(!why.isEmpty());
        // Refused before a byte is written wherever the listing shows the fault.
        if (kind != "badcrc" && kind != "plain")
            QCOMPARE(treeOf(dest), QStringList());
        // This is where "../evil" would land, one level above dest.
        QVERIFY(!QFileInfo::exists(tmp.filePath("evil")));
    }

    void stagingDigestsTheCopy_data()
    {
        QTest::addColumn<QString>("expected"); // "lower", "upper" or a literal
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << "lower" << true;
        QTest::newRow("upper case") << "upper" << true;
        QTest::newRow("empty") << "" << false;
        // A well-formed digest of 32 hex digits that simply belongs to other content.
        QTest::newRow("wrong") << "0123456789abcdef0123456789abcdef" << false;
        QTest::newRow("prefix only") << "prefix" << false;
    }

    void stagingDigestsTheCopy()
    {
        QFETCH(QString, expected);
        QFETCH(bool, accepted);
        QTemporaryDir tmp;
        const QString package = tmp.filePath("pkg.zip");
        QByteArray content;
        // As 31 is odd, i * 31 modulo 256 passes through all 256 byte values before repeating, so
        // zero bytes and line ends are part of the copied data.
        for (int i = 0; i < 200000; ++i)
            content.append(char(i * 31));
        QVERIFY(writeFile(package, content));
        const QString reference = md5sum(package);
        QCOMPARE(reference.size(), 32);
        if (expected == "lower")
            expected = reference;
        else if (expected == "upper")
            expected = reference.toUpper();
        else if (expected == "prefix")
            expected = reference.left(16);

        QTemporaryDir privateDir(tmp.filePath("Update-XXXXXX"));
        QVERIFY(privateDir.isValid());
        // In Qt's permission flags the mask 0x0077 covers the group and other bits, so the folder
        // must be closed to everyone but its owner.
        QCOMPARE(QFileInfo(privateDir.path()).permissions() & 0x0077, QFileDevice::Permissions());
        const QString copy = privateDir.filePath("package.zip");
        QByteArray digest;
        QString why;
        // Staging succeeds whatever digest is expected; the comparison is a separate step on the
        // digest it returns. That digest has to equal md5sum of both the source and the copy.
        QVERIFY2(VXUpdatePackage::stage(package, copy, &digest, &why), qPrintable(why));
        QCOMPARE(QString::fromLatin1(digest), reference);
        QCOMPARE(md5sum(copy), reference);
        QCOMPARE(VXUpdatePackage::digestMatches(digest, expected), accepted);
    }

    void stagingRefusesWhatCannotBeRead()
    {
        QTemporaryDir tmp;
        QByteArray digest;
        QString why;
        // A folder, a missing file and an empty path must each fail, and each gets its own target
        // name so that no attempt meets the leftovers of another.
        QVERIFY(!VXUpdatePackage::stage(tmp.path(), tmp.filePath("a"), &digest, &why));
        QVERIFY(!VXUpdatePackage::stage(tmp.filePath("missing.zip"), tmp.filePath("b"), &digest, &why));
        QVERIFY(!VXUpdatePackage::stage(QString(), tmp.filePath("c"), &digest, &why));
    }

    void dataFolder_data()
    {
        QTest::addColumn<QString>("vxDataPath"); // relative to the temporary folder; "-" unset
        QTest::addColumn<QString>("expected");

        // The product word is appended unless the last component already is that word in any case,
        // as the next two rows show.
        QTest::newRow("plain folder") << "data" << "data/Quorbix";
        QTest::newRow("named after the product") << "Quorbix" << "Quorbix";
        QTest::newRow("product in another case") << "deep/QUORBIX" << "deep/QUORBIX";
        QTest::newRow("unset") << "-" << "xdg/Quorbix";
        // "blocker" is a plain file, so no folder can be made below it and the search falls back
        // to the XDG location.
        QTest::newRow("cannot be made") << "blocker/sub" << "xdg/Quorbix";
    }

    void dataFolder()
    {
        QFETCH(QString, vxDataPath);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("blocker"), "a file, not a folder"));
        const QByteArray oldData = qgetenv("VX_DATA_PATH");
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("xdg")));
        if (vxDataPath == "-")
            qunsetenv("VX_DATA_PATH");
        else
            qputenv("VX_DATA_PATH", QFile::encodeName(tmp.filePath(vxDataPath)));

        const QString found = VXUpdatePaths::findDataPath(VXUpdateNames::kProductWord);

        // The old values are put back before the first check: a failing QCOMPARE returns at once
        // and would leave later cases with paths into this temporary folder.
        qputenv("VX_DATA_PATH", oldData);
        qputenv("XDG_DATA_HOME", oldXdg);
        QCOMPARE(found, tmp.filePath(expected));
        // Only "blocker" existed beforehand, so the lookup itself must have created the folder.
        QVERIFY(QFileInfo(found).isDir());
    }

    void rollbackRestoresOrNamesWhatStays_data()
    {
        QTest::addColumn<bool>("loseBackup");
        QTest::newRow("restored") << false;
        QTest::newRow("backup lost") << true;
    }

    void rollbackRestoresOrNamesWhatStays()
    {
        QFETCH(bool, loseBackup);
        QTemporaryDir tmp;
        const QString inst = tmp.filePath("inst");
        QVERIFY(writeFile(inst + "/a.txt", "old a"));
        // The package has a folder of this name, so installing fails on the conflict, after a.txt
        // has already been replaced.
        QVERIFY(writeFile(inst + "/zz", "a file where the package has a folder"));
        QVERIFY(writeFile(tmp.filePath("src/a.txt"), "new a"));
        QVERIFY(writeFile(tmp.filePath("src/b/c.txt"), "new c"));
        QVERIFY(writeFile(tmp.filePath("src/zz/d.txt"), "new d"));
        const QStringList before = treeOf(inst);

        UpdateInstaller installer(inst, tmp.filePath("backup"));
        // A failed install does not undo itself: a.txt still has the new content until rollback()
        // is called.
        QVERIFY(!installer.install(tmp.filePath("src")));
        QCOMPARE(readFile(inst + "/a.txt"), QByteArray("new a"));
        if (loseBackup)
            QVERIFY(QFile::remove(tmp.filePath("backup/a.txt")));
        QCOMPARE(installer.rollback(), !loseBackup);
        // Without its backup a.txt cannot be restored, so rollback returns false, the file is gone
        // from the tree and leftChanged() names it by full path. In both rows nothing from the
        // package's b folder stays behind.
        QCOMPARE(treeOf(inst), loseBackup ? QStringList{"zz"} : before);
        QCOMPARE(installer.leftChanged(), loseBackup ? QStringList{inst + "/a.txt"} : QStringList());
        if (!loseBackup)
            QCOMPARE(readFile(inst + "/a.txt"), QByteArray("old a"));
    }

    void guardKeys()
    {
        const QString seed = VXUpdateNames::kGuardSeed;
        QCOMPARE(seed.size(), 36);
        for (const char *suffix : {VXUpdateNames::kSharedMemSuffix, VXUpdateNames::kMemLockSuffix}) {
            // Recomputes the key with an outside tool: the SHA-1 of seed plus suffix as 40 hex
            // digits. The sha1sum output goes on with a file name, hence left(40).
            const Run r = run("sha1sum", {}, {}, seed.toUtf8() + suffix);
            QCOMPARE(SingleInstanceGuard::keyFor(seed, suffix), QString::fromLatin1(r.out.left(40)));
        }
    }

    void guardExcludesASecondHolder()
    {
        // A seed of this test's own, so parallel updater runs are never refused by it.
        const QString seed = QStringLiteral("tst_updatepackage-%1").arg(QCoreApplication::applicationPid());
        // On the heap so that it can be destroyed before the third guard tries; destruction is
        // what releases the hold.
        auto *first = new SingleInstanceGuard(seed);
        QVERIFY(first->acquire());
        {
            SingleInstanceGuard second(seed);
            QVERIFY(!second.acquire());
        }
        delete first;
        SingleInstanceGuard third(seed);
        QVERIFY(third.acquire());
    }

    void guardClearsACrashedHolderWhoseKeyFileIsGone()
    {
        // A crashed updater leaves its segment; its key file goes with the folder. A new key
        // file often gets the freed inode, hence the same key, although nobody holds it.
        QTemporaryDir tmp;
        const QByteArray oldTmp = qgetenv("TMPDIR");
        // Has to come before the guard and nativeKey(), since Qt places the key files in the
        // temporary folder named by this variable.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QString seed = QStringLiteral("tst_updatepackage-crashed-%1").arg(QCoreApplication::applicationPid());
        const QByteArray keyFile = QFile::encodeName(
            QSharedMemory(SingleInstanceGuard::keyFor(seed, VXUpdateNames::kSharedMemSuffix)).nativeKey());
        bool collided = false;
        // The file system decides which inode a new file gets, so the wanted reuse may need
        // several attempts.
        for (int attempt = 0; attempt < 50 && !collided; ++attempt) {
            auto guard = std::make_unique<SingleInstanceGuard>(seed); // makes its lock's key file first
            // The shared memory's own lock file is made just before its key file: free one
            // inode for each, lowest first, as a finished holder's folder would.
            const QByteArray lockFile = QFile::encodeName(tmp.path()) + "/spare";
            ::close(::open(lockFile.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600));
            // O_EXCL refuses an existing file, so from the second attempt on this also requires
            // that the previous guard removed its key file when it was destroyed.
            const int fd = ::open(keyFile.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            QVERIFY(fd != -1);
            struct stat before {};
            QCOMPARE(::fstat(fd, &before), 0);
            ::close(fd);
            // The path and the 'Q' id must match what Qt's shared memory uses, or the stale
            // segment would sit under a key the guard never asks for.
            const key_t key = ::ftok(keyFile.constData(), 'Q');
            // The segment is created but never attached, which is the state a crashed holder
            // leaves: it exists with no users.
            const int stale = ::shmget(key, 8, IPC_CREAT | IPC_EXCL | 0600);
            QVERIFY(stale != -1);
            QCOMPARE(::unlink(lockFile.constData()), 0);
            QCOMPARE(::unlink(keyFile.constData()), 0);
            const bool acquired = guard->acquire();
            struct stat after {};
            // ftok takes only the low 16 bits of the inode, so 0x12345 and 0x22345 give the same
            // key on one device. The comparison therefore uses those bits and not the full number.
            collided = ::stat(keyFile.constData(), &after) == 0 && after.st_dev == before.st_dev
                && (after.st_ino & 0xffff) == (before.st_ino & 0xffff);
            // Without a collision the guard never met the stale segment. It is removed by hand,
            // because System V segments outlive the process that made them.
            if (!collided) {
                ::shmctl(stale, IPC_RMID, nullptr);
                continue;
            }
            QVERIFY(acquired);
            {
                SingleInstanceGuard second(seed);
                QVERIFY(!second.acquire()); // a live holder still keeps others out
            }
            guard.reset();
            // Size 0 and no flags only look the key up without creating anything, so -1 means that
            // both the stale segment and the guard's own are gone. The guard has to be reset
            // first.
            QCOMPARE(::shmget(key, 0, 0), -1); // nothing left behind
        }
        qputenv("TMPDIR", oldTmp);
        // Inode reuse cannot be forced, so its absence skips the test instead of failing it.
        if (!collided)
            QSKIP("the file system never gave the key file its freed inode again");
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
VX_TEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_updatepackage.moc"
