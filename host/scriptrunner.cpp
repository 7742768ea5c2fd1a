#include "scriptrunner.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace host {

namespace {
struct Entry
{
    QString usage;
    Verb verb;
};

QMap<QString, Entry> &verbs()
{
    static QMap<QString, Entry> table;
    return table;
}
} // namespace

int registerVerb(const QString &name, const QString &usage, Verb verb)
{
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
    bool ok = false;
    *value = text.toLongLong(&ok, 0);
    return ok;
}

bool parseInt(const QString &text, qlonglong low, qlonglong high, int *value)
{
    qlonglong number = 0;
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
        if (word.isEmpty() || word.size() % 2 != 0)
            return QStringLiteral("'") + word + QStringLiteral("' is not a whole number of hex bytes");
        for (int i = 0; i < word.size(); i += 2) {
            bool ok = false;
            const uint value = word.mid(i, 2).toUInt(&ok, 16);
            if (!ok)
                return QStringLiteral("'") + word + QStringLiteral("' is not hex");
            bytes->append(static_cast<char>(value));
        }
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
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString name = words.takeFirst();
        const auto it = verbs().constFind(name);
        if (it == verbs().cend()) {
            fprintf(stderr, "line %d: unknown verb '%s'; known: %s\n", ctx.lineNumber, qPrintable(name),
                    qPrintable(verbs().keys().join(QLatin1String(", "))));
            return false;
        }
        const QString error = it->verb(words, ctx);
        if (!error.isEmpty()) {
            fprintf(stderr, "line %d: %s: %s (usage: %s %s)\n", ctx.lineNumber, qPrintable(name), qPrintable(error),
                    qPrintable(name), qPrintable(it->usage));
            return false;
        }
    }
    return true;
}

} // namespace host
