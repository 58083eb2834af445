#pragma once
// MuPDF reports errors by longjmp. These helpers keep that away from C++ frames: a MuPDF call
// runs inside fz_try with nothing to destroy, and its error comes out as a C++ exception.

#include <mupdf/fitz.h>

#include <stdexcept>
#include <string>

namespace trv8::import {

// An error MuPDF raised, with its message.
class Mupdf_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `call` (MuPDF calls only, no C++ objects that need destroying) and turns a MuPDF error
// into Mupdf_Error.
template <class Call>
void mupdf_call(fz_context* ctx, Call&& call) {
    bool failed = false;
    fz_try(ctx) { call(); }
    fz_catch(ctx) { failed = true; }
    if (failed) throw Mupdf_Error(fz_caught_message(ctx));
}

// One MuPDF context with the document handlers; warnings are kept, not printed.
class Mupdf_Context {
public:
    Mupdf_Context();
    ~Mupdf_Context();
    Mupdf_Context(const Mupdf_Context&) = delete;
    Mupdf_Context& operator=(const Mupdf_Context&) = delete;

    fz_context* get() const { return m_ctx; }
    // The last warning MuPDF gave (a repaired file, a missing font...), empty when none.
    const std::string& last_warning() const { return m_last_warning; }

private:
    static void keep_warning(void* user, const char* message);
    fz_context* m_ctx = nullptr;
    std::string m_last_warning;
};

}  // namespace trv8::import
