#ifndef KXVIDEOWIDGET_H
#define KXVIDEOWIDGET_H

#include "panekit_export.h"

#include <QString>
#include <QVariant>
#include <QWidget>

// A named, transparent area through which the video plane below the user
// interface shows; a tap on it is reported with the name.
class PANEKIT_EXPORT KXVideoWidget : public QWidget
{
    Q_OBJECT

public:
    KXVideoWidget(const QString &name, QWidget *parent = nullptr);
    ~KXVideoWidget() override;

signals:
    void videoWidgetClick(QString name, QVariant var);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};

#endif
