/*
 * Gives the filter a document it can open by path. A named file is used in place; without one,
 * standard input is copied to a new temporary file, which the object owns and the destructor
 * removes.
 */
#include "spooled_input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace trv8::cups {

namespace {

std::runtime_error system_error(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

void write_all(int fd, const char* data, std::size_t size, const std::string& name) {
    // write() may take fewer bytes than asked, so the loop carries on from where it stopped.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw system_error(name);
        data += n, size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

Spooled_Input::Spooled_Input(const std::optional<std::string>& file) {
    if (file) {
        m_path = *file;
        return;
    }
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkstemp replaces the six X's in place, so `name` then holds
    // the real path.
    std::string name = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/trv8-cups-XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0) throw system_error(name);
    m_path = name, m_owned = true;
    char buffer[65536];
    try {
        for (;;) {
            ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw system_error("standard input");
            if (n == 0) break;
            write_all(fd, buffer, static_cast<std::size_t>(n), name);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(name.c_str());
        // The destructor does not run when a constructor throws, hence the cleanup here.
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(name.c_str());
        throw system_error(name);
    }
}

Spooled_Input::~Spooled_Input() {
    if (m_owned) ::unlink(m_path.c_str());
}

}  // namespace trv8::cups
