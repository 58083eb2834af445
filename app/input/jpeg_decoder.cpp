// JPEG through libjpeg-turbo, which decodes straight into HT_RGB32's byte order.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "host/spool_writer.h"
#include "image_decoders.h"
#include "index_row_store.h"

namespace trv8::input {

namespace {

// The error manager first, so libjpeg's pointer to it leads back to the whole.
struct Jpeg_Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char decode_error[JMSG_LENGTH_MAX];  // filled inside libjpeg: no allocation
};

// One decode. It lives in the caller's frame, not in the frame of the setjmp, so what it holds
// stays valid after a jump.
struct Jpeg_Session {
    jpeg_decompress_struct info{};
    Jpeg_Errors errors{};
    std::string refusal;  // an image read correctly but not usable
    std::optional<HT_Spool_Writer> writer;  // a spooled decode's rows, stored as they come
    std::optional<Index_Row_Store> levels;  // a gray decode's rows, stored as they come
    std::vector<std::uint8_t> level_row;
};

[[noreturn]] void on_jpeg_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<Jpeg_Errors*>(info->err);
    (*info->err->format_message)(info, errors->decode_error);
    std::longjmp(errors->jump, 1);
}

// Warnings report corrupt data that the library would paper over; a plot should not.
void on_jpeg_message(j_common_ptr info, int level) {
    if (level < 0) on_jpeg_error(info);
}

// Whether the image read is one the caller cannot use, and why. Out of line, so that the strings
// it builds live outside the frame of decode's setjmp.
[[gnu::noinline]] bool refused(Jpeg_Session& s, int max_dimension, bool rgba) {
    JDIMENSION width = s.info.image_width, height = s.info.image_height;
    if (width > static_cast<JDIMENSION>(max_dimension) || height > static_cast<JDIMENSION>(max_dimension))
        s.refusal = size_refusal(width, height, max_dimension);
    else if (!rgba && s.info.jpeg_color_space != JCS_GRAYSCALE)
        s.refusal = "a colour JPEG; index images need a palette or gray image";
    return !s.refusal.empty();
}

// The decode proper, into `rgba` or, when that is null, into the session's gray levels with
// `gray` given the size. A libjpeg error longjmps back here, so this frame holds no objects with
// destructors. False: see the session.
bool decode(Jpeg_Session& s, std::FILE* file, int max_dimension, std::uint64_t held_pixels, Rgba_Pixels* rgba,
            Index_Pixels* gray) {
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = on_jpeg_error;
    s.errors.manager.emit_message = on_jpeg_message;
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_stdio_src(&s.info, file);
    jpeg_read_header(&s.info, TRUE);
    JDIMENSION width = s.info.image_width, height = s.info.image_height;
    if (refused(s, max_dimension, rgba != nullptr)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    s.info.out_color_space = rgba ? JCS_EXT_BGRA : JCS_GRAYSCALE;
    jpeg_start_decompress(&s.info);
    try {
        if (rgba) {
            rgba->pixels.assign(std::size_t(width) * height, HT_RGB32{});
            rgba->width = static_cast<int>(width), rgba->height = static_cast<int>(height);
        } else {
            s.levels.emplace(width, height, held_pixels);
            s.level_row.resize(width);
            gray->width = static_cast<int>(width), gray->height = static_cast<int>(height);
        }
    } catch (...) {
        jpeg_destroy_decompress(&s.info);
        throw;
    }
    while (s.info.output_scanline < height) {
        JSAMPROW row = rgba ? reinterpret_cast<JSAMPROW>(rgba->pixels.data() + std::size_t(width) * s.info.output_scanline)
                            : s.level_row.data();
        jpeg_read_scanlines(&s.info, &row, 1);
        if (!rgba && !s.levels->append_row(s.level_row.data())) {
            std::snprintf(s.errors.decode_error, sizeof s.errors.decode_error, "the decoded rows cannot be stored");
            jpeg_destroy_decompress(&s.info);
            return false;
        }
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return true;
}

// Rows of a spooled decode handed to the writer at a time: about a megabyte.
std::int32_t spooled_block_rows(JDIMENSION width) {
    return static_cast<std::int32_t>(std::max<std::size_t>(1, (std::size_t{1} << 20) / (std::size_t{width} * sizeof(HT_RGB32))));
}

// The decode of a colour picture row by row into `out`'s spool, when it has more than
// `held_pixels` pixels (else nothing is decoded: false, with no refusal and no error). As in
// decode, this frame holds no objects with destructors.
bool decode_rows(Jpeg_Session& s, std::FILE* file, int max_dimension, std::uint64_t held_pixels, Spooled_Pixels& out) {
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = on_jpeg_error;
    s.errors.manager.emit_message = on_jpeg_message;
    if (setjmp(s.errors.jump)) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    jpeg_create_decompress(&s.info);
    jpeg_stdio_src(&s.info, file);
    jpeg_read_header(&s.info, TRUE);
    const JDIMENSION width = s.info.image_width, height = s.info.image_height;
    if (refused(s, max_dimension, true) || std::uint64_t{width} * height <= held_pixels) {
        jpeg_destroy_decompress(&s.info);
        return false;
    }
    s.info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&s.info);
    try {
        out.rows = std::make_shared<HT_Picture_Spool>(static_cast<std::int32_t>(width));
        s.writer.emplace(*out.rows, static_cast<std::int32_t>(width), spooled_block_rows(width));
    } catch (...) {
        jpeg_destroy_decompress(&s.info);
        throw;
    }
    while (s.info.output_scanline < height) {
        HT_RGB32* block = s.writer->room();
        const JDIMENSION first = s.info.output_scanline;
        const JDIMENSION rows = std::min<JDIMENSION>(static_cast<JDIMENSION>(s.writer->block_rows()), height - first);
        while (block && s.info.output_scanline < first + rows) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(block + std::size_t(width) * (s.info.output_scanline - first));
            jpeg_read_scanlines(&s.info, &row, 1);
        }
        if (block) s.writer->hand_over(static_cast<std::int32_t>(rows));
        if (!block || (s.info.output_scanline == height && !s.writer->finish())) {
            std::snprintf(s.errors.decode_error, sizeof s.errors.decode_error, "the decoded rows cannot be stored");
            jpeg_destroy_decompress(&s.info);
            return false;
        }
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    out.width = static_cast<int>(width), out.height = static_cast<int>(height);
    return true;
}

[[noreturn]] void throw_failure(const Jpeg_Session& session) {
    throw Image_Error(session.refusal.empty() ? std::string("JPEG: ") + session.errors.decode_error : session.refusal);
}

}  // namespace

Rgba_Pixels jpeg_rgba_pixels(std::FILE* file, int max_dimension) {
    Jpeg_Session session;
    Rgba_Pixels out;
    if (!decode(session, file, max_dimension, 0, &out, nullptr)) throw_failure(session);
    return out;
}

std::optional<Spooled_Pixels> jpeg_spooled_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    Jpeg_Session session;
    Spooled_Pixels out;
    if (decode_rows(session, file, max_dimension, held_pixels, out)) return out;
    if (!session.refusal.empty() || session.errors.decode_error[0]) throw_failure(session);
    std::rewind(file);
    return std::nullopt;
}

Index_Pixels jpeg_index_pixels(std::FILE* file, int max_dimension, std::uint64_t held_pixels) {
    Jpeg_Session session;
    Index_Pixels out;
    if (!decode(session, file, max_dimension, held_pixels, nullptr, &out)) throw_failure(session);
    if (!session.levels->take_values(out.values))
        throw Image_Error("the decoded rows cannot be read back from the temporary file");
    return out;
}

}  // namespace trv8::input
