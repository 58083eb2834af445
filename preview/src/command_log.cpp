/*
 * Keeps each text once: only an insert that is new to the set extends the ordered list.
 */
#include "command_log.h"

namespace trv8::preview {

void CommandLog::unknown(const std::string& command)
{
    if (seen_unknown_.insert(command).second) unknown_.push_back(command);
}

void CommandLog::note(const std::string& text)
{
    if (seen_notes_.insert(text).second) notes_.push_back(text);
}

}  // namespace trv8::preview
