/*
 * Holds a model's offerings as separately counted parts gathered under one
 * HT_Std_Plotter_Capabilities object. A part is filled through its own methods and handed to the
 * matching setter; readers then fetch it by getter and look up sizes or entries by name. Each part
 * starts out absent, so its getter answers null until a setter has stored one. Parts are shared by
 * reference, so a change made through one holder shows to the others; clone() gives an independent
 * set.
 */
#pragma once
// Plotter capabilities: what a model offers, in parts.

#include <optional>
#include <string>
#include <vector>

#include "host/custom.h"
#include "host/object.h"

struct HT_Media_Size {
    std::u16string name;
    float x = 0, y = 0;  // millimetres
};

class HT_Media_Capabilities : public HT_Counted {
public:
    // The answer points at a stored size, so don't keep it across add_size: growth of the vector
    // moves its elements.
    const HT_Media_Size* find_size(std::u16string_view name) const;
    void add_size(HT_Media_Size size);  // replaces one of the same name
    const std::vector<HT_Media_Size>& sizes() const { return m_sizes; }

private:
    std::vector<HT_Media_Size> m_sizes;
};

// These four carry no data of their own; being distinct types, they keep one kind of part from
// being stored in another's slot.
class HT_Plotter_IO_Capabilities : public HT_Counted {};
class HT_Raster_Capabilities : public HT_Counted {};
class HT_Linetype_Capabilities : public HT_Counted {};
class HT_InitTerm_Capabilities : public HT_Counted {};

class HT_Pen_Capabilities : public HT_Counted {
public:
    // Physical pens of the device; `slots` is the number of pen slots asked about.
    int pen_count(int slots) const { return m_pen_count < slots ? m_pen_count : slots; }
    // Until this is called the count is 0, and pen_count answers 0 for any slot number from 0 up.
    // With 8 pens set, asking about 4 slots gives 4 and asking about 16 gives 8.
    void set_pen_count(int count) { m_pen_count = count; }

private:
    int m_pen_count = 0;
};

// A resolution/colour/memory entry a model offers.
struct HT_ResColorMem_Entry {
    // The key of the entry: a configuration's HT_ResColorMem_Selection refers to it by this name.
    std::u16string name;
    int kind_code = 0;
    int count = 0;
    std::optional<int> depth_code;  // of the entry's output object; none: the object is empty
};

class HT_ResColorMem_Capabilities : public HT_Counted {
public:
    const HT_ResColorMem_Entry* find(std::u16string_view name) const;
    void add(HT_ResColorMem_Entry entry);  // replaces one of the same name
    const std::vector<HT_ResColorMem_Entry>& entries() const { return m_entries; }
    int entry_count() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<HT_ResColorMem_Entry> m_entries;
};

class HT_Std_Plotter_Capabilities : public HT_Counted {
public:
    HT_Std_Plotter_Capabilities() = default;
    ~HT_Std_Plotter_Capabilities() override = default;

    // The getters lend a plain pointer without taking a reference; it can dangle once the part is
    // replaced or this object goes, unless another holder keeps the part alive.
    HT_Media_Capabilities* get_media_capabilities() const { return m_media.get(); }
    HT_Plotter_IO_Capabilities* get_io_capabilities() const { return m_io.get(); }
    HT_Pen_Capabilities* get_phys_pen_capabilities() const { return m_pens.get(); }
    HT_Raster_Capabilities* get_raster_capabilities() const { return m_raster.get(); }
    HT_Linetype_Capabilities* get_linetype_capabilities() const { return m_linetypes.get(); }
    HT_ResColorMem_Capabilities* get_res_color_mem_capabilities() const { return m_rcm.get(); }
    HT_InitTerm_Capabilities* get_init_term_capabilities() const { return m_init_term.get(); }
    HT_Std_Custom_Capabilities* get_custom_capabilities() const { return m_custom.get(); }

    // Storing a part drops this object's reference to the previous one, and an empty pointer
    // removes the part. The setters are virtual but the members are private, so an override must
    // call the base version for the getters to see the new part.
    virtual void set_media_capabilities(HT_Smart_Pointer<HT_Media_Capabilities> p) { m_media = std::move(p); }
    virtual void set_io_capabilities(HT_Smart_Pointer<HT_Plotter_IO_Capabilities> p) { m_io = std::move(p); }
    virtual void set_phys_pen_capabilities(HT_Smart_Pointer<HT_Pen_Capabilities> p) { m_pens = std::move(p); }
    virtual void set_raster_capabilities(HT_Smart_Pointer<HT_Raster_Capabilities> p) { m_raster = std::move(p); }
    virtual void set_linetype_capabilities(HT_Smart_Pointer<HT_Linetype_Capabilities> p) { m_linetypes = std::move(p); }
    virtual void set_res_color_mem_capabilities(HT_Smart_Pointer<HT_ResColorMem_Capabilities> p) { m_rcm = std::move(p); }
    virtual void set_init_term_capabilities(HT_Smart_Pointer<HT_InitTerm_Capabilities> p) { m_init_term = std::move(p); }
    virtual void set_custom_capabilities(HT_Smart_Pointer<HT_Std_Custom_Capabilities> p) { m_custom = std::move(p); }

    // A deep copy; null when the host is out of memory.
    virtual HT_Smart_Pointer<HT_Std_Plotter_Capabilities> clone() const;

private:
    HT_Smart_Pointer<HT_Media_Capabilities> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Capabilities> m_io;
    HT_Smart_Pointer<HT_Pen_Capabilities> m_pens;
    HT_Smart_Pointer<HT_Raster_Capabilities> m_raster;
    HT_Smart_Pointer<HT_Linetype_Capabilities> m_linetypes;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> m_rcm;
    HT_Smart_Pointer<HT_InitTerm_Capabilities> m_init_term;
    HT_Smart_Pointer<HT_Std_Custom_Capabilities> m_custom;
};
