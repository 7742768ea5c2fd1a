#include "dialog/passwordkeypad/passwordkeypad.h"

#include "util/logging.h"

#include "appdata/appdata.h"
#include "settings/datasavecontrol.h"

#include "ui_passwordkeypadform.h"

namespace {

const QChar MaskChar = QLatin1Char('*');
const char SettingsGroup[] = "panekit";

// The application data store's factory modes, 1 to 4.
constexpr AppData::MM_FactoryMode factoryMode(int mode)
{
    return AppData::MM_FactoryMode(mode);
}

// One row: the settings key of a code, the digits used when that setting is unusable, the mode a
// match selects, and whether the match also flips the mic gain flag.
struct ServiceCode
{
    const char *key;
    const char *fallback;
    AppData::MM_FactoryMode mode;
    bool togglesMicGain;
};

const ServiceCode DefaultCode = {"serviceCodeDefault", "6193", factoryMode(2), false};
const ServiceCode ServiceCodes[] = {
    {"serviceCode1", "480957", factoryMode(1), false},
    {"serviceCode2", "736084", factoryMode(3), true},
    {"serviceCode3", "529670", factoryMode(4), false},
};

// Compares with '0' to '9' because QChar::isDigit() also accepts the digits of other scripts. An
// empty string passes, so the caller tests for that itself.
bool allDigits(const QString &code)
{
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The stored code, or the unit's own when nothing usable is stored. An
// empty code would let a bare OK through, so it never holds.
QString readCode(const ServiceCode &code)
{
    const QString fallback = QLatin1String(code.fallback);
    const QVariant stored = DataSaveControl::readSettingData(QLatin1String(code.key), fallback, QLatin1String(SettingsGroup));
    const QString value = stored.toString();
    if (value.isEmpty() || !allDigits(value)) {
        qCWarning(lcFactory) << "passWordKeyPad: stored service code" << code.key << "is not a code of digits; default kept";
        return fallback;
    }
    return value;
}

} // namespace

passWordKeyPad::passWordKeyPad(QRect rect, QWidget *parent)
    : QWidget(parent)
    , m_defaultCode(readCode(DefaultCode))
    , m_form(new Ui_passWordKeypadForm)
{
    m_form->setupUi(this);
    setGeometry(rect);

    KxIconButton *const digits[] = {m_form->Keypad_0, m_form->Keypad_1, m_form->Keypad_2, m_form->Keypad_3,
                                    m_form->Keypad_4, m_form->Keypad_5, m_form->Keypad_6, m_form->Keypad_7,
                                    m_form->Keypad_8, m_form->Keypad_9};
    static const char *const DigitIds[] = {
        QT_TR_NOOP("0"), QT_TR_NOOP("1"), QT_TR_NOOP("2"), QT_TR_NOOP("3"), QT_TR_NOOP("4"),
        QT_TR_NOOP("5"), QT_TR_NOOP("6"), QT_TR_NOOP("7"), QT_TR_NOOP("8"), QT_TR_NOOP("9")};
    for (int d = 0; d < 10; ++d)
        digits[d]->setButtonID(tr(DigitIds[d]));
    m_form->KeypadDispTxt->setText(tr("Password"));

    for (KxIconButton *key : digits)
        connect(key, SIGNAL(btnClicked(QString)), this, SLOT(keyButtonPressedSlot(QString)));
    connect(m_form->Keypad_Close, SIGNAL(btnClicked(QString)), this, SLOT(closeButtonPressedSlot()));
    connect(m_form->Keypad_Clear, SIGNAL(btnClicked(QString)), this, SLOT(clearButtonPressedSlot()));
    connect(m_form->Keypad_OK, SIGNAL(btnClicked(QString)), this, SLOT(enterButtonPressedSlot()));
}

passWordKeyPad::~passWordKeyPad()
{
    delete m_form;
}

void passWordKeyPad::keyButtonPressedSlot(QString id)
{
    m_code.append(id);
    showMasked();
}

void passWordKeyPad::clearButtonPressedSlot()
{
    // With nothing typed the display is left alone, so "Password" or "Error!" stays readable.
    if (m_code.isEmpty())
        return;
    m_code.chop(1);
    showMasked();
}

void passWordKeyPad::enterButtonPressedSlot()
{
    const ServiceCode *match = nullptr;
    if (!m_code.isEmpty()) {
        if (m_code == m_defaultCode) {
            match = &DefaultCode;
        } else {
            // The first match wins: a code here with the same digits as the default code is never
            // reached.
            for (const ServiceCode &code : ServiceCodes) {
                if (m_code == readCode(code)) {
                    match = &code;
                    break;
                }
            }
        }
    }
    if (!match) {
        m_form->KeypadDispTxt->setText(tr("Error!"));
        // The next digit starts a new attempt, and its asterisk replaces the error text.
        m_code.clear();
        return;
    }

    AppData *data = AppData::GetInstance();
    // Set before the signal goes out, so that a directly connected slot already finds the new
    // mode.
    data->setFactoryMode(match->mode);
    if (match->togglesMicGain)
        data->setIsShowMicGainSettings(!data->isShowMicGainSettings());
    emit passWordCorrectSig();
    closeButtonPressedSlot();
}

void passWordKeyPad::closeButtonPressedSlot()
{
    emit exit();
    hide();
}

void passWordKeyPad::showMasked()
{
    // Four typed digits give "****"; repaint() draws them at once instead of waiting for the event
    // loop.
    m_form->KeypadDispTxt->setText(QString(m_code.size(), MaskChar));
    m_form->KeypadDispTxt->repaint();
}
