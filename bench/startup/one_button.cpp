// The smallest Qt Widgets window with one button: the yardstick that the
// desktop program's start-up time and memory are compared against.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("One button"));
    QPushButton button(QStringLiteral("Simulate"), &window);
    button.move(8, 8);
    window.show();
    return app.exec();
}
