#pragma once
// The fz_device MuPDF draws a page into: each call goes to the page converter. An exception
// the converter throws is kept and MuPDF is stopped with an error of its own, so that no C++
// exception crosses MuPDF's C frames.

#include <mupdf/fitz.h>

#include <exception>

namespace trv8::import {

class Page_Converter;

// A new device calling `converter`; a failure is kept in `failure`.
fz_device* new_page_device(fz_context* ctx, Page_Converter& converter, std::exception_ptr& failure);

}  // namespace trv8::import
