// The presentations a user's screen or settings choose: the scale that fits
// the screen, a window's place inside it, and the high-contrast look with its
// contrast ratios measured on the running window's pixels.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Forms.h"
#include "Look.h"
#include "ScreenFit.h"

using linkage::ui::testing::Forms;

namespace {

double Luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

class PresentationTest : public QObject {
    Q_OBJECT

private slots:
    void fittingScale();
    void unusableScaleFactors();
    void placeInside();
    void highContrastIsAskedFor();
    void highContrastRatios();
};

void PresentationTest::fittingScale() {
    // The main window with its frame allowance: 811 x 433 design pixels.
    const QSize outer(811, 433);
    const struct {
        QSize available;
        double asked;
        double expected;
    } cases[] = {
        {QSize(1280, 800), 2.0, 1.5},    {QSize(1280, 800), 1.5, 1.5},  {QSize(1920, 1080), 2.0, 2.0},
        {QSize(1920, 1080), 3.0, 2.25},  {QSize(1366, 768), 2.0, 1.5},  {QSize(1280, 720), 1.5, 1.5},
        {QSize(1024, 768), 2.0, 1.25},   {QSize(800, 600), 2.0, 1.0},   {QSize(800, 600), 1.0, 1.0},
        {QSize(3840, 2160), 2.0, 2.0},   {QSize(1216, 649), 1.5, 1.25}, {QSize(1217, 650), 1.5, 1.5},
    };
    for (const auto& c : cases) {
        QCOMPARE(linkage::ui::FittingScale(outer, c.available, c.asked), c.expected);
    }
}

// Judged as Qt reads the variable: what Qt would apply and cannot use is
// refused; what Qt ignores, and what is a scale (even one too small to read,
// which only the started toolkit can tell), is left to the fitting.
void PresentationTest::unusableScaleFactors() {
    const struct {
        const char* text;
        bool unusable;
    } cases[] = {
        {"0", true},       {"nan", true},    {"-inf", true}, {"inf", true},  {"-1", true},    {"-0", true},
        {" -2 ", true},    {nullptr, false}, {"", false},    {"abc", false}, {"1.5x", false}, {"1e-9", false},
        {"0.5", false},    {"2", false},     {" 1.5", false},
    };
    for (const auto& c : cases) {
        QVERIFY2(linkage::ui::IsUnusableScaleFactor(c.text) == c.unusable, c.text ? c.text : "(unset)");
    }
}

void PresentationTest::placeInside() {
    const QSize outer(811, 433);
    const struct {
        QRect available;
        QPoint expected;
    } cases[] = {
        {QRect(0, 0, 1024, 768), QPoint(159, 134)},   // fits at the designed place
        {QRect(0, 0, 853, 533), QPoint(42, 100)},     // 1280 x 800 at 1.5
        {QRect(0, 0, 800, 600), QPoint(0, 134)},      // wider than the screen: its left edge stays on it
        {QRect(100, 30, 900, 700), QPoint(159, 134)}, // a panel at the left and top
        {QRect(200, 200, 900, 700), QPoint(200, 200)},
    };
    for (const auto& c : cases) {
        QCOMPARE(linkage::ui::PlaceInside(QPoint(159, 134), outer, c.available), c.expected);
    }
}

void PresentationTest::highContrastIsAskedFor() {
    const struct {
        std::vector<std::string> arguments;
        bool expected;
    } cases[] = {
        {{"linkage-demo"}, false},
        {{"linkage-demo", "--high-contrast"}, true},
        {{"linkage-demo", "-platform", "xcb", "--high-contrast"}, true},
        {{"linkage-demo", "--high-contrast=no"}, false},
        {{"linkage-demo", "--high"}, false},
    };
    for (auto c : cases) {
        std::vector<char*> argv;
        for (std::string& argument : c.arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        QCOMPARE(linkage::ui::WantsHighContrast(static_cast<int>(c.arguments.size()), argv.data()), c.expected);
    }
}

void PresentationTest::highContrastRatios() {
    linkage::ui::PrepareToolkit(*qApp);
    linkage::ui::UseHighContrast(*qApp);
    Forms forms;
    linkage::ui::DarkenResultText(forms.form1);
    forms.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&forms.form1));
    forms.form1.Button1->click();
    QCOMPARE(forms.form1.RF->text(), QStringLiteral("RF = 0.16"));
    const QImage image = forms.Grab();
    const auto at = [&](const QWidget* widget, QPoint offset) {
        return image.pixel(widget->mapTo(&forms.form1, QPoint(0, 0)) + offset);
    };

    // Result text: its darkest pixel against the pixel at its corner.
    for (const QLabel* label : {forms.form1.RF, forms.form1.rsq}) {
        QRgb darkest = at(label, QPoint(0, 0));
        for (int y = 0; y < label->height(); ++y) {
            for (int x = 0; x < label->width(); ++x) {
                if (Luminance(at(label, QPoint(x, y))) < Luminance(darkest)) darkest = at(label, QPoint(x, y));
            }
        }
        const double ratio = Contrast(darkest, at(label, QPoint(0, 0)));
        qInfo("%s text %s on %s: %.2f:1", qPrintable(label->objectName()), qPrintable(QColor(darkest).name()),
              qPrintable(QColor(at(label, QPoint(0, 0))).name()), ratio);
        QVERIFY2(ratio >= 4.5, qPrintable(label->objectName()));
    }
    // Control edges: the left edge's middle pixel against the window just outside it.
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             forms.form1.thetabox, forms.form1.rbox, forms.form1.DaMab, forms.form1.Button1, forms.form1.Button3}) {
        const int middle = control->height() / 2;
        const QRgb edge = at(control, QPoint(0, middle));
        const QRgb outside = at(control, QPoint(-2, middle));
        const double ratio = Contrast(edge, outside);
        qInfo("%s edge %s on %s: %.2f:1", qPrintable(control->objectName()), qPrintable(QColor(edge).name()),
              qPrintable(QColor(outside).name()), ratio);
        QVERIFY2(ratio >= 3.0, qPrintable(control->objectName()));
    }
    QVERIFY(forms.reports.empty());
}

QTEST_MAIN(PresentationTest)
#include "presentation_test.moc"
