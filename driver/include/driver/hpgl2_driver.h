#pragma once
// HPGL2_Driver: the rendering device the host creates for one plot. It binds the host's plotter
// I/O, builds its own definition from the host's, and takes one picture at a time from
// begin_picture to end_picture, writing every byte through write_bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "description/custom_settings.h"
#include "driver/raster_row_encoder.h"
#include "driver/raster_state.h"
#include "driver/simple_list.h"
#include "jobticket/command_sink.h"
#include "jobticket/job_inputs.h"
#include "host/definition.h"
#include "host/ht_string.h"
#include "host/palette.h"
#include "host/plotter_io.h"
#include "host/renderer.h"

class HT_HPGL2_Plotter_Definition;
struct Image_Job;
class Band_Rows;

// What the attribute logic last wrote, so that it writes only changes; -1 (or 0) is "unknown".
struct Attribute_Cache {
    int line_weight = -1;  // dots, of the last PW
    int pattern = -1;      // host pattern number of the last LT
    bool adaptive = false;
    int cap = -1;          // host cap code of the last LA (-1 also stands for mixed caps)
    int join = -1;         // host join code of the last LA
    int fill_pattern = -1, fill_flags = -1;
    int rendition_pen = -1;                 // -1 forces a new pen choice
    HT_RGB32 pen1_color{0, 0, 0, 0};        // last colour given to pen 1 without a palette
};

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
    bool is_cancelled() override;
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
    // The configuration whose merge value set_merge_control writes; null when it writes nothing
    // (the model takes no MC and TR, or there is no such configuration).
    const HT_ResColorMem_Configuration* page_merge_configuration() const;
    virtual void write_job_trailer();
    virtual void reset_attribute_cache();
    virtual void free_row_buffers();

    // --- HP-GL/2 emitters: each writes one command (or one fixed group of commands). While vector
    //     output is off they write nothing, but the pen state they keep is updated all the same.
    //     x and y are plot coordinates. ------------------------------------------------------------
    virtual int vector_output_enabled() const;  // the Emulation setting; non-zero is on
    virtual void emit_replot(int copies);
    virtual void emit_page_advance();
    virtual void emit_pen_down();
    virtual void emit_pen_up();  // leaves the pen-up flag to the caller
    virtual void select_pen(int pen);
    virtual void emit_line_type(int type, float length_mm);  // type -100: solid
    // Moves plainly (PU/PD/PA) or polyline-encoded, by bit 0 of the optional HP-GL/2 commands;
    // a move that changes nothing is not written unless a polygon has just begun.
    virtual void move_to(std::int32_t x, std::int32_t y, bool pen_up);
    virtual void emit_fill_rect_relative(std::int32_t width, std::int32_t height);
    virtual void emit_circle(std::int32_t center_x, std::int32_t center_y, std::int32_t radius);
    virtual void emit_edge_rect_absolute(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    virtual void emit_arc_absolute(std::int32_t center_x, std::int32_t center_y, float sweep_degrees);
    virtual void emit_anchor_corner(std::int32_t x, std::int32_t y);
    virtual void begin_polygon();
    virtual void polygon_vertex(std::int32_t x, std::int32_t y, bool pen_up);
    virtual void close_and_fill_polygon();
    virtual void end_encoded_polyline();
    virtual void emit_line_attributes(int cap, int join);  // HP-GL/2 values; 0 leaves one out
    virtual void emit_user_line_type(int selector);       // 1 to 8
    virtual void emit_number_of_pens(int count);
    virtual void emit_pen_color(int pen, int red, int green, int blue);
    virtual void emit_pen_width(int pen, float width_mm);  // pen -1: all pens
    virtual void emit_width_unit(int mode);                // -1: WU0, otherwise WU1
    virtual void emit_fill_solid();
    virtual void emit_fill_crosshatch();
    virtual void emit_fill_hatch_0();
    virtual void emit_fill_hatch_45();
    virtual void emit_fill_hatch_135();
    virtual void emit_fill_hatch_90();
    virtual void move_pen_up(std::int32_t x, std::int32_t y);  // a pen-up move that ends an encoded run

    // The polyline-encoded number form: the bytes of `value`, least significant digit first,
    // into `out` (room for max_encoded_digits); answers how many.
    static constexpr std::size_t max_encoded_digits = 7;
    virtual std::size_t encode_number_base32(std::int32_t value, std::uint8_t* out) const;
    virtual std::size_t encode_number_base64(std::int32_t value, std::uint8_t* out) const;

    // --- Line, fill and pen attributes: each brings the plotter in step with a rendition and
    //     writes only what changed. A false answer leaves the primitive to the host. ----------
    virtual void apply_line_weight(const HT_Rendition& rendition);
    virtual bool apply_line_pattern(const HT_Rendition& rendition);
    virtual bool apply_fill(const HT_Rendition& rendition, const HT_DCI_Point& first_vertex);  // plot coordinates
    virtual void select_pen_for_rendition(const HT_Rendition& rendition);
    virtual int pen_for_color(const HT_Rendition& rendition);
    // With the dynamic-pen palette: a pen of exactly that colour, or the least recently used of
    // pens 1 to 7 re-coloured to it (`closest` when no pen is in line for re-colouring).
    int dynamic_pen_for(HT_RGB32 color, int closest);
    // Pen selections go to the black pen: Fill_Mode 1 and neither colour nor two-level raster.
    bool all_black_condition() const;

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
    // Fills for the plotter with the host's hatching lines when it cannot draw the fill pattern:
    // the first makes the plotter draw 1-dot solid lines, the second hands one area to the host.
    virtual void prepare_host_hatching();
    virtual void fill_with_host_hatching(const HT_Rendition& rendition, int count, const HT_DCI_Point* points);

    // --- Raster output: RTL framing and rows, raster colours, images --------------------------
    // The raster header at the pen position; rows of up to `width` pixels are buffered for it.
    virtual void begin_raster(std::int32_t width, std::int32_t height, std::int32_t destination_width,
                              std::int32_t destination_height, std::int32_t resolution);
    // One row: type 1 (count bytes of bits, set = the colour given), 8 (count palette indices)
    // or 24 (count pixels of three bytes).
    virtual void send_raster_row(std::int32_t count, const std::uint8_t* data, int type, int red, int green, int blue);
    // The open raster's tables and modes, for making rows (raster_row_encoder.h), and the
    // output of a row made: blank rows counted, the count before the next row sent.
    Raster_Row_Setup raster_row_setup() const;
    void write_raster_row(const Encoded_Row& row);
    virtual void end_raster();
    virtual std::size_t pack_bits(std::size_t length, const std::uint8_t* data);  // into the compressor output
    virtual void set_raster_palette_entry(int red, int green, int blue, int index);
    // The raster colour table from a palette: entry 0 white, entries not in use black.
    void load_raster_colors(const HT_Palette* palette);
    // The palette indexed images refer to: the renderer's in colour system 0, else the driver's.
    const HT_Palette* image_source_palette() const;
    virtual void build_dither_table();
    virtual void dither_row_to_planes(std::int32_t row, std::size_t pixels, bool color);
    virtual void row_to_gray(std::size_t pixels);
    virtual bool allocate_row_buffers(std::size_t size);  // false when the host is out of memory
    virtual void image_dispatch(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                                const HT_Shared_Image& image);
    virtual void choose_image_scaling(int quality, const HT_Shared_Image& image);
    // Fills the request for the current image choices; answers the rows of the source rectangle.
    virtual std::int32_t prepare_image_request(Image_Job& job, const HT_Palette* palette);
    virtual bool raster_supported() const { return true; }
    virtual int image_transparent_index() const { return -1; }
    // Pre-converted rows (first corner top-left, rows top first), sent mirrored as they come.
    virtual void draw_index_image(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                                  int row_bytes, const void* rows);
    virtual void draw_rgb_image(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                                int row_bytes, const void* rows);
    virtual void draw_bitonal_image(const HT_Rendition& rendition, const HT_DCI_Point& first,
                                    const HT_DCI_Point& second, int row_bytes, const void* rows, HT_Bitonal_Format format);
    void install_index_image_action();
    void install_rgb_image_action();
    void install_bitonal_image_action();
    // Fetches the job's bands from the host and hands their rows on; ends the raster.
    void run_image_bands(Image_Job& job, std::size_t budget, Band_Rows& rows);
    // The destination of a raster of device pixels, in decipoints.
    std::int32_t destination_width(std::int32_t pixels) const;
    std::int32_t destination_height(std::int32_t pixels) const;

    // --- State ---------------------------------------------------------------------------------
    HT_HPGL2_Plotter_Definition* m_plotter_def = nullptr;  // owned (one reference)
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Plotter_IO> m_plotter_io;
    HT_Job_Status* m_job_status = nullptr;  // borrowed from the shoebox for one picture
    bool m_output_failed = false;           // write latch

    Custom_Settings m_settings;  // read by load_custom_settings
    Job_Inputs m_job_inputs;     // read at each begin_picture

    // Pen state, kept by the emitters.
    bool m_pen_up = true;
    std::int32_t m_current_x = 0, m_current_y = 0;  // the last position written
    bool m_in_encoded_polyline = false;             // a PE run is open
    bool m_move_forced = false;                     // a polygon has begun: write even an unchanged move
    int m_selected_pen = -1;
    int m_previous_pen = -1;
    // The last pen given the colour 0,0,0. Pen 1 until then: the page start selects it, so
    // all-black output before any such PC stays on the pen in use.
    int m_black_pen = 1;

    Attribute_Cache m_attributes;
    bool m_rotated = false;  // the page frame is turned by RO90

    bool m_seven_bit = false;
    std::int32_t m_resolution[2] = {1016, 1016};  // dots per inch
    HT_Palette* m_palette = nullptr;              // owned (one reference)
    bool m_no_physical_pens = false;
    bool m_banding = false;
    std::int32_t m_quality_color = 0, m_quality_bitonal = 0, m_raster_detail = 50;
    bool m_virtual_pens = false;
    bool m_dynamic_pens = false;
    SimpleList m_pen_order;
    // Raster modes of the job, set by the raster code; either keeps pens from going all black.
    bool m_color_raster = false;
    bool m_two_level_raster = false;
    Raster_State m_raster;  // contone, merge, raster counters and tables, image choices, buffers

    // The host options the driver registers; the first table's pair is the one read.
    HT_Option* m_draw_rect_if_no_raster = nullptr;
    HT_Option* m_freeze_anchor = nullptr;
    HT_Option* m_draw_rect_if_no_raster_2 = nullptr;
    HT_Option* m_freeze_anchor_2 = nullptr;

    // The configuration of the driver's own definition; null before set_plotter_definition.
    HT_Std_Plotter_Configuration* plotter_configuration() const;
    // The colour mode of the current resolution/colour/memory entry (0 without one).
    int color_mode() const;
    // Pen colours go out as grays: the model offers no gray switch, all is black, or the switch
    // is on.
    bool gray_condition() const;

private:
    void drop_definition();
    void install_drawing_actions();
    void setup_single_pen_colors();
    void setup_driver_palette();
    void setup_requested_palette();
    void reset_pen_order();
};

// Rounds computed coordinates: trunc(v + 0.5) for v >= 0, trunc(v - 0.499999) below.
std::int32_t hpgl2_round(double v);

// Throws the driver error with this source's revision; set-up failures name the location
// hpgl2_location.
inline constexpr const char16_t* hpgl2_location = u".\\hpgl2";
[[noreturn]] void hpgl2_raise(int message, const char16_t* location, const char16_t* expression);

extern "C" __attribute__((visibility("default"))) HT_Plotter_Device_Data* HD_Create_Plotter_Device();
