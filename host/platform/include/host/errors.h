#pragma once
// Host exceptions. HT_Exception carries a list of up to 32 wide arguments that each catcher on
// the way may append its location to; HT_Error is a failure reported by message identifier,
// whose text lives in the string table of the module named in it.

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "host/ht_string.h"
#include "host/object.h"
#include "host/win.h"

class HT_Exception : public std::exception, public HT_Object {
public:
    static constexpr std::size_t max_arguments = 32;

    HT_Exception() = default;
    explicit HT_Exception(std::u16string message);

    const char* what() const noexcept override;
    // Answers 2 for every host exception.
    virtual int exception_code() const noexcept;

    // Appends an argument while the list holds fewer than 32; answers whether it did.
    bool add_argument(std::u16string_view text);
    std::size_t argument_count() const { return m_arguments.size(); }
    const std::u16string& argument(std::size_t i) const { return m_arguments.at(i); }
    const std::u16string& message() const { return m_message; }

private:
    std::u16string m_message;
    std::vector<std::u16string> m_arguments;
    mutable std::string m_what;
};

class HT_Error : public HT_Exception {
public:
    static constexpr std::size_t expression_capacity = 260;  // units, terminator included

    // `location` and `revision` are kept by reference: they must be static texts.
    HT_Error(HMODULE module, int message, const char16_t* location, const char16_t* expression,
             const char16_t* revision);

    const char* what() const noexcept override;
    int exception_code() const noexcept override;

    HMODULE module() const { return m_module; }
    int message_id() const { return m_message_id; }
    const char16_t* location() const { return m_location; }
    const std::string& location_ansi() const { return m_location_ansi; }
    const char16_t* expression() const { return m_expression.data(); }
    const char16_t* revision() const { return m_revision; }
    // The message text from the module's string table ("" when the module has none).
    std::u16string message_text() const;

private:
    HMODULE m_module;
    int m_message_id;
    const char16_t* m_location;
    std::string m_location_ansi;
    std::array<char16_t, expression_capacity> m_expression{};
    const char16_t* m_revision;
    mutable std::string m_what;
};
