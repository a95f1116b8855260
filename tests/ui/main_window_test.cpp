// The main window on the offscreen platform: its layout against the
// designed formulas, what a press of "Simulate" puts on the screen, the
// error reports, the cover, the tab order and the fonts.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>
#include <array>
#include <set>
#include <utility>

#include "Described.h"
#include "Forms.h"
#include "PedigreeDiagram.h"
#include "Look.h"
#include "decimal_separator.h"
#include "simulate_command.h"
#include "designed_layout.h"
#include "window_controls.h"
#include "worked_examples.h"

using linkage::ui::GlyphCode;
using linkage::ui::Shape;
using linkage::ui::testing::Forms;

namespace {

// ---------------------------------------------------------------------------
// The diagram as the designed layout gives it (tests/support), written out
// independently of the window's own arithmetic.

namespace designed = linkage::reference;

QRect ToQRect(const designed::DesignedRect& r) { return {r.left, r.top, r.width, r.height}; }

// Here and below, g is the generation from 0 and i the place within it, counted from 1 up to 2 to
// the power g. Generation 3, for instance, has places 1 to 8.
QRect ExpectedBox(int g, int i) { return ToQRect(designed::DesignedBox(g, i)); }
QString ExpectedBoxName(int g, int i) { return QString::fromStdString(designed::DesignedBoxName(g, i)); }
QRect ExpectedGlyph(int g, int i, int code) { return ToQRect(designed::DesignedGlyph(g, i, code)); }
QString ExpectedGlyphName(int g, int i, int code) {
    return QString::fromStdString(designed::DesignedGlyphName(g, i, code));
}
QRect ExpectedRing(int g, int i) { return ToQRect(designed::DesignedRing(g, i)); }
QString ExpectedRingName(int g, int i) { return QString::fromStdString(designed::DesignedRingName(g, i)); }

// The length is passed along because a string_view need not end in a null character.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// ---------------------------------------------------------------------------
// Worked pedigrees.

// The worked first presses from start-up with theta 0.2 (tests/support).
using linkage::reference::kFirstPedigree;

using GenPosSet = std::set<std::pair<int, int>>;
// Turns a list of any length into a set, so that CheckDiagram can look a daughter up by her
// generation and place and the order of the list does not matter.
template <std::size_t N>
GenPosSet RingSet(const std::array<linkage::GenPos, N>& daughters) {
    GenPosSet set;
    for (const linkage::GenPos& d : daughters) set.insert({d.g, d.i});
    return set;
}
const GenPosSet kFirstRings = RingSet(linkage::reference::kFirstRecombinants);
const GenPosSet kSecondRings = RingSet(linkage::reference::kSecondRecombinants);

QStringList TextList(const linkage::reference::ResultTexts& texts) {
    QStringList list;
    for (std::string_view text : texts) list << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return list;
}
const QStringList kFirstTexts = TextList(linkage::reference::kFirstTexts);
const QStringList kSecondPooledTexts = TextList(linkage::reference::kSecondPooledTexts);
const QStringList kSecondClearedTexts = TextList(linkage::reference::kSecondClearedTexts);

/// Four alleles per individual in glyph order d1, m1, d2, m2.
using Alleles = std::array<std::array<int, 4>, 63>;

// Row g of the table holds 2 to the power g entries with a single space between them; a double
// space would give an empty entry and shift those after it. A capital letter becomes 1 and a small
// one 0, so "Dm/dM" gives 1, 0, 0, 1, the slash at position 2 being left out.
Alleles AllelesFromTable(const std::array<std::string_view, 6>& table) {
    Alleles alleles{};
    for (int g = 0; g < 6; ++g) {
        const std::string_view line = table[static_cast<std::size_t>(g)];
        const QStringList entries =
            QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).split(QLatin1Char(' '));
        for (int i = 1; i <= (1 << g); ++i) {
            const QString e = entries.at(i - 1);  // "Dm/dM"
            // Numbers the individuals generation by generation. The founder (0, 1) gets 1 - 2 + 1
            // = 0, the first daughter (1, 1) gets 1, and the last one, (5, 32), gets 32 - 2 + 32 =
            // 62, which fills the 63 places exactly.
            const int k = (1 << g) - 2 + i;
            alleles[k] = {e[0].isUpper(), e[1].isUpper(), e[3].isUpper(), e[4].isUpper()};
        }
    }
    return alleles;
}

// Brings the core's pedigree into the order used for the worked table, so that CheckDiagram can
// take either. The two chromosomes are read at indices 1 and 2, not 0 and 1.
Alleles AllelesOf(const linkage::Pedigree& pedigree) {
    Alleles alleles{};
    for (int k = 0; k < 63; ++k) {
        const auto& c = pedigree[k].chromosome;
        alleles[k] = {c[1].disease, c[1].marker, c[2].disease, c[2].marker};
    }
    return alleles;
}

// The order must match the expected lists of the worked examples, and WithSeparator relies on RF
// being at index 2 and rsq at index 7.
QStringList ResultTexts(const linkage::ui::TForm1& form) {
    return {form.rbox->text(),  form.nrbox->text(), form.RF->text(),    form.DaMab->text(),
            form.DaMbb->text(), form.DbMab->text(), form.DbMbb->text(), form.rsq->text()};
}

// Changes the separator in the two texts that carry a decimal fraction and leaves the others as
// they are. The list is taken by value, so the shared constants stay untouched.
QStringList WithSeparator(QStringList texts, QChar separator) {
    texts[2].replace(QLatin1Char('.'), separator);
    texts[7].replace(QLatin1Char('.'), separator);
    return texts;
}

bool IsBlack(const QColor& c) { return c == QColor(Qt::black); }

/// Compares the diagram on screen, and the shapes behind it, with a
/// pedigree and its rings. Glyphs are judged by their centre pixel, rings by
/// the top pixel of their outline. Under a shown cover only generation 5
/// can be seen.
void CheckDiagram(Forms& forms, const Alleles& alleles, const GenPosSet& rings, bool covered) {
    // One picture serves all the comparisons below, so the pixels belong to a single moment.
    const QImage image = forms.Grab();
    const QColor face = forms.ButtonFace();
    for (int g = 0; g < 6; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            const int k = (1 << g) - 2 + i;
            for (int code = 0; code < 4; ++code) {
                const QColor allele = alleles[k][code] ? QColor(Qt::red) : QColor(Qt::white);
                const QRect r = ExpectedGlyph(g, i, code);
                // A glyph under the cover shows the cover's colour on the screen, yet its shape
                // must still hold the allele's colour. That is why the shape and the picture are
                // checked separately.
                const QColor seen = covered && g < 5 ? face : allele;
                const auto* shape = forms.form1.findChild<Shape*>(ExpectedGlyphName(g, i, code));
                QVERIFY(shape);
                QCOMPARE(shape->brushColor(), allele);
                QVERIFY2(image.pixelColor(r.center()) == seen, qPrintable(ExpectedGlyphName(g, i, code)));
            }
            // The founder has no ring.
            if (g == 0) continue;
            const bool ringed = rings.count({g, i}) > 0;
            const QRect ring = ExpectedRing(g, i);
            // The cover does not change whether a ring is visible as a widget: a recombinant
            // daughter's ring stays switched on beneath it and is merely hidden from sight.
            QCOMPARE(forms.form1.findChild<Shape*>(ExpectedRingName(g, i))->isVisible(), ringed);
            // A ring is 25 pixels wide, so offset 12 is its middle column, where the top row of
            // the outline is drawn in the pen colour.
            const bool black = IsBlack(image.pixelColor(ring.left() + 12, ring.top()));
            QVERIFY2(black == (ringed && !(covered && g < 5)), qPrintable(ExpectedRingName(g, i)));
        }
    }
}

// Sets all the inputs of a run before the click, the check box included, so a tick left by an
// earlier press does not carry over when clear is omitted. The click is handled before the
// function returns, and the caller can read the results at once.
void Press(Forms& forms, const QString& theta, bool clear = false) {
    forms.form1.thetabox->setText(theta);
    forms.form1.clval->setChecked(clear);
    forms.form1.Button1->click();
}

/// The separator of the locale the test runs in, and one it does not use.
char SystemSeparator() { return linkage::LocaleDecimalSeparator(); }
// Gives a point if the system uses a comma and a comma in any other case, so the result differs
// from the system's separator whatever that is.
char OtherSeparator() { return SystemSeparator() == ',' ? '.' : ','; }

}  // namespace

// The tests build their own Forms and so begin from the same start-up state. The random numbers
// then follow the same course in each of them, which is what lets the fixed worked results be
// expected after a first or second press.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void shapeGeometry_data();
    void shapeGeometry();
    void controlGeometry_data();
    void controlGeometry();
    void widgetsFollowTheDescription();
    void windowFrame();
    void shapesArePixelExact();
    void startState();
    void simulatedPedigreeOnScreen_data();
    void simulatedPedigreeOnScreen();
    void thetaErrorsChangeNothing_data();
    void thetaErrorsChangeNothing();
    void decimalSeparatorFollowsLocale();
    void coverOverSimulate();
    void tabOrder();
    void keyboardPressesTheFocusedButton();
    void focusMarkFromTheStart();
    void textsFitTheirPlaces();
};

// One row per shape: 31 boxes for generations 0 to 4, four glyphs for each of the 63 individuals,
// 62 rings, the cover and four legend shapes, 350 in all.
void MainWindowTest::shapeGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("outlineOnly");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("parent");

    // The kinds travel through the table as plain int, so the enum need not be made known to Qt's
    // type system.
    const int rectangle = int(Shape::Kind::Rectangle), square = int(Shape::Kind::Square),
              circle = int(Shape::Kind::Circle);
    for (int g = 0; g <= 4; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            QTest::newRow(qPrintable(ExpectedBoxName(g, i))) << ExpectedBoxName(g, i) << ExpectedBox(g, i) << rectangle
                                                             << true << true << QColor(Qt::white) << "Panel1";
        }
    }
    for (int g = 0; g <= 5; ++g) {
        for (int i = 1; i <= (1 << g); ++i) {
            for (int code = 0; code < 4; ++code) {
                const QString name = ExpectedGlyphName(g, i, code);
                // Odd codes are the markers, drawn as squares, and even codes the disease alleles,
                // drawn as circles, following the glyph order d1, m1, d2, m2.
                QTest::newRow(qPrintable(name)) << name << ExpectedGlyph(g, i, code) << (code % 2 ? square : circle)
                                                << false << true << QColor(Qt::white) << "Panel1";
            }
            if (g > 0) {
                QTest::newRow(qPrintable(ExpectedRingName(g, i)))
                    << ExpectedRingName(g, i) << ExpectedRing(g, i) << circle << true << false << QColor(Qt::white)
                    << "Panel1";
            }
        }
    }
    // The invalid colour stands for the button face, which is known once a Forms exists;
    // shapeGeometry puts the real colour in its place.
    QTest::newRow("hideped") << "hideped" << ToQRect(designed::Designed("Form1", "hideped")) << rectangle << false
                             << false << QColor() << "Panel1";
    QTest::newRow("Shape32") << "Shape32" << ToQRect(designed::Designed("Form1", "Shape32")) << square << false << true
                             << QColor(Qt::red) << "GroupBox1";
    QTest::newRow("Shape33") << "Shape33" << ToQRect(designed::Designed("Form1", "Shape33")) << square << false << true
                             << QColor(Qt::white) << "GroupBox1";
    QTest::newRow("Shape34") << "Shape34" << ToQRect(designed::Designed("Form1", "Shape34")) << circle << false << true
                             << QColor(Qt::white) << "GroupBox1";
    QTest::newRow("Shape35") << "Shape35" << ToQRect(designed::Designed("Form1", "Shape35")) << circle << false << true
                             << QColor(Qt::red) << "GroupBox1";
}

void MainWindowTest::shapeGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(int, kind);
    QFETCH(bool, outlineOnly);
    QFETCH(bool, visible);
    QFETCH(QColor, color);
    QFETCH(QString, parent);

    Forms forms;
    // Asks for all the shapes with this name, not the first one found, so that a name given twice
    // fails the count.
    const auto shapes = forms.form1.findChildren<Shape*>(name);
    QCOMPARE(shapes.size(), 1);
    const Shape* shape = shapes.front();
    QCOMPARE(shape->geometry(), rect);
    QCOMPARE(int(shape->kind()), kind);
    QCOMPARE(shape->brush() == Shape::Brush::Clear, outlineOnly);
    QCOMPARE(shape->isVisible(), visible);
    QCOMPARE(shape->parent()->objectName(), parent);
    QCOMPARE(shape->brushColor(), color.isValid() ? color : forms.ButtonFace());
}

void MainWindowTest::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");

    // Labels size themselves to their text; their corner is fixed. (Label1
    // and Label9 give way to the font: see textsFitTheirPlaces.) Shapes are
    // checked in shapeGeometry.
    for (const designed::DesignedControl& c : designed::kDesignedControls) {
        // Skips the other window's controls, the two labels without a fixed corner, and the
        // shapes, which are recognised by the first five letters of their name or by being the
        // cover.
        if (c.window != "Form1" || c.name == "Label1" || c.name == "Label9" || c.name == "hideped" ||
            c.name.substr(0, 5) == "Shape")
            continue;
        // A label gets a rectangle without a size. controlGeometry sees that it is empty and
        // compares just the position, whereas the other controls must match in all four numbers.
        const QRect rect = c.label ? QRect(QPoint(c.rect.left, c.rect.top), QSize()) : ToQRect(c.rect);
        QTest::newRow(c.name.data()) << Latin1(c.name) << Latin1(c.parent) << rect;
    }
}

void MainWindowTest::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);

    Forms forms;
    const auto widgets = forms.form1.findChildren<QWidget*>(name);
    QCOMPARE(widgets.size(), 1);
    const QWidget* widget = widgets.front();
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    if (rect.isEmpty()) {
        QCOMPARE(widget->pos(), rect.topLeft());
    } else {
        QCOMPARE(widget->geometry(), rect);
    }
}

void MainWindowTest::widgetsFollowTheDescription() {
    // Every control of the description, as the window builds it, and the
    // description itself as designed (tests/support).
    Forms forms;
    // The same chain as for the instructions window: widget against description, then description
    // against design.
    for (const linkage::window::Control& control : linkage::window::kMainWindowControls) {
        const QString mismatch = linkage::ui::testing::Mismatch(forms.form1, control);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        const designed::DesignedRect rect = designed::Designed("Form1", control.name);
        // Makes sure the design really gives a rectangle for this name before it is used as the
        // measure.
        QVERIFY2(rect.width > 0, control.name.data());
        QCOMPARE(ToQRect(rect), linkage::ui::ToQRect(control.rect));
    }
    QCOMPARE(forms.form1.objectName(), QStringLiteral("Form1"));
    QCOMPARE(forms.form1.size(), ToQRect(designed::kForm1Placed).size());
    QCOMPARE(forms.form1.pos(), ToQRect(designed::kForm1Placed).topLeft());
}

void MainWindowTest::windowFrame() {
    Forms forms;
    const auto& form = forms.form1;
    QCOMPARE(form.windowTitle(), QStringLiteral("Linkage & Linkage Disequilibrium"));
    QCOMPARE(form.size(), QSize(801, 397));
    // Equal minimum and maximum sizes are what keep the user from resizing this window.
    QCOMPARE(form.minimumSize(), QSize(801, 397));
    QCOMPARE(form.maximumSize(), QSize(801, 397));
    QCOMPARE(form.pos(), QPoint(159, 134));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // This hint switches off the default set of title bar buttons, so that the ones not asked for,
    // minimise and maximise, stay away.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The program's icon, for window managers that do not read the desktop
    // entry: the compiled-in drawing, its light blue ground at the centre
    // of the top band.
    const QImage icon = form.windowIcon().pixmap(QSize(64, 64)).toImage();
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.pixelColor(32, 5), QColor(0xdd, 0xe7, 0xf0));
}

void MainWindowTest::shapesArePixelExact() {
    // After the first press the founder shows D M on chromosome 1 (red) and
    // ring r1_1 is visible. 'o' is fill, '#' the pen, '.' the panel.
    static const char* const circle8[] = {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#",
                                          "#oooooo#", "#oooooo#", ".#oooo#.", "..####.."};
    static const char* const ring25[] = {
        ".........#######.........", ".......##.......##.......", ".....##...........##.....",
        "....#...............#....", "...#.................#...", "..#...................#..",
        "..#...................#..", ".#.....................#.", ".#.....................#.",
        "#.......................#", "#.......................#", "#.......................#",
        "#.......................#", "#.......................#", "#.......................#",
        "#.......................#", ".#.....................#.", ".#.....................#.",
        "..#...................#..", "..#...................#..", "...#.................#...",
        "....#...............#....", ".....##...........##.....", ".......##.......##.......",
        ".........#######.........",
    };
    Forms forms;
    Press(forms, "0.2");
    const QImage image = forms.Grab();
    const QColor face = forms.ButtonFace();
    const QColor black(Qt::black), red(Qt::red), white(Qt::white);

    // Compares all 64 pixels of a glyph, given its top-left corner. The four corners lie outside
    // the circle and must show the panel, so a square drawn in its place would fail.
    auto checkCircle = [&](QPoint origin, QColor fill) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const char c = circle8[y][x];
                const QColor want = c == '#' ? black : c == 'o' ? fill : face;
                QVERIFY2(image.pixelColor(origin + QPoint(x, y)) == want,
                         qPrintable(QString("circle %1,%2").arg(x).arg(y)));
            }
    };
    checkCircle({392, 56}, red);    // g0_d1
    checkCircle({400, 56}, white);  // g0_d2

    // A square: pen on the outermost pixels, fill inside, nothing beyond.
    const QRect m1(392, 64, 8, 8);
    for (int y = m1.top() - 1; y <= m1.bottom() + 1; ++y)
        for (int x = m1.left() - 1; x <= m1.right() + 1; ++x) {
            if (!m1.contains(x, y)) continue;
            // The pen lies inside the rectangle: on an 8 x 8 square it takes the outermost row and
            // column on each side and leaves 6 x 6 for the fill. QRect's right and bottom are the
            // last pixels within it, not the first beyond.
            const bool edge = x == m1.left() || x == m1.right() || y == m1.top() || y == m1.bottom();
            QCOMPARE(image.pixelColor(x, y), edge ? black : red);
        }
    // The square begins at column 392, so column 391 beside it must still be panel.
    QCOMPARE(image.pixelColor(391, 68), face);

    // Ring outline only; the glyphs inside it are not judged here.
    const QPoint ring(187, 83);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const bool pen = ring25[y][x] == '#';
            const QColor seen = image.pixelColor(ring + QPoint(x, y));
            if (pen) QVERIFY2(seen == black, qPrintable(QString("ring %1,%2").arg(x).arg(y)));
            // The daughter's four glyphs fill a 16 x 16 block that starts 5 pixels in from the
            // ring's corner, 187 + 5 = 192 and 83 + 5 = 88. Their own black outlines lie there, so
            // pixels in the block are left out when looking for stray black.
            const bool insideBlock = QRect(192, 88, 16, 16).contains(ring + QPoint(x, y));
            if (!pen && !insideBlock) QVERIFY2(seen != black, qPrintable(QString("ring %1,%2").arg(x).arg(y)));
        }

    // A box of width w covers columns left .. left + w - 1: the founder's
    // box has its edges on columns 16 and 784 and rows 48 and 112.
    QVERIFY(IsBlack(image.pixelColor(16, 70)));
    QVERIFY(IsBlack(image.pixelColor(784, 70)));
    QVERIFY(!IsBlack(image.pixelColor(15, 70)));
    QVERIFY(!IsBlack(image.pixelColor(785, 70)));
    // Columns 17 and 783 are the first ones inside the two edges. That they are not black shows
    // the line to be one pixel wide, just as columns 15 and 785 show that it does not spill
    // outwards.
    QVERIFY(!IsBlack(image.pixelColor(17, 70)));
    QVERIFY(!IsBlack(image.pixelColor(783, 70)));
    QVERIFY(IsBlack(image.pixelColor(100, 48)));
    QVERIFY(IsBlack(image.pixelColor(100, 112)));
    QVERIFY(!IsBlack(image.pixelColor(100, 47)));
    QVERIFY(!IsBlack(image.pixelColor(100, 113)));
}

void MainWindowTest::startState() {
    Forms forms;
    const auto& form = forms.form1;
    // Alleles filled with zeros stand for glyphs that are all white, and the empty set for no ring
    // at all.
    CheckDiagram(forms, Alleles{}, {}, false);
    QVERIFY(!form.hideped->isVisible());
    QCOMPARE(form.thetabox->text(), QStringLiteral("0.2"));
    QVERIFY(!form.clval->isChecked());
    QCOMPARE(form.Button2->text(), QStringLiteral("Hide ancestors"));
    // Before the first press the captions of RF and rsq end where their numbers will go, and the
    // count boxes are empty instead of showing zeros.
    QCOMPARE(ResultTexts(form), QStringList({"", "", "RF = ", "", "", "", "", "Chi = "}));
    const auto& counters = form.state().counters;
    QCOMPARE(counters.recombinants + counters.nonrecombinants + counters.countDM + counters.countDm + counters.countdM +
                 counters.countdm,
             0);
    QVERIFY(!forms.form2.isVisible());
    // The legend: red square before "M", white before "m", red circle before
    // "D", white before "d".
    const QImage image = forms.Grab();
    // The points below are counted from this corner of the legend's group, so the offsets can be
    // read beside the designed places of its shapes.
    const QPoint group(400, 288);
    QCOMPARE(image.pixelColor(group + QPoint(180, 27)), QColor(Qt::red));
    QCOMPARE(image.pixelColor(group + QPoint(242, 28)), QColor(Qt::white));
    QCOMPARE(image.pixelColor(group + QPoint(138, 55)), QColor(Qt::red));
    QCOMPARE(image.pixelColor(group + QPoint(138, 87)), QColor(Qt::white));
}

void MainWindowTest::simulatedPedigreeOnScreen_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("first") << 1 << false << kFirstTexts;
    // On a first press there are no earlier counts to clear, so "Clear values" makes no difference
    // to the texts. From the second press on, the pooled and the cleared results part ways.
    QTest::newRow("first, Clear values") << 1 << true << kFirstTexts;
    QTest::newRow("second, pooled") << 2 << false << kSecondPooledTexts;
    QTest::newRow("second, Clear values") << 2 << true << kSecondClearedTexts;
}

void MainWindowTest::simulatedPedigreeOnScreen() {
    QFETCH(int, presses);
    QFETCH(bool, clear);
    QFETCH(QStringList, texts);

    Forms forms;
    // The earlier presses run with "Clear values" off, and just the last one takes the row's
    // setting. With presses at 1 this loop does nothing.
    for (int n = 1; n < presses; ++n) Press(forms, "0.2");
    Press(forms, "0.2", clear);
    QVERIFY(forms.reports.empty());
    QCOMPARE(ResultTexts(forms.form1), texts);

    if (presses == 1) {
        CheckDiagram(forms, AllelesFromTable(kFirstPedigree), kFirstRings, false);
        return;
    }
    // The second pedigree is only sketched in the worked examples: daughter
    // (1, 1) is d m / D m and the rings are listed. The rest comes from the
    // core, run on its own.
    linkage::DemoState reference;
    // Two runs from a fresh state repeat the random course of the two presses. Both second rows of
    // the table are held to this one pedigree, so "Clear values" may change the totals but not the
    // individuals drawn.
    linkage::RunSimulateCommand(reference, "0.2", false);
    linkage::RunSimulateCommand(reference, "0.2", false);
    const Alleles alleles = AllelesOf(reference.pedigree);
    // Index 1 is daughter (1, 1), since 2 - 2 + 1 = 1, and d m / D m reads as 0, 0, 1, 0. This
    // ties the core's run to the worked example before the rest of it is trusted as the expected
    // picture.
    QCOMPARE(alleles[1], (std::array<int, 4>{0, 0, 1, 0}));
    CheckDiagram(forms, alleles, kSecondRings, false);
}

void MainWindowTest::thetaErrorsChangeNothing_data() {
    QTest::addColumn<QString>("theta");
    QTest::addColumn<char>("separator");
    QTest::addColumn<int>("pressesBefore");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("goodTheta");
    QTest::addColumn<QStringList>("nextTexts");

    // The separator column is of type char, so these constants keep the type of the values in the
    // rows exact.
    const char point = '.', comma = ',';
    QTest::newRow("abc") << "abc" << point << 0 << "'abc' is not a valid floating point value."
                         << "0.2" << kFirstTexts;
    QTest::newRow("empty") << "" << point << 0 << "'' is not a valid floating point value."
                           << "0.2" << kFirstTexts;
    QTest::newRow("1e39") << "1e39" << point << 0 << "Floating point overflow."
                          << "0.2" << kFirstTexts;
    QTest::newRow("0.2 where the separator is a comma")
        << "0.2" << comma << 0 << "'0.2' is not a valid floating point value."
        << "0,2" << WithSeparator(kFirstTexts, QLatin1Char(','));
    QTest::newRow("0,2 where the separator is a point")
        << "0,2" << point << 0 << "'0,2' is not a valid floating point value."
        << "0.2" << kFirstTexts;
    // The spaces around the text must come back in the message just as typed. With one good press
    // before the error, the next good one must give the pooled result of two presses, so the
    // failed press has neither cleared nor added anything.
    QTest::newRow("abc after a press") << " abc " << point << 1 << "' abc ' is not a valid floating point value."
                                       << "0.2" << kSecondPooledTexts;
}

void MainWindowTest::thetaErrorsChangeNothing() {
    QFETCH(QString, theta);
    QFETCH(char, separator);
    QFETCH(int, pressesBefore);
    QFETCH(QString, report);
    QFETCH(QString, goodTheta);
    QFETCH(QStringList, nextTexts);

    Forms forms;
    // Sets the separator by hand, so the rows give the same result whatever the locale of the
    // machine.
    forms.form1.UseDecimalSeparator(separator);
    for (int n = 0; n < pressesBefore; ++n) Press(forms, goodTheta);
    // The bad text goes in before the picture is taken, so that it appears in both pictures and
    // the comparison shows what the press alone changed.
    forms.form1.thetabox->setText(theta);
    const QImage before = forms.Grab();
    // A copy, not a reference: state() refers to the window's live state, and a reference would
    // follow along and always agree with itself.
    const linkage::DemoState stateBefore = forms.form1.state();

    forms.form1.Button1->click();

    QCOMPARE(forms.reports.size(), std::size_t{1});
    QCOMPARE(forms.reports.front().caption, QStringLiteral("linkage-demo"));
    QCOMPARE(forms.reports.front().text, report);
    QCOMPARE(forms.Grab(), before);
    const linkage::DemoState& after = forms.form1.state();
    // An unchanged generator state shows that theta is turned down before any random number is
    // drawn.
    QCOMPARE(after.random.state, stateBefore.random.state);
    QCOMPARE(after.counters.recombinants, stateBefore.counters.recombinants);
    QCOMPARE(after.counters.countDM, stateBefore.counters.countDM);
    // The rejected text stays in the box, where the user can correct it.
    QCOMPARE(forms.form1.thetabox->text(), theta);

    // The failed press drew nothing, so the next one shows the pedigree the
    // failed one would have shown.
    Press(forms, goodTheta);
    // The count is still one, that of the earlier failure, so the good press has added no report.
    QCOMPARE(forms.reports.size(), std::size_t{1});
    QCOMPARE(ResultTexts(forms.form1), nextTexts);
}

void MainWindowTest::decimalSeparatorFollowsLocale() {
    Forms forms;
    const QString otherPoint{QLatin1Char(OtherSeparator())};
    forms.form1.UseDecimalSeparator(OtherSeparator());
    Press(forms, "0" + otherPoint + "2");
    QCOMPARE(forms.form1.RF->text(), "RF = 0" + otherPoint + "16");

    // A change of the system's settings brings the system's separator back.
    QEvent change(QEvent::LocaleChange);
    // The event is sent straight to the window and handled before the call returns, so the press
    // below already works with the system's separator.
    QCoreApplication::sendEvent(&forms.form1, &change);
    const QString systemPoint{QLatin1Char(SystemSeparator())};
    Press(forms, "0" + systemPoint + "2");
    QVERIFY(forms.reports.empty());
    // The second press pools its counts with the first, which is why the value has moved from 0.16
    // to 0.18 although theta is the same.
    QCOMPARE(forms.form1.RF->text(), "RF = 0" + systemPoint + "18");
}

void MainWindowTest::coverOverSimulate() {
    Forms forms;
    auto& form = forms.form1;
    const QImage start = forms.Grab();
    const QColor face = forms.ButtonFace();
    // Covers columns 16 to 784 and rows 48 to 208, since 16 + 769 - 1 = 784 and 48 + 161 - 1 =
    // 208.
    const QRect cover(16, 48, 769, 161);

    // Looks at every pixel of the cover, 769 x 161 = 123809 of them, as a glyph or ring lying
    // above it might show in just a few. QFAIL leaves the lambda at the first wrong pixel, so one
    // fault gives one message.
    auto checkCover = [&](const QImage& image) {
        for (int y = cover.top(); y <= cover.bottom(); ++y)
            for (int x = cover.left(); x <= cover.right(); ++x) {
                const bool edge = x == cover.left() || x == cover.right() || y == cover.top() || y == cover.bottom();
                if (image.pixelColor(x, y) != (edge ? QColor(Qt::black) : face))
                    QFAIL(qPrintable(QString("pixel %1,%2 shows through the cover").arg(x).arg(y)));
            }
    };

    form.Button2->click();
    QVERIFY(form.hideped->isVisible());
    QCOMPARE(form.Button2->text(), QStringLiteral("Show ancestors"));
    checkCover(forms.Grab());

    // The press runs with the cover already on. It recolours glyphs and switches rings on, and
    // none of that may lift a shape above the cover.
    Press(forms, "0.2");
    const QImage covered = forms.Grab();
    checkCover(covered);
    CheckDiagram(forms, AllelesFromTable(kFirstPedigree), kFirstRings, true);
    QCOMPARE(ResultTexts(form), kFirstTexts);
    // Generation 4's boxes still frame the pairs below the cover.
    QVERIFY(IsBlack(covered.pixelColor(16, 240)));
    QVERIFY(IsBlack(covered.pixelColor(64, 240)));
    QVERIFY(IsBlack(covered.pixelColor(100, 272)));

    form.Button2->click();
    QVERIFY(!form.hideped->isVisible());
    QCOMPARE(form.Button2->text(), QStringLiteral("Hide ancestors"));
    // The same alleles and rings as under the cover, now seen in full: what was simulated while
    // hidden appears without another press.
    CheckDiagram(forms, AllelesFromTable(kFirstPedigree), kFirstRings, false);

    // Two presses give back the picture before them.
    Forms fresh;
    fresh.form1.Button2->click();
    fresh.form1.Button2->click();
    // The starting picture came from the other Forms, so this also shows that two fresh windows
    // look exactly alike.
    QCOMPARE(fresh.Grab(), start);
}

void MainWindowTest::tabOrder() {
    Forms forms;
    auto& form = forms.form1;
    form.show();
    // Keyboard focus belongs to the active window, so the test has to wait for activation before
    // it moves the focus and reads focusWidget.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The designed order, then the pedigree diagram, the keyboard's way
    // into the individuals, and round to the start.
    const QWidget* const order[] = {form.rbox,    form.nrbox,    form.DaMab,   form.DaMbb, form.DbMab,
                                    form.DbMbb,   form.Button1,  form.thetabox, form.Button2, form.clval,
                                    form.Button3, form.pedigreeDiagram, form.rbox};
    form.rbox->setFocus();
    QCOMPARE(QApplication::focusWidget(), form.rbox);
    // Starts at 1 because the focus is already on the first entry. The 13 entries take 12 Tabs,
    // and the last one repeats rbox to prove that the chain closes.
    for (std::size_t n = 1; n < std::size(order); ++n) {
        // The key goes to whatever has the focus at that moment, as it would for a user, and not
        // to the control expected there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == order[n], qPrintable(order[n]->objectName()));
    }
}

void MainWindowTest::keyboardPressesTheFocusedButton() {
    Forms forms;
    auto& form = forms.form1;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Return on the focused "Simulate" runs a press, as Space does.
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QTest::keyClick(form.Button1, Qt::Key_Return);
    QCOMPARE(ResultTexts(form), kFirstTexts);
    // Enter on the keypad presses "Hide ancestors" and "Instructions".
    QTest::keyClick(form.Button2, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(form.hideped->isVisible());
    QTest::keyClick(form.Button3, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(forms.form2.isVisible());

    // No default button: Return in the theta box or on a result box presses
    // nothing.
    const QStringList before = ResultTexts(form);
    for (QWidget* control :
         {static_cast<QWidget*>(form.thetabox), static_cast<QWidget*>(form.rbox), static_cast<QWidget*>(form.clval)})
        QTest::keyClick(control, Qt::Key_Return);
    QCOMPARE(ResultTexts(form), before);
    for (const QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
        QVERIFY(!button->isDefault());
        // With autoDefault on, a push button in a dialog can become the default one when it gets
        // the focus, and Return elsewhere would then press it.
        QVERIFY(!button->autoDefault());
    }
    QVERIFY(forms.reports.empty());
}

void MainWindowTest::focusMarkFromTheStart() {
    // The focused button wears a mark before any Tab, in both windows, and
    // still after the window was hidden and shown again.
    Forms forms;
    // Returns a bool in place of using QVERIFY inside, as that macro returns without a value. The
    // mark is not looked for in any particular form: the button is pictured with and without the
    // focus, and the two pictures must differ.
    const auto markShows = [](QWidget& window, QPushButton* focused, QWidget* other) -> bool {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        // The focus may arrive a moment after activation. Waiting for it also proves that the
        // button has it from the start, without the test having put it there.
        if (!QTest::qWaitFor([focused] { return QApplication::focusWidget() == focused; })) return false;
        const QImage marked = focused->grab().toImage();
        other->setFocus(Qt::OtherFocusReason);
        const QImage plain = focused->grab().toImage();
        focused->setFocus(Qt::OtherFocusReason);
        return marked != plain;
    };
    QVERIFY(markShows(forms.form1, forms.form1.Button1, forms.form1.thetabox));
    QVERIFY(markShows(forms.form2, forms.form2.Button1, forms.form2.Memo1));
    // Qt forgets the keyboard's part in a window each time it is shown.
    forms.form2.Button1->click();  // "Close"
    forms.form1.Button3->click();
    QVERIFY(forms.form2.isVisible());
    // Styles learn from this window attribute that the keyboard is in use, and many draw the focus
    // mark just when it is set.
    QVERIFY(forms.form2.testAttribute(Qt::WA_KeyboardFocusChange));
}

void MainWindowTest::textsFitTheirPlaces() {
    Forms forms;
    auto& form = forms.form1;
    Press(forms, "0.2");  // longest texts the labels take in a first run

    // Every label is at least as large as its text, and nothing it does not
    // own lies in its text's way.
    const struct {
        // Both rectangles of a pair are in the coordinates of the label's parent, so they can be
        // tested for overlap directly. Where the neighbour is a strip 2 pixels wide at the right
        // end of a group, it stands for the frame that the text must not touch.
        QLabel* label;
        QRect neighbour;  // in the label's parent's coordinates
    } labels[] = {
        {form.Label1, form.thetabox->geometry()}, {form.Label1, form.Button1->geometry()},
        {form.Label2, form.rbox->geometry()},     {form.Label3, form.nrbox->geometry()},
        {form.RF, form.rbox->geometry()},         {form.RF, QRect(form.linkagebox->width() - 2, 0, 2, 105)},
        {form.Label4, form.DaMab->geometry()},    {form.Label4, form.Shape35->geometry()},
        {form.Label5, form.DbMab->geometry()},    {form.Label5, form.Shape34->geometry()},
        {form.Label7, form.Shape32->geometry()},  {form.Label7, form.DaMab->geometry()},
        {form.Label6, form.Shape33->geometry()},  {form.Label6, form.DaMbb->geometry()},
        {form.rsq, form.DaMbb->geometry()},       {form.rsq, QRect(form.GroupBox1->width() - 2, 0, 2, 105)},
        {form.Label9, form.DaMbb->geometry()},
    };
    for (const auto& l : labels) {
        const QFontMetrics metrics(l.label->font());
        const QString name = l.label->objectName();
        QVERIFY2(metrics.horizontalAdvance(l.label->text()) <= l.label->width(), qPrintable(name));
        QVERIFY2(metrics.height() <= l.label->height(), qPrintable(name));
        QVERIFY2(!l.label->geometry().intersects(l.neighbour), qPrintable(name));
    }
    QCOMPARE(form.Label1->y(), 13);
    // The label may move left of its designed place to make room for a wider font, but not right,
    // where the theta box begins; its height on the window stays fixed.
    QVERIFY(form.Label1->x() <= 118);

    // The superscript stands after the ink of "Chi", above the caption's
    // line of text, and 9 pixels higher than the caption.
    const QFontMetrics chi(form.rsq->font());
    // The bounding rectangle is measured from the point where the text starts, which is the
    // label's left edge, so adding x gives a place in the parent.
    const int chiInkRight = form.rsq->x() + chi.boundingRect(QStringLiteral("Chi")).right();
    const QFontMetrics two(form.Label9->font());
    QVERIFY(form.Label9->x() + two.boundingRect(QStringLiteral("2")).left() > chiInkRight);
    // An upper limit to go with the check above: the superscript may not drift further right than
    // the space that follows "Chi".
    QVERIFY(form.Label9->x() <= form.rsq->x() + chi.horizontalAdvance(QStringLiteral("Chi ")));
    QCOMPARE(form.Label9->y(), form.rsq->y() - 9);
    // A font measures its ink from the baseline, with what lies above it counted as negative. The
    // baseline is the label's top plus the ascent, so these sums give the lowest row of the "2"
    // and, below, the highest row of "Chi".
    const int twoInkBottom = form.Label9->y() + two.ascent() + two.tightBoundingRect(QStringLiteral("2")).bottom();
    const int chiInkTop = form.rsq->y() + chi.ascent() + chi.tightBoundingRect(QStringLiteral("Chi")).top();
    QVERIFY(twoInkBottom < chiInkTop);

    // Buttons: both captions of Button2 included.
    const struct {
        QPushButton* button;
        QString caption;
    } buttons[] = {{form.Button1, "Simulate"},
                   {form.Button2, "Hide ancestors"},
                   {form.Button2, "Show ancestors"},
                   {form.Button3, "Instructions"},
                   {forms.form2.Button1, "Close"}};
    for (const auto& b : buttons) {
        // The option carries a caption of our choosing in place of the button's present one, so
        // "Show ancestors" is measured without pressing the button.
        QStyleOptionButton option;
        option.initFrom(b.button);
        option.text = b.caption;
        // The style says how much of the button is left for the caption once its border and
        // margins are taken off, which is less than the button's full width.
        const QRect contents = b.button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b.button);
        const QFontMetrics metrics(b.button->font());
        QVERIFY2(metrics.horizontalAdvance(b.caption) <= contents.width(), qPrintable(b.caption));
        QVERIFY2(metrics.height() <= contents.height(), qPrintable(b.caption));
    }

    QStyleOptionButton check;
    check.initFrom(form.clval);
    check.text = form.clval->text();
    // The contents rectangle is the part beside the tick box, so the caption is held to that and
    // not to the whole control.
    const QRect checkText = form.clval->style()->subElementRect(QStyle::SE_CheckBoxContents, &check, form.clval);
    QVERIFY(form.clval->fontMetrics().horizontalAdvance(form.clval->text()) <= checkText.width());
    QVERIFY(form.clval->geometry().right() < form.Button2->x());

    // Edit boxes hold a line of their font inside their frame.
    for (QLineEdit* edit : {form.thetabox, form.rbox, form.nrbox, form.DaMab, form.DaMbb, form.DbMab, form.DbMbb}) {
        // The frame is taken off twice, once for each side. The width check below allows another 4
        // pixels, so that the digits do not run up against it.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        QVERIFY2(edit->fontMetrics().height() <= edit->height() - 2 * frame, qPrintable(edit->objectName()));
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->width() - 2 * frame - 4,
                 qPrintable(edit->objectName()));
    }

    // Group captions fit along the top edge.
    for (const linkage::ui::EtchedGroupBox* group :
         {form.linkagebox, static_cast<linkage::ui::EtchedGroupBox*>(form.GroupBox1)}) {
        // The 16 extra pixels leave some of the top edge to be seen beside the caption.
        QVERIFY(group->fontMetrics().horizontalAdvance(group->title()) + 16 < group->width());
        QVERIFY(group->FrameTop() < 16);  // above the topmost controls inside
    }

    // The fonts are the chosen family at the designed pixel sizes.
    QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.rbox->font().pixelSize(), 16);
    QCOMPARE(form.RF->font().pixelSize(), 16);
    QCOMPARE(form.Label9->font().pixelSize(), 11);
    QCOMPARE(form.RF->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Makes the QApplication first and then the test object, whose slots run in the order of their
// declaration, with a data row's test repeated for as many rows as it has.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
