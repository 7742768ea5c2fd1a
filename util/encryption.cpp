// Only the OpenSSL 3.0 interface: no deprecated call compiles here.
#define OPENSSL_API_COMPAT 30000
#define OPENSSL_NO_DEPRECATED

#include "util/encryption.h"

#include "util/gcmstream.h"
#include "util/siblingfile.h"

#include <QFile>
#include <QString>

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// A container holds, in this order, the 64-byte header, the ciphertext length L1, the wrapped key,
// the IV, the ciphertext, the 16-byte tag, the signature length L2 and the signature. L1 and L2
// are 4-byte big-endian numbers. encryptFile and decryptFile both rely on these sizes, so changing
// one makes existing containers unreadable.
constexpr size_t HeaderSize = 64;
constexpr size_t WrappedKeySize = 256;
constexpr size_t IvSize = 12;
constexpr size_t TagSize = 16;
constexpr size_t KeySize = 32;
constexpr off_t L1Offset = 64;
// 64 + 4 + 256 + 12 = 336, which is also where the ciphertext starts.
constexpr off_t PrefixSize = 336;  // header, L1, wrapped key, IV
// The bytes a container has besides ciphertext and signature: 336 for the prefix, 16 for the tag
// and 4 for L2.
constexpr off_t Overhead = 356;
constexpr size_t Block = 65536;
constexpr uint64_t WriteBehind = 8 << 20;
constexpr size_t MaxWholeFile = 10485760;
constexpr size_t MaxKeyFile = 1 << 20;
// A DER ECDSA signature on secp256k1 is at most 72 bytes.
constexpr uint32_t MaxSignature = 1024;

// One deleter for the OpenSSL objects used here; the pointer type picks the overload, so Owned
// needs only the object type.
struct Free
{
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); }
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
    void operator()(OSSL_DECODER_CTX *p) const { OSSL_DECODER_CTX_free(p); }
    void operator()(OSSL_ENCODER_CTX *p) const { OSSL_ENCODER_CTX_free(p); }
};
template<typename T>
using Owned = std::unique_ptr<T, Free>;

// A descriptor closed with its scope.
struct Fd
{
    int fd = -1;
    explicit Fd(int f = -1)
        : fd(f)
    {
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    // Gives up ownership without closing. Use it where the descriptor is closed by hand or passed
    // to commitSibling, so that the destructor does not close it again.
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// The library's description of its last error, at most 255 characters.
std::string errorText()
{
    char buf[256];
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return buf;
}

QByteArray encodePath(const std::string &path)
{
    return QByteArray(path.data(), int(path.size()));
}

int openRead(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Reads exactly n bytes at offset or fails; an end of file before that counts as failure. pread
// leaves the descriptor's own position alone, so callers can jump about in a file and read it
// twice without seeking.
bool readFull(int fd, unsigned char *buf, size_t n, off_t offset)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, buf, n, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buf += got;
        n -= size_t(got);
        offset += got;
    }
    return true;
}

// Writes at the descriptor's current position and goes on after a short write or a signal. On
// failure part of the data may already be in the file, which is why the temporaries are removed
// then.
bool writeFull(int fd, const unsigned char *buf, size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, buf, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        buf += put;
        n -= size_t(put);
    }
    return true;
}

// Most significant byte first whatever the machine's byte order: 1000 is 0x3E8 and becomes 00 00
// 03 E8.
void putBE32(unsigned char *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t getBE32(const unsigned char *p)
{
    // The casts come before the shifts: a byte of 0x80 or more, promoted to int and shifted by 24,
    // would not fit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The key file's text; false when it cannot be opened (or is absurd).
bool readKeyText(const std::string &path, std::string &text)
{
    Fd fd(openRead(path));
    if (fd.fd < 0)
        return false;
    text.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buf, size_t(n));
        if (text.size() > MaxKeyFile)
            return false;
    }
}

// A PEM key of the given structure ("type-specific" for PKCS#1,
// "SubjectPublicKeyInfo", nullptr for any) and type (nullptr for any).
Owned<EVP_PKEY> decodeKey(const std::string &pem, const char *structure, const char *type, int selection)
{
    // The decoders treat the structure as a hint; the forms are told apart
    // by their PEM label.
    if (selection == OSSL_KEYMGMT_SELECT_PUBLIC_KEY && structure) {
        // Lets a caller ask for one form and try the other afterwards: a file labelled PUBLIC KEY
        // asked for as type-specific gives null here, before any decoding.
        const char *label = strcmp(structure, "type-specific") == 0 ? "-----BEGIN RSA PUBLIC KEY-----"
                                                                    : "-----BEGIN PUBLIC KEY-----";
        if (pem.find(label) == std::string::npos)
            return nullptr;
    }
    EVP_PKEY *pkey = nullptr;
    Owned<OSSL_DECODER_CTX> ctx(
        OSSL_DECODER_CTX_new_for_pkey(&pkey, "PEM", structure, type, selection, nullptr, nullptr));
    if (!ctx)
        return nullptr;
    const unsigned char *data = reinterpret_cast<const unsigned char *>(pem.data());
    size_t len = pem.size();
    if (!OSSL_DECODER_from_data(ctx.get(), &data, &len)) {
        EVP_PKEY_free(pkey);
        return nullptr;
    }
    return Owned<EVP_PKEY>(pkey);
}

Owned<EVP_PKEY> loadKey(const std::string &path, const char *structure, const char *type, int selection)
{
    std::string pem;
    if (!readKeyText(path, pem))
        return nullptr;
    return decodeKey(pem, structure, type, selection);
}

bool encodeKey(EVP_PKEY *pkey, int selection, const char *structure, std::string &pem)
{
    Owned<OSSL_ENCODER_CTX> ctx(OSSL_ENCODER_CTX_new_for_pkey(pkey, selection, "PEM", structure, nullptr));
    unsigned char *data = nullptr;
    size_t len = 0;
    if (!ctx || OSSL_ENCODER_CTX_get_num_encoders(ctx.get()) == 0 || !OSSL_ENCODER_to_data(ctx.get(), &data, &len))
        return false;
    pem.assign(reinterpret_cast<char *>(data), len);
    OPENSSL_free(data);
    return true;
}

// Writes a key file anew: a new file (exactly 0600 for a private key, 0644
// for a public one) renamed over path, so that no one who made or holds the
// file that was there reads the key. Nothing but a file at path is replaced.
bool writeKeyFile(const std::string &path, const std::string &pem, bool secret)
{
    struct stat st;
    // lstat does not follow links, so a symbolic link at path is refused along with folders and
    // devices. A path where nothing exists makes lstat fail and is accepted.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    const QString target = QFile::decodeName(encodePath(path));
    QString tempPath;
    Fd fd(panekit::createSibling(target, &tempPath, secret ? 0600 : 0644));
    if (fd.fd < 0)
        return false;
    if (!writeFull(fd.fd, reinterpret_cast<const unsigned char *>(pem.data()), pem.size())) {
        ::close(fd.release());
        ::unlink(QFile::encodeName(tempPath).constData());
        return false;
    }
    return panekit::commitSibling(fd.release(), tempPath, target);
}

// Encodes both keys before it writes either, so an encoding failure leaves both files as they
// were. The private key goes first, and if it cannot be written the public file is not touched.
bool writeKeyPair(EVP_PKEY *pkey, const std::string &privateKeyFile, const char *privateStructure,
                  const std::string &publicKeyFile, const char *publicStructure)
{
    std::string priv;
    std::string pub;
    if (!encodeKey(pkey, OSSL_KEYMGMT_SELECT_KEYPAIR, privateStructure, priv)
        || !encodeKey(pkey, OSSL_KEYMGMT_SELECT_PUBLIC_KEY, publicStructure, pub))
        return false;
    bool ok = writeKeyFile(privateKeyFile, priv, true);
    // Runs before the result is looked at, so the private text is wiped from priv after a failed
    // write too.
    OPENSSL_cleanse(&priv[0], priv.size());
    return ok && writeKeyFile(publicKeyFile, pub, false);
}

// One RSA key operation with PKCS#1 padding of the given kind.
enum class RsaOp { Encrypt, Decrypt, Sign, VerifyRecover };

// Sets up the operation, then the padding, then runs it twice: with a null target to learn the
// largest result, and again into out. The order is fixed, since a context takes a padding only
// after its init call. If the second run fails out is empty; before that it is as the caller left
// it.
bool rsaOperation(EVP_PKEY *pkey, RsaOp op, int padding, const std::vector<unsigned char> &in,
                  std::vector<unsigned char> &out)
{
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, pkey, nullptr));
    if (!ctx)
        return false;
    int ok = 0;
    switch (op) {
    case RsaOp::Encrypt: ok = EVP_PKEY_encrypt_init(ctx.get()); break;
    case RsaOp::Decrypt: ok = EVP_PKEY_decrypt_init(ctx.get()); break;
    case RsaOp::Sign: ok = EVP_PKEY_sign_init(ctx.get()); break;
    case RsaOp::VerifyRecover: ok = EVP_PKEY_verify_recover_init(ctx.get()); break;
    }
    // OpenSSL reports some failures as negative numbers and others as 0, so success is tested as
    // greater than zero.
    if (ok <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), padding) <= 0)
        return false;
    auto run = [&](unsigned char *dst, size_t *len) {
        switch (op) {
        case RsaOp::Encrypt: return EVP_PKEY_encrypt(ctx.get(), dst, len, in.data(), in.size());
        case RsaOp::Decrypt: return EVP_PKEY_decrypt(ctx.get(), dst, len, in.data(), in.size());
        case RsaOp::Sign: return EVP_PKEY_sign(ctx.get(), dst, len, in.data(), in.size());
        case RsaOp::VerifyRecover: return EVP_PKEY_verify_recover(ctx.get(), dst, len, in.data(), in.size());
        }
        return 0;
    };
    size_t len = 0;
    if (run(nullptr, &len) <= 0)
        return false;
    out.resize(len);
    if (run(out.data(), &len) <= 0) {
        out.clear();
        return false;
    }
    // The second run may need less than the first announced: recovering a 32-byte key with a
    // 2048-bit RSA key asks for 256 bytes and ends with 32.
    out.resize(len);
    return true;
}

Owned<EVP_PKEY> loadRsaPrivate(const std::string &path)
{
    // With no structure given, both the PKCS#1 and the PKCS#8 form of a private key are accepted.
    return loadKey(path, nullptr, "RSA", OSSL_KEYMGMT_SELECT_KEYPAIR);
}

// Reads the EC public key for verification, with the messages of a key
// that is missing or of the wrong kind.
Owned<EVP_PKEY> loadEcPublic(const std::string &path)
{
    std::string pem;
    if (!readKeyText(path, pem))
        return nullptr;
    // Asked for an EC key the decoder tries one key type, not all of them;
    // only a key that is not one is decoded again, to say what it is.
    Owned<EVP_PKEY> pkey = decodeKey(pem, "SubjectPublicKeyInfo", "EC", OSSL_KEYMGMT_SELECT_PUBLIC_KEY);
    if (pkey)
        return pkey;
    if (decodeKey(pem, "SubjectPublicKeyInfo", nullptr, OSSL_KEYMGMT_SELECT_PUBLIC_KEY))
        fprintf(stderr, "Not an ECDSA key\n");
    else
        fprintf(stderr, "Failed to read public key\n");
    return nullptr;
}

// The ECDSA check of a signature over data whose SHA-256 digest is given:
// what a digest-and-verify over data checks, with the hashing done by the
// caller.
bool verifyDigest(EVP_PKEY *key, const unsigned char *digest, size_t size, const std::vector<unsigned char> &signature)
{
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    // Only 1 verifies; a malformed signature gives a negative result.
    return ctx && EVP_PKEY_verify_init(ctx.get()) == 1 && EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha256()) == 1
           && EVP_PKEY_verify(ctx.get(), signature.data(), signature.size(), digest, size) == 1;
}

// Feeds blocks to a digest on a thread of its own, in the order given, while
// the caller goes on with the next block. A buffer handed over stays the
// digest's until buffer() gives it out again. Without a digest it does
// nothing; without a thread it digests at once.
class DigestBehind
{
public:
    // Slots enter m_free only when there is a digest, so without one buffer() must not be called:
    // it would wait for ever. The thread starts last, once the buffers it reads are in place.
    explicit DigestBehind(EVP_MD_CTX *md)
        : m_md(md)
    {
        if (!m_md)
            return;
        for (auto &slot : m_slots)
            slot.resize(Block);
        for (size_t i = 0; i < Slots; ++i)
            m_free.push_back(i);
        try {
            m_thread = std::thread(&DigestBehind::work, this);
        } catch (const std::system_error &) {
            m_inline = true;
        }
    }
    // Joins the thread on early returns as well. A joinable std::thread that is destroyed ends the
    // program, and the buffers must outlive the thread's reads.
    ~DigestBehind() { finish(); }
    DigestBehind(const DigestBehind &) = delete;
    DigestBehind &operator=(const DigestBehind &) = delete;

    // A buffer of Block bytes the digest no longer reads.
    unsigned char *buffer()
    {
        // Blocks when all four slots are queued or being digested, which holds the caller back to
        // the digest's pace and keeps memory at four blocks.
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this]() { return !m_free.empty(); });
        const size_t slot = m_free.front();
        m_free.pop_front();
        return m_slots[slot].data();
    }
    // Digests the first n bytes of a buffer from buffer().
    void add(const unsigned char *data, size_t n)
    {
        // data must be a pointer that buffer() gave out, and each buffer is handed in once; a
        // second time would put its slot on the free list twice.
        const size_t slot = slotOf(data);
        if (m_inline) {
            m_ok = m_ok && EVP_DigestUpdate(m_md, data, n) == 1;
            std::lock_guard<std::mutex> lock(m_lock);
            m_free.push_back(slot);
            return;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back({slot, n});
        m_changed.notify_all();
    }
    // Waits until everything handed over is digested; false if any of it
    // failed. The digest is the caller's again.
    bool finish()
    {
        // May be called more than once: after the first join the thread is no longer joinable, and
        // the destructor's call just returns the result.
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_done = true;
                m_changed.notify_all();
            }
            m_thread.join();
        }
        return m_ok;
    }

private:
    static constexpr size_t Slots = 4;

    size_t slotOf(const unsigned char *data) const
    {
        size_t slot = 0;
        while (slot + 1 < Slots && m_slots[slot].data() != data)
            ++slot;
        return slot;
    }

    // Takes jobs from the front of the queue, which keeps the digest in the order of the add()
    // calls. The lock is dropped while digesting, so that the caller can fill and queue other
    // slots meanwhile.
    void work()
    {
        for (;;) {
            std::pair<size_t, size_t> job;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_changed.wait(lock, [this]() { return !m_queue.empty() || m_done; });
                // An empty queue here means m_done is set. Jobs still queued at finish() are
                // worked off first, so no data is left out of the digest.
                if (m_queue.empty())
                    return;
                job = m_queue.front();
                m_queue.pop_front();
            }
            // Only this thread touches m_ok until finish() has joined it.
            m_ok = m_ok && EVP_DigestUpdate(m_md, m_slots[job.first].data(), job.second) == 1;
            std::lock_guard<std::mutex> lock(m_lock);
            // Given back even after a failed update; otherwise the caller would wait for ever in
            // buffer() instead of learning of the failure from finish().
            m_free.push_back(job.first);
            m_changed.notify_all();
        }
    }

    // Not owned. Between the constructor and finish() the caller must not use it, since the thread
    // updates it without a lock.
    EVP_MD_CTX *m_md;
    std::array<std::vector<unsigned char>, Slots> m_slots;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<size_t> m_free;
    std::deque<std::pair<size_t, size_t>> m_queue;
    std::thread m_thread;
    bool m_done = false;
    bool m_inline = false;
    bool m_ok = true;
};

// Streams length bytes of in (from offset, or sequentially when offset is
// -1) through the cipher into out. hashIn sees the bytes read, hashOut the
// bytes written (at most one of them is given); it is fed on a thread of its
// own meanwhile. readAll: length is the whole input and more bytes make it
// fail (the input changed under us).
bool gcmStream(panekit::GcmStream &gcm, int in, off_t offset, uint64_t length, int out, EVP_MD_CTX *hashIn,
               EVP_MD_CTX *hashOut, bool readAll)
{
    DigestBehind digest(hashIn ? hashIn : hashOut);
    // Without a digest the cipher works in place: one buffer stays in the
    // cache, GCM allows it. A buffer the digest reads is left as it is.
    std::vector<unsigned char> own(Block);
    uint64_t left = length;
    uint64_t unflushed = 0;
    while (left > 0) {
        const size_t want = size_t(std::min<uint64_t>(left, Block));
        // Three cases: with hashIn the input lies in a slot and the output in own; with hashOut it
        // is the other way round; with neither both are own and the cipher works in place.
        unsigned char *inBuf = hashIn ? digest.buffer() : own.data();
        ssize_t n;
        if (offset >= 0) {
            if (!readFull(in, inBuf, want, offset))
                return false;
            n = ssize_t(want);
            offset += off_t(want);
        } else {
            do
                n = ::read(in, inBuf, want);
            while (n < 0 && errno == EINTR);
            // End of file while bytes are still due means the input became shorter than length.
            if (n <= 0)
                return false;
        }
        // Queued before the cipher runs, which is fine since both only read the slot, and the slot
        // is not filled again before the next buffer() call.
        if (hashIn)
            digest.add(inBuf, size_t(n));
        unsigned char *outBuf = hashOut ? digest.buffer() : own.data();
        if (!gcm.update(inBuf, outBuf, size_t(n)) || !writeFull(out, outBuf, size_t(n)))
            return false;
        // Queued only now, since the slot holds the output only after the update, and nothing
        // writes to it afterwards.
        if (hashOut)
            digest.add(outBuf, size_t(n));
        left -= uint64_t(n);
        // The disk starts on what is written while the cipher goes on, so
        // that the final sync finds little left to do.
        unflushed += uint64_t(n);
        if (unflushed >= WriteBehind) {
            ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
            unflushed = 0;
        }
    }
    // The loop has consumed exactly length bytes, so one more read must report the end; a further
    // byte or an error fails.
    if (readAll && offset < 0) {
        unsigned char probe;
        if (::read(in, &probe, 1) != 0)
            return false;
    }
    return digest.finish();
}

// Decrypts length bytes at offset 336 of in into a private temporary beside
// target, left for the caller to commit (true) or already removed (false).
// hash, when given, is fed the prefix, the ciphertext and the tag as they
// are read, and the header read is copied to headerOut.
struct Staged
{
    QString path;
    // Open only after decryptInto returned true; then either commitSibling or discard has to take
    // it.
    int fd = -1;
};

bool decryptInto(int in, const QString &target, const std::vector<unsigned char> &key,
                 const std::vector<unsigned char> &iv, const std::vector<unsigned char> &tag, uint32_t length,
                 EVP_MD_CTX *hash, unsigned char *headerOut, Staged &staged)
{
    if (tag.size() != TagSize)
        return false;
    panekit::GcmStream gcm(false, key, iv);
    if (!gcm.isValid())
        return false;
    unsigned char prefix[PrefixSize];
    // Hashed first because the signature covers the file from byte 0; the cipher itself starts at
    // 336.
    if (hash && (!readFull(in, prefix, sizeof prefix, 0) || EVP_DigestUpdate(hash, prefix, sizeof prefix) != 1))
        return false;
    Fd out(panekit::createSibling(target, &staged.path, 0600));
    if (out.fd < 0)
        return false;
    bool ok = gcmStream(gcm, in, PrefixSize, length, out.fd, hash, nullptr, false);
    if (ok && hash) {
        // The tag as the file holds it now: it must be the one verified.
        std::vector<unsigned char> fileTag(TagSize);
        // The tag follows the ciphertext, and for 1000 bytes of it lies at 336 + 1000 = 1336.
        // Hashing it after the stream keeps the order in which it was signed.
        ok = readFull(in, fileTag.data(), TagSize, PrefixSize + off_t(length))
             && EVP_DigestUpdate(hash, fileTag.data(), TagSize) == 1 && fileTag == tag;
    }
    // GCM tells only at the end whether the plaintext is genuine. Until then it stays in the 0600
    // temporary, and target is untouched.
    ok = ok && gcm.finishDecrypt(tag.data());
    if (!ok) {
        ::close(out.release());
        ::unlink(QFile::encodeName(staged.path).constData());
        return false;
    }
    if (hash && headerOut)
        memcpy(headerOut, prefix, HeaderSize);
    staged.fd = out.release();
    return true;
}

void discard(Staged &staged)
{
    ::close(staged.fd);
    ::unlink(QFile::encodeName(staged.path).constData());
}

} // namespace

Encryption::Encryption()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS
                            | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
    unsigned char seed[1024];
    Fd fd(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
    if (fd.fd >= 0 && readFull(fd.fd, seed, sizeof seed, 0))
        RAND_seed(seed, sizeof seed);
    OPENSSL_cleanse(seed, sizeof seed);
}

Encryption::~Encryption() = default;

bool Encryption::generateRSAKeyPair(const std::string &privateKeyFile, const std::string &publicKeyFile)
{
    // The bit count goes through variable arguments, where nothing converts it: OpenSSL reads a
    // size_t, so a plain int would not do.
    Owned<EVP_PKEY> pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048)));
    // Both halves are written in PKCS#1 form, the form rsaEncrypt demands of a public key.
    return pkey && writeKeyPair(pkey.get(), privateKeyFile, "type-specific", publicKeyFile, "type-specific");
}

bool Encryption::generateECDSAKeyPair(const std::string &privateKeyFile, const std::string &publicKeyFile)
{
    Owned<EVP_PKEY> pkey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "secp256k1"));
    return pkey && writeKeyPair(pkey.get(), privateKeyFile, "PrivateKeyInfo", publicKeyFile, "SubjectPublicKeyInfo");
}

bool Encryption::rsaEncrypt(const std::vector<unsigned char> &data, const std::string &publicKeyFile,
                            std::vector<unsigned char> &encrypted)
{
    // Takes only a file with the RSA PUBLIC KEY label; rsaDecryptWithPublicKey is the one that
    // tries the other form too.
    Owned<EVP_PKEY> pkey = loadKey(publicKeyFile, "type-specific", "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY);
    return pkey && rsaOperation(pkey.get(), RsaOp::Encrypt, RSA_PKCS1_OAEP_PADDING, data, encrypted);
}

bool Encryption::rsaDecrypt(const std::vector<unsigned char> &encrypted, const std::string &privateKeyFile,
                            std::vector<unsigned char> &decrypted)
{
    Owned<EVP_PKEY> pkey = loadRsaPrivate(privateKeyFile);
    return pkey && rsaOperation(pkey.get(), RsaOp::Decrypt, RSA_PKCS1_PADDING, encrypted, decrypted);
}

// Pads the data as it is and applies the private key, with no digest set, so the public key gives
// the data back in rsaDecryptWithPublicKey. The padding takes at least 11 bytes: a 2048-bit key
// holds up to 256 - 11 = 245 bytes, enough for a 32-byte key.
bool Encryption::rsaEncryptWithPrivateKey(const std::vector<unsigned char> &data, const std::string &privateKeyFile,
                                          std::vector<unsigned char> &encrypted)
{
    Owned<EVP_PKEY> pkey = loadRsaPrivate(privateKeyFile);
    if (!pkey)
        return false;
    if (!rsaOperation(pkey.get(), RsaOp::Sign, RSA_PKCS1_PADDING, data, encrypted)) {
        fprintf(stderr, "RSA_private_encrypt failed: %s\n", errorText().c_str());
        return false;
    }
    return true;
}

bool Encryption::rsaDecryptWithPublicKey(const std::vector<unsigned char> &encrypted, const std::string &publicKeyFile,
                                         std::vector<unsigned char> &decrypted)
{
    std::string pem;
    if (!readKeyText(publicKeyFile, pem)) {
        fprintf(stderr, "Failed to open public key file: %s\n", publicKeyFile.c_str());
        return false;
    }
    Owned<EVP_PKEY> pkey = decodeKey(pem, "type-specific", "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY);
    if (!pkey)
        pkey = decodeKey(pem, "SubjectPublicKeyInfo", "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY);
    if (!pkey) {
        fprintf(stderr, "Failed to read RSA public key: %s\n", errorText().c_str());
        return false;
    }
    fprintf(stderr, "RSA size: %d, ciphertext size: %zu\n", EVP_PKEY_get_size(pkey.get()), encrypted.size());
    if (!rsaOperation(pkey.get(), RsaOp::VerifyRecover, RSA_PKCS1_PADDING, encrypted, decrypted)) {
        fprintf(stderr, "RSA_public_decrypt failed: %s\n", errorText().c_str());
        return false;
    }
    return true;
}

bool Encryption::ecdsaSign(const std::vector<unsigned char> &data, const std::string &privateKeyFile,
                           std::vector<unsigned char> &signature)
{
    Owned<EVP_PKEY> pkey = loadKey(privateKeyFile, nullptr, nullptr, OSSL_KEYMGMT_SELECT_KEYPAIR);
    Owned<EVP_MD_CTX> md(EVP_MD_CTX_new());
    size_t len = 0;
    if (!pkey || !md || EVP_DigestSignInit(md.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) != 1
        || EVP_DigestSign(md.get(), nullptr, &len, data.data(), data.size()) != 1)
        return false;
    signature.resize(len);
    if (EVP_DigestSign(md.get(), signature.data(), &len, data.data(), data.size()) != 1) {
        signature.clear();
        return false;
    }
    // A DER signature varies in length, since its two integers do, so the size asked for is an
    // upper bound and the surplus is cut off.
    signature.resize(len);
    return true;
}

// Signs the same SHA-256 digest as ecdsaSign would for the file's bytes, but reads them in 64 KiB
// pieces, so memory does not grow with the file.
bool Encryption::ecdsaSignFile(const std::string &filePath, const std::string &privateKeyFile,
                               std::vector<unsigned char> &signature)
{
    Fd in(openRead(filePath));
    if (in.fd < 0)
        return false;
    Owned<EVP_PKEY> pkey = loadKey(privateKeyFile, nullptr, nullptr, OSSL_KEYMGMT_SELECT_KEYPAIR);
    Owned<EVP_MD_CTX> md(EVP_MD_CTX_new());
    if (!pkey || !md || EVP_DigestSignInit(md.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) != 1)
        return false;
    std::vector<unsigned char> buf(Block);
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (EVP_DigestSignUpdate(md.get(), buf.data(), size_t(n)) != 1)
            return false;
    }
    size_t len = 0;
    if (EVP_DigestSignFinal(md.get(), nullptr, &len) != 1)
        return false;
    signature.resize(len);
    if (EVP_DigestSignFinal(md.get(), signature.data(), &len) != 1) {
        signature.clear();
        return false;
    }
    signature.resize(len);
    return true;
}

bool Encryption::ecdsaVerify(const std::vector<unsigned char> &data, const std::vector<unsigned char> &signature,
                             const std::string &publicKeyFile)
{
    Owned<EVP_PKEY> pkey = loadEcPublic(publicKeyFile);
    Owned<EVP_MD_CTX> md(EVP_MD_CTX_new());
    if (!pkey || !md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) != 1)
        return false;
    // A malformed signature gives a negative result: only 1 verifies.
    return EVP_DigestVerify(md.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

// GCM adds no padding, so the ciphertext is as long as the plaintext. The tag is not appended to
// it but returned on its own, and decryption needs both.
bool Encryption::aes256gcmEncrypt(const std::vector<unsigned char> &plaintext, const std::vector<unsigned char> &key,
                                  const std::vector<unsigned char> &iv, std::vector<unsigned char> &ciphertext,
                                  std::vector<unsigned char> &tag)
{
    panekit::GcmStream gcm(true, key, iv);
    if (!gcm.isValid())
        return false;
    ciphertext.resize(plaintext.size());
    tag.resize(TagSize);
    return gcm.update(plaintext.data(), ciphertext.data(), plaintext.size()) && gcm.finishEncrypt(tag.data());
}

bool Encryption::aes256gcmDecrypt(const std::vector<unsigned char> &ciphertext, const std::vector<unsigned char> &key,
                                  const std::vector<unsigned char> &iv, const std::vector<unsigned char> &tag,
                                  std::vector<unsigned char> &plaintext)
{
    if (tag.size() != TagSize)
        return false;
    panekit::GcmStream gcm(false, key, iv);
    if (!gcm.isValid())
        return false;
    plaintext.resize(ciphertext.size());
    if (!gcm.update(ciphertext.data(), plaintext.data(), ciphertext.size()) || !gcm.finishDecrypt(tag.data())) {
        // update() has already written plaintext that the tag did not confirm; it is wiped so that
        // the caller does not get it.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        plaintext.clear();
        return false;
    }
    return true;
}

bool Encryption::readFile(const std::string &path, std::vector<unsigned char> &data)
{
    Fd fd(openRead(path));
    struct stat st;
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || st.st_size < 0 || size_t(st.st_size) > MaxWholeFile)
        return false;
    data.resize(size_t(st.st_size));
    // An empty file is a success with empty data. A file that shrank since fstat fails.
    return data.empty() || readFull(fd.fd, data.data(), data.size(), 0);
}

bool Encryption::writeFile(const std::string &path, const std::vector<unsigned char> &data)
{
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // close() can be the first to report a write error, so its result counts; release() keeps the
    // destructor from closing again.
    return fd.fd >= 0 && writeFull(fd.fd, data.data(), data.size()) && ::close(fd.release()) == 0;
}

// Builds a container: wraps a fresh AES key, opens input and keys, then writes prefix, ciphertext,
// tag and signature to a temporary that is committed as the last step. A failure before the commit
// removes the temporary and leaves outputFile alone. header may be null; otherwise 64 bytes are
// read from it.
bool Encryption::encryptFile(const std::string &inputFile, const std::string &outputFile,
                             const std::string &rsaPrivateKeyFile, const std::string &ecdsaPrivateKeyFile,
                             const unsigned char *header)
{
    // New for each file: with GCM a key and IV pair must not serve two different plaintexts.
    std::vector<unsigned char> key(KeySize);
    std::vector<unsigned char> iv(IvSize);
    if (RAND_bytes(key.data(), int(key.size())) != 1 || RAND_bytes(iv.data(), int(iv.size())) != 1) {
        fprintf(stderr, "RAND_bytes failed: %s\n", errorText().c_str());
        return false;
    }
    std::vector<unsigned char> wrapped;
    const bool wrappedOk = rsaEncryptWithPrivateKey(key, rsaPrivateKeyFile, wrapped);
    // The field in the file is fixed at 256 bytes; a 3072-bit key would give 384 and is refused.
    if (!wrappedOk || wrapped.size() != WrappedKeySize) {
        fprintf(stderr, "Failed to encrypt AES key with RSA private key\n");
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }

    Fd in(openRead(inputFile));
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }
    // L1 is 32 bits wide.
    if (uint64_t(st.st_size) > 0xffffffffULL) {
        fprintf(stderr, "Input file too large for a container: %s\n", inputFile.c_str());
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }
    const uint32_t l1 = uint32_t(st.st_size);
    Owned<EVP_PKEY> signer = loadKey(ecdsaPrivateKeyFile, nullptr, nullptr, OSSL_KEYMGMT_SELECT_KEYPAIR);
    Owned<EVP_MD_CTX> md(EVP_MD_CTX_new());
    panekit::GcmStream cipher(true, key, iv);
    // Must come after the cipher is built from key; nothing below needs it again.
    OPENSSL_cleanse(key.data(), key.size());
    if (!signer || !md || !cipher.isValid()
        || EVP_DigestSignInit(md.get(), nullptr, EVP_sha256(), nullptr, signer.get()) != 1)
        return false;

    const std::string tempFile = outputFile + ".tmp";
    const QByteArray tempPath = encodePath(tempFile);
    Fd out(panekit::createExclusive(tempPath, 0644));
    if (out.fd < 0)
        return false;
    // Zeroed, so a null header leaves 64 zero bytes in the file.
    unsigned char prefix[PrefixSize] = {};
    if (header)
        memcpy(prefix, header, HeaderSize);
    putBE32(prefix + L1Offset, l1);
    // Offsets follow from the layout: 64 + 4 = 68 for the wrapped key, 68 + 256 = 324 for the IV.
    memcpy(prefix + 68, wrapped.data(), WrappedKeySize);
    memcpy(prefix + 324, iv.data(), IvSize);

    // Signed as it is written: the signature covers exactly the bytes put
    // into the file, up to the tag.
    unsigned char tag[TagSize];
    // The chain runs in file order and stops at the first failure. The tag exists only after the
    // last ciphertext block, and readAll makes an input that grew or shrank since fstat fail,
    // because L1 is already written.
    bool ok = writeFull(out.fd, prefix, sizeof prefix) && EVP_DigestSignUpdate(md.get(), prefix, sizeof prefix) == 1
              && gcmStream(cipher, in.fd, -1, l1, out.fd, nullptr, md.get(), true) && cipher.finishEncrypt(tag)
              && writeFull(out.fd, tag, TagSize) && EVP_DigestSignUpdate(md.get(), tag, TagSize) == 1;
    std::vector<unsigned char> signature;
    size_t sigLen = 0;
    if (ok && EVP_DigestSignFinal(md.get(), nullptr, &sigLen) == 1) {
        signature.resize(sigLen);
        ok = EVP_DigestSignFinal(md.get(), signature.data(), &sigLen) == 1;
        signature.resize(sigLen);
    } else {
        ok = false;
    }
    unsigned char l2[4];
    // L2 and the signature come after the signing, so they are not themselves signed; decryptFile
    // checks the lengths against the file size instead.
    putBE32(l2, uint32_t(signature.size()));
    ok = ok && writeFull(out.fd, l2, sizeof l2) && writeFull(out.fd, signature.data(), signature.size());
    if (!ok) {
        ::close(out.release());
        ::unlink(tempPath.constData());
        return false;
    }
    return panekit::commitSibling(out.release(), QFile::decodeName(tempPath),
                                  QFile::decodeName(encodePath(outputFile)));
}

// Checks the sizes, then the signature over the whole signed part, then recovers the AES key and
// decrypts. The order matters: neither RSA nor the cipher runs on input whose signature has not
// been verified. header may be null and is written only on success.
bool Encryption::decryptFile(const std::string &inputFile, const std::string &outputFile,
                             const std::string &rsaPublicKeyFile, const std::string &ecdsaPublicKeyFile,
                             unsigned char *header)
{
    // One descriptor for everything: the file checked is the file read.
    Fd in(openRead(inputFile));
    struct stat st;
    // Below 356 bytes the subtractions that follow would wrap around, since size is unsigned.
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || st.st_size < Overhead)
        return false;
    const uint64_t size = uint64_t(st.st_size);
    unsigned char prefix[PrefixSize];
    if (!readFull(in.fd, prefix, sizeof prefix, 0))
        return false;
    const uint32_t l1 = getBE32(prefix + L1Offset);
    // Keeps the reads below inside the file: with 400 bytes L1 may be at most 44.
    if (l1 > size - Overhead)
        return false;
    unsigned char l2Bytes[4];
    // L2 stands after the tag: for L1 = 1000 at 336 + 1000 + 16 = 1352, with the signature at
    // 1356.
    if (!readFull(in.fd, l2Bytes, sizeof l2Bytes, PrefixSize + off_t(l1) + off_t(TagSize)))
        return false;
    const uint32_t l2 = getBE32(l2Bytes);
    // The parts must fill the file exactly, so bytes added at the end are refused: with L1 = 1000
    // and L2 = 71 it must have 356 + 1000 + 71 = 1427 bytes. The limit on L2 bounds the vector
    // allocated next.
    if (l2 > size - Overhead - l1 || uint64_t(Overhead) + l1 + l2 != size || l2 > MaxSignature)
        return false;
    std::vector<unsigned char> signature(l2);
    if (!readFull(in.fd, signature.data(), l2, Overhead + off_t(l1)))
        return false;
    std::vector<unsigned char> tag(TagSize);
    if (!readFull(in.fd, tag.data(), TagSize, PrefixSize + off_t(l1)))
        return false;

    // Pass 1: the signed part's digest, streamed, and the signature checked
    // against it before any key is unwrapped.
    const uint64_t signedSize = PrefixSize + uint64_t(l1) + TagSize;
    Owned<EVP_PKEY> verifier = loadEcPublic(ecdsaPublicKeyFile);
    Owned<EVP_MD_CTX> first(EVP_MD_CTX_new());
    bool verified = verifier && first && EVP_DigestInit_ex(first.get(), EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> buf(Block);
    for (uint64_t at = 0; verified && at < signedSize;) {
        const size_t n = size_t(std::min<uint64_t>(Block, signedSize - at));
        verified = readFull(in.fd, buf.data(), n, off_t(at)) && EVP_DigestUpdate(first.get(), buf.data(), n) == 1;
        at += n;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    verified = verified && EVP_DigestFinal_ex(first.get(), digest, &digestSize) == 1
               && verifyDigest(verifier.get(), digest, digestSize, signature);
    if (!verified) {
        fprintf(stderr, "ECDSA signature verification failed\n");
        return false;
    }

    std::vector<unsigned char> key;
    if (!rsaDecryptWithPublicKey(std::vector<unsigned char>(prefix + 68, prefix + 68 + WrappedKeySize),
                                 rsaPublicKeyFile, key)) {
        fprintf(stderr, "RSA decryption failed\n");
        return false;
    }
    // The padding lets any length up to its limit through, but AES-256 needs exactly 32 bytes.
    if (key.size() != KeySize) {
        fprintf(stderr, "Invalid AES key length: %zu\n", key.size());
        OPENSSL_cleanse(key.data(), key.size());
        return false;
    }

    // Pass 2 on the same descriptor, decrypting and hashing the signed part
    // again as it goes: the bytes decrypted are the bytes verified.
    Owned<EVP_MD_CTX> second(EVP_MD_CTX_new());
    // Taken from the second pass, so the caller gets header bytes that went into the compared
    // digest.
    unsigned char verifiedHeader[HeaderSize];
    const std::vector<unsigned char> iv(prefix + 324, prefix + 324 + IvSize);
    const QString target = QFile::decodeName(encodePath(outputFile));
    bool ok = second && EVP_DigestInit_ex(second.get(), EVP_sha256(), nullptr) == 1;
    Staged staged;
    ok = ok && decryptInto(in.fd, target, key, iv, tag, l1, second.get(), verifiedHeader, staged);
    if (ok) {
        unsigned char again[EVP_MAX_MD_SIZE];
        unsigned int againSize = 0;
        // The file may have been rewritten between the passes; equal digests show that the second
        // pass read the same bytes as the verified first one.
        const bool same = EVP_DigestFinal_ex(second.get(), again, &againSize) == 1 && againSize == digestSize
                          && memcmp(digest, again, digestSize) == 0;
        // decryptInto left an open temporary, and exactly one of the two branches must dispose of
        // it.
        if (same)
            ok = panekit::commitSibling(staged.fd, staged.path, target);
        else
            discard(staged);
        ok = ok && same;
    }
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        fprintf(stderr, "Chunked decryption failed\n");
        return false;
    }
    if (header)
        memcpy(header, verifiedHeader, HeaderSize);
    return true;
}

// Encrypts to bare ciphertext: no header, length, IV or signature goes into the file, and the tag
// is handed back through tag. The caller keeps key, IV and tag for decryption.
bool Encryption::encryptFileChunked(const std::string &inputFile, const std::string &outputFile,
                                    const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv,
                                    std::vector<unsigned char> &tag)
{
    panekit::GcmStream gcm(true, key, iv);
    if (!gcm.isValid())
        return false;
    Fd in(openRead(inputFile));
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return false;
    Fd out(::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    unsigned char finalTag[TagSize];
    if (out.fd < 0 || !gcmStream(gcm, in.fd, -1, uint64_t(st.st_size), out.fd, nullptr, nullptr, true)
        || !gcm.finishEncrypt(finalTag))
        return false;
    // Assigned only after the stream and the tag succeeded, so an earlier failure leaves the
    // caller's tag unchanged.
    tag.assign(finalTag, finalTag + TagSize);
    return ::close(out.release()) == 0;
}

// Reads length bytes from offset 336, the place of the ciphertext in a container, with key, IV,
// tag and length all supplied by the caller. Without a hash the prefix and the stored tag are not
// read; the tag passed in decides whether the output is committed.
bool Encryption::decryptFileChunked(const std::string &inputFile, const std::string &outputFile,
                                    const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv,
                                    const std::vector<unsigned char> &tag, uint32_t length)
{
    Fd in(openRead(inputFile));
    const QString target = QFile::decodeName(encodePath(outputFile));
    Staged staged;
    return in.fd >= 0 && decryptInto(in.fd, target, key, iv, tag, length, nullptr, nullptr, staged)
           && panekit::commitSibling(staged.fd, staged.path, target);
}
