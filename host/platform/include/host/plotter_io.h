#pragma once
// The plotter I/O object: where a driver's bytes go. It takes its destination from the I/O
// configuration of the definition it is bound to, opens an output stream for each job and
// commits the job when it closes without a failed write or a cancel. A cancelled job, which the
// driver has ended, still goes whole to a device, FIFO, standard output or printer socket; a
// file destination keeps what it had.

#include <cstdint>
#include <memory>
#include <string>

#include "host/definition.h"
#include "host/object.h"
#include "host/output_stream.h"
#include "host/renderer.h"

class HT_Plotter_IO : public HT_Counted {
public:
    explicit HT_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> handler) : m_error_handler(std::move(handler)) {}
    ~HT_Plotter_IO() override;

    virtual void bind(HT_Smart_Pointer<HT_Plotter_Definition> definition) { m_definition = std::move(definition); }
    virtual void open(const HT_Document_Info& info);
    virtual bool is_open() const { return m_stream != nullptr; }
    // Answers the number of bytes taken; fewer than `count` means the job has failed.
    virtual std::uint32_t write(const void* bytes, std::uint32_t count);
    virtual void close();

    // What the host reports after the job.
    enum class Outcome { none, delivered, failed, cancelled };
    Outcome outcome() const { return m_outcome; }
    // Why open or the job failed; for a cancelled job, why its end did not reach the destination.
    const std::string& error() const { return m_error; }
    // What the destination holds of the job: all of a delivered one; of a cancelled or failed
    // one, what reached a device or socket (nothing of a file).
    std::uint64_t bytes_delivered() const { return m_bytes; }
    const std::string& destination() const { return m_destination; }

private:
    HT_Job_Status* job_status() const;
    bool cancelled() const;
    void report() const;

    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Smart_Pointer<HT_Plotter_Definition> m_definition;
    std::unique_ptr<HT_Output_Stream> m_stream;
    Outcome m_outcome = Outcome::none;
    std::string m_error;
    std::string m_destination;
    std::uint64_t m_bytes = 0;
};
