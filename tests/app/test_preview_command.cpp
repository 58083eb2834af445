// trv8plot preview and inspect on files of every kind: foreign jobs, several pages, standard
// input, files that hold no job, and a disk that fills while the picture is written.
#include <string>

#include "trv8plot_fixture.h"

namespace trv8::test {
namespace {

// Runs preview and inspect through the shell on small jobs written by each test, then checks exit
// codes, messages and the files left behind. The two-page job serves both the page selection and
// the standard input tests. The refusal test feeds contents that are no job to each command form.
// The last test builds its own shell script, because the program has to run inside a file system
// that only exists while that script does.
const std::string kEtx = "\x03";

// Two pages of a foreign HP-GL/2 file: a label, then a line.
const std::string kTwoPages = "IN;PS4000,8000;SP1;PA1000,1000;LBfirst" + kEtx + "PG;PA1000,1000;PDPA3000,3000;PG;";

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(Trv8plot, PreviewWritesAPicturePerPageAndPicksOne) {
    write(dir / "two.plt", kTwoPages);
    const Outcome all = run("preview two.plt -o 'page-%d.png'");
    EXPECT_EQ(all.exit_code, 0) << all.err;
    // A plotter unit is 1/1016 inch, so 8000 units at 50 dpi give 393.7, rounded to 394 pixels
    // across, and 4000 give 196.9, rounded to 197 down.
    EXPECT_EQ(all.out, "page-1.png: 394 x 197 pixels at 50 dpi\npage-2.png: 394 x 197 pixels at 50 dpi\n");
    EXPECT_TRUE(fs::exists(dir / "page-1.png") && fs::exists(dir / "page-2.png"));
    // The job ends with a PG, which must not count as the start of an empty third page.
    EXPECT_FALSE(fs::exists(dir / "page-3.png"));
    const Outcome second = run("preview two.plt -o second.png --page 2");
    EXPECT_EQ(second.exit_code, 0) << second.err;
    // Picking a page must give the same bytes as that page gets when all are written.
    EXPECT_EQ(slurp(dir / "second.png"), slurp(dir / "page-2.png"));
    const Outcome missing = run("preview two.plt -o third.png --page 3");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "trv8plot: the job has 2 pages; there is no page 3\n");
    const Outcome pdf = run("preview two.plt -o proof.pdf");
    EXPECT_EQ(pdf.exit_code, 0) << pdf.err;
    EXPECT_EQ(pdf.out, "proof.pdf: 2 pages (PDF)\n");
}

TEST_F(Trv8plot, PreviewAndInspectReadStandardInput) {
    write(dir / "two.plt", kTwoPages);
    const Outcome preview = run("preview - -o in.png < two.plt");
    EXPECT_EQ(preview.exit_code, 0) << preview.err;
    // A PNG file starts with a byte that is not text, followed by these three letters, so the
    // comparison skips the first byte.
    EXPECT_EQ(slurp(dir / "in.png").substr(1, 3), "PNG");
    const Outcome inspect = run("inspect - < two.plt");
    EXPECT_EQ(inspect.exit_code, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("HPGL LB first<ETX>"), std::string::npos) << inspect.out;
}

TEST_F(Trv8plot, AFileThatHoldsNoJobIsRefusedInOneLine) {
    struct Case {
        std::string bytes, reason;
    };
    // The run of NULs needs the counting constructor, since a literal would end at its first NUL.
    // Of its 10000 bytes the message shows only eight.
    const Case cases[] = {
        {"\x89PNG\r\n\x1a\n" + std::string(5000, 'x'), "it is a PNG picture, not a plotter job"},
        {"%PDF-1.5\n%...", "it is a PDF document, not a plotter job"},
        {std::string(10000, '\0'),
         "it begins with <NUL><NUL><NUL><NUL><NUL><NUL><NUL><NUL>, which starts no PJL, PCL/RTL or HP-GL/2 job"},
        {"", "it is empty"},
    };
    for (const Case& c : cases) {
        // The name has no extension, so only the content can tell what the file is.
        write(dir / "file", c.bytes);
        for (const std::string command : {"preview file -o file.png", "inspect file", "inspect --summary file"}) {
            const Outcome r = run(command);
            EXPECT_EQ(r.exit_code, 1) << command;
            EXPECT_EQ(r.err, "trv8plot: file: holds no job: " + c.reason + "\n") << command;
            EXPECT_EQ(r.out, "") << command;
        }
    }
    // Nothing deletes the file between cases, so one check after the loop covers them all.
    EXPECT_FALSE(fs::exists(dir / "file.png"));
}

TEST_F(Trv8plot, AFullDiskLeavesTheExistingPictureWhole) {
    // An 8 KiB file system of the test's own, in a user and mount namespace.
    // Hatching over the sheet: a picture that compresses to far more than the disk holds.
    write(dir / "two.plt", "IN;PS4000,8000;SP1;FT3,20;PA0,0;RA8000,4000;");
    // The script mounts onto this directory and does not create it.
    const fs::path tiny = dir / "tiny";
    fs::create_directories(tiny);
    // Results go outside tiny, which is full and vanishes with the namespace; the kept picture and
    // the listing are copied out for the same reason. The backslash before $? keeps the outer
    // shell from expanding it, so the inner one reports the program's own exit code.
    const std::string script =
        "mount -t tmpfs -o size=8k tmpfs tiny || exit 77; printf old > tiny/job.png; "
        "'" TRV8PLOT "' preview two.plt -o tiny/job.png --dpi 300 >out.txt 2>err.txt; echo \\$? >rc.txt; "
        "cat tiny/job.png >kept.txt; ls -a tiny >listing.txt";
    const int status = std::system(("cd '" + dir.string() + "' && unshare -rm sh -c \"" + script + "\" 2>/dev/null").c_str());
    // Status 77 means the mount failed; a missing rc.txt means the script never got as far as
    // running the program. WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is
    // asked first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || !fs::exists(dir / "rc.txt"))
        GTEST_SKIP() << "no private file system can be mounted here (unshare -rm)";
    EXPECT_EQ(slurp(dir / "rc.txt"), "1\n");
    EXPECT_EQ(slurp(dir / "err.txt"), "trv8plot: tiny/job.png: cannot be written: No space left on device\n");
    const std::string kept = slurp(dir / "kept.txt");
    // Compared inside EXPECT_TRUE so that a failure prints a size and not the bytes of a picture.
    EXPECT_TRUE(kept == "old") << kept.size() << " bytes where the 3 of the old file were";
    // With -a the listing also shows names that begin with a dot, so a hidden temporary file would
    // be noticed.
    EXPECT_EQ(slurp(dir / "listing.txt"), ".\n..\njob.png\n") << "the unfinished file is removed";
}

}  // namespace
}  // namespace trv8::test
