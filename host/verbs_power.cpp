// Script verbs for the clock, the core temperature, the screen saver and
// display standby.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/screensaver/screensaver.h"

#include "appframework/mainappprotocolcomm.h"
#include "infomodule/infomodulestandin.h"
#include "services/platformcontrol.h"

#include <QColor>
#include <QDateTime>
#include <QSize>

#include <limits>

namespace {

// The saver's buttons are the host's images, not the library's.
void supplySaverButtons()
{
    // The pressed images (-P) keep the size of their normal twins (-N), so a button does not
    // change size under the finger. lighter(150) makes the grey half as bright again: 60 becomes
    // 90 in each channel.
    const QColor face(60, 60, 60);
    host::supplyImage(QStringLiteral(":/images/BACK-N.png"), QSize(126, 61), face, QStringLiteral("<"));
    host::supplyImage(QStringLiteral(":/images/BACK-P.png"), QSize(126, 61), face.lighter(150), QStringLiteral("<"));
    host::supplyImage(QStringLiteral(":/images/monitoroff_N.png"), QSize(126, 82), face, QStringLiteral("OFF"));
    host::supplyImage(QStringLiteral(":/images/monitoroff_P.png"), QSize(126, 82), face.lighter(150), QStringLiteral("OFF"));
}

// The MCU link's clock, in local time; the controller republishes it at once.
QString timeVerb(const QStringList &args, host::Context &)
{
    // A wrong number of arguments gives a null QDateTime, which is invalid, so it ends in the same
    // error below as unreadable text.
    const QDateTime when = args.size() == 1 ? QDateTime::fromString(args.first(), Qt::ISODate) : QDateTime();
    // Both bounds are checked before the cast to uint, which would otherwise wrap silently: one
    // second before 1970 would become 4294967295, a moment in 2106.
    if (!when.isValid() || when.toSecsSinceEpoch() < 0 || when.toSecsSinceEpoch() > std::numeric_limits<uint>::max())
        return QStringLiteral("needs a local time YYYY-MM-DDThh:mm:ss from 1970 to 2106");
    kxappframework::MainAppProtocolComm::setCurrentTime(static_cast<uint>(when.toSecsSinceEpoch()));
    // Called after the new time is set, since the controller would otherwise publish the old one.
    BaseControl::getInstance()->updateTime();
    // An empty string means success; any other return value is the error text. The other verbs
    // here follow the same rule.
    return QString();
}

// CarPlay's time, as the information module hands it on.
QString cptimeVerb(const QStringList &args, host::Context &)
{
    // The argument count is tested first, so args.first() is never reached on an empty list. The
    // range is that of a uint, as for the time verb.
    qlonglong seconds = 0;
    if (args.size() != 1 || !host::parseNumber(args.first(), &seconds) || seconds < 0
        || seconds > std::numeric_limits<uint>::max())
        return QStringLiteral("needs seconds since 1970");
    InfoModule *module = InfoModuleStandin::infoModule();
    if (!module)
        return QStringLiteral("no information module");
    // The signal is emitted on the module's behalf, so whatever is connected to it reacts as if
    // the module had sent the time.
    emit module->SendCPTimeCLKToMcu(0, long(seconds));
    return QString();
}

// One watchdog tick at that core temperature.
QString temperatureVerb(const QStringList &args, host::Context &)
{
    int celsius = 0;
    if (args.size() != 1 || !host::parseInt(args.first(), -273, 1000, &celsius))
        return QStringLiteral("needs a temperature in degrees");
    // The reading must be in place before the slot runs. The slot is called directly instead of
    // waiting for a timer, so one script line is one tick, and repeating the line is how a script
    // builds up a run of hot readings.
    PlatformControl::testSetCoreTemperature(celsius);
    BaseControl *control = BaseControl::getInstance();
    control->getPlatformCoreTemperatureSlot();
    // The counters are read after the tick, so the line already includes this reading.
    host::say(QStringLiteral("temperature %1: %2 hot and %3 critical in a row")
                  .arg(celsius)
                  .arg(control->mOver110Count)
                  .arg(control->mOver115Count));
    return QString();
}

// args.value(0) gives an empty string when there is no argument, so a bare "saver" falls through
// to the usage text without a separate check.
QString saverVerb(const QStringList &args, host::Context &)
{
    const QString usage = QStringLiteral("needs show [TYPE] or hide");
    if (args.value(0) == QLatin1String("hide") && args.size() == 1) {
        // Hiding when no saver exists succeeds and does nothing; getInstance() is not called in
        // that case.
        if (!ScreenSaver::instanceIsNull())
            ScreenSaver::getInstance()->hideScreenSaver();
        return QString();
    }
    // "hide" with extra words also lands here and is refused.
    if (args.value(0) != QLatin1String("show") || args.size() > 2)
        return usage;
    int type = 0;
    // "show" alone keeps type 0, while "show 3" passes 3. A bad type returns before any image is
    // supplied or the saver is touched.
    if (args.size() == 2 && !host::parseInt(args.at(1), 0, 255, &type))
        return usage;
    // Supplied before getInstance(), so the images are there even if the saver loads them while it
    // is being built.
    supplySaverButtons();
    ScreenSaver::getInstance()->showScreenSaver(type);
    return QString();
}

// The status bar's screen-off button.
QString standbyVerb(const QStringList &args, host::Context &)
{
    if (!args.isEmpty())
        return QStringLiteral("takes no arguments");
    BaseControl::getInstance()->enterTFTStandby();
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("time", "YYYY-MM-DDThh:mm:ss", timeVerb);
PANEKIT_HOST_VERB("cptime", "SECONDS", cptimeVerb);
PANEKIT_HOST_VERB("temperature", "C", temperatureVerb);
PANEKIT_HOST_VERB("saver", "show [TYPE] | hide", saverVerb);
PANEKIT_HOST_VERB("standby", "", standbyVerb);
