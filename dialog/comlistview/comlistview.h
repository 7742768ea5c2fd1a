#ifndef COMLISTVIEW_H
#define COMLISTVIEW_H

#include "panekit_export.h"

#include <QMap>
#include <QModelIndex>
#include <QMutex>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

class QKeyEvent;
class QStandardItem;
class QStandardItemModel;
class QTimer;
class Ui_ComListViewForm;

// The per-stream volume list: one row per stream with its name, its volume
// and a slider 0..40. It handles the row and value keys itself, passes the
// others on as baseKeyEvent, asks for fresh streams every 600 ms and closes
// itself after 2800 ms without interaction. It sets no volume: each change
// leaves as valueChangeSig.
class PANEKIT_EXPORT ComListView : public QWidget
{
    Q_OBJECT

public:
    enum RoleComListView {
        RoleId = Qt::UserRole + 2,      // the stream name
        RoleMaximum = Qt::UserRole + 3, // always 40
        RoleValue = Qt::UserRole + 4,   // the current volume
    };
    Q_ENUM(RoleComListView)

    static constexpr int IdleMs = 2800;
    static constexpr int RefreshMs = 600;

    // The rectangle is not read: the list always stands at 200,130 400x220.
    ComListView(QRect rect, QWidget *parent, QMap<QString, int> &streams);
    ~ComListView() override;

    // New streams for the rows; an empty map changes nothing.
    void updateModel(QMap<QString, int> &streams);
    // A new row widget for every row, and the current row back.
    void refreshItemAll();
    QVariant getCurrentIndexRoleValue(RoleComListView role);
    void setMuteFlag(bool mute);

    void timeReset();
    void timeStop();
    void resetRefreshTimer();
    void stopRefreshTimer();

    void refreshItem();
    void refreshCurrentIndex(const QModelIndex &index, bool repaint);
    QModelIndex getNextPrevItemIndex(QModelIndex index, bool next);
    void itemValueChanged(QStandardItem *item, int value);
    void updateCurrentIndexModel(int value);
    // True when the list handled the key.
    bool keyDispatch(int key, bool pressed);
    void initModel(QMap<QString, int> &streams);
    void initListView();
    void initDelegate();

signals:
    void refreshAudioStreamType();
    void baseKeyEvent(int key, bool down);
    void setIndexPress(QModelIndex index);
    void valueChangeSig(QString id, int val);
    void exitListSig(bool isTimeoutFlag);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void timeOutSlot();
    void itemClicked(QModelIndex index);

private:
    // A new row widget for every row, or (replace false) for the rows
    // without one.
    void installRowWidgets(bool replace);
    // The value keys: one step down or up on the current row.
    void stepCurrentValue(int step);

    bool mMute = false;
    int mCurrentRow = 0;
    QTimer *mIdleTimer = nullptr;
    QTimer *mRefreshTimer = nullptr;
    Ui_ComListViewForm *mUi;
    QStandardItemModel *mModel = nullptr;
    QMutex mMutex;
};

#endif
