/*
 * Throws HT_Error with the resource handle held at the time of the call.
 */
#include "module/driver_error.h"

#include "module/startup.h"

void trv8_raise_error(int message, const char16_t* location, const char16_t* expression, const char16_t* revision) {
    throw HT_Error(trv8_resource_handle(), message, location, expression, revision);
}
