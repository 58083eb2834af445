// Job preview: renders a plotter job (PJL, device commands, HP-GL/2, RTL) as the printer would
// print its first page, into a picture of the plot size at a chosen resolution.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoder/piece.h"
#include "preview/picture.h"

namespace trv8::preview {

inline constexpr double kDefaultDpi = 50;
inline constexpr double kMinDpi = 1;
inline constexpr double kMaxDpi = 1200;
// The largest picture made: an A0 sheet (1189 x 841 mm) at 300 dpi, and cairo's side limit.
inline constexpr long long kMaxPicturePixels = 140'000'000;
inline constexpr int kMaxPictureSide = 32767;

struct PreviewOptions {
    double dpi = kDefaultDpi;
};

// A job that cannot be previewed: a resolution or plot size out of range.
class PreviewError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RenderReport {
    // Commands the preview does not know, once each, in the order they first appear
    // ("LB", "ESC*v#S", ...).
    std::vector<std::string> unknown_commands;
    // What was drawn approximately or left out, once each.
    std::vector<std::string> notes;
};

struct Preview {
    Picture picture;
    RenderReport report;
};

// Throws PreviewError for a resolution outside kMinDpi..kMaxDpi or a page too large.
Preview render_preview(const std::vector<decoder::Piece>& pieces, const PreviewOptions& options = {});
// The same, decoding one piece at a time so that a large job needs no memory for its pieces.
Preview render_preview(std::span<const std::uint8_t> job, const PreviewOptions& options = {});

}  // namespace trv8::preview
