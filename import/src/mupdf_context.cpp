#include <new>

#include "mupdf_calls.h"

namespace trv8::import {

Mupdf_Context::Mupdf_Context() {
    m_ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!m_ctx) throw std::bad_alloc();
    fz_set_warning_callback(m_ctx, keep_warning, this);
    // Errors come back through fz_caught_message; the program prints them with the file's name.
    fz_set_error_callback(m_ctx, [](void*, const char*) {}, nullptr);
    try {
        mupdf_call(m_ctx, [&] { fz_register_document_handlers(m_ctx); });
    } catch (...) {
        fz_drop_context(m_ctx);
        throw;
    }
}

Mupdf_Context::~Mupdf_Context() { fz_drop_context(m_ctx); }

void Mupdf_Context::keep_warning(void* user, const char* message) {
    static_cast<Mupdf_Context*>(user)->m_last_warning = message;
}

}  // namespace trv8::import
