#pragma once
// Errors of the description classes: the driver's HT_Error with the class's location and source
// revision (static texts: the error keeps them by reference).

#include <memory>

#include "host/object.h"
#include "module/driver_error.h"
#include "module/resource_ids.h"

struct Error_Site {
    const char16_t* location;
    const char16_t* revision;

    [[noreturn]] void raise(int message, const char16_t* expression) const {
        trv8_raise_error(message, location, expression, revision);
    }
    // A creation's result, or message 100 naming `expression` when it is null.
    template <class P>
    P required(P created, const char16_t* expression) const {
        if (!created) raise(IDS_ERR_MEMORY_ALLOCATION, expression);
        return created;
    }
};
