#pragma once
// The plotter definition and what hangs off it: meta capabilities (driver, family and model
// texts), the shoebox with the job-status object, and the error handler.

#include <string>
#include <utility>
#include <vector>

#include "host/ht_string.h"
#include "host/object.h"
#include "host/palette.h"
#include "host/plotter_caps.h"
#include "host/plotter_config.h"
#include "host/win.h"

class HT_Error_Handler : public HT_Counted {};

// The host's view of one running job: code 0 asks whether the user cancelled (non-zero: yes),
// code 2 tells that output failed, code 3 that the job went out without the configured user code
// (it held characters a PJL value cannot carry).
class HT_Plotter_IO;
class HT_Job_Status : public HT_Object {
public:
    static constexpr int query_cancelled = 0;
    static constexpr int notice_output_failed = 2;
    static constexpr int notice_user_code_left_out = 3;
    virtual int status(int code) = 0;
    // Told by the plotter I/O when a job's output could not be opened and when it has closed;
    // the host learns the outcome there (HT_Plotter_IO::outcome).
    virtual void output_finished(const HT_Plotter_IO&) {}
    // A cancelled job's output is let go of: a file job leaves nothing, a socket is reset. A
    // print system's filter answers true: the bytes the driver wrote, its trailer included, are
    // delivered, so a printer that has begun the job is told where it ends.
    virtual bool deliver_when_cancelled() const { return false; }
};

class HT_AutoCAD_Shoebox : public HT_Counted {
public:
    std::u16string path;
};

class HT_Output_Session;

class HT_Shoebox : public HT_Counted {
public:
    HT_Job_Status* job_status() const { return m_job_status; }
    void set_job_status(HT_Job_Status* status) { m_job_status = status; }
    // Several jobs to one destination: while set, each job's plotter I/O writes into it.
    HT_Output_Session* output_session() const { return m_output_session; }
    void set_output_session(HT_Output_Session* session) { m_output_session = session; }
    HT_AutoCAD_Shoebox* autocad_shoebox() const { return m_autocad.get(); }
    void set_autocad_shoebox(HT_Smart_Pointer<HT_AutoCAD_Shoebox> box) { m_autocad = std::move(box); }

private:
    HT_Job_Status* m_job_status = nullptr;  // borrowed from the host for one job
    HT_Output_Session* m_output_session = nullptr;  // borrowed from the host for its jobs
    HT_Smart_Pointer<HT_AutoCAD_Shoebox> m_autocad;
};

class HT_Family : public HT_Counted {
public:
    long number = 0;
    std::u16string name, information;
};

class HT_Model : public HT_Counted {
public:
    long numbers[3] = {0, 0, 0};
    std::u16string texts[6];
    std::u16string name, information, os_text, locale_text;
    std::vector<std::pair<int, int>> features;  // pairs the host defines
    void add_feature(int group, int value) { features.emplace_back(group, value); }
};

class HT_Meta_Capabilities : public HT_Counted {
public:
    std::u16string version;
    long number = 0;
    std::u16string driver_path;
    std::u16string description_suffix;
    std::vector<HT_Smart_Pointer<HT_Family>> families;
    std::vector<HT_Smart_Pointer<HT_Model>> models;
    // A deep copy; null when the host is out of memory.
    virtual HT_Smart_Pointer<HT_Meta_Capabilities> clone() const;
};

class HT_Std_Plotter_Class_Factory;

class HT_Plotter_Definition : public HT_Counted {
public:
    virtual HT_Meta_Capabilities* get_meta_capabilities() const = 0;
    virtual HT_Std_Plotter_Capabilities* get_plotter_capabilities() const = 0;
    virtual HT_Std_Plotter_Configuration* get_plotter_configuration() const = 0;
    virtual HT_Shoebox* get_shoebox() const = 0;
    virtual HT_Error_Handler* get_error_handler() const = 0;
    virtual void set_meta_capabilities(HT_Smart_Pointer<HT_Meta_Capabilities>) = 0;
    virtual void set_plotter_capabilities(HT_Smart_Pointer<HT_Std_Plotter_Capabilities>) = 0;
    virtual void set_plotter_configuration(HT_Smart_Pointer<HT_Std_Plotter_Configuration>) = 0;
    virtual void set_shoebox(HT_Smart_Pointer<HT_Shoebox>) = 0;
    // The driver's settings dialog; false when there is none or the user cancelled.
    virtual bool Custom_Config_UI_Available() const { return false; }
    virtual bool CustomConfigure(HWND /*parent*/) { return false; }
    // The host's long-plot dialog is offered when a driver says so.
    virtual bool Longplot_UI_Available() const { return false; }
    // The driver's help file and topic; false when it has none.
    virtual bool get_driver_hints_helpfile(HT_String& /*file*/, HT_String& /*topic*/) const { return false; }
    // Fills `palette` with the colours the device really prints; false when it cannot tell.
    virtual bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> /*palette*/) const { return false; }
};

class HT_Std_Plotter_Definition : public HT_Plotter_Definition {
public:
    explicit HT_Std_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> handler) : m_error_handler(std::move(handler)) {}

    HT_Meta_Capabilities* get_meta_capabilities() const override { return m_meta.get(); }
    HT_Std_Plotter_Capabilities* get_plotter_capabilities() const override { return m_caps.get(); }
    HT_Std_Plotter_Configuration* get_plotter_configuration() const override { return m_config.get(); }
    HT_Shoebox* get_shoebox() const override { return m_shoebox.get(); }
    HT_Error_Handler* get_error_handler() const override { return m_error_handler.get(); }
    void set_meta_capabilities(HT_Smart_Pointer<HT_Meta_Capabilities> p) override { m_meta = std::move(p); }
    void set_plotter_capabilities(HT_Smart_Pointer<HT_Std_Plotter_Capabilities> p) override { m_caps = std::move(p); }
    void set_plotter_configuration(HT_Smart_Pointer<HT_Std_Plotter_Configuration> p) override { m_config = std::move(p); }
    void set_shoebox(HT_Smart_Pointer<HT_Shoebox> p) override { m_shoebox = std::move(p); }

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Meta_Capabilities> m_meta;
    HT_Smart_Pointer<HT_Std_Plotter_Capabilities> m_caps;
    HT_Smart_Pointer<HT_Std_Plotter_Configuration> m_config;
    HT_Smart_Pointer<HT_Shoebox> m_shoebox;
};
