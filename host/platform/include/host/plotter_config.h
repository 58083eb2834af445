#pragma once
// Plotter configuration: the current settings of a plot, in parts.

#include <array>
#include <string>
#include <vector>

#include "host/custom.h"
#include "host/geometry.h"
#include "host/object.h"

class HT_Media_Configuration : public HT_Counted {
public:
    std::u16string size_name;
    std::u16string source_name;  // "P0" to "P21"
    std::u16string media_type_name;
    int copies = 1;
    std::array<float, 4> printable_area{0, 0, 0, 0};  // x-min, x-max, y-min, y-max in mm
    bool orientation = true;
};

class HT_Plotter_IO_Configuration : public HT_Counted {
public:
    int method_code = 0;          // 4 and 6 mean a 7-bit channel
    std::u16string destination;   // file path, "-" or "socket://host:port"
};

struct HT_Physical_Pen {
    std::u16string name;  // a decimal pen number
    HT_RGB32 color;
};

class HT_Pen_Configuration : public HT_Counted {
public:
    std::vector<HT_Physical_Pen> pens;
};

// The resolution/colour/memory entry a configuration selects.
struct HT_ResColorMem_Selection {
    std::u16string name;  // names the capabilities' entry
    int color_mode = 0;
    int color_code = 0;
    float resolution[2] = {1016, 1016};  // dots per inch
};

class HT_ResColorMem_Configuration : public HT_Counted {
public:
    std::u16string name;
    int quality_color = 0, quality_bitonal = 0, raster_detail = 50;
    bool merge = true;  // false turns merging and transparency on
    HT_ResColorMem_Selection current;
};

class HT_InitTerm_Configuration : public HT_Counted {
public:
    std::u16string init_string, term_string;
};

class HT_Std_Plotter_Configuration : public HT_Counted {
public:
    HT_Std_Plotter_Configuration() = default;
    ~HT_Std_Plotter_Configuration() override = default;

    HT_Media_Configuration* get_media_configuration() const { return m_media.get(); }
    HT_Plotter_IO_Configuration* get_io_configuration() const { return m_io.get(); }
    HT_ResColorMem_Configuration* get_res_color_mem_configuration() const { return m_rcm.get(); }
    HT_InitTerm_Configuration* get_init_term_configuration() const { return m_init_term.get(); }
    HT_Pen_Configuration* get_phys_pen_configuration() const { return m_pens.get(); }
    HT_Std_Custom_Configurations* get_custom_configuration() const { return m_custom.get(); }

    virtual void set_media_configuration(HT_Smart_Pointer<HT_Media_Configuration> p) { m_media = std::move(p); }
    virtual void set_io_configuration(HT_Smart_Pointer<HT_Plotter_IO_Configuration> p) { m_io = std::move(p); }
    virtual void set_res_color_mem_configuration(HT_Smart_Pointer<HT_ResColorMem_Configuration> p) { m_rcm = std::move(p); }
    virtual void set_init_term_configuration(HT_Smart_Pointer<HT_InitTerm_Configuration> p) { m_init_term = std::move(p); }
    virtual void set_phys_pen_configuration(HT_Smart_Pointer<HT_Pen_Configuration> p) { m_pens = std::move(p); }
    virtual void set_custom_configuration(HT_Smart_Pointer<HT_Std_Custom_Configurations> p) { m_custom = std::move(p); }

    // A deep copy; null when the host is out of memory.
    virtual HT_Smart_Pointer<HT_Std_Plotter_Configuration> clone() const;

private:
    HT_Smart_Pointer<HT_Media_Configuration> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Configuration> m_io;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> m_rcm;
    HT_Smart_Pointer<HT_InitTerm_Configuration> m_init_term;
    HT_Smart_Pointer<HT_Pen_Configuration> m_pens;
    HT_Smart_Pointer<HT_Std_Custom_Configurations> m_custom;
};
