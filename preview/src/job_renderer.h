// Walks a job's pieces and hands each to the interpreter of its language.
#pragma once

#include "decoder/piece.h"
#include "hpgl_interpreter.h"
#include "page.h"
#include "preview/preview.h"
#include "rtl_interpreter.h"

namespace trv8::preview {

class JobRenderer {
public:
    explicit JobRenderer(const PreviewOptions& options);
    void feed(const decoder::Piece& piece);
    Preview finish();

private:
    void device_command(const decoder::Piece& piece);

    Page page_;
    HpglInterpreter hpgl_;
    RtlInterpreter rtl_;
};

}  // namespace trv8::preview
