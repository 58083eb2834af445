/*
 * Compares two plotter definitions with gtest checks, the configuration first and the capabilities
 * after it. Plain fields go through EXPECT, so one run reports all their differences; null
 * pointers, data types and list lengths go through ASSERT, because the code after them
 * dereferences, casts or indexes on the strength of them. A failed ASSERT leaves just the helper
 * it stands in, and the caller carries on with its next comparison. Lists are compared by
 * position, so the same entries in another order count as different.
 */
#include "definition_compare.h"

#include <gtest/gtest.h>

#include <climits>

namespace trv8::input::testing {

namespace {

// Compares one custom value; the key goes into the trace because the values alone would not tell
// which item failed. A value missing on both sides is a failure too, not a match.
void expect_same_data(const HT_Custom_Data* expected, const HT_Custom_Data* actual, const std::u16string& key) {
    SCOPED_TRACE(HT_Utf8(key));
    ASSERT_TRUE(expected && actual);
    // Both objects are cast below to the class that the expected type selects, so a differing type
    // has to end the function here.
    ASSERT_EQ(expected->type(), actual->type());
    switch (expected->type()) {
        case HT_Custom_Data::Type::long_value:
            EXPECT_EQ(static_cast<const HT_Std_Long_Custom_Data*>(expected)->get_long(),
                      static_cast<const HT_Std_Long_Custom_Data*>(actual)->get_long());
            break;
        case HT_Custom_Data::Type::string_value:
            EXPECT_EQ(static_cast<const HT_Std_String_Custom_Data*>(expected)->get_string(),
                      static_cast<const HT_Std_String_Custom_Data*>(actual)->get_string());
            break;
        case HT_Custom_Data::Type::boolean_value:
            EXPECT_EQ(static_cast<const HT_Std_Boolean_Custom_Data*>(expected)->get_boolean(),
                      static_cast<const HT_Std_Boolean_Custom_Data*>(actual)->get_boolean());
            break;
        case HT_Custom_Data::Type::double_value:
            // Doubles are compared exactly, without a tolerance: a saved value must read back as
            // the very same number.
            EXPECT_EQ(static_cast<const HT_Std_Double_Custom_Data*>(expected)->get_double(),
                      static_cast<const HT_Std_Double_Custom_Data*>(actual)->get_double());
            break;
    }
}

// The sections are dereferenced without a check, so both definitions must have a media, io,
// res_color_mem, pen and custom part.
void expect_same_configuration(const HT_Std_Plotter_Configuration& e, const HT_Std_Plotter_Configuration& a) {
    const HT_Media_Configuration &em = *e.get_media_configuration(), &am = *a.get_media_configuration();
    EXPECT_EQ(em.size_name, am.size_name);
    EXPECT_EQ(em.source_name, am.source_name);
    EXPECT_EQ(em.media_type_name, am.media_type_name);
    EXPECT_EQ(em.copies, am.copies);
    EXPECT_EQ(em.printable_area, am.printable_area);
    EXPECT_EQ(em.orientation, am.orientation);

    EXPECT_EQ(e.get_io_configuration()->method_code, a.get_io_configuration()->method_code);
    EXPECT_EQ(e.get_io_configuration()->destination, a.get_io_configuration()->destination);

    const HT_ResColorMem_Configuration &er = *e.get_res_color_mem_configuration(),
                                       &ar = *a.get_res_color_mem_configuration();
    EXPECT_EQ(er.name, ar.name);
    EXPECT_EQ(er.current.name, ar.current.name);
    EXPECT_EQ(er.current.color_mode, ar.current.color_mode);
    EXPECT_EQ(er.current.color_code, ar.current.color_code);
    EXPECT_EQ(er.current.resolution[0], ar.current.resolution[0]);
    EXPECT_EQ(er.current.resolution[1], ar.current.resolution[1]);
    EXPECT_EQ(er.quality_color, ar.quality_color);
    EXPECT_EQ(er.quality_bitonal, ar.quality_bitonal);
    EXPECT_EQ(er.raster_detail, ar.raster_detail);
    EXPECT_EQ(er.merge, ar.merge);

    const auto &ep = e.get_phys_pen_configuration()->pens, &ap = a.get_phys_pen_configuration()->pens;
    // The loop runs to the expected length and indexes both lists, so unequal lengths must stop
    // here.
    ASSERT_EQ(ep.size(), ap.size());
    for (std::size_t i = 0; i < ep.size(); ++i) {
        EXPECT_EQ(ep[i].name, ap[i].name);
        EXPECT_EQ(ep[i].color, ap[i].color);
    }

    const auto &ei = e.get_custom_configuration()->items(), &ai = a.get_custom_configuration()->items();
    ASSERT_EQ(ei.size(), ai.size());
    for (std::size_t i = 0; i < ei.size(); ++i) {
        EXPECT_EQ(ei[i]->name(), ai[i]->name());
        // The expected name labels the trace; if the two names differ, the line above has already
        // reported it.
        expect_same_data(ei[i]->get_data(), ai[i]->get_data(), ei[i]->name());
    }
}

void expect_same_capabilities(const HT_Std_Plotter_Capabilities& e, const HT_Std_Plotter_Capabilities& a) {
    const auto &ec = e.get_custom_capabilities()->capabilities(), &ac = a.get_custom_capabilities()->capabilities();
    // A failure here also skips the media sizes, pen count and entries below, as the rest of this
    // function is left.
    ASSERT_EQ(ec.size(), ac.size());
    for (std::size_t i = 0; i < ec.size(); ++i) {
        EXPECT_EQ(ec[i]->key(), ac[i]->key());
        expect_same_data(ec[i]->get_data(), ac[i]->get_data(), ec[i]->key());
    }

    const auto &es = e.get_media_capabilities()->sizes(), &as = a.get_media_capabilities()->sizes();
    ASSERT_EQ(es.size(), as.size());
    for (std::size_t i = 0; i < es.size(); ++i) {
        EXPECT_EQ(es[i].name, as[i].name);
        EXPECT_EQ(es[i].x, as[i].x);
        EXPECT_EQ(es[i].y, as[i].y);
    }

    EXPECT_EQ(e.get_phys_pen_capabilities()->pen_count(INT_MAX), a.get_phys_pen_capabilities()->pen_count(INT_MAX));

    const auto &ee = e.get_res_color_mem_capabilities()->entries(), &ae = a.get_res_color_mem_capabilities()->entries();
    ASSERT_EQ(ee.size(), ae.size());
    for (std::size_t i = 0; i < ee.size(); ++i) {
        EXPECT_EQ(ee[i].name, ae[i].name);
        EXPECT_EQ(ee[i].kind_code, ae[i].kind_code);
        EXPECT_EQ(ee[i].count, ae[i].count);
        EXPECT_EQ(ee[i].depth_code, ae[i].depth_code);
    }
}

}  // namespace

// The two definitions are read only, and parts such as the error handler or the shoebox are left
// out of the comparison.
void expect_same_definition(const HT_Std_Plotter_Definition& expected, const HT_Std_Plotter_Definition& actual) {
    expect_same_configuration(*expected.get_plotter_configuration(), *actual.get_plotter_configuration());
    expect_same_capabilities(*expected.get_plotter_capabilities(), *actual.get_plotter_capabilities());
}

}  // namespace trv8::input::testing
