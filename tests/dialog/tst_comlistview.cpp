// The stream volume list: its rows, the touch-to-value rule, the row and
// value keys, its two timers and the controller's refresh.

#include "pktest.h"
#include "textfit.h"

#include "tests/base/connectionprobe.h"
#include "tests/dialog/formcheck.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "dialog/comlistview/comlistview.h"
#include "dialog/comlistview/comlistviewdelegate.h"
#include "dialog/comlistview/comlistviewitem.h"
#include "dialog/comlistview/comlistviewslider.h"

#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>

using Streams = QMap<QString, int>;
using Changes = QVector<QPair<QString, int>>;

namespace {

// The list handles these five codes itself. Mute is the exception: its press and release are also
// passed on through baseKeyEvent, and it changes what the next value key does. 0x1100210, used in
// keys_data, is none of the five and is only passed on.
constexpr int KeyMute = 0x110024F;
constexpr int KeyDown = 0x1100250;
constexpr int KeyUp = 0x1100251;
constexpr int KeyPrev = 0x1100227;
constexpr int KeyNext = 0x110022B;

} // namespace

// Each test builds a list with make(), drives it with key(), mouse events on a row's slider or a
// fired timer, and then compares the view, its model and the delegate with what the recorded
// signals say. Qt Test runs init() and cleanup() around each test function and each data row, so
// no list or recorded signal carries over from one row to the next.
class tst_ComListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form_data();
    void form();
    void rows();
    void touchToValue_data();
    void touchToValue();
    void keys_data();
    void keys();
    void wrapAround_data();
    void wrapAround();
    void sliderOfAnotherRowBecomesCurrent();
    void heldSliderOutlivesTheIdleTime();
    void idleTimeout();
    void refreshAfterShrinking();
    void refreshAfterAnEmptyModel();
    void controllerRefreshesTheLiveList();
    void exitOfAnotherListKeepsTheLiveOne();
    void setUpAgain();
    void textsFit_data();
    void textsFit();

private:
    ComListView *make(Streams streams);
    // Looked up again on each call, so it follows whichever list m_list holds. The list must still
    // exist: after an idle timeout m_list is null and none of these helpers may be called.
    QListView *view() const { return m_list->findChild<QListView *>(QStringLiteral("listItemsView")); }
    int currentRow() const { return view()->currentIndex().row(); }
    ComListViewItem *rowWidget(int row) const
    {
        // The row's controls are an index widget laid over the model row. A row that has none
        // gives null here, and slider() needs a row that has one.
        return qobject_cast<ComListViewItem *>(view()->indexWidget(view()->model()->index(row, 0)));
    }
    ComListViewSlider *slider(int row) const { return rowWidget(row)->findChild<ComListViewSlider *>(); }
    QTimer *timer(int interval) const;
    void key(int code, bool press = true);

    QWidget m_parent;
    // The list can delete itself when its idle time ends. The QPointer then turns null, so the
    // delete in cleanup() does nothing instead of deleting the list twice.
    QPointer<ComListView> m_list;
    Changes m_changes;
    // Keys the list handed on: the key code, and true for a press or false for a release.
    QVector<QPair<int, bool>> m_passed;
};

void tst_ComListView::initTestCase()
{
    m_parent.resize(1024, 600);
    // The controller exists before the first list is made. Tests later find a new list in its
    // mStreamList without having connected anything themselves.
    BaseControl::getInstance();
}

void tst_ComListView::init()
{
    pk::resetWorld();
    m_changes.clear();
    m_passed.clear();
    m_parent.show();
}

void tst_ComListView::cleanup()
{
    // The list goes before the two checks, so a widget or timer that still hangs on it is not
    // counted as left over.
    delete m_list;
    m_parent.hide();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

// The 10x10 rectangle does not become the list's geometry: rows() finds 400x220 at 200,130. The
// recorders are connected after construction, so m_changes and m_passed hold only what is emitted
// from then on.
ComListView *tst_ComListView::make(Streams streams)
{
    m_list = new ComListView(QRect(0, 0, 10, 10), &m_parent, streams);
    connect(m_list, &ComListView::valueChangeSig, this,
            [this](const QString &id, int val) { m_changes.append({id, val}); });
    connect(m_list, &ComListView::baseKeyEvent, this, [this](int code, bool down) { m_passed.append({code, down}); });
    return m_list;
}

// The timers are told apart by interval alone, so IdleMs and RefreshMs must stay different, and no
// other timer below the list may use either value. Null means that no timer matches.
QTimer *tst_ComListView::timer(int interval) const
{
    for (QTimer *t : m_list->findChildren<QTimer *>()) {
        if (t->interval() == interval)
            return t;
    }
    return nullptr;
}

// The event is sent straight to the list, so no keyboard focus is needed, and sendEvent returns
// only after it has been handled. Callers can compare results on the next line.
void tst_ComListView::key(int code, bool press)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(m_list, &event);
}

void tst_ComListView::form_data()
{
    // The cells of a row are object name, class, parent's object name, expected properties and
    // expected layout, in that order. An empty last cell is used for a widget with no layout to
    // compare.
    formcheck::addFormColumns();
    QTest::newRow("the form") << "ComListViewForm" << "ComListView" << "m_parent" << QVariantMap()
                              << "H(0;0,0,0,0)[background]";
    QTest::newRow("background") << "background" << "KxMaskBackground" << "ComListViewForm"
                                << QVariantMap{{"painterColor", QColor(0, 0, 0, 0)}}
                                << "V(0;0,0,0,0)[20x4 Min/E, listItemsView, 20x3 Min/E]";
    QTest::newRow("listItemsView") << "listItemsView" << "QListView" << "background"
                                   << QVariantMap{{"focusPolicy", int(Qt::NoFocus)},
                                                  {"editTriggers", int(QAbstractItemView::NoEditTriggers)},
                                                  {"pointSize", 28},
                                                  {"verticalScrollMode", int(QAbstractItemView::ScrollPerPixel)},
                                                  {"horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff)},
                                                  {"verticalScrollBarPolicy", int(Qt::ScrollBarAsNeeded)}}
                                   << "";
}

void tst_ComListView::form()
{
    // The parent needs a name because the row for the form expects "m_parent" as the name of the
    // list's parent.
    m_parent.setObjectName(QStringLiteral("m_parent"));
    make({{"media", 20}});
    QCOMPARE(m_list->objectName(), QStringLiteral("ComListViewForm"));
    QCOMPARE(m_list->windowTitle(), QStringLiteral("Form"));
    const QString diff = formcheck::compareRow(m_list);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_ComListView::rows()
{
    // The streams are given with phone first, yet media becomes row 0: a QMap iterates in key
    // order, so row numbers follow the sorted ids and not the order of insertion. Tests that
    // address rows by number rely on this.
    make({{"phone", 5}, {"media", 20}});
    QCOMPARE(m_list->geometry(), QRect(200, 130, 400, 220));
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(view()->size(), QSize(400, 220));
    QCOMPARE(view()->focusPolicy(), Qt::NoFocus);

    QAbstractItemModel *model = view()->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data(ComListView::RoleId).toString(), QStringLiteral("media"));
    QCOMPARE(model->index(1, 0).data(ComListView::RoleId).toString(), QStringLiteral("phone"));
    QCOMPARE(model->index(1, 0).data(ComListView::RoleValue).toInt(), 5);
    QCOMPARE(model->index(1, 0).data(ComListView::RoleMaximum).toInt(), 40);
    QCOMPARE(model->index(0, 0).data(Qt::SizeHintRole).toSize(), QSize(400, 73));
    // The numbers are pinned because code may use them without the enum. Qt::UserRole is 256, so
    // RoleId is UserRole + 2 and RoleValue is UserRole + 4.
    QCOMPARE(int(ComListView::RoleId), 258);
    QCOMPARE(int(ComListView::RoleValue), 260);

    QCOMPARE(currentRow(), 0);
    QCOMPARE(m_list->getCurrentIndexRoleValue(ComListView::RoleValue).toInt(), 20);
    // The delegate keeps its own pressed index for the highlight. It has to name the same row as
    // the view's current index, which is why the tests that move the current row compare both.
    auto *delegate = qobject_cast<ComListViewDelegate *>(view()->itemDelegateForColumn(0));
    QVERIFY(delegate);
    QCOMPARE(delegate->pressedIndex().row(), 0);

    const QList<QLabel *> labels = rowWidget(1)->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(slider(1)->value(), 5);
    QCOMPARE(slider(1)->maximum(), 40);
    QCOMPARE(slider(1)->size(), QSize(192, 40));
    // Without tracking, QAbstractSlider holds back valueChanged while the handle is dragged and
    // emits it on release.
    QVERIFY(!slider(1)->hasTracking());
    QVERIFY(timer(ComListView::IdleMs)->isActive());
    QVERIFY(timer(ComListView::RefreshMs)->isActive());

    // The refresh timer asks for fresh streams.
    QSignalSpy refresh(m_list, SIGNAL(refreshAudioStreamType()));
    // A string-based spy on a misspelt signal would only ever count 0. The validity check turns
    // that into a failure, which matters most where a test expects no emission.
    QVERIFY(refresh.isValid());
    QVERIFY(pk::fireTimer(timer(ComListView::RefreshMs)));
    QCOMPARE(refresh.size(), 1);
}

void tst_ComListView::touchToValue_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("value");

    // The slider is 192 wide with a maximum of 40, so value = x * 40 / 192, rounded and then kept
    // within 0 to 40. 12 gives 2.5 and becomes 3, 36 gives 7.5 and becomes 8; 200 would give about
    // 42 and is cut to 40, -10 would fall below 0 and is raised to 0.
    QTest::newRow("12: 2.5 away from zero") << 12 << 3;
    QTest::newRow("36") << 36 << 8;
    QTest::newRow("192: the end") << 192 << 40;
    QTest::newRow("200: past the end") << 200 << 40;
    QTest::newRow("-10: before the start") << -10 << 0;
}

void tst_ComListView::touchToValue()
{
    QFETCH(int, x);
    QFETCH(int, value);

    // The start value 20 is not among the expected values, so each row's press is a real change. A
    // row expecting 20 would fail, since setting a slider to the value it has emits nothing.
    make({{"media", 20}});
    QTest::mousePress(slider(0), Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    QCOMPARE(slider(0)->value(), value);
    QTest::mouseRelease(slider(0), Qt::LeftButton, Qt::NoModifier, QPoint(x, 20));
    // The press alone sets the value; the release at the same place must not send it a second
    // time. The model and the row's second label have to follow the same change.
    QCOMPARE(m_changes, Changes({{"media", value}}));
    QCOMPARE(view()->model()->index(0, 0).data(ComListView::RoleValue).toInt(), value);
    QCOMPARE(rowWidget(0)->findChildren<QLabel *>().at(1)->text(), QString::number(value));
}

void tst_ComListView::keys_data()
{
    QTest::addColumn<int>("start");                 // the media row's volume
    QTest::addColumn<QList<int>>("sequence");       // key codes; a negative code is its release
    QTest::addColumn<QVector<int>>("changes");      // media values sent
    QTest::addColumn<QVector<int>>("passed");       // keys passed on, a release as its negative
    QTest::addColumn<int>("row");

    using V = QVector<int>;
    QTest::newRow("value up") << 20 << QList<int>{KeyUp} << V{21} << V{} << 0;
    QTest::newRow("value down") << 20 << QList<int>{KeyDown, -KeyDown} << V{19} << V{} << 0;
    // At either end the key is used up: no change is sent and the key is not passed on.
    QTest::newRow("value up at 40") << 40 << QList<int>{KeyUp} << V{} << V{} << 0;
    QTest::newRow("value down at 0") << 0 << QList<int>{KeyDown} << V{} << V{} << 0;
    // After a mute, the first value key is passed on instead of changing the volume; the second
    // one works again, so two presses from 20 end at 21 and not 22.
    QTest::newRow("mute, then value up twice")
        << 20 << QList<int>{KeyMute, KeyUp, KeyUp} << V{21} << V{KeyMute, KeyUp} << 0;
    // A second mute cancels the first, so the value key that follows acts at once: 20 becomes 21,
    // and only the mute events are passed on.
    QTest::newRow("mute twice, then value up")
        << 20 << QList<int>{KeyMute, -KeyMute, KeyMute, KeyUp} << V{21} << V{KeyMute, -KeyMute, KeyMute} << 0;
    // Next makes the phone row current, so the value key raises phone and the media column stays
    // empty. The releases of next and of the value keys are not passed on either.
    QTest::newRow("next, then value up: the phone row")
        << 20 << QList<int>{KeyNext, -KeyNext, KeyUp} << V{} << V{} << 1;
    QTest::newRow("other keys pass on") << 20 << QList<int>{0x1100210, -0x1100210} << V{} << V{0x1100210, -0x1100210}
                                        << 0;
}

void tst_ComListView::keys()
{
    QFETCH(int, start);
    QFETCH(QList<int>, sequence);
    QFETCH(QVector<int>, changes);
    QFETCH(QVector<int>, passed);
    QFETCH(int, row);

    make({{"media", start}, {"phone", 5}});
    // The sign carries the direction: a positive code is sent as a press, a negative one as the
    // release of its absolute value. The passed keys are folded back into the same form below for
    // the comparison.
    for (int code : sequence)
        key(qAbs(code), code > 0);

    QVector<int> media;
    for (const auto &change : qAsConst(m_changes)) {
        // Only media is compared. In the row that moves to phone, a change is recorded for phone
        // and is left out here.
        if (change.first == QLatin1String("media"))
            media << change.second;
    }
    QCOMPARE(media, changes);
    QVector<int> keys;
    for (const auto &k : qAsConst(m_passed))
        keys << (k.second ? k.first : -k.first);
    QCOMPARE(keys, passed);
    QCOMPARE(currentRow(), row);
}

void tst_ComListView::wrapAround_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("previous on the first of three") << 3 << KeyPrev << 0 << 2;
    QTest::newRow("next on the last of three") << 3 << KeyNext << 2 << 0;
    QTest::newRow("next in the middle") << 3 << KeyNext << 1 << 2;
    QTest::newRow("previous with one row") << 1 << KeyPrev << 0 << 0;
    QTest::newRow("next with one row") << 1 << KeyNext << 0 << 0;
    // With no rows there is no current index, and its row() is -1 both before and after the key.
    QTest::newRow("next on an empty list") << 0 << KeyNext << -1 << -1;
}

void tst_ComListView::wrapAround()
{
    QFETCH(int, rows);
    QFETCH(int, keyCode);
    QFETCH(int, from);
    QFETCH(int, to);

    Streams streams;
    // The names are in alphabetical order, so names[i] is also row i of the sorted map.
    const char *names[] = {"media", "other", "phone"};
    for (int i = 0; i < rows; ++i)
        streams.insert(QLatin1String(names[i]), 10);
    make(streams);
    // Row 0 is already current after construction, and -1 stands for the empty list, so only a
    // later row has to be selected. The comparison that follows confirms the starting point in all
    // three cases.
    if (from > 0)
        view()->setCurrentIndex(view()->model()->index(from, 0));
    QCOMPARE(currentRow(), from);

    key(keyCode);
    QCOMPARE(currentRow(), to);
    auto *delegate = qobject_cast<ComListViewDelegate *>(view()->itemDelegateForColumn(0));
    QCOMPARE(delegate->pressedIndex().row(), to);

    // A tap on a row's own area makes it current and highlighted.
    if (rows > 1) {
        // The signal is emitted directly in place of a real tap. The key has left row 2 or row 0
        // current by now, so moving to row 1 is a change in each of these data rows.
        emit view()->clicked(view()->model()->index(1, 0));
        QCOMPARE(currentRow(), 1);
        QCOMPARE(delegate->pressedIndex().row(), 1);
    }
}

void tst_ComListView::sliderOfAnotherRowBecomesCurrent()
{
    make({{"media", 20}, {"phone", 5}});
    // -2 can't come from currentRow(), which gives -1 when nothing is current, so a signal that
    // never arrives shows up as a failure of its own.
    int rowAtSignal = -2;
    connect(m_list, &ComListView::valueChangeSig, this, [this, &rowAtSignal] { rowAtSignal = currentRow(); });

    QTest::mousePress(slider(1), Qt::LeftButton, Qt::NoModifier, QPoint(96, 20));

    // The row has to become current before the value is sent, so that a receiver asking the list
    // for its current row gets the one being changed. x = 96 is half of 192, hence the value 20.
    QCOMPARE(rowAtSignal, 1);
    QCOMPARE(m_changes, Changes({{"phone", 20}}));
    auto *delegate = qobject_cast<ComListViewDelegate *>(view()->itemDelegateForColumn(0));
    QCOMPARE(delegate->pressedIndex().row(), 1);
    QTest::mouseRelease(slider(1), Qt::LeftButton, Qt::NoModifier, QPoint(96, 20));
}

void tst_ComListView::heldSliderOutlivesTheIdleTime()
{
    make({{"media", 20}});
    QTest::mousePress(slider(0), Qt::LeftButton, Qt::NoModifier, QPoint(48, 20));
    // While the slider is held, both timers stand still: the list can't close under the finger,
    // and no refresh is asked for that could overwrite the value being set. The release starts
    // both again.
    QVERIFY(!timer(ComListView::IdleMs)->isActive());
    QVERIFY(!timer(ComListView::RefreshMs)->isActive());

    QTest::mouseMove(slider(0), QPoint(96, 20));
    QTest::mouseRelease(slider(0), Qt::LeftButton, Qt::NoModifier, QPoint(96, 20));
    QVERIFY(timer(ComListView::IdleMs)->isActive());
    QVERIFY(timer(ComListView::RefreshMs)->isActive());
    QVERIFY(m_list);
}

void tst_ComListView::idleTimeout()
{
    make({{"media", 20}});
    QSignalSpy exits(m_list, SIGNAL(exitListSig(bool)));
    QSignalSpy refresh(m_list, SIGNAL(refreshAudioStreamType()));
    QVERIFY(exits.isValid());
    QVERIFY(refresh.isValid());

    QVERIFY(pk::fireTimer(timer(ComListView::IdleMs)));
    QCOMPARE(exits.size(), 1);
    QCOMPARE(exits.first().first().toBool(), true);
    // Both timers must be stopped at once, because the list lives on until its deferred deletion
    // is processed and could otherwise emit again in between.
    QVERIFY(!timer(ComListView::RefreshMs)->isActive());
    QVERIFY(!timer(ComListView::IdleMs)->isActive());

    // No event loop runs here, so the deferred deletion is carried out by hand. The spies keep
    // their counts after the list is gone, which lets the lines below show that destruction emits
    // no second exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_list);
    QCOMPARE(exits.size(), 1);
    QCOMPARE(refresh.size(), 0);
}

void tst_ComListView::refreshAfterShrinking()
{
    make({{"media", 20}, {"other", 5}, {"phone", 5}});
    // Previous on row 0 wraps to row 2, the row that the shorter map then removes. The current row
    // and the highlight must both come back to row 0 instead of pointing past the end.
    key(KeyPrev);
    QCOMPARE(currentRow(), 2);

    Streams fewer{{"media", 30}};
    m_list->updateModel(fewer);
    m_list->refreshItemAll();

    QCOMPARE(currentRow(), 0);
    QCOMPARE(slider(0)->value(), 30);
    auto *delegate = qobject_cast<ComListViewDelegate *>(view()->itemDelegateForColumn(0));
    QCOMPARE(delegate->pressedIndex().row(), 0);

    // An empty map keeps the rows.
    Streams none;
    m_list->updateModel(none);
    QCOMPARE(view()->model()->rowCount(), 1);
}

void tst_ComListView::refreshAfterAnEmptyModel()
{
    make({});
    // Without a current index, both the refresh and a value key have to do nothing.
    QVERIFY(!view()->currentIndex().isValid());
    m_list->refreshItemAll();
    key(KeyUp);
    QVERIFY(m_changes.isEmpty());

    // The first streams after an empty list bring the value keys back.
    Streams streams{{"media", 20}};
    m_list->updateModel(streams);
    m_list->refreshItemAll();
    QCOMPARE(currentRow(), 0);
    key(KeyUp);
    QCOMPARE(m_changes, Changes({{"media", 21}}));
}

void tst_ComListView::controllerRefreshesTheLiveList()
{
    make({{"media", 20}});
    BaseControl *bc = BaseControl::getInstance();
    // No connection is made in this test: the list is already known to the controller once it is
    // constructed.
    QCOMPARE(bc->mPrivate->mStreamList.data(), m_list.data());

    emit InfoModuleStandin::infoModule()->refreshStreamTypeVolumes({{"media", 12}, {"phone", 9}});
    QCOMPARE(view()->model()->rowCount(), 2);
    QCOMPARE(slider(1)->value(), 9);
    QCOMPARE(slider(0)->value(), 12);

    // Released by the exit: later refreshes are dropped.
    bc->exitListSlot(false);
    QVERIFY(!bc->mPrivate->mStreamList);
    emit InfoModuleStandin::infoModule()->refreshStreamTypeVolumes({{"media", 3}});
    QCOMPARE(view()->model()->rowCount(), 2);
}

// The host connects every list's exit: an older list timing out must not
// make the controller forget the live one.
void tst_ComListView::exitOfAnotherListKeepsTheLiveOne()
{
    BaseControl *bc = BaseControl::getInstance();
    Streams streams{{"media", 20}};
    // Creation order matters: the older list is made first, so the one from make() replaces it in
    // the controller.
    QPointer<ComListView> older = new ComListView(QRect(), &m_parent, streams);
    make(streams);
    for (ComListView *list : {older.data(), m_list.data()})
        QVERIFY(connect(list, SIGNAL(exitListSig(bool)), bc, SLOT(exitListSlot(bool))));
    QCOMPARE(bc->mPrivate->mStreamList.data(), m_list.data());

    // timer() searches m_list only, so the older list's idle timer has to be looked up here.
    QTimer *olderIdle = nullptr;
    for (QTimer *t : older->findChildren<QTimer *>()) {
        if (t->interval() == ComListView::IdleMs)
            olderIdle = t;
    }
    QVERIFY(pk::fireTimer(olderIdle));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!older);
    QCOMPARE(bc->mPrivate->mStreamList.data(), m_list.data());
    // Growing from one row to two shows that the live list is still being refreshed after the
    // older one is gone.
    emit InfoModuleStandin::infoModule()->refreshStreamTypeVolumes({{"media", 12}, {"phone", 9}});
    QCOMPARE(view()->model()->rowCount(), 2);

    // The live list's own exit lets it go.
    QVERIFY(pk::fireTimer(timer(ComListView::IdleMs)));
    QVERIFY(!bc->mPrivate->mStreamList);
}

// initListView and initDelegate are the host's too: a second call builds
// no second delegate or row widget and adds no second connection.
void tst_ComListView::setUpAgain()
{
    make({{"media", 20}, {"phone", 5}});
    ComListViewItem *row0 = rowWidget(0);
    QAbstractItemDelegate *delegate = view()->itemDelegateForColumn(0);
    QSignalSpy pressed(m_list.data(), SIGNAL(setIndexPress(QModelIndex)));
    QVERIFY(pressed.isValid());
    // The count is taken before the repeated setup. A duplicate connection would raise it, even if
    // its effect on the current row could not be seen.
    const int receivers = probe::receivers(m_list, "setIndexPress(QModelIndex)");
    m_list->initListView();
    m_list->initDelegate();
    QCOMPARE(rowWidget(0), row0);
    QCOMPARE(m_list->findChildren<ComListViewItem *>().size(), 2);
    QCOMPARE(view()->itemDelegateForColumn(0), delegate);
    QCOMPARE(m_list->findChildren<ComListViewDelegate *>().size(), 1);
    QCOMPARE(probe::receivers(m_list, "setIndexPress(QModelIndex)"), receivers);

    // One tap, one step: the row is pressed once.
    pressed.clear();
    emit view()->clicked(view()->model()->index(1, 0));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(currentRow(), 1);
}

void tst_ComListView::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

void tst_ComListView::textsFit()
{
    QFETCH(QSize, screen);
    // The screen size is set before the list is built, so the list is laid out for that screen.
    // The parent is a UIManager layer here instead of m_parent, which is why make() is not used.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    kxappframework::UIManager::screenWindow()->show();
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    Streams streams{{"media", 40}, {"phone", 5}, {"voice", 18}, {"other", 40}, {"ringtone", 0}};
    m_list = new ComListView(QRect(), layer, streams);
    PK_VERIFY_TEXTS_FIT(m_list);
    // A value written later fits as well.
    for (int row = 0; row < 5; ++row)
        rowWidget(row)->refreshSliderLabel(40);
    PK_VERIFY_TEXTS_FIT(m_list);
    // The list is deleted while its layer is still there; cleanup() then finds m_list null.
    delete m_list;
    kxappframework::UIManager::screenWindow()->hide();
}

PK_TEST_MAIN(tst_ComListView)
#include "tst_comlistview.moc"
