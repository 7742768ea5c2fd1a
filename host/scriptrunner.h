#ifndef SCRIPTRUNNER_H
#define SCRIPTRUNNER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// The demo host's script: one command per line, "#" starts a comment.
// Each verb lives with the part of the host that feeds that input; verbs
// register themselves with PANEKIT_HOST_VERB.
namespace host {

struct Context
{
    QString outDir;     // where "shot" writes its files
    QStringList shots;  // the files written, in order
    QImage lastShot;    // what the last shot wrote
    // Called after each line that ran, with its verb (tests look at the
    // screen there).
    std::function<void(const QString &verb)> afterLine;
    int lineNumber = 0;
    // Set by "mark": "since" waits for a time counted from it, so that a
    // slow shot in between does not push a later shot past a timer's end.
    QElapsedTimer mark;
};

// Runs one verb with its arguments; returns an empty string on success,
// else the error to print.
using Verb = std::function<QString(const QStringList &args, Context &ctx)>;

int registerVerb(const QString &name, const QString &usage, Verb verb);
QStringList verbUsages();

// Runs the script; stops at the first failing line and returns false.
bool runScript(QIODevice &script, Context &ctx);

// Parses a decimal or 0x-prefixed number.
bool parseNumber(const QString &text, qlonglong *value);

// Parses a number within [low, high] into an int.
bool parseInt(const QString &text, qlonglong low, qlonglong high, int *value);

// Appends the bytes of hex words ("05", "0530", "0x05") to bytes; returns
// an empty string, or the error to print for the first bad word.
QString parseHexBytes(const QStringList &words, QByteArray *bytes);

} // namespace host

#define PANEKIT_HOST_VERB_CAT2(a, b) a##b
#define PANEKIT_HOST_VERB_CAT(a, b) PANEKIT_HOST_VERB_CAT2(a, b)
#define PANEKIT_HOST_VERB(name, usage, fn) \
    static const int PANEKIT_HOST_VERB_CAT(s_verb_, __LINE__) = host::registerVerb(QStringLiteral(name), QStringLiteral(usage), fn)

#endif
