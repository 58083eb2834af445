#pragma once
// Loads the driver module by path through the host platform (which runs the module's start-up)
// and finds its creation function.

#include <filesystem>
#include <string>

#include "host/renderer.h"
#include "host/win.h"

namespace trv8::app {

class Driver_Module {
public:
    // Throws std::runtime_error naming the module and why it could not be loaded.
    explicit Driver_Module(const std::filesystem::path& path);
    ~Driver_Module();
    Driver_Module(const Driver_Module&) = delete;
    Driver_Module& operator=(const Driver_Module&) = delete;

    HD_Create_Plotter_Device_Fn create_device() const { return m_create; }
    HMODULE handle() const { return m_module; }

private:
    HMODULE m_module = nullptr;
    HD_Create_Plotter_Device_Fn m_create = nullptr;
};

// The driver module beside the running program (the build folder), else in the installation's
// lib folder (../lib/trv8 from the program).
std::filesystem::path default_module_path();
// The same for another file the program loads.
std::filesystem::path program_file_path(const std::string& file_name);

}  // namespace trv8::app
