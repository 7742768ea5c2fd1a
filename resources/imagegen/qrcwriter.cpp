/*
 * Builds the .qrc text of one bundle in two passes: its entries are first grouped by folder in
 * nested maps, then the maps are written out as XML. The text is returned for the caller to save;
 * a bundle without entries yields an RCC element with no qresource.
 */
#include "resources/imagegen/qrcwriter.h"

#include "resources/imagegen/manifest.h"

#include <QMap>
#include <QXmlStreamWriter>

namespace imagegen {

QString QrcWriter::render(const QString &bundle, const QVector<ManifestEntry> &entries)
{
    // Sorted by folder and name, so that a rerun writes the same text.
    QMap<QString, QMap<QString, QString>> byFolder;
    for (const ManifestEntry &e : entries) {
        if (e.bundle != bundle)
            continue;
        const QString path = e.resourcePath.mid(1); // "/image/07_yes_btn_n.png"
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        // An image at the root, such as ":/a.png", has its last slash at 0, where left(0) would
        // give an empty prefix.
        const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
        byFolder[folder].insert(path.mid(slash + 1), e.filePath());
    }

    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE RCC>"));
    xml.writeComment(QStringLiteral(" Written by resources/imagegen from manifest.txt: edit the manifest, not this file. "));
    xml.writeStartElement(QStringLiteral("RCC"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (auto folder = byFolder.cbegin(); folder != byFolder.cend(); ++folder) {
        xml.writeStartElement(QStringLiteral("qresource"));
        xml.writeAttribute(QStringLiteral("prefix"), folder.key());
        for (auto file = folder->cbegin(); file != folder->cend(); ++file) {
            xml.writeStartElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("alias"), file.key());
            // This path is relative to the .qrc file, which therefore has to sit in the folder
            // that holds the bundle folders.
            xml.writeCharacters(file.value());
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

} // namespace imagegen
