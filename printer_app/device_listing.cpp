// The device listing of PAPPL's Add Printer page, its `devices` command and its find-devices
// operation, with DNS-SD left out while avahi-daemon does not answer.
//
// PAPPL 1.3.1 browses DNS-SD with the avahi client it made at first use and does not look
// whether it made one: with no avahi-daemon or no system D-Bus the client is null and avahi
// aborts on its assertion (taking the server down from the Add Printer page); with D-Bus but
// no daemon the browser is refused and PAPPL returns holding avahi's poll lock, so the next
// listing hangs. This program's papplDeviceList comes first in the symbol lookup, so PAPPL's
// own callers reach it too; it asks avahi-daemon directly and passes PAPPL's listing only the
// kinds of device it can list (file, USB, SNMP always; DNS-SD when the daemon is there).
#include <avahi-client/client.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>
#include <dlfcn.h>
#include <cstdio>
#include <pappl/pappl.h>

namespace {

using Device_List = bool (*)(pappl_devtype_t, pappl_device_cb_t, void*, pappl_deverror_cb_t, void*);

Device_List pappl_device_list() {
    static const auto list = reinterpret_cast<Device_List>(::dlsym(RTLD_NEXT, "papplDeviceList"));
    return list;
}

// A client made without AVAHI_CLIENT_NO_FAIL exists only while avahi-daemon answers.
bool avahi_daemon_answers(int& error) {
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    if (!poll) return false;
    AvahiClient* client = avahi_client_new(avahi_simple_poll_get(poll), static_cast<AvahiClientFlags>(0),
                                           [](AvahiClient*, AvahiClientState, void*) {}, nullptr, &error);
    if (client) avahi_client_free(client);
    avahi_simple_poll_free(poll);
    return client != nullptr;
}

void report(pappl_deverror_cb_t err_cb, void* err_data, const char* message) {
    if (err_cb) err_cb(message, err_data);
}

}  // namespace

extern "C" bool papplDeviceList(pappl_devtype_t types, pappl_device_cb_t cb, void* data, pappl_deverror_cb_t err_cb,
                                void* err_data) {
    const Device_List list = pappl_device_list();
    if (!list) {
        report(err_cb, err_data, "Unable to list devices: PAPPL's device listing is not loaded.");
        return false;
    }
    int error = 0;
    if ((types & PAPPL_DEVTYPE_DNS_SD) && !avahi_daemon_answers(error)) {
        char message[256];
        snprintf(message, sizeof message, "Network printers are not looked for with DNS-SD: avahi-daemon: %s.",
                 avahi_strerror(error));
        report(err_cb, err_data, message);
        types = static_cast<pappl_devtype_t>(types & ~PAPPL_DEVTYPE_DNS_SD);
    }
    return list(types, cb, data, err_cb, err_data);
}
