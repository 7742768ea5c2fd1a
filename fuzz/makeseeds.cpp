// Writes the seeds of the fuzz targets whose inputs are binary (scripts/fuzz
// --seeds): sealed containers made by the library with the test keys
// (which it makes first when fuzz/testkeys/ has none), progress headers and
// records, and chains of vehicle-module messages, built by the tests' own
// wire helpers. The text seeds (lists, "mount" and "df" outputs) are
// committed as they are.
//
// usage: makeseeds FUZZ_DIR

#include "fuzz/vexmessages.h"
#include "tests/base/vexfixture.h"
#include "tests/support/progresswire.h"
#include "util/encryption.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

QString g_fuzzDir;

void write(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString dir = g_fuzzDir + QStringLiteral("/corpus/") + QLatin1String(target);
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/seed-") + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "makeseeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray be(uint32_t value, int bytes)
{
    QByteArray out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(char(value >> shift));
    return out;
}

// --- containers -----------------------------------------------------------

std::string keyPath(const char *name)
{
    return QFile::encodeName(g_fuzzDir + QStringLiteral("/testkeys/") + QLatin1String(name)).toStdString();
}

void makeKeys(Encryption &enc)
{
    if (QFile::exists(QString::fromStdString(keyPath("rsa.key"))))
        return;
    QDir().mkpath(g_fuzzDir + QStringLiteral("/testkeys"));
    if (!enc.generateRSAKeyPair(keyPath("rsa.key"), keyPath("rsa.pub"))
        || !enc.generateECDSAKeyPair(keyPath("ec.key"), keyPath("ec.pub"))) {
        std::fprintf(stderr, "makeseeds: cannot make the test keys\n");
        std::exit(1);
    }
}

QByteArray sealedContainer(Encryption &enc, const QTemporaryDir &scratch, const QByteArray &plaintext,
                           const QByteArray &headerText)
{
    const std::string in = QFile::encodeName(scratch.filePath(QStringLiteral("in"))).toStdString();
    const std::string out = QFile::encodeName(scratch.filePath(QStringLiteral("out"))).toStdString();
    QFile file(QString::fromStdString(in));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    file.write(plaintext);
    file.close();
    unsigned char header[64] = {};
    std::memcpy(header, headerText.constData(), size_t(qMin(headerText.size(), 64)));
    QFile::remove(QString::fromStdString(out));
    if (!enc.encryptFile(in, out, keyPath("rsa.key"), keyPath("ec.key"), header))
        std::exit(1);
    QFile box(QString::fromStdString(out));
    if (!box.open(QIODevice::ReadOnly))
        std::exit(1);
    return box.readAll();
}

// Input of the container target's sealed mode (fuzz_container.cpp).
QByteArray sealedInput(uint32_t length, const QByteArray &header, std::initializer_list<uint32_t> changes,
                       const QByteArray &pattern)
{
    QByteArray input(1, char(3));
    input += be(length, 3);
    input += header.leftJustified(64, '\0', true);
    input.append(char(changes.size()));
    for (uint32_t change : changes)
        input += be(change, 4);  // offset in the top 24 bits, xor in the low byte
    return input + pattern;
}

void containerSeeds()
{
    Encryption enc;
    makeKeys(enc);
    QTemporaryDir scratch;
    const struct
    {
        const char *name;
        int size;
    } sizes[] = {{"empty", 0}, {"1", 1}, {"64", 64}, {"1000", 1000}, {"4096", 4096}};
    for (const auto &s : sizes) {
        QByteArray plaintext(s.size, '\0');
        for (int i = 0; i < s.size; ++i)
            plaintext[i] = char(i * 7 + 1);
        const QByteArray box = sealedContainer(enc, scratch, plaintext, QByteArray("makeseeds ") + s.name);
        const QString name = QLatin1String(s.name);
        write("container", QStringLiteral("raw-") + name, QByteArray(1, char(0)) + box);
        // The signed part alone: L2 and the signature are what follows the tag.
        const int signedSize = 336 + s.size + 16;
        write("container", QStringLiteral("trusted-") + name, QByteArray(1, char(2)) + box.left(signedSize));
    }
    // Tampered: one byte each of the header, L1, the wrapped key, the IV,
    // the ciphertext, L2 and the signature of the container the target
    // makes (4000 bytes of plaintext).
    const struct
    {
        const char *name;
        uint16_t offset;
    } flips[] = {{"header", 3}, {"l1", 67}, {"key", 200}, {"iv", 330}, {"ciphertext", 2000}, {"l2", 4355},
                 {"signature", 4380}};
    for (const auto &f : flips)
        write("container", QStringLiteral("tampered-") + QLatin1String(f.name),
              QByteArray(1, char(1)) + be(f.offset, 2) + QByteArray(1, char(0x40)));

    // Sealed: lengths around the library's 64 KiB blocks, and one change
    // in each field (offsets into the signed part: header 0, L1 64,
    // wrapped key 68, IV 324, ciphertext 336, then the tag).
    const QByteArray header("sealed by the fuzzer");
    const QByteArray pattern("panekit container ");
    const struct
    {
        const char *name;
        uint32_t length;
    } lengths[] = {{"empty", 0}, {"1", 1}, {"block-less-1", 65535}, {"block", 65536}, {"block-plus-1", 65537},
                   {"2-blocks", 2 * 65536}};
    for (const auto &l : lengths)
        write("container", QStringLiteral("sealed-") + QLatin1String(l.name), sealedInput(l.length, header, {}, pattern));
    const struct
    {
        const char *name;
        uint32_t change;
    } changes[] = {{"header", 0x00000501}, {"l1", 0x00004301}, {"key", 0x00006480}, {"iv", 0x00014602},
                   {"ciphertext", 0x00015204}, {"tag", 0x00053810}};
    for (const auto &c : changes)
        write("container", QStringLiteral("sealed-change-") + QLatin1String(c.name),
              sealedInput(1000, header, {c.change}, pattern));
}

// --- progress protocol ----------------------------------------------------

void progressSeeds()
{
    const QByteArray full32("0123456789abcdefghijklmnopqrstuv");
    const QByteArray running = wire::record(42.5, 4250.0, 10000.0, 0, "1.2MB/s");
    const QByteArray records = running + wire::record(100.0, 10000.0, 10000.0, 0, "980KB/s")
                               + wire::record(0, 0, 0, 1);
    // Byte 0 even: through the server, a header and what follows it.
    const QByteArray server(1, char(0));
    write("progress", QStringLiteral("server-short-id"), server + wire::header(1, "fuzz") + records);
    write("progress", QStringLiteral("server-32-id"), server + wire::header(1, full32) + records);
    write("progress", QStringLiteral("server-type-2"), server + wire::header(2, "fuzz") + records);
    write("progress", QStringLiteral("server-half-header"), server + wire::header(1, "fuzz").left(14));
    // Byte 0 odd: a claimed connection's records, read by the reader.
    const QByteArray reader(1, char(1));
    write("progress", QStringLiteral("reader-progress"), reader + records);
    write("progress", QStringLiteral("reader-failed"), reader + running + wire::record(0, 0, 0, 2));
    write("progress", QStringLiteral("reader-speed-36"),
          reader + wire::record(1.0, 1.0, 100.0, 0, QByteArray(36, 'k')));
    write("progress", QStringLiteral("reader-out-of-range"),
          reader + wire::record(101.0, -1.0, 1e300, 0) + wire::record(0, 0, 0, 3) + running.left(40));
}

// --- vehicle-module messages ----------------------------------------------

struct Message
{
    QByteArray frame;
    uint8_t steer = 0;
    // head[1] (queued length), head[2] (extra ticks), head[4..7]
    uint8_t queued = 0;
    uint8_t ticks = 0;
    QByteArray more;
};

QByteArray head(const Message &m, bool last)
{
    QByteArray h(int(fuzzvex::HeadSize), '\0');
    h[0] = char(m.steer);
    h[1] = char(m.queued);
    h[2] = char(m.ticks);
    h[3] = char(last ? 0 : m.frame.size());
    for (int i = 0; i < m.more.size() && 4 + i < h.size(); ++i)
        h[4 + i] = m.more[i];
    return h;
}

QByteArray chain(std::initializer_list<Message> messages)
{
    QByteArray out;
    int i = 0;
    for (const Message &m : messages) {
        const bool last = ++i == int(messages.size());
        out += head(m, last) + m.frame;
    }
    return out;
}

void vex(const QString &name, const QByteArray &input)
{
    write("vexframes", name, input);
    write("vexviews", name, input);
}

Message msg(const QByteArray &frame, uint8_t steer = 0, uint8_t queued = 0, uint8_t ticks = 0,
            const QByteArray &more = QByteArray())
{
    return Message{frame, steer, queued, ticks, more};
}

void vexSeeds()
{
    using vex::frame;
    using namespace fuzzvex;
    const QByteArray beat = frame(0x20, {1});
    // One frame of each kind the module sends: the first corpus, its head
    // bytes as they were (bit 1 of head[0] has no meaning now).
    vex(QStringLiteral("agsdisplay"), chain({msg(frame(0x24, {0xEC, 0x2C, 0x4B, 0x00, 0x11, 0x05, 0x39}), 0, 0, 2)}));
    vex(QStringLiteral("agsvalues"),
        chain({msg(frame(0x25, {0x0F, 0x0A, 0x01, 0x01, 0x00, 0x0F, 0x16, 0x00, 0x08, 0x00}), 0, 0, 2)}));
    vex(QStringLiteral("camera"), chain({msg(frame(0x07, {0x00, 0x20, 0x54}))}));
    vex(QStringLiteral("distances"), chain({msg(frame(0x34, {1, 2, 3, 4, 5, 6, 7, 0xFF}))}));
    vex(QStringLiteral("fault"), chain({msg(frame(0x32, {0x23}))}));
    vex(QStringLiteral("heartbeat"), chain({msg(beat, SteerTick)}));
    vex(QStringLiteral("levels"), chain({msg(frame(0x31, {0x49, 0x92, 0x24}), 2)}));
    vex(QStringLiteral("presence"), chain({msg(frame(0x33, {0x7D}))}));
    vex(QStringLiteral("queue"), chain({msg(frame(0x51, {0xC1, 0x02}), SteerTick | SteerQueue, 7)}));
    vex(QStringLiteral("rvoptions"), chain({msg(frame(0x53, {0xA8, 0x85, 0x45}))}));
    vex(QStringLiteral("rvstatus"), chain({msg(frame(0x28, {0x71, 0x1B}), 0, 0, 4)}));
    vex(QStringLiteral("rvview"), chain({msg(frame(0x53, {0xA8, 0xDF, 0x7F}), 0, 0, 4)}));
    vex(QStringLiteral("tpmsview"), chain({msg(frame(0x41, {0x22, 0x90, 0x00, 0x1D, 0x01, 0x01}), SteerTyreTimers, 0, 1)}));
    vex(QStringLiteral("tyre"), chain({msg(frame(0x41, {0x21, 0x10, 0x01, 0x19, 0x08, 0x01}))}));

    // Frames the reader refuses, one reason each.
    QByteArray badSum = frame(0x31, {1, 2, 3});
    badSum[6] = char(badSum[6] + 1);
    QByteArray badEnd = frame(0x33, {0xFF});
    badEnd[5] = 0x31;
    QByteArray badStart = frame(0x32, {0x11});
    badStart[1] = 0x04;
    vex(QStringLiteral("refused"), chain({msg(badSum), msg(badEnd), msg(badStart), msg(frame(0x99, {1})),
                                          msg(frame(0x26, {1})), msg(frame(0x27, {0})), msg(frame(0x20, {2})),
                                          msg(frame(0x41, {0x11, 1}))}));

    // Chains: the link up, frames queued and paced out, the watchdog.
    const QByteArray control = frame(0x23, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    vex(QStringLiteral("chain-queue"),
        chain({msg(beat), msg(frame(0x51, {0x01, 0x00}), SteerQueue, 7), msg(control, SteerQueue, 15),
               msg(frame(0x29, {1, 2, 3, 4, 5, 6, 7}), SteerQueue, 12), msg(beat, SteerTick, 0, 4)}));
    Message queued = msg(frame(0x53, {1}), SteerQueue, 6);
    vex(QStringLiteral("chain-queue-full"),
        chain({msg(beat), queued, queued, queued, queued, queued, queued, msg(beat, SteerTick, 0, 2), queued, queued,
               queued, queued, queued, queued, msg(beat, SteerTick | SteerQueue, 17)}));
    vex(QStringLiteral("chain-watchdog"), chain({msg(beat), msg(frame(0x31, {0, 0, 0}), SteerTick | SteerMany, 0, 25)}));
    // 101 heartbeats in one message (with SteerMany, vexframes adds head[7]
    // heartbeats after the frame): the count wraps from 99 to 0.
    vex(QStringLiteral("chain-heartbeat-wrap"),
        chain({msg(beat, SteerTick | SteerMany, 0, 0, QByteArray::fromHex("00000064")), msg(beat, SteerTick)}));
    vex(QStringLiteral("chain-link-down"), chain({msg(beat, SteerTick), msg(frame(0x20, {0}), SteerTick)}));

    // Chains of one view's frames.
    vex(QStringLiteral("chain-blindspot"),
        chain({msg(frame(0x33, {0xFF})), msg(frame(0x31, {0x07, 0x00, 0x00})), msg(frame(0x32, {0x13})),
               msg(frame(0x34, {10, 20, 30, 40, 50, 60, 70, 80})), msg(frame(0x32, {0x00})),
               msg(frame(0x31, {0xFF, 0xFF, 0xFF}))}));
    vex(QStringLiteral("chain-tyres"),
        chain({msg(frame(0x41, {0x11, 0x10, 0x01, 0x19, 0x00, 0x01})), msg(frame(0x41, {0x12, 0x20, 0x02, 0x20, 0x00, 0x02})),
               msg(frame(0x41, {0x21, 0x30, 0x03, 0x21, 0x08, 0x00})), msg(frame(0x41, {0x22, 0x40, 0x04, 0x22, 0x04, 0x01})),
               msg(frame(0x41, {0x23, 0xFF, 0xFF, 0xFF, 0x02, 0x03})),
               msg(frame(0x41, {0x24, 0x00, 0x00, 0x00, 0x00, 0x00}), SteerTyreTimers)}));
    vex(QStringLiteral("chain-generator"),
        chain({msg(frame(0x21, {1})), msg(frame(0x25, {0x0F, 0, 0, 0, 0, 0, 23, 50, 23, 50})), msg(frame(0x23, {1})),
               msg(frame(0x24, {0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0xFF})),
               msg(frame(0x24, {0x10, 0x27, 0xF6, 0xFF, 0x01, 0x03, 0x0C}))}));
    vex(QStringLiteral("chain-rv"),
        chain({msg(frame(0x53, {0xFF, 0xFF, 0xFF})), msg(frame(0x28, {0xF3, 0x3F})), msg(frame(0x53, {0x00, 0x00, 0x00})),
               msg(frame(0x28, {0x00, 0x00}))}));
    vex(QStringLiteral("chain-camera"),
        chain({msg(frame(0x07, {0x00, 0x30, 0x54}), 32), msg(frame(0x07, {0x00, 0x10, 0x54}), 32),
               msg(frame(0x07, {0x00, 0x00, 0xC4}))}));

    // The codec's outgoing side (vexframes: head[4] id, head[5] payload
    // length, head[6] room).
    const QByteArray payload = QByteArray::fromHex("0102030405060708090a");
    vex(QStringLiteral("build"), chain({msg(payload, 16, 0, 0, QByteArray::fromHex("210106")),
                                        msg(payload, 16, 0, 0, QByteArray::fromHex("230a0f")),
                                        msg(payload, 16, 0, 0, QByteArray::fromHex("230a0e")),
                                        msg(payload, 16, 0, 0, QByteArray::fromHex("53ff10"))}));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeseeds FUZZ_DIR\n");
        return 2;
    }
    g_fuzzDir = QFile::decodeName(argv[1]);
    containerSeeds();
    progressSeeds();
    vexSeeds();
    return 0;
}
