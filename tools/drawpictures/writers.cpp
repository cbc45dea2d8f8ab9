// Encoders. Qt cannot write 4-bit BMPs nor an ICO holding a 16-colour image, so the DIB and
// ICO writers are ours; the 24- and 8-bit BMPs go through the same DIB writer so that every
// bitmap of the game is laid out the same way.

#include "writers.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <climits>
#include <cstdio>

namespace drawpictures {

namespace {

void putLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void putLe32(QByteArray &out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// Rows of a DIB are padded to whole 32-bit words.
int dibStride(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Pixel rows bottom-up. For 24 bits `image` is any RGB image, for 32 an ARGB32 one with its
// alpha (straight, not premultiplied); for 4 and 8 bits it is an Indexed8 image whose indices
// already refer to the palette that goes with it.
QByteArray dibPixels(const QImage &image, int bits)
{
    const int stride = dibStride(image.width(), bits);
    QByteArray out;
    out.reserve(stride * image.height());
    const QImage rgb = bits == 24 ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            if (bits == 24) {
                const QRgb c = rgb.pixel(x, y);
                row[3 * x] = char(qBlue(c));
                row[3 * x + 1] = char(qGreen(c));
                row[3 * x + 2] = char(qRed(c));
            } else if (bits == 32) {
                const QRgb c = image.pixel(x, y);
                row[4 * x] = char(qBlue(c));
                row[4 * x + 1] = char(qGreen(c));
                row[4 * x + 2] = char(qRed(c));
                row[4 * x + 3] = char(qAlpha(c));
            } else if (bits == 8) {
                row[x] = char(image.pixelIndex(x, y));
            } else { // 4 bits: the left pixel sits in the high nibble
                const int index = image.pixelIndex(x, y) & 0x0f;
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
            }
        }
        out.append(row);
    }
    return out;
}

// BITMAPINFOHEADER, palette and pixels. An ICO stores its image with the height doubled
// (colour rows plus mask rows), hence `headerHeight`.
QByteArray dib(const QImage &image, int bits, const Palette &palette, int headerHeight)
{
    const QByteArray pixels = dibPixels(image, bits);
    QByteArray out;
    putLe32(out, 40);
    putLe32(out, quint32(image.width()));
    putLe32(out, quint32(headerHeight));
    putLe16(out, 1);    // planes
    putLe16(out, bits);
    putLe32(out, 0);    // BI_RGB, no compression
    putLe32(out, quint32(pixels.size()));
    putLe32(out, 2835); // 72 dots per inch, horizontally
    putLe32(out, 2835); // and vertically
    putLe32(out, quint32(palette.size()));
    putLe32(out, 0);    // all colours are important
    for (const QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    out.append(pixels);
    return out;
}

} // namespace

QByteArray bmpFile(const QImage &image, int bits, const Palette &palette)
{
    const QByteArray body = dib(image, bits, palette, image.height());
    QByteArray out("BM");
    putLe32(out, quint32(14 + body.size()));
    putLe32(out, 0);
    putLe32(out, quint32(14 + 40 + palette.size() * 4)); // where the pixels start
    out.append(body);
    return out;
}

// An ICO: the directory, then each image. Below 256 pixels an image is a 32-bit DIB with its
// alpha, followed by the AND mask the format asks for (set where the image is see-through, for
// readers that ignore the alpha); at 256 pixels it is a PNG, as Windows stores its large icons.
QByteArray icoFile(const QList<QImage> &images)
{
    QList<QByteArray> stored;
    for (const QImage &image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        if (argb.width() >= 256) {
            stored.append(encoded(argb, "png"));
            continue;
        }
        QByteArray dibImage = dib(argb, 32, {}, argb.height() * 2);
        const int maskStride = dibStride(argb.width(), 1);
        for (int y = argb.height() - 1; y >= 0; --y) {
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(argb.pixel(x, y)) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            dibImage.append(row);
        }
        stored.append(dibImage);
    }

    QByteArray out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // an icon, not a cursor
    putLe16(out, int(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width() & 0xff)); // 0 stands for 256
        out.append(char(images[i].height() & 0xff));
        out.append('\0'); // no palette
        out.append('\0');
        putLe16(out, 1);  // planes
        putLe16(out, 32); // bits per pixel
        putLe32(out, quint32(stored[i].size()));
        putLe32(out, offset);
        offset += quint32(stored[i].size());
    }
    for (const QByteArray &image : stored)
        out.append(image);
    return out;
}

// Maps every pixel to the nearest palette colour (plain RGB distance, the earlier entry wins a
// tie), so the result depends on nothing but the picture and the palette.
QImage toPalette(const QImage &picture, const Palette &palette)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    QHash<QRgb, int> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            auto found = nearest.constFind(c);
            if (found == nearest.constEnd()) {
                int best = 0;
                int bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]);
                    const int dg = qGreen(c) - qGreen(palette[i]);
                    const int db = qBlue(c) - qBlue(palette[i]);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) {
                        best = i;
                        bestDistance = distance;
                    }
                }
                found = nearest.insert(c, best);
            }
            out.setPixel(x, y, uint(*found));
        }
    }
    return out;
}

// The sixteen colours every old display knew; the logo is drawn in them.
Palette classicPalette()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

Palette greyPalette()
{
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, i, i));
    return palette;
}

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "drawpictures: cannot encode %s: %s\n", format,
                     qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

} // namespace drawpictures
