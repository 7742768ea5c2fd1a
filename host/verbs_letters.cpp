// Script verb that prints the first-letter index of a text, as a host's
// list would file a name under it.

#include "host.h"
#include "scriptrunner.h"

#include "util/chineseletterhelper.h"

namespace {

// letters TEXT... [COUNT]: a last word that is a number is the count.
QString lettersVerb(const QStringList &args, host::Context &)
{
    if (args.isEmpty())
        return QStringLiteral("needs a text");
    QStringList words = args;
    qlonglong count = 0;
    if (words.size() > 1 && host::parseNumber(words.last(), &count))
        words.removeLast();
    else
        count = 0;
    const QString text = words.join(QLatin1Char(' '));
    host::say(QStringLiteral("letters: %1 -> %2").arg(text, ChineseLetterHelper::GetFirstLetter(text, int(count))));
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("letters", "TEXT... [COUNT]", lettersVerb);
