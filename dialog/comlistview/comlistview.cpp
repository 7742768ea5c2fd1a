#include "dialog/comlistview/comlistview.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "dialog/comlistview/comlistviewdelegate.h"
#include "dialog/comlistview/comlistviewitem.h"

#include "ui_comlistviewform.h"

#include <QKeyEvent>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTimer>

namespace {

const QRect ListGeometry(200, 130, 400, 220);
// ComListViewSlider::xposConvert2Volume scales touches with its own literal 40, so the two values
// have to change together.
constexpr int StreamMaximum = 40;
constexpr int FontPointSize = 28;

// Framework key codes the list handles.
constexpr int KeyMute = 0x110024F;
constexpr int KeyValueDown = 0x1100250;
constexpr int KeyValueUp = 0x1100251;
constexpr int KeyPrevItem = 0x1100227;
constexpr int KeyNextItem = 0x110022B;

} // namespace

ComListView::ComListView(QRect, QWidget *parent, QMap<QString, int> &streams)
    : QWidget(parent)
    , mUi(new Ui_ComListViewForm)
{
    mUi->setupUi(this);
    setGeometry(ListGeometry);

    // The order matters: initModel takes the row size from the geometry set above, initListView
    // needs the filled model, and initDelegate reads the current index that initListView sets.
    initModel(streams);
    initListView();
    initDelegate();

    mIdleTimer = new QTimer(this);
    mIdleTimer->setInterval(IdleMs);
    connect(mIdleTimer, SIGNAL(timeout()), this, SLOT(timeOutSlot()));
    mIdleTimer->start();
    mRefreshTimer = new QTimer(this);
    mRefreshTimer->setInterval(RefreshMs);
    connect(mRefreshTimer, SIGNAL(timeout()), this, SIGNAL(refreshAudioStreamType()));
    mRefreshTimer->start();

    // The controller refreshes the live list with the streams the
    // information module reports.
    if (BaseControl::baseCtrl)
        BaseControl::baseCtrl->mPrivate->mStreamList = this;

    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    show();
}

ComListView::~ComListView()
{
    mIdleTimer->stop();
    mRefreshTimer->stop();
    delete mIdleTimer;
    delete mRefreshTimer;
    // The view lets go of the model before the model is deleted. Deleting mUi frees only the form
    // object; the widgets it points to are children of this widget and go with it.
    mUi->listItemsView->setModel(nullptr);
    delete mModel;
    delete mUi;
}

void ComListView::initModel(QMap<QString, int> &streams)
{
    if (!mModel)
        mModel = new QStandardItemModel(this);
    if (streams.isEmpty())
        return;
    // Integer division: a 400 x 220 list gives rows of 400 x 73, so three rows take 219 pixels and
    // fit without scrolling.
    const QSize rowSize(width(), height() / 3);
    for (auto it = streams.cbegin(); it != streams.cend(); ++it) {
        auto *item = new QStandardItem;
        item->setData(it.key(), RoleId);
        item->setData(StreamMaximum, RoleMaximum);
        item->setData(it.value(), RoleValue);
        item->setData(rowSize, Qt::SizeHintRole);
        item->setEnabled(true);
        mModel->appendRow(item);
    }
}

void ComListView::initListView()
{
    QListView *view = mUi->listItemsView;
    QFont font = view->font();
    font.setPointSize(FontPointSize);
    view->setFont(font);
    view->setFixedSize(size());
    view->setStyleSheet(QStringLiteral("QListView{background-color:rgba(100,100,100,235);color:white;border:null;}"));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setModel(mModel);
    // The host may call it again: one connection, and rows that have their
    // widget keep it.
    connect(view, SIGNAL(clicked(QModelIndex)), this, SLOT(itemClicked(QModelIndex)), Qt::UniqueConnection);
    installRowWidgets(false);
    mCurrentRow = 0;
    view->setCurrentIndex(mModel->index(0, 0));
}

void ComListView::initDelegate()
{
    QListView *view = mUi->listItemsView;
    const QModelIndex current = view->currentIndex();
    // Called again, the delegate in place stays with its one connection.
    if (!qobject_cast<ComListViewDelegate *>(view->itemDelegateForColumn(0))) {
        auto *delegate = new ComListViewDelegate(this);
        view->setItemDelegateForColumn(0, delegate);
        connect(this, SIGNAL(setIndexPress(QModelIndex)), delegate, SLOT(setIndexPressSlot(QModelIndex)));
    }
    emit setIndexPress(current);
}

void ComListView::installRowWidgets(bool replace)
{
    QListView *view = mUi->listItemsView;
    for (int row = 0; row < mModel->rowCount(); ++row) {
        QStandardItem *item = mModel->item(row);
        if (!replace && view->indexWidget(item->index()))
            continue;
        view->setIndexWidget(item->index(), new ComListViewItem(this, item));
    }
}

void ComListView::updateModel(QMap<QString, int> &streams)
{
    if (streams.isEmpty())
        return;
    QMutexLocker lock(&mMutex);
    setUpdatesEnabled(false);
    // Clearing frees the QStandardItem objects that the old row widgets point to and drops the
    // view's current index. refreshItemAll then builds widgets for the new items and restores the
    // row from mCurrentRow, which is untouched here.
    mModel->clear();
    initModel(streams);
    setUpdatesEnabled(true);
}

void ComListView::refreshItemAll()
{
    QListView *view = mUi->listItemsView;
    installRowWidgets(true);
    // A row of -1 (left by an empty model) counts as lost, like one past the
    // end: otherwise the value keys would find no current row from then on.
    if (mCurrentRow >= 0 && mCurrentRow < mModel->rowCount()) {
        view->setCurrentIndex(mModel->index(mCurrentRow, 0));
    } else {
        const QModelIndex first = mModel->index(0, 0);
        emit setIndexPress(first);
        refreshCurrentIndex(first, false);
    }
    view->viewport()->repaint();
}

QVariant ComListView::getCurrentIndexRoleValue(RoleComListView role)
{
    const QModelIndex current = mUi->listItemsView->currentIndex();
    if (!current.isValid())
        return QVariant();
    return current.data(role);
}

void ComListView::setMuteFlag(bool mute)
{
    mMute = mute;
}

void ComListView::timeReset()
{
    mIdleTimer->start();
}

void ComListView::timeStop()
{
    if (mIdleTimer->isActive())
        mIdleTimer->stop();
}

void ComListView::resetRefreshTimer()
{
    mRefreshTimer->start();
}

void ComListView::stopRefreshTimer()
{
    if (mRefreshTimer->isActive())
        mRefreshTimer->stop();
}

void ComListView::refreshItem()
{
    QListView *view = mUi->listItemsView;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    // Moving the slider emits valueChanged, which runs itemValueChanged and so sends
    // valueChangeSig. If the slider already stands at this value, nothing is emitted.
    if (auto *row = qobject_cast<ComListViewItem *>(view->indexWidget(current)))
        row->refresh(current.data(RoleValue).toInt());
}

void ComListView::refreshCurrentIndex(const QModelIndex &index, bool repaint)
{
    // An invalid index stores -1 here, the case that refreshItemAll checks for.
    mCurrentRow = index.row();
    mUi->listItemsView->setCurrentIndex(index);
    if (repaint)
        mUi->listItemsView->viewport()->repaint();
}

QModelIndex ComListView::getNextPrevItemIndex(QModelIndex index, bool next)
{
    const int rows = mModel->rowCount();
    int position = -1;
    for (int row = 0; row < rows; ++row) {
        if (mModel->index(row, 0) == index) {
            position = row;
            break;
        }
    }
    // Also covers an empty model, so the modulo below never divides by zero.
    if (position < 0)
        return index;
    // Wraps at both ends. With 3 rows, next from row 2 is 3 % 3 = 0, and previous from row 0 is 2
    // % 3 = 2; adding rows first keeps the operand from going negative.
    const int target = next ? (position + 1) % rows : (position + rows - 1) % rows;
    return mModel->index(target, 0);
}

void ComListView::itemValueChanged(QStandardItem *item, int value)
{
    // A slider can be moved in a row that is not current. That row must become current first,
    // because updateCurrentIndexModel writes to the current row and not to the item passed here.
    if (item->row() != mUi->listItemsView->currentIndex().row()) {
        emit setIndexPress(item->index());
        refreshCurrentIndex(item->index(), true);
    }
    mMute = false;
    updateCurrentIndexModel(value);
    emit valueChangeSig(item->data(RoleId).toString(), value);
    timeReset();
}

void ComListView::updateCurrentIndexModel(int value)
{
    // QMutex is not recursive, so a caller must not hold mMutex when it comes here.
    // stepCurrentValue can therefore call refreshItem, which returns here through the slider, only
    // after its own update has released the lock.
    QMutexLocker lock(&mMutex);
    const QModelIndex current = mUi->listItemsView->currentIndex();
    if (!current.isValid())
        return;
    setUpdatesEnabled(false);
    mModel->setData(current, value, RoleValue);
    setUpdatesEnabled(true);
}

void ComListView::stepCurrentValue(int step)
{
    const QVariant current = getCurrentIndexRoleValue(RoleValue);
    if (!current.isValid())
        return;
    const int maximum = getCurrentIndexRoleValue(RoleMaximum).toInt();
    // Clamps to the row's range: a step up from 40 gives 41 and is cut back to 40. The slider then
    // does not move, so no valueChangeSig goes out.
    const int value = qBound(0, current.toInt() + step, maximum);
    updateCurrentIndexModel(value);
    refreshItem();
}

bool ComListView::keyDispatch(int key, bool pressed)
{
    switch (key) {
    case KeyMute:
        // The flag flips on the press alone, but both press and release are returned as unhandled
        // and so go on as baseKeyEvent.
        if (pressed)
            mMute = !mMute;
        return false;
    case KeyValueDown:
    case KeyValueUp:
        if (!pressed)
            return true;
        // While muted, the first press of a value key only clears the flag and is passed on as
        // baseKeyEvent, leaving the value as it was. The next press changes the value.
        if (mMute) {
            mMute = false;
            return false;
        }
        stepCurrentValue(key == KeyValueUp ? 1 : -1);
        timeReset();
        return true;
    case KeyPrevItem:
    case KeyNextItem:
        if (pressed) {
            itemClicked(getNextPrevItemIndex(mUi->listItemsView->currentIndex(), key == KeyNextItem));
            timeReset();
        }
        return true;
    default:
        return false;
    }
}

void ComListView::keyPressEvent(QKeyEvent *event)
{
    if (!keyDispatch(event->key(), true))
        emit baseKeyEvent(event->key(), true);
}

void ComListView::keyReleaseEvent(QKeyEvent *event)
{
    if (!keyDispatch(event->key(), false))
        emit baseKeyEvent(event->key(), false);
}

void ComListView::timeOutSlot()
{
    // Emitted while the list still exists, since deleteLater destroys it only once control is back
    // in the event loop.
    emit exitListSig(true);
    stopRefreshTimer();
    // Once only: a second tick before the deferred delete must not exit again.
    mIdleTimer->stop();
    deleteLater();
}

void ComListView::itemClicked(QModelIndex index)
{
    emit setIndexPress(index);
    refreshCurrentIndex(index, true);
    timeReset();
}
