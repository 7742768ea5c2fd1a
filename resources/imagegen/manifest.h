#ifndef PANEKIT_IMAGEGEN_MANIFEST_H
#define PANEKIT_IMAGEGEN_MANIFEST_H

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace imagegen {

// One image of the manifest: where it goes and how it looks.
struct ManifestEntry
{
    int line = 0;
    QString bundle;
    QString resourcePath; // ":/image/07_yes_btn_n.png"
    QSize size;
    QString kind;
    QColor colour;
    QString label;

    // Path of the PNG relative to the resources folder:
    // "dialogimages/image/07_yes_btn_n.png".
    QString filePath() const;
};

// The image list: one line per image,
//   bundle  resource-path  width  height  kind  colour  [label...]
// '#' starts a comment line. The label is the rest of the line.
class Manifest
{
public:
    static QStringList bundles();
    static QStringList kinds();

    // Parses text; on the first bad line returns false and sets error
    // ("line N: ...").
    bool parse(const QString &text);
    bool load(const QString &fileName);

    const QVector<ManifestEntry> &entries() const { return m_entries; }
    QString errorString() const { return m_error; }

private:
    bool fail(int line, const QString &message);

    QVector<ManifestEntry> m_entries;
    QString m_error;
};

} // namespace imagegen

#endif
