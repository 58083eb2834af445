#pragma once
// The model option tables: for each model (Device_ID 0 to 14) its output trays and folders, the
// emulations it can return to after a job, and the commands that select each paper source.
// The driver sends the commands; the settings dialogs list the labels and store the chosen
// index (OutTrayMode, EndEmuMode). Both read these same constant tables.
//
// Out of range is safe everywhere: a Device_ID outside 0 to 14 has an empty row, and an index
// below 0 or at or past a row's end answers the empty end entry — no label, no command, so
// nothing is sent.

#include <cstdint>
#include <span>
#include <string>

namespace jobticket {

inline constexpr std::int32_t model_count = 15;  // Device_ID 0 to 14

struct Option_Entry {
    std::u16string command;  // the command text as sent (device escapes framed); empty: nothing is sent
    std::u16string label;    // shown by the dialogs; empty only for the end entry
};

// One model's row of the output-tray or end-emulation table, entries from index 0.
class Option_Row {
public:
    Option_Row() = default;
    explicit Option_Row(std::span<const Option_Entry> entries) : m_entries(entries) {}

    // Entries before the end entry (the labels a dialog lists).
    std::int32_t size() const { return static_cast<std::int32_t>(m_entries.size()); }
    // The entry at `index`; the empty end entry for any index outside 0 to size() - 1.
    const Option_Entry& entry(std::int32_t index) const;
    const std::u16string& label(std::int32_t index) const { return entry(index).label; }
    const std::u16string& command(std::int32_t index) const { return entry(index).command; }

private:
    std::span<const Option_Entry> m_entries;
};

Option_Row output_tray_row(std::int32_t device_id);
Option_Row end_emulation_row(std::int32_t device_id);

// Paper sources: the irregular table serves non-standard sizes, the regular one every other.
enum class Paper_Source_Table { regular, irregular };

// Sources of the model's row before its end string; 0 for a Device_ID outside 0 to 14.
std::int32_t paper_source_count(std::int32_t device_id);
// The command of source `source_index` ("P0" is 0); empty when the row holds none there.
const std::u16string& paper_source_command(Paper_Source_Table table, std::int32_t device_id,
                                           std::int32_t source_index);

}  // namespace jobticket
