// Compares a window's widgets and shapes with the window description that
// both editions are built from.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <span>

#include "Shape.h"
#include "window_controls.h"

namespace linkage::ui::testing {

/// What differs between `control` of the description and the object of
/// that name in `window`, or an empty text when nothing does. Labels that
/// give way to a font wider than the design (Label1, Label9) are held to
/// their row only.
inline QString Mismatch(const QWidget& window, const window::Control& control) {
    const QString name = ToQString(control.name);
    const QObject* found = nullptr;
    int count = 0;
    for (const QObject* object : window.findChildren<QObject*>(name)) {
        found = object;
        ++count;
    }
    if (count != 1) return name + QStringLiteral(": %1 objects of that name").arg(count);
    if (found->parent()->objectName() != ToQString(control.parent)) {
        return name + ": on " + found->parent()->objectName();
    }
    const QRect rect = ToQRect(control.rect);

    if (control.kind == window::ControlKind::Shape) {
        const auto* shape = qobject_cast<const Shape*>(found);
        if (!shape) return name + ": not a shape";
        if (shape->geometry() != rect) return name + ": shape geometry";
        if (shape->kind() != control.shape) return name + ": shape kind";
        if (shape->brushColor() != ToQColor(control.colour)) return name + ": fill " + shape->brushColor().name();
        return {};
    }

    const auto* widget = qobject_cast<const QWidget*>(found);
    if (!widget) return name + ": not a widget";
    if (control.kind == window::ControlKind::Label) {
        const bool givesWay = control.name == "Label1" || control.name == "Label9";
        if (widget->y() != rect.top() || (!givesWay && widget->x() != rect.left())) return name + ": corner";
    } else if (widget->geometry() != rect) {
        return name + ": geometry";
    }
    if (widget->font().pixelSize() != window::FontPixelSize(control.font)) return name + ": font size";

    QString caption;
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) caption = button->text();
    if (const auto* check = qobject_cast<const QCheckBox*>(widget)) caption = check->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) caption = label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) caption = edit->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) caption = group->title();
    if (caption != ToQString(control.caption)) return name + ": caption '" + caption + "'";
    if (control.kind == window::ControlKind::Label &&
        widget->palette().color(QPalette::WindowText) != ToQColor(control.colour)) {
        return name + ": text colour";
    }
    return {};
}

}  // namespace linkage::ui::testing
