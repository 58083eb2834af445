// A job read as a stream decodes to the same pieces as the job held whole, whatever the reads
// it comes in, and holds no more than a piece needs: long pieces are cut, long data passed over.
#include <algorithm>

#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

// Gives the job `step` bytes a read.
class Trickle : public ByteSource {
public:
    Trickle(const std::string& bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::size_t read(std::uint8_t* into, std::size_t most) override
    {
        const std::size_t n = std::min({most, step_, bytes_.size() - at_});
        std::copy_n(bytes_.data() + at_, n, into);
        at_ += n;
        return n;
    }

private:
    const std::string& bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

std::vector<Piece> stream(const std::string& job, std::size_t step)
{
    Trickle source(job, step);
    PieceReader reader(source);
    std::vector<Piece> pieces;
    while (auto p = reader.next()) pieces.push_back(std::move(*p));
    return pieces;
}

std::vector<std::string> listing(const std::vector<Piece>& pieces)
{
    std::vector<std::string> lines;
    for (const Piece& p : pieces) lines.push_back(describe(p) + (p.truncated ? " truncated" : "") + p.note);
    return lines;
}

TEST(Streaming, AStreamDecodesAsTheWholeJobInAnyReads)
{
    const std::string job = ESC + "%-12345X@PJL JOB\r\n" + ESC + "%0BIN;SP1;PA10,20;LBtext" + raw({3}) + "junk" +
                            raw({0, 1}) + "PE<=" + pe_number(100, false) + pe_number(-200, false) + ";" + ESC +
                            "%1A" + ESC + "*b3m2W" + raw({1, 255}) + ESC + "*rC" + ESC + "%0B" + DEV + "80 " +
                            "PG;" + ESC;
    const auto whole = listing(decode_text(job));
    for (const std::size_t step : {1, 2, 3, 7, 64, 100000}) EXPECT_EQ(listing(stream(job, step)), whole) << step;
}

TEST(Streaming, LongPiecesAreCutAndLongDataPassedOver)
{
    // Bytes that start nothing come in stretches of at most kMaxPieceText.
    const std::string junk(kMaxPieceText + 10, '\x01');
    const auto junk_pieces = stream(junk, 1 << 16);
    ASSERT_EQ(junk_pieces.size(), 2u);
    EXPECT_EQ(junk_pieces[0].length, kMaxPieceText);
    EXPECT_EQ(junk_pieces[1].length, 10u);

    // A transfer longer than kMaxPieceData keeps that much and covers the rest.
    const std::size_t count = kMaxPieceData + 1000;
    const std::string transfer = ESC + "*b" + std::to_string(count) + "W" + std::string(count, '\x55') + "IN;";
    const auto pieces = stream(transfer, 1 << 16);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].kind, Kind::RasterTransfer);
    EXPECT_EQ(pieces[0].data.size(), kMaxPieceData);
    EXPECT_EQ(pieces[0].length, transfer.size() - 3);
    EXPECT_TRUE(pieces[0].malformed);
    EXPECT_EQ(pieces[0].note, "bulk data past 32 MiB is passed over");
    EXPECT_EQ(pieces[1].mnemonic, "IN");
}

}  // namespace
}  // namespace trv8::decoder::test
