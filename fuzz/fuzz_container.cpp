// Opens arbitrary and mutated containers with fixed keys. Byte 0 picks the
// kind: even, the rest is the container file; odd, the rest is a list of
// (offset high, offset low, xor) triples applied to a valid container made
// at start-up. Nothing may crash, and a container that is not the valid
// one must never open.

#include "util/encryption.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *g_dir = nullptr;
Encryption *g_enc = nullptr;
QByteArray g_valid;

std::string path(const char *name)
{
    return QFile::encodeName(g_dir->filePath(QLatin1String(name))).toStdString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_dir = new QTemporaryDir;
    g_enc = new Encryption;
    if (!g_enc->generateRSAKeyPair(path("rsa.key"), path("rsa.pub"))
        || !g_enc->generateECDSAKeyPair(path("ec.key"), path("ec.pub")))
        abort();
    QFile in(g_dir->filePath("in.bin"));
    if (!in.open(QIODevice::WriteOnly))
        abort();
    in.write(QByteArray(100000, 'c'));
    in.close();
    unsigned char header[64] = "fuzz";
    if (!g_enc->encryptFile(path("in.bin"), path("valid.box"), path("rsa.key"), path("ec.key"), header))
        abort();
    QFile valid(g_dir->filePath("valid.box"));
    valid.open(QIODevice::ReadOnly);
    g_valid = valid.readAll();
    // The refusals' lines on standard error are expected: run with
    // -close_fd_mask=2 to keep them out of the fuzzer's output.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;
    QByteArray box;
    if (data[0] % 2 == 0) {
        box = QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1));
    } else {
        box = g_valid;
        for (size_t i = 1; i + 2 < size; i += 3) {
            const int at = ((data[i] << 8) | data[i + 1]) % box.size();
            box[at] = char(box[at] ^ data[i + 2]);
        }
    }
    QFile f(g_dir->filePath("box.bin"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(box);
    f.close();
    unsigned char header[64];
    const bool opened = g_enc->decryptFile(path("box.bin"), path("out.bin"), path("rsa.pub"), path("ec.pub"), header);
    if (opened && box != g_valid)
        abort();  // something other than the signed container opened
    QFile::remove(g_dir->filePath("out.bin"));
    return 0;
}
