/*
 * Moves a focus mark over a binary tree of individuals held as heap indices. A key press goes to
 * Target, which only works out an index, and then to MoveTo, which stores it in current_, repaints
 * the old and new marks and announces the move if the diagram has the focus. Painting, keys and
 * focus changes all rely on current_.
 */
#include "PedigreeDiagram.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "Accessibility.h"
#include "Shape.h"
#include "pedigree_layout.h"

namespace linkage::ui {

namespace {

// The mark frames the 16-pixel block three pixels out, inside the ring's
// square, so it never touches a neighbour's block.
constexpr int kMarkMargin = 3;

}  // namespace

PedigreeDiagram::PedigreeDiagram(QWidget* panel, std::function<window::DiagramView()> view)
    : QWidget(panel), view_(std::move(view)) {
    setObjectName(QStringLiteral("pedigreeDiagram"));
    setGeometry(ToQRect(window::PedigreePictureRect()));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

int PedigreeDiagram::FirstExposed() const {
    const window::DiagramView view = View();
    for (int k = 0; k < kIndividuals; ++k) {
        if (window::IndividualExposed(view, k)) return k;
    }
    // With nothing exposed this is only a fallback: MoveTo checks exposure again before it changes
    // current_.
    return 0;
}

int PedigreeDiagram::Target(int key) const {
    const GenPos at = GenerationPosition(current_);
    int k = current_;
    switch (key) {
        case Qt::Key_Up: k = current_ == 0 ? 0 : MotherOf(current_); break;
        // The first daughter of k is 2k + 1, so Down from 2 gives 5; the last generation stays
        // put.
        case Qt::Key_Down: k = at.g + 1 < kGenerations ? 2 * current_ + 1 : current_; break;
        case Qt::Key_Left: k = at.i > 1 ? current_ - 1 : current_; break;
        case Qt::Key_Right: k = at.i < (1 << at.g) ? current_ + 1 : current_; break;
        case Qt::Key_Home: return FirstExposed();
        default: return -1;
    }
    // A covered destination gives current_, not -1, so the key still counts as handled here.
    return window::IndividualExposed(View(), k) ? k : current_;
}

void PedigreeDiagram::MoveTo(int k) {
    if (k < 0 || k >= kIndividuals || !window::IndividualExposed(View(), k)) return;
    const int before = current_;
    current_ = k;
    update(MarkRect(before));
    update(MarkRect(k));
    if (hasFocus()) DiagramFocusMoved(*this);
}

void PedigreeDiagram::CoverChanged() {
    if (!window::IndividualExposed(View(), current_)) MoveTo(FirstExposed());
}

void PedigreeDiagram::keyPressEvent(QKeyEvent* event) {
    const int k = Target(event->key());
    // The keypad flag is ignored so that keypad arrows work too; with Shift, Ctrl or Alt the key
    // goes to QWidget.
    const bool modified = (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier;
    if (k < 0 || modified) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key that leads nowhere says the same individual again, so the
    // student knows she is at the edge.
    if (k == current_) {
        DiagramFocusMoved(*this);
    } else {
        MoveTo(k);
    }
}

QRect PedigreeDiagram::MarkRect(int k) const {
    const GenPos at = GenerationPosition(k);
    const window::Point block = window::BlockOrigin(at.g, at.i);
    const int side = 2 * window::kGlyphSize + 2 * kMarkMargin;
    // Block origins are in the panel's coordinates; subtracting pos() turns them into this
    // widget's.
    return QRect(block.x - kMarkMargin, block.y - kMarkMargin, side, side).translated(-pos());
}

void PedigreeDiagram::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the width and height given, so without the -1 it
    // would leave the area that update(MarkRect(...)) repaints.
    painter.drawRect(MarkRect(current_).adjusted(0, 0, -1, -1));
}

void PedigreeDiagram::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    CoverChanged();
    update(MarkRect(current_));
    // After the window has told assistive technology that the diagram has
    // the focus, the individual in it takes it, and is spoken.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires.
        if (hasFocus()) DiagramFocusMoved(*this);
    });
}

void PedigreeDiagram::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(MarkRect(current_));
}

}  // namespace linkage::ui
