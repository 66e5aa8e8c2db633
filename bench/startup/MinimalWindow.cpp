// The floor of a start: a Qt Widgets program that shows one empty main window.
// With --text the window also shows a menu bar of Thai words, so that the
// start loads the desktop's fonts as any program with text must (the empty
// window never does).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        window.menuBar()->addMenu(QStringLiteral("แฟ้ม"));
        window.menuBar()->addMenu(QStringLiteral("หน้าต่าง"));
        window.menuBar()->addMenu(QStringLiteral("แนะนำ"));
    }
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
