// The job ticket's steps of a picture: job inputs, job header and job trailer.
#include "driver/hpgl2_driver.h"

void HPGL2_Driver::read_media_source_index() {}
void HPGL2_Driver::read_roll_media() {}
void HPGL2_Driver::write_job_header() {}
void HPGL2_Driver::write_job_trailer() {}
