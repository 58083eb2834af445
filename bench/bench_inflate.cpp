// Inflating one large zlib stream: the parallel inflater on 1-8 threads against ISA-L's and
// zlib's serial inflate, on a stream like a photo PNG's image data (noisy photo rows behind
// PNG filter bytes, zlib level 6, nearly all dynamic Huffman blocks). Run it on a fixed set of
// cores, e.g. `taskset -c 0-7 build/bin/bench_inflate`.
//
//   bench_inflate --png FILE [THREADS [CHUNK_KIB [IN_FLIGHT]]]   inflates FILE's image data
//   once with the parallel inflater (THREADS, default the pool's; the inflater's default
//   tuning unless given) and once with ISA-L, and prints wall times and the process's peak
//   resident memory after the first (the inflater's chunks in flight).
#include <benchmark/benchmark.h>
#include <isa-l/igzip_lib.h>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/thread_pool.h"
#include "parallel_inflate.h"
#include "photo_row.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// make_photo's picture: smooth shading, texture and noise in every component; rows behind
// PNG filter bytes as libpng's adaptive filtering leaves them (Sub or Paeth on most rows).
Bytes photo_rows(int width, int height) {
    // One filter byte plus three bytes a pixel for each row, so 4000 x 9000 pixels reserve 9000 *
    // 12001 = 108,009,000 bytes and the pushes below never reallocate.
    Bytes out;
    out.reserve(std::size_t(height) * (3 * std::size_t(width) + 1));
    Bytes row(3 * std::size_t(width));
    for (int y = 0; y < height; ++y) {
        bench_photo::photo_row(row, width, height, y);
        out.push_back(1);  // Sub
        // Each byte becomes its difference from the same component one pixel to the left, modulo
        // 256: 10 after 20 is stored as 246. The first three bytes have no left neighbour and stay
        // as they are.
        for (std::size_t i = 0; i < row.size(); ++i) out.push_back(std::uint8_t(row[i] - (i >= 3 ? row[i - 3] : 0)));
    }
    return out;
}

struct Stream {
    Bytes raw, compressed;  // the compressed stream with its zlib header
};

// Built on the first call and shared by every benchmark here. Callers fetch it before their timed
// loop, so generating and compressing the picture is not measured.
const Stream& photo_stream() {
    static const Stream stream = [] {
        Stream s;
        s.raw = photo_rows(4000, 9000);  // 108 MB of filtered rows
        // `size` goes into compress2 as the room available, for which compressBound gives the
        // worst case, and comes out as the length written. The second resize cuts the buffer to
        // that length.
        uLongf size = compressBound(s.raw.size());
        s.compressed.resize(size);
        if (compress2(s.compressed.data(), &size, s.raw.data(), s.raw.size(), 6) != Z_OK) throw std::runtime_error("compress2");
        s.compressed.resize(size);
        return s;
    }();
    return stream;
}

// Call this after the timed loop, when the iteration count is final. The first number in
// /proc/loadavg is reported so that a result from a busy machine can be recognised; if it can't be
// read, the counter is left out.
void set_counters(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    std::FILE* load = std::fopen("/proc/loadavg", "r");
    double one = 0;
    if (load && std::fscanf(load, "%lf", &one) == 1) state.counters["load_1min"] = one;
    if (load) std::fclose(load);
}

void BM_IsalInflate(benchmark::State& state) {
    const Stream& s = photo_stream();
    Bytes out(s.raw.size());
    for (auto _ : state) {
        // A fresh state for each iteration, since the previous one has reached the end of its
        // stream.
        auto z = std::make_unique<inflate_state>();
        isal_inflate_init(z.get());
        z->crc_flag = ISAL_ZLIB;
        z->next_in = const_cast<std::uint8_t*>(s.compressed.data());
        z->avail_in = static_cast<std::uint32_t>(s.compressed.size());
        z->next_out = out.data();
        z->avail_out = static_cast<std::uint32_t>(out.size());
        // The return code alone does not show that the whole stream came out, so the total is
        // compared with the known size as well.
        if (isal_inflate(z.get()) != ISAL_DECOMP_OK || z->total_out != s.raw.size()) state.SkipWithError("isal_inflate");
        benchmark::DoNotOptimize(out.data());
    }
    set_counters(state, s.raw.size());
}
BENCHMARK(BM_IsalInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibInflate(benchmark::State& state) {
    const Stream& s = photo_stream();
    Bytes out(s.raw.size());
    for (auto _ : state) {
        // uncompress overwrites `size` with the length it produced, so the room is set again each
        // time.
        uLongf size = out.size();
        if (uncompress(out.data(), &size, s.compressed.data(), s.compressed.size()) != Z_OK) state.SkipWithError("uncompress");
        benchmark::DoNotOptimize(out.data());
    }
    set_counters(state, s.raw.size());
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parallel inflater's output, copied to where a consumer would keep it.
void inflate_all(const Stream& s, HT_Thread_Pool& pool, trv8::input::Parallel_Inflate_Tuning tuning, Bytes& out) {
    // Starts past the 2-byte zlib header, as Idat_Reader does for a PNG.
    std::size_t at = 2;
    trv8::input::Parallel_Inflater inflater(
        [&](std::uint8_t* to, std::size_t room) {
            // Once the stream is used up this is 0, which tells the inflater that there is no more
            // input.
            const std::size_t n = std::min(room, s.compressed.size() - at);
            std::memcpy(to, s.compressed.data() + at, n);
            at += n;
            return n;
        },
        s.raw.size(), pool, tuning);
    // An empty piece ends the loop. The copies do not grow `out`, so the caller sizes it to the
    // raw length beforehand. Only the length is checked here; callers compare the bytes after
    // timing.
    std::size_t made = 0;
    for (auto piece = inflater.next(); !piece.empty(); piece = inflater.next()) {
        std::memcpy(out.data() + made, piece.data(), piece.size());
        made += piece.size();
    }
    if (made != s.raw.size()) throw std::runtime_error("short");
}

// This decoder alone: the whole stream one chunk, so one thread decodes it from the start.
void BM_SerialDecoder(benchmark::State& state) {
    const Stream& s = photo_stream();
    Bytes out(s.raw.size());
    // The calling thread counts as one of the threads, so a pool of zero workers leaves it to
    // decode alone.
    HT_Thread_Pool pool(0);
    for (auto _ : state) inflate_all(s, pool, {s.compressed.size(), 1}, out);
    if (out != s.raw) state.SkipWithError("wrong bytes");
    set_counters(state, s.raw.size());
}
BENCHMARK(BM_SerialDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParallelInflate(benchmark::State& state) {
    const Stream& s = photo_stream();
    Bytes out(s.raw.size());
    // One worker fewer than the thread count: 8 threads are 7 workers and the caller.
    HT_Thread_Pool pool(static_cast<std::size_t>(state.range(0)) - 1);
    for (auto _ : state) inflate_all(s, pool, {}, out);
    if (out != s.raw) state.SkipWithError("wrong bytes");
    set_counters(state, s.raw.size());
    state.counters["threads"] = static_cast<double>(state.range(0));
}
// Measured by wall time, because the CPU time of the calling thread would leave out the work done
// by the pool's workers.
BENCHMARK(BM_ParallelInflate)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- --png FILE ---------------------------------------------------------------------------

std::uint32_t big_endian(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The IDAT chunks' data of a PNG, given as a compressed stream past its 2-byte header.
class Idat_Reader {
public:
    // The 33 bytes are the 8-byte signature and the whole IHDR chunk (length, type, 13 data bytes,
    // CRC). Width is at offset 16, height at 20 and colour type at 25, where 6 means RGB with
    // alpha.
    explicit Idat_Reader(const char* path) : m_file(std::fopen(path, "rb")) {
        std::uint8_t head[33];
        if (!m_file || std::fread(head, 1, 33, m_file) != 33) throw std::runtime_error("cannot read the PNG");
        m_width = big_endian(head + 16), m_height = big_endian(head + 20);
        m_channels = head[25] == 6 ? 4 : 3;
        while (next_chunk() && m_type != "IDAT") std::fseek(m_file, long(m_left) + 4, SEEK_CUR);
        std::uint8_t zlib_head[2];
        // Drops the zlib header, so that later calls start at the deflate data.
        give(zlib_head, 2);
    }
    // The constructor throws if the file did not open, so this never sees a null handle.
    ~Idat_Reader() { std::fclose(m_file); }
    // Hands out at most the rest of the current IDAT chunk, so a result shorter than `room` is
    // normal; 0 means the end. The loop moves on to the next chunk and also steps over empty ones.
    std::size_t give(std::uint8_t* to, std::size_t room) {
        while (m_left == 0) {
            if (m_type != "IDAT") return 0;
            std::fseek(m_file, 4, SEEK_CUR);  // CRC
            if (!next_chunk() || m_type != "IDAT") return 0;
        }
        const std::size_t n = std::fread(to, 1, std::min<std::size_t>(room, m_left), m_file);
        m_left -= static_cast<std::uint32_t>(n);
        return n;
    }
    // Size of the inflated data for 8-bit samples without interlacing, with one filter byte a row:
    // 4000 x 3000 RGB gives 3000 * 12001 = 36,003,000. The 64-bit casts keep large pictures from
    // overflowing.
    std::uint64_t filtered_bytes() const { return std::uint64_t(m_height) * (std::uint64_t(m_width) * m_channels + 1); }

private:
    // Leaves the file at the chunk's data, with m_left holding the data length without the CRC.
    bool next_chunk() {
        std::uint8_t head[8];
        if (std::fread(head, 1, 8, m_file) != 8) return false;
        m_left = big_endian(head);
        m_type.assign(reinterpret_cast<char*>(head + 4), 4);
        return true;
    }
    std::FILE* m_file;
    std::uint32_t m_width = 0, m_height = 0, m_left = 0;
    int m_channels = 3;
    std::string m_type;
};

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so the parallel run has
// to come first and print it before ISA-L runs.
double peak_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int inflate_png(const char* path, std::size_t threads, trv8::input::Parallel_Inflate_Tuning tuning) {
    using Clock = std::chrono::steady_clock;
    double parallel_s = 0, isal_s = 0;
    std::uint64_t total = 0;
    {
        // The inflater's callback refers to this reader, so it is declared first and destroyed
        // last. The enclosing block releases both before the ISA-L run.
        Idat_Reader idat(path);
        auto pool = threads ? std::make_unique<HT_Thread_Pool>(threads - 1) : nullptr;
        HT_Thread_Pool& used = pool ? *pool : HT_Thread_Pool::shared();
        const auto start = Clock::now();
        trv8::input::Parallel_Inflater inflater([&](std::uint8_t* to, std::size_t room) { return idat.give(to, room); },
                                                idat.filtered_bytes(), used, tuning);
        // Pieces are counted, not copied, so the time covers reading the file and inflating only.
        for (auto piece = inflater.next(); !piece.empty(); piece = inflater.next()) total += piece.size();
        parallel_s = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("parallel inflater, %zu threads: %.3f s, %.1f MB/s of output, %llu bytes; peak resident %.1f MiB\n",
                    used.threads(), parallel_s, total / parallel_s / 1e6, static_cast<unsigned long long>(total), peak_mib());
    }
    {
        Idat_Reader idat(path);
        auto z = std::make_unique<inflate_state>();
        isal_inflate_init(z.get());
        // The reader has already dropped the zlib header, so ISA-L must not look for one.
        z->crc_flag = ISAL_ZLIB_NO_HDR_VER;
        std::vector<std::uint8_t> in(256 * 1024), out(1024 * 1024);
        std::uint64_t made = 0;
        const auto start = Clock::now();
        while (made < idat.filtered_bytes()) {
            // Refills only when all input is consumed, since resetting next_in earlier would lose
            // unread bytes.
            if (z->avail_in == 0) {
                const std::size_t n = idat.give(in.data(), in.size());
                if (n == 0) break;
                z->next_in = in.data();
                z->avail_in = static_cast<std::uint32_t>(n);
            }
            z->next_out = out.data();
            z->avail_out = static_cast<std::uint32_t>(out.size());
            if (isal_inflate(z.get()) < 0) break;
            // What was written is the buffer less the room left: 1,048,576 - 48,576 = 1,000,000
            // bytes. The next round overwrites it.
            made += out.size() - z->avail_out;
        }
        isal_s = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("isal_inflate: %.3f s, %.1f MB/s of output, %llu bytes\n", isal_s, made / isal_s / 1e6,
                    static_cast<unsigned long long>(made));
    }
    std::printf("speed-up over ISA-L: %.2fx\n", isal_s / parallel_s);
    // Becomes the exit status: 1 if the parallel inflater produced nothing, otherwise 0.
    return total == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--png") {
        try {
            trv8::input::Parallel_Inflate_Tuning tuning;
            // A CHUNK_KIB of 0 keeps the default chunk size, so IN_FLIGHT can be set on its own;
            // 512 gives 524,288 bytes.
            if (argc >= 5 && std::stoul(argv[4])) tuning.chunk_bytes = std::stoul(argv[4]) * 1024;
            if (argc >= 6) tuning.chunks_in_flight = std::stoul(argv[5]);
            // Without THREADS this passes 0, which selects the shared pool. An argument that is
            // not a number makes stoul throw, and the handler below reports it.
            return inflate_png(argv[2], argc >= 4 ? std::stoul(argv[3]) : 0, tuning);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_inflate: %s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
