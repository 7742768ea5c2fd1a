// imagegen MANIFEST RESOURCES_DIR
// Draws every image of the manifest into RESOURCES_DIR/<bundle>/..., writes
// RESOURCES_DIR/<bundle>.qrc for each bundle and removes PNGs of the bundle
// folders that the manifest no longer lists. Files whose bytes do not change
// are left alone, so a rerun rebuilds nothing.

#include "resources/imagegen/imagepainter.h"
#include "resources/imagegen/manifest.h"
#include "resources/imagegen/qrcwriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "imagegen: %s\n", qPrintable(text));
}

// 1 written, 0 unchanged, -1 failed.
int writeIfChanged(const QString &fileName, const QByteArray &bytes)
{
    QFile current(fileName);
    // A file that is missing or cannot be read falls through to the write below.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return 0;
    // Closed before the new file takes over the name, since some platforms refuse to replace a
    // file that is still open.
    current.close();
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        say(QStringLiteral("cannot create the folder of %1").arg(fileName));
        return -1;
    }
    // QSaveFile writes to a temporary file that commit() renames into place, so a failed or short
    // write leaves the old file as it was.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        say(QStringLiteral("%1: %2").arg(fileName, out.errorString()));
        return -1;
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QGuiApplication, which loads the platform plugin as it is
    // constructed. Offscreen lets the tool run on a build machine without a display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    // The program name counts as the first argument. Wrong usage exits with 2, later failures with
    // 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: imagegen MANIFEST RESOURCES_DIR\n");
        return 2;
    }
    const QDir resources(args.at(2));
    if (!resources.exists()) {
        say(QStringLiteral("no folder %1").arg(args.at(2)));
        return 1;
    }

    // The whole manifest is parsed before the first file is written, so a bad line leaves the
    // folder untouched.
    imagegen::Manifest manifest;
    if (!manifest.load(args.at(1))) {
        say(manifest.errorString());
        return 1;
    }

    int written = 0;
    QSet<QString> listed;
    for (const imagegen::ManifestEntry &e : manifest.entries()) {
        const QImage image = imagegen::ImagePainter::compact(imagegen::ImagePainter::draw(e));
        const QByteArray png = imagegen::ImagePainter::encodePng(image);
        if (png.isEmpty()) {
            say(QStringLiteral("line %1: cannot encode %2").arg(e.line).arg(e.resourcePath));
            return 1;
        }
        const QString fileName = resources.filePath(e.filePath());
        const int r = writeIfChanged(fileName, png);
        if (r < 0)
            return 1;
        written += r;
        // Stored as an absolute path because the clean-up below looks files up in that form; a
        // different spelling of the same path would count as unlisted and be deleted.
        listed.insert(QFileInfo(fileName).absoluteFilePath());
    }

    // A bundle without entries still gets its .qrc, with no files in it.
    for (const QString &bundle : imagegen::Manifest::bundles()) {
        const QString qrc = imagegen::QrcWriter::render(bundle, manifest.entries());
        const int r = writeIfChanged(resources.filePath(bundle + QStringLiteral(".qrc")), qrc.toUtf8());
        if (r < 0)
            return 1;
        written += r;
    }

    // Clean-up comes last: an earlier failure has already returned, so old PNGs are deleted only
    // once the new images and lists are in place.
    int removed = 0;
    for (const QString &bundle : imagegen::Manifest::bundles()) {
        QDirIterator it(resources.filePath(bundle), {QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QFileInfo(it.next()).absoluteFilePath();
            if (listed.contains(file))
                continue;
            if (!QFile::remove(file)) {
                say(QStringLiteral("cannot remove %1").arg(file));
                return 1;
            }
            say(QStringLiteral("removed %1 (not in the manifest)").arg(resources.relativeFilePath(file)));
            ++removed;
        }
    }

    // The written count takes in the .qrc files as well as the images, so it can exceed the image
    // count.
    say(QStringLiteral("%1 images, %2 files written, %3 removed")
            .arg(manifest.entries().size()).arg(written).arg(removed));
    return 0;
}
