// The exported surface of libaugment.so: exactly the eight C names, and a header that C
// callers compile with the same record layout.
#include "augtest.h"

#include "vxtestregistry.h"

#include <QtCore/QProcess>

#include <cstddef>
#include <set>

// Defined in abi_check.c, which is compiled as C. It fills at most capacity slots but returns the
// full number of values, and C linkage lets the two sides link.
extern "C" size_t augAbiLayoutC(size_t *offsets, size_t capacity);

class TestAugAbi : public QObject
{
    Q_OBJECT

private slots:
    void namesResolve();
    void onlyTheEightAreExported();
    void cLayoutMatchesCpp();
    void fileNameHasNoVersion();
};

// The complete list of permitted exports: one test looks each name up, the other compares the
// whole set.
static const char *const kExports[]
    = { "applyBrightness", "applyContrastRatio", "applyNoise", "applyPerspectiveTransform",
          "applyRotation", "applyTranslation", "imageAugFromFoder", "imageAugmentation" };

void TestAugAbi::namesResolve()
{
    void *handle = ::dlopen(augtest::Library::path().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, ::dlerror());
    for (const char *name : kExports)
        QVERIFY2(::dlsym(handle, name), name);
    QVERIFY(!::dlsym(handle, "augmentPaths"));
    ::dlclose(handle);
}

void TestAugAbi::onlyTheEightAreExported()
{
    QProcess nm;
    // Reads the dynamic symbol table and leaves out names the library merely imports.
    nm.start("nm", { "-D", "--defined-only", augtest::Library::path() });
    QVERIFY(nm.waitForFinished(10000));
    QCOMPARE(nm.exitCode(), 0);
    std::set<std::string> names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A symbol line has address, type and name; the empty piece after the last newline has
        // fewer fields and is skipped.
        if (fields.size() >= 3)
            names.insert(fields.last().toStdString());
    }
    const std::set<std::string> expected(std::begin(kExports), std::end(kExports));
    // Comparing sets catches a missing name as well as an extra one.
    QCOMPARE(names, expected);
}

void TestAugAbi::cLayoutMatchesCpp()
{
    size_t c[16] = {};
    // Both lists must hold the same ten values in the same order; a value added on one side has to
    // be added at the same place on the other.
    QCOMPARE(augAbiLayoutC(c, 16), size_t(10));
    const size_t cpp[]
        = { sizeof(AugIntRangeParams), sizeof(AugRangeParams), sizeof(AugNoiseParams),
              sizeof(AugConfig), offsetof(AugConfig, taskKind), offsetof(AugConfig, noiseEnabled),
              offsetof(AugConfig, translation), offsetof(AugConfig, brightness),
              offsetof(AugConfig, noise), offsetof(AugRangeParams, count) };
    for (size_t i = 0; i < 10; ++i)
        QCOMPARE(c[i], cpp[i]);
    // Index 3 is sizeof(AugConfig). The fixed number also catches a change that alters the C and
    // C++ layouts alike.
    QCOMPARE(c[3], size_t(152));
}

void TestAugAbi::fileNameHasNoVersion()
{
    const QFileInfo info(augtest::Library::path());
    QVERIFY(info.exists());
    // The name must belong to a real file, not to a link to a versioned one.
    QVERIFY(!info.isSymLink());
    QVERIFY(QDir(VX_APP_DIR).entryList({ "libaugment.so.*" }, QDir::Files).isEmpty());
}

VX_TEST_GUILESS_MAIN(TestAugAbi)
#include "tst_augabi.moc"
