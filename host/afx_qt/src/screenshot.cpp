#include "screenshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "host/atomic_file.h"

namespace afx_qt {

bool save_screenshot(QWidget& dialog, const std::filesystem::path& path, std::string& error) {
    QPixmap client = dialog.grab();
    // The window manager's frame is not part of the window; a plain one stands in for it.
    constexpr int border = 1;
    int bar = QFontMetrics(dialog.font()).height() + 10;
    QImage image(client.width() + 2 * border, client.height() + bar + border, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), dialog.palette().color(QPalette::Dark));
    QRect caption(border, border, client.width(), bar - border);
    painter.fillRect(caption, dialog.palette().color(QPalette::Highlight));
    painter.setPen(dialog.palette().color(QPalette::HighlightedText));
    painter.setFont(dialog.font());
    painter.drawText(caption.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    painter.drawPixmap(border, bar, client);
    painter.end();
    // Encoded whole first, then written so that a full disk leaves the previous picture, not a
    // cut one.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = "cannot encode the picture as PNG";
        return false;
    }
    if (!HT_Write_File_Atomically(path.string(), std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                                  error)) {
        error = "cannot write " + error;
        return false;
    }
    return true;
}

}  // namespace afx_qt
