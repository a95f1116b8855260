// The pedigree diagram as one place the keyboard reaches: a Tab stop after
// the window's own Tab order, arrow keys from individual to individual, and
// a focus mark around the one reached, drawn only while the diagram has the
// focus. It lies over the diagram's shapes, draws nothing else and lets the
// mouse through, so the window looks as designed until the keyboard brings
// the focus here.
#pragma once

#include <QWidget>
#include <functional>

#include "pedigree_text.h"

namespace linkage::ui {

class PedigreeDiagram : public QWidget {
    Q_OBJECT

public:
    /// Lies on `panel` over the diagram (window::PedigreePictureRect);
    /// `view` says what the diagram shows now, and must outlive it.
    PedigreeDiagram(QWidget* panel, std::function<window::DiagramView()> view);

    /// What the diagram shows now.
    window::DiagramView View() const { return view_(); }

    /// Heap index of the individual reached (0..62); always one that can be
    /// seen.
    int Current() const { return current_; }

    /// The individual the key leads to from Current(), or Current() where
    /// it leads nowhere that can be seen: Up her mother, Down her first
    /// daughter, Left and Right her neighbours in her generation, Home the
    /// founder (with the cover on, the first of the last generation). Any
    /// other key gives -1.
    int Target(int key) const;

    /// Reaches individual k if she can be seen, redraws the mark and tells
    /// assistive technology; otherwise does nothing.
    void MoveTo(int k);

    /// After the cover was put on or taken off: an individual now covered
    /// gives way to the first that can be seen.
    void CoverChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int FirstExposed() const;
    QRect MarkRect(int k) const;

    std::function<window::DiagramView()> view_;
    int current_ = 0;
};

}  // namespace linkage::ui
