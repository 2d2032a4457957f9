#pragma once
// Goals as data. A benchmark program lists its goals in a table and runs through
// vxbench::run instead of RunSpecifiedBenchmarks; every subject row of the JSON written to
// --benchmark_out then carries the counters bench/run.py reads:
//   ratio            subject over baseline, in the measure the goal names
//   goal             the bound on ratio (absent: the ratio is shown, not judged)
//   higher_is_better 1 when ratio must be at least goal, 0 when at most
//   value_ms         the subject's absolute figure, with
//   bound_ms         its absolute bound (value_ms at most bound_ms)
// A goal either names a baseline benchmark of the same program (the ratio is computed here,
// whatever order the two ran in) or reads a ratio the subject measured itself against an
// in-run reference (a link floor, a raw socket round beside each round).
//
// Rounds: with --benchmark_repetitions=N (and no --benchmark_filter) the program runs N
// rounds. In each round a subject and its baseline run one right after the other, in the
// other order in the next round, and the subject's row of that round is set against the
// baseline's run of the same round: a slow stretch of the machine, which can last seconds,
// then falls on both sides of one ratio instead of deciding it. Benchmarks no goal names run
// in the first round only. bench/run.py takes the median of a subject's rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vxbench {

// The measure a ratio or an absolute figure is taken from.
constexpr const char *Time = "time"; // real (or manual) seconds per iteration

struct Goal
{
    std::string subject;  // function name, "/args" appended when the benchmark has arguments
    std::string baseline; // empty: the subject's own counter `measure` is the ratio
    std::string measure = Time; // Time or a counter name
    double goal = 0;            // 0: no bound on the ratio
    bool higherIsBetter = false;
    double boundMs = 0;         // 0: no absolute bound
    std::string valueMs = Time; // Time or a counter in milliseconds
    // Set when one subject has several goals: each becomes a row "<subject>/<row>".
    std::string row;
    // Rounds of this subject and its baseline; 0: the runner's --benchmark_repetitions.
    int rounds = 0;
};

namespace detail {

inline std::string key(const benchmark::BenchmarkReporter::Run &run)
{
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

inline bool measure(const benchmark::BenchmarkReporter::Run &run, const std::string &what, double &out)
{
    if (what == Time) {
        if (run.iterations <= 0)
            return false;
        out = run.real_accumulated_time / double(run.iterations);
        return true;
    }
    const auto it = run.counters.find(what);
    if (it == run.counters.end())
        return false;
    out = it->second.value;
    return true;
}

// Holds every run until the end, so a subject finds its baseline in either order, then hands
// them to the JSON reporter with the goal counters added.
class GoalReporter : public benchmark::BenchmarkReporter
{
public:
    explicit GoalReporter(std::vector<Goal> goals) : m_goals(std::move(goals)) {}

    bool ReportContext(const Context &context) override
    {
        m_json.SetOutputStream(&GetOutputStream());
        m_json.SetErrorStream(&GetErrorStream());
        return m_json.ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        m_groups.push_back({m_round, runs});
        for (const Run &run : runs)
            if (run.error_occurred)
                m_failed.insert(key(run));
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_last[key(run)] = run;
                m_all[key(run)].push_back({m_round, run});
            }
    }
    // The runs reported from now on belong to this round.
    void setRound(int round) { m_round = round; }
    const std::vector<Goal> &goals() const { return m_goals; }
    void Finalize() override
    {
        for (const auto &group : m_groups) {
            std::vector<Run> out;
            for (const Run &run : group.second) {
                out.push_back(run);
                if (run.run_type != Run::RT_Iteration || run.error_occurred)
                    continue;
                for (const Goal &g : m_goals) {
                    if (g.subject != key(run))
                        continue;
                    if (g.row.empty()) {
                        annotate(out.back(), g, group.first);
                    } else {
                        Run extra = run;
                        extra.run_name.function_name += "/" + g.row;
                        annotate(extra, g, group.first);
                        out.push_back(extra);
                    }
                }
            }
            m_json.ReportRuns(out);
        }
        m_json.Finalize();
    }

    // A subject or baseline that did not do its work fails the program: its ratio would
    // compare against nothing.
    const std::set<std::string> &failed() const { return m_failed; }

    // One line per goal for whoever reads the console.
    void printSummary() const
    {
        for (const Goal &g : m_goals) {
            const auto it = m_last.find(g.subject);
            if (it == m_last.end())
                continue;
            Run run = it->second;
            annotate(run, g, -1);
            const auto ratio = run.counters.find("ratio");
            std::printf("goal %s%s%s:", g.subject.c_str(), g.row.empty() ? "" : "/", g.row.c_str());
            if (ratio != run.counters.end())
                std::printf(" ratio %.3f", ratio->second.value);
            if (g.goal > 0)
                std::printf(" (%s %g)", g.higherIsBetter ? ">=" : "<=", g.goal);
            if (g.boundMs > 0)
                std::printf(" value %.3f ms (<= %g ms)", run.counters["value_ms"].value, g.boundMs);
            std::printf("\n");
        }
    }

private:
    // round: the round the subject's run belongs to; its baseline is that round's run when
    // there is one, else the median of all the baseline's runs.
    void annotate(Run &run, const Goal &g, int round) const
    {
        double subject = 0, base = 0;
        if (g.baseline.empty()) {
            if (measure(run, g.measure, subject))
                run.counters["ratio"] = subject;
        } else if ((medianOf(g.baseline, g.measure, round, base) || medianOf(g.baseline, g.measure, -1, base))
                   && measure(run, g.measure, subject) && base != 0) {
            run.counters["ratio"] = subject / base;
        }
        if (g.goal > 0) {
            run.counters["goal"] = g.goal;
            run.counters["higher_is_better"] = g.higherIsBetter ? 1 : 0;
        }
        double value = 0;
        if (g.boundMs > 0 && measure(run, g.valueMs, value)) {
            run.counters["bound_ms"] = g.boundMs;
            run.counters["value_ms"] = g.valueMs == Time ? value * 1000.0 : value;
        }
    }

    // Without rounds a baseline's repetitions ran at other moments than the subject's: their
    // median is the figure that one slow or fast moment does not move. round -1: all runs.
    bool medianOf(const std::string &name, const std::string &what, int round, double &out) const
    {
        const auto it = m_all.find(name);
        if (it == m_all.end())
            return false;
        std::vector<double> values;
        for (const auto &tagged : it->second) {
            double v = 0;
            if ((round < 0 || tagged.first == round) && measure(tagged.second, what, v))
                values.push_back(v);
        }
        if (values.empty())
            return false;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        out = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        return true;
    }

    std::vector<Goal> m_goals;
    int m_round = 0;
    std::vector<std::pair<int, std::vector<Run>>> m_groups;
    std::map<std::string, Run> m_last;
    std::set<std::string> m_failed;
    std::map<std::string, std::vector<std::pair<int, Run>>> m_all;
    benchmark::JSONReporter m_json;
};

// Without a file, the console's runs still feed the goal lines.
class RecordingConsole : public benchmark::ConsoleReporter
{
public:
    explicit RecordingConsole(GoalReporter &sink) : ConsoleReporter(OO_None), m_sink(sink) {}
    // Rounds start the library once per benchmark: the machine is described once.
    bool ReportContext(const Context &context) override
    {
        if (!m_described)
            ConsoleReporter::ReportContext(context);
        m_described = true;
        return true;
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        m_sink.ReportRuns(runs);
    }

private:
    GoalReporter &m_sink;
    bool m_described = false;
};

// A filter that selects the benchmarks of these keys: each key, alone or followed by the
// library's "/iterations:10", "/real_time" and the like.
inline std::string keysPattern(const std::vector<std::string> &keys)
{
    std::string out = "^(";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i)
            out += '|';
        for (char c : keys[i]) {
            if (std::strchr(".^$|()*+?{}[]\\", c))
                out += '\\';
            out += c;
        }
    }
    return out + ")(/|$)";
}

// The benchmarks that goals tie together run as one unit of a round: a subject with its
// baseline, or several subjects with the baseline they share.
struct Unit
{
    std::vector<std::string> keys;
    int rounds = 0;
};

inline std::vector<Unit> unitsOf(const std::vector<Goal> &goals)
{
    std::vector<Unit> units;
    for (const Goal &g : goals) {
        Unit joined;
        joined.keys.push_back(g.subject);
        if (!g.baseline.empty() && g.baseline != g.subject)
            joined.keys.push_back(g.baseline);
        joined.rounds = g.rounds;
        std::vector<Unit> rest;
        for (Unit &u : units) {
            const bool shares = std::any_of(u.keys.begin(), u.keys.end(), [&](const std::string &k) {
                return std::find(joined.keys.begin(), joined.keys.end(), k) != joined.keys.end();
            });
            if (!shares) {
                rest.push_back(std::move(u));
                continue;
            }
            for (const std::string &k : u.keys)
                if (std::find(joined.keys.begin(), joined.keys.end(), k) == joined.keys.end())
                    joined.keys.push_back(k);
            joined.rounds = std::max(joined.rounds, u.rounds);
        }
        rest.push_back(std::move(joined));
        units = std::move(rest);
    }
    return units;
}

// The flags the rounds take over from the library; the rest stay in argv for it.
struct RoundFlags
{
    bool rounds = true; // false: a filter or a listing was asked for, the library runs as asked
    int repetitions = 1;
    std::string out;
};

inline RoundFlags takeRoundFlags(int &argc, char **argv)
{
    RoundFlags flags;
    const auto value = [](const char *arg, const char *name) -> const char * {
        const size_t n = std::strlen(name);
        return std::strncmp(arg, name, n) == 0 ? arg + n : nullptr;
    };
    for (int i = 1; i < argc; ++i)
        if (value(argv[i], "--benchmark_filter=") || value(argv[i], "--benchmark_list_tests")
            || (value(argv[i], "--benchmark_out_format=") && std::strcmp(argv[i], "--benchmark_out_format=json") != 0))
            flags.rounds = false;
    if (!flags.rounds)
        return flags;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (const char *v = value(argv[i], "--benchmark_out="))
            flags.out = v;
        else if (const char *v = value(argv[i], "--benchmark_repetitions="))
            flags.repetitions = std::max(1, std::atoi(v));
        else if (!value(argv[i], "--benchmark_out_format=") && !value(argv[i], "--benchmark_enable_random_interleaving"))
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return flags;
}

// Runs the rounds and writes the JSON to flags.out (when set).
inline void runRounds(const RoundFlags &flags, GoalReporter &file, RecordingConsole &console)
{
    std::vector<Unit> units = unitsOf(file.goals());
    std::vector<std::string> named;
    int rounds = 1;
    for (Unit &u : units) {
        if (u.rounds <= 0)
            u.rounds = flags.repetitions;
        rounds = std::max(rounds, u.rounds);
        named.insert(named.end(), u.keys.begin(), u.keys.end());
    }
    std::mt19937 shuffle{std::random_device{}()};
    for (int round = 0; round < rounds; ++round) {
        file.setRound(round);
        std::vector<const Unit *> order;
        for (const Unit &u : units)
            if (round < u.rounds)
                order.push_back(&u);
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const Unit *u : order) {
            std::vector<std::string> keys = u->keys;
            if (round % 2)
                std::reverse(keys.begin(), keys.end());
            for (const std::string &k : keys)
                benchmark::RunSpecifiedBenchmarks(&console, keysPattern({k}));
        }
        // The benchmarks no goal names are asides: one run shows them.
        if (round == 0)
            benchmark::RunSpecifiedBenchmarks(&console, named.empty() ? std::string(".") : "-" + keysPattern(named));
    }
    if (flags.out.empty())
        return;
    std::ofstream out(flags.out);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", flags.out.c_str());
        return;
    }
    file.SetOutputStream(&out);
    file.SetErrorStream(&std::cerr);
    file.ReportContext(benchmark::BenchmarkReporter::Context());
    file.Finalize();
}

} // namespace detail

// Subject and baseline in turn, each timed in every round and the order swapped from one
// round to the next, so that a slow moment of the machine falls on both sides alike: on a
// shared machine separate runs of the same work differ by a third. Use with UseManualTime():
// the iteration time is the subject's, the counter "ratio" is the subject's time over the
// baseline's, summed over all rounds, and "baseline_ms" the baseline's mean.
template <typename Subject, typename Baseline>
void pairedRounds(benchmark::State &state, Subject &&subject, Baseline &&baseline)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto &fn) {
        const auto start = Clock::now();
        fn();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double subjectS = 0, baselineS = 0;
    bool subjectFirst = true;
    for (auto _ : state) {
        double s = 0, b = 0;
        if (subjectFirst) {
            s = timed(subject);
            b = timed(baseline);
        } else {
            b = timed(baseline);
            s = timed(subject);
        }
        subjectFirst = !subjectFirst;
        subjectS += s;
        baselineS += b;
        state.SetIterationTime(s);
    }
    if (baselineS > 0)
        state.counters["ratio"] = subjectS / baselineS;
    if (state.iterations() > 0)
        state.counters["baseline_ms"] = baselineS * 1e3 / double(state.iterations());
}

// Initialize, run every selected benchmark, write the JSON with goal counters to
// --benchmark_out (when given) and print a line per goal. Returns the program's exit code.
inline int run(int &argc, char **argv, std::vector<Goal> goals)
{
    const detail::RoundFlags flags = detail::takeRoundFlags(argc, argv);
    bool toFile = false;
    for (int i = 1; i < argc; ++i)
        toFile = toFile || std::strncmp(argv[i], "--benchmark_out=", 16) == 0;
    // Flags left over are the runner's for other programs; they are not an error here.
    benchmark::Initialize(&argc, argv);
    detail::GoalReporter file(std::move(goals));
    detail::RecordingConsole console(file);
    if (flags.rounds)
        detail::runRounds(flags, file, console);
    else if (toFile)
        benchmark::RunSpecifiedBenchmarks(nullptr, &file);
    else
        benchmark::RunSpecifiedBenchmarks(&console);
    file.printSummary();
    benchmark::Shutdown();
    for (const std::string &name : file.failed())
        std::fprintf(stderr, "benchmark %s failed: it did not do its work\n", name.c_str());
    return file.failed().empty() ? 0 : 1;
}

} // namespace vxbench
