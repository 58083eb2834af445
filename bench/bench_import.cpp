// Importing and plotting a CAD sheet: an A0 PDF of 1 million line segments and 10 000 text
// glyphs, through trv8plot and, on the same machine in the same run, through pstoedit's HP-GL
// driver. bench/import_vs_pstoedit.sh runs it and prints the ratio.
//
// Each program runs as a process of its own, so its peak memory is its own. The display list's
// size is what MuPDF allocates while it records the page; the memory goal is trv8plot's peak,
// above what the program takes for a page of one line, within twice that.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <mupdf/fitz.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double points_per_mm = 72 / 25.4;
constexpr int polylines = 100'000, segments_per_polyline = 10;  // 1 million segments
constexpr int labels = 500, glyphs_per_label = 20;                // 10 000 glyphs

// The sheet and the jobs, removed when the run ends.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("trv8_bench_import_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

const fs::path& scratch() {
    static const Scratch scratch;
    return scratch.dir;
}

// A sheet of zig-zag polylines in rows, as hatching and outlines fill a CAD drawing, and labels.
const fs::path& cad_sheet() {
    static const fs::path path = [] {
        fs::path p = scratch() / "a0_cad.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(p.c_str(), 841 * points_per_mm, 1189 * points_per_mm);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, points_per_mm, points_per_mm);
        cairo_set_line_width(cr, 0.25);
        const int per_row = 200;
        for (int i = 0; i < polylines; ++i) {
            double x = 20 + (i % per_row) * 4.0, y = 20 + (i / per_row) * 2.2;
            cairo_move_to(cr, x, y);
            for (int s = 1; s <= segments_per_polyline; ++s) cairo_line_to(cr, x + s * 0.35, y + (s % 2) * 1.5);
            cairo_stroke(cr);
        }
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 3);
        for (int i = 0; i < labels; ++i) {
            cairo_move_to(cr, 20 + (i % 10) * 80, 1130 + (i / 10) * 1.0);
            cairo_show_text(cr, "A-101 WALL 200 MM G7");  // 20 glyphs
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return p;
    }();
    return path;
}

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
};

// Runs a program to its end under GNU time, which reports the program's own peak resident size
// (a child forked from this process would count this process's pages as its own).
Run run_process(const std::vector<std::string>& command) {
    static int runs = 0;
    fs::path peak = scratch() / ("peak_" + std::to_string(++runs) + ".txt");
    std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", peak.string()};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream(peak) >> r.peak_kib;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void report(benchmark::State& state, const Run& run, const fs::path& job) {
    state.SetIterationTime(run.seconds);
    state.counters["pages_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["segments_per_s"] =
        benchmark::Counter(double(polylines) * segments_per_polyline, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["job_bytes"] = double(fs::exists(job) ? fs::file_size(job) : 0);
    state.counters["peak_MiB"] = run.peak_kib / 1024.0;
    if (run.status != 0) state.SkipWithError("the program failed");
}

void BM_Trv8plot(benchmark::State& state) {
    fs::path job = scratch() / "trv8plot.prn";
    for (auto _ : state) report(state, run_process({TRV8PLOT, "plot", "--drawing", cad_sheet(), "-o", job}), job);
}
BENCHMARK(BM_Trv8plot)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The program's own size: the same run with a page of one line.
void BM_Trv8plot_Baseline(benchmark::State& state) {
    fs::path sheet = scratch() / "one_line.pdf", job = scratch() / "baseline.prn";
    std::ofstream(sheet) << "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                            "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                            "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 2384 3370]/Contents 4 0 R>>endobj\n"
                            "4 0 obj<</Length 20>>stream\n100 100 m 200 100 l S\nendstream endobj\n"
                            "trailer<</Root 1 0 R>>\n";
    for (auto _ : state) {
        Run run = run_process({TRV8PLOT, "plot", "--drawing", sheet, "-o", job});
        state.SetIterationTime(run.seconds);
        state.counters["peak_MiB"] = run.peak_kib / 1024.0;
    }
}
BENCHMARK(BM_Trv8plot_Baseline)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Pstoedit(benchmark::State& state) {
    fs::path job = scratch() / "pstoedit.hpgl";
    // Ghostscript 10's new PDF interpreter hands pstoedit 3.78 no paths at all; its former one
    // still does.
    for (auto _ : state)
        report(state, run_process({"pstoedit", "-psarg", "-dNEWPDF=false", "-f", "hpgl", cad_sheet(), job}), job);
}
BENCHMARK(BM_Pstoedit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// MuPDF's allocations while it records the page into a display list, counted by an allocator of
// the context's own.
struct Counting_Allocator {
    std::size_t live = 0, peak = 0;
    static void* allocate(void* user, std::size_t size) {
        auto* self = static_cast<Counting_Allocator*>(user);
        auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::size_t) * 2));
        if (!block) return nullptr;
        *block = size;
        self->live += size;
        self->peak = std::max(self->peak, self->live);
        return block + 2;
    }
    static void* reallocate(void* user, void* old, std::size_t size) {
        if (!old) return allocate(user, size);
        auto* self = static_cast<Counting_Allocator*>(user);
        auto* block = static_cast<std::size_t*>(old) - 2;
        std::size_t before = *block;
        auto* grown = static_cast<std::size_t*>(std::realloc(block, size + sizeof(std::size_t) * 2));
        if (!grown) return nullptr;
        *grown = size;
        self->live = self->live - before + size;
        self->peak = std::max(self->peak, self->live);
        return grown + 2;
    }
    static void release(void* user, void* pointer) {
        if (!pointer) return;
        auto* block = static_cast<std::size_t*>(pointer) - 2;
        static_cast<Counting_Allocator*>(user)->live -= *block;
        std::free(block);
    }
};

void BM_DisplayListSize(benchmark::State& state) {
    for (auto _ : state) {
        Counting_Allocator counter;
        fz_alloc_context alloc{&counter, Counting_Allocator::allocate, Counting_Allocator::reallocate,
                               Counting_Allocator::release};
        fz_context* ctx = fz_new_context(&alloc, nullptr, FZ_STORE_DEFAULT);  // as trv8plot makes it
        fz_register_document_handlers(ctx);
        std::size_t before = 0;
        volatile std::size_t list_bytes = 0;  // set inside fz_try, read after it
        fz_try(ctx) {
            fz_document* doc = fz_open_document(ctx, cad_sheet().c_str());
            fz_page* page = fz_load_page(ctx, doc, 0);
            before = counter.live;
            fz_display_list* list = fz_new_display_list_from_page(ctx, page);
            fz_drop_page(ctx, page);
            list_bytes = counter.live - before;
            fz_drop_display_list(ctx, list);
            fz_drop_document(ctx, doc);
        }
        fz_catch(ctx) state.SkipWithError(fz_caught_message(ctx));
        fz_drop_context(ctx);
        state.counters["display_list_MiB"] = list_bytes / 1048576.0;
    }
}
BENCHMARK(BM_DisplayListSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
