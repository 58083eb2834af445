/*
 * Checks how the driver's write calls turn into I/O writes and what happens once output fails.
 * SetUp brings the driver to an open picture and then clears the recorder, so writes[0] is the
 * test's own first write. A short write or an abort sets m_output_failed, after which output is
 * dropped, and the next begin_picture_all clears a short write's latch.
 */
#include "driver_fixture.h"

namespace trv8::test {
namespace {

class OutputChannel : public Driver_Test {
protected:
    void SetUp() override {
        Driver_Test::SetUp();
        define();
        driver->establish_all();
        driver->begin_picture_all({u"doc"});
        io->writes.clear();
        io->accepted_counts.clear();
    }
};

TEST_F(OutputChannel, CommandIsOneWriteOfItsBytesWithoutTerminator) {
    driver->write_format(u"%s%d,%d", u"PA", 10, 20);
    ASSERT_EQ(1u, io->writes.size());
    // The explicit length of 7 makes the comparison cover exactly the bytes of PA10,20, so a
    // trailing zero byte would fail it.
    EXPECT_EQ(std::string("\x50\x41\x31\x30\x2C\x32\x30", 7), io->writes[0]);
}

TEST_F(OutputChannel, LongTextIsStillOneWrite) {
    std::u16string text(200, u'A');
    driver->write_command(text);
    driver->write_format(u"%s", text);
    ASSERT_EQ(2u, io->writes.size());
    EXPECT_EQ(std::string(200, 'A'), io->writes[0]);
    EXPECT_EQ(std::string(200, 'A'), io->writes[1]);
}

// The one character outside the byte range becomes one question mark, so the quoted code stays
// four bytes long.
TEST_F(OutputChannel, UnmappableCharactersKeepTheByteCount) {
    driver->write_format(u"@PJL SET USERCODE=\"%s\"\r\n", u"12縦4");
    ASSERT_EQ(1u, io->writes.size());
    EXPECT_EQ("@PJL SET USERCODE=\"12?4\"\r\n", io->writes[0]);
}

TEST_F(OutputChannel, ShortWriteNotifiesOnceAndLatchesUntilTheNextPicture) {
    io->accept_limit = 5;
    // Five of seven bytes are accepted, so this call answers 1. Later calls answer 0 and never
    // reach the I/O, even though the limit is lifted.
    EXPECT_EQ(1, driver->write_bytes("PA10,20", 7));
    EXPECT_EQ(1, status.failure_notices);
    io->accept_limit = -1;
    EXPECT_EQ(0, driver->write_bytes("PU;", 3));
    driver->write_command(u"PD;");
    EXPECT_EQ(1u, io->writes.size());  // nothing after the failure reached the I/O
    EXPECT_EQ(1, status.failure_notices);

    driver->end_picture_all();
    EXPECT_EQ(1u, io->writes.size());
    driver->begin_picture_all({u"doc"});
    EXPECT_FALSE(driver->m_output_failed);
    EXPECT_EQ("SP1PUPA0,0", io->writes.back());
}

// An abort latches like a failed write but gives no failure notice.
TEST_F(OutputChannel, AfterAbortTheHostsEndPictureWritesNothing) {
    driver->abort_job();
    EXPECT_TRUE(driver->m_output_failed);
    EXPECT_EQ(1, io->closes);
    std::size_t written = io->writes.size();
    driver->end_picture_all();
    EXPECT_EQ(written, io->writes.size());
    EXPECT_EQ(2, io->closes);  // told to close a second time, harmlessly
    EXPECT_EQ(0, status.failure_notices);
}

}  // namespace
}  // namespace trv8::test
