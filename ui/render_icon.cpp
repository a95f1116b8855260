// render_icon SVG OUTPUT-CPP SIZE...
//
// Draws the program's SVG icon at each size, at build time, into a C++ source
// that defines ProgramIconImages(): the pixels as premultiplied ARGB words.
// The windows then take ready-made pixels at start-up, with no SVG engine,
// image decoder or image plugin to load. Exit code 0 on success, 1 when the
// SVG cannot be read or the source cannot be written, 2 on wrong usage.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon SVG OUTPUT-CPP SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Drawn by render_icon from " << argv[1] << "; not to be edited.\n"
        << "#include \"ProgramIconImages.h\"\n\nnamespace linkage::ui {\nnamespace {\n";
    int count = 0;
    for (int n = 3; n < argc; ++n, ++count) {
        const int size = std::atoi(argv[n]);
        if (size <= 0 || size > 512) {
            std::fprintf(stderr, "render_icon: bad size %s\n", argv[n]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        out << "constexpr unsigned int kPixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            out << "\n   ";
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) out << " 0x" << std::hex << line[x] << std::dec << "u,";
        }
        out << "\n};\n";
    }
    out << "}  // namespace\n\nstd::span<const IconImage> ProgramIconImages() {\n"
        << "    static constexpr IconImage kImages[] = {\n";
    for (int n = 3; n < argc; ++n) {
        const int size = std::atoi(argv[n]);
        out << "        {" << size << ", kPixels" << size << "},\n";
    }
    out << "    };\n    return kImages;\n}\n\n}  // namespace linkage::ui\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return count > 0 ? 0 : 2;
}
