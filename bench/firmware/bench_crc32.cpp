// The package readers' CRC-32 over 32 MiB against zlib's crc32 on the same bytes.
#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>
#include <zlib.h>

#include "package.h"

namespace {

// Computes the CRC-32 of the same 32 MiB with the library, chained over 4096-byte pieces, and with
// one call to zlib. The bytes are made on the first call and then shared by both benchmarks, and
// the fixed seed gives the same bytes in each run.
const std::vector<uint8_t> &data()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(32u << 20);
        std::mt19937 rng(7);
        for (auto &x : b)
            x = uint8_t(rng());
        return b;
    }();
    return bytes;
}

void BM_LibraryCrc32(benchmark::State &state)
{
    const auto &d = data();
    for (auto _ : state) {
        // the readers go in 4096-byte pieces
        uint32_t crc = 0;
        // The size is 8192 whole pieces, so a fixed length of 4096 never reads past the end;
        // another size would need a shorter last piece.
        for (size_t at = 0; at < d.size(); at += 4096)
            crc = vxds::fw::crc32(crc, d.data() + at, 4096);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void BM_ZlibCrc32Baseline(benchmark::State &state)
{
    const auto &d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32(0, d.data(), uInt(d.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

} // namespace

BENCHMARK(BM_LibraryCrc32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv, {{"BM_LibraryCrc32", "BM_ZlibCrc32Baseline", vxbench::Time, 1.2}});
}
