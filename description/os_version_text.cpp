#include <sys/utsname.h>

#include <cstdio>

#include "description/module_information.h"
#include "host/ht_string.h"

namespace {
// The host knows platform identifiers of its home platform only; 2 is the one every current
// system of that platform reports. The version is the running kernel's ("6.1.0-18-amd64": 6, 1).
constexpr int platform_id = 2;
}  // namespace

std::u16string os_version_text() {
    int major = 0, minor = 0;
    utsname system{};
    if (uname(&system) == 0) std::sscanf(system.release, "%d.%d", &major, &minor);
    return HT_String().Format(u"%d,%d,%d", platform_id, major, minor).text();
}
