// Index strings per second of ChineseLetterHelper::GetFirstLetter over
// 10,000 mixed names (Latin, Chinese, accented, title brackets), against
// QString::toUpper on the same names in the same run. Prints both rates and
// their ratio; best of several rounds.

#include "util/chineseletterhelper.h"

#include <QElapsedTimer>
#include <QString>
#include <QVector>

#include <cstdio>

namespace {

const int NameCount = 10000;
const int Rounds = 7;

// A fixed sequence, so that every run measures the same names.
class Lcg
{
public:
    uint next(uint bound)
    {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The low
        // 8 bits are dropped below because they repeat with short periods. The result lies in 0 to
        // bound - 1, and bound must not be 0.
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % bound;
    }

private:
    uint m_state = 20902;
};

QVector<QString> mixedNames()
{
    static const char *const Latin[] = {"Anna", "track", "Road", "Music", "live", "Mix", "01", "radio", "Best of", "-"};
    static const char16_t Accented[] = {u'Ä', u'é', u'ß', u'ñ', u'Ø', u'ü', u'Ç'};
    Lcg lcg;
    QVector<QString> names;
    names.reserve(NameCount);
    for (int i = 0; i < NameCount; ++i) {
        QString name;
        // About one name in eight opens with the title bracket.
        if (lcg.next(8) == 0)
            name += QChar(0x300A);
        const int parts = 1 + int(lcg.next(6));
        for (int p = 0; p < parts; ++p) {
            switch (lcg.next(3)) {
            case 0:
                // The bound must equal the number of entries in Latin, as the 7 below must for
                // Accented.
                name += QLatin1String(Latin[lcg.next(10)]);
                break;
            case 1:
                // The length, 1 to 4 characters, is drawn once; each character then comes from
                // U+4E00 to U+9FA5 inclusive, 20902 values.
                for (uint k = 1 + lcg.next(4); k > 0; --k)
                    name += QChar(ushort(0x4E00 + lcg.next(0x9FA5 - 0x4E00 + 1)));
                break;
            default:
                name += QChar(Accented[lcg.next(7)]);
                name += QLatin1String("rger");
                break;
            }
        }
        names.append(name);
    }
    return names;
}

template<typename Work>
double bestNamesPerSecond(const QVector<QString> &names, Work work)
{
    double best = 0;
    // Summing the result sizes and testing the sum afterwards keeps the compiler from discarding
    // the work.
    qint64 sink = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &name : names)
            sink += work(name).size();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Keeps the fastest round: 10000 names in 0.002 s are 5000000 names/s. A zero reading is
        // skipped to avoid dividing by it.
        if (seconds > 0)
            best = qMax(best, names.size() / seconds);
    }
    if (sink == 0)
        std::printf("(no output)\n");
    return best;
}

} // namespace

int main()
{
    const QVector<QString> names = mixedNames();
    const double index = bestNamesPerSecond(names, [](const QString &n) { return ChineseLetterHelper::GetFirstLetter(n, 0); });
    const double upper = bestNamesPerSecond(names, [](const QString &n) { return n.toUpper(); });
    std::printf("first-letter index: %.0f names/s\n", index);
    std::printf("QString::toUpper:   %.0f names/s\n", upper);
    // Above 1 means the index is faster than toUpper.
    std::printf("ratio index/toUpper: %.2f\n", upper > 0 ? index / upper : 0.0);
    return 0;
}
