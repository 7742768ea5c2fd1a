#ifndef PANEKIT_IMAGEGEN_QRCWRITER_H
#define PANEKIT_IMAGEGEN_QRCWRITER_H

#include <QString>
#include <QVector>

namespace imagegen {

struct ManifestEntry;

// The resource list of one bundle: each image under a qresource whose
// prefix is the image's folder, aliased to its file name, so that
// ":/image/07_yes_btn_n.png" names "dialogimages/image/07_yes_btn_n.png".
class QrcWriter
{
public:
    static QString render(const QString &bundle, const QVector<ManifestEntry> &entries);
};

} // namespace imagegen

#endif
