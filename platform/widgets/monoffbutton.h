#ifndef MONOFFBUTTON_H
#define MONOFFBUTTON_H

#include "record/standinonly.h"

#include "widgets/kxtouchwidget.h"

// On/off switch with a string id. A tap by the user flips it and reports
// onoffStatusChanged(id, new status); setOnoffStatus reports nothing.
class MOnOffButton : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString btnID READ btnID WRITE setBtnID)
    Q_PROPERTY(bool onoffStatus READ onoffStatus WRITE setOnoffStatus)

public:
    explicit MOnOffButton(QWidget *parent = nullptr);

    void setBtnID(const QString &id) { m_id = id; }
    PK_STANDIN_ONLY QString btnID() const { return m_id; }
    void setOnoffStatus(bool on);
    PK_STANDIN_ONLY bool onoffStatus() const { return m_on; }

signals:
    void onoffStatusChanged(QString id, bool status);

protected:
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    bool m_on = false;
};

#endif
