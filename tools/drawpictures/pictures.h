// The pictures of the game, one function a picture, each drawn at its stored size.
#pragma once

#include <QColor>
#include <QImage>

#include "writers.h"

namespace drawpictures {

// The card table's cloth, under the emblem's cups and the winnings.
inline const QColor clothGreen(24, 196, 40);

QImage emblem(int size);
QImage icon(int size);
QImage handDown();
QImage winnings();
QImage ruined();
QImage logo();
QImage portrait();
QImage greyIndexed(const QImage &grey8);

} // namespace drawpictures
