#pragma once
// Several jobs to one destination: the host opens the destination once, each job's plotter I/O
// writes its job into it, and the host ends it after the last job. A file destination is then
// one file holding every job, renamed into place only when the session is committed; a printer
// socket is one connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/output_stream.h"

class HT_Output_Session {
public:
    // Opens the destination; null with a message in `error` as HT_Output_Stream::open answers.
    // `cancelled` is asked during every wait, as HT_Output_Stream::open asks it.
    static std::unique_ptr<HT_Output_Session> open(const std::string& destination, std::string& error,
                                                   std::function<bool()> cancelled = {});

    // A stream for one job: its bytes go to the session's destination, and finishing it ends the
    // job, not the destination. The session must outlive it.
    std::unique_ptr<HT_Output_Stream> job_stream();

    // Ends the destination as HT_Output_Stream::finish does; answers true when every job reached it.
    bool finish(bool commit) { return m_stream->finish(commit); }
    // Ends the destination after a cancelled job, as HT_Output_Stream::finish_cancelled does: a
    // device or socket gets the ended job, a file is abandoned.
    bool finish_cancelled() { return m_stream->finish_cancelled(); }
    bool failed() const { return m_stream->failed(); }
    const std::string& error() const { return m_stream->error(); }
    std::uint64_t bytes_accepted() const { return m_stream->bytes_accepted(); }
    const std::string& destination() const { return m_stream->destination(); }

private:
    explicit HT_Output_Session(std::unique_ptr<HT_Output_Stream> stream) : m_stream(std::move(stream)) {}
    std::unique_ptr<HT_Output_Stream> m_stream;
};
