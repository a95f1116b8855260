#include "PedigreePicture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "ErrorReport.h"
#include "Shape.h"
#include "classroom_texts.h"
#include "file_error.h"
#include "marked_text.h"
#include "output_file.h"
#include "pedigree_layout.h"

namespace linkage::ui {
namespace {

QRect PictureRect() { return ToQRect(window::PedigreePictureRect()); }

bool IsSvgName(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

}  // namespace

QPixmap PedigreePixmap(QWidget& panel) { return panel.grab(PictureRect()); }

QByteArray PedigreeSvg(QWidget& panel, const window::Language& language) {
    const QRect rect = PictureRect();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(rect.size());
    svg.setViewBox(QRect(QPoint(0, 0), rect.size()));
    svg.setTitle(QString::fromStdString(language.Translate(window::kDiagramAccessibleName)));
    QPainter painter(&svg);
    // The panel's own face under the diagram, as the window shows it.
    panel.render(&painter, QPoint(0, 0), QRegion(rect), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    // The generator gives the size in millimetres at a resolution of its
    // own, which viewers turn into pixels each at theirs; in pixels, the
    // picture opens everywhere at the diagram's own size.
    QString text = QString::fromUtf8(buffer.data());
    static const QRegularExpression size(QStringLiteral(R"(<svg([^>]*?) width="[^"]*" height="[^"]*")"));
    text.replace(size, QStringLiteral(R"(<svg\1 width="%1" height="%2")").arg(rect.width()).arg(rect.height()));
    return text.toUtf8();
}

std::optional<QString> SavePedigreePicture(QWidget& panel, const QString& path, const window::Language& language) {
    const std::string name = QFile::encodeName(path).toStdString();
    // A device, a pipe or a socket under the chosen name is not replaced
    // (as root, /dev/null would become a file) nor written into: a pipe
    // would hold the window until a reader came.
    struct stat target {};
    if (::stat(name.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        return QString::fromStdString(language.Translate(window::kNotARegularFile));
    }
    QByteArray picture;
    if (IsSvgName(path)) {
        picture = PedigreeSvg(panel, language);
    } else {
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        if (!writer.write(PedigreePixmap(panel).toImage())) return writer.errorString();
    }
    // Written beside the target and renamed over it only when whole and on
    // disk, so that a full disk leaves the old file (or none) and says so.
    try {
        files::OutputFile file(name);
        file.Write(std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
        file.Commit();
    } catch (const files::FileError& error) {
        return QString::fromLocal8Bit(error.reason());
    }
    return std::nullopt;
}

void AttachPedigreeMenu(QWidget& panel, ErrorReport& errors, std::function<window::Language()> language,
                        std::function<void(QMenu&)> extend) {
    panel.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&panel, &QWidget::customContextMenuRequested, &panel,
                     [&panel, &errors, language, extend](const QPoint& at) {
        if (!PictureRect().contains(at)) return;
        const window::Language shown = language ? language() : window::Language();
        const auto tr = [shown](const char* english) { return QString::fromStdString(shown.Translate(english)); };
        auto* menu = new QMenu(&panel);
        menu->setObjectName(QStringLiteral("pedigreeMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction(tr(window::kCopyPedigree));
        copy->setObjectName(QStringLiteral("copyPedigree"));
        QObject::connect(copy, &QAction::triggered, &panel,
                         [&panel] { QApplication::clipboard()->setPixmap(PedigreePixmap(panel)); });
        QAction* save = menu->addAction(tr(window::kSavePedigreeAs));
        save->setObjectName(QStringLiteral("savePedigree"));
        QObject::connect(save, &QAction::triggered, &panel, [&panel, &errors, shown, tr] {
            // Opened without blocking, so that it belongs to the window like
            // its other windows and a test can answer it.
            auto* dialog = new QFileDialog(&panel, tr(window::kSavePedigreeTitle));
            dialog->setObjectName(QStringLiteral("savePedigreeDialog"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setNameFilters({tr(window::kPngPictures), tr(window::kSvgPictures)});
            dialog->setDefaultSuffix(QStringLiteral("png"));
            dialog->selectFile(tr(window::kPedigreeFileStem) + QStringLiteral(".png"));
            QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, tr](const QString& filter) {
                dialog->setDefaultSuffix(filter == tr(window::kSvgPictures) ? QStringLiteral("svg")
                                                                            : QStringLiteral("png"));
            });
            QObject::connect(dialog, &QFileDialog::fileSelected, &panel, [&panel, &errors, shown](const QString& path) {
                if (const auto problem = SavePedigreePicture(panel, path, shown)) {
                    errors.Report(QString::fromStdString(window::FillPlaceholders(
                        shown.Translate(window::kPedigreeNotSaved), {path.toStdString(), problem->toStdString()})));
                }
            });
            dialog->open();
        });
        if (extend) extend(*menu);
        menu->popup(panel.mapToGlobal(at));
    });
}

}  // namespace linkage::ui
