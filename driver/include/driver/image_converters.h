#pragma once
// The three ways a shared image becomes raster rows: two-colour, indexed and true colour. Each
// fills the job's request, begins the raster, runs the bands and ends the raster.

class HPGL2_Driver;
struct Image_Job;

void convert_two_color_image(HPGL2_Driver& driver, Image_Job& job);
void convert_indexed_image(HPGL2_Driver& driver, Image_Job& job);
void convert_true_color_image(HPGL2_Driver& driver, Image_Job& job);
