// Software update: the pack's checksum check and the comparison of its
// partition list with the unit's partition table.

#include "base/mappcontrol/mappcontrol.h"

#include "base/mappcontrol/updatemedium.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/logging.h"
#include "util/paths.h"

#include "appdata/appdata.h"
#include "services/platformcontrol.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// In bytes; updatePackIsLogo takes a pack below this size for a logo.
constexpr qint64 LogoPackLimit = 16000000;
// A shorter line ends the list in partsMatch, without being an error.
constexpr int MinPartLineLength = 20;
// Lines are read up to 1023 characters, and no file has more lines than a
// partition table could ever hold.
constexpr int LineBufferSize = 1024;
constexpr int MaxLines = 4096;

// The digit's value, or -1 for a character that is no hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHexDigit(char c)
{
    return hexValue(c) >= 0;
}

// Leading hex digits of text from pos as a 32-bit number, saturated as the C
// library does; false when there is no digit.
bool readHex(const QByteArray &text, int pos, quint32 *value, int *end)
{
    quint64 v = 0;
    int i = pos;
    for (; i < text.size() && isHexDigit(text.at(i)); ++i) {
        v = (v << 4) | quint64(hexValue(text.at(i)));
        // Held just above 32 bits, v cannot overflow its 64 bits however many digits follow. For
        // "1ffffffff" the ninth digit passes the limit and the result is 0xffffffff.
        if (v > 0xffffffffULL)
            v = 0x100000000ULL;
    }
    if (i == pos)
        return false;
    *value = v > 0xffffffffULL ? 0xffffffffU : quint32(v);
    // Position of the first character after the digits; callers that don't need it pass null.
    if (end)
        *end = i;
    return true;
}

// "0x<hex>/0x<hex>": the second number; false unless both are there.
bool readSizeField(const QByteArray &field, quint32 *required)
{
    quint32 first = 0;
    int end = 0;
    // The first number is read only to find where it ends. In "0x100/0x80" end is 5, "/0x" is
    // expected at 5 to 7, and the second number is read from 8, giving 0x80. Text after the second
    // number is not looked at.
    if (!field.startsWith("0x") || !readHex(field, 2, &first, &end))
        return false;
    if (field.mid(end, 3) != "/0x")
        return false;
    return readHex(field, end + 3, required, nullptr);
}

// A table's size field as "%x" reads it: blanks, an optional "0x", digits.
quint32 readTableSize(const QByteArray &field)
{
    const QByteArray text = field.trimmed();
    int pos = 0;
    // The prefix is skipped only when a digit follows: "0x1f" is read from position 2 as 31, while
    // a bare "0x" is read from 0 and yields 0.
    if (text.startsWith("0x") || text.startsWith("0X"))
        pos = isHexDigit(text.size() > 2 ? text.at(2) : '\0') ? 2 : 0;
    quint32 value = 0;
    return readHex(text, pos, &value, nullptr) ? value : 0;
}

// The next line of the list without its newline; false, with a log line,
// for a line longer than the reader takes.
bool readPartLine(QFile &info, QByteArray *line)
{
    *line = info.readLine(LineBufferSize);
    if (line->endsWith('\n')) {
        line->chop(1);
        return true;
    }
    char next = 0;
    if (info.peek(&next, 1) != 1)
        return true;
    if (next == '\n') {
        info.getChar(&next);
        return true;
    }
    qCWarning(lcUpdate) << "[SystemUpdate] SOFTWARE_INFO.BIN has a line longer than" << LineBufferSize - 1
                        << "characters: the list is not read whole";
    return false;
}

bool partsMatch(QFile &info, const QByteArrayList &table)
{
    for (int n = 0;; ++n) {
        QByteArray line;
        if (!readPartLine(info, &line))
            return false;
        // The end of the file, or the short line that ends the list.
        if (line.size() < MinPartLineLength)
            return true;
        if (n == MaxLines) {
            qCWarning(lcUpdate) << "[SystemUpdate] SOFTWARE_INFO.BIN has more than" << MaxLines
                                << "partitions: the list is not read whole";
            return false;
        }
        const QByteArrayList fields = line.split(' ');
        const QByteArray name = fields.at(0);
        const auto sizeField = std::find_if(fields.begin(), fields.end(),
                                            [](const QByteArray &f) { return f.startsWith("0x"); });
        if (sizeField == fields.end())
            return false;
        quint32 required = 0;
        if (!readSizeField(*sizeField, &required))
            return false;
        const auto entry = std::find_if(table.begin(), table.end(),
                                        [&name](const QByteArray &t) { return t.split(' ').at(0) == name; });
        if (entry == table.end())
            return false;
        const QByteArrayList tableFields = entry->split(' ');
        const quint32 actual = tableFields.size() > 1 ? readTableSize(tableFields.at(1)) : 0;
        std::printf("====>>>partname:%s  0x%x  0x%x\n", name.constData(), actual, required);
        std::fflush(stdout);
        if (actual != required)
            return false;
    }
}

} // namespace

// Zero means that getUpdateFileType found no pack or an empty one. A pack of exactly 16000000
// bytes already counts as software.
bool MAppControl::updatePackIsLogo() const
{
    return mUpdatePackSize > 0 && mUpdatePackSize < LogoPackLimit;
}

// Only starts the check; the result comes later through ChecksumVerified. That signal carries no
// directory, so the queue remembers what was asked, which relies on answers coming in the order of
// the requests.
void MAppControl::verifyVelmarPack(QString dir)
{
    PlatformControl *platform = PlatformControl::getInstance();
    if (!platform) {
        qCWarning(lcUpdate) << "[SystemUpdate] no platform service to verify" << dir;
        return;
    }
    const QString cust = platform->getCustomerVer(dir);
    const QString sdk = platform->getSDKVer(dir);
    // A second connection would run the slot twice for one answer and take two entries off the
    // queue.
    connect(platform, SIGNAL(ChecksumVerified(int)), this, SLOT(ChecksumVerified(int)), Qt::UniqueConnection);
    // Queued before the start, so an answer given during the call finds its entry. The QPointer
    // turns null with its dialog, which keeps a new dialog at the same address from being taken
    // for the old one.
    mPendingChecksums.append({QPointer<QObject>(mSystemUpdateCheck), dir});
    platform->startVerifyChecksum(dir);
    qCInfo(lcUpdate) << "[SystemUpdate] ver is:"
                     << QStringLiteral("%1%2\n%3%4\n").arg(tr("NewCUSTVer:"), cust, tr("NewSDKVer:"), sdk);
}

void MAppControl::ChecksumVerified(int state)
{
    if (mPendingChecksums.isEmpty())
        return;
    // Taken off even if the answer is dropped below, so that later answers stay paired with their
    // requests.
    const PendingChecksum asked = mPendingChecksums.takeFirst();
    SystemUpdateCheck *dialog = mSystemUpdateCheck;
    // The answer counts only for the dialog and directory that asked. If updateDir has moved to
    // another medium since, a late result must not enable OK for it.
    if (!dialog || asked.dialog != dialog || asked.dir != AppData::GetInstance()->updateDir) {
        qCInfo(lcUpdate) << "[SystemUpdate] checksum answer for" << asked.dir << "dropped";
        return;
    }

    // The partition list is compared only after the checksum was good.
    const bool good = state == 0 && checkMtdPartsInfo();
    QString text;
    if (good) {
        const bool logo = updatePackIsLogo();
        if (AppData::GetInstance()->otaFlag != 0)
            text = logo ? tr("Are you sure to OTA upgrade the logo immediately?")
                        : tr("Are you sure to OTA upgrade the software immediately?");
        else
            text = logo ? tr("Are you sure to upgrade the logo immediately?")
                        : tr("Are you sure to upgrade the software immediately?");
    } else {
        // A failed check also stops the automatic start; the user is left with Cancel only.
        text = tr("Upgrade file verification failed!");
        dialog->stopAutoUpdate();
    }
    dialog->setPromptMsg(text);
    dialog->hideOKButton(!good);
    dialog->hideCancelButton(false);
}

// Uses updateDir, which ChecksumVerified has just matched with the request. If either file cannot
// be opened the check fails.
bool MAppControl::checkMtdPartsInfo()
{
    const QString dir = AppData::GetInstance()->updateDir;
    const QString infoName = QStringLiteral("SOFTWARE_INFO.BIN");
    if (!UpdateMedium::hasFile(dir, infoName))
        return false;
    QFile info(UpdateMedium::filePath(dir, infoName));
    if (!info.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    const QByteArray tablePath = QFile::encodeName(panekit::Paths::resolve(QStringLiteral("/application/MTDPARTS")));
    // The "e" closes the descriptor on exec, so a child process does not inherit it.
    FILE *file = std::fopen(tablePath.constData(), "re");
    if (!file) {
        std::fprintf(stderr, "fopen failed: %s\n", std::strerror(errno));
        return false;
    }
    QByteArrayList table;
    char buffer[LineBufferSize];
    // Entries keep their line end, which readTableSize trims from the size. A line longer than
    // 1023 characters is split over several entries.
    while (table.size() < MaxLines && std::fgets(buffer, sizeof buffer, file))
        table.append(QByteArray(buffer));
    // A read error is only reported; a listed partition whose entry was lost by it then fails the
    // lookup in partsMatch.
    if (std::ferror(file))
        std::fprintf(stderr, "read mtd file error. %s\n", std::strerror(errno));
    else
        std::printf("\nend of mtd file.\n");
    std::fflush(stdout);
    std::fclose(file);

    return partsMatch(info, table);
}
