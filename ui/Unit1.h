// The main window: command row, pedigree diagram and the two result groups.
// It owns the run's DemoState and answers the four events of the demo.
#pragma once

#include <QFrame>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "EtchedGroupBox.h"
#include "pedigree_layout.h"
#include "pedigree_text.h"
#include "Shape.h"
#include "simulate_command.h"
#include "translation.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace linkage::ui {

using window::GlyphCode;
using window::kGlyphsPerBlock;

class ErrorReport;
class PedigreeDiagram;

/// The diagram's panel and the LD group, which paint shapes as well.
using ShapePanel = ShapeHost<QFrame>;
using ShapeGroupBox = ShapeHost<EtchedGroupBox>;

class TForm1 : public QWidget, public linkage::CommandObserver {
    Q_OBJECT

public:
    /// Builds the whole window in its start state (all glyphs white, rings
    /// and cover hidden, theta "0.2"), reads the system locale's decimal
    /// separator (ReadNumberSettings) and runs FormCreate. Failures of the handlers go to
    /// `errors`, which must outlive the window.
    explicit TForm1(ErrorReport& errors, QWidget* parent = nullptr);

    /// Shows the window's texts in `language`, each caption fitted to its
    /// room; the pedigree, the results and the theta text stay as they are.
    /// English leaves every text as designed.
    void SetLanguage(const window::Language& language);
    const window::Language& language() const { return language_; }

    // Command row.
    QPushButton* Button1;  // "Simulate"
    QLabel* Label1;
    QLineEdit* thetabox;
    QCheckBox* clval;
    QPushButton* Button2;  // "Hide ancestors" / "Show ancestors"
    QPushButton* Button3;  // "Instructions"
    ShapePanel* Panel1;
    Shape* hideped;
    // Not of the designed window: the diagram as the keyboard's Tab stop.
    PedigreeDiagram* pedigreeDiagram;

    // "Linkage" group.
    EtchedGroupBox* linkagebox;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* rbox;
    QLineEdit* nrbox;
    QLabel* RF;

    // "Linkage Disequilibrium" group.
    ShapeGroupBox* GroupBox1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label9;
    Shape* Shape32;
    Shape* Shape33;
    Shape* Shape34;
    Shape* Shape35;
    QLineEdit* DaMab;
    QLineEdit* DaMbb;
    QLineEdit* DbMab;
    QLineEdit* DbMbb;
    QLabel* rsq;

    /// Opens the classroom window: in the diagram's context menu and on its
    /// shortcut anywhere in the window. Whoever owns the classroom window
    /// connects it.
    QAction* classroomAction;

    /// Glyph `code` of individual (g, i); ring of daughter (g, i), g >= 1.
    Shape* Glyph(int g, int i, GlyphCode code) const;
    Shape* Ring(int g, int i) const;

    // Handlers. Each is run through the error report, so a failure shows a
    // box and leaves the window as the handler left it.
    void FormCreate();
    void Button1Click();  // Simulate: the whole command on this window
    void Button2Click();  // cover or uncover the ancestors
    void Button3Click();  // show the instructions window in front

    // The window's steps of the Simulate command.
    void HideAllRings() override;
    /// Every glyph red for an allele other than 0, white for 0.
    void PaintPedigree(const linkage::Pedigree& pedigree);
    /// Shows the ring of every daughter whose flag is 1; hides none.
    void ShowRings(const linkage::RecombinationFlags& flags);

    /// Takes the decimal separator for reading theta and writing RF and the
    /// chi-square from the system's locale, as linkage-batch does
    /// (LocaleDecimalSeparator). Runs at creation and whenever the system
    /// announces a change of its settings.
    void ReadNumberSettings();

    /// Uses `separator` as a locale with that decimal separator would give
    /// it, until the settings are next read. The theta box, while it shows
    /// its preset, shows it with `separator`.
    void UseDecimalSeparator(char separator);

    const linkage::DemoState& state() const { return state_; }

    /// An exercise's hidden theta: while set, Simulate presses it and not
    /// the theta box's text. Cannot fail.
    void SetHiddenTheta(std::optional<float> theta) { hiddenTheta_ = theta; }

    /// Shows a session reopened elsewhere (a link replayed): takes `state`
    /// as the window's own, the result boxes showing `texts` in the
    /// command's order (those it lacks as at start-up) and, when `painted`,
    /// the state's pedigree and rings. The theta box, the tick and the cover
    /// are left to the caller. Cannot fail.
    void ShowSession(const linkage::DemoState& state, const std::vector<std::string>& texts, bool painted);

    /// What the diagram shows now, for assistive technology.
    window::DiagramView DiagramNow() const;

    /// The last press's results in one sentence, as assistive technology
    /// was told them; empty before the first press and after one whose
    /// theta could not be read.
    const QString& Announcement() const { return announcement_; }
    void SetAnnouncement(const QString& text) { announcement_ = text; }

signals:
    /// After each press of Simulate, whether or not it simulated, and after
    /// each press of the cover button.
    void simulated();
    void covered();

protected:
    void changeEvent(QEvent* event) override;

private:
    void PedigreeSimulated(const linkage::Pedigree& pedigree, const linkage::RecombinationFlags& flags) override;
    void Deliver(linkage::ResultText which, const std::string& text) override;

    void BuildCommandRow();
    void BuildDiagram();
    void BuildLinkageGroup();
    void BuildLdGroup();
    void SetTabOrder();
    void ConnectHandlers();

    void ShowCoverCaption();

    ErrorReport& errors_;
    window::Language language_;
    linkage::DemoState state_;
    bool pedigreePainted_ = false;          // no pedigree shows before the first press
    std::optional<float> hiddenTheta_;     // an exercise's, pressed instead of the box's text
    std::vector<std::string> delivered_;  // the texts of the press under way
    QString announcement_;
    std::array<std::array<Shape*, kGlyphsPerBlock>, linkage::kIndividuals> glyphs_{};  // by heap index
    std::array<Shape*, linkage::kTransmissions> rings_{};                              // by heap index - 1
};

/// The main window of the run; set once at start-up.
inline TForm1* Form1 = nullptr;

}  // namespace linkage::ui
