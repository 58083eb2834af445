/*
 * Writes a block of bytes to a named file through an output stream, refusing an empty path,
 * standard output and sockets before anything is opened.
 */
#include "host/atomic_file.h"

#include "host/output_stream.h"

bool HT_Write_File_Atomically(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty() || HT_Output_Stream::is_standard_output(path) || path.starts_with("socket://")) {
        error = path + ": not a file";
        return false;
    }
    std::unique_ptr<HT_Output_Stream> stream = HT_Output_Stream::open(path, error);
    if (!stream) return false;
    // A short write skips finish(true); either failure ends with the stream's own message in
    // error.
    if (stream->write(bytes.data(), bytes.size()) == bytes.size() && stream->finish(true)) return true;
    error = stream->error();
    return false;
}
