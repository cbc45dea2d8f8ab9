// drawpictures: draws every picture of Тюбельки from code and writes them into the folder
// given as the only argument.
//
// Everything is painted with QPainter on QImage. No fonts are used (the lettering is drawn in
// strokes), nothing is random and nothing reads the clock, so two runs on the same machine
// give the same bytes and the committed pictures can be checked against a fresh run. No
// application object is needed: it is a plain QImage program.

#include "banknotes.h"
#include "pictures.h"
#include "writers.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "drawpictures: cannot create %s\n", argv[1]);
        return 1;
    }

    using namespace drawpictures;
    const QImage hand = handDown();
    bool ok = true;
    ok &= writeFile(folder, "emblem.bmp", bmpFile(emblem(64), 24));
    ok &= writeFile(folder, "banknote_face.jpg",
                    encoded(banknote(QSize(100, 43), drawBanknoteFace), "jpg", 90));
    ok &= writeFile(folder, "banknote_back.jpg",
                    encoded(banknote(QSize(100, 42), drawBanknoteBack), "jpg", 90));
    ok &= writeFile(folder, "hand_down.bmp", bmpFile(hand, 24));
    // The hand pointing up is the same hand turned over, pixel for pixel.
    ok &= writeFile(folder, "hand_up.bmp", bmpFile(hand.mirrored(false, true), 24));
    ok &= writeFile(folder, "winnings.bmp", bmpFile(winnings(), 24));
    ok &= writeFile(folder, "ruined.bmp", bmpFile(ruined(), 24));
    const Palette classic = classicPalette();
    ok &= writeFile(folder, "logo.bmp", bmpFile(toPalette(logo(), classic), 4, classic));
    ok &= writeFile(folder, "portrait.bmp", bmpFile(greyIndexed(portrait()), 8, greyPalette()));
    // The window's icons, and the Windows program's: the sizes title bars, task switchers and
    // Explorer ask for, from the same drawings as the menu's.
    QList<QImage> windowIcons;
    for (const int size : {16, 24, 32, 48, 64, 256})
        windowIcons.append(icon(size));
    ok &= writeFile(folder, "tyubelki.ico", icoFile(windowIcons));
    // The menu's icons, in every size the icon themes ask for (48 is the one each must have).
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok &= writeFile(folder, QStringLiteral("tyubelki-%1.png").arg(size), encoded(icon(size), "png"));
    // Which Qt drew them: where the pictures test runs this tool on the same Qt it expects the
    // very bytes again, on another only the same pixels up to another way of smoothing.
    ok &= writeFile(folder, "made-with", QByteArray("Qt ") + qVersion() + '\n');
    return ok ? 0 : 1;
}
