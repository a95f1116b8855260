// Outline shapes drawn by the widget they sit on: the diagram's generation
// boxes, glyphs, rings and cover, and the legend glyphs of the LD table.
//
// A shape is a named QObject, not a widget: the window holds 350 of them,
// and child widgets for each would cost start-up time and memory for
// nothing, since shapes take no input. Tests and accessibility tools still
// find every shape by its object name and read its geometry, fill and
// visibility; the widget that hosts it (its parent) paints all its shapes in
// the order they were created, so a later shape covers an earlier one.
#pragma once

#include <QColor>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QString>
#include <string_view>

#include "geometry.h"
#include "shape_rows.h"
#include "window_controls.h"

namespace linkage::ui {

inline QRect ToQRect(const window::Rect& r) { return {r.left, r.top, r.width, r.height}; }
inline QColor ToQColor(window::Rgb c) { return QColor(c.red, c.green, c.blue); }
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class Shape : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRect geometry READ geometry CONSTANT)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible)

public:
    using Kind = window::ShapeKind;
    enum class Brush { Solid, Clear };  // Clear draws the outline alone

    /// A shape on `host`, which must paint it from its paintEvent (see
    /// ShapeHost). `geometry` is in the host's coordinates; a shape of width
    /// w covers exactly the pixels left .. left + w - 1. A square or circle
    /// uses the largest square centred in the rectangle.
    Shape(QWidget* host, const QString& name, Kind kind, const QRect& geometry, Brush brush = Brush::Solid,
          const QColor& color = Qt::white, bool visible = true);

    QRect geometry() const { return geometry_; }
    Kind kind() const { return kind_; }
    Brush brush() const { return brush_; }
    QColor brushColor() const { return color_; }
    bool isVisible() const { return visible_; }

    /// Both schedule a repaint of the shape's pixels when something changed;
    /// neither paints at once.
    void setBrushColor(const QColor& color);
    void setVisible(bool visible);

    /// Draws the shape's pen and fill runs (window::Outline), never
    /// antialiased, so every outline stays crisp at any device pixel ratio.
    void Paint(QPainter& painter) const;

private:
    QRect DrawnRect() const;
    void Invalidate();

    QRect geometry_;
    window::OutlineRuns runs_;  // fixed with the geometry
    Kind kind_;
    Brush brush_;
    QColor color_;
    bool visible_;
};

/// Paints every visible Shape child of `host` that meets `area`, in creation
/// order.
void PaintShapes(QPainter& painter, const QWidget& host, const QRect& area);

/// A container widget that paints its Shape children over its own
/// background and under its child widgets.
template <class Base>
class ShapeHost : public Base {
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent* event) override {
        Base::paintEvent(event);
        QPainter painter(this);
        PaintShapes(painter, *this, event->rect());
    }
};

}  // namespace linkage::ui
