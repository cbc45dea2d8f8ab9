/*
 * Judges whether a redrawn picture matches the committed one and answers with what differs, or an
 * empty string for a match. On the same Qt, redrawDifference accepts only equal bytes; otherwise
 * it decodes both files and passes them to pixelDifference. That checks the size, then the count
 * of stray pixels, then the mean colour difference, and reports the first check that fails.
 */
#include "PictureComparison.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

QString pixelDifference(const QImage &committed, const QImage &fresh)
{
    if (committed.size() != fresh.size())
        return QStringLiteral("the size differs");
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = fresh.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    int stray = 0;
    QPoint firstStray;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q));
            const int db = std::abs(qBlue(p) - qBlue(q)), da = std::abs(qAlpha(p) - qAlpha(q));
            sum += dr + dg + db;
            // The post-increment counts every stray pixel but lets only the first, row by row, set
            // firstStray.
            if (std::max({dr, dg, db, da}) > levelSlack && stray++ == 0)
                firstStray = QPoint(x, y);
        }
    }
    const int pixels = a.width() * a.height();
    // A 64 by 64 picture may have 4096 * 5 / 1000 = 20 strays; under 200 pixels the division gives
    // 0 and max allows one.
    const int allowed = std::max(1, pixels * strayPerMille / 1000);
    if (stray > allowed)
        return QStringLiteral("%1 pixels differ by more than %2 levels (%3 may), "
                              "the first at (%4, %5)")
            .arg(stray)
            .arg(levelSlack)
            .arg(allowed)
            .arg(firstStray.x())
            .arg(firstStray.y());
    // Catches an even tint: every channel darker by 12 stays within levelSlack, yet the mean is
    // 12.
    const double mean = double(sum) / (3.0 * pixels);
    if (mean > meanSlack)
        return QStringLiteral("the colours differ by %1 levels on average (%2 may)")
            .arg(mean, 0, 'f', 2)
            .arg(meanSlack);
    return {};
}

QString redrawDifference(const QByteArray &committed, const QByteArray &fresh, bool sameQt)
{
    if (sameQt)
        return committed == fresh ? QString() : QStringLiteral("the bytes differ");
    const QImage a = QImage::fromData(committed), b = QImage::fromData(fresh);
    if (a.isNull() || b.isNull())
        return QStringLiteral("the file cannot be read");
    return pixelDifference(a, b);
}
