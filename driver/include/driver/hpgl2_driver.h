#pragma once
// HPGL2_Driver: the rendering device the host creates for one plot. It binds the host's plotter
// I/O, builds its own definition from the host's, and takes one picture at a time from
// begin_picture to end_picture, writing every byte through write_bytes.

#include <cstdint>
#include <string_view>

#include "description/custom_settings.h"
#include "driver/simple_list.h"
#include "jobticket/command_sink.h"
#include "jobticket/job_inputs.h"
#include "host/definition.h"
#include "host/ht_string.h"
#include "host/palette.h"
#include "host/plotter_io.h"
#include "host/renderer.h"

class HT_HPGL2_Plotter_Definition;

class HPGL2_Driver : public HT_Plotter_Device_Data, public Command_Sink {
public:
    HPGL2_Driver();
    ~HPGL2_Driver() override;
    HPGL2_Driver(const HPGL2_Driver&) = delete;
    HPGL2_Driver& operator=(const HPGL2_Driver&) = delete;

    // --- Host protocol, in the order of a job --------------------------------------------------
    void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> handler) override;
    int set_plotter_definition(HT_Smart_Pointer<HT_Plotter_Definition> host_definition) override;
    int establish() override;
    void begin_picture(const HT_Document_Info& info) override;
    void end_picture() override;
    void update() override {}
    HT_Plotter_Definition* create_plotter_definition() const override;
    int start_bands(int, int, void*) override;
    bool next_band(void*, void*, void*) override;
    virtual bool is_color_system_zero() const;

    // --- Output channel ------------------------------------------------------------------------
    // Writes `count` bytes; 0 when written or suppressed by the latch, 1 when this write failed.
    int write_bytes(const void* bytes, std::uint32_t count) override;
    void write_command(std::u16string_view text) override;

    // --- Job control ---------------------------------------------------------------------------
    virtual bool is_cancelled();
    virtual void abort_job();

    // --- Steps of a picture whose content belongs to the settings, job-ticket, page and
    //     raster code ---------------------------------------------------------------------------
    virtual void load_custom_settings();
    virtual int setup_color_mode();
    virtual void read_media_source_index();
    virtual void read_roll_media();
    virtual void read_raster_color_mode();
    virtual void write_job_header();
    virtual void setup_page();
    virtual void define_pen_colors();
    virtual void set_default_line_attributes();
    virtual void set_merge_control();
    virtual void emit_page_advance();
    virtual void emit_replot(int copies);
    virtual void write_job_trailer();
    virtual void reset_attribute_cache();
    virtual void free_row_buffers();

    // --- Drawing actions (installed in the host's action table) -------------------------------
    virtual void draw_polyline(const HT_Rendition& rendition, int count, const HT_DCI_Point* points);
    virtual void draw_polygon(const HT_Rendition& rendition, int count, const HT_DCI_Point* points,
                              const HT_RGB32* color);
    virtual void draw_polygon_float(const HT_Rendition& rendition, int count, const HT_Point* points,
                                    const HT_RGB32* color);
    virtual void draw_polytriangle(const HT_Rendition& rendition, int count, const HT_DCI_Point* points);
    virtual void draw_elliptical_arc(const HT_Rendition& rendition, const HT_DCI_Point& center,
                                     const HT_DCI_Point& radii, double start, double end, double rotation,
                                     const HT_RGB32* color);
    virtual void draw_dot(const HT_Rendition& rendition, const HT_DCI_Point& position, const HT_RGB32* color);
    virtual void draw_shared_image(const HT_Rendition& rendition, const HT_DCI_Point& position,
                                   const HT_Shared_Image& image);

    // --- State ---------------------------------------------------------------------------------
    HT_HPGL2_Plotter_Definition* m_plotter_def = nullptr;  // owned (one reference)
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Plotter_IO> m_plotter_io;
    HT_Job_Status* m_job_status = nullptr;  // borrowed from the shoebox for one picture
    bool m_output_failed = false;           // write latch

    Custom_Settings m_settings;  // read by load_custom_settings
    Job_Inputs m_job_inputs;     // read at each begin_picture

    // Pen state.
    bool m_pen_up = true;
    std::int32_t m_current_x = 0, m_current_y = 0;
    bool m_in_encoded_polyline = false;
    bool m_move_forced = false;
    int m_selected_pen = -1;

    bool m_seven_bit = false;
    std::int32_t m_resolution[2] = {1016, 1016};  // dots per inch
    HT_Palette* m_palette = nullptr;              // owned
    bool m_no_physical_pens = false;
    bool m_banding = false;
    std::int32_t m_quality_color = 0, m_quality_bitonal = 0, m_raster_detail = 50;
    bool m_virtual_pens = false;
    bool m_dynamic_pens = false;
    SimpleList m_pen_order;

    // The host options the driver registers; the first table's pair is the one read.
    HT_Option* m_draw_rect_if_no_raster = nullptr;
    HT_Option* m_freeze_anchor = nullptr;
    HT_Option* m_draw_rect_if_no_raster_2 = nullptr;
    HT_Option* m_freeze_anchor_2 = nullptr;

private:
    void drop_definition();
    void install_drawing_actions();
};

// Rounds computed coordinates: trunc(v + 0.5) for v >= 0, trunc(v - 0.499999) below.
std::int32_t hpgl2_round(double v);

extern "C" __attribute__((visibility("default"))) HT_Plotter_Device_Data* HD_Create_Plotter_Device();
