// How the pictures are stored: our own BMP and ICO writers, Qt's JPEG and PNG encoders, and
// the palettes of the pictures that have one.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace drawpictures {

using Palette = QList<QRgb>;

// A BMP file of 24 bits, or of 4 or 8 bits with `palette` (then `image` is Indexed8).
QByteArray bmpFile(const QImage &image, int bits, const Palette &palette = {});
// An ICO holding the images, each of its own size: 32-bit with alpha, the 256-pixel one as PNG.
QByteArray icoFile(const QList<QImage> &images);
// Qt's encoder for `format` ("jpg", "png"); empty, with a message, if it fails.
QByteArray encoded(const QImage &image, const char *format, int quality = -1);

QImage toPalette(const QImage &picture, const Palette &palette);
Palette classicPalette();
Palette greyPalette();

} // namespace drawpictures
