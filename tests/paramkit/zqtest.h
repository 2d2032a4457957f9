#pragma once

// Fixture pieces of the parameter kit tests: what an export printed, the caller-owned
// records at the studio's sizes, sample folders and Python's view of a JSON document.
#include "zqkit/zqkit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace zqtest {

// Result code and both standard streams of one call, read back from temporary files.
struct Call
{
    int rc = 0;
    std::string out;
    std::string err;
};

inline std::string drain(FILE *file)
{
    std::string text;
    std::rewind(file);
    int c;
    while ((c = std::fgetc(file)) != EOF)
        text.push_back(char(c));
    std::fclose(file);
    return text;
}

inline Call call(const std::function<int()> &body)
{
    Call result;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    const int keptOut = ::dup(STDOUT_FILENO);
    const int keptErr = ::dup(STDERR_FILENO);
    ::dup2(::fileno(out), STDOUT_FILENO);
    ::dup2(::fileno(err), STDERR_FILENO);
    result.rc = body();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::dup2(keptOut, STDOUT_FILENO);
    ::dup2(keptErr, STDERR_FILENO);
    ::close(keptOut);
    ::close(keptErr);
    result.out = drain(out);
    result.err = drain(err);
    return result;
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline bool exists(const std::string &path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

inline std::string sample(const std::string &lang, const char *file)
{
    return std::string(VX_SOURCE_DIR "/data/models/VXS-VC200/zqkit/") + lang + "/" + file;
}

inline std::string samplesDir()
{
    return VX_SOURCE_DIR "/data/samples/zqkit/";
}

inline std::string testData(const std::string &name)
{
    return std::string(VX_TEST_DATA_DIR "/data/") + name;
}

// Zero-filled text buffers owned by the test, the way the studio allocates them.
class Buffers
{
public:
    char *text(std::size_t size = ZQ_TEXT_CAP)
    {
        m_storage.emplace_back(size, '\0');
        return m_storage.back().data();
    }

private:
    std::vector<std::vector<char>> m_storage;
};

struct FunctionRecord
{
    Buffers buffers;
    std::vector<zqParamInfo> inputs, outputs;
    zqFunctionParamsInfos infos {};

    FunctionRecord()
        : inputs(ZQ_MAX_PARAMS)
        , outputs(ZQ_MAX_PARAMS)
    {
        for (auto *list : { &inputs, &outputs })
            for (zqParamInfo &p : *list)
                p = zqParamInfo { buffers.text(), buffers.text(), buffers.text(), buffers.text(),
                    buffers.text(), buffers.text() };
        infos.input_params = inputs.data();
        infos.output_params = outputs.data();
        for (char **t : texts())
            *t = buffers.text();
    }
    std::vector<char **> texts()
    {
        return { &infos.condition_dep_type, &infos.data_type, &infos.type_int, &infos.type_float,
            &infos.type_char_star, &infos.left_dep_type, &infos.right_dep_type, &infos.logic_type,
            &infos.logic_op, &infos.counter_type, &infos.timer_type, &infos.condition_type };
    }
};

struct PropertyRows
{
    Buffers buffers;
    std::vector<zqPropertyItem> rows;
    int count = 0;

    PropertyRows()
        : rows(ZQ_MAX_PROPS)
    {
        for (zqPropertyItem &i : rows)
            i = zqPropertyItem { buffers.text(), buffers.text(), buffers.text(), 0, buffers.text(),
                buffers.text(), buffers.text(), buffers.text(), buffers.text(), buffers.text(), 0,
                buffers.text(), buffers.text(), buffers.text(), buffers.text(), buffers.text(),
                buffers.text() };
    }
    int fill(const std::string &descriptions, const std::string &functions, const char *entry)
    {
        count = 0;
        return zqGetKTRStudioInfoNloh(
            descriptions.c_str(), functions.c_str(), entry, &count, rows.data());
    }
};

// Python's own dump of a JSON file, members in file order: the reference for our texts.
inline std::string pythonDump(const std::string &path, bool compact = false)
{
    QProcess python;
    python.start("python3",
        { QStringLiteral(VX_TEST_DATA_DIR "/pydump.py"), QString::fromStdString(path),
            compact ? "compact" : "indent" });
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        return "python failed: " + python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace zqtest
