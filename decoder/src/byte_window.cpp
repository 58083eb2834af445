#include "byte_window.h"

#include <algorithm>

namespace trv8::decoder {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;

}  // namespace

ByteSource::~ByteSource() = default;

const std::uint8_t* ByteWindow::at(std::size_t i) const
{
    return streamed() ? buffer_.data() + (i - base_) : whole_.data() + i;
}

bool ByteWindow::has(std::size_t i)
{
    if (!streamed()) return i < whole_.size();
    while (!ended_ && i >= base_ + buffer_.size()) {
        // Read into a chunk of its own, so that a source giving a few bytes a read costs no more
        // than the bytes it gives.
        chunk_.resize(kChunk);
        const std::size_t got = source_->read(chunk_.data(), kChunk);
        buffer_.insert(buffer_.end(), chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(got));
        if (got == 0) ended_ = true;
    }
    return i >= base_ && i < base_ + buffer_.size();
}

std::uint8_t ByteWindow::operator[](std::size_t i) const
{
    return *at(i);
}

std::string ByteWindow::text(std::size_t from, std::size_t to) const
{
    if (to <= from) return {};
    return std::string(reinterpret_cast<const char*>(at(from)), to - from);
}

std::size_t ByteWindow::take(std::size_t from, std::size_t count, std::vector<std::uint8_t>& out)
{
    if (count == 0 || !has(from)) return 0;
    // Loaded a chunk at a time, so a count larger than the job costs nothing.
    std::size_t taken = 0;
    while (taken < count && has(from + taken)) {
        const std::size_t here = streamed() ? base_ + buffer_.size() - (from + taken) : whole_.size() - (from + taken);
        const std::size_t n = std::min(count - taken, here);
        out.insert(out.end(), at(from + taken), at(from + taken) + n);
        taken += n;
    }
    return taken;
}

std::size_t ByteWindow::skip(std::size_t from, std::size_t count)
{
    if (!streamed()) return from >= whole_.size() ? 0 : std::min(count, whole_.size() - from);
    release_before(from);
    std::size_t skipped = 0;
    while (skipped < count && has(from + skipped)) {
        const std::size_t here = base_ + buffer_.size() - (from + skipped);
        skipped += std::min(count - skipped, here);
        release_before(from + skipped);
    }
    return skipped;
}

void ByteWindow::release_before(std::size_t i)
{
    if (!streamed() || i <= base_ + first_) return;
    first_ = std::min(i - base_, buffer_.size());
    // Moved down only when most of the buffer is done with, so that each byte moves rarely.
    if (first_ >= kChunk && first_ * 2 >= buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(first_));
        base_ += first_;
        first_ = 0;
    }
}

}  // namespace trv8::decoder
