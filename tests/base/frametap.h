#ifndef FRAMETAP_H
#define FRAMETAP_H

#include <QByteArray>
#include <QObject>
#include <QVector>

// Copies each frame a module view emits through saveheadsenddatasig during
// the emission (the bytes live on the builder's stack; connect it with
// Qt::DirectConnection), and notes a close signal in the same order.
class FrameTap : public QObject
{
    Q_OBJECT

public:
    QVector<QByteArray> frames;

public slots:
    void capture(unsigned char *data, long len) { frames << QByteArray(reinterpret_cast<const char *>(data), int(len)); }
    void closed() { frames << QByteArray("close"); }
};

#endif
