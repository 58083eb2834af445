// What a job's RTL raster images are, for the job summary.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "decoder/piece.h"

namespace trv8::preview {

struct RasterFacts {
    std::optional<long> source_width, source_height;  // pixels
    std::optional<double> destination_width, destination_height;  // decipoints
    double resolution = 300;
    bool scaled = false;
    bool white_transparent = false;
    std::string layout;  // how rows carry colour
    long long rows = 0;
    long long skipped_rows = 0;
    std::set<int> methods;
    long long bytes = 0;  // raster data carried by the transfers
    long palette_entries = 0;
};

class RasterTally {
public:
    void add(const decoder::Piece& piece);
    void finish();
    const std::vector<RasterFacts>& images() const { return images_; }

private:
    void parameter(const decoder::Piece& piece, const decoder::EscParam& e, std::size_t data_bytes);
    void start(bool scaled);
    void end();
    std::string layout_words() const;

    std::vector<RasterFacts> images_;
    std::optional<RasterFacts> current_;
    RasterFacts next_;  // what the next image starts with
    int method_ = 0;
    std::optional<std::vector<unsigned char>> configuration_;
    long simple_colour_ = 0;
    long palette_entries_ = 0;
    std::size_t planes_in_row_ = 0;
    std::size_t most_planes_ = 0;
};

}  // namespace trv8::preview
