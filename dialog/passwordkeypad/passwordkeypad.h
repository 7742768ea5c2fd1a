#ifndef PASSWORDKEYPAD_H
#define PASSWORDKEYPAD_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class Ui_passWordKeypadForm;

// Numeric keypad for the unit's service codes. A code that matches sets the
// factory mode in the data store, reports passWordCorrectSig() and closes;
// anything else shows "Error!". The codes are settings (group "panekit",
// keys serviceCodeDefault and serviceCode1 to serviceCode3) with the unit's
// codes as their defaults; none is ever logged or shown.
class PANEKIT_EXPORT passWordKeyPad : public QWidget
{
    Q_OBJECT

public:
    passWordKeyPad(QRect rect, QWidget *parent = nullptr);
    ~passWordKeyPad() override;

signals:
    void exit();
    void passWordCorrectSig();

public slots:
    void keyButtonPressedSlot(QString id);
    void clearButtonPressedSlot();
    void enterButtonPressedSlot();
    void closeButtonPressedSlot();

private:
    void showMasked();

    QString m_code;
    QString m_defaultCode;
    Ui_passWordKeypadForm *m_form;
};

#endif
