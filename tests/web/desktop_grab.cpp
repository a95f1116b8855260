// Writes the desktop main window's pixels after a list of presses, so that
// the browser tests compare the page's diagram with the window's own.
//
//   desktop_grab OUT.png [ACTION...]
//
// ACTION is "simulate:<tick>:<theta text>" (tick 0 or 1), "cover" (a press
// of the cover button) or "link:<text>" (the classroom window's "Open
// link..." with a page's link or fragment). Failed presses are dropped, as
// the window's error box would leave everything else as it is. Prints each
// glyph's fill ("g0_d1 #ff0000") and each ring's visibility ("r1_1 hidden")
// on standard output, then each result text by its control's name ("RF RF =
// 0.16"), the theta box ("thetabox 0.2") and the classroom's "Copy link"
// ("fragment v1&..."). Runs on any Qt platform; the tests use the offscreen
// one.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "Classroom.h"
#include "ErrorReport.h"
#include "Look.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: desktop_grab OUT.png [simulate:TICK:THETA | cover]...\n");
        return 2;
    }
    QApplication app(argc, argv);
    linkage::ui::PrepareToolkit(app);
    linkage::ui::ErrorReport errors(QStringLiteral("linkage-demo"), [](const QString&, const QString&) {});
    linkage::ui::TForm1 form(errors);
    linkage::ui::Form1 = &form;
    linkage::ui::ClassroomWindow classroom(form, errors);
    for (int n = 2; n < argc; ++n) {
        const std::string action = argv[n];
        if (action == "cover") {
            form.Button2->click();
        } else if (action.rfind("simulate:", 0) == 0 && action.size() >= 11 && action[10] == ':') {
            form.clval->setChecked(action[9] == '1');
            form.thetabox->setText(QString::fromStdString(action.substr(11)));
            form.Button1->click();
        } else if (action.rfind("link:", 0) == 0) {
            classroom.OpenLink(QString::fromStdString(action.substr(5)));
        } else {
            std::fprintf(stderr, "desktop_grab: unknown action '%s'\n", action.c_str());
            return 2;
        }
    }
    for (int k = 0; k < linkage::kIndividuals; ++k) {
        const auto [g, i] = linkage::GenerationPosition(k);
        for (int c = 0; c < linkage::window::kGlyphsPerBlock; ++c) {
            const linkage::ui::Shape* glyph = form.Glyph(g, i, static_cast<linkage::window::GlyphCode>(c));
            std::printf("%s %s\n", qPrintable(glyph->objectName()), qPrintable(glyph->brushColor().name()));
        }
        if (k > 0) {
            const linkage::ui::Shape* ring = form.Ring(g, i);
            std::printf("%s %s\n", qPrintable(ring->objectName()), ring->isVisible() ? "visible" : "hidden");
        }
    }
    const std::pair<const char*, const QString> texts[] = {
        {"rbox", form.rbox->text()},   {"nrbox", form.nrbox->text()}, {"RF", form.RF->text()},
        {"DaMab", form.DaMab->text()}, {"DaMbb", form.DaMbb->text()}, {"DbMab", form.DbMab->text()},
        {"DbMbb", form.DbMbb->text()}, {"rsq", form.rsq->text()},     {"thetabox", form.thetabox->text()}};
    for (const auto& [name, text] : texts) std::printf("%s %s\n", name, qPrintable(text));
    std::printf("fragment %s\n", qPrintable(classroom.Fragment().value_or(QString())));
    const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    linkage::ui::Form1 = nullptr;
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "desktop_grab: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
