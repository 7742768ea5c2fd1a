#ifndef SOURCESFIXTURE_H
#define SOURCESFIXTURE_H

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"

#include <QString>
#include <QStringList>

// The world the source operations read, written as words: "usb", "sd",
// "ipod", "a2dp", "btmusic" (the module's link state), "btcall", "aa",
// "cp", "home", "reversing", "split", "keepleft", "front=N", "audio=N",
// "last=N", "call=N", "camera=N", "left=N", "right=N".
namespace sources {

inline void setWorld(const QString &words)
{
    AppData *data = AppData::GetInstance();
    InfoModule *info = InfoModuleStandin::infoModule();
    // Skipping empty parts lets an empty string mean "change nothing" and makes doubled spaces
    // harmless.
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "front=21" gives the key "front" and the value 21. A word without '=' gets 0, so a bare
        // "front" selects source 0 rather than failing.
        const int eq = word.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? word : word.left(eq);
        const int value = eq < 0 ? 0 : word.mid(eq + 1).toInt();
        // An unknown word ends in qFatal, which aborts the whole test program, so a misspelt row
        // cannot pass unnoticed.
        if (key == QLatin1String("usb"))
            data->setIsHaveUSB(true);
        else if (key == QLatin1String("sd"))
            data->setIsHaveSD(true);
        else if (key == QLatin1String("ipod"))
            data->setIsHaveIpod(true);
        else if (key == QLatin1String("a2dp"))
            data->setIsA2dpConnected(true);
        else if (key == QLatin1String("btmusic"))
            info->setSysState(QStringLiteral("btMusicMode"), true);
        else if (key == QLatin1String("btcall"))
            info->setSysState(QStringLiteral("btPhoneCallState"), true);
        else if (key == QLatin1String("aa"))
            data->setIsHaveAndroidAuto(true);
        else if (key == QLatin1String("cp"))
            data->setIsHaveCarplay(true);
        else if (key == QLatin1String("home"))
            data->setIsHomeActivity(true);
        else if (key == QLatin1String("reversing"))
            data->setIsReversing(true);
        else if (key == QLatin1String("split"))
            data->setSplitScreenMode(true);
        else if (key == QLatin1String("keepleft"))
            data->setKeepLeftSource(true);
        else if (key == QLatin1String("front"))
            data->setCurSource(value);
        else if (key == QLatin1String("audio"))
            data->setCurAudioSource(value);
        else if (key == QLatin1String("last"))
            data->setLastSource(value);
        else if (key == QLatin1String("call"))
            data->setPhoneCallStatus(value);
        else if (key == QLatin1String("camera"))
            data->setVEXCameraType(short(value));
        else if (key == QLatin1String("left"))
            data->setSplitScreenLeftSrcId(value);
        else if (key == QLatin1String("right"))
            data->setSplitScreenRightSrcId(value);
        else
            qFatal("unknown world word %s", qPrintable(word));
    }
}

// What went out, in order: "start NAME" (with " true" for the flag),
// "stop NAME", "event MODULE N" for user events.
inline QStringList outcome()
{
    QStringList seen;
    // Starts, stops and events are picked in one pass over the record, which keeps their relative
    // order; other calls are skipped. A start of "usb" with its flag set becomes "start usb true".
    // Reading with args.value means a missing flag counts as false instead of running past the end
    // of the list.
    for (const standin::Call &call : standin::Record::all()) {
        if (call.source == QLatin1String("activity") && call.name == QLatin1String("startActivity"))
            seen << QStringLiteral("start ") + call.args.value(0).toString()
                        + (call.args.value(1).toBool() ? QStringLiteral(" true") : QString());
        else if (call.source == QLatin1String("activity") && call.name == QLatin1String("stopActivity"))
            seen << QStringLiteral("stop ") + call.args.value(0).toString();
        else if (call.source == QLatin1String("module") && call.name == QLatin1String("event")
                 && call.args.value(1).toString() == kxappframework::eventTypeName(kxappframework::UserType))
            seen << QStringLiteral("event %1 %2").arg(call.args.value(0).toString()).arg(call.args.value(2).toInt());
    }
    return seen;
}

} // namespace sources

#endif
