#include "Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "Accessibility.h"
#include "EditAccessible.h"
#include "ErrorReport.h"
#include "decimal_separator.h"
#include "Look.h"
#include "PedigreeDiagram.h"
#include "PedigreePicture.h"
#include "PushButton.h"
#include "classroom_texts.h"
#include "Translation.h"
#include "Unit2.h"
#include "window_controls.h"

namespace linkage::ui {

namespace {

using window::MainControl;

// A fixed dialog frame: title bar and close box, no minimise or maximise
// box; together with the fixed size the user cannot resize the window.
constexpr Qt::WindowFlags kFixedFrame = Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A label that ends before an edit box keeps this much air.
constexpr int kLabelGap = 4;

QColor AlleleColour(std::int32_t allele) { return ToQColor(window::AlleleColour(allele)); }

/// The font of `control` where it has one of its own: the group boxes'
/// larger font, taken over by their labels and edit boxes, and the red
/// fonts of the result labels.
void ApplyFont(QWidget* widget, const window::Control& control, window::FontRole inherited) {
    if (control.font == inherited) return;
    widget->setFont(DesignFont(window::FontPixelSize(control.font)));
    if (control.colour != window::kWindowText) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, ToQColor(control.colour));
        widget->setPalette(palette);
    }
}

QPushButton* MakeButton(QWidget* parent, const window::Control& control) {
    auto* button = new PushButton(ToQString(control.caption), parent);
    button->setObjectName(ToQString(control.name));
    button->setGeometry(ToQRect(control.rect));
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const window::Control& control) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ToQString(control.name));
    edit->setGeometry(ToQRect(control.rect));
    // The page's boxes hold as much, from the same description.
    edit->setMaxLength(window::kEditBoxCapacity);
    if (!control.caption.empty()) edit->setText(ToQString(control.caption));
    QuietSelectionOnFocus(*edit);
    return edit;
}

/// Labels size themselves to their text from a fixed top-left corner.
void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->sizeHint());
}

QLabel* MakeLabel(QWidget* parent, const window::Control& control, window::FontRole inherited) {
    auto* label = new QLabel(parent);
    label->setObjectName(ToQString(control.name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(control.rect.left, control.rect.top);
    ApplyFont(label, control, inherited);
    SetLabelText(label, ToQString(control.caption));
    return label;
}

Shape* MakeLegendGlyph(QWidget* parent, const window::Control& control) {
    return new Shape(parent, ToQString(control.name), control.shape, ToQRect(control.rect), Shape::Brush::Solid,
                     ToQColor(control.colour));
}

EtchedGroupBox* SetUpGroup(EtchedGroupBox* group, const window::Control& control) {
    group->setObjectName(ToQString(control.name));
    group->setGeometry(ToQRect(control.rect));
    group->setFont(DesignFont(window::FontPixelSize(control.font)));
    return group;
}

}  // namespace

TForm1::TForm1(ErrorReport& errors, QWidget* parent) : QWidget(parent, kFixedFrame), errors_(errors) {
    setObjectName(ToQString(window::kMainWindow.name));
    setWindowTitle(ToQString(window::kMainWindow.caption));
    setFont(DesignFont(window::FontPixelSize(window::FontRole::Window)));
    ShowFocusMarkFromStart(*this);
    setFixedSize(window::kMainWindow.width, window::kMainWindow.height);
    move(window::kMainWindow.position.x, window::kMainWindow.position.y);

    BuildCommandRow();
    BuildDiagram();
    BuildLinkageGroup();
    BuildLdGroup();
    pedigreeDiagram = new PedigreeDiagram(Panel1, [this] { return DiagramNow(); });
    SetTabOrder();
    NameMainWindowControls(*this);
    ConnectHandlers();
    Button1->setFocus();

    ReadNumberSettings();
    FormCreate();
}

void TForm1::BuildCommandRow() {
    constexpr window::Control panel = MainControl("Panel1");
    Panel1 = new ShapePanel(this);
    Panel1->setObjectName(ToQString(panel.name));
    Panel1->setGeometry(ToQRect(panel.rect));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    Button1 = MakeButton(Panel1, MainControl("Button1"));
    thetabox = MakeEdit(Panel1, MainControl("thetabox"));

    // The caption ends a few pixels before the theta box; where the font
    // runs wider than the designed width the label moves left rather than
    // into the box.
    constexpr window::Control label1 = MainControl("Label1");
    Label1 = MakeLabel(Panel1, label1, window::FontRole::Window);
    Label1->move(std::min(label1.rect.left, thetabox->x() - kLabelGap - Label1->width()), label1.rect.top);

    constexpr window::Control check = MainControl("clval");
    clval = new QCheckBox(ToQString(check.caption), Panel1);
    clval->setObjectName(ToQString(check.name));
    clval->setGeometry(ToQRect(check.rect));

    Button2 = MakeButton(Panel1, MainControl("Button2"));
    Button3 = MakeButton(Panel1, MainControl("Button3"));
}

void TForm1::BuildDiagram() {
    using Kind = Shape::Kind;
    using Brush = Shape::Brush;

    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            new Shape(Panel1, QString::fromStdString(window::GenerationBoxName(g, i)), Kind::Rectangle,
                      ToQRect(window::GenerationBoxRect(g, i)), Brush::Clear);
        }
    }

    for (int k = 0; k < kIndividuals; ++k) {
        const auto [g, i] = GenerationPosition(k);
        auto& block = glyphs_[static_cast<std::size_t>(k)];
        for (int c = 0; c < kGlyphsPerBlock; ++c) {
            const auto code = static_cast<GlyphCode>(c);
            const Kind kind = window::IsCircle(code) ? Kind::Circle : Kind::Square;
            block[static_cast<std::size_t>(c)] =
                new Shape(Panel1, QString::fromStdString(window::GlyphName(g, i, code)), kind,
                          ToQRect(window::GlyphRect(g, i, code)), Brush::Solid, AlleleColour(0));
        }
    }

    for (int k = 1; k < kIndividuals; ++k) {
        const auto [g, i] = GenerationPosition(k);
        rings_[static_cast<std::size_t>(k - 1)] =
            new Shape(Panel1, QString::fromStdString(window::RingName(g, i)), Kind::Circle,
                      ToQRect(window::RingRect(g, i)), Brush::Clear, Qt::white, false);
    }

    // Created last, so it is painted over every box, glyph and ring.
    hideped = new Shape(Panel1, QStringLiteral("hideped"), Kind::Rectangle, ToQRect(window::kCoverRect), Brush::Solid,
                        Panel1->palette().color(QPalette::Window), false);
}

void TForm1::BuildLinkageGroup() {
    constexpr window::Control group = MainControl("linkagebox");
    linkagebox = SetUpGroup(new EtchedGroupBox(ToQString(group.caption), this), group);

    Label2 = MakeLabel(linkagebox, MainControl("Label2"), group.font);
    rbox = MakeEdit(linkagebox, MainControl("rbox"));
    Label3 = MakeLabel(linkagebox, MainControl("Label3"), group.font);
    nrbox = MakeEdit(linkagebox, MainControl("nrbox"));
    RF = MakeLabel(linkagebox, MainControl("RF"), group.font);
}

void TForm1::BuildLdGroup() {
    constexpr window::Control group = MainControl("GroupBox1");
    GroupBox1 = new ShapeGroupBox(ToQString(group.caption), this);
    SetUpGroup(GroupBox1, group);

    // Column heads M and m, row heads D and d, each with its legend glyph.
    Label7 = MakeLabel(GroupBox1, MainControl("Label7"), group.font);
    Label6 = MakeLabel(GroupBox1, MainControl("Label6"), group.font);
    Label4 = MakeLabel(GroupBox1, MainControl("Label4"), group.font);
    Label5 = MakeLabel(GroupBox1, MainControl("Label5"), group.font);
    Shape32 = MakeLegendGlyph(GroupBox1, MainControl("Shape32"));
    Shape33 = MakeLegendGlyph(GroupBox1, MainControl("Shape33"));
    Shape34 = MakeLegendGlyph(GroupBox1, MainControl("Shape34"));
    Shape35 = MakeLegendGlyph(GroupBox1, MainControl("Shape35"));

    DaMab = MakeEdit(GroupBox1, MainControl("DaMab"));
    DaMbb = MakeEdit(GroupBox1, MainControl("DaMbb"));
    DbMab = MakeEdit(GroupBox1, MainControl("DbMab"));
    DbMbb = MakeEdit(GroupBox1, MainControl("DbMbb"));

    constexpr window::Control chi = MainControl("rsq");
    rsq = MakeLabel(GroupBox1, chi, group.font);

    // The superscript of "Chi": as much higher than the caption as designed,
    // and as far right of the caption's edge unless the word "Chi" runs
    // wider in this font.
    constexpr window::Control superscript = MainControl("Label9");
    const int chiWidth = rsq->fontMetrics().horizontalAdvance(QStringLiteral("Chi"));
    Label9 = MakeLabel(GroupBox1, superscript, group.font);
    Label9->move(rsq->x() + std::max(superscript.rect.left - chi.rect.left, chiWidth),
                 rsq->y() + superscript.rect.top - chi.rect.top);
}

void TForm1::SetTabOrder() {
    // The groups first, then the command row; Tab from the last control
    // wraps round to the first.
    QWidget* previous = nullptr;
    for (const std::string_view name : window::FocusOrder(window::kMainWindowControls, window::kMainWindow)) {
        auto* next = findChild<QWidget*>(ToQString(name));
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // The diagram comes after the designed order, which stays as it was.
    QWidget::setTabOrder(previous, pedigreeDiagram);
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button3Click(); }); });
    // The classroom's entry sits below the picture's, and its shortcut
    // works wherever the focus is in the window.
    classroomAction = new QAction(ToQString(window::kClassroomMenu), this);
    classroomAction->setObjectName(QStringLiteral("classroomAction"));
    classroomAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    classroomAction->setShortcutContext(Qt::WindowShortcut);
    addAction(classroomAction);
    AttachPedigreeMenu(*Panel1, errors_, [this] { return language_; }, [this](QMenu& menu) {
        menu.addSeparator();
        menu.addAction(classroomAction);
    });
}

Shape* TForm1::Glyph(int g, int i, GlyphCode code) const {
    return glyphs_[static_cast<std::size_t>(HeapIndex(g, i))][static_cast<std::size_t>(code)];
}

Shape* TForm1::Ring(int g, int i) const { return rings_[static_cast<std::size_t>(HeapIndex(g, i) - 1)]; }

void TForm1::FormCreate() { linkage::ZeroCounters(state_); }

void TForm1::Button1Click() {
    // One reading of the tick serves both tallies: no input arrives while
    // the command runs.
    delivered_.clear();
    announcement_.clear();
    // A failed LD test still changed seven boxes, which are read out before
    // its error is reported.
    const auto announce = [this] { Announce(*this, QString::fromStdString(window::PressAnnouncement(delivered_, state_.ld.chiSquare, state_.decimalSeparator, language_))); };
    try {
        if (hiddenTheta_) {
            linkage::SimulateCommand(state_, *hiddenTheta_, clval->isChecked(), *this);
        } else {
            linkage::SimulateCommand(state_, thetabox->text().toStdString(), clval->isChecked(), *this);
        }
    } catch (...) {
        announce();
        emit simulated();
        throw;
    }
    announce();
    emit simulated();
}

void TForm1::Button2Click() {
    hideped->setVisible(!hideped->isVisible());
    ShowCoverCaption();
    pedigreeDiagram->CoverChanged();
    DiagramChanged(*this);
    emit covered();
}

void TForm1::ShowCoverCaption() {
    const char* caption = window::CoverButtonCaption(hideped->isVisible());
    if (language_ == window::Language()) {
        Button2->setText(QLatin1String(caption));
        return;
    }
    constexpr window::Control button = MainControl("Button2");
    FitCaption(*Button2, Translated(language_, caption), *window::TextRoom(window::kMainWindowControls, button),
               button.font);
}

void TForm1::SetLanguage(const window::Language& language) {
    // The window is built in English; English is left exactly as built.
    if (language == language_) return;
    language_ = language;
    setWindowTitle(Translated(language, window::kMainWindow.caption));
    classroomAction->setText(Translated(language, window::kClassroomMenu));
    TranslateControls(*this, window::kMainWindowControls, language);
    rsq->setAccessibleName(ChiSquareAccessibleName(rsq->text(), language_));
    ShowCoverCaption();
}

void TForm1::Button3Click() {
    if (Form2) Form2->ShowInFront();
}

void TForm1::HideAllRings() {
    for (Shape* ring : rings_) ring->setVisible(false);
}

void TForm1::PaintPedigree(const linkage::Pedigree& pedigree) {
    const auto colour = AlleleColour;
    for (int k = 0; k < kIndividuals; ++k) {
        const linkage::ChromosomePair& pair = pedigree[k].chromosome;
        auto& block = glyphs_[static_cast<std::size_t>(k)];
        block[static_cast<std::size_t>(GlyphCode::d1)]->setBrushColor(colour(pair[1].disease));
        block[static_cast<std::size_t>(GlyphCode::m1)]->setBrushColor(colour(pair[1].marker));
        block[static_cast<std::size_t>(GlyphCode::d2)]->setBrushColor(colour(pair[2].disease));
        block[static_cast<std::size_t>(GlyphCode::m2)]->setBrushColor(colour(pair[2].marker));
    }
}

void TForm1::ShowRings(const linkage::RecombinationFlags& flags) {
    for (int g = 1; g < kGenerations; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            if (flags.flag(g, i) == 1) Ring(g, i)->setVisible(true);
        }
    }
}

void TForm1::PedigreeSimulated(const linkage::Pedigree& pedigree, const linkage::RecombinationFlags& flags) {
    PaintPedigree(pedigree);
    ShowRings(flags);
    pedigreePainted_ = true;
    DiagramChanged(*this);
}

void TForm1::Deliver(linkage::ResultText which, const std::string& text) {
    const QString value = QString::fromStdString(text);
    delivered_.push_back(text);
    switch (which) {
        case linkage::ResultText::Recombinants: rbox->setText(value); break;
        case linkage::ResultText::Nonrecombinants: nrbox->setText(value); break;
        case linkage::ResultText::RF: SetLabelText(RF, value); break;
        case linkage::ResultText::DM: DaMab->setText(value); break;
        case linkage::ResultText::Dm: DaMbb->setText(value); break;
        case linkage::ResultText::dM: DbMab->setText(value); break;
        case linkage::ResultText::dm: DbMbb->setText(value); break;
        case linkage::ResultText::Chi:
            SetLabelText(rsq, value);
            rsq->setAccessibleName(ChiSquareAccessibleName(value, language_));
            break;
    }
}

void TForm1::ShowSession(const linkage::DemoState& state, const std::vector<std::string>& texts, bool painted) {
    const char separator = state_.decimalSeparator;
    state_ = state;
    state_.decimalSeparator = separator;
    HideAllRings();
    if (painted) {
        PaintPedigree(state_.pedigree);
        ShowRings(state_.flags);
    } else {
        for (auto& block : glyphs_) {
            for (Shape* glyph : block) glyph->setBrushColor(AlleleColour(0));
        }
    }
    pedigreePainted_ = painted;
    delivered_.clear();
    announcement_.clear();
    // The boxes a session's texts do not reach show what they showed at
    // start-up.
    static constexpr const char* kResultControls[] = {"rbox", "nrbox", "RF", "DaMab", "DaMbb", "DbMab", "DbMbb", "rsq"};
    for (int i = 0; i < linkage::kResultTexts; ++i) {
        const auto which = static_cast<linkage::ResultText>(i);
        if (static_cast<std::size_t>(i) < texts.size()) {
            Deliver(which, texts[static_cast<std::size_t>(i)]);
        } else {
            Deliver(which, std::string(MainControl(kResultControls[i]).caption));
            delivered_.pop_back();
        }
    }
    DiagramChanged(*this);
}

window::DiagramView TForm1::DiagramNow() const {
    return {state_.pedigree, state_.flags, pedigreePainted_, hideped->isVisible(), language_};
}

void TForm1::ReadNumberSettings() { UseDecimalSeparator(linkage::LocaleDecimalSeparator()); }

void TForm1::UseDecimalSeparator(char separator) {
    // The preset theta is written with the separator in use, so that a first
    // press in a comma locale simulates; a text the user typed stays as typed.
    const auto preset = [](char with) {
        QString text = ToQString(MainControl("thetabox").caption);
        return text.replace(QLatin1Char('.'), QLatin1Char(with));
    };
    if (thetabox->text() == preset(state_.decimalSeparator)) thetabox->setText(preset(separator));
    state_.decimalSeparator = separator;
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadNumberSettings();
    QWidget::changeEvent(event);
}

}  // namespace linkage::ui
