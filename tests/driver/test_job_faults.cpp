// A whole job of every drawing action, in each colour system, under the two faults a picture
// survives without an exception: a write that fails, at every write of the job, and a cancel,
// at every point the actions ask for one.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Recording I/O whose write call numbered `fail_at` (from 1) takes nothing. (A short write
// latches the same way; the output channel's own tests show that.)
class Failing_IO : public Recording_IO {
public:
    explicit Failing_IO(int fail_at) : m_fail_at(fail_at) {}
    std::uint32_t write(const void* bytes, std::uint32_t count) override {
        std::uint32_t taken = Recording_IO::write(bytes, count);
        return static_cast<int>(writes.size()) == m_fail_at ? 0 : taken;
    }

private:
    int m_fail_at;
};

std::vector<HT_DCI_Point> circle_points(int count, int radius, HT_DCI_Point c) {
    std::vector<HT_DCI_Point> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        points.push_back({c.x + static_cast<std::int32_t>(std::lround(radius * std::cos(a))),
                          c.y + static_cast<std::int32_t>(std::lround(radius * std::sin(a))), 0});
    }
    return points;
}

struct Job_Case {
    const char* name;
    int color_system;  // decides which row-image action is the driver's
};

void PrintTo(const Job_Case& c, std::ostream* out) { *out << c.name; }

class Job_Faults : public Image_Test, public ::testing::WithParamInterface<Job_Case> {
protected:
    void SetUp() override {
        Image_Test::SetUp();
        set_item(*host, setting_key::Emulation, 1);
        set_item(*host, setting_key::GraySW, 0);
        set_item(*host, setting_key::CanDoGraySW, 1);
        set_item(*host, setting_key::CanDoEndEmu, 1);
        configure({4, 3, GetParam().color_system});
        photo = picture(16, 12, [](std::int32_t x, std::int32_t y) {
            return HT_RGB32::rgb(static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 20), 90);
        });
    }

    // The next picture of the one driver, writing to `output`. Building the definition is most
    // of a picture's time, so the driver is defined once and the job status, which a picture
    // forgets at its end, is lent to it again; each job is held against the clean one, which
    // shows that every picture starts from the same state.
    void begin_with(Recording_IO* output) {
        if (!io) {
            define();
            driver->establish_all();
        }
        io = output;
        driver->m_plotter_io = io;
        driver->m_job_status = &status;
        driver->begin_picture_all({u"doc"});
    }

    // Every primitive the job has, as the host would hand them over; the host goes on calling
    // the actions after a cancel, and ends the picture itself.
    void draw_job() {
        const HT_Rendition plain(driver);
        const std::vector<HT_DCI_Point> ring = circle_points(25, 500, {2000, 3000, 0});
        driver->draw_polyline(plain, 25, ring.data());
        driver->draw_polygon(plain, 25, ring.data(), nullptr);
        const HT_RGB32 red = HT_RGB32::rgb(255, 0, 0);
        driver->draw_polygon(plain, 12, ring.data(), &red);
        std::vector<HT_DCI_Point> strip;
        for (std::int32_t i = 0; i < 14; ++i) strip.push_back({3000 + 100 * i, 1000 + (i % 2) * 150, 0});
        driver->draw_polytriangle(plain, static_cast<int>(strip.size()), strip.data());
        HT_Rendition dashed(driver);
        dashed.modify().line_pattern = 20;  // dashed by the host: polylines again
        driver->draw_polyline(dashed, 25, ring.data());
        driver->draw_elliptical_arc(plain, {5000, 5000, 0}, {300, 300, 0}, 0, 6.2831854820251465, 0, nullptr);
        driver->draw_elliptical_arc(plain, {5000, 5000, 0}, {400, 400, 0}, 0, std::numbers::pi / 2, 0, nullptr);
        driver->draw_elliptical_arc(plain, {6000, 5000, 0}, {600, 200, 0}, 0, 6.2831854820251465, 0.3, nullptr);
        driver->draw_dot(plain, {7000, 6000, 0}, nullptr);
        driver->draw<HT_ACTION_DCI_IMAGE>(plain, HT_DCI_Point{100, 4000, 0}, *photo);
        draw_rows(plain);
    }

    // Rows of the row-image action the colour system gives the driver.
    void draw_rows(const HT_Rendition& plain) {
        const HT_DCI_Point first{300, 900, 0}, second{315, 888, 0};  // 16 x 13
        switch (GetParam().color_system) {
            case 0: {
                const Bytes rows(16 * 13, 3);
                driver->draw<HT_ACTION_DCI_INDEXED_IMAGE>(plain, first, second, 16, static_cast<const void*>(rows.data()));
                break;
            }
            case 1: {
                const std::vector<HT_RGB32> rows(16 * 13, HT_RGB32::rgb(10, 200, 30));
                driver->draw<HT_ACTION_DCI_RGB_IMAGE>(plain, first, second, 64, static_cast<const void*>(rows.data()));
                break;
            }
            default: {
                const Bytes rows(2 * 13, 0xA5);
                driver->draw<HT_ACTION_DCI_BITONAL_IMAGE>(plain, first, second, 2, static_cast<const void*>(rows.data()),
                                                          HT_Bitonal_Format{2});
            }
        }
    }

    // The job of a run without faults, and how many writes and cancel questions it takes.
    struct Clean_Run {
        std::string job;
        int writes = 0, questions = 0;
    };
    Clean_Run clean_run() {
        status = Counting_Status{};
        status.cancel_after = 1 << 30;  // asked, never cancelled
        begin_with(new Recording_IO);
        draw_job();
        driver->end_picture_all();
        return {io->bytes(), static_cast<int>(io->writes.size()), status.queries};
    }

    HT_Smart_Pointer<HT_Shared_Image> photo;
};

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_P(Job_Faults, AFailedWriteIsNoticedOnceAndNothingReachesTheOutputAfterIt) {
    const Clean_Run clean = clean_run();
    ASSERT_GT(clean.writes, 100);
    for (int n = 1; n <= clean.writes; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(clean.writes));
        status = Counting_Status{};
        begin_with(new Failing_IO(n));
        draw_job();
        driver->end_picture_all();
        ASSERT_EQ(1, status.failure_notices);
        ASSERT_EQ(static_cast<std::size_t>(n), io->writes.size()) << "a write after the failure";
        ASSERT_TRUE(driver->m_output_failed);
        ASSERT_EQ(1, io->closes) << "the trailer's close";
        ASSERT_EQ(clean.job.substr(0, io->bytes().size()), io->bytes()) << "the same job up to the failure";
    }
}

TEST_P(Job_Faults, ACancelEndsTheJobWithOneTrailerAndNothingAfterIt) {
    const Clean_Run clean = clean_run();
    ASSERT_GT(clean.questions, 10);
    const std::size_t end_of_job = clean.job.rfind("@PJL EOJ");
    ASSERT_NE(std::string::npos, end_of_job);
    const std::string trailer_tail = clean.job.substr(end_of_job);
    for (int k = 0; k < clean.questions; ++k) {
        SCOPED_TRACE("cancelled at question " + std::to_string(k + 1));
        status = Counting_Status{};
        status.cancel_after = k;
        begin_with(new Recording_IO);
        draw_job();
        ASSERT_EQ(k + 1, status.queries) << "nobody asks once the job has ended";
        ASSERT_EQ(1, io->closes);
        const std::size_t written = io->writes.size();
        driver->end_picture_all();
        ASSERT_EQ(written, io->writes.size()) << "the host's end of the picture wrote";
        const std::string job = io->bytes();
        ASSERT_EQ(1, occurrences(job, "@PJL EOJ"));
        ASSERT_TRUE(job.ends_with(trailer_tail)) << "bytes after the trailer";
        ASSERT_EQ(0, status.failure_notices);
    }
}

INSTANTIATE_TEST_SUITE_P(ColorSystems, Job_Faults,
                         ::testing::Values(Job_Case{"IndexRows", 0}, Job_Case{"RgbRows", 1}, Job_Case{"BitonalRows", 2}),
                         [](const ::testing::TestParamInfo<Job_Case>& info) { return info.param.name; });

}  // namespace
}  // namespace trv8::test
