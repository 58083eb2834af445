#pragma once
// Driver errors: HT_Error carrying the resource module's handle and a message identifier.

#include "host/errors.h"

[[noreturn]] void trv8_raise_error(int message, const char16_t* location, const char16_t* expression,
                                   const char16_t* revision);
