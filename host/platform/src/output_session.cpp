#include "host/output_session.h"

namespace {

// One job's view of the session's stream. Its members name the stream interface's operations
// without `override`, so that it also implements operations the interface may add with the
// same names.
class Job_Stream : public HT_Output_Stream {
public:
    explicit Job_Stream(HT_Output_Stream& session) : m_session(session), m_start(session.bytes_accepted()) {}

    std::size_t write(const void* bytes, std::size_t count) { return m_session.write(bytes, count); }
    // The job ends; the destination stays open for the next.
    bool finish(bool) { return !m_session.failed(); }
    bool finish_cancelled() { return !m_session.failed(); }
    bool failed() const { return m_session.failed(); }
    const std::string& error() const { return m_session.error(); }
    std::uint64_t bytes_accepted() const { return m_session.bytes_accepted() - m_start; }
    std::uint64_t bytes_at_destination() const { return bytes_accepted(); }
    const std::string& destination() const { return m_session.destination(); }

private:
    HT_Output_Stream& m_session;
    std::uint64_t m_start;
};

}  // namespace

std::unique_ptr<HT_Output_Session> HT_Output_Session::open(const std::string& destination, std::string& error,
                                                           std::function<bool()> cancelled) {
    std::unique_ptr<HT_Output_Stream> stream =
        HT_Output_Stream::open(destination, error, HT_Output_Stream::default_buffer_size, std::move(cancelled));
    if (!stream) return nullptr;
    return std::unique_ptr<HT_Output_Session>(new HT_Output_Session(std::move(stream)));
}

std::unique_ptr<HT_Output_Stream> HT_Output_Session::job_stream() { return std::make_unique<Job_Stream>(*m_stream); }
