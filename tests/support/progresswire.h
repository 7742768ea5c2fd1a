#ifndef PROGRESSWIRE_H
#define PROGRESSWIRE_H

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// The progress protocol's bytes, laid out at their offsets by hand (not
// through the library's code), as an agent would send them.
namespace wire {

inline QByteArray header(qint32 type, const QByteArray &id)
{
    char h[36] = {};
    qToLittleEndian(type, h);
    memcpy(h + 4, id.constData(), size_t(qMin(id.size(), 32)));
    return QByteArray(h, sizeof h);
}

inline void putDouble(char *at, double v)
{
    quint64 bits;
    memcpy(&bits, &v, 8);
    qToLittleEndian(bits, at);
}

inline QByteArray record(double percent, double done, double total, qint32 status, const QByteArray &speed = {})
{
    char r[64] = {};
    putDouble(r + 0, percent);
    putDouble(r + 8, done);
    putDouble(r + 16, total);
    qToLittleEndian(status, r + 24);
    memcpy(r + 28, speed.constData(), size_t(qMin(speed.size(), 36)));
    return QByteArray(r, sizeof r);
}

} // namespace wire

#endif
