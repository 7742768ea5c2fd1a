/*
 * Checks how ChineseLetterHelper turns text into index letters, and its conversion of wide text to
 * bytes. The string walk is tested as a whole, then the parts that map one character: the
 * first-letter table, the base letters of accented characters and the GB2312 ranges. Some
 * characters go through both the table and the walk, so the two have to agree. Functions ending in
 * _data() supply the rows for the function of the same name, which runs once per row. The byte
 * conversion depends on the process-wide C locale, which is therefore changed for one row at a
 * time and put back.
 */
#include "pktest.h"

#include "util/chineseletterhelper.h"

#include <clocale>
#include <cstring>

namespace {

QString ucs4(uint code)
{
    // A code above U+FFFF becomes two QChars: 0x10041 gives the surrogates D800 DC41.
    return QString::fromUcs4(&code, 1);
}

// Sets LC_CTYPE for one scope.
class CtypeLocale
{
public:
    // A null name only queries the current locale. If the requested one is not available,
    // setlocale() returns null and changes nothing, which ok() reports.
    explicit CtypeLocale(const char *name)
        : m_saved(std::setlocale(LC_CTYPE, nullptr))
        , m_ok(std::setlocale(LC_CTYPE, name) != nullptr)
    {
    }
    // Runs on an early return from a failed check too, so the locale does not leak into later
    // tests.
    ~CtypeLocale() { std::setlocale(LC_CTYPE, m_saved.constData()); }
    bool ok() const { return m_ok; }

private:
    // Has to stay declared before m_ok: members are initialised in this order, and the old name
    // must be copied before the second setlocale() replaces it.
    QByteArray m_saved;
    bool m_ok;
};

} // namespace

class TestChineseLetterHelper : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }

    void index_data();
    void index();
    void tableEntries();
    void entryByPointer_data();
    void entryByPointer();
    void baseLetters_data();
    void baseLetters();
    void gb2312_data();
    void gb2312();
    void unicodeToAnsi_data();
    void unicodeToAnsi();
    void unicodeToAnsiRefusals();
};

void TestChineseLetterHelper::index_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("index");

    // 150 characters of two letters each would make 300 letters, well past the limit of 255.
    const QString ding150 = QString(150, QChar(0x4E01));  // 丁: DZ
    QString dz128;
    for (int i = 0; i < 128; ++i)
        dz128 += QLatin1String("DZ");

    // A count of 0 or less means no limit, and one beyond the text's length simply takes all of
    // it.
    QTest::newRow("abc, count 0") << "abc" << 0 << "ABC";
    QTest::newRow("abc, count -1") << "abc" << -1 << "ABC";
    QTest::newRow("abc, count 1") << "abc" << 1 << "A";
    QTest::newRow("abc, count 2") << "abc" << 2 << "AB";
    QTest::newRow("abc, count 3") << "abc" << 3 << "ABC";
    QTest::newRow("abc, count 9") << "abc" << 9 << "ABC";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("Z and ZC") << QString::fromUtf8("中长") << 0 << "ZZC";
    QTest::newRow("mixed") << QString::fromUtf8("a中b") << 0 << "AZB";
    QTest::newRow("accented") << QString::fromUtf8("Ärger") << 0 << "ARGER";
    // A character without a letter adds "~" and ends the walk, so the b after it is lost.
    QTest::newRow("thorn ends it") << QString::fromUtf8("aÞb") << 0 << "A~";
    QTest::newRow("digits and punctuation") << "a-1" << 0 << "A-1";
    // After an opening bracket a count of 1 is widened to three characters of the title; the
    // bracket itself adds no letter.
    QTest::newRow("bracket, count 1: the title's first three") << QString::fromUtf8("《abcd》") << 1 << "ABC";
    QTest::newRow("bracket, count 0: the whole title") << QString::fromUtf8("《abcd》") << 0 << "ABCD";
    // The text ends before the three characters are used up, which leaves a "~". A count of 9 on
    // plain "abc" above adds none.
    QTest::newRow("bracket and one letter, count 1") << QString::fromUtf8("《a") << 1 << "A~";
    // Only a count of 1 is widened. Here the bracket uses up one of the two characters and leaves
    // room for the a alone.
    QTest::newRow("bracket, count 2: no extra budget") << QString::fromUtf8("《abc") << 2 << "A";
    // The budget counts characters, not letters: Z, ZC and Z make four letters out of three
    // characters.
    QTest::newRow("Chinese title in brackets") << QString::fromUtf8("《中长中长》") << 1 << "ZZCZ";
    QTest::newRow("300 letters cut to 255") << QString(300, QLatin1Char('a')) << 0 << QString(255, QLatin1Char('A'));
    // The limit is tested between characters, not within one: after 127 of them there are 254
    // letters, so the 128th is still taken and makes 256.
    QTest::newRow("150 two-letter characters stop after 128") << ding150 << 0 << dz128;
    // The longest result: 254 letters are still below the limit, and a three-letter entry then
    // brings it to 257.
    QTest::newRow("a last character may add three")
        << QString(254, QLatin1Char('a')) + QString::fromUtf8("伽") << 0 << QString(254, QLatin1Char('A')) + "QJG";
    QTest::newRow("254 letters and the ~") << QString(254, QLatin1Char('a')) + QString::fromUtf8("Þ") << 0
                                           << QString(254, QLatin1Char('A')) + "~";
    // The length 3 is needed, as without it the string would end at the NUL. The walk treats the
    // NUL as a character without a letter.
    QTest::newRow("NUL inside") << QString::fromLatin1("a\0b", 3) << 0 << "A~";
    // The low 16 bits of 0x10041 are 0x41, the letter A, so a code cut to 16 bits would wrongly be
    // indexed as A.
    QTest::newRow("above U+FFFF: not A") << "a" + ucs4(0x10041) + "b" << 0 << "A~";
    QTest::newRow("emoji") << ucs4(0x1F600) << 0 << "~";
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "b" << 0 << "~";
    QTest::newRow("U+4DFF below the table") << ucs4(0x4DFF) << 0 << "~";
    QTest::newRow("U+9FA6 above the table") << ucs4(0x9FA6) << 0 << "~";
}

void TestChineseLetterHelper::index()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, index);

    QCOMPARE(ChineseLetterHelper::GetFirstLetter(text, count), index);
}

void TestChineseLetterHelper::tableEntries()
{
    // One entry for each code from U+4E00 to U+9FA5: 0x9FA5 - 0x4E00 + 1 is 20902.
    for (int i = 0; i < 20902; ++i) {
        const char *entry = ChineseLetterHelper::m_pcFirstLetter[i];
        // Looks at four bytes at most. An entry without a terminator gives 4 and fails the next
        // check instead of running on into its neighbour.
        const size_t len = qstrnlen(entry, 4);
        QVERIFY2(len >= 1 && len <= 3, qPrintable(QString::number(0x4E00 + i, 16)));
        for (size_t k = 0; k < len; ++k) {
            QVERIFY(entry[k] >= 'A' && entry[k] <= 'Z');
            QVERIFY(!std::memchr(entry, entry[k], k));  // each letter once
        }
        // The bytes after the letters must all be zero, not just the first one.
        for (size_t k = len; k < 4; ++k)
            QCOMPARE(entry[k], '\0');
    }
    // The cast selects the pointer overload. A null pointer is answered with a space, whereas a
    // character outside the table gets a null answer.
    QCOMPARE(QByteArray(ChineseLetterHelper::GetFirstLetter(static_cast<wchar_t *>(nullptr))), QByteArray(" "));
    QCOMPARE(QByteArray(ChineseLetterHelper::m_pcNone), QByteArray(" "));
}

void TestChineseLetterHelper::entryByPointer_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QByteArray>("entry");  // empty: a null answer

    QTest::newRow("U+4E00 一") << 0x4E00u << QByteArray("Y");
    QTest::newRow("U+4E01 丁") << 0x4E01u << QByteArray("DZ");
    QTest::newRow("U+4E2D 中") << 0x4E2Du << QByteArray("Z");
    QTest::newRow("U+4E50 乐") << 0x4E50u << QByteArray("YL");
    QTest::newRow("U+4F3D 伽") << 0x4F3Du << QByteArray("QJG");
    QTest::newRow("U+4FBF 便") << 0x4FBFu << QByteArray("PB");
    QTest::newRow("U+957F 长") << 0x957Fu << QByteArray("ZC");
    QTest::newRow("U+9FA5") << 0x9FA5u << QByteArray("Y");
    // The neighbours just outside both ends of the table, to catch a bound that is off by one.
    QTest::newRow("U+4DFF") << 0x4DFFu << QByteArray();
    QTest::newRow("U+9FA6") << 0x9FA6u << QByteArray();
    QTest::newRow("ASCII") << uint('a') << QByteArray();
}

void TestChineseLetterHelper::entryByPointer()
{
    QFETCH(uint, code);
    QFETCH(QByteArray, entry);

    // A single character with no terminator behind it, so the pointer overload may read this one
    // only.
    wchar_t ch = wchar_t(code);
    const char *answer = ChineseLetterHelper::GetFirstLetter(&ch);
    if (entry.isEmpty())
        QVERIFY(!answer);
    else
        QCOMPARE(QByteArray(answer), entry);
    // Rows with a null answer are left out because the walk does answer them: "a" has no table
    // entry here but gives "A" there.
    if (!entry.isEmpty())  // the same letters through the string walk
        QCOMPARE(ChineseLetterHelper::GetFirstLetter(ucs4(code), 0), QString::fromLatin1(entry));
}

void TestChineseLetterHelper::baseLetters_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<char>("letter");

    QTest::newRow("À") << 0x00C0u << 'A';
    QTest::newRow("ǽ") << 0x01FDu << 'A';
    QTest::newRow("č") << 0x010Du << 'C';
    QTest::newRow("ß") << 0x00DFu << 'S';
    QTest::newRow("ı") << 0x0131u << 'I';
    QTest::newRow("ĸ") << 0x0138u << 'K';
    QTest::newRow("ÿ") << 0x00FFu << 'Y';
    QTest::newRow("ž") << 0x017Eu << 'Z';
    // A zero means no base letter. This is the character that ends the walk with "~" in
    // index_data().
    QTest::newRow("Þ unmapped") << 0x00DEu << '\0';
    QTest::newRow("× unmapped") << 0x00D7u << '\0';
    // Zero although the walk indexes "a" as "A": plain ASCII is not this function's to map.
    QTest::newRow("ASCII a") << uint('a') << '\0';
    QTest::newRow("ſ after the table") << 0x017Fu << '\0';
}

void TestChineseLetterHelper::baseLetters()
{
    QFETCH(uint, code);
    QFETCH(char, letter);

    QCOMPARE(ChineseLetterHelper::germanLetter(wchar_t(code)), letter);
}

void TestChineseLetterHelper::gb2312_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<char>("letter");

    QTest::newRow("before A") << 0xB0A0u << '\0';
    QTest::newRow("A first") << 0xB0A1u << 'A';
    // The last code of A and the first of B are adjacent, so both sides of the boundary are pinned
    // down.
    QTest::newRow("A last") << 0xB0C4u << 'A';
    QTest::newRow("B first") << 0xB0C5u << 'B';
    QTest::newRow("H last, J first") << 0xBBF7u << 'J';
    QTest::newRow("S first") << 0xC8F6u << 'S';
    // The code right before T's first, 0xCBFA: the S range has to reach it without a gap.
    QTest::newRow("S: 所, mended") << 0xCBF9u << 'S';
    QTest::newRow("S: 0xCBF1, mended") << 0xCBF1u << 'S';
    QTest::newRow("T first") << 0xCBFAu << 'T';
    QTest::newRow("X: 学 0xD1A7, mended") << 0xD1A7u << 'X';
    QTest::newRow("X: 0xD1A1, mended") << 0xD1A1u << 'X';
    QTest::newRow("X last") << 0xD1B8u << 'X';
    QTest::newRow("Y first") << 0xD1B9u << 'Y';
    QTest::newRow("Z last") << 0xD7F9u << 'Z';
    QTest::newRow("after Z") << 0xD7FAu << '\0';
    QTest::newRow("ASCII") << uint('A') << '\0';
}

void TestChineseLetterHelper::gb2312()
{
    QFETCH(uint, code);
    QFETCH(char, letter);

    QCOMPARE(ChineseLetterHelper::convert(wchar_t(code)), letter);
    // Three equal arguments must be accepted, which makes both ends of a range inclusive.
    QVERIFY(ChineseLetterHelper::isIn(wchar_t(code), wchar_t(code), wchar_t(code)));
    QVERIFY(!ChineseLetterHelper::isIn(wchar_t(code + 1), wchar_t(code + 2), wchar_t(code)));
}

void TestChineseLetterHelper::unicodeToAnsi_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("fits") << QByteArray("C.UTF-8") << "abc" << 10 << QByteArray("abc");
    QTest::newRow("exactly n") << QByteArray("C.UTF-8") << "abc" << 3 << QByteArray("abc");
    QTest::newRow("cut at n") << QByteArray("C.UTF-8") << "abcdef" << 2 << QByteArray("ab");
    // Even with no room for text the terminator is written; the buffer is prefilled with x, so
    // leaving it out would show.
    QTest::newRow("n 0") << QByteArray("C.UTF-8") << "abc" << 0 << QByteArray("");
    // The limit is in bytes, not characters: 中 takes three in UTF-8 and the a one, exactly 4.
    QTest::newRow("UTF-8") << QByteArray("C.UTF-8") << QString::fromUtf8("中a") << 4 << QByteArray("中a");
    // After the a one byte is left of the two, too little for the three of 中, so the character is
    // dropped whole.
    QTest::newRow("no half character") << QByteArray("C.UTF-8") << QString::fromUtf8("a中") << 2 << QByteArray("a");
    // The C locale cannot encode 中. The result is then empty, not the "ab" that came before it.
    QTest::newRow("unencodable: empty") << QByteArray("C") << QString::fromUtf8("ab中") << 8 << QByteArray("");
}

void TestChineseLetterHelper::unicodeToAnsi()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QByteArray, result);

    CtypeLocale scope(locale.constData());
    // Without the locale the conversion would be tested under another one, so the row fails here.
    QVERIFY(scope.ok());
    std::wstring wide = text.toStdWString();
    // n bytes of text, one for the terminator and seven as a guard. With n = 2 the buffer has 10
    // bytes, and 3 to 9 must still hold x.
    QByteArray dest(n + 8, 'x');
    ChineseLetterHelper::UnicodeToAnsi(dest.data(), wide.c_str(), n);
    QCOMPARE(QByteArray(dest.constData()), result);
    // Nothing beyond the n + 1 bytes the caller gave.
    for (int i = n + 1; i < dest.size(); ++i)
        QCOMPARE(dest.at(i), 'x');
}

void TestChineseLetterHelper::unicodeToAnsiRefusals()
{
    char dest[8];
    std::memset(dest, 'x', sizeof dest);
    // A null source or a negative length must leave the buffer untouched, without even the
    // terminator that a length of 0 writes. For the null destination, returning at all is the
    // check.
    ChineseLetterHelper::UnicodeToAnsi(dest, nullptr, 4);
    ChineseLetterHelper::UnicodeToAnsi(dest, L"abc", -1);
    ChineseLetterHelper::UnicodeToAnsi(nullptr, L"abc", 4);
    for (char c : dest)
        QCOMPARE(c, 'x');
}

PK_TEST_MAIN(TestChineseLetterHelper)
#include "tst_chineseletterhelper.moc"
