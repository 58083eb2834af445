#pragma once
// A driver under test whose host definition the test configures: custom settings and
// capabilities by key, redefinition, and a fresh driver when pen state must not carry over.

#include <string>
#include <utility>
#include <vector>

#include "driver_fixture.h"
#include "host/custom.h"

namespace trv8::test {

inline void set_item(HT_Plotter_Definition& host, const char16_t* key, long value) {
    host.get_plotter_configuration()->get_custom_configuration()->set(key, HT_Make<HT_Std_Long_Custom_Data>(value));
}

inline void set_text_item(HT_Plotter_Definition& host, const char16_t* key, std::u16string text) {
    host.get_plotter_configuration()->get_custom_configuration()->set(
        key, HT_Make<HT_Std_String_Custom_Data>(std::move(text)));
}

inline void set_capability(HT_Plotter_Definition& host, const char16_t* key, long value) {
    host.get_plotter_capabilities()->get_custom_capabilities()->add(
        HT_Make<HT_Std_Custom_Capability>(key, HT_Make<HT_Std_Long_Custom_Data>(value)));
}

class Configured_Driver_Test : public Driver_Test {
protected:
    // Hands the host definition to the driver: the first time with the recording I/O.
    void redefine() {
        if (!io) define();
        else driver->set_plotter_definition(host);
    }
    // A driver fresh from creation, pen state included; the next redefine binds a new I/O.
    void renew() {
        driver->release();
        driver = static_cast<HPGL2_Driver*>(HD_Create_Plotter_Device());
        driver->reference();
        driver->set_error_handler(HT_Make<HT_Error_Handler>());
        io = nullptr;
    }
    // A fresh host definition without custom items or capabilities.
    void forget_host() { host = make_host_definition(&status); }
    // The writes since the last call.
    std::vector<std::string> take() { return std::exchange(io->writes, {}); }
};

}  // namespace trv8::test
