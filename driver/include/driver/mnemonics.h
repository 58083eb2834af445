#pragma once
// The HP-GL/2 and RTL vocabulary the driver writes: every command is one of these followed by
// its parameters. Shared by the page frame, the job ticket, vectors and raster.

namespace mnemonic {

// Escape and printer reset.
inline constexpr const char16_t* ESC = u"\x1b";
inline constexpr const char16_t* RESET = u"\x1b" u"E";

// The separator, an empty parameter, and the digits that are the parameters of PM, MC and TR.
inline constexpr const char16_t* SEMICOLON = u";";
inline constexpr const char16_t* EMPTY = u"";
inline constexpr const char16_t* DIGIT_1 = u"1";
inline constexpr const char16_t* DIGIT_2 = u"2";
inline constexpr const char16_t* DIGIT_3 = u"3";
inline constexpr const char16_t* DIGIT_4 = u"4";
inline constexpr const char16_t* DIGIT_5 = u"5";
inline constexpr const char16_t* DIGIT_6 = u"6";
inline constexpr const char16_t* DIGIT_7 = u"7";
inline constexpr const char16_t* DIGIT_8 = u"8";
inline constexpr const char16_t* DIGIT_9 = u"9";
inline constexpr const char16_t* DIGIT_0 = u"0";

// Mode switches of the job header and of the end of raster (each written after ESC).
inline constexpr const char16_t* HPGL2_BEGIN_PLOT = u"%0BBPIN";
inline constexpr const char16_t* HPGL2_FROM_PCL_BEGIN_PLOT = u"%-1BBPIN";
inline constexpr const char16_t* HPGL2_WITH_PCL_PEN = u"%1BIN;";
inline constexpr const char16_t* HPGL2_MODE = u"%0B";

// Page and job commands.
inline constexpr const char16_t* PS = u"PS";
inline constexpr const char16_t* EC = u"EC";
inline constexpr const char16_t* MT = u"MT";
inline constexpr const char16_t* QL = u"QL";
inline constexpr const char16_t* PG = u"PG";
inline constexpr const char16_t* RP = u"RP";
inline constexpr const char16_t* RO = u"RO";
inline constexpr const char16_t* IP = u"IP";
inline constexpr const char16_t* IR = u"IR";
inline constexpr const char16_t* SC = u"SC";
inline constexpr const char16_t* IW = u"IW";

// Polyline encoded, its 7-bit form, and its pen-up and absolute-pair flags.
inline constexpr const char16_t* PE = u"PE";
inline constexpr const char16_t* PE7 = u"PE7";
inline constexpr const char16_t* PE_PEN_UP = u"<";
inline constexpr const char16_t* PE_ABSOLUTE = u"=";

// Vector commands.
inline constexpr const char16_t* PU = u"PU";
inline constexpr const char16_t* PD = u"PD";
inline constexpr const char16_t* PA = u"PA";
inline constexpr const char16_t* PR = u"PR";
inline constexpr const char16_t* PW = u"PW";
inline constexpr const char16_t* VS = u"VS";
inline constexpr const char16_t* WU0 = u"WU0";
inline constexpr const char16_t* WU1 = u"WU1";
inline constexpr const char16_t* CI = u"CI";
inline constexpr const char16_t* AA = u"AA";
inline constexpr const char16_t* PM = u"PM";
inline constexpr const char16_t* FP = u"FP";
inline constexpr const char16_t* EA = u"EA";
inline constexpr const char16_t* RA = u"RA";
inline constexpr const char16_t* RR = u"RR";
inline constexpr const char16_t* NP = u"NP";
inline constexpr const char16_t* CR = u"CR";
inline constexpr const char16_t* PC = u"PC";
inline constexpr const char16_t* SP = u"SP";
inline constexpr const char16_t* SP0 = u"SP0";
inline constexpr const char16_t* TR = u"TR";
inline constexpr const char16_t* MC = u"MC";
inline constexpr const char16_t* LA = u"LA";
inline constexpr const char16_t* LT = u"LT";
inline constexpr const char16_t* UL = u"UL";

// Parameter lists of the user line types, by the selector of emit_user_line_type (there is no 5).
inline constexpr const char16_t* UL_PARAMS_1 = u"3,30,20";
inline constexpr const char16_t* UL_PARAMS_2 = u"3,0,20";
inline constexpr const char16_t* UL_PARAMS_3 = u"3,26,12,0,12";
inline constexpr const char16_t* UL_PARAMS_4 = u"3,25,75";
inline constexpr const char16_t* UL_PARAMS_6 = u"3,75,25";
inline constexpr const char16_t* UL_PARAMS_7 = u"3,60,40";
inline constexpr const char16_t* UL_PARAMS_8 = u"6,40,12,12,12,12,12";

// Anchor corner, fill type, raster fill.
inline constexpr const char16_t* AC = u"AC";
inline constexpr const char16_t* FT = u"FT";
inline constexpr const char16_t* RF = u"RF";

// RTL mode switches and raster commands (each written after ESC).
inline constexpr const char16_t* RTL_FROM_HPGL2 = u"%3A";
inline constexpr const char16_t* PCL_FROM_HPGL2 = u"%1A";
inline constexpr const char16_t* CONFIGURE_IMAGE_DATA = u"*v6W";
inline constexpr const char16_t* RASTER_RESOLUTION_360 = u"*t360R";
inline constexpr const char16_t* START_RASTER = u"*r3A";
inline constexpr const char16_t* END_RASTER = u"*rC";
inline constexpr const char16_t* PALETTE_COMPONENT = u"*v";

}  // namespace mnemonic
