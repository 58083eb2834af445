#pragma once
// A plotter definition made to measure for one dialog run, the dialog run headless, and what the
// dialog left in the configuration.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "afx/headless.h"
#include "host/definition.h"

using Value = std::variant<long, std::u16string>;

class Dialog_Fixture : public testing::Test {
protected:
    Dialog_Fixture();

    // The model offers `key` (a capability) and the configuration holds it (an item).
    void declare(const char16_t* key, Value value);
    // Only the configuration holds `key`: the dialogs take the default instead.
    void stored(const char16_t* key, Value value);
    // The model no longer offers `key`; the configuration keeps its item.
    void undeclare(const char16_t* key);
    void media(std::u16string size, std::u16string source);

    // The item's value as it is now; throws when the configuration lacks it.
    long value(const char16_t* key) const;
    std::u16string text(const char16_t* key) const;
    // The item's data object: a write replaces it, so an unchanged one was not written.
    const HT_Custom_Data* data_object(const char16_t* key) const;
    // Every item as it is now, for comparing before and after.
    std::map<std::u16string, Value> items() const;

    template <class Dialog>
    INT_PTR run(Dialog& dialog, afx::Headless_Window_System::Script script) {
        windows.set_script(std::move(script));
        return dialog.DoModal();
    }

    const std::vector<afx::Headless_Window_System::Message_Box>& boxes() const { return windows.message_boxes(); }

    HT_Smart_Pointer<HT_Std_Plotter_Definition> definition;
    afx::Headless_Window_System windows;
    afx::Window_System_Scope scope{windows};

private:
    HT_Std_Custom_Config_Item& item(const char16_t* key) const;
};

// The message the margin check shows and the captions by edge.
inline constexpr const char16_t* range_message = u"設定範囲は、0～200 です。";
