#include "stroke_font.h"

#include <cstddef>
#include <string>

namespace trv8::preview {

extern const char kHersheySimplexJhf[];

namespace {

constexpr unsigned char kFirstCharacter = 0x20;
// In the jhf form a coordinate is a letter counted from 'R', y pointing down, baseline at 9.
constexpr int kOrigin = 'R';
constexpr double kBaseline = 9;

// One glyph's text: number (5), vertex count (3), then two letters per vertex, bearings first.
Glyph read_glyph(std::string_view text, std::size_t pairs)
{
    Glyph glyph;
    glyph.left = text[0] - kOrigin;
    glyph.right = text[1] - kOrigin;
    std::vector<Point>* stroke = nullptr;
    for (std::size_t k = 1; k < pairs && 2 * k + 1 < text.size(); ++k) {
        const char x = text[2 * k];
        const char y = text[2 * k + 1];
        if (x == ' ' && y == 'R') {  // pen up
            stroke = nullptr;
            continue;
        }
        if (!stroke) stroke = &glyph.strokes.emplace_back();
        stroke->push_back({static_cast<double>(x - kOrigin), kBaseline - (y - kOrigin)});
    }
    return glyph;
}

}  // namespace

StrokeFont::StrokeFont(std::string_view jhf)
{
    std::size_t at = 0;
    while (at < jhf.size()) {
        std::size_t end = jhf.find('\n', at);
        if (end == std::string_view::npos) end = jhf.size();
        std::string line(jhf.substr(at, end - at));
        at = end + 1;
        if (line.size() < 8) continue;
        const std::size_t pairs = static_cast<std::size_t>(std::stoul(line.substr(5, 3)));
        std::string body = line.substr(8);
        // A glyph longer than a line goes on over the next lines.
        while (body.size() < 2 * pairs && at < jhf.size()) {
            end = jhf.find('\n', at);
            if (end == std::string_view::npos) end = jhf.size();
            body += jhf.substr(at, end - at);
            at = end + 1;
        }
        if (body.size() >= 2) glyphs_.push_back(read_glyph(body, pairs));
    }
}

const StrokeFont& StrokeFont::simplex()
{
    static const StrokeFont font(kHersheySimplexJhf);
    return font;
}

const Glyph* StrokeFont::glyph(unsigned char c) const
{
    if (c < kFirstCharacter) return nullptr;
    const std::size_t index = c - kFirstCharacter;
    return index < glyphs_.size() ? &glyphs_[index] : nullptr;
}

}  // namespace trv8::preview
