/*
 * Reads the text that lists the images to generate and turns it into a checked vector of entries,
 * one per usable line. load() reads a file and hands its text to parse(), which tests a line's
 * fields in turn before appending the entry. The first bad line goes through fail(), which empties
 * the vector, so a caller sees either a complete list or an error text and no entries.
 */
#include "resources/imagegen/manifest.h"

#include "resources/bundlelist.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace imagegen {

namespace {

constexpr int kMaxSide = 4096;

} // namespace

QString ManifestEntry::filePath() const
{
    // mid(2) drops the leading ":/", which parse() has made sure of; a hand-made entry with
    // another prefix would lose its first two characters.
    return bundle + QLatin1Char('/') + resourcePath.mid(2);
}

QStringList Manifest::bundles()
{
#define PANEKIT_BUNDLE_NAME(name) QStringLiteral(#name),
    return {PANEKIT_BUNDLES(PANEKIT_BUNDLE_NAME)};
#undef PANEKIT_BUNDLE_NAME
}

QStringList Manifest::kinds()
{
    return {QStringLiteral("button-normal"), QStringLiteral("button-pressed"),
            QStringLiteral("button-disabled"), QStringLiteral("icon"),
            QStringLiteral("panel"), QStringLiteral("zone"), QStringLiteral("background"),
            QStringLiteral("line"), QStringLiteral("segment"), QStringLiteral("back-normal"),
            QStringLiteral("back-pressed")};
}

bool Manifest::fail(int line, const QString &message)
{
    // Entries read before the bad line go too, so no half list can be used by mistake.
    m_entries.clear();
    m_error = QStringLiteral("line %1: %2").arg(line).arg(message);
    return false;
}

bool Manifest::parse(const QString &text)
{
    // Segments are plain names that never start with a dot: no empty, "."
    // or ".." segment can leave the bundle's folder once the path becomes a
    // file name.
    static const QRegularExpression pathRe(
        QStringLiteral("^:/(?:[A-Za-z0-9_-][A-Za-z0-9_.-]*/)*[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.png$"));
    static const QRegularExpression colourRe(
        QStringLiteral("^#(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    static const QRegularExpression space(QStringLiteral("\\s+"));

    m_entries.clear();
    m_error.clear();
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is already trimmed, so no empty first field shifts the others.
        const QStringList f = line.split(space);
        if (f.size() < 6)
            return fail(lineNo, QStringLiteral("expected bundle, path, width, height, kind, colour [label]"));

        ManifestEntry e;
        e.line = lineNo;
        e.bundle = f.at(0);
        e.resourcePath = f.at(1);
        bool wOk = false;
        bool hOk = false;
        // toInt() gives 0 on failure; the flags are kept for the size check further down.
        e.size = QSize(f.at(2).toInt(&wOk), f.at(3).toInt(&hOk));
        e.kind = f.at(4);
        // Fields from the seventh on are joined by single spaces, so runs of blanks shrink; with
        // six fields the label is empty.
        e.label = f.mid(6).join(QLatin1Char(' '));

        if (!bundles().contains(e.bundle))
            return fail(lineNo, QStringLiteral("unknown bundle \"%1\"").arg(e.bundle));
        if (!pathRe.match(e.resourcePath).hasMatch())
            return fail(lineNo, QStringLiteral("bad resource path \"%1\" (want :/folder/name.png)").arg(e.resourcePath));
        // Keyed by path alone, so two bundles cannot share a resource path either.
        if (seen.contains(e.resourcePath))
            return fail(lineNo, QStringLiteral("%1 is listed twice").arg(e.resourcePath));
        if (!wOk || !hOk || e.size.width() < 1 || e.size.height() < 1
            || e.size.width() > kMaxSide || e.size.height() > kMaxSide)
            return fail(lineNo, QStringLiteral("bad size %1x%2").arg(f.at(2), f.at(3)));
        if (!kinds().contains(e.kind))
            return fail(lineNo, QStringLiteral("unknown kind \"%1\" (one of %2)").arg(e.kind, kinds().join(QLatin1Char(' '))));
        if (!colourRe.match(f.at(5)).hasMatch())
            return fail(lineNo, QStringLiteral("bad colour \"%1\" (want #rrggbb or #aarrggbb)").arg(f.at(5)));
        // Eight digits put alpha first: #80ff0000 is half-transparent red.
        e.colour = QColor(f.at(5));

        seen.insert(e.resourcePath);
        m_entries.append(e);
    }
    return true;
}

bool Manifest::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_entries.clear();
        m_error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()));
}

} // namespace imagegen
