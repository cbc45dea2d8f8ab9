// How the pictures test compares a redrawn picture with the committed one.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Another Qt, zlib or libjpeg smooths edges a few levels differently, and where a picture is
// reduced to a palette such a shift may tip a lone pixel over to the neighbouring colour.
// A shape moved, recoloured or missing, or a picture tinted, changes far more than that.
constexpr int levelSlack = 24;      // per channel, any pixel
constexpr int strayPerMille = 5;    // pixels beyond the slack: 0.5 %, and always one
constexpr double meanSlack = 2.0;   // mean difference over all colour channels, in levels

// Empty when `fresh` shows the same picture as `committed` within that smoothing, otherwise
// what differs.
QString pixelDifference(const QImage &committed, const QImage &fresh);

// Empty when a redrawn file matches the committed one: the same bytes where the tool ran on
// the Qt the pictures were made with, the same pixels within the smoothing on another.
QString redrawDifference(const QByteArray &committed, const QByteArray &fresh, bool sameQt);
