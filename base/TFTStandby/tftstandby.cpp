/*
 * Shows a black page over the whole screen and takes it away again, with getInstance() handing out
 * one page at a time. A tap on the label runs hideTFTStandby() and then emits the exit signal to
 * BaseControl, so the controller hears of the tap even when the page refuses to close. Closing
 * clears the shared pointer before the page is deleted, so the next getInstance() builds a fresh
 * one.
 */
#include "base/TFTStandby/tftstandby.h"

#include "base/basecontrol/basecontrol.h"
#include "ui_tftstandbyform.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

#include <QLabel>

TFTStandby *TFTStandby::s_TFTStandby = nullptr;

namespace {

constexpr int OutsideTemperatureType = 5;

} // namespace

TFTStandby *TFTStandby::getInstance()
{
    if (!s_TFTStandby)
        s_TFTStandby = new TFTStandby(kxappframework::UIManager::getUIHerarchy(0));
    return s_TFTStandby;
}

bool TFTStandby::instanceIsNull()
{
    return s_TFTStandby == nullptr;
}

TFTStandby::TFTStandby(QWidget *parent)
    : BaseView(QStringLiteral("TFTStandby"), parent)
    , ui(new Ui_TFTStandbyForm)
{
    ui->setupUi(this);
    // Black over the whole screen, whichever size the unit has.
    const QRect screen = kxappframework::UIManager::getDeskTopRect();
    if (!screen.isEmpty()) {
        setGeometry(screen);
        ui->dispLabel->setGeometry(0, 0, screen.width(), screen.height());
    }

    connect(ui->dispLabel, SIGNAL(released(int)), this, SLOT(hideTFTStandby()));
    connect(ui->dispLabel, SIGNAL(released(int)), this, SIGNAL(exitTFTStandbySignal()));
    connect(this, SIGNAL(exitTFTStandbySignal()), BaseControl::getInstance(), SLOT(exitTFTStandby()));
    hide();
}

TFTStandby::~TFTStandby()
{
    delete ui;
    // A new page may have been made between deleteLater() and this destructor; its pointer must
    // survive.
    if (s_TFTStandby == this)
        s_TFTStandby = nullptr;
}

void TFTStandby::setFactorReset(bool reset)
{
    mFactoryReset = reset;
}

void TFTStandby::showTFTStandby()
{
    qCDebug(lcViews) << "showTFTStandby";
    show();
    raise();
}

void TFTStandby::hideTFTStandby()
{
    qCDebug(lcViews) << "hideTFTStandby";
    // The flag is read where it lives; a refusal must never make a controller.
    const BaseControl *control = BaseControl::baseCtrl;
    if (control && control->mFakePowerOff) {
        const AppData *data = AppData::GetInstance();
        if (!data || !data->getIsReversing())
            return;
    }
    if (mFactoryReset)
        return;
    hide();
    if (s_TFTStandby) {
        // Deletion waits for the event loop because this slot can run inside a signal of the
        // page's own label, with the exit signal still to be sent.
        s_TFTStandby->deleteLater();
        s_TFTStandby = nullptr;
    }
}

void TFTStandby::canAirConditionChangedSlot(int type, int value)
{
    if (type != OutsideTemperatureType)
        return;
    QLabel *label = findChild<QLabel *>(QStringLiteral("temperatureDisp"));
    if (!label)
        return;
    // A value of 650 gives 65.0 - 40.0 = 25.0 degrees, and 400 gives 0.0.
    const double celsius = value / 10.0 - 40.0;
    label->setText(QStringLiteral("Out Temperature: ") + QString::number(celsius, 'f', 1) + QChar(0x2103));
}
