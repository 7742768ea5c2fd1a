/*
 * Checks the application framework as the tests see it: the MCU link, module lookup and events,
 * timed notices, the layered screen with its rectangles, and the entrance list. A test usually
 * acts through a singleton or a Qt event and then reads the result back from standin::Record,
 * which keeps the call's name, arguments and bytes under a group such as "mcu" or "module". Sent
 * events are handled at once, while posted ones wait until the test dispatches them. Since the
 * singletons keep state between tests, init resets the world, and the last test checks what that
 * reset restores.
 */
#include "pktest.h"

#include "appframework/entranceinfo.h"
#include "appframework/eventprivatedata.h"
#include "appframework/eventtypes.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/moduleobject.h"
#include "appframework/notifyeventinfo.h"
#include "appframework/notifymanager.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"

#include "record/standinrecord.h"

#include <QTimer>

using namespace kxappframework;

namespace {

// Lets a table row say which pointer to pass, since the table carries plain ints; the test turns
// NullBuffer into nullptr.
enum Buffer { NullBuffer, RealBuffer };

// Turns a member name from the test table into the real call and returns the link's verdict. The
// leading ids 0xEB and 0x20 are fixed here, so rows give only buffer and length. A name that
// matches no branch goes to SendData, so a misspelt row would exercise that call instead.
bool sendBuffer(const QString &member, const unsigned char *data, int len)
{
    MainAppProtocolComm *link = MainAppProtocolComm::GetInstance();
    if (member == QLatin1String("SendLongDataToMcu"))
        return link->SendLongDataToMcu(0xEB, data, len);
    if (member == QLatin1String("SendLongDataToCAN"))
        return link->SendLongDataToCAN(0x20, data, len);
    if (member == QLatin1String("SendMediaPlayInfoToMcu"))
        return link->SendMediaPlayInfoToMcu(data, len);
    return link->SendData(data, len);
}

} // namespace

class TestAppFramework : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void mcuLinkRecordsACopyOfTheBytes()
    {
        unsigned char frame[6] = {0x05, 0x03, 0x41, 0x00, 0x44, 0x30};
        QVERIFY(MainAppProtocolComm::GetInstance()->SendLongDataToMcu(0xEB, frame, 6));
        // Changes the caller's buffer after the call. The record must still show 41 as its third
        // byte, which proves that it holds a copy and not the pointer.
        frame[2] = 0x00;
        const QVector<standin::Call> calls = standin::Record::of("mcu", "SendLongDataToMcu");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args, (QVariantList{0xEBu, 6}));
        QCOMPARE(calls.first().bytes, QByteArray::fromHex("050341004430"));
    }

    void mcuLinkTakesBadBuffersWithoutCrashing_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("len");
        QTest::newRow("long data, null pointer") << "SendLongDataToMcu" << int(NullBuffer) << 8;
        QTest::newRow("long data, zero length") << "SendLongDataToMcu" << int(RealBuffer) << 0;
        // The length is signed, so a negative value can reach the link and has to be refused like
        // zero.
        QTest::newRow("CAN data, negative length") << "SendLongDataToCAN" << int(RealBuffer) << -1;
        QTest::newRow("media info, null pointer") << "SendMediaPlayInfoToMcu" << int(NullBuffer) << 4;
        QTest::newRow("raw data, null pointer") << "SendData" << int(NullBuffer) << 264;
    }

    void mcuLinkTakesBadBuffersWithoutCrashing()
    {
        QFETCH(QString, member);
        QFETCH(int, buffer);
        QFETCH(int, len);
        const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // A refused call returns false but is still recorded, with the length exactly as given,
        // for instance -1 or 264, and without bytes. Nothing may be read through the null pointer,
        // whatever length comes with it.
        QVERIFY(!sendBuffer(member, buffer == NullBuffer ? nullptr : bytes, len));
        const QVector<standin::Call> calls = standin::Record::of("mcu", member);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args.last(), QVariant(len));
        QVERIFY(calls.first().bytes.isEmpty());
    }

    void mcuLinkSetTimeReadsThroughThePointer()
    {
        // The null call is refused yet leaves a record without arguments, which is why two calls
        // are counted below: the first empty, the last with the seconds read through the pointer.
        QVERIFY(!MainAppProtocolComm::GetInstance()->setTime(nullptr));
        long long seconds = 1700000000;
        QVERIFY(MainAppProtocolComm::GetInstance()->setTime(&seconds));
        const QVector<standin::Call> calls = standin::Record::of("mcu", "setTime");
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.first().args.isEmpty());
        QCOMPARE(calls.last().args, (QVariantList{qint64(1700000000)}));
    }

    // Follows a module through its life in the manager. addModule builds one whose object is a
    // ModuleObject bearing the same name, while registerModule takes a module made by the caller,
    // here one without an object. An unknown name gives a null pointer rather than a new module.
    void moduleLookup()
    {
        ModuleManager *manager = ModuleManager::self();
        QVERIFY(manager->getModule("nosuchmodule").isNull());

        const QSharedPointer<Module> carplay = manager->addModule("carplay");
        QCOMPARE(manager->getModule("carplay"), carplay);
        auto *object = qobject_cast<ModuleObject *>(carplay->getModuleObj());
        QVERIFY(object);
        QCOMPARE(object->moduleName(), QString("carplay"));
        QVERIFY(manager->moduleNames().contains("carplay"));

        // With deleteLater as the deleter, dropping the last reference only schedules the
        // deletion, so the module goes when deferred deletes are next handled.
        manager->registerModule(QSharedPointer<Module>(new Module("mcm", nullptr), &QObject::deleteLater));
        QVERIFY(manager->getModule("mcm"));
        QVERIFY(!manager->getModule("mcm")->getModuleObj());

        manager->removeModule("carplay");
        // The local pointer carplay still holds a reference, so this shows that the manager has
        // dropped its entry, not that the module is destroyed.
        QVERIFY(manager->getModule("carplay").isNull());

        manager->onPowerOff();
        QCOMPARE(standin::Record::count("module", "onPowerOff"), 1);
    }

    void sentEventGetsTheAnswerSetForItsTypeAndIndex_data()
    {
        QTest::addColumn<int>("answerType");
        QTest::addColumn<int>("answerIndex");
        QTest::addColumn<int>("expected");
        // The event sent has type UserType and index 7. Both must match a prepared answer for
        // getRetVal to become 1; if either differs it stays at -1.
        QTest::newRow("answer for the type and index") << int(UserType) << 7 << 1;
        QTest::newRow("no answer keeps -1") << -1 << -1 << -1;
        QTest::newRow("answer for another index") << int(UserType) << 6 << -1;
        QTest::newRow("answer for another type") << int(CBKType) << 7 << -1;
    }

    void sentEventGetsTheAnswerSetForItsTypeAndIndex()
    {
        QFETCH(int, answerType);
        QFETCH(int, answerIndex);
        QFETCH(int, expected);
        const QSharedPointer<Module> module = ModuleManager::self()->addModule("carplay");
        auto *object = static_cast<ModuleObject *>(module->getModuleObj());
        // The row with -1 sets no answer at all, which covers an object that was never prepared.
        if (answerType >= 0)
            object->setAnswer(QEvent::Type(answerType), answerIndex, 1);

        SysEvent event(UserType, 7, QVariant(true), -1, QSharedPointer<EventPrivateData>());
        // sendEvent runs the handler before it returns and does not take ownership, so the event
        // can live on the stack and its return value can be read right after.
        QCoreApplication::sendEvent(object, &event);
        QCOMPARE(event.getRetVal(), expected);
        // The recorded arguments are module name, type name, index and value, then two entries
        // from the private data. With a null private pointer these are an empty string and an
        // invalid variant; the next test puts 30 in the last place.
        QCOMPARE(standin::Record::of("module", "event").last().args,
                 (QVariantList{"carplay", "UserType", 7, true, QString(), QVariant()}));
    }

    void postedEventIsRecordedWhenDelivered()
    {
        const QSharedPointer<Module> module = ModuleManager::self()->addModule("setupmodule");
        QSharedPointer<EventPrivateData> priv(new EventPrivateData(QString(), 30));
        // postEvent takes ownership and deletes the event after delivery, so it must come from the
        // heap and its return value can't be read later. The record is the way to see what
        // arrived.
        QCoreApplication::postEvent(module->getModuleObj(), new SysEvent(UserType, 25, QVariant(2), -1, priv));
        // Nothing is recorded before dispatch; the call below then delivers only this receiver's
        // UserType events.
        QCOMPARE(standin::Record::count("module", "event"), 0);
        QCoreApplication::sendPostedEvents(module->getModuleObj(), UserType);
        QCOMPARE(standin::Record::of("module", "event").last().args,
                 (QVariantList{"setupmodule", "UserType", 25, 2, QString(), 30}));
    }

    // Takes a notice through its whole life: posted, recorded, shown, listed, then removed when
    // its timer fires. The strip starts hidden, so its being visible afterwards is the manager's
    // doing.
    void noticeIsRecordedShownAndRemovedAtItsTimeOut()
    {
        auto *strip = new QWidget(UIManager::getUIHerarchy(0));
        strip->setObjectName("notice");
        strip->hide();
        // A QPointer turns null when the widget is destroyed, so the end of the strip can be
        // checked without touching a dangling pointer.
        const QPointer<QWidget> watched(strip);
        QSharedPointer<EventPrivateData> info(new NotifyEventInfo(4, 2, watched, 2, 0));
        QCoreApplication::postEvent(UIManager::getNotifyManagerObj(), new SysEvent(NotifyType, 0, QVariant(0), -1, info));
        QCoreApplication::sendPostedEvents(UIManager::getNotifyManagerObj(), NotifyType);

        QCOMPARE(standin::Record::of("notify", "notice").last().args, (QVariantList{4, 2, "QWidget/notice", 2, 0}));
        QVERIFY(!strip->isHidden());
        QCOMPARE(NotifyManager::instance()->notices(), QList<QPointer<QWidget>>{watched});

        const auto timers = NotifyManager::instance()->findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        // The time-out of 2 given in the notice becomes 2000 milliseconds.
        QCOMPARE(timers.first()->interval(), 2000);
        // Fires the timer by hand instead of waiting two seconds. Deferred deletes must then be
        // dispatched by name, because processEvents leaves them in the queue.
        QVERIFY(pk::fireTimer(timers.first()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QVERIFY(NotifyManager::instance()->notices().isEmpty());
    }

    void rectangles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("rightDrive");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("leftSide");
        QTest::addColumn<QRect>("rightSide");
        // The bar takes a tenth of the width, rounded down: 1366 gives 136. The main area gets the
        // remaining 1230, split into halves of 615, so the right half starts at 136 + 615 = 751.
        QTest::newRow("1366x768") << QSize(1366, 768) << false << QRect(0, 0, 136, 768) << QRect(136, 0, 1230, 768)
                                  << QRect(136, 0, 615, 768) << QRect(751, 0, 615, 768);
        // Right-hand drive puts the bar at the right edge, x = 1230, and the main area starts at
        // 0. The widths stay the same.
        QTest::newRow("1366x768 right-hand drive") << QSize(1366, 768) << true << QRect(1230, 0, 136, 768)
                                                   << QRect(0, 0, 1230, 768) << QRect(0, 0, 615, 768)
                                                   << QRect(615, 0, 615, 768);
        // Here 1024 gives a bar of 102 and a main area of 922, so the halves are 461 wide and the
        // second starts at 102 + 461 = 563.
        QTest::newRow("1024x600") << QSize(1024, 600) << false << QRect(0, 0, 102, 600) << QRect(102, 0, 922, 600)
                                  << QRect(102, 0, 461, 600) << QRect(563, 0, 461, 600);
    }

    void rectangles()
    {
        QFETCH(QSize, size);
        QFETCH(bool, rightDrive);
        QFETCH(QRect, bar);
        QFETCH(QRect, main);
        QFETCH(QRect, leftSide);
        QFETCH(QRect, rightSide);
        QVERIFY(UIManager::setScreenSize(size));
        UIManager::setRightDrive(rightDrive);
        QCOMPARE(UIManager::isRightDrive(), rightDrive);
        QCOMPARE(UIManager::getSystemBarRect(), bar);
        QCOMPARE(UIManager::getMainAreaRect(), main);
        QCOMPARE(UIManager::getSupportedMainAreaRect(0), leftSide);
        QCOMPARE(UIManager::getSupportedMainAreaRect(1), rightSide);
        // Index 0 is the left half and 1 the right; 5 names neither and gets the whole main area.
        QCOMPARE(UIManager::getSupportedMainAreaRect(5), main);
        QCOMPARE(UIManager::getDeskTopRect(), QRect(QPoint(0, 0), size));
        QCOMPARE(UIManager::getSystemViewRect(), QRect(QPoint(0, 0), size));
        QCOMPARE(UIManager::screenWindow()->size(), size);
        // The layers must follow the screen size too, or views placed in them would keep the old
        // bounds.
        for (int layer = 0; layer < UIManager::layerCount(); ++layer)
            QCOMPARE(UIManager::getUIHerarchy(layer)->geometry(), QRect(QPoint(0, 0), size));
    }

    // A refused size must leave the current one untouched. Layer numbers run from 0 to
    // layerCount() - 1, and a number outside that range gives a null pointer.
    void screenTakesOnlyTheUnitSizes()
    {
        QVERIFY(!UIManager::setScreenSize(QSize(800, 480)));
        QCOMPARE(UIManager::screenSize(), QSize(1366, 768));
        QVERIFY(!UIManager::getUIHerarchy(-1));
        QVERIFY(!UIManager::getUIHerarchy(UIManager::layerCount()));
    }

    void layersStackOnTheScreenAndPassTouchesWhereEmpty()
    {
        QWidget *screen = UIManager::screenWindow();
        QVERIFY(screen->isWindow());
        QVERIFY(screen->isHidden());
        QVERIFY(screen->property("standinScreen").toBool());
        for (int layer = 0; layer < UIManager::layerCount(); ++layer)
            QCOMPARE(UIManager::getUIHerarchy(layer)->parentWidget(), screen);
        // childAt passes over hidden widgets, so the view and the overlay have to be shown before
        // the lookups mean anything.
        screen->show();

        auto *view = new QWidget(UIManager::getUIHerarchy(0));
        view->setGeometry(10, 10, 400, 400);
        view->show();
        auto *overlay = new QWidget(UIManager::getUIHerarchy(1));
        overlay->setGeometry(300, 300, 50, 50);
        overlay->show();

        QCOMPARE(screen->childAt(20, 20), view);
        // The point (310, 310) lies in both widgets: the view covers 10 to 409 and the overlay 300
        // to 349 on each axis. The higher layer wins, and once the overlay is hidden the view is
        // found again.
        QCOMPARE(screen->childAt(310, 310), overlay);
        // No view covers this point, so the result must be null. A layer that caught touches
        // itself would be returned here.
        QVERIFY(!screen->childAt(1000, 700));
        overlay->hide();
        QCOMPARE(screen->childAt(310, 310), view);

        // The layers live on after the test, so it must dispose of its own widgets.
        view->deleteLater();
        overlay->deleteLater();
    }

    // The list is null until it is set. Emptying the fetched list must not affect the stored one,
    // so a second fetch still finds "engineering" at index 1.
    void entranceInfosAreFreshCopies()
    {
        QVERIFY(EntranceInfo::getEntranceInfos().isNull());
        EntranceInfo radio;
        radio.name = "radio";
        radio.image = ":/home/radio.png";
        radio.text = "Radio";
        radio.flags = 1;
        EntranceInfo hidden;
        hidden.name = "engineering";
        EntranceInfo::setEntranceInfos({radio, hidden});

        const QSharedPointer<QList<EntranceInfo>> first = EntranceInfo::getEntranceInfos();
        QCOMPARE(first->size(), 2);
        QCOMPARE(first->at(0).image, QString(":/home/radio.png"));
        QCOMPARE(first->at(0).flags, 1);
        first->clear();
        QCOMPARE(EntranceInfo::getEntranceInfos()->at(1).name, QString("engineering"));
    }

    // Changes state across the framework, then checks that one reset undoes it. Screen and layers
    // are kept as objects and only put back in size and visibility, so pointers to them stay
    // usable.
    void resetReturnsToTheFirstState()
    {
        ModuleManager::self()->addModule("carplay");
        QVERIFY(UIManager::setScreenSize(QSize(1024, 600)));
        UIManager::setRightDrive(true);
        UIManager::screenWindow()->show();
        QWidget *layer = UIManager::getUIHerarchy(0);
        auto *kept = new QWidget(layer);
        auto *strip = new QWidget(layer);
        const QPointer<QWidget> watched(strip);
        QSharedPointer<EventPrivateData> info(new NotifyEventInfo(2, 0, watched, 2, 0));
        SysEvent notice(NotifyType, 0, QVariant(0), -1, info);
        QCoreApplication::sendEvent(UIManager::getNotifyManagerObj(), &notice);
        EntranceInfo::setEntranceInfos({EntranceInfo()});
        MainAppProtocolComm::setCurrentTime(1000);
        QCOMPARE(MainAppProtocolComm::GetInstance()->getCurrentTime(), 1000u);
        MainAppProtocolComm::setPresent(false);
        // While the link is marked absent, GetInstance returns null; the reset must bring it back.
        QVERIFY(!MainAppProtocolComm::GetInstance());

        pk::resetWorld();
        // Lets widgets that the reset scheduled for deletion really go before they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(ModuleManager::self()->getModule("carplay").isNull());
        QCOMPARE(UIManager::screenSize(), QSize(1366, 768));
        QVERIFY(!UIManager::isRightDrive());
        QVERIFY(UIManager::screenWindow()->isHidden());
        QCOMPARE(UIManager::getUIHerarchy(0), layer);
        QCOMPARE(layer->geometry(), QRect(0, 0, 1366, 768));
        // An ordinary child of a layer survives the reset, whereas the strip shown as a notice is
        // destroyed. That is why the test removes this one itself at the end.
        QCOMPARE(kept->parentWidget(), layer);
        QVERIFY(watched.isNull());
        QVERIFY(NotifyManager::instance()->notices().isEmpty());
        QVERIFY(EntranceInfo::getEntranceInfos().isNull());
        QVERIFY(MainAppProtocolComm::GetInstance());
        // The time set to 1000 above must give way to the system clock. The unsigned value is
        // widened to qint64 so that the difference can go negative, and 60 seconds allow for a
        // slow run.
        QVERIFY(qAbs(qint64(MainAppProtocolComm::GetInstance()->getCurrentTime()) - QDateTime::currentSecsSinceEpoch()) < 60);
        QVERIFY(standin::Record::all().isEmpty());
        kept->deleteLater();
    }
};

PK_TEST_MAIN(TestAppFramework)
#include "tst_appframework.moc"
