// A bare Qt widgets window of the reader's default size that paints itself white once and ends:
// the yardstick for the reader's start-up in bench/cold_start.sh.

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        QMetaObject::invokeMethod(
            qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(480, 640);
    window.show();
    return application.exec();
}
