#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <array>

#include "Classroom.h"
#include "Unit1.h"
#include "Unit2.h"
#include "pedigree_text.h"
#include "window_controls.h"

namespace linkage::ui {

namespace {

/// One individual of the diagram: her block's place and her sentence. She
/// has no widget of her own; the panel's interface owns her.
class IndividualAccessible : public QAccessibleInterface {
public:
    IndividualAccessible(QAccessibleInterface* panel, const TForm1& form, int k) : panel_(panel), form_(form), k_(k) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return panel_->window(); }
    QAccessibleInterface* parent() const override { return panel_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !window::IndividualExposed(form_.DiagramNow(), k_);
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return QString::fromStdString(window::IndividualText(form_.DiagramNow(), k_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const GenPos at = GenerationPosition(k_);
        const window::Point corner = window::BlockOrigin(at.g, at.i);
        const QPoint topLeft = form_.Panel1->mapToGlobal(QPoint(corner.x, corner.y));
        return {topLeft, QSize(2 * window::kGlyphSize, 2 * window::kGlyphSize)};
    }

private:
    QAccessibleInterface* panel_;
    const TForm1& form_;
    int k_;
};

/// The diagram's panel: its own controls as Qt finds them, then the
/// individuals that can be seen, in heap order (generation by generation,
/// left to right). Its name is the diagram's, its description the summary.
class PedigreePanelAccessible : public QAccessibleWidget {
public:
    PedigreePanelAccessible(QWidget* panel, const TForm1& form)
        : QAccessibleWidget(panel, QAccessible::Pane), form_(form) {}

    ~PedigreePanelAccessible() override {
        for (const QAccessible::Id id : ids_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(Exposed().size()); }

    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const std::vector<int> exposed = Exposed();
        const auto n = static_cast<std::size_t>(index - widgets);
        return n < exposed.size() ? Individual(exposed[n]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<int> exposed = Exposed();
        for (std::size_t n = 0; n < exposed.size(); ++n) {
            const QAccessible::Id id = ids_[static_cast<std::size_t>(exposed[n])];
            if (id != 0 && QAccessible::accessibleInterface(id) == child) {
                return QAccessibleWidget::childCount() + static_cast<int>(n);
            }
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return QString::fromStdString(form_.DiagramNow().language.Translate(window::kDiagramAccessibleName));
        }
        if (t == QAccessible::Description) return QString::fromStdString(window::DiagramSummary(form_.DiagramNow()));
        return QAccessibleWidget::text(t);
    }

private:
    std::vector<int> Exposed() const {
        std::vector<int> exposed;
        const window::DiagramView view = form_.DiagramNow();
        for (int k = 0; k < kIndividuals; ++k) {
            if (window::IndividualExposed(view, k)) exposed.push_back(k);
        }
        return exposed;
    }

    // Made when first asked for and kept in Qt's registry, which hands
    // out the ids screen readers address them by.
    QAccessibleInterface* Individual(int k) const {
        QAccessible::Id& id = ids_[static_cast<std::size_t>(k)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new IndividualAccessible(const_cast<PedigreePanelAccessible*>(this), form_, k));
        }
        return QAccessible::accessibleInterface(id);
    }

    const TForm1& form_;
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

/// What a press announces, as a notification of the main window: shown
/// once there is something to say, and shown again for every press.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    AnnouncementAccessible(QAccessibleInterface* window, const TForm1& form) : window_(window), form_(form) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->window(); }
    QAccessibleInterface* parent() const override { return window_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = form_.Announcement().isEmpty();
        return state;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? form_.Announcement() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }

private:
    QAccessibleInterface* window_;
    const TForm1& form_;
};

/// The main window: a frame whose children are its widgets and, last, the
/// notification that announces a press.
class MainWindowAccessible : public QAccessibleWidget {
public:
    explicit MainWindowAccessible(TForm1* form) : QAccessibleWidget(form, QAccessible::Window), form_(*form) {}
    ~MainWindowAccessible() override {
        if (id_ != 0) QAccessible::deleteAccessibleInterface(id_);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        return index == QAccessibleWidget::childCount() ? Announcement() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == Announcement() ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* Announcement() const {
        if (id_ == 0) {
            id_ = QAccessible::registerAccessibleInterface(
                new AnnouncementAccessible(const_cast<MainWindowAccessible*>(this), form_));
        }
        return QAccessible::accessibleInterface(id_);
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
    if (auto* form = qobject_cast<TForm1*>(widget->parentWidget())) {
        if (widget == form->Panel1) return new PedigreePanelAccessible(widget, *form);
    }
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
    QAccessibleEvent reorder(form.Panel1, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    QAccessibleEvent description(form.Panel1, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

void Announce(TForm1& form, const QString& text) {
    form.SetAnnouncement(text);
    if (text.isEmpty() || !QAccessible::isActive()) return;
    auto* window = dynamic_cast<MainWindowAccessible*>(QAccessible::queryAccessibleInterface(&form));
    if (window == nullptr) return;
    // Hidden and shown again, so that the same results twice are still
    // heard twice; a screen reader speaks a notification when it shows.
    QAccessibleEvent hide(window->Announcement(), QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
    QAccessibleEvent show(window->Announcement(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}

}  // namespace linkage::ui
