#ifndef COMTITLE_H
#define COMTITLE_H

#include "panekit_export.h"

#include <QHBoxLayout>
#include <QString>

class KxHorStrButton;
class QLabel;
class QSpacerItem;
class QWidget;

// A title row for full-screen views: "Return" at the left, the white title,
// a spacer at the right. A parentless layout: its owner places it with
// setGeometry and deletes it; the button and the label belong to the widget.
class PANEKIT_EXPORT ComTitle : public QHBoxLayout
{
    Q_OBJECT

public:
    ComTitle(QWidget *parent, QString title);
    ~ComTitle() override;

    void setTitle(QString title);

    // The row's owner connects the button's clicked(QString).
    KxHorStrButton *returnButton() const { return m_returnBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }

private:
    KxHorStrButton *m_returnBtn;
    QLabel *m_titleLabel;
    QSpacerItem *m_spacer;
};

#endif
