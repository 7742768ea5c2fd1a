/*
 * Compares screenshots with reference images, pixel by pixel and folder by folder. checkFolder()
 * walks the references, passes each pair to compare(), and turns every mismatch into one report
 * line, with a diff image on disk where one could be made. A second pass over the shots finds
 * those that have no reference. Nothing is kept between calls.
 */
#include "imagecompare.h"

#include <QDir>
#include <QFileInfo>

namespace visual {

Comparison compare(const QImage &reference, const QImage &shot, const Tolerance &tolerance)
{
    Comparison result;
    // A file that cannot be loaded gives a null QImage, so it ends here as a mismatch without a
    // diff.
    if (reference.isNull() || shot.isNull()) {
        result.reason = QStringLiteral("image missing or unreadable");
        return result;
    }
    if (reference.size() != shot.size()) {
        result.reason = QStringLiteral("size %1x%2, reference %3x%4")
                            .arg(shot.width())
                            .arg(shot.height())
                            .arg(reference.width())
                            .arg(reference.height());
        return result;
    }
    // The scan lines are read as QRgb below, which is only right for 32-bit pixels, whatever
    // format the files had.
    const QImage a = reference.convertToFormat(QImage::Format_ARGB32);
    const QImage b = shot.convertToFormat(QImage::Format_ARGB32);
    QImage diff(b.size(), QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(diff.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            // The largest single channel difference counts, not the sum: (20,20,20) against
            // (255,0,0) gives 235, while 32 in all four channels still passes by default.
            const int d = qMax(qMax(qAbs(qRed(ra[x]) - qRed(rb[x])), qAbs(qGreen(ra[x]) - qGreen(rb[x]))),
                               qMax(qAbs(qBlue(ra[x]) - qBlue(rb[x])), qAbs(qAlpha(ra[x]) - qAlpha(rb[x]))));
            if (d > tolerance.channel) {
                // Red, with the shot's light in it so that its shapes show.
                ++result.differing;
                const int g = qGray(rb[x]) / 2;
                out[x] = qRgb(255, g, g);
            } else {
                const int g = qGray(rb[x]) / 3;
                out[x] = qRgb(g, g, g);
            }
        }
    }
    // Rounded down: 200x120 at a share of 0.001 allows 24 pixels, and an image below 1000 pixels
    // allows none.
    const int allowed = int(tolerance.share * b.width() * b.height());
    result.same = result.differing <= allowed;
    if (!result.same) {
        result.reason = QStringLiteral("%1 pixels differ, %2 allowed").arg(result.differing).arg(allowed);
        result.diff = diff;
    }
    return result;
}

Report checkFolder(const QString &references, const QString &shots, const QString &diffs, const Tolerance &tolerance)
{
    Report report;
    const QStringList pngs{QStringLiteral("*.png")};
    const QStringList referenceNames = QDir(references).entryList(pngs, QDir::Files, QDir::Name);
    for (const QString &name : referenceNames) {
        const QString shotPath = QDir(shots).filePath(name);
        if (!QFileInfo::exists(shotPath)) {
            report.failures << name + QStringLiteral(": the demo took no such shot");
            continue;
        }
        // A missing shot is a failure but not a comparison, so failures can outnumber compared.
        ++report.compared;
        const Comparison c = compare(QImage(QDir(references).filePath(name)), QImage(shotPath), tolerance);
        if (c.same)
            continue;
        QString line = name + QStringLiteral(": ") + c.reason;
        // The folder is made only once there is a diff to store. If making it or saving fails, the
        // mismatch is still reported, just without a path.
        if (!c.diff.isNull() && QDir().mkpath(diffs)) {
            const QString diffPath = QDir(diffs).filePath(name);
            if (c.diff.save(diffPath))
                line += QStringLiteral(" (diff: ") + diffPath + QLatin1Char(')');
        }
        report.failures << line;
    }
    for (const QString &name : QDir(shots).entryList(pngs, QDir::Files, QDir::Name)) {
        if (!referenceNames.contains(name))
            report.fresh << name;
    }
    return report;
}

} // namespace visual
