/*
 * Holds what a plotter offers, as lists looked up by name and as optional parts that can be copied
 * together. Adding under a name already present replaces that element in place, so a list built
 * through these methods has no duplicate names and keeps its order of first adding. Cloning gives
 * either a complete copy or null.
 */
#include "host/plotter_caps.h"

const HT_Media_Size* HT_Media_Capabilities::find_size(std::u16string_view name) const {
    // The result points at the stored element itself, so a later add_size with the same name
    // changes what the caller sees.
    for (auto& size : m_sizes)
        if (size.name == name) return &size;
    return nullptr;
}

void HT_Media_Capabilities::add_size(HT_Media_Size size) {
    for (auto& stored : m_sizes)
        if (stored.name == size.name) {
            stored = std::move(size);
            return;
        }
    m_sizes.push_back(std::move(size));
}

const HT_ResColorMem_Entry* HT_ResColorMem_Capabilities::find(std::u16string_view name) const {
    for (auto& entry : m_entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

void HT_ResColorMem_Capabilities::add(HT_ResColorMem_Entry entry) {
    for (auto& stored : m_entries)
        if (stored.name == entry.name) {
            stored = std::move(entry);
            return;
        }
    m_entries.push_back(std::move(entry));
}

namespace {
// Copies a part when present; false when the copy could not be made.
template <class T>
bool copy_part(const T* part, HT_Smart_Pointer<T>& out) {
    if (!part) return true;
    out = HT_Clone(*part);
    return bool(out);
}
}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Capabilities> HT_Std_Plotter_Capabilities::clone() const {
    HT_Smart_Pointer<HT_Std_Plotter_Capabilities> copy(new HT_Std_Plotter_Capabilities);
    if (!copy) return nullptr;
    HT_Std_Plotter_Capabilities& c = *copy;
    // An absent part counts as copied and stays absent. The chain stops at the first part that
    // fails, and the half-filled copy is then not returned.
    bool ok = copy_part(m_media.get(), c.m_media) && copy_part(m_io.get(), c.m_io) &&
              copy_part(m_pens.get(), c.m_pens) && copy_part(m_raster.get(), c.m_raster) &&
              copy_part(m_linetypes.get(), c.m_linetypes) && copy_part(m_rcm.get(), c.m_rcm) &&
              copy_part(m_init_term.get(), c.m_init_term);
    if (ok && m_custom) {
        // Copied through its own clone() rather than HT_Clone, with null again meaning failure.
        c.m_custom = m_custom->clone();
        ok = bool(c.m_custom);
    }
    return ok ? copy : nullptr;
}
