#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvik"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lançamento de Extrato Bancário"));
    auto *label = new QLabel(QStringLiteral("Módulo de extrato bancário: em construção."), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    return QApplication::exec();
}
