/*
 * Holds two error sites that share one revision text, so only the location tells their errors
 * apart.
 */
#pragma once
// Where the plotter definition's errors come from.

#include "description/description_error.h"

inline constexpr const char16_t* definition_revision = u"$Workfile: hpgl2pldef $ $Revision: 45 $";
inline constexpr Error_Site definition_site{u".\\hpgl2pldef", definition_revision};
inline constexpr Error_Site init_meta_caps_site{u"HT_HPGL2_Plotter_Definition::initMetaCaps", definition_revision};
