/*
 * Paints the group box by hand: a sunken one-pixel frame, then the title over it near the left
 * end.
 */
#include "EtchedGroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace linkage::ui {

namespace {
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;
}  // namespace

int EtchedGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

void EtchedGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int top = FrameTop();
    qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true, 1, 0);
    if (title().isEmpty()) return;
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding, metrics.height());
    // Filled after the frame and before the text: the patch wipes out the frame line that would
    // otherwise run through the caption.
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace linkage::ui
