/*
 * Checks how VEXFrame reads and builds frames, byte for byte. A frame is a leading byte, 03, an
 * id, a payload, a checksum and 30, where the checksum is the low byte of the sum from 03 to the
 * end of the payload: 03 + 20 + 01 = 24. Hex text from the tables becomes bytes, goes through
 * read() or build(), and the verdict, decoded values or output bytes are compared. Reading also
 * prints and logs, so standard output and Qt's message handler are redirected meanwhile. Both
 * belong to the whole process, so only one capture may be active, and it must end before QTest
 * reports.
 */
#include "pktest.h"

#include "base/vexfunviewV2/vexframe.h"

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Lets the verdict be a column type in the test tables; it has to stand at global scope and before
// the first use.
Q_DECLARE_METATYPE(VEXFrame::Verdict)

namespace {

// What the code under test wrote to standard output and to Qt's log while
// it lived.
class OutputCapture
{
public:
    // Redirects the file descriptor itself, so output is caught whichever way it is written.
    OutputCapture()
    {
        // Text still buffered from before would otherwise end up in the capture file.
        fflush(stdout);
        m_file.open();
        // The duplicate keeps the real output reachable after dup2() has replaced it, and finish()
        // restores from it.
        m_savedStdout = dup(fileno(stdout));
        dup2(m_file.handle(), fileno(stdout));
        // The list is shared by all captures, so messages from an earlier one have to go.
        s_messages.clear();
        m_previous = qInstallMessageHandler(record);
    }
    // Restores output when a capture ends without an explicit finish(), as in readQuietly().
    ~OutputCapture() { finish(); }

    // May be called more than once: only the first call restores and reads, later ones return the
    // stored bytes. The destructor depends on this after an explicit call.
    QByteArray finish()
    {
        if (m_savedStdout >= 0) {
            // Pushes out what stdio still holds while the descriptor points at the file; later it
            // would go to the real output and be missing from the result.
            fflush(stdout);
            dup2(m_savedStdout, fileno(stdout));
            close(m_savedStdout);
            m_savedStdout = -1;
            qInstallMessageHandler(m_previous);
            // The redirected descriptor shares its offset with the file, which stands at the end
            // after writing.
            m_file.seek(0);
            m_stdout = m_file.readAll();
        }
        return m_stdout;
    }
    // Still valid after finish(), until the next capture clears the list.
    QStringList messages() const { return s_messages; }

private:
    // Not passed on: QTest's handler writes to standard output, which is
    // being captured.
    static void record(QtMsgType, const QMessageLogContext &, const QString &msg) { s_messages << msg; }

    QTemporaryFile m_file;
    // -1 means no redirection is active.
    int m_savedStdout = -1;
    QtMessageHandler m_previous = nullptr;
    QByteArray m_stdout;
    // Static because Qt's message handler is a plain function pointer and cannot carry an object.
    static QStringList s_messages;
};

QStringList OutputCapture::s_messages;

// fromHex() skips the spaces, so "05 03" gives two bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Borrows the array's memory; the pointer holds only while the array lives unchanged.
const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Reads a frame where only the decoded values matter, dropping what is printed and logged. The
// bytes are gone when it returns, so callers rely on the frame holding its own copy.
VEXFrame readQuietly(const char *frame)
{
    OutputCapture capture;
    const QByteArray data = hex(frame);
    return VEXFrame::read(bytes(data), data.size());
}

} // namespace

class TestVexFrame : public QObject
{
    Q_OBJECT

private slots:
    // The lines checked here are debug lines of the module's category.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("panekit.vex.debug=true")); }
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    // Expected output lists the bytes from 03 onward in hex without leading zeros. Printing and
    // logging depend on the id as well as on the verdict, so both are given for every row.
    void read_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<VEXFrame::Verdict>("verdict");
        QTest::addColumn<QByteArray>("printed");
        QTest::addColumn<QStringList>("logged");

        const QStringList none;
        const QStringList csFail{QStringLiteral("VEXMainControl check CS fail")};
        const QByteArray heartbeat("=======>>>recv VEX AGS combar icon show or hide(0x20) to VEX [ 3 20 1 24 30 ]\n");

        QTest::newRow("heartbeat, link up") << hex("05 03 20 01 24 30") << VEXFrame::Accepted << heartbeat << none;
        QTest::newRow("byte 0 is never read") << hex("00 03 20 01 24 30") << VEXFrame::Accepted << heartbeat << none;
        // The checksum is right (03 + 20 + 02 = 25), so the value alone is refused. The frame is
        // printed all the same.
        QTest::newRow("heartbeat value 2") << hex("05 03 20 02 25 30") << VEXFrame::BadValue
                                           << QByteArray("=======>>>recv VEX AGS combar icon show or hide(0x20) to VEX [ 3 20 2 25 30 ]\n") << none;
        QTest::newRow("wrong start byte") << hex("05 04 20 01 24 30") << VEXFrame::BadStart << QByteArray() << none;
        // The checksum 26 is correct for these bytes, which leaves the id as the only reason to
        // refuse.
        QTest::newRow("unknown id") << hex("05 03 22 01 26 30") << VEXFrame::UnknownId << QByteArray() << none;
        // build() accepts this id, but it is not one that may be received.
        QTest::newRow("sent-only id") << hex("05 03 14 01 18 30") << VEXFrame::UnknownId << QByteArray() << none;
        QTest::newRow("wrong terminator") << hex("05 03 20 01 24 31") << VEXFrame::BadTerminator << QByteArray() << none;
        // The terminator's place follows the id, not byte 0.
        QTest::newRow("terminator where byte 0 says") << hex("06 03 20 01 24 00 30") << VEXFrame::BadTerminator << QByteArray() << none;
        // 03 + 31 + 01 is 35, so 36 is wrong. This id logs the failure; others with a bad checksum
        // stay silent or log something else.
        QTest::newRow("levels, wrong checksum logs")
            << hex("07 03 31 01 00 00 36 30") << VEXFrame::BadChecksum
            << QByteArray("=======>>>recv VEX BSD Warnning Level Message(0x31) Data [ 3 31 1 0 0 36 30 ]\n") << csFail;
        QTest::newRow("camera, wrong checksum logs, never printed")
            << hex("07 03 07 00 20 54 7F 30") << VEXFrame::BadChecksum << QByteArray() << csFail;
        QTest::newRow("camera, valid, never printed") << hex("07 03 07 00 20 54 7E 30") << VEXFrame::Accepted << QByteArray() << none;
        // The sum is 152 in hex, of which 52 is kept, so 53 is off by one. Only the first three
        // distances are printed, though the payload has eight.
        QTest::newRow("distances, wrong checksum, no log")
            << hex("0C 03 34 01 02 03 04 05 06 07 FF 53 30") << VEXFrame::BadChecksum
            << QByteArray("=======>>>recv VEX BSD Distance message(0x34) Data [ 3 34 1 2 3]\n") << none;
        // The sum would be 2A, yet 77 is not held against the frame. It gets a verdict of its own,
        // neither accepted nor a checksum failure.
        QTest::newRow("fault reset answer, any checksum")
            << hex("05 03 26 01 77 30") << VEXFrame::NotChecked
            << QByteArray("=======>>>recv VEX AGS Reset Response(0x26) to VEX [ 3 26 1 77 30 ]\n") << none;
        QTest::newRow("manual control answer, any checksum")
            << hex("05 03 27 02 00 30") << VEXFrame::NotChecked
            << QByteArray("=======>>>recv VEX AGS Manual Control Response(0x27) to VEX [ 3 27 2 0 30 ]\n") << none;
        QTest::newRow("tyre, valid")
            << hex("0A 03 41 21 10 01 19 08 01 98 30") << VEXFrame::Accepted
            << QByteArray("=======>>>recv VEX TPMS message(0x41) Data [ 3 41 21 10 1 19 8 1 98 30 ]\n")
            << QStringList{QStringLiteral("0x41 mesg userful")};
        // The log line does not mean the frame was valid: it appears here too, without the
        // checksum message.
        QTest::newRow("tyre, wrong checksum")
            << hex("0A 03 41 21 10 01 19 08 01 99 30") << VEXFrame::BadChecksum
            << QByteArray("=======>>>recv VEX TPMS message(0x41) Data [ 3 41 21 10 1 19 8 1 99 30 ]\n")
            << QStringList{QStringLiteral("0x41 mesg userful")};
        QTest::newRow("generator values, valid")
            << hex("0E 03 25 0F 0A 05 02 03 0A 16 00 06 00 71 30") << VEXFrame::Accepted
            << QByteArray("=======>>>recv AGS Control Value Get(0x25) Data [ 3 25 f a 5 2 3 a 16 0 6 0 71 30 ]\n") << none;
        QTest::newRow("RV options, valid")
            << hex("07 03 53 A8 85 45 C8 30") << VEXFrame::Accepted
            << QByteArray("=======>>>recv VEX RV Options & Button Status(0x53) to VEX [ 3 53 a8 85 45 c8 30 ]\n") << none;
        // The bytes are correct as far as they go, but the terminator is missing, and nothing is
        // printed.
        QTest::newRow("frame cut short") << hex("05 03 20 01 24") << VEXFrame::TooShort << QByteArray() << none;
    }

    void read()
    {
        QFETCH(QByteArray, frame);
        QFETCH(VEXFrame::Verdict, verdict);
        QFETCH(QByteArray, printed);
        QFETCH(QStringList, logged);

        OutputCapture capture;
        const VEXFrame result = VEXFrame::read(bytes(frame), frame.size());
        // Output has to be restored before the first comparison, or a failure report would land in
        // the capture file.
        const QByteArray out = capture.finish();
        QCOMPARE(int(result.verdict()), int(verdict));
        // isAccepted() is true for the one verdict Accepted, so an answer whose checksum is not
        // checked does not count as accepted.
        QCOMPARE(result.isAccepted(), verdict == VEXFrame::Accepted);
        QCOMPARE(out, printed);
        QCOMPARE(capture.messages(), logged);
    }

    void readsOnlyTheIdsFrame()
    {
        // A heartbeat inside the MCU record's 256 data bytes: what follows
        // the terminator is not part of it.
        QByteArray data = hex("05 03 20 01 24 30");
        // 6 + 250 gives the 256 bytes of the record. The filler is not zero, so reading too far
        // would show.
        data.append(250, char(0x5A));
        const VEXFrame frame = readQuietly(data.toHex().constData());
        QVERIFY(frame.isAccepted());
        QCOMPARE(frame.payloadLength(), 1);
        // Index 1 lies past the one-byte payload and must give 0, neither the checksum 24 nor the
        // filler.
        QCOMPARE(int(frame.d(1)), 0);
        QVERIFY(frame.linkUp());
    }

    // The first byte of a built frame counts the bytes after it, which is the payload length plus
    // 4: 05 for one byte, 0E for ten.
    void build_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("frame");

        QTest::newRow("tyre-pressure start") << 0x14 << hex("01") << hex("05 03 14 01 18 30");
        QTest::newRow("tyre-pressure stop") << 0x14 << hex("02") << hex("05 03 14 02 19 30");
        QTest::newRow("generator data request") << 0x21 << hex("01") << hex("05 03 21 01 25 30");
        QTest::newRow("generator control set") << 0x23 << hex("0F 0A 05 02 03 0A 16 00 06 00")
                                               << hex("0E 03 23 0F 0A 05 02 03 0A 16 00 06 00 6F 30");
        QTest::newRow("generator fault reset") << 0x26 << hex("01") << hex("05 03 26 01 2A 30");
        QTest::newRow("generator manual stop") << 0x27 << hex("02") << hex("05 03 27 02 2C 30");
        QTest::newRow("generator clock") << 0x29 << hex("18 03 0F 0A 1E 00 05") << hex("0B 03 29 18 03 0F 0A 1E 00 05 83 30");
        QTest::newRow("RV control") << 0x51 << hex("C1 02") << hex("06 03 51 C1 02 17 30");
        QTest::newRow("RV data request start") << 0x53 << hex("01") << hex("05 03 53 01 57 30");
        QTest::newRow("RV data request stop") << 0x53 << hex("02") << hex("05 03 53 02 58 30");
        // 03 + 51 + FF + FF is 252 in hex; only the low byte 52 is sent.
        QTest::newRow("checksum wraps") << 0x51 << hex("FF FF") << hex("06 03 51 FF FF 52 30");
    }

    void build()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, frame);

        unsigned char out[VEXFrame::MaxLength];
        // A marker in every byte, so that the last check can tell whether build() wrote beyond the
        // length it returned.
        memset(out, 0xEE, sizeof out);
        const int length = VEXFrame::build(static_cast<unsigned char>(id), bytes(payload), payload.size(), out, sizeof out);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), length), frame);
        QCOMPARE(int(out[length]), 0xEE);
    }

    // Every id has a fixed payload length and may be sent only if it is known for sending. A
    // refusal returns 0.
    void buildRefuses_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("room");

        QTest::newRow("received-only id") << 0x20 << hex("01") << 16;
        QTest::newRow("unknown id") << 0x99 << hex("01") << 16;
        QTest::newRow("payload too long for its id") << 0x14 << hex("01 02") << 16;
        QTest::newRow("payload too short for its id") << 0x23 << hex("01") << 16;
        // Ten payload bytes need 15 in all, one more than the room given.
        QTest::newRow("no room") << 0x23 << hex("0F 0A 05 02 03 0A 16 00 06 00") << 14;
    }

    void buildRefuses()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, payload);
        QFETCH(int, room);
        unsigned char out[VEXFrame::MaxLength] = {};
        QCOMPARE(VEXFrame::build(static_cast<unsigned char>(id), bytes(payload), payload.size(), out, room), 0);
        // A zeroed buffer shows that nothing was written before the refusal, as a frame would
        // start with a nonzero byte.
        QCOMPARE(int(out[0]), 0);
    }

    void decodesCameraAndRemote()
    {
        const VEXFrame frame = readQuietly("07 03 07 00 20 54 7E 30");
        // The battery byte is the second of the payload, and 20 in hex stands for state 2.
        QCOMPARE(int(frame.swcBatteryByte()), 0x20);
        QCOMPARE(VEXFrame::swcBatteryState(frame.swcBatteryByte()), 2);
        QVERIFY(frame.cameraRequested());
        QCOMPARE(int(frame.cameraChoice()), 1);
        // These two frames differ in the third payload byte: 40 asks for no camera and 04 does. 54
        // in the first frame contains the bit of 04 as well.
        QVERIFY(!readQuietly("07 03 07 00 00 40 4A 30").cameraRequested());
        QVERIFY(readQuietly("07 03 07 00 00 04 0E 30").cameraRequested());
    }

    void decodesGenerator()
    {
        const VEXFrame display = readQuietly("0B 03 24 10 31 F6 FF 05 02 21 85 30");
        QVERIFY(display.isAccepted());
        // Two-byte values arrive low byte first, so 10 31 is 0x3110.
        QCOMPARE(display.agsBatteryMillivolts(), 0x3110);
        // F6 FF is 0xFFF6, which is -10 as a signed 16-bit number; read as unsigned it would be
        // 65526.
        QCOMPARE(display.agsTemperatureF(), -10);
        QCOMPARE(int(display.agsStatusBits()), 5);
        QCOMPARE(int(display.agsRetryCount()), 2);
        QCOMPARE(int(display.agsFaultCode()), 0x21);

        const VEXFrame values = readQuietly("0E 03 25 0F 0A 05 02 03 0A 16 00 06 00 71 30");
        QVERIFY(values.isAccepted());
        QVERIFY(values.agsEnable(VEXFrame::AgsEnabled));
        QVERIFY(values.agsEnable(VEXFrame::AgsBatteryLevelsEnabled));
        // One byte cannot hold 11500, so the accessors turn small steps into millivolts, minutes
        // and degrees.
        QCOMPARE(values.agsStartBatteryMillivolts(), 11500);
        QCOMPARE(values.agsStopBatteryMillivolts(), 13700);
        QCOMPARE(values.agsRuntimeMinMinutes(), 30);
        QCOMPARE(values.agsRuntimeMaxMinutes(), 150);
        QCOMPARE(values.agsStartTemperatureF(), 75);
        // The quiet hours are plain numbers: 16 in hex is 22, followed by minute 0, hour 6 and
        // minute 0.
        QCOMPARE(values.agsQuietStartHour(), 22);
        QCOMPARE(values.agsQuietStartMinute(), 0);
        QCOMPARE(values.agsQuietStopHour(), 6);
        QCOMPARE(values.agsQuietStopMinute(), 0);
    }

    void decodesRvStatus()
    {
        const VEXFrame status = readQuietly("06 03 28 73 1B B9 30");
        QVERIFY(status.isAccepted());
        QVERIFY(status.rvShorePowerFault());
        QVERIFY(status.rvGasFault());
        QCOMPARE(status.rvLpGasLevel(), 7u);
        // The second payload byte, 1B, is 00 01 10 11 in pairs of bits. The tanks get the
        // different values 1, 2 and 3, so a mix-up between them would show.
        QCOMPARE(status.rvBlackTank(), 1u);
        QCOMPARE(status.rvGrayTank(), 2u);
        QCOMPARE(status.rvFreshTank(), 3u);
    }

    void decodesRvOptions_data()
    {
        // Carried as an int and cast back in the test, which spares the option enum a metatype
        // declaration.
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("set");
        // d0 A8: THB, pump, WHV on; d1 85: shore-power lamp, pump, AGS;
        // d2 45: slide 1, THB present, gas-fault lamp.
        QTest::newRow("black heater on") << int(VEXFrame::RvBlackHeaterOn) << true;
        QTest::newRow("gray heater off") << int(VEXFrame::RvGrayHeaterOn) << false;
        QTest::newRow("pump on") << int(VEXFrame::RvPumpOn) << true;
        QTest::newRow("water heater gas off") << int(VEXFrame::RvWaterHeaterGasOn) << false;
        QTest::newRow("water heater 110 V on") << int(VEXFrame::RvWaterHeater110On) << true;
        QTest::newRow("shore-power lamp fitted") << int(VEXFrame::RvShorePowerFaultFitted) << true;
        QTest::newRow("LP gas not fitted") << int(VEXFrame::RvLpGasFitted) << false;
        QTest::newRow("pump fitted") << int(VEXFrame::RvPumpFitted) << true;
        QTest::newRow("emergency not fitted") << int(VEXFrame::RvEmergencyFitted) << false;
        QTest::newRow("generator fitted") << int(VEXFrame::RvAgsFitted) << true;
        QTest::newRow("slide 1 fitted") << int(VEXFrame::RvSlide1Fitted) << true;
        QTest::newRow("slide 2 not fitted") << int(VEXFrame::RvSlide2Fitted) << false;
        QTest::newRow("black heater fitted") << int(VEXFrame::RvBlackHeaterFitted) << true;
        QTest::newRow("water heater 110 V not fitted") << int(VEXFrame::RvWaterHeater110Fitted) << false;
        QTest::newRow("gas-fault lamp fitted") << int(VEXFrame::RvGasFaultFitted) << true;
    }

    void decodesRvOptions()
    {
        QFETCH(int, option);
        QFETCH(bool, set);
        const VEXFrame frame = readQuietly("07 03 53 A8 85 45 C8 30");
        QVERIFY(frame.isAccepted());
        QCOMPARE(frame.rvOption(VEXFrame::RvOption(option)), set);
    }

    void decodesBlindSpot()
    {
        // Levels 1..7 for sensors 1..7, sensor 0 at 0: 0xFAC688.
        const VEXFrame levels = readQuietly("07 03 31 88 C6 FA 7C 30");
        QVERIFY(levels.isAccepted());
        // Sent low byte first, so 88 C6 FA becomes 0xFAC688. Each sensor takes three bits from the
        // bottom up, which makes the number 76543210 in octal.
        QCOMPARE(levels.bsdLevels(), 0xFAC688u);
        for (int k = 0; k < VEXFrame::SensorCount; ++k)
            QCOMPARE(int(VEXFrame::bsdLevel(levels.bsdLevels(), k)), k);

        // The upper half of the byte is the sensor number plus one, the lower half the fault code:
        // 23 means sensor 1, code 3. An upper half of 0 or 9 names no sensor and gives -1.
        QCOMPARE(VEXFrame::bsdFaultSensor(0x23), 1);
        QCOMPARE(int(VEXFrame::bsdFaultCode(0x23)), 3);
        QCOMPARE(VEXFrame::bsdFaultSensor(0x83), 7);
        QCOMPARE(VEXFrame::bsdFaultSensor(0x03), -1);
        QCOMPARE(VEXFrame::bsdFaultSensor(0x93), -1);
        QCOMPARE(VEXFrame::bsdFaultSensor(0x90), -1);

        // One bit per sensor; FD has only bit 1 clear, so sensor 1 is the one not fitted.
        QVERIFY(VEXFrame::bsdFitted(0xFD, 0));
        QVERIFY(!VEXFrame::bsdFitted(0xFD, 1));

        const VEXFrame distances = readQuietly("0C 03 34 01 02 03 04 05 06 07 FF 52 30");
        QVERIFY(distances.isAccepted());
        QCOMPARE(int(distances.d(6)), 7);
        // The eighth byte is FF, the value reported as no distance.
        QCOMPARE(distances.d(7), VEXFrame::NoDistance);
    }

    void decodesTyre()
    {
        const VEXFrame tyre = readQuietly("0A 03 41 21 10 01 19 08 01 98 30");
        QCOMPARE(int(tyre.tyreId()), 0x21);
        // The data begins right after the tyre's id byte and leaves out the checksum and
        // terminator.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(tyre.tyreData()), VEXFrame::TyreDataLength), hex("10 01 19 08 01"));
    }
};

PK_TEST_MAIN(TestVexFrame)
#include "tst_vexframe.moc"
