// Standard routines this host cannot draw yet report themselves by name.
#include "host/standard_draw.h"

HT_Not_Supported::HT_Not_Supported(const char* routine)
    : HT_Exception(HT_Utf16(std::string(routine) + ": this primitive is not supported by the host")),
      m_routine(routine) {}
