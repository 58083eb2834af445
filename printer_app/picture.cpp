/*
 * Drives one picture from a newly created driver device to a spool file and on to the printer. The
 * constructor opens the picture, draw and play feed it, and finish ends it, reads the outcome that
 * Pappl_Job_Status recorded, and copies the file out if it was delivered. A picture dropped before
 * finish is ended by the destructor, which also removes the spool file. The driver lock is held at
 * least until the device has been released.
 */
#include "picture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "driver_error_text.h"
#include "host/errors.h"
#include "host/standard_draw.h"

namespace trv8::printer_app {

// Only the cancel query is looked up; any other code gets 0.
int Pappl_Job_Status::status(int code) {
    if (code == query_cancelled) return papplJobIsCanceled(m_job) ? 1 : 0;
    return 0;
}

// Kept here because finish reads them after the device has been released.
void Pappl_Job_Status::output_finished(const HT_Plotter_IO& io) {
    m_outcome = io.outcome();
    m_error = io.error();
}

Picture::Picture(const app::Driver_Module& module, HT_Smart_Pointer<HT_Std_Plotter_Definition> definition,
                 std::filesystem::path spool_file, pappl_job_t* job, std::unique_lock<std::mutex> lock)
    : m_module(module), m_lock(std::move(lock)), m_definition(std::move(definition)), m_spool_file(std::move(spool_file)),
      m_job(job), m_status(job) {
    // The shoebox gets the address of a member, so the picture must stay where it is while the
    // driver works.
    m_definition->get_shoebox()->set_job_status(&m_status);
    m_device = m_module.create_device()();
    if (!m_device) throw std::runtime_error("the driver could not be created: out of memory");
    m_device->reference();
    try {
        m_device->set_error_handler(HT_Make<HT_Error_Handler>());
        m_device->set_plotter_definition(m_definition);
        m_device->establish_all();
        m_device->begin_picture_all(HT_Document_Info{u"IPP job"});
    } catch (const HT_Error& error) {
        // The message points into the module, which stays loaded: describe it before anything else.
        std::string text = app::describe_driver_error(error, m_module);
        // The destructor does not run when a constructor throws, so the reference taken above is
        // given back here.
        m_device->release();
        m_device = nullptr;
        throw std::runtime_error(text);
    }
}

Picture::~Picture() {
    if (m_device && !m_ended) {
        try {
            // Exceptions stop here, since one leaving a destructor would terminate the process.
            end();
        } catch (...) {
        }
    }
    if (m_device) m_device->release();
    std::error_code ignored;
    std::filesystem::remove(m_spool_file, ignored);
}

void Picture::draw(const input::Drawing& drawing) { input::play_drawing(drawing, *m_device); }

void Picture::play(const input::Primitive& primitive) {
    try {
        input::play_primitive(primitive, *m_device);
    } catch (const HT_Not_Supported& unsupported) {
        throw input::Input_Error(std::string(input::type_name(primitive.shape)) + ": " + unsupported.routine() +
                                 ": this primitive is not supported by the host");
    }
}

void Picture::end() {
    // Set first, so that an end that throws is not tried again by the destructor.
    m_ended = true;
    m_device->end_picture_all();
}

bool Picture::finish(pappl_device_t* device) {
    try {
        end();
    } catch (const HT_Error& error) {
        papplLogJob(m_job, PAPPL_LOGLEVEL_ERROR, "%s", app::describe_driver_error(error, m_module).c_str());
        return false;
    }
    // The job is whole in its spool file: the driver goes, and other printers may plot while the
    // job goes to the device.
    m_device->release();
    // Null keeps the destructor from releasing it a second time.
    m_device = nullptr;
    m_lock.unlock();
    switch (m_status.outcome()) {
        case HT_Plotter_IO::Outcome::delivered: return copy_to_device(m_spool_file, device, m_job);
        case HT_Plotter_IO::Outcome::cancelled: papplLogJob(m_job, PAPPL_LOGLEVEL_INFO, "The job was cancelled."); break;
        case HT_Plotter_IO::Outcome::failed:
            papplLogJob(m_job, PAPPL_LOGLEVEL_ERROR, "The job failed: %s", m_status.error().c_str());
            break;
        case HT_Plotter_IO::Outcome::none:
            papplLogJob(m_job, PAPPL_LOGLEVEL_ERROR, "The driver ended the job without closing its output.");
            break;
    }
    return false;
}

bool copy_to_device(const std::filesystem::path& file, pappl_device_t* device, pappl_job_t* job) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Cannot read the spooled job %s.", file.c_str());
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize count = in.gcount();
        // A short last read puts the stream in its end state, yet its bytes still have to be
        // written; the count is 0 when the file size is a multiple of 65536. A write that takes
        // only part of the piece counts as refused.
        if (count > 0 && papplDeviceWrite(device, buffer.data(), static_cast<size_t>(count)) != count) {
            papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer's device did not take the job.");
            return false;
        }
    }
    papplDeviceFlush(device);
    return true;
}

std::filesystem::path spool_file_name(pappl_job_t* job, unsigned page) {
    const std::string name = "trv8-" + std::to_string(::getpid()) + "-" +
                             std::to_string(papplPrinterGetID(papplJobGetPrinter(job))) + "-" +
                             std::to_string(papplJobGetID(job)) + "-" + std::to_string(page) + ".prn";
    return std::filesystem::path(papplGetTempDir()) / name;
}

}  // namespace trv8::printer_app
