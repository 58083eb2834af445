#pragma once
// Host text and Qt text.

#include <QString>
#include <string>

namespace afx_qt {

inline QString qt_text(const std::u16string& text) { return QString::fromStdU16String(text); }
inline QString qt_text(const char16_t* text) { return text ? QString::fromStdU16String(text) : QString(); }

}  // namespace afx_qt
