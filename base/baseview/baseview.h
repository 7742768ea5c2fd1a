#ifndef BASEVIEW_H
#define BASEVIEW_H

#include "panekit_export.h"

#include <QString>
#include <QWidget>

class BaseControl;

// Base of the unit's full-screen system views. Keys, framework events and
// native events that reach the view go to the controller, so a view that
// shows itself never swallows the controller's events.
class PANEKIT_EXPORT BaseView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseView(QString name, QWidget *parent = nullptr);
    ~BaseView() override;

protected:
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    QString mName;
    BaseControl *mController;
};

#endif
