#pragma once
// One picture through the driver: from begin picture to end picture, written by the host's
// plotter I/O to a spool file (beside and renamed, so only a whole job appears there), then
// copied to the printer's device. The driver asks whether the PAPPL job was cancelled while it
// writes long primitives.

#include <pappl/pappl.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "host/definition.h"
#include "host/plotter_io.h"
#include "host/renderer.h"
#include "input/drawing.h"
#include "module_loader.h"

namespace trv8::printer_app {

class Pappl_Job_Status : public HT_Job_Status {
public:
    explicit Pappl_Job_Status(pappl_job_t* job) : m_job(job) {}
    int status(int code) override;
    void output_finished(const HT_Plotter_IO& io) override;

    HT_Plotter_IO::Outcome outcome() const { return m_outcome; }
    const std::string& error() const { return m_error; }

private:
    pappl_job_t* m_job;
    HT_Plotter_IO::Outcome m_outcome = HT_Plotter_IO::Outcome::none;
    std::string m_error;
};

class Picture {
public:
    // Begins the picture; throws std::runtime_error with the driver's message when it cannot.
    // The picture holds `lock` (the one-picture-at-a-time lock) until it is over.
    Picture(const app::Driver_Module& module, HT_Smart_Pointer<HT_Std_Plotter_Definition> definition,
            std::filesystem::path spool_file, pappl_job_t* job, std::unique_lock<std::mutex> lock);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void draw(const input::Drawing& drawing);
    // One primitive; throws input::Input_Error when the host cannot draw it.
    void play(const input::Primitive& primitive);
    // Ends the picture and copies the job to the device; answers false (the reason logged to
    // the job) when the job failed, was cancelled or could not be delivered.
    bool finish(pappl_device_t* device);

private:
    void end();

    const app::Driver_Module& m_module;
    std::unique_lock<std::mutex> m_lock;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> m_definition;
    std::filesystem::path m_spool_file;
    pappl_job_t* m_job;
    Pappl_Job_Status m_status;
    HT_Plotter_Device_Data* m_device = nullptr;
    bool m_ended = false;
};

// Copies a file to the device in pieces; false (logged) when the device refused a write.
bool copy_to_device(const std::filesystem::path& file, pappl_device_t* device, pappl_job_t* job);

// A spool file name of the job's own in PAPPL's temporary folder.
std::filesystem::path spool_file_name(pappl_job_t* job, unsigned page);

}  // namespace trv8::printer_app
