/*
 * Turns a shape's kind and rectangle into pixel runs once, at construction, and afterwards replays
 * those runs as filled rectangles. The setters only store the new colour or visibility and ask the
 * host widget to update. Drawing happens later, when the host's paint event calls PaintShapes,
 * which walks the host's children and has the visible shapes in the area paint themselves.
 */
#include "Shape.h"

#include <QWidget>

namespace linkage::ui {

Shape::Shape(QWidget* host, const QString& name, Kind kind, const QRect& geometry, Brush brush, const QColor& color,
             bool visible)
    : QObject(host),
      geometry_(geometry),
      runs_(window::Outline(kind, {geometry.x(), geometry.y(), geometry.width(), geometry.height()})),
      kind_(kind),
      brush_(brush),
      color_(color),
      visible_(visible) {
    setObjectName(name);
}

void Shape::setBrushColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    // A hidden shape keeps the colour without a repaint, and setVisible brings it up later; a
    // Clear one never draws it.
    if (visible_ && brush_ == Brush::Solid) Invalidate();
}

void Shape::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Needed for hiding too, so that the host redraws what lay beneath.
    Invalidate();
}

void Shape::Invalidate() { static_cast<QWidget*>(parent())->update(DrawnRect()); }

QRect Shape::DrawnRect() const {
    return ToQRect(window::DrawnRect(kind_, {geometry_.x(), geometry_.y(), geometry_.width(), geometry_.height()}));
}

void Shape::Paint(QPainter& painter) const {
    if (!visible_) return;
    const QColor pen(Qt::black);
    for (const window::PixelRun& r : runs_.pen) painter.fillRect(QRect(r.x, r.y, r.width, r.height), pen);
    if (brush_ != Brush::Solid) return;
    for (const window::PixelRun& r : runs_.fill) painter.fillRect(QRect(r.x, r.y, r.width, r.height), color_);
}

void PaintShapes(QPainter& painter, const QWidget& host, const QRect& area) {
    for (const QObject* child : host.children()) {
        const auto* shape = qobject_cast<const Shape*>(child);
        if (shape && shape->isVisible() && shape->geometry().intersects(area)) shape->Paint(painter);
    }
}

}  // namespace linkage::ui
