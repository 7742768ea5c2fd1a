#ifndef IMAGECOMPARE_H
#define IMAGECOMPARE_H

#include <QImage>
#include <QString>
#include <QStringList>

// Screenshots against their references.
namespace visual {

struct Tolerance
{
    // A pixel differs when one of its channels is off by more than this
    // (anti-aliasing and rounding stay below it).
    int channel = 32;
    // An image differs when more than this share of its pixels differ.
    double share = 0.001;
};

struct Comparison
{
    bool same = false;
    QString reason;    // why not, for the report
    int differing = 0; // pixels
    QImage diff;       // the shot dimmed, differing pixels red; null when same
};

Comparison compare(const QImage &reference, const QImage &shot, const Tolerance &tolerance = Tolerance());

struct Report
{
    QStringList failures; // one line each: reference without shot, or differs
    QStringList fresh;    // shots without a reference
    int compared = 0;
    bool ok() const { return failures.isEmpty(); }
};

// Compares every reference PNG in references with the shot of the same name
// in shots; writes a diff PNG for each that differs into diffs. Shots that
// have no reference are listed, not failed: scripts/update-visual adds them.
Report checkFolder(const QString &references, const QString &shots, const QString &diffs,
                   const Tolerance &tolerance = Tolerance());

} // namespace visual

#endif
