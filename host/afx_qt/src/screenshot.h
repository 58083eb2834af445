#pragma once
// A picture of a dialog as it opens: its caption bar and its client area.

#include <QWidget>
#include <filesystem>
#include <string>

namespace afx_qt {

// Writes the picture as PNG; false, with the reason in `error`, when it cannot.
bool save_screenshot(QWidget& dialog, const std::filesystem::path& path, std::string& error);

}  // namespace afx_qt
