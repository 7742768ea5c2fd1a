#ifndef KEYSTATE_H
#define KEYSTATE_H

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "settings/datasavecontrol.h"

#include <QStringList>

// The unit's state for a key test, as words of a table row:
//   canStart reversing home updating standby fakeOff screenshot muted
//   sd ipod disc a2dp usb aa (Android Auto present) cp (CarPlay present)
//   call=N cpCall=N front=SRC audio=SRC cur=SRC vexCamera=N
//   info=STATE (an information-module state true) noInfo
//   set:KEY=VALUE (a setting of the empty group, as int, or true/false)
// False for a word it does not know.
inline bool applyKeyState(BaseControl *control, const QStringList &state)
{
    AppData *data = AppData::GetInstance();
    for (const QString &word : state) {
        // Tested before the general split at '=', because the setting's name sits between the
        // colon and the '='.
        if (word.startsWith(QLatin1String("set:"))) {
            // For "set:abc=12", mid(4) leaves "abc=12", so the key is "abc" and the value "12".
            const QString key = word.mid(4).section(QLatin1Char('='), 0, 0);
            const QString value = word.section(QLatin1Char('='), 1);
            // Text that is neither true, false nor a number is stored as 0, since toInt gives 0
            // when it fails.
            const QVariant stored = value == QLatin1String("true")    ? QVariant(true)
                                    : value == QLatin1String("false") ? QVariant(false)
                                                                       : QVariant(value.toInt());
            DataSaveControl::saveSettingData(key, stored);
            continue;
        }
        const QString name = word.section(QLatin1Char('='), 0, 0);
        const QString arg = word.section(QLatin1Char('='), 1);
        if (name == QLatin1String("canStart"))
            data->setSrcCanbeStarted(true);
        else if (name == QLatin1String("reversing"))
            data->setIsReversing(true);
        else if (name == QLatin1String("home"))
            data->setIsHomeActivity(true);
        else if (name == QLatin1String("updating"))
            data->setIsUpdating(true);
        else if (name == QLatin1String("standby"))
            control->mTFTStandby = true;
        else if (name == QLatin1String("fakeOff"))
            control->mFakePowerOff = true;
        else if (name == QLatin1String("screenshot"))
            data->setScreenShotMode(true);
        else if (name == QLatin1String("muted"))
            data->setMuteState(true);
        else if (name == QLatin1String("call"))
            data->setPhoneCallStatus(arg.toInt());
        else if (name == QLatin1String("cpCall"))
            data->setCpPhoneCallStatus(arg.toInt());
        else if (name == QLatin1String("front")) {
            // Sets both sources, so a row that wants them to differ puts audio= or cur= after
            // front=; placed before it, their value is overwritten.
            data->setCurSource(arg.toInt());
            data->setCurAudioSource(arg.toInt());
        } else if (name == QLatin1String("audio"))
            data->setCurAudioSource(arg.toInt());
        else if (name == QLatin1String("cur"))
            data->setCurSource(arg.toInt());
        else if (name == QLatin1String("vexCamera"))
            data->setVEXCameraType(short(arg.toInt()));
        else if (name == QLatin1String("sd"))
            data->setIsHaveSD(true);
        else if (name == QLatin1String("ipod"))
            data->setIsHaveIpod(true);
        else if (name == QLatin1String("disc"))
            data->setDiscLoaderState(1);
        else if (name == QLatin1String("a2dp"))
            data->setIsA2dpConnected(true);
        else if (name == QLatin1String("usb"))
            data->setIsHaveUSB(true);
        else if (name == QLatin1String("aa"))
            data->setIsHaveAndroidAuto(true);
        else if (name == QLatin1String("cp"))
            data->setIsHaveCarplay(true);
        else if (name == QLatin1String("info"))
            InfoModuleStandin::infoModule()->setSysState(arg, true);
        else if (name == QLatin1String("noInfo")) {
            // Removing the module is not enough: the controller keeps its own mInfoModule, which
            // has to be emptied too.
            InfoModuleStandin::remove();
            control->mInfoModule.clear();
        } else
            return false;
    }
    return true;
}

#endif
