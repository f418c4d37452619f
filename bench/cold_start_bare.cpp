// A bare Qt widgets window of the reader's default size that paints itself white once and ends:
// the yardstick for the reader's start-up in bench/cold_start.sh. With --word it also draws one
// word in the application's font, which is what any window that shows text pays on top: loading
// the font database and the first font.

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

class BareWindow : public QWidget {
  public:
    explicit BareWindow(bool drawWord) : drawWord_(drawWord) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (drawWord_) painter.drawText(20, 40, QStringLiteral("File"));
        QMetaObject::invokeMethod(
            qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    }

  private:
    bool drawWord_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window(argc > 1 && std::strcmp(argv[1], "--word") == 0);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(480, 640);
    window.show();
    return application.exec();
}
