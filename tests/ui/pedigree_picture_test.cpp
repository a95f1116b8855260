// The diagram's context menu: the picture it copies and saves is the diagram
// exactly as the window shows it, as PNG and as SVG, and a file that cannot
// be written is reported.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "Forms.h"
#include "Look.h"
#include "Shape.h"
#include "pedigree_layout.h"

namespace {

using linkage::ui::testing::Forms;

QRect PictureRect() { return linkage::ui::ToQRect(linkage::window::PedigreePictureRect()); }

/// Right-clicks the panel at `at` (panel coordinates); the menu that opens, if any.
QMenu* OpenMenu(Forms& forms, QPoint at) {
    emit forms.form1.Panel1->customContextMenuRequested(at);
    return forms.form1.Panel1->findChild<QMenu*>(QStringLiteral("pedigreeMenu"));
}

/// The diagram as the window shows it, cut from a grab of the whole window.
QImage ShownDiagram(Forms& forms) {
    return forms.Grab().copy(PictureRect().translated(forms.form1.Panel1->pos()));
}

/// Chooses `path` in the save dialog that "Save pedigree as..." opens.
void SaveThroughMenu(Forms& forms, const QString& path, bool svgFilter) {
    QMenu* menu = OpenMenu(forms, PictureRect().center());
    QVERIFY(menu);
    menu->findChild<QAction*>(QStringLiteral("savePedigree"))->trigger();
    menu->close();
    auto* dialog = forms.form1.Panel1->findChild<QFileDialog*>(QStringLiteral("savePedigreeDialog"));
    QVERIFY(dialog);
    if (svgFilter) {
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        emit dialog->filterSelected(dialog->nameFilters().at(1));
    }
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // the dialog's Save button
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

class PedigreePictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { linkage::ui::PrepareToolkit(*qApp); }

    void menuOpensOnTheDiagramOnly() {
        Forms forms;
        QVERIFY(!OpenMenu(forms, QPoint(4, 4)));  // the command row
        QMenu* menu = OpenMenu(forms, PictureRect().center());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) texts << action->text();
        // The window's own entry follows the picture's, after a separator.
        QCOMPARE(texts, (QStringList{QStringLiteral("Copy pedigree"), QStringLiteral("Save pedigree as..."), QString(),
                                     QStringLiteral("Classroom...")}));
        menu->close();
    }

    // After presses and with the cover shown, what is copied and saved is
    // what the window shows, pixel for pixel.
    void copiedAndSavedPicturesAreTheDiagramAsShown() {
        Forms forms;
        forms.form1.Button1Click();
        forms.form1.Button1Click();
        forms.form1.Button2Click();
        const QImage shown = ShownDiagram(forms);
        QCOMPARE(shown.size(), PictureRect().size());

        QMenu* menu = OpenMenu(forms, PictureRect().center());
        QVERIFY(menu);
        menu->findChild<QAction*>(QStringLiteral("copyPedigree"))->trigger();
        menu->close();
        QCOMPARE(Rgb(QApplication::clipboard()->image()), shown);

        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SaveThroughMenu(forms, dir.filePath(QStringLiteral("sheet.png")), false);
        QCOMPARE(Rgb(QImage(dir.filePath(QStringLiteral("sheet.png")))), shown);

        // The SVG filter names an SVG file, and the file draws the same pixels.
        SaveThroughMenu(forms, dir.filePath(QStringLiteral("sheet")), true);
        QSvgRenderer svg(dir.filePath(QStringLiteral("sheet.svg")));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), PictureRect().size());
        QImage drawn(PictureRect().size(), QImage::Format_RGB32);
        drawn.fill(Qt::magenta);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        QCOMPARE(drawn, shown);
        QVERIFY(forms.reports.empty());
    }

    void unwritableFileIsReported() {
        Forms forms;
        SaveThroughMenu(forms, QStringLiteral("/nonexistent-directory/sheet.png"), false);
        QCOMPARE(forms.reports.size(), std::size_t{1});
        const QString& text = forms.reports[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("The pedigree could not be saved as ")) &&
                     text.contains(QStringLiteral("/nonexistent-directory/sheet.png: ")),
                 qPrintable(text));
    }
};

QTEST_MAIN(PedigreePictureTest)
#include "pedigree_picture_test.moc"
