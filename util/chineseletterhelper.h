#ifndef CHINESELETTERHELPER_H
#define CHINESELETTERHELPER_H

#include "panekit_export.h"

#include <QString>

// First-letter index of names: ASCII stands for itself upper-cased, a
// Chinese character (U+4E00 to U+9FA5) gives the initials of its Mandarin
// readings, an accented Latin letter its base letter; anything else ends
// the index with "~". Static members only, no state: safe from any thread
// as far as toupper and wcstombs are.
class PANEKIT_EXPORT ChineseLetterHelper
{
public:
    // The index of text's first count characters (0 or less: all), at most
    // 257 letters.
    static QString GetFirstLetter(QString const &text, int count);
    // The table entry of the code point at ch (1 to 3 letters), null outside
    // U+4E00 to U+9FA5, m_pcNone for a null pointer.
    static const char *GetFirstLetter(wchar_t *ch);
    // The upper-case base letter of an accented Latin letter, else 0.
    static char germanLetter(wchar_t ch);
    // The initial of the level-1 GB2312 character at code (first byte * 256
    // + second byte), else 0.
    static char convert(wchar_t code);
    static bool isIn(wchar_t start, wchar_t end, wchar_t code);
    // wcstombs in the current locale: at most n bytes of src and a
    // terminator into dest (n + 1 bytes). A character the locale cannot
    // encode leaves dest empty; null pointers or a negative n write nothing.
    static void UnicodeToAnsi(char *dest, wchar_t const *src, int n);

    // Generated from the Unihan readings (util/lettergen); one entry per
    // code point from U+4E00, NUL-padded.
    static const char m_pcFirstLetter[20902][4];
    static const char *const m_pcNone;
};

#endif
