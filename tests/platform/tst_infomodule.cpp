/*
 * Checks the "info" module: how its plugin is found in the ModuleManager, how its states, prepared
 * answers and operations behave, and how its signals travel through string-based connections. The
 * controller side is played by Peer, whose slots keep what they receive and whose signals are
 * relayed into the module. Module signals and operations land in standin::Record under "info",
 * events under "module", so a test can compare what was emitted, received and recorded.
 */
#include "pktest.h"

#include "appframework/eventtypes.h"
#include "appframework/modulemanager.h"
#include "appframework/sysevent.h"
#include "infomodule/candatabuffer.h"
#include "infomodule/infomodule.h"
#include "infomodule/infomoduleplugin.h"
#include "infomodule/infomodulestandin.h"

#include "record/standinrecord.h"

using kxappframework::ModuleManager;

namespace {

// Turns a value into text so that custom types can be compared without relying on QVariant's own
// equality for them. A map becomes sorted key=value pairs, since QMap iterates in key order: media
// 20 and phone 12 give "media=20,phone=12".
QString describe(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<CAN_DATA_BUFFER>())
        return QStringLiteral("CAN %1").arg(value.value<CAN_DATA_BUFFER>().word);
    if (value.userType() == qMetaTypeId<QMap<QString, int>>()) {
        QStringList parts;
        const QMap<QString, int> map = value.value<QMap<QString, int>>();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            parts << it.key() + QLatin1Char('=') + QString::number(it.value());
        return parts.join(QLatin1Char(','));
    }
    return value.toString();
}

// Describes a list entry by entry, so lists must agree in length, order and text. Types are not
// compared: a number and a string with the same digits look alike.
QStringList describe(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << describe(v);
    return out;
}

} // namespace

// Stands for a library object: it relays its own signals into the module
// and takes the module's signals in its slots.
class Peer : public QObject
{
    Q_OBJECT

public:
    // Holds only the arguments of the latest call, while calls counts them all; a test needs both
    // to notice a second delivery.
    QVariantList received;
    int calls = 0;

signals:
    void changeAADeviceConnectState(const unsigned long long int &mac);
    void mcuKeyPressed(int key, int value);

public slots:
    void streamTypeVolumeChanged(QMap<QString, int> volumes, bool show, bool mute)
    {
        take({QVariant::fromValue(volumes), show, mute});
    }
    void macSlot(const unsigned long long int &mac) { take({QVariant::fromValue<qulonglong>(mac)}); }
    void CanInfoUpdateSlot(int cmd, CAN_DATA_BUFFER data) { take({cmd, QVariant::fromValue(data)}); }
    void SendCPTimeCLKToMcuSlot(int msg, long seconds) { take({msg, QVariant::fromValue(seconds)}); }
    void showPairInfoInfo(unsigned int code, QString name, bool show) { take({code, name, show}); }

private:
    // The slots that tests connect to end here, so the count and the stored arguments change
    // together.
    void take(const QVariantList &values)
    {
        received = values;
        ++calls;
    }
};

class TestInfoModule : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    // The module must be registered after a reset as an InfoModulePlugin whose module object is
    // the InfoModule itself. The test then swaps in a plugin without one, where both getters give
    // null, and checks that the next reset installs the normal plugin again.
    void infoIsAPluginModuleOfTheFirstState()
    {
        const QSharedPointer<kxappframework::Module> module = ModuleManager::self()->getModule("info");
        const auto plugin = qSharedPointerObjectCast<InfoModulePlugin>(module);
        QVERIFY(plugin);
        QVERIFY(plugin->getInfoModule());
        QCOMPARE(plugin->getModuleObj(), static_cast<QObject *>(plugin->getInfoModule().data()));
        QCOMPARE(plugin->getInfoModule().data(), InfoModuleStandin::infoModule());

        InfoModuleStandin::remove();
        QVERIFY(ModuleManager::self()->getModule("info").isNull());
        InfoModuleStandin::installWithoutInfoModule();
        const auto empty = qSharedPointerObjectCast<InfoModulePlugin>(ModuleManager::self()->getModule("info"));
        QVERIFY(empty);
        QVERIFY(empty->getInfoModule().isNull());
        QVERIFY(!empty->getModuleObj());

        // Compares with the plugin held at this moment, not with the pointer from the start of the
        // test, so the reset may install a new plugin.
        pk::resetWorld();
        QCOMPARE(ModuleManager::self()->getModule("info"), qSharedPointerCast<kxappframework::Module>(InfoModuleStandin::plugin()));
    }

    void stateEventsAndOperationsAreTheTestsAndTheRecords()
    {
        InfoModule *info = InfoModuleStandin::infoModule();
        // A state that was never set is an invalid variant, which toBool reads as false.
        QVERIFY(!info->getSysState("carplay").toBool());
        info->setSysState("carplay", true);
        info->setSysState("btSignal", 4);
        QVERIFY(info->getSysState("carplay").toBool());
        QCOMPARE(info->getSysState("btSignal").toInt(), 4);

        info->setAnswer(kxappframework::UserType, 3, 9);
        kxappframework::SysEvent event(kxappframework::UserType, 3, QVariant(true));
        QCoreApplication::sendEvent(info, &event);
        QCOMPARE(event.getRetVal(), 9);
        QCOMPARE(standin::Record::of("module", "event").last().args.first(), QVariant("info"));

        info->AcceptCall();
        info->signalBtDisConnectAll();
        info->activityEnable("volume", true);
        info->signalBtAutoTestConnection(QByteArray::fromHex("665544332211"));
        const QVector<standin::Call> calls = standin::Record::of("info");
        // Only the operations count here: the event went to the "module" group, and setting states
        // leaves no entry under "info".
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.at(0).name, QString("AcceptCall"));
        QCOMPARE(calls.at(1).name, QString("signalBtDisConnectAll"));
        QCOMPARE(calls.at(2).args, (QVariantList{"volume", true}));
        QCOMPARE(calls.at(3).args, (QVariantList{QByteArray::fromHex("665544332211")}));

        pk::resetWorld();
        // The InfoModule pointer stays in use across the reset, while its states and prepared
        // answers are gone. isValid tells "never set" from a stored false, which toBool could not.
        QVERIFY(!info->getSysState("carplay").isValid());
        kxappframework::SysEvent again(kxappframework::UserType, 3, QVariant(true));
        QCoreApplication::sendEvent(info, &again);
        QCOMPARE(again.getRetVal(), -1);
    }

    // The signatures as the controller's connection table spells them.
    void signalReachesAStringConnectedSlot_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QVariantList>("args");
        QMap<QString, int> volumes{{"media", 20}, {"phone", 12}};
        CAN_DATA_BUFFER can;
        can.word = 0xA1B2C3D4;
        // The signal is spelt with spaces and the slot without. Both are normalized in the test,
        // so the spelling must not matter.
        QTest::newRow("QMap") << QByteArray("streamTypeVolumeChanged(QMap<QString, int>, bool, bool)")
                              << QByteArray("streamTypeVolumeChanged(QMap<QString,int>,bool,bool)")
                              << QVariantList{QVariant::fromValue(volumes), true, false};
        // Normalizing drops const and the reference, so this signal matches a slot written with a
        // plain value parameter.
        QTest::newRow("const unsigned long long int &")
            << QByteArray("changeAADeviceConnectState(const unsigned long long int &)")
            << QByteArray("macSlot(unsigned long long int)") << QVariantList{QVariant::fromValue<qulonglong>(0x1122334455ULL)};
        QTest::newRow("CAN_DATA_BUFFER") << QByteArray("canInfoUpdateSig(int,CAN_DATA_BUFFER)")
                                         << QByteArray("CanInfoUpdateSlot(int,CAN_DATA_BUFFER)")
                                         << QVariantList{7, QVariant::fromValue(can)};
        QTest::newRow("long") << QByteArray("SendCPTimeCLKToMcu(int,long)")
                              << QByteArray("SendCPTimeCLKToMcuSlot(int,long)")
                              << QVariantList{3, QVariant::fromValue(1700000000L)};
        QTest::newRow("unsigned int") << QByteArray("btSendPairInfo(unsigned int, QString, bool)")
                                      << QByteArray("showPairInfoInfo(unsigned int, QString, bool)")
                                      << QVariantList{123456u, "Phone", true};
    }

    // For each signature, checks that the signal exists, that a string connection to the slot
    // works both directly and queued, and that one emission reaches each receiver once with the
    // arguments unchanged and is also recorded.
    void signalReachesAStringConnectedSlot()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, slot);
        QFETCH(QVariantList, args);
        InfoModule *info = InfoModuleStandin::infoModule();
        const QByteArray normalized = QMetaObject::normalizedSignature(signal.constData());
        // indexOfSignal matches text exactly, so it needs the normalized form; a miss prints the
        // signature that was looked for.
        const int index = info->metaObject()->indexOfSignal(normalized.constData());
        QVERIFY2(index >= 0, normalized.constData());
        const QMetaMethod method = info->metaObject()->method(index);

        Peer direct;
        Peer queued;
        // String connections carry a one-digit code in front: "2" for a signal and "1" for a slot,
        // as the SIGNAL and SLOT macros add it.
        const QByteArray sig = "2" + normalized;
        const QByteArray target = "1" + QMetaObject::normalizedSignature(slot.constData());
        QVERIFY(QObject::connect(info, sig.constData(), &direct, target.constData()));
        // A queued connection copies the arguments, so Qt must know their types by name. With an
        // unregistered type this connect would fail, even if the direct one worked.
        QVERIFY(QObject::connect(info, sig.constData(), &queued, target.constData(), Qt::QueuedConnection));

        // The raw address inside each variant is passed on, so a variant must hold exactly the
        // parameter's type; a row with int for long would be misread. Three slots cover the
        // longest signature, and those left unset are ignored by invoke.
        QGenericArgument a[3];
        for (int k = 0; k < args.size(); ++k)
            a[k] = QGenericArgument(method.parameterTypes().at(k).constData(), args.at(k).constData());
        QVERIFY(method.invoke(info, Qt::DirectConnection, a[0], a[1], a[2]));

        QCOMPARE(direct.calls, 1);
        QCOMPARE(describe(direct.received), describe(args));
        // The queued peer must have seen nothing yet. Its call is a MetaCall event, which the next
        // line delivers to this receiver alone.
        QCOMPARE(queued.calls, 0);
        QCoreApplication::sendPostedEvents(&queued, QEvent::MetaCall);
        QCOMPARE(queued.calls, 1);
        QCOMPARE(describe(queued.received), describe(args));
        QCOMPARE(describe(standin::Record::of("info", QString::fromLatin1(method.name())).last().args), describe(args));
    }

    // The controller relays its own signals into the module signal to signal.
    void relayedSignalIsRecordedOnce()
    {
        InfoModule *info = InfoModuleStandin::infoModule();
        Peer controller;
        QVERIFY(QObject::connect(&controller, SIGNAL(changeAADeviceConnectState(unsigned long long int)), info,
                                 SIGNAL(changeAADeviceConnectState(unsigned long long int))));
        QVERIFY(QObject::connect(&controller, SIGNAL(mcuKeyPressed(int,int)), info, SIGNAL(mcuKeyPressed(int,int))));
        // The spy is a further listener on the module's signal. It must see one emission, and its
        // presence must not add a second record.
        QSignalSpy spy(info, SIGNAL(changeAADeviceConnectState(unsigned long long int)));
        QVERIFY(spy.isValid());

        emit controller.changeAADeviceConnectState(42);
        emit controller.mcuKeyPressed(5, 1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toULongLong(), 42ULL);
        const QVector<standin::Call> calls = standin::Record::of("info");
        // Two relayed signals give two records, in the order in which the controller emitted them.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).args, (QVariantList{42ULL}));
        QCOMPARE(calls.at(1).name, QString("mcuKeyPressed"));
        QCOMPARE(calls.at(1).args, (QVariantList{5, 1}));
    }
};

PK_TEST_MAIN(TestInfoModule)
#include "tst_infomodule.moc"
