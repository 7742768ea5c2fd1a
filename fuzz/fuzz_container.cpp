// Opens arbitrary, tampered and trusted containers with the test keys in
// fuzz/testkeys/ (made by makeseeds, never used by a unit), so that the
// committed sealed containers open. Byte 0 picks how the rest of the input
// makes the container:
//   0  raw: the rest is the container file, checked for real.
//   1  tampered: the rest is (offset high, offset low, xor) triples applied
//      to a valid container made at start-up; the signature must refuse
//      anything but that container.
//   2  trusted: the rest is the signed part (header to tag), and its
//      signature passes, so every check behind it sees arbitrary bytes.
//      Whatever opens must hold L1 bytes.
//   3  sealed: a valid container built here from the input, then changed,
//      its signature passing:
//        bytes 1-3   plaintext length (big-endian; above MaxPlaintext,
//                    modulo SmallPlaintext),
//        bytes 4-67  the header,
//        byte 68     count of changes (modulo 8), then 4 bytes each: an
//                    offset into the signed part (big-endian, 24 bits) and
//                    a byte to xor there,
//        the rest    the plaintext, repeated to its length.
//      A changed header opens with that header; any other change must be
//      refused, and an unchanged container must open to exactly the
//      plaintext. That reaches key unwrapping, decryption in blocks and the
//      tag check with the fuzzer in control of the sizes.
// The signature of trusted and sealed inputs passes without an ECDSA
// signature made and checked for each (EVP_PKEY_verify below): the
// two would cost more than everything behind the check.

#include "util/encryption.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t HeaderSize = 64;
constexpr size_t WrappedKeySize = 256;
constexpr size_t IvSize = 12;
// Two blocks of the library's streaming, and a little more.
constexpr uint32_t MaxPlaintext = 2 * 65536 + 17;
// Lengths above that are taken modulo this, so that most inputs stay small.
constexpr uint32_t SmallPlaintext = 4096;
constexpr size_t ChangeCount = 8;

using Bytes = std::vector<unsigned char>;

QTemporaryDir *g_dir = nullptr;
Encryption *g_enc = nullptr;
// A container of ValidSize bytes of plaintext: every byte of it is in
// reach of a 16-bit offset.
constexpr int ValidSize = 4000;
Bytes g_valid;
// The sealed mode's AES key and IV, and the key wrapped with the test RSA
// key: wrapping is deterministic, and too slow to repeat per input.
const Bytes g_key(32, 0x5a);
const Bytes g_iv(IvSize, 0xa5);
Bytes g_wrapped;
// While set, the signature check passes (EVP_PKEY_verify below).
bool g_trustSignature = false;
// A DER signature on the module's curve is at most 72 bytes.
constexpr uint32_t SignatureSize = 72;

std::string keyPath(const char *name)
{
    return std::string(PANEKIT_FUZZ_TESTKEYS) + "/" + name;
}

std::string path(const char *name)
{
    return QFile::encodeName(g_dir->filePath(QLatin1String(name))).toStdString();
}

void putBE32(Bytes &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void writeBox(const Bytes &box)
{
    QFile f(g_dir->filePath(QStringLiteral("box.bin")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(reinterpret_cast<const char *>(box.data()), qint64(box.size()));
}

// Appends L2 and a signature, which passes only while trusted.
Bytes signedContainer(const Bytes &signedPart)
{
    Bytes box = signedPart;
    putBE32(box, SignatureSize);
    box.insert(box.end(), SignatureSize, 0x30);
    return box;
}

bool open(unsigned char *header)
{
    return g_enc->decryptFile(path("box.bin"), path("out.bin"), keyPath("rsa.pub"), keyPath("ec.pub"), header);
}

bool openTrusted(unsigned char *header)
{
    g_trustSignature = true;
    const bool opened = open(header);
    g_trustSignature = false;
    return opened;
}

void raw(const uint8_t *data, size_t size)
{
    writeBox(Bytes(data, data + size));
    unsigned char header[HeaderSize];
    open(header);
}

void tampered(const uint8_t *data, size_t size)
{
    Bytes box = g_valid;
    for (size_t i = 0; i + 2 < size; i += 3)
        box[((data[i] << 8) | data[i + 1]) % box.size()] ^= data[i + 2];
    writeBox(box);
    unsigned char header[HeaderSize];
    if (open(header) && box != g_valid)
        std::abort();  // something other than the signed container opened
}

void trusted(const uint8_t *data, size_t size)
{
    writeBox(signedContainer(Bytes(data, data + size)));
    unsigned char header[HeaderSize];
    if (!openTrusted(header))
        return;
    // Opened: the signed part was a real one, and the output holds its L1.
    const uint32_t l1 = size >= HeaderSize + 4 ? uint32_t(data[64] << 24 | data[65] << 16 | data[66] << 8 | data[67]) : 0;
    if (QFileInfo(g_dir->filePath(QStringLiteral("out.bin"))).size() != qint64(l1)
        || std::memcmp(header, data, HeaderSize) != 0)
        std::abort();
}

void sealed(const uint8_t *data, size_t size)
{
    Bytes input(data, data + size);
    input.resize(std::max<size_t>(input.size(), 3 + HeaderSize + 1));
    uint32_t length = uint32_t(input[0] << 16 | input[1] << 8 | input[2]);
    if (length > MaxPlaintext)
        length %= SmallPlaintext;
    const size_t changesAt = 3 + HeaderSize;
    const size_t changes = input[changesAt] % ChangeCount;
    const size_t patternAt = std::min(input.size(), changesAt + 1 + 4 * changes);
    input.resize(std::max(input.size(), patternAt));
    Bytes plaintext(length);
    const size_t patternSize = input.size() - patternAt;
    for (size_t at = 0; patternSize > 0 && at < length; at += patternSize)
        std::memcpy(plaintext.data() + at, input.data() + patternAt, std::min<size_t>(patternSize, length - at));

    Bytes ciphertext;
    Bytes tag;
    if (!g_enc->aes256gcmEncrypt(plaintext, g_key, g_iv, ciphertext, tag))
        std::abort();
    Bytes original(input.begin() + 3, input.begin() + 3 + HeaderSize);
    putBE32(original, length);
    original.insert(original.end(), g_wrapped.begin(), g_wrapped.end());
    original.insert(original.end(), g_iv.begin(), g_iv.end());
    original.insert(original.end(), ciphertext.begin(), ciphertext.end());
    original.insert(original.end(), tag.begin(), tag.end());

    Bytes changed = original;
    for (size_t c = 0; c < changes; ++c) {
        const unsigned char *change = input.data() + changesAt + 1 + 4 * c;
        if (change + 4 > input.data() + input.size())
            break;
        const size_t at = size_t(change[0] << 16 | change[1] << 8 | change[2]) % changed.size();
        changed[at] ^= change[3];
    }
    writeBox(signedContainer(changed));

    unsigned char header[HeaderSize];
    const bool opened = openTrusted(header);
    const bool bodyChanged = !std::equal(changed.begin() + HeaderSize, changed.end(), original.begin() + HeaderSize);
    if (opened == bodyChanged)
        std::abort();  // a changed body opened, or an intact one did not
    if (!opened)
        return;
    QFile out(g_dir->filePath(QStringLiteral("out.bin")));
    if (!out.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray got = out.readAll();
    if (got != QByteArray(reinterpret_cast<const char *>(plaintext.data()), int(plaintext.size()))
        || std::memcmp(header, changed.data(), HeaderSize) != 0)
        std::abort();
}

} // namespace

// The library's signature check over the digest it made, passing while
// g_trustSignature is set (the fuzz CMakeLists exports it, so that it comes
// before libcrypto's).
extern "C" int EVP_PKEY_verify(EVP_PKEY_CTX *ctx, const unsigned char *sig, size_t siglen, const unsigned char *tbs,
                               size_t tbslen)
{
    using Real = int (*)(EVP_PKEY_CTX *, const unsigned char *, size_t, const unsigned char *, size_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "EVP_PKEY_verify"));
    return g_trustSignature ? 1 : real(ctx, sig, siglen, tbs, tbslen);
}

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void __libc_free(void *);

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // libcrypto's own allocations bypass ASan: it is not instrumented, and
    // its key decoding makes so many that they would halve the rate.
    CRYPTO_set_mem_functions([](size_t n, const char *, int) { return __libc_malloc(n); },
                             [](void *p, size_t n, const char *, int) { return __libc_realloc(p, n); },
                             [](void *p, const char *, int) { __libc_free(p); });
    // Every input writes, syncs and renames files: scripts/fuzz points
    // TMPDIR at memory. A run that ends without a finding leaves nothing.
    g_dir = new QTemporaryDir;
    std::atexit([] { delete g_dir; });
    g_enc = new Encryption;
    if (!g_dir->isValid() || !g_enc->rsaEncryptWithPrivateKey(g_key, keyPath("rsa.key"), g_wrapped)
        || g_wrapped.size() != WrappedKeySize)
        std::abort();
    QFile in(g_dir->filePath(QStringLiteral("in.bin")));
    if (!in.open(QIODevice::WriteOnly))
        std::abort();
    in.write(QByteArray(ValidSize, 'c'));
    in.close();
    unsigned char header[HeaderSize] = "fuzz";
    if (!g_enc->encryptFile(path("in.bin"), path("valid.box"), keyPath("rsa.key"), keyPath("ec.key"), header))
        std::abort();
    if (!g_enc->readFile(path("valid.box"), g_valid))
        std::abort();
    // The refusals' lines on standard error are expected: container.options
    // runs with -close_fd_mask=2 to keep them out of the fuzzer's output.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;
    switch (data[0] % 4) {
    case 0:
        raw(data + 1, size - 1);
        break;
    case 1:
        tampered(data + 1, size - 1);
        break;
    case 2:
        trusted(data + 1, size - 1);
        break;
    default:
        sealed(data + 1, size - 1);
        break;
    }
    QFile::remove(g_dir->filePath(QStringLiteral("out.bin")));
    return 0;
}
