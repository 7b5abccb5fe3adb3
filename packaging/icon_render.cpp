// Renders the application's SVG logo into the PNG sizes of the hicolor icon
// theme: icon_render logo.svg out-folder 16 32 48 ...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Draws one SVG onto a transparent square image per requested size and saves each as the size's
// number plus ".png" in the given folder. The offscreen platform is set before QGuiApplication is
// built, since Qt reads it there, so no display is needed. The first failed save ends the run and
// leaves earlier files in place.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        QTextStream(stderr) << "uso: icon_render logo.svg pasta tamanho..." << Qt::endl;
        return 2;
    }
    QSvgRenderer logo(QString::fromLocal8Bit(argv[1]));
    if (!logo.isValid()) {
        QTextStream(stderr) << "SVG inválido: " << argv[1] << Qt::endl;
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // Text that is not a number becomes 0, which makes a null image whose save fails, so the
        // run ends with status 1.
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        logo.render(&painter);
        // Painting has to end before the image is saved.
        painter.end();
        const QString path = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!image.save(path)) {
            QTextStream(stderr) << "não foi possível gravar " << path << Qt::endl;
            return 1;
        }
    }
    return 0;
}
