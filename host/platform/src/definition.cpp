/*
 * Copies meta capabilities deeply, cloning families and models in order, and gives null instead of
 * a partial copy when one clone fails.
 */
#include "host/definition.h"

HT_Smart_Pointer<HT_Meta_Capabilities> HT_Meta_Capabilities::clone() const {
    HT_Smart_Pointer<HT_Meta_Capabilities> copy(new HT_Meta_Capabilities);
    if (!copy) return nullptr;
    copy->version = version;
    copy->number = number;
    copy->driver_path = driver_path;
    copy->description_suffix = description_suffix;
    // The entries are dereferenced unchecked, so neither list may hold a null.
    for (auto& family : families) {
        auto f = HT_Clone(*family);
        if (!f) return nullptr;
        copy->families.push_back(f);
    }
    for (auto& model : models) {
        auto m = HT_Clone(*model);
        if (!m) return nullptr;
        copy->models.push_back(m);
    }
    return copy;
}
