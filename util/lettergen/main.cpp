// Writes the first-letter table of ChineseLetterHelper from the Unihan
// readings (Unihan_Readings.txt, decompressed): for each code point from
// U+4E00 to U+9FA5 the first letters of its Mandarin readings, unaccented,
// each letter once, at most three, in the order kHanyuPinyin, kMandarin,
// kXHC1983, kTGHZ2013. Run by scripts/lettergen.
//
// lettergen READINGS.txt OUTPUT.cpp

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <cstdio>

namespace {

const uint First = 0x4E00;
const uint Last = 0x9FA5;
const int MaxLetters = 3;

const char *const Fields[] = {"kHanyuPinyin", "kMandarin", "kXHC1983", "kTGHZ2013"};

struct Override
{
    uint code;
    const char *letters;
    const char *reason;
};

// Where the readings' order or coverage does not give the letters wanted.
const Override Overrides[] = {
    {0x4E50, "YL", "yue (music) before le: the order the unit's existing index keeps"},
    {0x5159, "S", "no Mandarin reading in Unihan; read shike (decagram)"},
    {0x5161, "B", "no Mandarin reading in Unihan; read baike (hectogram)"},
    {0x55E7, "J", "no Mandarin reading in Unihan; read jialun (gallon)"},
    {0x685B, "L", "no Mandarin reading in Unihan (a Japanese-made character); Cantonese lung"},
    {0x70EA, "G", "no Mandarin reading in Unihan; read guan, as its Cantonese gwaan"},
    {0x74E7, "S", "no Mandarin reading in Unihan; read shike (decagram)"},
    {0x74F0, "F", "no Mandarin reading in Unihan; read fenke (decigram)"},
    {0x74F1, "H", "no Mandarin reading in Unihan; read haoke (milligram)"},
    {0x74FC, "L", "no Mandarin reading in Unihan; read li, as its Cantonese lei"},
    {0x7505, "L", "no Mandarin reading in Unihan; read like (centigram)"},
};

// The readings of one field's value: "10002.050:ding,zheng 10003.010:x",
// "ding zheng", "0252.010*:ding".
QStringList readings(const QString &field, const QString &value)
{
    QStringList out;
    const QStringList groups = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &group : groups) {
        const int colon = group.indexOf(QLatin1Char(':'));
        const QString text = field == QLatin1String("kMandarin") || colon < 0 ? group : group.mid(colon + 1);
        out += text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return out;
}

// The unaccented first letter of a reading, upper case; 0 when none.
char firstLetter(const QString &reading)
{
    const QString plain = reading.normalized(QString::NormalizationForm_D);
    for (const QChar c : plain) {
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            return char(u - 'a' + 'A');
        if (u >= 'A' && u <= 'Z')
            return char(u);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lettergen READINGS.txt OUTPUT.cpp\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lettergen: cannot read %s\n", argv[1]);
        return 1;
    }

    const int count = int(Last - First + 1);
    // Per code point, the readings of each field in the order of Fields.
    QVector<QVector<QStringList>> fields(count, QVector<QStringList>(4));
    QTextStream stream(&in);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line)) {
        if (!line.startsWith(QLatin1String("U+")))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 3)
            continue;
        bool ok = false;
        const uint code = cols.at(0).mid(2).toUInt(&ok, 16);
        if (!ok || code < First || code > Last)
            continue;
        for (int f = 0; f < 4; ++f) {
            if (cols.at(1) == QLatin1String(Fields[f]))
                fields[int(code - First)][f] = readings(cols.at(1), cols.at(2));
        }
    }

    QHash<uint, QByteArray> overrides;
    for (const Override &o : Overrides)
        overrides.insert(o.code, o.letters);

    QVector<QByteArray> table(count);
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        const uint code = First + uint(i);
        QByteArray letters = overrides.value(code);
        if (letters.isEmpty()) {
            for (const QStringList &list : qAsConst(fields[i])) {
                for (const QString &reading : list) {
                    const char c = firstLetter(reading);
                    if (c && !letters.contains(c) && letters.size() < MaxLetters)
                        letters.append(c);
                }
            }
        }
        if (letters.isEmpty()) {
            std::fprintf(stderr, "lettergen: no reading for U+%04X\n", code);
            ++missing;
        }
        table[i] = letters;
    }
    if (missing) {
        std::fprintf(stderr, "lettergen: %d code points without letters, nothing written\n", missing);
        return 1;
    }

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "lettergen: cannot write %s\n", argv[2]);
        return 1;
    }
    QByteArray text;
    text += "// Generated by util/lettergen from the Unihan readings (scripts/lettergen):\n"
            "// do not edit. First letters of the Mandarin readings of U+4E00 to U+9FA5.\n\n"
            "#include \"util/chineseletterhelper.h\"\n\n"
            "const char ChineseLetterHelper::m_pcFirstLetter[20902][4] = {\n";
    const int perLine = 12;
    for (int i = 0; i < count; i += perLine) {
        text += QByteArray("    /* U+") + QByteArray::number(First + uint(i), 16).toUpper() + " */";
        for (int j = i; j < qMin(i + perLine, count); ++j)
            text += " \"" + table[j] + "\",";
        text += '\n';
    }
    text += "};\n";
    out.write(text);
    if (!out.commit()) {
        std::fprintf(stderr, "lettergen: cannot write %s\n", argv[2]);
        return 1;
    }
    int sizes[MaxLetters + 1] = {};
    for (const QByteArray &letters : qAsConst(table))
        ++sizes[letters.size()];
    std::printf("lettergen: %d entries, %d of one letter, %d of two, %d of three\n", count, sizes[1], sizes[2], sizes[3]);
    return 0;
}
