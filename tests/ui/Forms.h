// A fresh pair of windows, as start-up makes them, with every error report
// captured instead of shown in a modal box.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <vector>

#include "ErrorReport.h"
#include "Unit1.h"
#include "Unit2.h"

namespace linkage::ui::testing {

struct Reported {
    QString caption;
    QString text;
};

class Forms {
public:
    Forms()
        : errors(QStringLiteral("linkage-demo"),
                 [this](const QString& caption, const QString& text) {
                     reports.push_back({caption, text});
                 }),
          form1(errors),
          form2(errors) {
        Form1 = &form1;
        Form2 = &form2;
    }
    ~Forms() {
        Form2 = nullptr;
        Form1 = nullptr;
    }
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    /// The main window's pixels as the next repaint would show them.
    QImage Grab() { return form1.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /// The panel's own background, which the cover is filled with.
    QColor ButtonFace() const { return form1.Panel1->palette().color(QPalette::Window); }

    std::vector<Reported> reports;
    ErrorReport errors;
    TForm1 form1;
    TForm2 form2;
};

}  // namespace linkage::ui::testing
