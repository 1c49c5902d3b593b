// A window of another program that covers the middle of the screen, as a user's editor or browser would,
// on whichever platform it is started (X11 through XWayland, or Wayland itself). It is of a fixed size so
// that tiling compositors float it above the program's windows, and it prints every key it is given, so
// that a test can tell that typed keys went elsewhere.
//   coverwindow TITLE
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>

namespace {

class Cover : public QWidget {
  public:
    Cover() {
        setFixedSize(700, 560);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0, 96, 160));
        setPalette(colours);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        std::printf("key %d\n", event->key());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Cover cover;
    cover.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    cover.show();
    std::printf("shown\n");
    std::fflush(stdout);
    return QApplication::exec();
}
