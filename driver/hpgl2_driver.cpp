// The driver object and its lifecycle: construction, binding the output, building the
// definition, establishing the window, and the frame of each picture.
#include "driver/hpgl2_driver.h"

#include <cmath>
#include <new>

#include "description/hpgl2_plotter_definition.h"
#include "driver/mnemonics.h"
#include "host/class_factory.h"
#include "module/driver_error.h"
#include "module/resource_ids.h"

namespace {

constexpr const char16_t* revision = u"$Workfile: hpgl2 $ $Revision: 90 $";

// Gives `own` copies of the host definition's parts. False when the host cannot make a copy: a
// definition without, say, the configuration would plot none of the user's settings.
bool copy_host_parts(HT_HPGL2_Plotter_Definition& own, HT_Plotter_Definition& host) {
    // Parts that the host lacks are skipped and are no failure. After a failed clone `own` may
    // hold some of the parts, so the caller must discard it.
    if (HT_Meta_Capabilities* meta = host.get_meta_capabilities()) {
        auto copy = meta->clone();
        if (!copy) return false;
        own.set_meta_capabilities(copy);
    }
    if (HT_Std_Plotter_Capabilities* caps = host.get_plotter_capabilities()) {
        auto copy = caps->clone();
        if (!copy) return false;
        own.set_plotter_capabilities(copy);
    }
    if (HT_Std_Plotter_Configuration* config = host.get_plotter_configuration()) {
        auto copy = config->clone();
        if (!copy) return false;
        own.set_plotter_configuration(copy);
    }
    return true;
}

}  // namespace

// Callers go on to use the pointer they have just found null, so they depend on this call not
// returning.
void hpgl2_raise(int message, const char16_t* location, const char16_t* expression) {
    trv8_raise_error(message, location, expression, revision);
}

std::int32_t hpgl2_round(double v) {
    // Halves go upward: 2.5 gives 3, while -2.5 becomes -2.999999 and is cut to -2; -2.6 gives -3.
    // The result must fit 32 bits.
    return static_cast<std::int32_t>(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.499999));
}

// No exception may leave this C entry point, so whatever the constructor throws, including its own
// bad_alloc, becomes a null result.
extern "C" HT_Plotter_Device_Data* HD_Create_Plotter_Device() {
    try {
        return new HPGL2_Driver;  // null when the host allocator is exhausted
    } catch (...) {
        return nullptr;
    }
}

HPGL2_Driver::HPGL2_Driver() {
    // Both options default to 0 and are added to host option tables 0 and 1. With FreezeAnchor at
    // 0, apply_fill moves the hatch anchor to each polygon's first vertex.
    HT_Option draw_rect(u"DrawRectIfNoRasterSupport", 0, false);
    HT_Option freeze(u"FreezeAnchor", 0, false);
    m_draw_rect_if_no_raster = host_option_table(0).add(draw_rect);
    m_freeze_anchor = host_option_table(0).add(freeze);
    m_draw_rect_if_no_raster_2 = host_option_table(1).add(draw_rect);
    m_freeze_anchor_2 = host_option_table(1).add(freeze);
    // A device without its options cannot be built: HD_Create_Plotter_Device answers null.
    if (!m_draw_rect_if_no_raster || !m_freeze_anchor || !m_draw_rect_if_no_raster_2 || !m_freeze_anchor_2)
        throw std::bad_alloc();

    reset_attribute_cache();

    HT_Renderer_Options& requested = requested_renderer_options();
    requested.set_buffer_depth(8);
    requested.set_pixel_aspect(1.0);
    requested.set_window_origin(0, 0);
    // A provisional size: establish replaces it with the printable area in dots once a media
    // configuration is there.
    requested.set_window_size(32767, 32767);

    set_standard_actions(false);
    install_drawing_actions();
}

HPGL2_Driver::~HPGL2_Driver() {
    drop_definition();
    if (m_palette) m_palette->release();
    free_row_buffers();
    m_pen_order.clear();
    // The plotter I/O was created with the error handler, so it is let go first.
    m_plotter_io.reset();
    m_error_handler.reset();
}

// The definition is counted: the plotter I/O bound to it holds a reference of its own until it
// is bound again.
void HPGL2_Driver::drop_definition() {
    // Clearing the pointer afterwards lets the destructor and set_plotter_definition call this
    // whether or not a definition is held.
    if (m_plotter_def) m_plotter_def->release();
    m_plotter_def = nullptr;
}

// This has to run before set_plotter_definition, which passes the handler to the new definition
// and binds the I/O made here. Without that I/O, begin_picture raises an error. The factory serves
// for one call only.
void HPGL2_Driver::set_error_handler(HT_Smart_Pointer<HT_Error_Handler> handler) {
    m_error_handler = std::move(handler);
    HT_Std_Plotter_Class_Factory* factory = new HT_Std_Plotter_Class_Factory;
    if (!factory) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"pCF");
    m_plotter_io = factory->HD_Create_Plotter_IO(m_error_handler);
    delete factory;
    if (!m_plotter_io) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"m_plotter_io");
}

int HPGL2_Driver::set_plotter_definition(HT_Smart_Pointer<HT_Plotter_Definition> host_definition) {
    drop_definition();
    auto* definition = new HT_HPGL2_Plotter_Definition(m_error_handler);
    if (!definition) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"m_plotter_def");
    m_plotter_def = definition;
    // This reference is the driver's own and is the one that drop_definition releases.
    definition->reference();

    // A partly copied definition is dropped before the error is raised, so that m_plotter_def does
    // not keep it.
    if (!copy_host_parts(*definition, *host_definition)) {
        drop_definition();
        hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"m_plotter_def");
    }
    definition->set_shoebox(host_definition->get_shoebox());

    HT_Shoebox* shoebox = definition->get_shoebox();
    // is_cancelled polls this status. end_picture clears it, so a cancel request is seen again
    // only after another set_plotter_definition.
    m_job_status = shoebox ? shoebox->job_status() : nullptr;

    load_custom_settings();

    HT_Std_Plotter_Capabilities* caps = definition->get_plotter_capabilities();
    HT_Pen_Capabilities* pens = caps ? caps->get_phys_pen_capabilities() : nullptr;
    // Missing pen capabilities count as no physical pens. The raster settings below, and the
    // resolution in establish, are taken from the configuration only in that case.
    m_no_physical_pens = !pens || pens->pen_count(16) <= 0;
    HT_Std_Plotter_Configuration* config = definition->get_plotter_configuration();
    HT_ResColorMem_Configuration* rcm = config ? config->get_res_color_mem_configuration() : nullptr;
    if (m_no_physical_pens && rcm) {
        m_quality_color = rcm->quality_color;
        m_quality_bitonal = rcm->quality_bitonal;
        m_raster_detail = rcm->raster_detail;
    }
    HT_Plotter_IO_Configuration* io = config ? config->get_io_configuration() : nullptr;
    // Makes move_to open its runs with PE7 and use base 32, whose digits all fit in seven bits.
    m_seven_bit = io && (io->method_code == 4 || io->method_code == 6);

    if (m_plotter_io) m_plotter_io->bind(definition);

    // Only the first 16 characters are compared, the full length of the literal, so a longer name
    // with this beginning matches too. With virtual pens, apply_line_weight, apply_line_pattern
    // and apply_fill return at once without writing anything.
    m_virtual_pens = rcm && rcm->name.compare(0, 16, u"255_Virtual_Pens") == 0;
    return setup_color_mode();
}

HT_Std_Plotter_Configuration* HPGL2_Driver::plotter_configuration() const {
    return m_plotter_def ? m_plotter_def->get_plotter_configuration() : nullptr;
}

// Without a configuration the mode is 0, the same value establish falls back to for modes other
// than 1 and 2.
int HPGL2_Driver::color_mode() const {
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    HT_ResColorMem_Configuration* rcm = config ? config->get_res_color_mem_configuration() : nullptr;
    return rcm ? rcm->current.color_mode : 0;
}

int HPGL2_Driver::establish() {
    update_current_options();
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    HT_ResColorMem_Configuration* rcm = config ? config->get_res_color_mem_configuration() : nullptr;
    // The resolution has to be settled first, since the window size and the pattern scale below
    // are computed from it. With physical pens m_resolution keeps the value it already has.
    if (m_no_physical_pens && rcm) {
        m_resolution[0] = static_cast<std::int32_t>(rcm->current.resolution[0]);
        m_resolution[1] = static_cast<std::int32_t>(rcm->current.resolution[1]);
    }
    HT_Renderer_Options& current = current_renderer_options();
    if (HT_Media_Configuration* media = config ? config->get_media_configuration() : nullptr) {
        const auto& area = media->printable_area;
        // The area holds low x, high x, low y and high y in millimetres. At 600 dots per inch, a
        // width from 0 to 254 mm gives 254 * 600 / 25.4 = 6000 dots.
        current.set_window_size(hpgl2_round((area[1] - area[0]) * m_resolution[0] / 25.4),
                                hpgl2_round((area[3] - area[2]) * m_resolution[1] / 25.4));
    }
    int mode = color_mode();
    current.set_color_system(mode == 1 || mode == 2 ? mode : 0);
    current.set_bitonal_format(HT_Bitonal_Format{2});
    current.set_pattern_scale(m_resolution[0] / 2.0);
    plotter_options().set_true_arcs(2);
    return 0;
}

// Emptying the attribute cache makes the first primitives write their attributes anew, whatever
// the last picture left. The output must be open before the header and page setup are written.
void HPGL2_Driver::begin_picture(const HT_Document_Info& info) {
    reset_attribute_cache();
    m_output_failed = false;
    if (m_plotter_io) m_plotter_io->open(info);
    if (!m_plotter_io || !m_plotter_io->is_open())
        hpgl2_raise(IDS_ERR_OPEN_OUTPUT, u"HPGL2_Driver::begin_picture", u"m_plotter_io");

    read_media_source_index();
    read_roll_media();
    read_raster_color_mode();
    write_job_header();
    setup_page();
    define_pen_colors();
    set_default_line_attributes();
    set_merge_control();
    // Written directly rather than through select_pen and move_to, so the tracked state has to be
    // set by hand below.
    write_format(u"%s1%s%s0,0", mnemonic::SP, mnemonic::PU, mnemonic::PA);

    // The pen state as the command just written left it. An encoded run cut off by an aborted
    // picture must not carry over: its next pair would lack the PE opening.
    m_pen_up = true;
    m_current_x = m_current_y = 0;
    m_in_encoded_polyline = false;
    // Pen 1 is selected on the plotter, but -1 is recorded so that the first select_pen writes its
    // command for any real pen.
    m_selected_pen = -1;
    m_move_forced = false;
}

void HPGL2_Driver::end_picture() {
    m_pen_up = true;
    m_current_x = m_current_y = 0;
    // The order matters: the page is finished first, RP then repeats it, and the trailer must go
    // out before the I/O is closed. Without a media configuration one copy is assumed and no RP is
    // written.
    emit_page_advance();
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    HT_Media_Configuration* media = config ? config->get_media_configuration() : nullptr;
    emit_replot(media ? media->copies : 1);
    write_job_trailer();
    if (m_plotter_io) m_plotter_io->close();
    m_job_status = nullptr;
    reset_attribute_cache();
}

// Unlike set_plotter_definition, this takes no reference, so the count is left to the caller.
HT_Plotter_Definition* HPGL2_Driver::create_plotter_definition() const {
    auto* definition = new HT_HPGL2_Plotter_Definition(m_error_handler);
    if (!definition) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"newdef");
    return definition;
}

// The driver does no banding: this only clears the flag, and next_band answers false every time.
int HPGL2_Driver::start_bands(int, int, void*) {
    m_banding = false;
    return 0;
}

bool HPGL2_Driver::next_band(void*, void*, void*) { return false; }

bool HPGL2_Driver::is_color_system_zero() const { return current_renderer_options().color_system() == 0; }

bool HPGL2_Driver::is_cancelled() {
    // Without a job status the job counts as not cancelled.
    return m_job_status && m_job_status->status(HT_Job_Status::query_cancelled) != 0;
}

// An aborted job is still closed in full, with page advance, trailer and closed output. The
// failure flag then stays set until the next begin_picture clears it.
void HPGL2_Driver::abort_job() {
    end_picture();
    m_output_failed = true;
}
