#include "Unit1.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ErrorReport.h"
#include "decimal_separator.h"
#include "Look.h"
#include "PushButton.h"
#include "Unit2.h"

namespace linkage::ui {

namespace {

// A fixed dialog frame: title bar and close box, no minimise or maximise
// box; together with the fixed size the user cannot resize the window.
constexpr Qt::WindowFlags kFixedFrame = Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

constexpr int kClientWidth = 801;
constexpr int kClientHeight = 397;
constexpr QPoint kDesignedPosition{159, 134};

// A label that ends before an edit box keeps this much air.
constexpr int kLabelGap = 4;

const QColor kAlleleUpper(Qt::red);
const QColor kAlleleLower(Qt::white);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new PushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

/// Labels size themselves to their text from a fixed top-left corner.
void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->sizeHint());
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint topLeft) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(topLeft);
    SetLabelText(label, text);
    return label;
}

void MakeRed(QLabel* label, int pixelSize) {
    label->setFont(DesignFont(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->resize(label->sizeHint());
}

}  // namespace

TForm1::TForm1(ErrorReport& errors, QWidget* parent) : QWidget(parent, kFixedFrame), errors_(errors) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Linkage & Linkage Disequilibrium"));
    setFont(DesignFont(11));
    ShowFocusMarkFromStart(*this);
    setFixedSize(kClientWidth, kClientHeight);
    move(kDesignedPosition);

    BuildCommandRow();
    BuildDiagram();
    BuildLinkageGroup();
    BuildLdGroup();
    SetTabOrder();
    ConnectHandlers();
    Button1->setFocus();

    ReadNumberSettings();
    FormCreate();
}

void TForm1::BuildCommandRow() {
    Panel1 = new ShapePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kClientWidth, 289);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    Button1 = MakeButton(Panel1, "Button1", QStringLiteral("Simulate"), {8, 8, 75, 25});
    thetabox = MakeEdit(Panel1, "thetabox", {264, 8, 41, 21});
    thetabox->setText(QStringLiteral("0.2"));

    // The caption ends a few pixels before the theta box; where the font
    // runs wider than the designed 142 pixels the label moves left rather
    // than into the box.
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Recombination fraction (theta)"), {118, 13});
    Label1->move(std::min(118, thetabox->x() - kLabelGap - Label1->width()), 13);

    clval = new QCheckBox(QStringLiteral("Clear values"), Panel1);
    clval->setObjectName(QStringLiteral("clval"));
    clval->setGeometry(312, 10, 89, 17);

    Button2 = MakeButton(Panel1, "Button2", QStringLiteral("Hide ancestors"), {406, 8, 97, 25});
    Button3 = MakeButton(Panel1, "Button3", QStringLiteral("Instructions"), {710, 8, 73, 25});
}

void TForm1::BuildDiagram() {
    using Kind = Shape::Kind;
    using Brush = Shape::Brush;

    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            new Shape(Panel1, QString::fromStdString(diagram::GenerationBoxName(g, i)), Kind::Rectangle,
                      ToQRect(diagram::GenerationBoxRect(g, i)), Brush::Clear);
        }
    }

    for (int k = 0; k < kIndividuals; ++k) {
        const auto [g, i] = GenerationPosition(k);
        auto& block = glyphs_[static_cast<std::size_t>(k)];
        for (int c = 0; c < kGlyphsPerBlock; ++c) {
            const auto code = static_cast<GlyphCode>(c);
            const Kind kind = diagram::IsCircle(code) ? Kind::Circle : Kind::Square;
            block[static_cast<std::size_t>(c)] = new Shape(Panel1, QString::fromStdString(diagram::GlyphName(g, i, code)),
                                                           kind, ToQRect(diagram::GlyphRect(g, i, code)));
        }
    }

    for (int k = 1; k < kIndividuals; ++k) {
        const auto [g, i] = GenerationPosition(k);
        rings_[static_cast<std::size_t>(k - 1)] =
            new Shape(Panel1, QString::fromStdString(diagram::RingName(g, i)), Kind::Circle,
                      ToQRect(diagram::RingRect(g, i)), Brush::Clear, Qt::white, false);
    }

    // Created last, so it is painted over every box, glyph and ring.
    hideped = new Shape(Panel1, QStringLiteral("hideped"), Kind::Rectangle, ToQRect(diagram::kCoverRect), Brush::Solid,
                        Panel1->palette().color(QPalette::Window), false);
}

void TForm1::BuildLinkageGroup() {
    linkagebox = new EtchedGroupBox(QStringLiteral("Linkage"), this);
    linkagebox->setObjectName(QStringLiteral("linkagebox"));
    linkagebox->setGeometry(0, 288, 393, 105);
    linkagebox->setFont(DesignFont(16));

    Label2 = MakeLabel(linkagebox, "Label2", QStringLiteral("Number of recombinants"), {16, 29});
    rbox = MakeEdit(linkagebox, "rbox", {223, 22, 64, 28});
    Label3 = MakeLabel(linkagebox, "Label3", QStringLiteral("Number of nonrecombinants"), {16, 64});
    nrbox = MakeEdit(linkagebox, "nrbox", {223, 62, 64, 28});
    RF = MakeLabel(linkagebox, "RF", QStringLiteral("RF = "), {296, 48});
    MakeRed(RF, 16);
}

void TForm1::BuildLdGroup() {
    using Kind = Shape::Kind;

    GroupBox1 = new ShapeGroupBox(QStringLiteral("Linkage Disequilibrium"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(400, 288, 401, 105);
    GroupBox1->setFont(DesignFont(16));

    // Column heads M and m, row heads D and d, each with its legend glyph.
    Label7 = MakeLabel(GroupBox1, "Label7", QStringLiteral("M"), {185, 16});
    Label6 = MakeLabel(GroupBox1, "Label6", QStringLiteral("m"), {248, 16});
    Label4 = MakeLabel(GroupBox1, "Label4", QStringLiteral("D"), {144, 44});
    Label5 = MakeLabel(GroupBox1, "Label5", QStringLiteral("d"), {144, 76});
    Shape32 = new Shape(GroupBox1, QStringLiteral("Shape32"), Kind::Square, {176, 23, 8, 8}, Shape::Brush::Solid,
                        kAlleleUpper);
    Shape33 = new Shape(GroupBox1, QStringLiteral("Shape33"), Kind::Square, {238, 24, 8, 8});
    Shape34 = new Shape(GroupBox1, QStringLiteral("Shape34"), Kind::Circle, {134, 83, 8, 8});
    Shape35 = new Shape(GroupBox1, QStringLiteral("Shape35"), Kind::Circle, {134, 51, 8, 8}, Shape::Brush::Solid,
                        kAlleleUpper);

    DaMab = MakeEdit(GroupBox1, "DaMab", {160, 40, 57, 28});
    DaMbb = MakeEdit(GroupBox1, "DaMbb", {224, 40, 57, 28});
    DbMab = MakeEdit(GroupBox1, "DbMab", {160, 72, 57, 28});
    DbMbb = MakeEdit(GroupBox1, "DbMbb", {224, 72, 57, 28});

    rsq = MakeLabel(GroupBox1, "rsq", QStringLiteral("Chi = "), {296, 48});
    MakeRed(rsq, 16);

    // The superscript of "Chi": 9 pixels higher, and 23 pixels right of the
    // caption's edge unless the word "Chi" runs wider in this font.
    const int chiWidth = rsq->fontMetrics().horizontalAdvance(QStringLiteral("Chi"));
    Label9 = MakeLabel(GroupBox1, "Label9", QStringLiteral("2"), {rsq->x() + std::max(23, chiWidth), rsq->y() - 9});
    MakeRed(Label9, 11);
}

void TForm1::SetTabOrder() {
    // The groups first, then the command row; Tab from the last control
    // wraps round to rbox.
    QWidget* const order[] = {rbox, nrbox, DaMab, DaMbb, DbMab, DbMbb, Button1, thetabox, Button2, clval, Button3};
    for (std::size_t n = 1; n < std::size(order); ++n) QWidget::setTabOrder(order[n - 1], order[n]);
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { errors_.Run([this] { Button3Click(); }); });
}

Shape* TForm1::Glyph(int g, int i, GlyphCode code) const {
    return glyphs_[static_cast<std::size_t>(HeapIndex(g, i))][static_cast<std::size_t>(code)];
}

Shape* TForm1::Ring(int g, int i) const { return rings_[static_cast<std::size_t>(HeapIndex(g, i) - 1)]; }

void TForm1::FormCreate() { linkage::ZeroCounters(state_); }

void TForm1::Button1Click() {
    // One reading of the tick serves both tallies: no input arrives while
    // the command runs.
    linkage::SimulateCommand(state_, thetabox->text().toStdString(), clval->isChecked(), *this);
}

void TForm1::Button2Click() {
    hideped->setVisible(!hideped->isVisible());
    Button2->setText(QLatin1String(diagram::CoverButtonCaption(hideped->isVisible())));
}

void TForm1::Button3Click() {
    if (Form2) Form2->ShowInFront();
}

void TForm1::HideAllRings() {
    for (Shape* ring : rings_) ring->setVisible(false);
}

void TForm1::PaintPedigree(const linkage::Pedigree& pedigree) {
    const auto colour = [](std::int32_t allele) { return allele != 0 ? kAlleleUpper : kAlleleLower; };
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
}

void TForm1::Deliver(linkage::ResultText which, const std::string& text) {
    const QString value = QString::fromStdString(text);
    switch (which) {
        case linkage::ResultText::Recombinants: rbox->setText(value); break;
        case linkage::ResultText::Nonrecombinants: nrbox->setText(value); break;
        case linkage::ResultText::RF: SetLabelText(RF, value); break;
        case linkage::ResultText::DM: DaMab->setText(value); break;
        case linkage::ResultText::Dm: DaMbb->setText(value); break;
        case linkage::ResultText::dM: DbMab->setText(value); break;
        case linkage::ResultText::dm: DbMbb->setText(value); break;
        case linkage::ResultText::Chi: SetLabelText(rsq, value); break;
    }
}

void TForm1::ReadNumberSettings() { state_.decimalSeparator = linkage::LocaleDecimalSeparator(); }

void TForm1::UseDecimalSeparator(char separator) { state_.decimalSeparator = separator; }

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadNumberSettings();
    QWidget::changeEvent(event);
}

}  // namespace linkage::ui
