#include "Shape.h"

#include <QWidget>
#include <algorithm>

namespace linkage::ui {

Shape::Shape(QWidget* host, const QString& name, Kind kind, const QRect& geometry, Brush brush, const QColor& color,
             bool visible)
    : QObject(host), geometry_(geometry), kind_(kind), brush_(brush), color_(color), visible_(visible) {
    setObjectName(name);
}

void Shape::setBrushColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    if (visible_ && brush_ == Brush::Solid) Invalidate();
}

void Shape::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Invalidate();
}

void Shape::Invalidate() { static_cast<QWidget*>(parent())->update(DrawnRect()); }

QRect Shape::DrawnRect() const {
    if (kind_ == Kind::Rectangle) return geometry_;
    const int side = std::min(geometry_.width(), geometry_.height());
    return {geometry_.x() + (geometry_.width() - side) / 2, geometry_.y() + (geometry_.height() - side) / 2, side,
            side};
}

void Shape::Paint(QPainter& painter) const {
    if (!visible_) return;
    const QRect box = DrawnRect();
    if (box.isEmpty()) return;
    const QColor pen(Qt::black);
    const bool fill = brush_ == Brush::Solid;

    if (kind_ != Kind::Circle) {
        const int x = box.x(), y = box.y(), w = box.width(), h = box.height();
        painter.fillRect(QRect(x, y, w, 1), pen);
        if (h > 1) painter.fillRect(QRect(x, y + h - 1, w, 1), pen);
        if (h > 2) {
            painter.fillRect(QRect(x, y + 1, 1, h - 2), pen);
            if (w > 1) painter.fillRect(QRect(x + w - 1, y + 1, 1, h - 2), pen);
            if (fill && w > 2) painter.fillRect(QRect(x + 1, y + 1, w - 2, h - 2), color_);
        }
        return;
    }

    const int size = box.width();
    for (int row = 0; row < size; ++row) {
        const diagram::ShapeRow r = diagram::CircleRow(size, row);
        if (r.first > r.last) continue;
        const int y = box.y() + row;
        if (r.fillFirst > r.fillLast) {
            painter.fillRect(QRect(box.x() + r.first, y, r.last - r.first + 1, 1), pen);
            continue;
        }
        painter.fillRect(QRect(box.x() + r.first, y, r.fillFirst - r.first, 1), pen);
        painter.fillRect(QRect(box.x() + r.fillLast + 1, y, r.last - r.fillLast, 1), pen);
        if (fill) painter.fillRect(QRect(box.x() + r.fillFirst, y, r.fillLast - r.fillFirst + 1, 1), color_);
    }
}

void PaintShapes(QPainter& painter, const QWidget& host, const QRect& area) {
    for (const QObject* child : host.children()) {
        const auto* shape = qobject_cast<const Shape*>(child);
        if (shape && shape->isVisible() && shape->geometry().intersects(area)) shape->Paint(painter);
    }
}

}  // namespace linkage::ui
