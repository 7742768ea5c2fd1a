// Script verbs for the volume side: a volume change as the information
// module reports it (the overlay), and the per-stream volume list the host
// makes and the controller refreshes.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "dialog/comlistview/comlistview.h"

#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"

#include <QMap>

namespace {

QString volumeVerb(const QStringList &args, host::Context &)
{
    int value = 0;
    // The count is tested first, so at(1) and at(2) are reached only when those words exist. Any
    // third word other than mute is refused.
    if (args.size() < 2 || args.size() > 3 || !host::parseInt(args.at(1), -1, 40, &value)
        || (args.size() == 3 && args.at(2) != QLatin1String("mute")))
        return QStringLiteral("needs a stream, a volume from -1 to 40 and optionally mute");
    InfoModule *module = InfoModuleStandin::infoModule();
    if (!module)
        return QStringLiteral("the information module is missing");
    // The flag needs no second look at the word, because the check above lets only mute through as
    // a third one: "music 12 mute" emits ("music", 12, true) and "music 12" emits ("music", 12,
    // false).
    emit module->volumeChanged(args.at(0), value, args.size() == 3);
    return QString();
}

// A new list on the first call; while one lives, the information module's
// refresh of it.
QString volumelistVerb(const QStringList &args, host::Context &)
{
    QMap<QString, int> streams;
    for (const QString &word : args) {
        const int equals = word.indexOf(QLatin1Char('='));
        int volume = 0;
        // indexOf gives -1 without a "=" and 0 when the stream name is empty, so both are refused
        // here. For "music=12" equals is 5, and mid(6) leaves "12" to be parsed.
        if (equals <= 0 || !host::parseInt(word.mid(equals + 1), 0, 40, &volume))
            return QStringLiteral("'") + word + QStringLiteral("' is not STREAM=VOLUME (0 to 40)");
        // A repeated stream keeps its last volume: "a=3 a=7" leaves one entry with 7, and the
        // count reported below is 1. Without any words the map is empty, which is accepted.
        streams.insert(word.left(equals), volume);
    }
    BaseControl *control = BaseControl::getInstance();
    // The controller's own pointer decides between refreshing and creating, so this verb keeps no
    // state about the list. The refresh branch returns before a second ComListView could be made.
    if (control->mPrivate->mStreamList) {
        InfoModule *module = InfoModuleStandin::infoModule();
        if (!module)
            return QStringLiteral("the information module is missing");
        emit module->refreshStreamTypeVolumes(streams);
        host::say(QStringLiteral("stream list refreshed: %1 streams").arg(streams.size()));
        return QString();
    }
    auto *list = new ComListView(kxappframework::UIManager::getMainAreaRect(),
                                 kxappframework::UIManager::getUIHerarchy(0), streams);
    // These string-based connections are matched at run time: if a signature changes on either
    // side, Qt only prints a warning and the connection is not made.
    QObject::connect(list, SIGNAL(exitListSig(bool)), control, SLOT(exitListSlot(bool)));
    QObject::connect(list, SIGNAL(refreshAudioStreamType()), control, SLOT(refreshAudioStreamType()));
    // Signal to signal: the controller emits the list's key events again as its own.
    QObject::connect(list, SIGNAL(baseKeyEvent(int,bool)), control, SIGNAL(baseKeyEvent(int,bool)));
    // The list is also the context object of both lambdas, so Qt drops these connections when the
    // list is destroyed. They only report what happened and change no volume.
    QObject::connect(list, &ComListView::valueChangeSig, list, [](const QString &id, int val) {
        host::say(QStringLiteral("stream list: %1 set to %2").arg(id).arg(val));
    });
    QObject::connect(list, &ComListView::exitListSig, list,
                     [](bool timeout) { host::say(QStringLiteral("stream list closed (time-out %1)").arg(timeout)); });
    host::say(QStringLiteral("stream list shown: %1 streams").arg(streams.size()));
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("volume", "STREAM VALUE [mute]", volumeVerb);
PANEKIT_HOST_VERB("volumelist", "STREAM=VALUE...", volumelistVerb);
