// A group box drawn as the layout expects: an etched frame whose top edge
// runs through the middle of the caption, so that the controls placed just
// below the caption sit inside the frame (styles that put the caption above
// the frame would draw the frame line through them).
#pragma once

#include <QGroupBox>

namespace linkage::ui {

class EtchedGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    /// Top edge of the frame: half the caption's line height.
    int FrameTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace linkage::ui
