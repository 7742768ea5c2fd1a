#ifndef BARFIXTURE_H
#define BARFIXTURE_H

#include "base/basebar/basebar.h"
#include "record/standinrecord.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QStringList>

// Helpers shared by the status bar's tests.
namespace barfixture {

// A host's bar: the form plus the widgets a host form carries under the
// names the bar looks up, made before the constructor's lookups run.
class HostBar : public BaseBar
{
public:
    explicit HostBar(const QRect &rect, QWidget *parent = nullptr, int homeBarOfSource = 0)
        : BaseBar(rect, parent, homeBarOfSource, &HostBar::build)
    {
    }

private:
    static void build(QWidget *bar, Ui_ComBar *form)
    {
        setupComBar(bar, form);
        const struct
        {
            const char *name;
            const char *id;
        } buttons[] = {
            {"closescreen", "closescreen_ID"}, {"devicebtn", "devicebtn"}, {"setupBtn", "setup"},
            {"btBtn", "ID_btBtn"}, {"avmBtn", "ID_AVM"}, {"siriBtn", "ID_siriBtn"},
            {"TABtn", "TA"}, {"TPBtn", "TP"}, {"STBtn", "ST"},
            {"right_temperature_btn", "temp"}, {"Qi_btn", "qi"}, {"usbtip", "usb"}, {"openDVRBtn", "dvr"},
            {"VOLUp", "VOLUp"}, {"VOLDown", "VOLDown"}, {"altBtn", "ID_alt"},
        };
        for (const auto &b : buttons) {
            auto *button = new KxIconButton(bar);
            button->setObjectName(QLatin1String(b.name));
            button->setButtonID(QLatin1String(b.id));
            button->setGeometry(0, 0, 20, 20);
        }
        for (const char *name : {"closescreenmult", "gsmsignal", "gsmbattery", "wind", "Blower"}) {
            auto *multi = new KxMultipleButton(bar);
            multi->setObjectName(QLatin1String(name));
            multi->setTotalValue(7);
            multi->setCurrentValue(3);
        }
        for (const char *name : {"srcTips", "LTemperature", "dataLab", "weekLab"}) {
            auto *label = new QLabel(bar);
            label->setObjectName(QLatin1String(name));
        }
        auto *battery = new KxBackgroundImage(bar);
        battery->setObjectName(QStringLiteral("SWCBatStatus"));
    }
};

template<typename T>
T *child(QObject *bar, const char *name)
{
    return bar->findChild<T *>(QLatin1String(name));
}

// The ids of the object's registered QObject timers of that interval.
inline QList<int> timersOf(QObject *object, int intervalMs)
{
    QList<int> ids;
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(object);
    for (const QAbstractEventDispatcher::TimerInfo &timer : timers) {
        if (timer.interval == intervalMs)
            ids << timer.timerId;
    }
    return ids;
}

// What the library sent out, as text: activities, module events and MCU
// commands, in call order.
inline QStringList outward()
{
    QStringList calls;
    for (const standin::Call &call : standin::Record::all()) {
        if (call.source == QLatin1String("activity") || call.source == QLatin1String("module")
            || (call.source == QLatin1String("mcu") && call.name == QLatin1String("SendDataToMcu")))
            calls << call.toString();
    }
    return calls;
}

} // namespace barfixture

#endif
