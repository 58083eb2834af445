#pragma once
// The models the printer application offers, read once from the driver's model data through
// the driver module (the same definitions `trv8plot plot` builds): what each model offers and
// its stored settings, in the terms the printer drivers are filled from.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "module_loader.h"
#include "printing/colour_entries.h"
#include "printing/paper_sources.h"
#include "printing/print_options.h"

namespace trv8::printer_app {

struct Media_Size {
    std::u16string name;  // the model data's ("A1_縦")
    double width_mm = 0, length_mm = 0;
    std::string choice;   // the PageSize choice, "A1"
};

// A resolution/colour/memory entry; entries are named with their resolution ("Color_600").
using Raster_Entry = printing::Colour_Entry;

struct Model {
    std::u16string entry;      // the model data's entry name, "TRV8_3500C"
    std::string driver_name;   // the PAPPL driver name, "trv8_3500c"
    std::string display_name;  // the model part of its descriptor, "TRV8 3500C"
    std::int32_t device_id = 0;
    std::vector<Media_Size> sizes;
    std::vector<Raster_Entry> raster_entries;  // in the model data's order
    std::vector<printing::Model_Source> paper_sources;  // its sources and their kinds, in the row's order
    // The stored size and raster entry, the defaults of a new printer.
    std::u16string default_size, default_raster_entry;
    // The unprintable border around the printable area, in millimetres: what the stored
    // printable area leaves of the stored size on either side.
    double side_margin_mm = 0, end_margin_mm = 0;
    // Its print options: which settings it offers, their choices and checks, and what a
    // choice sets in a job's configuration.
    std::vector<printing::Print_Option> options;

    const Media_Size* find_size(std::u16string_view name) const;
    bool is_color() const;
    // The print option `keyword`, or null when the model does not offer it.
    const printing::Print_Option* option(std::string_view keyword) const;
};

class Model_Catalogue {
public:
    // Reads every model of the module's model data. Throws std::runtime_error (or the loaders'
    // own errors) naming what is wrong.
    Model_Catalogue(const app::Driver_Module& module, const std::filesystem::path& module_path);

    const std::vector<Model>& models() const { return m_models; }
    const Model* find(std::string_view driver_name) const;

private:
    std::vector<Model> m_models;
};

}  // namespace trv8::printer_app
