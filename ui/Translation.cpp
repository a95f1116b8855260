/*
 * Puts translated captions on existing widgets and makes them fit. TranslateControls looks up each
 * described control by name, sets its accessible name and passes its translated caption to
 * FitCaption. That measures the text at each allowed font size, leaves the choice of size and
 * length to window::FitCaption, and then applies font, caption and tooltip in that order.
 */
#include "Translation.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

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
    // The caption measured as the shared rule asks, which then decides.
    const int design = window::FontPixelSize(role);
    const int floor = window::MinimumFontPixelSize(role);
    // Entry i is the text's width at design - i pixels: with a design of 13 and a floor of 11, the
    // entries are for 13, 12 and 11.
    std::vector<double> bySize;
    for (int pixels = design; pixels >= floor; --pixels) {
        bySize.push_back(QFontMetrics(DesignFont(pixels)).horizontalAdvance(text));
    }
    const QFontMetrics atFloor(DesignFont(floor));
    // By characters, as the page counts them, never splitting a pair.
    const std::u32string characters = text.toStdU32String();
    const auto start = [&characters](std::size_t n) {
        return QString::fromStdU32String(characters.substr(0, n)) + QChar(0x2026);
    };
    // Entry n is the width, at the floor size, of the first n characters plus the ellipsis: "abc"
    // gives "…", "a…" and "ab…". The whole text is left out, as the last entry of bySize covers
    // it.
    std::vector<double> starts;
    for (std::size_t n = 0; n < characters.size(); ++n) starts.push_back(atFloor.horizontalAdvance(start(n)));
    const window::CaptionFit fit = window::FitCaption(room, design, bySize, starts);
    const int pixels = fit.pixels;
    const bool shortened = fit.shown.has_value();
    const QString shown = shortened ? start(*fit.shown) : text;
    if (widget.font().pixelSize() != pixels) {
        if (qobject_cast<QGroupBox*>(&widget) != nullptr) {
            // The title alone is set smaller; the labels and boxes inside
            // keep the group's design font.
            for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QFont own = child->font();
                // Setting even the same size marks it as the child's own, so the group's setFont
                // below no longer passes its size down.
                own.setPixelSize(child->font().pixelSize());
                child->setFont(own);
            }
        }
        QFont resolved = widget.font();
        resolved.setPixelSize(pixels);
        widget.setFont(resolved);
    }
    // Comes after the font change, because a label is resized to its sizeHint, which depends on
    // the font.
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
        // A control for which TextRoom gives no room keeps its present caption.
        if (const std::optional<int> room = window::TextRoom(controls, control)) {
            FitCaption(*widget, Translated(language, control.caption), *room, control.font);
        }
    }
}

}  // namespace linkage::ui
