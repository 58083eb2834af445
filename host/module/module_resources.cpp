#include "module/module_resources.h"

#include "module/message_table.h"

const HT_Resource_Table& trv8_module_resources() {
    static const HT_Resource_Table table{trv8_error_messages.data(), trv8_error_messages.size(), nullptr};
    return table;
}
