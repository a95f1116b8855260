#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>

#include "Classroom.h"
#include "EditAccessible.h"
#include "PedigreeDiagram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "pedigree_text.h"
#include "window_controls.h"

namespace linkage::ui {

namespace {

/// One individual of the diagram: her block's place and her sentence. She
/// has no widget of her own; the diagram's interface owns her. She takes
/// the focus when the keyboard reaches her.
class IndividualAccessible : public QAccessibleInterface {
public:
    IndividualAccessible(QAccessibleInterface* diagram, const PedigreeDiagram& widget, int k)
        : diagram_(diagram), widget_(widget), k_(k) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return diagram_->window(); }
    QAccessibleInterface* parent() const override { return diagram_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !window::IndividualExposed(widget_.View(), k_);
        state.focusable = !state.invisible;
        state.focused = widget_.hasFocus() && widget_.Current() == k_;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return QString::fromStdString(window::IndividualText(widget_.View(), k_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const GenPos at = GenerationPosition(k_);
        const window::Point corner = window::BlockOrigin(at.g, at.i);
        const QPoint topLeft = widget_.parentWidget()->mapToGlobal(QPoint(corner.x, corner.y));
        return {topLeft, QSize(2 * window::kGlyphSize, 2 * window::kGlyphSize)};
    }

private:
    QAccessibleInterface* diagram_;
    const PedigreeDiagram& widget_;
    int k_;
};

/// The diagram: a list of the individuals that can be seen, in heap order
/// (generation by generation, left to right). Its name is the diagram's,
/// its description the summary.
class DiagramAccessible : public QAccessibleWidget {
public:
    explicit DiagramAccessible(PedigreeDiagram* diagram)
        : QAccessibleWidget(diagram, QAccessible::List), diagram_(*diagram) {}

    ~DiagramAccessible() override {
        for (const QAccessible::Id id : ids_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(Exposed().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<int> exposed = Exposed();
        const auto n = static_cast<std::size_t>(index);
        return index >= 0 && n < exposed.size() ? Individual(exposed[n]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<int> exposed = Exposed();
        for (std::size_t n = 0; n < exposed.size(); ++n) {
            const QAccessible::Id id = ids_[static_cast<std::size_t>(exposed[n])];
            if (id != 0 && QAccessible::accessibleInterface(id) == child) return static_cast<int>(n);
        }
        return -1;
    }

    QAccessibleInterface* focusChild() const override {
        return diagram_.hasFocus() ? Individual(diagram_.Current()) : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QString::fromStdString(diagram_.View().language.Translate(window::kDiagramAccessibleName));
        }
        if (t == QAccessible::Description) return QString::fromStdString(window::DiagramSummary(diagram_.View()));
        return QAccessibleWidget::text(t);
    }

    // Made when first asked for and kept in Qt's registry, which hands
    // out the ids screen readers address them by.
    QAccessibleInterface* Individual(int k) const {
        QAccessible::Id& id = ids_[static_cast<std::size_t>(k)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new IndividualAccessible(const_cast<DiagramAccessible*>(this), diagram_, k));
        }
        return QAccessible::accessibleInterface(id);
    }

private:
    std::vector<int> Exposed() const {
        std::vector<int> exposed;
        const window::DiagramView view = diagram_.View();
        for (int k = 0; k < kIndividuals; ++k) {
            if (window::IndividualExposed(view, k)) exposed.push_back(k);
        }
        return exposed;
    }

    const PedigreeDiagram& diagram_;
    mutable std::array<QAccessible::Id, kIndividuals> ids_{};
};

/// A decoration that a sighted reader takes in with its neighbour: the
/// superscript "2" of "Chi", which the chi-square's name already says.
class SilentAccessible : public QAccessibleWidget {
public:
    explicit SilentAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

/// What one press announced, as a notification in the main window's status
/// line, where a screen reader says a notification's text without the word
/// "notification" before it. It keeps its own text, since a screen reader
/// may read it a moment after the next press.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    explicit AnnouncementAccessible(QAccessibleInterface* statusLine) : statusLine_(statusLine) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return statusLine_->window(); }
    QAccessibleInterface* parent() const override { return statusLine_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !shown_;
        return state;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }

    void Show(const QString& text) {
        text_ = text;
        shown_ = true;
    }
    void Hide() { shown_ = false; }

private:
    QAccessibleInterface* statusLine_;
    QString text_;
    bool shown_ = false;
};

/// The window's status line, which only assistive technology has: the
/// latest press's announcement is the one notification in it that shows, so
/// a screen reader's command for reading the status line reads it again.
/// Presses take turns among a few notifications: a screen reader that finds
/// the same object shown again before it has spoken the first showing takes
/// the first for a duplicate and drops it, so quick presses would go
/// unheard. It has no widget and no name of its own.
class StatusLineAccessible : public QAccessibleInterface {
public:
    explicit StatusLineAccessible(QAccessibleInterface* window) : window_(window) {}
    ~StatusLineAccessible() override {
        for (const QAccessible::Id id : ids_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->window(); }
    QAccessibleInterface* parent() const override { return window_; }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? Notification(index) : nullptr;
    }
    int childCount() const override { return static_cast<int>(ids_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int n = 0; n < childCount(); ++n) {
            if (Notification(n) == child) return n;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }

    /// Hides the notification showing, shows the next one with `text`,
    /// and tells assistive technology of both.
    void Say(const QString& text) {
        AnnouncementAccessible* previous = Notification(current_);
        previous->Hide();
        QAccessibleEvent hide(previous, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
        current_ = (current_ + 1) % childCount();
        AnnouncementAccessible* next = Notification(current_);
        next->Show(text);
        QAccessibleEvent show(next, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&show);
    }

private:
    AnnouncementAccessible* Notification(int n) const {
        QAccessible::Id& id = ids_[static_cast<std::size_t>(n)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new AnnouncementAccessible(const_cast<StatusLineAccessible*>(this)));
        }
        return static_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(id));
    }

    QAccessibleInterface* window_;
    mutable std::array<QAccessible::Id, 4> ids_{};
    int current_ = 0;
};

/// The main window: a frame whose children are its widgets and, last, the
/// status line that announces a press.
class MainWindowAccessible : public QAccessibleWidget {
public:
    explicit MainWindowAccessible(TForm1* form) : QAccessibleWidget(form, QAccessible::Window), form_(*form) {}
    ~MainWindowAccessible() override {
        if (id_ != 0) QAccessible::deleteAccessibleInterface(id_);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        return index == QAccessibleWidget::childCount() ? StatusLine() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == StatusLine() ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

    StatusLineAccessible* StatusLine() const {
        if (id_ == 0) {
            id_ = QAccessible::registerAccessibleInterface(
                new StatusLineAccessible(const_cast<MainWindowAccessible*>(this)));
        }
        return static_cast<StatusLineAccessible*>(QAccessible::accessibleInterface(id_));
    }

private:
    const TForm1& form_;
    mutable QAccessible::Id id_ = 0;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    // The windows are ordinary top-level windows (frames), not the client
    // areas Qt takes a plain widget for.
    if (auto* form = qobject_cast<TForm1*>(widget)) return new MainWindowAccessible(form);
    if (qobject_cast<TForm2*>(widget) || qobject_cast<ClassroomWindow*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return new EditAccessible(edit);
    if (auto* diagram = qobject_cast<PedigreeDiagram*>(widget)) return new DiagramAccessible(diagram);
    // Asked for while the window is still being built, before the
    // window's member points to it: known by its name and place.
    auto* group = widget->parentWidget();
    if (className == QLatin1String("QLabel") && widget->objectName() == QLatin1String("Label9") && group &&
        qobject_cast<TForm1*>(group->parentWidget())) {
        return new SilentAccessible(widget);
    }
    return nullptr;
}

QString Name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

void InstallAccessibleFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void NameMainWindowControls(TForm1& form) {
    // A label names the edit it stands before, as a sighted reader pairs them.
    for (const window::Control& control : window::kMainWindowControls) {
        if (control.labelFor.empty()) continue;
        auto* label = form.findChild<QLabel*>(Name(control.name));
        auto* edit = form.findChild<QWidget*>(Name(control.labelFor));
        if (label && edit) label->setBuddy(edit);
    }
    for (const window::Control& control : window::kMainWindowControls) {
        if (control.accessibleName.empty()) continue;
        if (auto* widget = form.findChild<QWidget*>(Name(control.name))) widget->setAccessibleName(Name(control.accessibleName));
    }
    form.rsq->setAccessibleName(ChiSquareAccessibleName(form.rsq->text()));
}

void NameInstructionsWindowControls(TForm2& form) {
    form.Memo1->setAccessibleName(Name(window::InstructionsControl("Memo1").accessibleName));
}

QString ChiSquareAccessibleName(const QString& shown, const window::Language& language) {
    return QString::fromStdString(window::ChiSquareName(shown.toStdString(), language));
}

void DiagramChanged(TForm1& form) {
    QAccessibleEvent reorder(form.pedigreeDiagram, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    QAccessibleEvent description(form.pedigreeDiagram, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

void DiagramFocusMoved(PedigreeDiagram& diagram) {
    auto* iface = dynamic_cast<DiagramAccessible*>(QAccessible::queryAccessibleInterface(&diagram));
    if (iface == nullptr) return;
    QAccessibleEvent focus(iface->Individual(diagram.Current()), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void Announce(TForm1& form, const QString& text) {
    form.SetAnnouncement(text);
    if (text.isEmpty()) return;
    auto* window = dynamic_cast<MainWindowAccessible*>(QAccessible::queryAccessibleInterface(&form));
    if (window != nullptr) window->StatusLine()->Say(text);
}

}  // namespace linkage::ui
