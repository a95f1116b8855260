// The diagram's context menu: the picture it copies and saves is the diagram
// exactly as the window shows it, as PNG and as SVG, and a file that cannot
// be written is reported: on a full disk it leaves the old file or none, and
// a device, pipe or socket under the chosen name is left as it is.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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
    // The teacher confirms replacing an existing file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    static_cast<QDialog*>(dialog)->accept();  // the dialog's Save button
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

/// The names in `dir`, sorted.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#ifdef LINKAGE_TESTS_AS_ROOT
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}
#endif

/// lstat's file type of `path`, 0 when there is none.
mode_t FileType(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

/// The one report the window gave, with its reason after the file's name
/// and the period the error box ends a message with.
void ExpectReported(const Forms& forms, const QString& path, const QString& reason) {
    QCOMPARE(forms.reports.size(), std::size_t{1});
    QCOMPARE(forms.reports[0].text, QStringLiteral("The pedigree could not be saved as %1: %2.").arg(path, reason));
}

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

    // Replacing a device or a pipe would turn it into a plain file (as root,
    // /dev/null itself), and writing into a pipe would hold the window until
    // a reader came: each is refused, and stays what it was.
    void devicesPipesAndSocketsAreLeftAlone() {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.png")));
        QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe.png")), dir.filePath(QStringLiteral("link.png"))));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("socket.svg")));
        QVERIFY(static_cast<std::size_t>(socketPath.size()) < sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        struct Case {
            const char* name;
            mode_t type;
        };
        std::vector<Case> cases = {{"pipe.png", S_IFIFO}, {"link.png", S_IFLNK}, {"socket.svg", S_IFSOCK}};
#ifdef LINKAGE_TESTS_AS_ROOT
        // /dev/null's own numbers, in the test's folder.
        const QByteArray device = QFile::encodeName(dir.filePath(QStringLiteral("null.png")));
        QCOMPARE(::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({"null.png", S_IFCHR});
#endif
        const QStringList before = Entries(dir.path());
        for (const Case& c : cases) {
            Forms forms;
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            SaveThroughMenu(forms, path, false);
            ExpectReported(forms, path, QStringLiteral("Not a regular file"));
            QVERIFY2(FileType(path) == c.type, c.name);
            QCOMPARE(Entries(dir.path()), before);
        }
        QCOMPARE(FileType(dir.filePath(QStringLiteral("pipe.png"))), static_cast<mode_t>(S_IFIFO));
        ::close(listener);
    }

#ifdef LINKAGE_TESTS_AS_ROOT
    // On a full disk every failure is reported and nothing is left behind:
    // a new picture leaves no file, a replaced one keeps its old content.
    void fullDiskLeavesTheOldFileOrNone() {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
            QFAIL(qPrintable(QStringLiteral("cannot make a small file system: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
        }
        struct Unmount {
            const QByteArray& at;
            ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
        } unmount{mountPoint};
        QFile old(dir.filePath(QStringLiteral("old.png")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        old.close();
        // Filled to the last byte, in pieces as small as it takes.
        const int fill = ::open(QFile::encodeName(dir.filePath(QStringLiteral("fill"))).constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fill >= 0);
        const std::string block(4096, '\0');
        for (std::size_t size = block.size(); size > 0;) {
            if (::write(fill, block.data(), size) < 0) size /= 2;
        }
        ::close(fill);
        const QStringList before = Entries(dir.path());
        const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const struct {
            const char* name;
            bool svg;
        } cases[] = {{"sheet.png", false}, {"sheet", true}, {"old.png", false}};
        for (const auto& c : cases) {
            Forms forms;
            forms.form1.Button1Click();
            SaveThroughMenu(forms, dir.filePath(QString::fromLatin1(c.name)), c.svg);
            const QString saved = dir.filePath(QString::fromLatin1(c.name)) + (c.svg ? QStringLiteral(".svg") : QString());
            ExpectReported(forms, saved, full);
            QCOMPARE(Entries(dir.path()), before);
        }
        QCOMPARE(Contents(dir.filePath(QStringLiteral("old.png"))), QByteArray("old\n"));
    }
#endif
};

QTEST_MAIN(PedigreePictureTest)
#include "pedigree_picture_test.moc"
