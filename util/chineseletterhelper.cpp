/*
 * Builds Latin index letters for text that may mix ASCII, accented Latin and Han characters.
 * GetFirstLetter() for strings turns the text into code points and tries ASCII, the Han table
 * m_pcFirstLetter and BaseLetters in turn; the single-character functions each consult one table.
 * All tables are indexed or searched by Unicode code point, except Gb2312Initials, which takes
 * GB2312 codes. UnicodeToAnsi() stands apart and converts wide strings to the locale's multibyte
 * encoding.
 */
#include "util/chineseletterhelper.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A Han character's table index is its code minus FirstHan, so m_pcFirstLetter needs an entry for
// each of the 20902 codes up to LastHan, in code order.
const uint FirstHan = 0x4E00;
const uint LastHan = 0x9FA5;
const int MaxUnits = 255;
const int MaxLetters = 255;
const uint LeftTitleBracket = 0x300A;
const uint RightTitleBracket = 0x300B;

// Both ends are inclusive; a single code has first equal to last.
struct LetterRange
{
    char letter;
    uint first;
    uint last;
};

// Tested in order; the first hit wins.
const LetterRange BaseLetters[] = {
    {'A', 0x00C0, 0x00C5}, {'A', 0x0100, 0x0100}, {'A', 0x0102, 0x0102}, {'A', 0x0104, 0x0104},
    {'A', 0x00C6, 0x00C6}, {'A', 0x01DE, 0x01DE}, {'A', 0x01E0, 0x01E0}, {'A', 0x01E2, 0x01E2},
    {'A', 0x01FA, 0x01FA}, {'A', 0x01FC, 0x01FC}, {'A', 0x00E0, 0x00E5}, {'A', 0x0101, 0x0101},
    {'A', 0x0103, 0x0103}, {'A', 0x0105, 0x0105}, {'A', 0x00E6, 0x00E6}, {'A', 0x01DF, 0x01DF},
    {'A', 0x01E1, 0x01E1}, {'A', 0x01E3, 0x01E3}, {'A', 0x01FB, 0x01FB}, {'A', 0x01FD, 0x01FD},
    {'C', 0x00C7, 0x00C7}, {'C', 0x00E7, 0x00E7}, {'C', 0x0106, 0x010D},
    {'D', 0x010E, 0x0111},
    {'E', 0x00C8, 0x00CB}, {'E', 0x0112, 0x0112}, {'E', 0x0114, 0x0114}, {'E', 0x0116, 0x0116},
    {'E', 0x0118, 0x0118}, {'E', 0x011A, 0x011A}, {'E', 0x00E8, 0x00EB}, {'E', 0x0113, 0x0113},
    {'E', 0x0115, 0x0115}, {'E', 0x0117, 0x0117}, {'E', 0x0119, 0x0119}, {'E', 0x011B, 0x011B},
    {'G', 0x011C, 0x0123}, {'G', 0x01E4, 0x01E7}, {'G', 0x01F4, 0x01F5},
    {'H', 0x0124, 0x0127},
    {'I', 0x00CC, 0x00CF}, {'I', 0x0128, 0x0128}, {'I', 0x012A, 0x012A}, {'I', 0x012C, 0x012C},
    {'I', 0x012E, 0x012E}, {'I', 0x0130, 0x0130}, {'I', 0x00EC, 0x00EF}, {'I', 0x0129, 0x0129},
    {'I', 0x012B, 0x012B}, {'I', 0x012D, 0x012D}, {'I', 0x012F, 0x012F}, {'I', 0x0131, 0x0131},
    {'J', 0x01F0, 0x01F0}, {'J', 0x0134, 0x0135},
    {'K', 0x0136, 0x0138}, {'K', 0x01E8, 0x01E9},
    {'L', 0x0139, 0x0142},
    {'N', 0x00D1, 0x00D1}, {'N', 0x00F1, 0x00F1}, {'N', 0x0143, 0x014B}, {'N', 0x01F9, 0x01F9},
    {'O', 0x00D2, 0x00D6}, {'O', 0x00D8, 0x00D8}, {'O', 0x014C, 0x014C}, {'O', 0x014E, 0x014E},
    {'O', 0x0150, 0x0150}, {'O', 0x01EA, 0x01EA}, {'O', 0x01EC, 0x01EC}, {'O', 0x01FE, 0x01FE},
    {'O', 0x00F2, 0x00F6}, {'O', 0x00F8, 0x00F8}, {'O', 0x014D, 0x014D}, {'O', 0x014F, 0x014F},
    {'O', 0x0151, 0x0151}, {'O', 0x01EB, 0x01EB}, {'O', 0x01ED, 0x01ED}, {'O', 0x01FF, 0x01FF},
    {'R', 0x0154, 0x0159},
    {'S', 0x00DF, 0x00DF}, {'S', 0x015A, 0x0161},
    {'T', 0x0162, 0x0167},
    {'U', 0x00D9, 0x00DC}, {'U', 0x0168, 0x0168}, {'U', 0x016A, 0x016A}, {'U', 0x016C, 0x016C},
    {'U', 0x016E, 0x016E}, {'U', 0x0170, 0x0170}, {'U', 0x0172, 0x0172}, {'U', 0x00F9, 0x00FC},
    {'U', 0x0169, 0x0169}, {'U', 0x016B, 0x016B}, {'U', 0x016D, 0x016D}, {'U', 0x016F, 0x016F},
    {'U', 0x0171, 0x0171}, {'U', 0x0173, 0x0173},
    {'W', 0x0174, 0x0175},
    {'Y', 0x0176, 0x0178}, {'Y', 0x00DD, 0x00DD}, {'Y', 0x00FD, 0x00FD}, {'Y', 0x00FF, 0x00FF},
    {'Z', 0x0179, 0x017E},
};

// Level-1 GB2312 characters are sorted by reading, so each initial owns one
// run of codes. S runs to 0xCBF9 and X to 0xD1B8: the codes up to the next
// run (所, 索, ... and 学, 选, ...) belong to them.
const LetterRange Gb2312Initials[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

// Returns 0 when no range holds the code, which callers use as "no letter". The size is deduced
// from the array, so one search serves both tables.
template<size_t N>
char findLetter(const LetterRange (&table)[N], uint code)
{
    for (const LetterRange &range : table) {
        if (code >= range.first && code <= range.last)
            return range.letter;
    }
    return 0;
}

} // namespace

const char *const ChineseLetterHelper::m_pcNone = " ";

// count limits the characters looked at, not the letters returned, as one Han entry may hold
// several letters. Zero, a negative count or one beyond the text means the whole text, up to 255
// units.
QString ChineseLetterHelper::GetFirstLetter(QString const &text, int count)
{
    if (text.isEmpty())
        return QString();

    // The first 255 UTF-16 units as code points, then a zero: the walk
    // never reads past it, as a zero ends the index.
    uint codes[MaxUnits + 1];
    const int units = qMin(text.size(), MaxUnits);
    const QChar *data = text.constData();
    int n = 0;
    for (int i = 0; i < units; ++i) {
        const ushort u = data[i].unicode();
        // A surrogate pair becomes one code point. A high surrogate whose partner is absent or
        // beyond the 255 units is stored as it is, and later ends the index with '~'.
        if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(data[i + 1].unicode())) {
            codes[n++] = QChar::surrogateToUcs4(u, data[i + 1].unicode());
            ++i;
        } else {
            codes[n++] = u;
        }
    }
    // n is at most 255 here, so the zero always has a place in the array.
    codes[n] = 0;

    int budget = units;
    if (count >= 1 && count < budget)
        budget = count;

    // 254 letters, a last entry of three and the terminator.
    char out[MaxLetters + 3];
    int len = 0;
    for (int i = 0; i <= MaxUnits && budget > 0 && len < MaxLetters; ++i) {
        --budget;
        const uint c = codes[i];
        // Digits, spaces and punctuation pass unchanged. Zero is left out on purpose, so that the
        // terminator falls through to the last branch.
        if (c >= 0x01 && c <= 0x7F) {
            out[len++] = char(std::toupper(int(c)));
        } else if (c >= FirstHan && c <= LastHan) {
            const char *entry = m_pcFirstLetter[c - FirstHan];
            // Even four letters added at a length of 254 end at 258, the size of out.
            for (int k = 0; k < 4 && entry[k]; ++k)
                out[len++] = entry[k];
        } else if (const char base = findLetter(BaseLetters, c)) {
            out[len++] = base;
        } else if (c == LeftTitleBracket || c == RightTitleBracket) {
            // After a leading bracket, a count of 1 looks at up to three
            // more entries: the title's start rather than the bracket.
            if (count == 1) {
                // Clearing count makes this happen once: "《Abc" with a count of 1 gives "ABC", and
                // in "《《Ab" the second bracket uses up one of the three, giving "AB". Without the
                // refill the budget would already be 0 and the result empty.
                count = 0;
                budget = 3;
            }
        } else {
            // Code points above U+FFFF land here too: they are no letters.
            out[len++] = '~';
            break;
        }
    }
    return QString::fromLatin1(out, len);
}

// There are three outcomes to tell apart: a blank for a null pointer, nullptr for a character
// outside the Han range, and otherwise the table entry. Only the first character is read, and the
// result must not be freed.
const char *ChineseLetterHelper::GetFirstLetter(wchar_t *ch)
{
    if (!ch)
        return m_pcNone;
    const uint c = uint(*ch);
    if (c < FirstHan || c > LastHan)
        return nullptr;
    return m_pcFirstLetter[c - FirstHan];
}

// Covers all of BaseLetters, not just German: ä and Ä give 'A', ß gives 'S'. Plain ASCII letters
// are not in the table and give 0.
char ChineseLetterHelper::germanLetter(wchar_t ch)
{
    return findLetter(BaseLetters, uint(ch));
}

// Expects a two-byte GB2312 code with the lead byte on top, not a Unicode value: 0xB0C5 gives 'B'.
// Codes outside 0xB0A1 to 0xD7F9 give 0.
char ChineseLetterHelper::convert(wchar_t code)
{
    return findLetter(Gb2312Initials, uint(code));
}

// Both ends belong to the range; with start above end the result is false.
bool ChineseLetterHelper::isIn(wchar_t start, wchar_t end, wchar_t code)
{
    return start <= code && code <= end;
}

// n limits the bytes written, not the characters read, and dest needs room for n + 1 because of
// the terminator. On a null pointer or a negative n, dest stays untouched.
void ChineseLetterHelper::UnicodeToAnsi(char *dest, wchar_t const *src, int n)
{
    if (!dest || !src || n < 0)
        return;
    // Converting into a scratch buffer keeps a half-converted string out of dest when a character
    // has no form in the current C locale; dest then becomes empty.
    std::vector<char> scratch(size_t(n) + 1, '\0');
    const size_t written = std::wcstombs(scratch.data(), src, size_t(n));
    if (written == size_t(-1)) {
        dest[0] = '\0';
        return;
    }
    // wcstombs() adds no terminator when the output fills all n bytes, so it is set here, in the
    // extra byte if need be.
    scratch[qMin(written, size_t(n))] = '\0';
    std::memcpy(dest, scratch.data(), qMin(written, size_t(n)) + 1);
}
