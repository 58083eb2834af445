/*
 * Builds one table on the first call and returns that same one ever after.
 */
#include "module/module_resources.h"

#include "module/message_table.h"
#include "ui/dialog_resources.h"

const HT_Resource_Table& trv8_module_resources() {
    static const HT_Resource_Table table{trv8_error_messages.data(), trv8_error_messages.size(), &trv8_dialog_resources()};
    return table;
}
