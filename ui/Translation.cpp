#include "Translation.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "Look.h"
#include "Shape.h"

namespace linkage::ui {

namespace {

void SetCaption(QWidget& widget, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        group->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // Labels size themselves to their text from a fixed corner.
        label->setText(text);
        label->resize(label->sizeHint());
    }
}

}  // namespace

QString Translated(const window::Language& language, std::string_view english) {
    return QString::fromStdString(language.Translate(english));
}

bool FitCaption(QWidget& widget, const QString& text, int room, window::FontRole role) {
    int pixels = window::FontPixelSize(role);
    QFont font = DesignFont(pixels);
    const auto width = [&text](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text); };
    while (width(font) > room && pixels > window::MinimumFontPixelSize(role)) font = DesignFont(--pixels);
    const bool shortened = width(font) > room;
    const QString shown = shortened ? QFontMetrics(font).elidedText(text, Qt::ElideRight, room) : text;
    if (widget.font().pixelSize() != pixels) {
        if (qobject_cast<QGroupBox*>(&widget) != nullptr) {
            // The title alone is set smaller; the labels and boxes inside
            // keep the group's design font.
            for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QFont own = child->font();
                own.setPixelSize(child->font().pixelSize());
                child->setFont(own);
            }
        }
        QFont resolved = widget.font();
        resolved.setPixelSize(pixels);
        widget.setFont(resolved);
    }
    SetCaption(widget, shown);
    widget.setToolTip(shortened ? text : QString());
    if (shortened) widget.setAccessibleName(text);
    return shortened;
}

void TranslateControls(QWidget& window, std::span<const window::Control> controls, const window::Language& language) {
    for (const window::Control& control : controls) {
        auto* widget = window.findChild<QWidget*>(ToQString(control.name));
        if (widget == nullptr) continue;
        if (!control.accessibleName.empty()) widget->setAccessibleName(Translated(language, control.accessibleName));
        if (const std::optional<int> room = window::TextRoom(controls, control)) {
            FitCaption(*widget, Translated(language, control.caption), *room, control.font);
        }
    }
}

}  // namespace linkage::ui
