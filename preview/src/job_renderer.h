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
    JobRenderer(const PreviewOptions& options, PageTarget& target);
    void feed(const decoder::Piece& piece);
    // Ends the last page; the report with the page count.
    RenderReport finish();

private:
    void device_command(const decoder::Piece& piece);

    Page page_;
    HpglInterpreter hpgl_;
    RtlInterpreter rtl_;
};

}  // namespace trv8::preview
