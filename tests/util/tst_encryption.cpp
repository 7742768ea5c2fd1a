#include "pktest.h"
#include "smalldisk.h"
#include "testfiles.h"

#include "util/encryption.h"
#include "util/guardedprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Bytes = std::vector<unsigned char>;

namespace {

using pk::readAll;
using pk::writeFile;

Bytes bytes(const QByteArray &b)
{
    return Bytes(b.begin(), b.end());
}

QByteArray qbytes(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

quint32 be32(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

std::string s(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// What the code under test prints to standard error meanwhile.
class StderrCapture
{
public:
    StderrCapture()
    {
        fflush(stderr);
        m_file = std::tmpfile();
        m_saved = ::dup(2);
        ::dup2(fileno(m_file), 2);
    }
    ~StderrCapture() { text(); }
    QByteArray text()
    {
        if (m_saved >= 0) {
            fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            std::rewind(m_file);
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, m_file)) > 0)
                m_text.append(buf, int(n));
            std::fclose(m_file);
        }
        return m_text;
    }

private:
    FILE *m_file = nullptr;
    int m_saved = -1;
    QByteArray m_text;
};

QByteArray openssl(const QStringList &args, bool *ok = nullptr)
{
    panekit::GuardedProcess p;
    p.start("openssl", args);
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput() + p.readAllStandardError();
}

} // namespace

class TestEncryption : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { pk::resetWorld(); }

    void keyFiles();
    void privateKeyFileIsNeverShared();
    void keyFilesAreNewFiles_data();
    void keyFilesAreNewFiles();
    void rsaForms();
    void rsaMessages();
    void ecdsa();
    void aesGcm();
    void readFileLimit();
    void containerLayout();
    void containerMadeByTheTool();
    void containerRoundTrips_data();
    void containerRoundTrips();
    void tamperedContainer_data();
    void tamperedContainer();
    void shortOrInconsistentContainer_data();
    void shortOrInconsistentContainer();
    void wrongRsaPublicKey();
    void rsaKeySizes_data();
    void rsaKeySizes();
    void plantedTemporaryLink();
    void inputOf4GiBRefused();
    void chunkedDecryptKeepsOldOutput();
    void fullDisk();

private:
    QString p(const QString &name) const { return m_dir.filePath(name); }
    bool seal(const QString &in, const QString &out, const unsigned char *header = nullptr);

    QTemporaryDir m_dir;
    Encryption m_enc;
};

void TestEncryption::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_enc.generateRSAKeyPair(s(p("rsa.key")), s(p("rsa.pub"))));
    QVERIFY(m_enc.generateECDSAKeyPair(s(p("ec.key")), s(p("ec.pub"))));
    QVERIFY(m_enc.generateRSAKeyPair(s(p("rsa2.key")), s(p("rsa2.pub"))));
    // The RSA public key in SubjectPublicKeyInfo form, by the openssl tool.
    bool ok = false;
    openssl({"rsa", "-RSAPublicKey_in", "-in", p("rsa.pub"), "-pubout", "-out", p("rsa.spki")}, &ok);
    QVERIFY(ok);
}

bool TestEncryption::seal(const QString &in, const QString &out, const unsigned char *header)
{
    return m_enc.encryptFile(s(in), s(out), s(p("rsa.key")), s(p("ec.key")), header);
}

void TestEncryption::keyFiles()
{
    QVERIFY(readAll(p("rsa.key")).startsWith("-----BEGIN RSA PRIVATE KEY-----"));
    QVERIFY(readAll(p("rsa.pub")).startsWith("-----BEGIN RSA PUBLIC KEY-----"));
    QVERIFY(readAll(p("ec.key")).startsWith("-----BEGIN PRIVATE KEY-----"));
    QVERIFY(readAll(p("ec.pub")).startsWith("-----BEGIN PUBLIC KEY-----"));
    QCOMPARE(modeOf(p("rsa.key")), mode_t(0600));
    QCOMPARE(modeOf(p("ec.key")), mode_t(0600));
    QCOMPARE(modeOf(p("rsa.pub")), mode_t(0644));
    // The tool reads them as 2048-bit RSA and a secp256k1 key.
    const QByteArray rsa = openssl({"rsa", "-in", p("rsa.key"), "-noout", "-text"});
    QVERIFY(rsa.contains("2048 bit"));
    QVERIFY(rsa.contains("publicExponent: 65537"));
    QVERIFY(openssl({"pkey", "-in", p("ec.key"), "-noout", "-text"}).contains("secp256k1"));
}

void TestEncryption::privateKeyFileIsNeverShared()
{
    // An existing, world-readable private key file is tightened.
    writeFile(p("old.key"), "old");
    QVERIFY(::chmod(QFile::encodeName(p("old.key")).constData(), 0644) == 0);
    QVERIFY(m_enc.generateECDSAKeyPair(s(p("old.key")), s(p("old.pub"))));
    QCOMPARE(modeOf(p("old.key")), mode_t(0600));
    // A link planted at the private key's path is not followed.
    writeFile(p("victim"), "victim");
    QVERIFY(QFile::link(p("victim"), p("planted.key")));
    QVERIFY(!m_enc.generateECDSAKeyPair(s(p("planted.key")), s(p("planted.pub"))));
    QCOMPARE(readAll(p("victim")), QByteArray("victim"));
}

void TestEncryption::keyFilesAreNewFiles_data()
{
    QTest::addColumn<bool>("rsa");
    QTest::newRow("RSA pair") << true;
    QTest::newRow("EC pair") << false;
}

void TestEncryption::keyFilesAreNewFiles()
{
    // Made beforehand by someone else, open in their process and linked
    // under a second name: none of it may see the new key.
    QFETCH(bool, rsa);
    const QString key = p(rsa ? "made.rsa.key" : "made.ec.key");
    const QString pub = p(rsa ? "made.rsa.pub" : "made.ec.pub");
    writeFile(key, "planted beforehand");
    writeFile(pub, "old public");
    QVERIFY(::chmod(QFile::encodeName(key).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(pub).constData(), 0600) == 0);
    QVERIFY(::link(QFile::encodeName(key).constData(), QFile::encodeName(key + ".alias").constData()) == 0);
    QFile held(key);
    QVERIFY(held.open(QIODevice::ReadOnly));
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(key).constData(), &before) == 0);

    const mode_t savedMask = ::umask(077);  // public keys are 0644 whatever the umask
    const bool made = rsa ? m_enc.generateRSAKeyPair(s(key), s(pub)) : m_enc.generateECDSAKeyPair(s(key), s(pub));
    ::umask(savedMask);
    QVERIFY(made);

    QCOMPARE(held.readAll(), QByteArray("planted beforehand"));
    QCOMPARE(readAll(key + ".alias"), QByteArray("planted beforehand"));
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(key).constData(), &after) == 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(1));
    QCOMPARE(modeOf(key), mode_t(0600));
    QCOMPARE(modeOf(pub), mode_t(0644));
    QVERIFY(readAll(key).contains("PRIVATE KEY-----"));
    QVERIFY(readAll(pub).contains("PUBLIC KEY-----"));
    QCOMPARE(QDir(m_dir.path()).entryList({".made.*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestEncryption::rsaForms()
{
    const Bytes data = bytes("thirty-two bytes of AES key here");
    Bytes wrapped;
    Bytes back;
    QVERIFY(m_enc.rsaEncryptWithPrivateKey(data, s(p("rsa.key")), wrapped));
    QCOMPARE(wrapped.size(), size_t(256));
    {
        StderrCapture quiet;
        QVERIFY(m_enc.rsaDecryptWithPublicKey(wrapped, s(p("rsa.pub")), back));
        QCOMPARE(back, data);
        back.clear();
        QVERIFY(m_enc.rsaDecryptWithPublicKey(wrapped, s(p("rsa.spki")), back));  // the other form
        QCOMPARE(back, data);
    }
    // OAEP encryption takes only the PKCS#1 public key form.
    Bytes sealed;
    QVERIFY(m_enc.rsaEncrypt(data, s(p("rsa.pub")), sealed));
    QCOMPARE(sealed.size(), size_t(256));
    Bytes none;
    QVERIFY(!m_enc.rsaEncrypt(data, s(p("rsa.spki")), none));
    // OAEP and PKCS#1 v1.5 encryption padding do not pair. About one OAEP
    // block in 400 happens to pass the v1.5 padding check, but never with
    // the data in it.
    back.clear();
    QVERIFY(!m_enc.rsaDecrypt(sealed, s(p("rsa.key")), back) || back != data);
    back.clear();
    // The tool's v1.5 encryption is what rsaDecrypt reads.
    writeFile(p("plain.bin"), qbytes(data));
    bool ok = false;
    openssl({"pkeyutl", "-encrypt", "-pubin", "-inkey", p("rsa.spki"), "-pkeyopt", "rsa_padding_mode:pkcs1", "-in",
             p("plain.bin"), "-out", p("v15.bin")},
            &ok);
    QVERIFY(ok);
    QVERIFY(m_enc.rsaDecrypt(bytes(readAll(p("v15.bin"))), s(p("rsa.key")), back));
    QCOMPARE(back, data);
}

void TestEncryption::rsaMessages()
{
    Bytes out;
    Bytes wrapped;
    QVERIFY(m_enc.rsaEncryptWithPrivateKey(bytes("k"), s(p("rsa.key")), wrapped));
    {
        StderrCapture err;
        QVERIFY(!m_enc.rsaDecryptWithPublicKey(wrapped, s(p("nope.pub")), out));
        QCOMPARE(err.text(), QByteArray("Failed to open public key file: ") + QFile::encodeName(p("nope.pub")) + "\n");
    }
    {
        StderrCapture err;
        QVERIFY(!m_enc.rsaDecryptWithPublicKey(wrapped, s(p("ec.pub")), out));
        QVERIFY(err.text().startsWith("Failed to read RSA public key: "));
    }
    {
        StderrCapture err;
        QVERIFY(!m_enc.rsaDecryptWithPublicKey(wrapped, s(p("rsa2.pub")), out));
        const QByteArray text = err.text();
        QVERIFY(text.startsWith("RSA size: 256, ciphertext size: 256\nRSA_public_decrypt failed: "));
        QVERIFY(text.size() <= 300);
    }
    {
        StderrCapture err;
        QVERIFY(!m_enc.rsaEncryptWithPrivateKey(Bytes(300, 1), s(p("rsa.key")), out));  // longer than a block
        QVERIFY(err.text().startsWith("RSA_private_encrypt failed: "));
    }
}

void TestEncryption::ecdsa()
{
    const Bytes data = bytes(QByteArray(100000, 'e'));
    Bytes sig;
    QVERIFY(m_enc.ecdsaSign(data, s(p("ec.key")), sig));
    QVERIFY(m_enc.ecdsaVerify(data, sig, s(p("ec.pub"))));
    Bytes changed = data;
    changed[777] ^= 0x01;
    QVERIFY(!m_enc.ecdsaVerify(changed, sig, s(p("ec.pub"))));
    // Malformed DER gives a negative result in the library: still false.
    Bytes garbage = sig;
    garbage[0] ^= 0xff;
    QVERIFY(!m_enc.ecdsaVerify(data, garbage, s(p("ec.pub"))));
    QVERIFY(!m_enc.ecdsaVerify(data, Bytes(), s(p("ec.pub"))));

    writeFile(p("signed.bin"), qbytes(data));
    Bytes fileSig;
    QVERIFY(m_enc.ecdsaSignFile(s(p("signed.bin")), s(p("ec.key")), fileSig));
    QVERIFY(m_enc.ecdsaVerify(data, fileSig, s(p("ec.pub"))));
    QVERIFY(!m_enc.ecdsaSignFile(s(p("absent.bin")), s(p("ec.key")), fileSig));

    StderrCapture err;
    QVERIFY(!m_enc.ecdsaVerify(data, sig, s(p("rsa.spki"))));
    QVERIFY(!m_enc.ecdsaVerify(data, sig, s(p("rsa.key"))));
    QVERIFY(!m_enc.ecdsaVerify(data, sig, s(p("absent.pub"))));
    QCOMPARE(err.text(), QByteArray("Not an ECDSA key\nFailed to read public key\n"));
}

void TestEncryption::aesGcm()
{
    const Bytes key(32, 7);
    const Bytes iv(12, 9);
    const Bytes plain = bytes("attack at dawn, with 40 bytes of text...");
    Bytes cipher;
    Bytes tag;
    QVERIFY(m_enc.aes256gcmEncrypt(plain, key, iv, cipher, tag));
    QCOMPARE(cipher.size(), plain.size());
    QCOMPARE(tag.size(), size_t(16));
    Bytes back;
    QVERIFY(m_enc.aes256gcmDecrypt(cipher, key, iv, tag, back));
    QCOMPARE(back, plain);
    Bytes badTag = tag;
    badTag[15] ^= 1;
    QVERIFY(!m_enc.aes256gcmDecrypt(cipher, key, iv, badTag, back));
    QVERIFY(!m_enc.aes256gcmEncrypt(plain, Bytes(16, 1), iv, cipher, tag));
    QVERIFY(!m_enc.aes256gcmEncrypt(plain, key, Bytes(16, 1), cipher, tag));
    QVERIFY(!m_enc.aes256gcmDecrypt(cipher, key, iv, Bytes(12, 1), back));
}

void TestEncryption::readFileLimit()
{
    Bytes data;
    writeFile(p("limit.bin"), QByteArray(10485760, 'x'));
    QVERIFY(m_enc.readFile(s(p("limit.bin")), data));
    QCOMPARE(data.size(), size_t(10485760));
    writeFile(p("limit.bin"), QByteArray(10485761, 'x'));
    QVERIFY(!m_enc.readFile(s(p("limit.bin")), data));
    writeFile(p("empty.bin"), QByteArray());
    QVERIFY(m_enc.readFile(s(p("empty.bin")), data));
    QVERIFY(data.empty());
    QVERIFY(m_enc.writeFile(s(p("written.bin")), bytes("abc")));
    QCOMPARE(readAll(p("written.bin")), QByteArray("abc"));
}

void TestEncryption::containerLayout()
{
    // Read at explicit offsets and checked with the openssl tool.
    const QByteArray plain = QByteArray("container payload ").repeated(5000);
    writeFile(p("in.bin"), plain);
    unsigned char header[64];
    for (int i = 0; i < 64; ++i)
        header[i] = uchar(i + 1);
    QVERIFY(seal(p("in.bin"), p("box.bin"), header));
    QVERIFY(!QFile::exists(p("box.bin.tmp")));
    const QByteArray box = readAll(p("box.bin"));
    const quint32 l1 = be32(box, 64);
    QCOMPARE(l1, quint32(plain.size()));
    QCOMPARE(box.left(64), QByteArray(reinterpret_cast<const char *>(header), 64));
    const quint32 l2 = be32(box, 352 + l1);
    QCOMPARE(quint32(box.size()), 356 + l1 + l2);

    writeFile(p("signed.part"), box.left(352 + l1));
    writeFile(p("sig.der"), box.mid(356 + l1, l2));
    bool ok = false;
    const QByteArray verdict =
        openssl({"dgst", "-sha256", "-verify", p("ec.pub"), "-signature", p("sig.der"), p("signed.part")}, &ok);
    QVERIFY2(ok, verdict.constData());
    QVERIFY(verdict.contains("Verified OK"));

    writeFile(p("wrapped.bin"), box.mid(68, 256));
    openssl({"pkeyutl", "-verifyrecover", "-pubin", "-inkey", p("rsa.spki"), "-in", p("wrapped.bin"), "-out",
             p("aes.key")},
            &ok);
    QVERIFY(ok);
    const QByteArray key = readAll(p("aes.key"));
    QCOMPARE(key.size(), 32);
    Bytes back;
    QVERIFY(m_enc.aes256gcmDecrypt(bytes(box.mid(336, int(l1))), bytes(key), bytes(box.mid(324, 12)),
                                   bytes(box.mid(336 + int(l1), 16)), back));
    QCOMPARE(qbytes(back), plain);
}

void TestEncryption::containerMadeByTheTool()
{
    // The other way round: the signature by `openssl dgst -sign`, the AES
    // key wrapped by `openssl pkeyutl -sign`; the GCM part the tool's enc
    // cannot make comes from the one-shot cipher.
    const QByteArray plain = QByteArray("made by the tool ").repeated(9000);
    const QByteArray key(32, '\x42');
    const QByteArray iv("twelve bytes");
    Bytes ciphertext;
    Bytes tag;
    QVERIFY(m_enc.aes256gcmEncrypt(bytes(plain), bytes(key), bytes(iv), ciphertext, tag));
    writeFile(p("tool.aes"), key);
    bool ok = false;
    openssl({"pkeyutl", "-sign", "-inkey", p("rsa.key"), "-pkeyopt", "rsa_padding_mode:pkcs1", "-in", p("tool.aes"),
             "-out", p("tool.wrapped")},
            &ok);
    QVERIFY(ok);
    const QByteArray wrapped = readAll(p("tool.wrapped"));
    QCOMPARE(wrapped.size(), 256);
    QByteArray header(64, '\0');
    header.replace(0, 9, "tool made");
    QByteArray l1(4, '\0');
    for (int i = 0; i < 4; ++i)
        l1[i] = char(quint32(plain.size()) >> (24 - 8 * i));
    const QByteArray signedPart = header + l1 + wrapped + iv + qbytes(ciphertext) + qbytes(tag);
    writeFile(p("tool.signed"), signedPart);
    openssl({"dgst", "-sha256", "-sign", p("ec.key"), "-out", p("tool.sig"), p("tool.signed")}, &ok);
    QVERIFY(ok);
    const QByteArray signature = readAll(p("tool.sig"));
    QByteArray l2(4, '\0');
    l2[3] = char(signature.size());
    writeFile(p("tool.box"), signedPart + l2 + signature);

    unsigned char got[64] = {};
    StderrCapture quiet;
    QVERIFY(m_enc.decryptFile(s(p("tool.box")), s(p("tool.out")), s(p("rsa.pub")), s(p("ec.pub")), got));
    QVERIFY(readAll(p("tool.out")) == plain);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(got), 64), header);
}

void TestEncryption::containerRoundTrips_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("empty file, no header") << 0 << false;
    QTest::newRow("one byte") << 1 << true;
    QTest::newRow("exactly one block") << 65536 << true;
    QTest::newRow("several blocks and a tail") << 3 * 65536 + 11 << true;
}

void TestEncryption::containerRoundTrips()
{
    QFETCH(int, size);
    QFETCH(bool, withHeader);
    QByteArray plain(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        plain[i] = char(i * 7 + i / 300);
    writeFile(p("rt.in"), plain);
    unsigned char header[64];
    memset(header, 0x5a, sizeof header);
    QVERIFY(seal(p("rt.in"), p("rt.box"), withHeader ? header : nullptr));
    const QByteArray box = readAll(p("rt.box"));
    QCOMPARE(be32(box, 64), quint32(size));
    if (!withHeader)
        QCOMPARE(box.left(64), QByteArray(64, '\0'));
    unsigned char got[64] = {};
    StderrCapture quiet;
    QVERIFY(m_enc.decryptFile(s(p("rt.box")), s(p("rt.out")), s(p("rsa.pub")), s(p("ec.pub")), got));
    QVERIFY(readAll(p("rt.out")) == plain);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(got), 64), box.left(64));
    QVERIFY(m_enc.decryptFile(s(p("rt.box")), s(p("rt.out2")), s(p("rsa.pub")), s(p("ec.pub")), nullptr));
    QVERIFY(readAll(p("rt.out2")) == plain);
}

void TestEncryption::tamperedContainer_data()
{
    QTest::addColumn<int>("offset");  // from the start; negative: from the ciphertext's end
    QTest::newRow("header") << 10;
    QTest::newRow("L1") << 67;
    QTest::newRow("encrypted key") << 100;
    QTest::newRow("IV") << 330;
    QTest::newRow("ciphertext") << 336 + 500;
    QTest::newRow("tag") << -5;
    QTest::newRow("signature") << -1000;
}

void TestEncryption::tamperedContainer()
{
    QFETCH(int, offset);
    writeFile(p("t.in"), QByteArray(4000, 't'));
    QVERIFY(seal(p("t.in"), p("t.box")));
    QByteArray box = readAll(p("t.box"));
    const int at = offset == -1000 ? box.size() - 3 : offset < 0 ? 336 + 4000 + 16 + offset : offset;
    box[at] = char(box[at] ^ 0x20);
    writeFile(p("t.box"), box);
    writeFile(p("t.out"), "an older output");
    unsigned char header[64];
    memset(header, 0xee, sizeof header);
    StderrCapture err;
    QVERIFY(!m_enc.decryptFile(s(p("t.box")), s(p("t.out")), s(p("rsa.pub")), s(p("ec.pub")), header));
    const QByteArray text = err.text();
    if (offset == 67)
        QVERIFY(text.isEmpty() || text == "ECDSA signature verification failed\n");  // may fail the bounds first
    else
        QCOMPARE(text, QByteArray("ECDSA signature verification failed\n"));
    QCOMPARE(readAll(p("t.out")), QByteArray("an older output"));
    QCOMPARE(header[0], uchar(0xee));  // the header is handed out only when verified
    QCOMPARE(QDir(m_dir.path()).entryList({".t.out*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestEncryption::shortOrInconsistentContainer_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("355 bytes") << QByteArray(355, '\0');
    QByteArray hugeL1(400, '\0');
    hugeL1[64] = char(0x7f);
    QTest::newRow("L1 beyond the file") << hugeL1;
    QByteArray hugeL2(356, '\0');
    hugeL2[352] = char(0x01);
    QTest::newRow("L2 beyond the file") << hugeL2;
    QTest::newRow("missing file") << QByteArray();
}

void TestEncryption::shortOrInconsistentContainer()
{
    QFETCH(QByteArray, box);
    QFile::remove(p("bad.box"));
    if (!box.isNull())
        writeFile(p("bad.box"), box);
    StderrCapture err;
    QVERIFY(!m_enc.decryptFile(s(p("bad.box")), s(p("bad.out")), s(p("rsa.pub")), s(p("ec.pub")), nullptr));
    QCOMPARE(err.text(), QByteArray());
    QVERIFY(!QFile::exists(p("bad.out")));
}

void TestEncryption::wrongRsaPublicKey()
{
    writeFile(p("w.in"), "secret");
    QVERIFY(seal(p("w.in"), p("w.box")));
    StderrCapture err;
    QVERIFY(!m_enc.decryptFile(s(p("w.box")), s(p("w.out")), s(p("rsa2.pub")), s(p("ec.pub")), nullptr));
    QVERIFY(err.text().endsWith("RSA decryption failed\n"));
    QVERIFY(!QFile::exists(p("w.out")));
}

void TestEncryption::rsaKeySizes_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("1024-bit RSA") << 1024;
    QTest::newRow("4096-bit RSA") << 4096;
}

void TestEncryption::rsaKeySizes()
{
    QFETCH(int, bits);
    const QString key = p(QString("rsa%1.key").arg(bits));
    bool ok = false;
    openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", QString("rsa_keygen_bits:%1").arg(bits), "-out", key}, &ok);
    QVERIFY(ok);
    writeFile(p("k.in"), "data");
    StderrCapture err;
    QVERIFY(!m_enc.encryptFile(s(p("k.in")), s(p("k.box")), s(key), s(p("ec.key")), nullptr));
    QCOMPARE(err.text(), QByteArray("Failed to encrypt AES key with RSA private key\n"));
    QVERIFY(!QFile::exists(p("k.box")));
    QVERIFY(!QFile::exists(p("k.box.tmp")));
}

void TestEncryption::plantedTemporaryLink()
{
    writeFile(p("victim2"), "do not touch");
    QVERIFY(QFile::link(p("victim2"), p("l.box.tmp")));
    writeFile(p("l.box"), "old container");
    writeFile(p("l.in"), "payload");
    QVERIFY(seal(p("l.in"), p("l.box")));
    QCOMPARE(readAll(p("victim2")), QByteArray("do not touch"));
    QVERIFY(!QFileInfo(p("l.box.tmp")).exists() && !QFileInfo(p("l.box.tmp")).isSymLink());
    StderrCapture quiet;
    QVERIFY(m_enc.decryptFile(s(p("l.box")), s(p("l.out")), s(p("rsa.pub")), s(p("ec.pub")), nullptr));
    QCOMPARE(readAll(p("l.out")), QByteArray("payload"));
}

void TestEncryption::inputOf4GiBRefused()
{
    QFile big(p("big.sparse"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(1) << 32));  // sparse: nothing is written
    big.close();
    writeFile(p("b.box"), "old");
    StderrCapture err;
    QVERIFY(!seal(p("big.sparse"), p("b.box")));
    QVERIFY(err.text().startsWith("Input file too large for a container"));
    QCOMPARE(readAll(p("b.box")), QByteArray("old"));
    QFile::remove(p("big.sparse"));
}

void TestEncryption::chunkedDecryptKeepsOldOutput()
{
    const Bytes key(32, 3);
    const Bytes iv(12, 4);
    writeFile(p("c.plain"), "chunked plain text");
    writeFile(p("c.box"), QByteArray(336, 'p'));
    Bytes tag;
    QVERIFY(m_enc.encryptFileChunked(s(p("c.plain")), s(p("c.box")), key, iv, tag));
    QCOMPARE(readAll(p("c.box")).size(), 336 + 18);
    QVERIFY(m_enc.decryptFileChunked(s(p("c.box")), s(p("c.out")), key, iv, tag, 18));
    QCOMPARE(readAll(p("c.out")), QByteArray("chunked plain text"));
    Bytes badTag = tag;
    badTag[0] ^= 1;
    writeFile(p("c.out"), "older");
    QVERIFY(!m_enc.decryptFileChunked(s(p("c.box")), s(p("c.out")), key, iv, badTag, 18));
    QCOMPARE(readAll(p("c.out")), QByteArray("older"));
    QVERIFY(!m_enc.decryptFileChunked(s(p("c.box")), s(p("c.out")), key, iv, tag, 19));  // past the end
}

void TestEncryption::fullDisk()
{
    SmallDisk disk(256);
    PK_NEED_SMALL_DISK(disk);
    QByteArray plain(512 * 1024, 'f');
    writeFile(p("f.in"), plain);
    writeFile(disk.filePath("f.box"), "old container");
    QVERIFY(!seal(p("f.in"), disk.filePath("f.box")));
    QCOMPARE(readAll(disk.filePath("f.box")), QByteArray("old container"));
    QVERIFY(seal(p("f.in"), p("f.box")));
    writeFile(disk.filePath("f.out"), "old output");
    StderrCapture err;
    QVERIFY(!m_enc.decryptFile(s(p("f.box")), s(disk.filePath("f.out")), s(p("rsa.pub")), s(p("ec.pub")), nullptr));
    QCOMPARE(readAll(disk.filePath("f.out")), QByteArray("old output"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"f.box", "f.out"}));
}

PK_TEST_MAIN(TestEncryption)
#include "tst_encryption.moc"
