// Steps of a picture whose content comes with the settings, job-ticket, page-frame, vector and
// raster code. Until then each writes nothing, so a picture is its frame alone.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::load_custom_settings() {}
int HPGL2_Driver::setup_color_mode() { return 0; }
void HPGL2_Driver::read_media_source_index() {}
void HPGL2_Driver::read_roll_media() {}
void HPGL2_Driver::read_raster_color_mode() {}
void HPGL2_Driver::write_job_header() {}
void HPGL2_Driver::setup_page() {}
void HPGL2_Driver::define_pen_colors() {}
void HPGL2_Driver::set_default_line_attributes() {}
void HPGL2_Driver::set_merge_control() {}
void HPGL2_Driver::emit_page_advance() {}
void HPGL2_Driver::emit_replot(int) {}
void HPGL2_Driver::write_job_trailer() {}
void HPGL2_Driver::reset_attribute_cache() {}
void HPGL2_Driver::free_row_buffers() {}
