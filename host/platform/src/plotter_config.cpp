/*
 * Copies a plotter configuration part by part, giving either a complete copy or null. Parts the
 * source lacks are left out of the copy without counting as a failure.
 */
#include "host/plotter_config.h"

namespace {
template <class T>
bool copy_part(const T* part, HT_Smart_Pointer<T>& out) {
    if (!part) return true;
    out = HT_Clone(*part);
    return bool(out);
}
}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Configuration> HT_Std_Plotter_Configuration::clone() const {
    HT_Smart_Pointer<HT_Std_Plotter_Configuration> copy(new HT_Std_Plotter_Configuration);
    if (!copy) return nullptr;
    HT_Std_Plotter_Configuration& c = *copy;
    // Stops at the first part that cannot be copied; the custom part is then not tried either.
    bool ok = copy_part(m_media.get(), c.m_media) && copy_part(m_io.get(), c.m_io) &&
              copy_part(m_rcm.get(), c.m_rcm) && copy_part(m_init_term.get(), c.m_init_term) &&
              copy_part(m_pens.get(), c.m_pens);
    if (ok && m_custom) {
        c.m_custom = m_custom->clone();
        ok = bool(c.m_custom);
    }
    return ok ? copy : nullptr;
}
