// The exported surface of libzqKit_ktr_win_x86.so: exactly the ten C names of the version
// script, nothing of the libraries inside, and a header C callers see with the same layout.
#include "zqtest.h"

#include <dlfcn.h>

#include <cstddef>
#include <set>

extern "C" size_t zqAbiLayoutC(size_t *values, size_t capacity);

class TestZqExports : public QObject
{
    Q_OBJECT

private slots:
    void mapAndSymbolsAgree();
    void namesResolve();
    void cLayoutMatchesCpp();
    void fileNameHasNoVersion();
};

static QString libraryPath()
{
    return QStringLiteral(VX_APP_DIR "/libzqKit_ktr_win_x86.so");
}

// The names between "global:" and "local:" of the version script.
static std::set<std::string> mapNames()
{
    std::set<std::string> names;
    QFile map(QStringLiteral(VX_SOURCE_DIR "/paramkit/zqKit_ktr_win_x86.map"));
    if (!map.open(QIODevice::ReadOnly))
        return names;
    bool global = false;
    for (QByteArray line : map.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith("global:"))
            global = true;
        else if (line.startsWith("local:"))
            global = false;
        else if (global && line.endsWith(';'))
            names.insert(line.chopped(1).toStdString());
    }
    return names;
}

void TestZqExports::mapAndSymbolsAgree()
{
    QProcess nm;
    nm.start("nm", { "-D", "--defined-only", libraryPath() });
    QVERIFY(nm.waitForFinished(10000));
    QCOMPARE(nm.exitCode(), 0);
    std::set<std::string> exported;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3)
            exported.insert(fields.last().toStdString());
    }
    const std::set<std::string> listed = mapNames();
    QCOMPARE(listed.size(), size_t(10));
    QCOMPARE(exported, listed);
    for (const std::string &name : exported)
        QVERIFY2(name.find("nlohmann") == std::string::npos && name.find("tinyxml2") == std::string::npos
                && name.rfind("_Z", 0) != 0,
            name.c_str());
}

void TestZqExports::namesResolve()
{
    void *handle = ::dlopen(libraryPath().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, ::dlerror());
    for (const std::string &name : mapNames())
        QVERIFY2(::dlsym(handle, name.c_str()), name.c_str());
    // Internals stay inside.
    QVERIFY(!::dlsym(handle, "_ZN5zqkit7outLineERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"));
    ::dlclose(handle);
}

void TestZqExports::cLayoutMatchesCpp()
{
    size_t c[32] = {};
    const size_t n = zqAbiLayoutC(c, 32);
    const size_t cpp[] = { sizeof(zqParamInfo), sizeof(zqFunctionParamsInfos), sizeof(zqPropertyItem),
        sizeof(zqGlobalOutputConfig), sizeof(zqStudioConvertRequest), sizeof(zqCameraSettings),
        sizeof(zqOutputSettings), sizeof(zqOldOcrConfig), offsetof(zqParamInfo, default_value),
        offsetof(zqFunctionParamsInfos, input_count), offsetof(zqFunctionParamsInfos, output_params),
        offsetof(zqFunctionParamsInfos, output_count),
        offsetof(zqFunctionParamsInfos, condition_dep_type),
        offsetof(zqFunctionParamsInfos, condition_type), offsetof(zqPropertyItem, level),
        offsetof(zqPropertyItem, dispName), offsetof(zqPropertyItem, visible),
        offsetof(zqPropertyItem, limit), offsetof(zqPropertyItem, tips),
        offsetof(zqGlobalOutputConfig, image_saveformat),
        offsetof(zqGlobalOutputConfig, image_savestrategy),
        offsetof(zqGlobalOutputConfig, ID_Group_Output), offsetof(zqOutputSettings, ngResultText),
        offsetof(zqOldOcrConfig, output), offsetof(zqOldOcrConfig, ocrAppPath),
        offsetof(zqOldOcrConfig, solutionXmlPath) };
    QCOMPARE(n, sizeof cpp / sizeof cpp[0]);
    for (size_t i = 0; i < n; ++i)
        QCOMPARE(c[i], cpp[i]);
    // The sizes the studio's bridge allocates by.
    QCOMPARE(c[0], size_t(48));
    QCOMPARE(c[1], size_t(128));
    QCOMPARE(c[2], size_t(136));
    QCOMPARE(c[3], size_t(40));
    QCOMPARE(c[4], size_t(40));
    QCOMPARE(c[7], size_t(160));
}

void TestZqExports::fileNameHasNoVersion()
{
    const QFileInfo info(libraryPath());
    QVERIFY(info.exists());
    QVERIFY(!info.isSymLink());
    QVERIFY(QDir(VX_APP_DIR).entryList({ "libzqKit_ktr_win_x86.so.*" }, QDir::Files).isEmpty());
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqExports)
#include "tst_zqexports.moc"
