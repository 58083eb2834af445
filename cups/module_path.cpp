/*
 * Chooses the module's path by testing whether the default one exists.
 */
#include "module_path.h"

#include "module_loader.h"

namespace trv8::cups {

std::filesystem::path filter_module_path() {
    std::filesystem::path beside = app::default_module_path();
    std::error_code ignored;
    // A failed test counts as absent instead of throwing.
    if (std::filesystem::exists(beside, ignored)) return beside;
    return beside.parent_path() / TRV8_MODULE_DIR_FROM_FILTER / beside.filename();
}

}  // namespace trv8::cups
