/*
 * Extracts the family and model names from a model data file. The file is probed, loaded, and
 * asked for its directory's first entry, whose node then supplies two compound texts that are each
 * split in two. Every failure leaves by an exception, so a caller never sees a partly filled
 * result.
 */
#include "description/model_data_names.h"

#include <cstdio>

#include "description/definition_error.h"
#include "description/host_block.h"
#include "description/host_exception_pass.h"
#include "host/pm_caps_loader.h"
#include "host/pm_object.h"

namespace {

// Opens the file just to learn whether it can be read, so that an unreadable path is reported
// under its own name before the loader sees it.
void check_readable(const std::u16string& path) {
    std::FILE* file = std::fopen(HT_Utf8(path).c_str(), "rb");
    if (!file) init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"DRC File");
    std::fclose(file);
}

// The name of the directory's first entry; it must be a node.
std::u16string first_entry(const PM_Object& model_data) {
    if (!model_data.find(PM_Model_Directory)) init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"node_name");
    std::unique_ptr<PM_Iterator> entries = model_data.newIterator(PM_Model_Directory, PM_Object::children);
    if (!entries) definition_site.raise(IDS_ERR_MEMORY_ALLOCATION, u"pIter");
    int type = 0;
    const char16_t* name = entries->nextNode(&type);
    if (!name || type == PM_Iterator::node_type_property) init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"node_name");
    // The return copies the text, so the result does not depend on the iterator, which is
    // destroyed here.
    return name;
}

// Reads a compound text property and splits it in two.
void read_compound(const PM_Object& model_data, const std::u16string& path, HT_String& first, HT_String& second) {
    auto fail = [] { init_meta_caps_site.raise(IDS_ERR_DRIVER_INIT, u"descriptor"); };
    long size = model_data.getPropertySize(path.c_str(), PM_Object::whole_value);
    // A negative size must stop here: the cast to size_t below would turn it into a huge count.
    if (size < 0) fail();
    long even = size & ~1L;
    // Leaves room for a terminator after the text: a size of 12 bytes gets a 14-byte block, with
    // the zero at unit 6, just past the six units read.
    Host_Block text(static_cast<std::size_t>(even) + sizeof(char16_t));
    if (!text) fail();
    text.get<char16_t>()[even / 2] = 0;
    if (!model_data.GetProperty(path.c_str(), text.get(), size, PM_Object::whole_value)) fail();
    if (!extract_compound_str_ex(text.get<char16_t>(), first, second)) fail();
}

}  // namespace

Model_Data_Names read_model_data_names(const std::u16string& path, HT_Smart_Pointer<HT_Error_Handler> handler) {
    check_readable(path);
    PM_Object model_data(std::move(handler));
    run_adding_location(init_meta_caps_site.location,
                        [&] { model_data.load(path.c_str(), PM_Object::file_type_model_data, u"\\"); });
    std::u16string entry = first_entry(model_data);
    Model_Data_Names names;
    std::u16string node = std::u16string(PM_Model_Directory) + u"\\" + entry + u"\\";
    read_compound(model_data, node + u"descriptor", names.family, names.model);
    read_compound(model_data, node + u"info", names.family_information, names.model_information);
    return names;
}
