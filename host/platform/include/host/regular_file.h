#pragma once
// Opening and reading input files. Only regular files are taken: a FIFO without a writer would
// hold the open (or the first read) forever and a device such as /dev/zero never ends, so
// anything else is refused by what it is before it is opened for reading. A name holding a NUL
// character is refused too: the system would read only the part before it.

#include <cstdint>
#include <string>

// The file at `path` open for reading (O_RDONLY, close-on-exec), or -1 with `reason` set: the
// system's reason, "not a regular file (a FIFO)", "the file name holds a NUL character".
int HT_Open_Regular_File(const std::string& path, std::string& reason);

enum class HT_File_Read {
    read,
    cannot_be_read,  // `reason` as HT_Open_Regular_File sets it, or "read failed: ..."
    too_large,       // "1073741824 bytes; files larger than 268435456 bytes (256 MiB) are refused"
};

// The whole regular file at `path` into `text`, refused when it holds more than `max_bytes` (by
// its size before a byte is read, or once it has grown past the limit while being read).
HT_File_Read HT_Read_Regular_File(const std::string& path, std::uint64_t max_bytes, std::string& text,
                                  std::string& reason);
