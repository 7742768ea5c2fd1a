/*
 * Reads a command script line by line and hands each line's words to the verb registered under its
 * first word. Verbs enter a shared table through registerVerb, which has to happen before
 * runScript looks them up. A verb reports failure by returning text, and the first such text is
 * printed with its line number and ends the run. The number and hex parsers serve the verbs, which
 * use them to check their arguments.
 */
#include "scriptrunner.h"

#include "record/standinrecord.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace host {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// An error line as it was typed: a NUL in a word is shown, not taken as
// the end of the line.
void printError(const QString &line)
{
    QByteArray bytes = line.toLocal8Bit();
    bytes.replace('\0', "\\0");
    bytes.append('\n');
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
}

struct Entry
{
    QString usage;
    Verb verb;
};

QMap<QString, Entry> &verbs()
{
    // Built on first use, so verbs registered by static initialisers in other source files find it
    // ready whatever order those run in.
    static QMap<QString, Entry> table;
    return table;
}
} // namespace

int registerVerb(const QString &name, const QString &usage, Verb verb)
{
    // Registering a name twice keeps the later entry. The returned size gives PANEKIT_HOST_VERB a
    // value to initialise its static with.
    verbs().insert(name, Entry{usage, std::move(verb)});
    return verbs().size();
}

QStringList verbUsages()
{
    QStringList out;
    for (auto it = verbs().cbegin(); it != verbs().cend(); ++it)
        out << it.key() + QLatin1Char(' ') + it->usage;
    return out;
}

bool parseNumber(const QString &text, qlonglong *value)
{
    // Base 0 follows C prefixes: "0x10" gives 16. On failure *value becomes 0.
    bool ok = false;
    *value = text.toLongLong(&ok, 0);
    return ok;
}

bool parseInt(const QString &text, qlonglong low, qlonglong high, int *value)
{
    qlonglong number = 0;
    // The range is checked before narrowing, and *value stays untouched on failure.
    if (!parseNumber(text, &number) || number < low || number > high)
        return false;
    *value = int(number);
    return true;
}

QString parseHexBytes(const QStringList &words, QByteArray *bytes)
{
    for (QString word : words) {
        if (word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            word = word.mid(2);
        // A bare "0x" ends up empty here and is refused. Bytes of earlier good words stay in the
        // output.
        if (word.isEmpty() || word.size() % 2 != 0)
            return QStringLiteral("'") + word + QStringLiteral("' is not a whole number of hex bytes");
        // Digits only: toUInt would take a sign or blanks as well.
        for (const QChar c : qAsConst(word)) {
            if (!isHexDigit(c))
                return QStringLiteral("'") + word + QStringLiteral("' is not hex");
        }
        for (int i = 0; i < word.size(); i += 2)
            bytes->append(static_cast<char>(word.midRef(i, 2).toUInt(nullptr, 16)));
    }
    return QString();
}

bool runScript(QIODevice &script, Context &ctx)
{
    QTextStream in(&script);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++ctx.lineNumber;
        // The cut applies inside a word too, so no argument can contain "#".
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString name = words.takeFirst();
        const auto it = verbs().constFind(name);
        if (it == verbs().cend()) {
            printError(QStringLiteral("line %1: unknown verb '%2'; known: %3")
                           .arg(ctx.lineNumber)
                           .arg(name, verbs().keys().join(QLatin1String(", "))));
            return false;
        }
        const QString error = it->verb(words, ctx);
        // The line's effects are printed: the record would otherwise grow
        // with every line of a long script.
        standin::Record::clear();
        // Runs only after success, when the record is already empty.
        if (error.isEmpty() && ctx.afterLine)
            ctx.afterLine(name);
        if (!error.isEmpty()) {
            printError(QStringLiteral("line %1: %2: %3 (usage: %2 %4)").arg(ctx.lineNumber).arg(name, error, it->usage));
            return false;
        }
    }
    return true;
}

} // namespace host
