// libFuzzer target of the first-letter index: arbitrary UTF-16 and counts
// into ChineseLetterHelper::GetFirstLetter, and arbitrary wide strings into
// UnicodeToAnsi with a destination of exactly n + 1 bytes.
//
// Input: byte 0 picks the operation, bytes 1-4 the count (or n), the rest
// the text.

#include "util/chineseletterhelper.h"

#include <QString>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A multibyte locale, so that wcstombs has real work to do.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const bool ansi = data[0] & 1;
    int32_t count;
    std::memcpy(&count, data + 1, sizeof count);
    data += 5;
    size -= 5;

    if (!ansi) {
        const QString text(reinterpret_cast<const QChar *>(data), int(size / 2));
        const QString index = ChineseLetterHelper::GetFirstLetter(text, count);
        if (index.size() > 257)
            std::abort();
        for (const QChar c : index) {
            if (c.unicode() < 0x01 || c.unicode() > 0x7F)
                std::abort();
        }
        return 0;
    }

    std::vector<wchar_t> wide(size / sizeof(wchar_t) + 1, L'\0');
    std::memcpy(wide.data(), data, (wide.size() - 1) * sizeof(wchar_t));
    const int n = int(uint32_t(count) % 1024u);
    // Exactly n + 1 bytes, so that ASan sees any write past them.
    char *dest = static_cast<char *>(std::malloc(size_t(n) + 1));
    ChineseLetterHelper::UnicodeToAnsi(dest, wide.data(), n);
    if (std::strlen(dest) > size_t(n))
        std::abort();
    std::free(dest);
    return 0;
}
