// Throughput of the command language against a plain memchr pass over the same bytes:
// parsing a large "@*" answer, and cutting a stream of mixed frames as the connector does.
// The allocation counters show the work is per command and per frame, never per byte.
#include "private/vxcommandscanner_p.h"
#include "private/vxframe_p.h"
#include "vxdatastreamparser.h"
#include "vxdatastreamtags.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer brings its own malloc family, so the counting versions are left out and
// allocs_per_KB reads 0 in such a build.
#define VX_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call if it
// stood in the same condition.
#define VX_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VX_COUNT_ALLOCATIONS
#define VX_COUNT_ALLOCATIONS 1
#endif

// Atomic because allocations may come from different threads. It is initialised at compile time,
// so calls to malloc made before main are already counted correctly.
static std::atomic<long> allocations { 0 };

#if VX_COUNT_ALLOCATIONS
// Qt's containers allocate with malloc; counting at this level sees every one of them.
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
// Replaces malloc for the whole program. It has to forward to glibc's inner entry point, as
// calling malloc here would recurse. free needs no counterpart, because the blocks still come from
// glibc's allocator.
extern "C" void *malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t n, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// Counts one for each call, whether the block grows in place or moves.
extern "C" void *realloc(void *p, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
#endif

namespace {

QByteArray shortReply(const QByteArray &body)
{
    // The header is split into two literals because a hex escape takes in every hex digit after
    // it, so "\x01" followed directly by zeros would be read as one character. The frame adds 8
    // bytes to the body.
    return QByteArray("\x02\x01"
                      "0000",
               6)
        + body + QByteArray(";\x03", 2);
}

QByteArray lengthFrame(char kind, const QByteArray &body)
{
    QByteArray frame(1, 0x02);
    frame.append(kind);
    // The length covers the body and the two closing bytes, but not the 6 header bytes, and is
    // written low byte first. A body of 300 bytes gives 302, stored as 2E 01 00 00.
    const quint32 length = quint32(body.size() + 2);
    for (int i = 0; i < 4; ++i)
        frame.append(char((length >> (8 * i)) & 0xFF));
    return frame + body + QByteArray(";\x03", 2);
}

// An answer to "@*": every setting of a reader, about 100 KB. Each tag holds a handful of
// sub-tags; most values are a few digits, some are texts or value descriptions.
const QByteArray &fullAnswer()
{
    // Built once, on the first call. Callers fetch the reference before they read the allocation
    // counter, so the building is not charged to the parser.
    static const QByteArray answer = [] {
        static const char *const subTags[] = { "ENA", "MOD", "LEN", "MIN", "MAX", "CHK", "TMO",
            "DLY", "LVL", "FMT", "SEL", "QRY" };
        // Names and lengths are picked with different steps, so one sub-tag gets values of
        // different sizes: MOD has 1 digit in tag 0 and 12 in tag 1.
        static const int valueLengths[] = { 1, 1, 2, 3, 6, 1, 4, 12, 1, 2, 30, 5 };
        QByteArray body("@");
        for (int tag = 0; body.size() < 100 * 1024; ++tag) {
            if (tag > 0)
                body.append(';');
            // Tag names count up with the first letter fastest: tag 0 is "AA0", tag 27 is "BB0"
            // and tag 676 is "AA1".
            body.append(char('A' + tag % 26)).append(char('A' + tag / 26 % 26));
            body.append(char('0' + tag / 676 % 10));
            // Between 4 and 12 sub-tags. With 12 names taken in turn, no name comes twice within a
            // tag; a higher count would repeat some.
            const int count = 4 + tag % 9;
            for (int sub = 0; sub < count; ++sub) {
                if (sub > 0)
                    body.append(',');
                body.append(subTags[(tag + sub) % 12]);
                const int length = valueLengths[(tag * 7 + sub) % 12];
                for (int i = 0; i < length; ++i)
                    body.append(char('0' + (tag + sub + i) % 10));
                // The status byte closes each value. It is 0x15 where tag + sub is a multiple of
                // 17, starting with the very first sub-tag, and 0x06 elsewhere.
                body.append((tag + sub) % 17 ? '\x06' : '\x15');
            }
        }
        return shortReply(body);
    }();
    return answer;
}

// Replies, pushes and decode results interleaved, as a busy reader sends them.
const QByteArray &mixedStream()
{
    static const QByteArray stream = [] {
        QByteArray out;
        for (int i = 0; i < 10000; ++i) {
            switch (i % 4) {
            case 0:
                out += shortReply("@IMGGET" + QByteArray::number(i) + "\x06,TGT1\x06");
                break;
            case 1:
                out += lengthFrame(0x07, "@USRLGI" + QByteArray(24, 'u') + "\x06");
                break;
            case 2:
                // The body holds ";" 0x03 in its middle on purpose: only a splitter that goes by
                // the length field, not by the first terminator, cuts this frame correctly.
                out += lengthFrame(0x08,
                    "@RUNDAT{\"code\":\"" + QByteArray::number(i * 7919) + "\",\"x\":12;\x03}\x06");
                break;
            default:
                // A plain text line with no 0x02 in front, so the splitter also has to find its
                // way between unframed text and the reply right after it.
                out += "QR:" + QByteArray::number(i) + "\r\n";
                out += shortReply("@LEDENA1\x06");
                break;
            }
        }
        return out;
    }();
    return stream;
}

// Call it straight after the loop, with the counter value read just before it, or other
// allocations are counted too. For example, 20 allocations over 10 runs of 2048 bytes give 1 per
// KB.
void setCounters(benchmark::State &state, qint64 bytesPerRun, long allocationsBefore, long items)
{
    state.SetBytesProcessed(state.iterations() * bytesPerRun);
    const double runs = double(state.iterations());
    state.counters["allocs_per_KB"]
        = double(allocations.load() - allocationsBefore) / runs / (bytesPerRun / 1024.0);
    state.counters["items"] = double(items);
}

long memchrPass(const QByteArray &bytes, char c)
{
    long hits = 0;
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    // After a hit on the last byte the remaining length is 0, memchr returns null and the loop
    // ends. An empty array ends it the same way.
    while ((p = static_cast<const char *>(std::memchr(p, c, size_t(end - p))))) {
        ++hits;
        ++p;
    }
    return hits;
}

// The yardstick: one memchr pass over the same bytes, counting one separator.
void memchrBaseline(benchmark::State &state, const QByteArray &bytes, char c)
{
    long hits = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        hits = memchrPass(bytes, c);
        benchmark::DoNotOptimize(hits);
    }
    setCounters(state, bytes.size(), before, hits);
}

// A new parser is built in each pass, so the figure covers the parsing together with the building
// and freeing of its results.
void BM_ParseAnswer(benchmark::State &state)
{
    const QByteArray &answer = fullAnswer();
    long commands = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        const VXDataStreamParser parser(answer, DataTypeAnswer, nullptr);
        commands = parser.getTagList().size();
        benchmark::DoNotOptimize(commands);
    }
    setCounters(state, answer.size(), before, commands);
}

// The same answer walked in place: every tag, sub-tag, value and status byte is found.
void BM_ParseAnswerScan(benchmark::State &state)
{
    const QByteArray &answer = fullAnswer();
    long acked = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        const char *body = nullptr;
        int size = 0;
        VXCommandScanner::frameBody(answer, body, size);
        VXCommandScanner scanner(body, size, DataProtocolShort, nullptr);
        VXScannedSubTag subTag;
        acked = 0;
        // The value includes its status byte, so the last byte tells whether the setting was
        // acknowledged; the size check keeps an empty value from being read at index -1.
        while (scanner.next(subTag))
            acked += subTag.valueSize > 0 && subTag.value[subTag.valueSize - 1] == 0x06;
        benchmark::DoNotOptimize(acked);
    }
    setCounters(state, answer.size(), before, acked);
}

// What the studio does with every reply: the status and value of one command, here the
// last one of the answer.
void BM_ParseAnswerLookup(benchmark::State &state)
{
    const QByteArray &answer = fullAnswer();
    // The answer ends in ";" 0x03, so the search starts at size - 3 to pass over that final
    // separator. It finds the one before the last tag, and adding 1 gives the tag's first byte.
    // The six characters taken there are the three of the tag and the three of its first sub-tag.
    const int lastTag = answer.lastIndexOf(';', answer.size() - 3) + 1;
    const QString command = QString::fromLatin1(answer.mid(lastTag, 6));
    // Starts as a failure and is checked after the loop, so a lookup that finds nothing is
    // reported as an error and not as a fast result.
    EDataResult result = DataResultNak;
    const long before = allocations.load();
    for (auto _ : state) {
        QByteArray value;
        result = VXGetDataStreamResult(answer, command, value, QString(), DataProtocolShort, nullptr);
        benchmark::DoNotOptimize(value.constData());
    }
    if (result == DataResultNak)
        state.SkipWithError("the last command was not found");
    setCounters(state, answer.size(), before, 1);
}

void BM_ParseAnswerBaseline(benchmark::State &state)
{
    // Tags are separated by ";" and the last one is followed by the closing ";", so the hits equal
    // the number of tags in the answer.
    memchrBaseline(state, fullAnswer(), ';');
}

void BM_SplitStream(benchmark::State &state)
{
    const QByteArray &stream = mixedStream();
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        frames = 0;
        qint64 offset = 0;
        for (;;) {
            // The span's positions are relative to the pointer passed in, so `offset` is added
            // both for the copy and for the step forward.
            const VXFrameSpan span
                = VXLocateFirstFrame(stream.constData() + offset, stream.size() - offset);
            if (span.status == VXFrameSpan::None)
                break;
            // A span that is neither None nor Frame is stepped over without being copied or
            // counted.
            if (span.status == VXFrameSpan::Frame) {
                // mid makes a copy of the frame's bytes, so this benchmark includes at least one
                // allocation for each frame.
                const QByteArray frame
                    = stream.mid(int(offset + span.begin), int(span.end - span.begin));
                benchmark::DoNotOptimize(frame.constData());
                ++frames;
            }
            offset += span.end;
        }
    }
    setCounters(state, stream.size(), before, frames);
}

void BM_SplitStreamBaseline(benchmark::State &state)
{
    // 0x02 is the byte that opens both framed layouts in the stream.
    memchrBaseline(state, mixedStream(), 0x02);
}

} // namespace

BENCHMARK(BM_ParseAnswer);
BENCHMARK(BM_ParseAnswerScan);
BENCHMARK(BM_ParseAnswerLookup);
BENCHMARK(BM_ParseAnswerBaseline);
BENCHMARK(BM_SplitStream);
BENCHMARK(BM_SplitStreamBaseline);

int main(int argc, char **argv)
{
    // Throughput at least 0.02 times the memchr pass over the same bytes.
    const char *rate = "bytes_per_second";
    // Subjects and baselines are matched by name, so renaming a benchmark function means changing
    // its entry here too.
    return vxbench::run(argc, argv,
                        {{"BM_ParseAnswer", "BM_ParseAnswerBaseline", rate, 0.02, true},
                         {"BM_ParseAnswerScan", "BM_ParseAnswerBaseline", rate, 0.02, true},
                         {"BM_ParseAnswerLookup", "BM_ParseAnswerBaseline", rate, 0.02, true},
                         {"BM_SplitStream", "BM_SplitStreamBaseline", rate, 0.02, true}});
}
