// The game's pictures: each one is in the resources with its exact size and stored kind, the
// cheat's hand is clean enough for white to be its transparent colour, and drawpictures still
// draws what is committed in pictures/: the very bytes on the Qt they were made with (the tool
// writes it into made-with beside them), the same pixels up to a little smoothing on another.
// Kinds, sizes and the hand's colours are exact everywhere, in the committed and redrawn files.

#include "PictureComparison.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

enum class Kind { Bmp24, Bmp8Grey, Bmp4, Jpeg, Png, Ico };

struct Picture
{
    const char *file;
    int width;
    int height;
    Kind kind;
    bool compiledIn = true; // the menu's icons are installed beside the program, not built in
};

const Picture pictures[] = {
    {"emblem.bmp", 64, 64, Kind::Bmp24},
    {"banknote_face.jpg", 100, 43, Kind::Jpeg},
    {"banknote_back.jpg", 100, 42, Kind::Jpeg},
    {"hand_down.bmp", 70, 75, Kind::Bmp24},
    {"hand_up.bmp", 70, 75, Kind::Bmp24},
    {"winnings.bmp", 150, 180, Kind::Bmp24},
    {"ruined.bmp", 167, 180, Kind::Bmp24},
    {"logo.bmp", 145, 97, Kind::Bmp4},
    {"portrait.bmp", 146, 139, Kind::Bmp8Grey},
    {"tyubelki.ico", 16, 16, Kind::Ico}, // the first of its sizes
    {"tyubelki-16.png", 16, 16, Kind::Png, false},
    {"tyubelki-24.png", 24, 24, Kind::Png, false},
    {"tyubelki-32.png", 32, 32, Kind::Png, false},
    {"tyubelki-48.png", 48, 48, Kind::Png, false},
    {"tyubelki-64.png", 64, 64, Kind::Png, false},
    {"tyubelki-128.png", 128, 128, Kind::Png, false},
    {"tyubelki-256.png", 256, 256, Kind::Png, false},
};

QString whereToRead(const Picture &picture)
{
    if (!picture.compiledIn)
        return QStringLiteral(PICTURES_DIR "/") + QLatin1String(picture.file);
    return QStringLiteral(":/pictures/") + QLatin1String(picture.file);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The Qt that drawpictures ran on when it drew the pictures in `folder`.
QByteArray madeWith(const QString &folder)
{
    return readAll(folder + QStringLiteral("/made-with")).trimmed();
}

quint32 le(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The changes a redrawn picture is put through to show where the comparison draws its line.
QImage changed(const QImage &picture, const QString &change)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const auto shade = [](int level, int by) { return std::clamp(level + by, 0, 255); };
    if (change == u"one pixel") {
        const QRgb c = image.pixel(w / 2, h / 2);
        image.setPixel(w / 2, h / 2,
                       qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c)));
    } else if (change == u"smoothing") { // every fourth pixel a few levels off, either way
        for (int y = 0; y < h; ++y)
            for (int x = (y % 4); x < w; x += 4) {
                const QRgb c = image.pixel(x, y);
                const int by = (x + y) % 8 ? 6 : -6;
                image.setPixel(x, y, qRgba(shade(qRed(c), by), shade(qGreen(c), by),
                                           shade(qBlue(c), by), qAlpha(c)));
            }
    } else if (change == u"a patch recoloured") {
        for (int y = h / 4; y < h / 2; ++y)
            for (int x = w / 4; x < w / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 255));
    } else if (change == u"moved") { // two pixels to the right, the left edge repeated
        const QImage before = image.copy();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, before.pixel(std::max(0, x - 2), y));
    } else if (change == u"darkened") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y);
                image.setPixel(x, y, qRgba(shade(qRed(c), -12), shade(qGreen(c), -12),
                                           shade(qBlue(c), -12), qAlpha(c)));
            }
    }
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QRgb white = qRgb(255, 255, 255);
const QRgb yellow = qRgb(255, 255, 128);
const QRgb black = qRgb(0, 0, 0);

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithItsSize_data();
    void loadsWithItsSize();
    void storedKind_data();
    void storedKind();
    void everyFileInThePicturesFolderIsKnown();

    void handUpIsHandDownTurnedOver_data();
    void handUpIsHandDownTurnedOver();
    void handHasOnlyWhiteYellowAndOutline_data();
    void handHasOnlyWhiteYellowAndOutline();
    void handEnclosesNoWhite_data();
    void handEnclosesNoWhite();
    void menuIconHasItsShapeOnATransparentGround_data();
    void menuIconHasItsShapeOnATransparentGround();

    void drawpicturesWritesExactlyTheCommittedFiles();
    void drawpicturesNamesTheQtItRunsOn();
    void drawpicturesRedrawsTheCommittedPictures_data();
    void drawpicturesRedrawsTheCommittedPictures();
    void comparisonForgivesSmoothingButNotChanges_data();
    void comparisonForgivesSmoothingButNotChanges();

private:
    void addPictureRows();
    void addCommittedAndRedrawnRows();
    const Picture &currentPicture();
    QString redrawnFolder();
    QString currentFolder();
    QImage handPicture(const char *file);

    QTemporaryDir redrawn;
    std::optional<bool> redrawOk;
};

void PicturesTest::addPictureRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(pictures)); ++i)
        QTest::newRow(pictures[i].file) << i;
}

const Picture &PicturesTest::currentPicture()
{
    QFETCH(int, index);
    return pictures[index];
}

// The rules on kinds and on the hand hold for what is committed and for what the tool draws
// now, whichever Qt it runs on.
void PicturesTest::addCommittedAndRedrawnRows()
{
    QTest::addColumn<bool>("redrawnOnes");
    QTest::newRow("committed") << false;
    QTest::newRow("redrawn") << true;
}

// Where the current row's files are; empty if drawpictures failed.
QString PicturesTest::currentFolder()
{
    QFETCH(bool, redrawnOnes);
    return redrawnOnes ? redrawnFolder() : QStringLiteral(PICTURES_DIR);
}

QImage PicturesTest::handPicture(const char *file)
{
    const QString folder = currentFolder();
    if (folder.isEmpty())
        return {};
    return QImage(folder + '/' + QLatin1String(file)).convertToFormat(QImage::Format_RGB32);
}

void PicturesTest::loadsWithItsSize_data()
{
    addPictureRows();
}

void PicturesTest::loadsWithItsSize()
{
    const Picture &picture = currentPicture();
    const QImage image(whereToRead(picture));
    QVERIFY2(!image.isNull(), qPrintable(whereToRead(picture)));
    QCOMPARE(image.size(), QSize(picture.width, picture.height));
}

void PicturesTest::storedKind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("redrawnOnes");
    for (int i = 0; i < int(std::size(pictures)); ++i) {
        QTest::addRow("committed %s", pictures[i].file) << i << false;
        QTest::addRow("redrawn %s", pictures[i].file) << i << true;
    }
}

// The header bytes, not what QImage makes of them: a 24-bit picture saved as 32 bits, or a
// 16-colour one saved as 256, loads just the same but is not what the game ships.
void PicturesTest::storedKind()
{
    const Picture &picture = currentPicture();
    QFETCH(bool, redrawnOnes);
    QString path = whereToRead(picture);
    if (redrawnOnes) {
        QVERIFY2(!redrawnFolder().isEmpty(), "drawpictures did not run");
        path = redrawnFolder() + '/' + QLatin1String(picture.file);
    }
    const QByteArray bytes = readAll(path);
    QVERIFY2(bytes.size() > 64, "the file is missing or truncated");

    switch (picture.kind) {
    case Kind::Jpeg:
        QVERIFY(bytes.startsWith("\xff\xd8\xff"));
        QVERIFY(bytes.endsWith("\xff\xd9"));
        return;
    case Kind::Png:
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        return;
    case Kind::Ico: {
        // The window's icons: every size a title bar, a task switcher or Explorer asks for,
        // each with its alpha, and each the very menu icon of its size.
        const int sizes[] = {16, 24, 32, 48, 64, 256};
        QCOMPARE(le(bytes, 0, 2), 0u); // reserved
        QCOMPARE(le(bytes, 2, 2), 1u); // an icon
        QCOMPARE(le(bytes, 4, 2), quint32(std::size(sizes)));
        QBuffer file(const_cast<QByteArray *>(&bytes));
        QImageReader reader(&file, "ico");
        for (int i = 0; i < int(std::size(sizes)); ++i) {
            const int entry = 6 + 16 * i, size = sizes[i];
            QCOMPARE(quint8(bytes[entry]), quint8(size & 0xff)); // 0 stands for 256
            QCOMPARE(le(bytes, entry + 6, 2), 32u);               // bits per pixel
            const int image = int(le(bytes, entry + 12, 4));
            if (size == 256) {
                QVERIFY(bytes.mid(image).startsWith("\x89PNG\r\n\x1a\n"));
            } else {
                QCOMPARE(le(bytes, image, 4), 40u);                   // BITMAPINFOHEADER
                QCOMPARE(le(bytes, image + 8, 4), quint32(2 * size)); // colour and mask rows
                QCOMPARE(le(bytes, image + 14, 2), 32u);
            }
            QVERIFY(reader.jumpToImage(i));
            const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
            const QString folder = redrawnOnes ? redrawnFolder() : QStringLiteral(PICTURES_DIR);
            const QImage menu = QImage(QStringLiteral("%1/tyubelki-%2.png").arg(folder).arg(size))
                                    .convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!read.isNull() && read == menu,
                     qPrintable(QStringLiteral("the %1-pixel window icon is not the menu's").arg(size)));
        }
        return;
    }
    case Kind::Bmp24:
    case Kind::Bmp8Grey:
    case Kind::Bmp4:
        break;
    }

    const int bits = picture.kind == Kind::Bmp24 ? 24 : picture.kind == Kind::Bmp8Grey ? 8 : 4;
    const int colours = bits == 24 ? 0 : 1 << bits;
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(le(bytes, 2, 4), quint32(bytes.size()));
    QCOMPARE(le(bytes, 14, 4), 40u);
    QCOMPARE(le(bytes, 18, 4), quint32(picture.width));
    QCOMPARE(le(bytes, 22, 4), quint32(picture.height)); // positive: rows stored bottom-up
    QCOMPARE(le(bytes, 28, 2), quint32(bits));
    QCOMPARE(le(bytes, 30, 4), 0u); // uncompressed
    const quint32 used = le(bytes, 46, 4);
    QCOMPARE(used == 0 ? quint32(colours) : used, quint32(colours));
    QCOMPARE(le(bytes, 10, 4), quint32(54 + colours * 4)); // pixels right after the palette
    const int stride = ((picture.width * bits + 31) / 32) * 4;
    QCOMPARE(bytes.size(), 54 + colours * 4 + stride * picture.height);

    if (picture.kind == Kind::Bmp8Grey) {
        for (int i = 0; i < 256; ++i) {
            const int at = 54 + 4 * i;
            QVERIFY2(quint8(bytes[at]) == i && quint8(bytes[at + 1]) == i
                         && quint8(bytes[at + 2]) == i,
                     qPrintable(QStringLiteral("palette entry %1 is not grey level %1").arg(i)));
        }
    }
}

// A picture added to the folder but forgotten in the table (or the .qrc) is caught here.
void PicturesTest::everyFileInThePicturesFolderIsKnown()
{
    QSet<QString> known;
    for (const Picture &picture : pictures)
        known.insert(QLatin1String(picture.file));
    const QStringList files =
        QDir(QStringLiteral(PICTURES_DIR))
            .entryList({"*.bmp", "*.jpg", "*.png", "*.ico"}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        QVERIFY2(known.contains(file), qPrintable(file + " is not checked by this test"));
        const bool compiledIn = std::find_if(std::begin(pictures), std::end(pictures), [&](const Picture &p) {
                                    return file == QLatin1String(p.file);
                                })->compiledIn;
        QCOMPARE(QFile::exists(":/pictures/" + file), compiledIn);
    }
}

void PicturesTest::handUpIsHandDownTurnedOver_data()
{
    addCommittedAndRedrawnRows();
}

void PicturesTest::handUpIsHandDownTurnedOver()
{
    const QImage down = handPicture("hand_down.bmp");
    const QImage up = handPicture("hand_up.bmp");
    QVERIFY(!down.isNull() && !up.isNull());
    QVERIFY2(up != down, "the two hands are the same picture, not one turned over");
    QVERIFY(up == down.mirrored(false, true));
}

// White is the transparent colour of the hand: a pixel of any other light shade would show as
// a fringe, and yellow touching white means a gap in the outline.
void PicturesTest::handHasOnlyWhiteYellowAndOutline_data()
{
    addCommittedAndRedrawnRows();
}

void PicturesTest::handHasOnlyWhiteYellowAndOutline()
{
    const QImage hand = handPicture("hand_down.bmp");
    QVERIFY(!hand.isNull());
    QHash<QRgb, int> count;
    for (int y = 0; y < hand.height(); ++y) {
        for (int x = 0; x < hand.width(); ++x) {
            const QRgb c = hand.pixel(x, y);
            QVERIFY2(c == white || c == yellow || c == black,
                     qPrintable(QStringLiteral("pixel (%1, %2) is #%3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(c & 0xffffff, 6, 16, QLatin1Char('0'))));
            ++count[c];
            if (c != yellow)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    QVERIFY2(!hand.valid(x + dx, y + dy) || hand.pixel(x + dx, y + dy) != white,
                             qPrintable(QStringLiteral("yellow (%1, %2) touches white")
                                            .arg(x)
                                            .arg(y)));
        }
    }
    // A hand, not an empty or all-yellow square.
    QVERIFY(count[yellow] > hand.width() * hand.height() / 5);
    QVERIFY(count[white] > hand.width() * hand.height() / 5);
    QVERIFY(count[black] > 100);
}

// Every white pixel must be reachable from the border through white: a pocket of white inside
// the hand would let the table show through it.
void PicturesTest::handEnclosesNoWhite_data()
{
    addCommittedAndRedrawnRows();
}

void PicturesTest::handEnclosesNoWhite()
{
    const QImage hand = handPicture("hand_down.bmp");
    QVERIFY(!hand.isNull());
    const int w = hand.width(), h = hand.height();
    QList<bool> outside(w * h, false);
    QList<QPoint> todo;
    for (int x = 0; x < w; ++x)
        todo << QPoint(x, 0) << QPoint(x, h - 1);
    for (int y = 0; y < h; ++y)
        todo << QPoint(0, y) << QPoint(w - 1, y);
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        if (!hand.valid(p) || outside[p.y() * w + p.x()] || hand.pixel(p) != white)
            continue;
        outside[p.y() * w + p.x()] = true;
        todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QVERIFY2(hand.pixel(x, y) != white || outside[y * w + x],
                     qPrintable(QStringLiteral("white (%1, %2) is shut inside the hand")
                                    .arg(x)
                                    .arg(y)));
}

// A menu icon is the cups (and from 32 pixels the note) on a see-through ground, with the
// guidelines' margin round them: a square of cloth, or a shape to the edge, would stand out of every icon theme.
void PicturesTest::menuIconHasItsShapeOnATransparentGround_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("redrawnOnes");
    for (int i = 0; i < int(std::size(pictures)); ++i) {
        if (pictures[i].compiledIn)
            continue;
        QTest::addRow("committed %s", pictures[i].file) << i << false;
        QTest::addRow("redrawn %s", pictures[i].file) << i << true;
    }
}

void PicturesTest::menuIconHasItsShapeOnATransparentGround()
{
    const Picture &picture = currentPicture();
    const QString folder = currentFolder();
    QVERIFY2(!folder.isEmpty(), "drawpictures did not run");
    const QImage icon(folder + '/' + QLatin1String(picture.file));
    QVERIFY(!icon.isNull());
    QVERIFY2(icon.hasAlphaChannel(), "the icon has no alpha channel");
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    // A sixteenth of the side on each side is left for the margin; the anti-aliased edge of a
    // shape may reach into it, so only the outer half of the margin (one pixel at the smallest
    // sizes) is asked to be clear, and a faint trace of a neighbouring edge is let be.
    const int clear = std::max(1, size / 32);
    const int faint = 32;
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            const bool inMargin = x < clear || y < clear || x >= size - clear || y >= size - clear;
            QVERIFY2(!inMargin || alpha < faint,
                     qPrintable(QStringLiteral("(%1, %2) in the margin has alpha %3").arg(x).arg(y).arg(alpha)));
            opaque += alpha == 255;
        }
    }
    // The ground under the left cup, beside the ball, is see-through; the cups and the note
    // are not.
    QCOMPARE(qAlpha(argb.pixel(size * 14 / 64, size * 54 / 64)), 0);
    QVERIFY2(opaque > size * size / 5 && opaque < size * size * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2 pixels are opaque").arg(opaque).arg(size * size)));
}

// Runs drawpictures once, into a folder of its own.
QString PicturesTest::redrawnFolder()
{
    if (!redrawOk) {
        QProcess tool;
        tool.start(QStringLiteral(DRAWPICTURES), {redrawn.path()});
        const bool finished = tool.waitForFinished(120000);
        redrawOk = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (!*redrawOk)
            qWarning("drawpictures failed: %s", tool.readAllStandardError().constData());
    }
    return *redrawOk ? redrawn.path() : QString();
}

void PicturesTest::drawpicturesWritesExactlyTheCommittedFiles()
{
    const QString folder = redrawnFolder();
    QVERIFY2(!folder.isEmpty(), "drawpictures did not run");
    const QStringList pictureKinds{"*.bmp", "*.jpg", "*.png", "*.ico", "made-with"};
    const QStringList drawn = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QStringList committed =
        QDir(QStringLiteral(PICTURES_DIR)).entryList(pictureKinds, QDir::Files, QDir::Name);
    QCOMPARE(drawn, committed);
}

// The record decides how strictly the pictures are compared, so it must follow the Qt the
// tool runs on, and the committed one must name a Qt.
void PicturesTest::drawpicturesNamesTheQtItRunsOn()
{
    const QString folder = redrawnFolder();
    QVERIFY2(!folder.isEmpty(), "drawpictures did not run");
    QCOMPARE(madeWith(folder), QByteArray("Qt ") + qVersion());
    QVERIFY2(madeWith(QStringLiteral(PICTURES_DIR)).startsWith("Qt 6."),
             "pictures/made-with is missing or names no Qt");
}

void PicturesTest::drawpicturesRedrawsTheCommittedPictures_data()
{
    addPictureRows();
}

void PicturesTest::drawpicturesRedrawsTheCommittedPictures()
{
    const Picture &picture = currentPicture();
    const QString folder = redrawnFolder();
    QVERIFY2(!folder.isEmpty(), "drawpictures did not run");
    const QByteArray fresh = readAll(folder + '/' + QLatin1String(picture.file));
    const QByteArray committed =
        readAll(QStringLiteral(PICTURES_DIR "/") + QLatin1String(picture.file));
    QVERIFY(!committed.isEmpty());
    const QByteArray madeOn = madeWith(QStringLiteral(PICTURES_DIR));
    const QByteArray runsOn = madeWith(folder);
    const bool sameQt = madeOn == runsOn;
    if (!sameQt)
        qInfo("the pictures were made with %s, drawpictures runs on %s: comparing pixels",
              madeOn.constData(), runsOn.constData());
    const QString difference = redrawDifference(committed, fresh, sameQt);
    QVERIFY2(difference.isEmpty(),
             qPrintable(difference + ": the committed picture differs from what drawpictures "
                                     "draws now; rerun drawpictures with the pictures folder as "
                                     "its argument"));
}

// Each committed picture, changed as another Qt might change it or as a real fault would, is
// handed to the comparison as if the tool had drawn it, on the same Qt or on another.
void PicturesTest::comparisonForgivesSmoothingButNotChanges_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sameQt");
    QTest::addColumn<bool>("matches");
    struct Case
    {
        const char *change;
        bool sameQt;
        bool matches;
    };
    static const Case cases[] = {
        {"nothing", true, true},
        {"nothing", false, true},
        {"one pixel", true, false},
        {"one pixel", false, true},
        {"smoothing", false, true},
        {"a patch recoloured", false, false},
        {"moved", false, false},
        {"darkened", false, false},
    };
    for (int i = 0; i < int(std::size(pictures)); ++i)
        for (const Case &c : cases)
            QTest::addRow("%s, %s, %s Qt", pictures[i].file, c.change,
                          c.sameQt ? "same" : "another")
                << i << QString::fromLatin1(c.change) << c.sameQt << c.matches;
}

void PicturesTest::comparisonForgivesSmoothingButNotChanges()
{
    const Picture &picture = currentPicture();
    QFETCH(QString, change);
    QFETCH(bool, sameQt);
    QFETCH(bool, matches);
    const QByteArray committed =
        readAll(QStringLiteral(PICTURES_DIR "/") + QLatin1String(picture.file));
    const QImage decoded = QImage::fromData(committed);
    QVERIFY(!decoded.isNull());
    // Unchanged, the "redrawn" file is the committed one; changed, a lossless copy of the change.
    const QByteArray fresh = change == u"nothing" ? committed : pngBytes(changed(decoded, change));
    QVERIFY(!fresh.isEmpty());
    const QString difference = redrawDifference(committed, fresh, sameQt);
    if (matches)
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    else
        QVERIFY2(!difference.isEmpty(), "the change went unnoticed");
}

QTEST_GUILESS_MAIN(PicturesTest)

#include "pictures_test.moc"
