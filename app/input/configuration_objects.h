#pragma once
// A plotter definition with every part in place and nothing configured yet.

#include <new>

#include "host/definition.h"

namespace trv8::input {

// Definition with error handler, meta capabilities, all eight capability parts, all six
// configuration parts and a shoebox holding an AutoCAD shoebox. Throws std::bad_alloc when the
// host runs out of memory.
HT_Smart_Pointer<HT_Std_Plotter_Definition> new_plotter_definition();

// `object`, or std::bad_alloc when a host creation answered null.
template <class T>
HT_Smart_Pointer<T> created(HT_Smart_Pointer<T> object) {
    if (!object) throw std::bad_alloc();
    return object;
}

}  // namespace trv8::input
