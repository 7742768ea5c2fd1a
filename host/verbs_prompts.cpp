// Script verb for the controller's own prompts that the host raises: the
// CAN picture prompt, the top tip and the framework notices.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"

#include "appframework/notifymanager.h"
#include "appframework/uimanager.h"

#include <QCoreApplication>

#include <limits>

namespace {

QString promptVerb(const QStringList &args, host::Context &)
{
    const QString usage =
        QStringLiteral("needs tip TEXT, can SECONDS TEXT, notice unsupported|mfi TEXT|usbif TEXT, or close");
    if (args.isEmpty())
        return usage;
    BaseControl *controller = BaseControl::getInstance();
    const QString kind = args.first();
    const QString text = args.mid(1).join(QLatin1Char(' '));

    if (kind == QLatin1String("close") && args.size() == 1) {
        // The controller's dialogs, and the notices as the framework would
        // take them down at their time-out.
        controller->dialogTimeSlot();
        kxappframework::NotifyManager::instance()->expireAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QString();
    }
    if (kind == QLatin1String("tip") && !text.isEmpty()) {
        controller->showTopTip(text);
        return QString();
    }
    if (kind == QLatin1String("can") && args.size() > 2) {
        qlonglong seconds = 0;
        if (!host::parseNumber(args.at(1), &seconds) || seconds < 0 || seconds > std::numeric_limits<int>::max())
            return usage;
        emit controller->canMessageSgl(args.mid(2).join(QLatin1Char(' ')), int(seconds));
        return QString();
    }
    if (kind == QLatin1String("notice") && args.size() > 1) {
        const QString which = args.at(1);
        const QString noticeText = args.mid(2).join(QLatin1Char(' '));
        if (which == QLatin1String("unsupported") && noticeText.isEmpty())
            controller->unsupportedDevicePlugin();
        else if (which == QLatin1String("mfi") && !noticeText.isEmpty())
            controller->notifyMFiTest(noticeText, 0);
        else if (which == QLatin1String("usbif") && !noticeText.isEmpty())
            controller->notifyUSBIFTest(noticeText, 0);
        else
            return usage;
        // Posted to the notification manager: delivered before the next line.
        QCoreApplication::sendPostedEvents(kxappframework::UIManager::getNotifyManagerObj());
        return QString();
    }
    return usage;
}

} // namespace

PANEKIT_HOST_VERB("prompt", "tip TEXT | can SECONDS TEXT | notice unsupported|mfi TEXT|usbif TEXT | close", promptVerb);
