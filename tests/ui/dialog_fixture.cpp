/*
 * Builds a plotter definition in memory, lets a test fill it, and reads back what a dialog left
 * there. The definition holds two lists: the capabilities, which say what the model offers, and
 * the configuration, which holds the current settings. declare writes to both, stored to the
 * second only, and undeclare takes from the first. The readers look at the configuration alone;
 * those for a single key go through item, which throws when the key is missing.
 */
#include "dialog_fixture.h"

#include <stdexcept>

#include "host/plotter_caps.h"
#include "host/plotter_config.h"
namespace {

HT_Smart_Pointer<HT_Custom_Data> data_of(const Value& value) {
    // Value holds either a long or a string, so what is not a long here is a string and std::get
    // matches.
    if (auto* number = std::get_if<long>(&value)) return HT_Make<HT_Std_Long_Custom_Data>(*number);
    return HT_Make<HT_Std_String_Custom_Data>(std::get<std::u16string>(value));
}

}  // namespace

Dialog_Fixture::Dialog_Fixture() : definition(HT_Make<HT_Std_Plotter_Definition>(HT_Make<HT_Error_Handler>())) {
    auto capabilities = HT_Make<HT_Std_Plotter_Capabilities>();
    capabilities->set_custom_capabilities(HT_Make<HT_Std_Custom_Capabilities>());
    auto configuration = HT_Make<HT_Std_Plotter_Configuration>();
    configuration->set_custom_configuration(HT_Make<HT_Std_Custom_Configurations>());
    configuration->set_media_configuration(HT_Make<HT_Media_Configuration>());
    definition->set_plotter_capabilities(capabilities);
    definition->set_plotter_configuration(configuration);
    // Comes last because media writes through the configuration set just above.
    media(u"A1_縦", u"P1");
}

// data_of runs once for each list, so the capability and the item are given separate data objects.
void Dialog_Fixture::declare(const char16_t* key, Value value) {
    stored(key, value);
    definition->get_plotter_capabilities()->get_custom_capabilities()->add(
        HT_Make<HT_Std_Custom_Capability>(key, data_of(value)));
}

void Dialog_Fixture::stored(const char16_t* key, Value value) {
    definition->get_plotter_configuration()->get_custom_configuration()->set(key, data_of(value));
}

void Dialog_Fixture::undeclare(const char16_t* key) {
    HT_Std_Plotter_Capabilities* capabilities = definition->get_plotter_capabilities();
    auto rest = HT_Make<HT_Std_Custom_Capabilities>();
    // Collects the remaining capabilities in a new list and swaps it in; a key that is not there
    // leaves the same entries.
    for (auto& capability : capabilities->get_custom_capabilities()->capabilities())
        if (capability->key() != key) rest->add(capability);
    capabilities->set_custom_capabilities(rest);
}

void Dialog_Fixture::media(std::u16string size, std::u16string source) {
    HT_Media_Configuration* m = definition->get_plotter_configuration()->get_media_configuration();
    m->size_name = std::move(size);
    m->source_name = std::move(source);
}

HT_Std_Custom_Config_Item& Dialog_Fixture::item(const char16_t* key) const {
    HT_Std_Custom_Config_Item* found = definition->get_plotter_configuration()->get_custom_configuration()->find(key);
    if (!found) throw std::out_of_range("no item");
    return *found;
}

long Dialog_Fixture::value(const char16_t* key) const {
    // The cast tells the stored type: a string item, or one without data, gives null and throws
    // instead of reading as some number.
    auto* data = dynamic_cast<const HT_Std_Long_Custom_Data*>(item(key).get_data());
    if (!data) throw std::logic_error("not a long item");
    return data->get_long();
}

std::u16string Dialog_Fixture::text(const char16_t* key) const {
    auto* data = dynamic_cast<const HT_Std_String_Custom_Data*>(item(key).get_data());
    if (!data) throw std::logic_error("not a string item");
    return data->get_string();
}

const HT_Custom_Data* Dialog_Fixture::data_object(const char16_t* key) const { return item(key).get_data(); }

std::map<std::u16string, Value> Dialog_Fixture::items() const {
    std::map<std::u16string, Value> all;
    for (auto& i : definition->get_plotter_configuration()->get_custom_configuration()->items()) {
        // Items of other data types are left out, so comparing two of these maps does not show a
        // change in them.
        if (auto* number = dynamic_cast<const HT_Std_Long_Custom_Data*>(i->get_data())) all[i->name()] = number->get_long();
        else if (auto* text = dynamic_cast<const HT_Std_String_Custom_Data*>(i->get_data())) all[i->name()] = text->get_string();
    }
    return all;
}
