#pragma once
// How the description's constructors pass on a host exception: they add their own location to
// its arguments (the list takes at most 32, so a full list passes unchanged) and throw the same
// exception on.

#include "host/errors.h"

template <class Step>
void run_adding_location(const char16_t* location, Step&& step) {
    try {
        step();
    } catch (HT_Exception& e) {
        e.add_argument(location);
        throw;
    }
}
