#pragma once
// The renderer framework: renderer options, host options, the drawing-action table and the
// renderer / device / plotter-device base classes that drivers derive from.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/image.h"
#include "host/object.h"
#include "host/palette.h"
#include "host/rendition.h"

class HT_Renderer_Options {
public:
    void set_buffer_depth(int depth) { m_buffer_depth = depth; }
    void set_pixel_aspect(double aspect) { m_pixel_aspect = aspect; }
    void set_window_origin(std::int32_t x, std::int32_t y) { m_origin_x = x, m_origin_y = y; }
    void set_window_size(std::int32_t width, std::int32_t height) { m_width = width, m_height = height; }
    void set_color_system(int system) { m_color_system = system; }
    void set_bitonal_format(HT_Bitonal_Format format) { m_bitonal_format = format; }
    void set_pattern_scale(double scale) { m_pattern_scale = scale; }
    void set_palette(HT_Smart_Pointer<HT_Palette> palette) { m_palette = std::move(palette); }

    int buffer_depth() const { return m_buffer_depth; }
    double pixel_aspect() const { return m_pixel_aspect; }
    std::int32_t window_width() const { return m_width; }
    std::int32_t window_height() const { return m_height; }
    // Inclusive bounds of the window: origin to origin + size - 1.
    HT_Int_Rectangle window_extent() const {
        return {m_origin_x, m_origin_x + m_width - 1, m_origin_y, m_origin_y + m_height - 1};
    }
    int color_system() const { return m_color_system; }
    HT_Bitonal_Format bitonal_format() const { return m_bitonal_format; }
    double pattern_scale() const { return m_pattern_scale; }
    HT_Palette* palette() const { return m_palette.get(); }

private:
    int m_buffer_depth = 0;
    double m_pixel_aspect = 1.0;
    std::int32_t m_origin_x = 0, m_origin_y = 0, m_width = 0, m_height = 0;
    int m_color_system = 0;
    HT_Bitonal_Format m_bitonal_format{};
    double m_pattern_scale = 1.0;
    HT_Smart_Pointer<HT_Palette> m_palette;
};

class HT_Plotter_Options {
public:
    void set_true_arcs(int mode) { m_true_arcs = mode; }
    int true_arcs() const { return m_true_arcs; }

private:
    int m_true_arcs = 0;
};

// A named host option that a user may set; its value's first byte is 1 when set.
class HT_Option : public HT_Object {
public:
    HT_Option(std::u16string name, int scope, bool value) : m_name(std::move(name)), m_scope(scope) {
        m_value[0] = value ? 1 : 0;
    }
    const std::u16string& name() const { return m_name; }
    int scope() const { return m_scope; }
    const std::uint8_t* value() const { return m_value.data(); }
    void set_flag(bool on) { m_value[0] = on ? 1 : 0; }

private:
    std::u16string m_name;
    int m_scope;
    std::array<std::uint8_t, 8> m_value{};
};

class HT_Option_Table {
public:
    // Stores the option and answers the stored one (an option of the same name is replaced);
    // null when the host is out of memory.
    HT_Option* add(const HT_Option& option);
    HT_Option* find(std::u16string_view name) const;
    std::size_t size() const { return m_options.size(); }

private:
    std::vector<std::unique_ptr<HT_Option>> m_options;
};

// Host action numbers.
enum HT_Action_Number : int {
    HT_ACTION_DCI_POLYTRIANGLE = 13,
    HT_ACTION_DCI_POLYLINE = 38,
    HT_ACTION_DC_POLYGON = 73,
    HT_ACTION_DCI_POLYGON = 75,
    HT_ACTION_DCI_ELLIPTICAL_ARC = 83,
    HT_ACTION_DCI_DOT = 87,
    HT_ACTION_DC_IMAGE = 89,
    HT_ACTION_DCI_IMAGE = 91,
    HT_ACTION_DC_RGB_IMAGE = 96,
    HT_ACTION_DCI_RGB_IMAGE = 97,
    HT_ACTION_DC_INDEXED_IMAGE = 100,
    HT_ACTION_DCI_INDEXED_IMAGE = 101,
    HT_ACTION_DCI_BITONAL_IMAGE = 105,
    HT_ACTION_NO_OP = 114,
    HT_ACTION_COUNT = 128,
};

// One entry of the action table: the receiving object, its routine, a spare pointer and
// whether the entry is to be called.
struct HT_Action_Entry {
    void* object = nullptr;
    void (*routine)() = nullptr;  // the action's own signature, see HT_Action_Traits
    void* spare = nullptr;
    bool valid = false;
};

struct HT_Document_Info {
    std::u16string name;
};

class HT_Renderer_Data;

// Each action's routine signature. Routines receive the entry's object, the renderer, the
// rendition and the primitive.
template <int N>
struct HT_Action_Traits;
#define HT_DECLARE_ACTION(N, ...)                                                                           \
    template <>                                                                                             \
    struct HT_Action_Traits<N> {                                                                            \
        using routine = void (*)(void* object, HT_Renderer_Data& renderer, const HT_Rendition& rendition,    \
                                 __VA_ARGS__);                                                              \
    }
HT_DECLARE_ACTION(HT_ACTION_DCI_POLYTRIANGLE, int count, const HT_DCI_Point* points);
HT_DECLARE_ACTION(HT_ACTION_DCI_POLYLINE, int count, const HT_DCI_Point* points);
HT_DECLARE_ACTION(HT_ACTION_DC_POLYGON, int count, const HT_Point* points, const HT_RGB32* color);
HT_DECLARE_ACTION(HT_ACTION_DCI_POLYGON, int count, const HT_DCI_Point* points, const HT_RGB32* color);
HT_DECLARE_ACTION(HT_ACTION_DCI_ELLIPTICAL_ARC, const HT_DCI_Point& center, const HT_DCI_Point& radii, double start,
                  double end, double rotation, const HT_RGB32* color);
HT_DECLARE_ACTION(HT_ACTION_DCI_DOT, const HT_DCI_Point& position, const HT_RGB32* color);
HT_DECLARE_ACTION(HT_ACTION_DC_IMAGE, const HT_Point& position, const HT_Shared_Image& image);
HT_DECLARE_ACTION(HT_ACTION_DCI_IMAGE, const HT_DCI_Point& position, const HT_Shared_Image& image);
HT_DECLARE_ACTION(HT_ACTION_DC_RGB_IMAGE, const HT_Point& first, const HT_Point& second, int row_bytes,
                  const void* rows);
HT_DECLARE_ACTION(HT_ACTION_DCI_RGB_IMAGE, const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                  const void* rows);
HT_DECLARE_ACTION(HT_ACTION_DC_INDEXED_IMAGE, const HT_Point& first, const HT_Point& second, int row_bytes,
                  const void* rows);
HT_DECLARE_ACTION(HT_ACTION_DCI_INDEXED_IMAGE, const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                  const void* rows);
HT_DECLARE_ACTION(HT_ACTION_DCI_BITONAL_IMAGE, const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
                  const void* rows, HT_Bitonal_Format format);
#undef HT_DECLARE_ACTION
template <>
struct HT_Action_Traits<HT_ACTION_NO_OP> {
    using routine = void (*)(void* object, HT_Renderer_Data& renderer);
};

class HT_Renderer_Data : public HT_Counted {
public:
    HT_Renderer_Data();
    ~HT_Renderer_Data() override;

    // Picture protocol. The `_all` forms are what the host calls; each runs the renderer's own
    // operation of the same name.
    virtual int establish() { return 0; }
    virtual void begin_picture(const HT_Document_Info&) {}
    virtual void end_picture() {}
    virtual void update() {}
    virtual int establish_all() { return establish(); }
    virtual void begin_picture_all(const HT_Document_Info& info) { begin_picture(info); }
    virtual void end_picture_all() { end_picture(); }
    virtual void update_all() { update(); }
    // The job has been cancelled; the host's standard routines ask it while they work, so that a
    // long one stops soon. A renderer without jobs answers no.
    virtual bool is_cancelled() { return false; }

    HT_Renderer_Options& requested_renderer_options() { return m_requested; }
    const HT_Renderer_Options& current_renderer_options() const { return m_current; }
    HT_Renderer_Options& current_renderer_options() { return m_current; }
    // Brings the current options up to date from the requested ones.
    void update_current_options() { m_current = m_requested; }
    HT_Option_Table& host_option_table(int which) { return m_option_tables.at(static_cast<std::size_t>(which)); }

    // Installs the host's standard routine in every entry (true) or empties the table (false).
    void set_standard_actions(bool on);
    HT_Action_Entry& action(int number) { return m_actions.at(static_cast<std::size_t>(number)); }
    template <int N>
    void install_action(void* object, typename HT_Action_Traits<N>::routine routine) {
        m_actions[N] = HT_Action_Entry{object, reinterpret_cast<void (*)()>(routine), nullptr, true};
    }
    // Installs the host's standard routine for one action.
    void install_standard_action(int number);

    // Drawing: an action whose entry is valid goes to its routine, any other to the host's
    // standard routine.
    template <int N, class... A>
    void draw(const HT_Rendition& rendition, A&&... args) {
        const HT_Action_Entry& entry = m_actions[N];
        if (entry.valid && entry.routine) {
            auto routine = reinterpret_cast<typename HT_Action_Traits<N>::routine>(entry.routine);
            routine(entry.object, *this, rendition, std::forward<A>(args)...);
        } else {
            draw_standard<N>(rendition, std::forward<A>(args)...);
        }
    }
    template <int N, class... A>
    void draw_standard(const HT_Rendition& rendition, A&&... args);

private:
    HT_Renderer_Options m_requested;
    HT_Renderer_Options m_current;
    std::array<HT_Option_Table, 2> m_option_tables;
    std::array<HT_Action_Entry, HT_ACTION_COUNT> m_actions{};
};

class HT_Device_Data : public HT_Renderer_Data {};

class HT_Plotter_Definition;
class HT_Error_Handler;

class HT_Plotter_Device_Data : public HT_Device_Data {
public:
    virtual void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> handler) = 0;
    virtual int set_plotter_definition(HT_Smart_Pointer<HT_Plotter_Definition> definition) = 0;
    virtual HT_Plotter_Definition* create_plotter_definition() const = 0;
    virtual int start_bands(int, int, void*) { return 0; }
    virtual bool next_band(void*, void*, void*) { return false; }

    HT_Plotter_Options& plotter_options() { return m_plotter_options; }
    HT_Option_Table& plotter_option_table() { return m_plotter_option_table; }

private:
    HT_Plotter_Options m_plotter_options;
    HT_Option_Table m_plotter_option_table;
};

// The exported creation function of a driver module.
using HD_Create_Plotter_Device_Fn = HT_Plotter_Device_Data* (*)();

#include "host/standard_draw.h"
