#include "screenshot.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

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
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace afx_qt
