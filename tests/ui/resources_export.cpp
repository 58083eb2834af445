// The dialogs find their templates among the test program's resources, as they do among the
// driver module's.
#include "ui/dialog_resources.h"

namespace {
const HT_Resource_Table resources{nullptr, 0, &trv8_dialog_resources()};
}

extern "C" __attribute__((visibility("default"))) const HT_Resource_Table* HT_Resources() { return &resources; }
