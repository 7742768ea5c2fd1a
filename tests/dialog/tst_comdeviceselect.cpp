// The device chooser: the storage kinds filled by their creator, the Android
// Auto kind filled by the "androidauto" module, and their two list models.

#include "pktest.h"

#include "dialog/comdeviceselect/comdevicemodel.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "dialog/comdeviceselect/setupdevicesmodel.h"

#include "appdata/appdata.h"
#include "appframework/androidautomoduleobject.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "record/standinrecord.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxtablelist.h"

#include <QPixmapCache>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <limits>

using kxappframework::AndroidAutoModuleObject;
using kxappframework::ModuleManager;

// Phone id to name, behind a shared pointer. A test keeps its own handle to the hash it gives the
// module, so it can walk that hash to work out the expected row order. A default-constructed
// PhoneHash is a null pointer, not an empty hash; nullHashEmptiesTheList depends on that
// difference.
typedef QSharedPointer<QHash<quint64, QString> > PhoneHash;

namespace {

const QRect ChooserRect(0, 70, 1366, 698);
// 2^64 - 1, the one id in these tests for which a tap must not send a connect request (see
// phoneTap_data).
constexpr quint64 AllOnes = std::numeric_limits<quint64>::max();

// The lookup goes by object name and gives null when no such child exists. Callers dereference the
// result unchecked, so renaming the list in the chooser shows up here as a crash, not as a failed
// comparison.
KxTableList *listOf(QWidget *chooser)
{
    return chooser->findChild<KxTableList *>(QStringLiteral("list"));
}

// Reads through the model as a view would, so a row past the end can be asked for too; the tests
// expect an invalid QVariant there. The list must have a model, which is not so for a phone
// chooser built without the module.
QVariant roleAt(QWidget *chooser, int row, int role)
{
    QAbstractItemModel *model = listOf(chooser)->model();
    return model->data(model->index(row, 0), role);
}

// The labels in row order. An empty model gives an empty list, so comparing with QStringList()
// checks for "no rows".
QStringList labels(QWidget *chooser)
{
    QStringList out;
    QAbstractItemModel *model = listOf(chooser)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->data(model->index(row, 0), KxTableList::TextRole).toString();
    return out;
}

// Call this before building a phone chooser: the chooser asks the module for its phones while it
// is being constructed. The cast gives null if the module's object is of another type.
AndroidAutoModuleObject *androidAutoModule()
{
    return qobject_cast<AndroidAutoModuleObject *>(
        ModuleManager::self()->addModule(QStringLiteral("androidauto"))->getModuleObj());
}

// With a repeated id the later entry wins, as QHash::insert replaces the value. The result is
// non-null even for no entries.
PhoneHash phones(std::initializer_list<std::pair<quint64, QString>> entries)
{
    PhoneHash hash(new QHash<quint64, QString>);
    for (const auto &entry : entries)
        hash->insert(entry.first, entry.second);
    return hash;
}

// The row a phone is expected in, or -1 if the id is absent. Phone rows follow the hash's own
// iteration order, which is not sorted by id, so tests must look the row up here and not assume
// the order in which they listed the phones.
int rowOf(const PhoneHash &hash, quint64 id)
{
    int row = 0;
    for (auto it = hash->constBegin(); it != hash->constEnd(); ++it, ++row) {
        if (it.key() == id)
            return row;
    }
    return -1;
}

// The ids the module was asked to connect, oldest first, taken from the recorded calls. A call
// recorded without arguments would read as id 0 and not be skipped, so it still makes an "is
// empty" check fail.
QList<qulonglong> connectRequests()
{
    QList<qulonglong> ids;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("module"),
                                                         QStringLiteral("changeAADeviceConnectState")))
        ids << call.args.value(0).toULongLong();
    return ids;
}

// Made on the heap without a parent because a tap on a phone makes the chooser delete itself. The
// caller owns it: hold it in a QPointer where a tap may delete it, otherwise in a QScopedPointer.
ComDeviceSelect *phoneChooser()
{
    return new ComDeviceSelect(QStringList(QStringLiteral("Devicelist")), ComDeviceSelect::AndroidAutoDevice,
                               ChooserRect);
}

} // namespace

// The storage kinds get their rows through setDeviceHash() and report a tap with selectDeviceSig;
// the phone kind gets its rows from the module, sends the tap back to it and then deletes itself.
// The slots therefore build storage choosers on the stack and phone choosers on the heap.
class TestComDeviceSelect : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        pk::resetWorld();
        // The highlight picture is the host's.
        QPixmap highlight(40, 32);
        // A new QPixmap has undefined contents, so it is filled before phonesFromTheModule
        // compares it pixel by pixel.
        highlight.fill(QColor(61, 220, 132));
        QPixmapCache::insert(QStringLiteral(":/images/06_wifi_aa"), highlight);
        // Cleared last, so that nothing recorded during the setup above enters the call counts of
        // a test.
        standin::Record::clear();
    }
    // Runs after each test function has returned, when its stack objects and scoped pointers are
    // already gone. A chooser left on the heap would still be there.
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void kinds_data();
    void kinds();
    void form();
    void storageSortLabelsAndTap();
    void equalSlotsKeepTheHashOrder();
    void labelLetters_data();
    void labelLetters();
    void storageHighlightAndRoles();
    void phonesFromTheModule();
    void connectedPhoneChanges();
    void phoneTap_data();
    void phoneTap();
    void nullHashEmptiesTheList();
    void tapOutside();
    void withoutModule_data();
    void withoutModule();
    void builtWhileReversing();
    void removeItem_data();
    void removeItem();
};

void TestComDeviceSelect::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("pieceHeight");
    QTest::addColumn<int>("kindWord");
    QTest::addColumn<QString>("label");

    // The pieces take the picture's height up to their 232 px container's.
    QTest::newRow("USB stick") << 0 << ":/image/07_usb.png" << 232 << 0xF000 << "USB A";
    // The card picture is lower than the container, so the logo and the panel stay at 207 and do
    // not grow to 232.
    QTest::newRow("memory card") << 1 << ":/image/07_card.png" << 207 << 0xF000 << "Card A";
    QTest::newRow("Android Auto phone") << 2 << ":/image/01_android_auto.png" << 232 << 0xF00F << "Pixel";
    // 5 is none of the named kinds and is cast into the enum. The picture falls back to the
    // phone's but the rows to the card's, so the two choices have different defaults.
    QTest::newRow("other kind: phone picture, card rows") << 5 << ":/image/01_android_auto.png" << 232 << 0xF000
                                                          << "Card A";
}

void TestComDeviceSelect::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, picture);
    QFETCH(int, pieceHeight);
    QFETCH(int, kindWord);
    QFETCH(QString, label);

    // Both sources are filled for every kind, one phone here and one storage path below. The label
    // then tells which source the chooser used: kind 2 must show "Pixel" although setDeviceHash()
    // was called on it as well.
    androidAutoModule()->setOnlinePhones(1, phones({{1, QStringLiteral("Pixel")}}));
    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::ComDeviceType(kind), ChooserRect);
    chooser.setDeviceHash({{QStringLiteral("/media/a"), 0}});

    QCOMPARE(int(chooser.getDeviceType()), kind);
    QVERIFY(chooser.isHidden());
    QCOMPARE(chooser.geometry(), ChooserRect);
    auto *logo = chooser.findChild<KxDisLabel *>(QStringLiteral("deviceLogo"));
    QCOMPARE(logo->icon(), picture);
    QCOMPARE(logo->iconPixmap().toImage(), QPixmap(picture).toImage());
    QCOMPARE(logo->height(), pieceHeight);
    auto *panel = chooser.findChild<KxMaskBackground *>(QStringLiteral("background"));
    QCOMPARE(panel->height(), pieceHeight);
    // Shown before the container is measured, so that its layout has been applied when the logo
    // and panel are checked to lie inside it.
    chooser.show();
    const QRect container = chooser.findChild<QWidget *>(QStringLiteral("widget"))->rect();
    QVERIFY(container.contains(logo->geometry()));
    QVERIFY(container.contains(panel->geometry()));
    QCOMPARE(roleAt(&chooser, 0, 258), QVariant(kindWord));
    QCOMPARE(labels(&chooser), QStringList(label));
}

// Pins the fixed look of the form. The pieces are found by object name, so those names are part of
// what the chooser must keep.
void TestComDeviceSelect::form()
{
    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::UsbDevice, ChooserRect);
    auto *out = chooser.findChild<KxMaskBackground *>(QStringLiteral("outBackground"));
    auto *panel = chooser.findChild<KxMaskBackground *>(QStringLiteral("background"));
    KxTableList *list = listOf(&chooser);
    QCOMPARE(out->painterColor(), QColor(0, 0, 0, 154));
    QCOMPARE(panel->painterColor(), QColor(190, 190, 190, 230));
    QCOMPARE(panel->property("holdMouseEvent"), QVariant(true));
    QCOMPARE(panel->roundX(), 10);
    QCOMPARE(list->itemHeight(), 80);
    QCOMPARE(list->highlightColor(), QColor(255, 0, 0));
    QCOMPARE(list->font().pointSize(), 30);
    QCOMPARE(panel->width(), 380);
    QCOMPARE(chooser.findChild<QWidget *>(QStringLiteral("widget"))->minimumSize(), QSize(510, 232));
}

void TestComDeviceSelect::storageSortLabelsAndTap()
{
    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::UsbDevice, ChooserRect);
    QSignalSpy picked(&chooser, SIGNAL(selectDeviceSig(QString)));
    QVERIFY(picked.isValid());
    // The rows are sorted by the number, not by the path: /b (0), /a (1), /c (2). The label letter
    // comes from the same number, so the labels read A, B, C although the paths do not.
    chooser.setDeviceHash({{QStringLiteral("/a"), 1}, {QStringLiteral("/b"), 0}, {QStringLiteral("/c"), 2}});
    QCOMPARE(labels(&chooser), (QStringList{"USB A", "USB B", "USB C"}));

    emit listOf(&chooser)->itemClicked(0);
    emit listOf(&chooser)->itemClicked(2);
    // With three rows, 3 is the first row past the end. This tap and the one on -1 must send
    // nothing, which leaves two signals from four taps.
    emit listOf(&chooser)->itemClicked(3);
    emit listOf(&chooser)->itemClicked(-1);
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("/b"));
    QCOMPARE(picked.at(1).at(0).toString(), QStringLiteral("/c"));

    // The chooser stays: its owner decides.
    QPointer<ComDeviceSelect> alive(&chooser);
    // deleteLater() takes effect only when its event is delivered. Delivering it here proves that
    // a tap has not scheduled the chooser's deletion; phoneTap expects the opposite for phones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);

    // A new hash replaces the records.
    chooser.setDeviceHash({{QStringLiteral("/z"), 4}});
    // One row but the letter E: 65 + 4 = 69. The letter follows the slot number, not the row.
    QCOMPARE(labels(&chooser), QStringList("USB E"));
}

// Five paths share slot 1 and must keep the order in which the hash yields them, after the one
// path in slot 0. A sort that is free to swap equal entries would break this.
void TestComDeviceSelect::equalSlotsKeepTheHashOrder()
{
    QHash<QString, int> devices;
    for (const char *path : {"/p", "/q", "/r", "/s", "/t"})
        devices.insert(QLatin1String(path), 1);
    devices.insert(QStringLiteral("/first"), 0);
    QStringList expected{"/first"};
    // The expected order is read from the very hash handed to the chooser. A second hash with the
    // same entries could iterate differently.
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        if (it.value() == 1)
            expected << it.key();
    }

    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::UsbDevice, ChooserRect);
    QSignalSpy picked(&chooser, SIGNAL(selectDeviceSig(QString)));
    chooser.setDeviceHash(devices);
    QStringList order;
    for (int row = 0; row < devices.size(); ++row) {
        emit listOf(&chooser)->itemClicked(row);
        // The labels of equal slots are identical, so the paths are told apart by tapping each
        // row. takeFirst() empties the spy again, so each round reads its own signal.
        order << picked.takeFirst().at(0).toString();
    }
    QCOMPARE(order, expected);
}

// The letter is the character with code 65 + index. Index 3 gives 68, "D"; 25 gives 90, "Z"; 26
// gives 91, "[". There is no wrap-around and no limit to A to Z, only a check that the code is a
// printable character.
void TestComDeviceSelect::labelLetters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");

    QTest::newRow("card 3") << 1 << 3 << "Card D";
    QTest::newRow("USB 25") << 0 << 25 << "USB Z";
    QTest::newRow("USB 26, the character after Z") << 0 << 26 << "USB [";
    QTest::newRow("USB -1, the character before A") << 0 << -1 << "USB @";
    QTest::newRow("a CJK character") << 0 << 0x4E00 - 65 << QStringLiteral("USB ") + QChar(0x4E00);
    // No letter where 65 + index is no printable character of the BMP.
    QTest::newRow("-65, NUL") << 0 << -65 << "USB ";
    QTest::newRow("-60, a control character") << 1 << -60 << "Card ";
    QTest::newRow("-66, below zero") << 0 << -66 << "USB ";
    QTest::newRow("a lone surrogate") << 0 << 0xD800 - 65 << "USB ";
    QTest::newRow("a noncharacter") << 0 << 0xFFFF - 65 << "USB ";
    // The sum is 0x10000, one more than a 16-bit QChar can hold. Cut down to 16 bits it would
    // become 0, so the range has to be checked on the full value.
    QTest::newRow("past the BMP") << 0 << 0x10000 - 65 << "USB ";
    // 65 more than the largest int does not fit an int. The row demands that such an index also
    // ends without a letter.
    QTest::newRow("the largest index") << 0 << std::numeric_limits<int>::max() << "USB ";
    QTest::newRow("the smallest index") << 1 << std::numeric_limits<int>::min() << "Card ";
}

void TestComDeviceSelect::labelLetters()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, label);
    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::ComDeviceType(kind), ChooserRect);
    // A label ending in a space marks the rows without a letter, which must also log a warning.
    // The expectation has to be set before setDeviceHash(), and Qt Test fails the test if the
    // message never comes.
    if (label.endsWith(QLatin1Char(' ')))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no letter")));
    chooser.setDeviceHash({{QStringLiteral("/x"), index}});
    QCOMPARE(labels(&chooser), QStringList(label));
}

void TestComDeviceSelect::storageHighlightAndRoles()
{
    ComDeviceSelect chooser(QStringList(), ComDeviceSelect::CardDevice, ChooserRect);
    chooser.setDeviceHash({{QStringLiteral("/a"), 1}, {QStringLiteral("/b"), 0}});
    QCOMPARE(roleAt(&chooser, 0, 266), QVariant(false));
    // The highlight is set by path, not by row: /a has slot 1, so it is row 1 that lights up.
    chooser.setLightDevice(QStringLiteral("/a"));
    QCOMPARE(roleAt(&chooser, 0, 266), QVariant(false));
    QCOMPARE(roleAt(&chooser, 1, 266), QVariant(true));
    QVERIFY(!roleAt(&chooser, 1, 259).isValid());
    QVERIFY(!roleAt(&chooser, 0, Qt::DisplayRole).isValid());
    // Two rows exist, so row 2 is the first one past the end.
    QVERIFY(!roleAt(&chooser, 2, 262).isValid());

    // A model that was never given any devices has no rows and answers with an invalid value,
    // without the chooser around it.
    ComDeviceModel model(ComDeviceSelect::UsbDevice);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0, 0), 262).isValid());
}

void TestComDeviceSelect::phonesFromTheModule()
{
    AndroidAutoModuleObject *module = androidAutoModule();
    const PhoneHash hash = phones({{11, QStringLiteral("Pixel")}, {22, QStringLiteral("Galaxy")},
                                   {33, QStringLiteral("Xperia")}});
    // 22 is the connected phone's id, so "Galaxy" must be highlighted in whichever row the hash
    // puts it.
    module->setOnlinePhones(22, hash);

    QScopedPointer<ComDeviceSelect> chooser(phoneChooser());
    // Construction alone must fetch the list, with exactly one call. The expected names are then
    // read from the same hash, in its order.
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("getOnlineAADevice")), 1);
    QStringList names;
    for (auto it = hash->constBegin(); it != hash->constEnd(); ++it)
        names << it.value();
    QCOMPARE(labels(chooser.data()), names);

    const int lit = rowOf(hash, 22);
    QPixmap highlight;
    QVERIFY(QPixmapCache::find(QStringLiteral(":/images/06_wifi_aa"), &highlight));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(roleAt(chooser.data(), row, 258), QVariant(0xF00F));
        QCOMPARE(roleAt(chooser.data(), row, 266), QVariant(row == lit));
        const QPixmap picture = roleAt(chooser.data(), row, 259).value<QPixmap>();
        QCOMPARE(picture.size(), highlight.size());
        if (row == lit) {
            QCOMPARE(picture.toImage(), highlight.toImage());
        } else {
            // Rows without the highlight still carry a picture: fully transparent and as large as
            // the highlight. Both images are brought to one format first, because QImage's
            // comparison also takes the format into account.
            QImage transparent(highlight.size(), QImage::Format_ARGB32_Premultiplied);
            transparent.fill(Qt::transparent);
            QCOMPARE(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), transparent);
        }
    }
    QVERIFY(!roleAt(chooser.data(), 3, 262).isValid());
    auto *model = qobject_cast<SetupDevicesModel *>(listOf(chooser.data())->model());
    QCOMPARE(model->getLightStr(), QStringLiteral("Galaxy"));
}

void TestComDeviceSelect::connectedPhoneChanges()
{
    AndroidAutoModuleObject *module = androidAutoModule();
    const PhoneHash hash = phones({{11, QStringLiteral("Pixel")}, {22, QStringLiteral("Galaxy")}});
    // No phone in the hash has id 0, so the chooser starts without a highlight and getLightStr()
    // answers "None".
    module->setOnlinePhones(0, hash);
    QScopedPointer<ComDeviceSelect> chooser(phoneChooser());
    auto *model = qobject_cast<SetupDevicesModel *>(listOf(chooser.data())->model());
    QCOMPARE(model->getLightStr(), QStringLiteral("None"));

    emit module->aaConnectDeviceChanged(11);
    QCOMPARE(roleAt(chooser.data(), rowOf(hash, 11), 266), QVariant(true));
    QCOMPARE(model->getLightStr(), QStringLiteral("Pixel"));

    // An id not in the list: no highlight.
    emit module->aaConnectDeviceChanged(99);
    // Both rows are checked, because the highlight set for phone 11 has to be taken away and not
    // merely left unmoved.
    QCOMPARE(roleAt(chooser.data(), 0, 266), QVariant(false));
    QCOMPARE(roleAt(chooser.data(), 1, 266), QVariant(false));
    QCOMPARE(model->getLightStr(), QStringLiteral("None"));

    // The module's later list, in the module's spelling of the types.
    emit module->refreshAAOnlineDevices(22, phones({{22, QStringLiteral("Galaxy")}}));
    // The new list replaces the old rows, and the id that comes with it sets the highlight again,
    // after 99 had cleared it.
    QCOMPARE(labels(chooser.data()), QStringList("Galaxy"));
    QCOMPARE(model->getLightStr(), QStringLiteral("Galaxy"));
}

void TestComDeviceSelect::phoneTap_data()
{
    QTest::addColumn<quint64>("id");
    QTest::addColumn<bool>("sent");

    QTest::newRow("a phone") << quint64(42) << true;
    QTest::newRow("the all-ones id") << AllOnes << false;
}

void TestComDeviceSelect::phoneTap()
{
    QFETCH(quint64, id);
    QFETCH(bool, sent);
    androidAutoModule()->setOnlinePhones(0, phones({{id, QStringLiteral("Phone")}}));
    // QPointer turns null when the chooser deletes itself, which is what the end of this test
    // looks for.
    QPointer<ComDeviceSelect> chooser(phoneChooser());
    KxTableList *list = listOf(chooser);

    // An invalid index stands for a tap on no row: no request is sent, and the chooser stays even
    // after pending deletions are delivered.
    emit list->itemClicked(QModelIndex());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(chooser);
    QVERIFY(connectRequests().isEmpty());

    emit list->itemClicked(list->model()->index(0, 0));
    // The all-ones id sends no request, yet the tap still closes the chooser as it does for any
    // other phone here.
    QCOMPARE(connectRequests(), sent ? QList<qulonglong>{id} : QList<qulonglong>());
    // Still alive right after the tap, since the deletion is only scheduled. It must not happen
    // inside the list's own signal. The list pointer must not be used once the next line has run.
    QVERIFY(chooser);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!chooser);
}

void TestComDeviceSelect::nullHashEmptiesTheList()
{
    AndroidAutoModuleObject *module = androidAutoModule();
    module->setOnlinePhones(1, phones({{1, QStringLiteral("Pixel")}}));
    QPointer<ComDeviceSelect> chooser(phoneChooser());
    QCOMPARE(labels(chooser), QStringList("Pixel"));
    // The id still names phone 1, but a null hash has to empty the list and drop the highlight
    // with it.
    emit module->refreshAAOnlineDevices(1, PhoneHash());
    QCOMPARE(labels(chooser), QStringList());
    auto *model = qobject_cast<SetupDevicesModel *>(listOf(chooser)->model());
    QCOMPARE(model->getLightStr(), QStringLiteral("None"));

    // The empty list has no row to tap.
    emit listOf(chooser)->itemClicked(model->index(0, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(chooser);
    QVERIFY(connectRequests().isEmpty());
    // No tap has removed this chooser, so the test deletes it itself before the leak check in
    // cleanup().
    delete chooser;
}

void TestComDeviceSelect::tapOutside()
{
    QScopedPointer<ComDeviceSelect> chooser(phoneChooser());
    QSignalSpy out(chooser.data(), SIGNAL(clickedDialogOutSig()));
    QVERIFY(out.isValid());
    // The signal is emitted directly, so the chooser need not be shown and no mouse event is
    // involved.
    emit chooser->findChild<KxMaskBackground *>(QStringLiteral("outBackground"))->pressMask(QPoint(3, 3));
    QCOMPARE(out.count(), 1);
}

void TestComDeviceSelect::withoutModule_data()
{
    QTest::addColumn<bool>("moduleWithoutObject");
    QTest::newRow("no androidauto module") << false;
    QTest::newRow("a module without an object") << true;
}

void TestComDeviceSelect::withoutModule()
{
    QFETCH(bool, moduleWithoutObject);
    // Two ways to have no phone source: a registered module whose object is null, or no module at
    // all.
    if (moduleWithoutObject)
        ModuleManager::self()->registerModule(QSharedPointer<kxappframework::Module>(
            new kxappframework::Module(QStringLiteral("androidauto"), nullptr)));
    else
        ModuleManager::self()->removeModule(QStringLiteral("androidauto"));

    QScopedPointer<ComDeviceSelect> chooser(phoneChooser());
    QSignalSpy out(chooser.data(), SIGNAL(clickedDialogOutSig()));
    QAbstractItemModel *model = listOf(chooser.data())->model();
    // The two cases differ: without the module the list has no model at all, while a module
    // without an object leaves a model with no rows. Code that uses the list's model has to allow
    // for null.
    QCOMPARE(model != nullptr, moduleWithoutObject);
    if (model)
        QCOMPARE(model->rowCount(), 0);
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("getOnlineAADevice")), 0);
    // A chooser without phones must still report a tap outside, or its owner could not tell that
    // the user wants to leave it.
    emit chooser->findChild<KxMaskBackground *>(QStringLiteral("outBackground"))->pressMask(QPoint(3, 3));
    QCOMPARE(out.count(), 1);
}

void TestComDeviceSelect::builtWhileReversing()
{
    // Set before the choosers are built, since it is their construction that has to take note of
    // it.
    AppData::GetInstance()->setIsReversing(true);
    androidAutoModule()->setOnlinePhones(1, phones({{1, QStringLiteral("Pixel")}}));
    for (int kind = 0; kind <= 2; ++kind) {
        ComDeviceSelect chooser(QStringList(), ComDeviceSelect::ComDeviceType(kind), ChooserRect);
        chooser.setDeviceHash({{QStringLiteral("/a"), 0}});
        chooser.setLightDevice(QStringLiteral("/a"));
        QCOMPARE(int(chooser.getDeviceType()), kind);
        QVERIFY(chooser.isHidden());
        QVERIFY(chooser.findChild<KxMaskBackground *>(QStringLiteral("outBackground"))->isHidden());
        QVERIFY(chooser.geometry() != ChooserRect);
        // Neither setter may fill the list later: it has no model or an empty one, even though a
        // device hash and a highlight were given.
        QVERIFY(!listOf(&chooser)->model() || listOf(&chooser)->model()->rowCount() == 0);
    }
    // The phone kind was built too, but while reversing it must not ask the module for its list.
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("getOnlineAADevice")), 0);
}

void TestComDeviceSelect::removeItem_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("returned");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("resets");

    const QStringList all{"A", "B", "C"};
    // removeItem() returns the highlight's new row. Removing row 1 moves C from row 2 to row 1, so
    // a highlight of 2 becomes 1.
    QTest::newRow("below the highlight") << 2 << 1 << 1 << QStringList{"A", "C"} << 1;
    // When the highlighted row itself goes, the result is -1 and the highlight does not pass on to
    // the row that moves up.
    QTest::newRow("the highlight itself") << 1 << 1 << -1 << QStringList{"A", "C"} << 1;
    QTest::newRow("above the highlight") << 0 << 2 << 0 << QStringList{"A", "B"} << 1;
    QTest::newRow("past the rows") << 2 << 5 << 2 << all << 0;
    // A negative row removes nothing and keeps the highlight, but unlike a row past the end it
    // still sends one modelReset.
    QTest::newRow("negative row") << 2 << -1 << 2 << all << 1;
}

void TestComDeviceSelect::removeItem()
{
    QFETCH(int, highlight);
    QFETCH(int, row);
    QFETCH(int, returned);
    QFETCH(QStringList, names);
    QFETCH(int, resets);

    SetupDevicesModel model;
    model.setListData({"A", "B", "C"});
    model.setLightIndex(highlight);
    // Created after the setup calls, so only the resets of removeItem() are counted.
    QSignalSpy reset(&model, SIGNAL(modelReset()));
    QCOMPARE(model.removeItem(row), returned);
    QCOMPARE(reset.count(), resets);
    QStringList left;
    for (int i = 0; i < model.rowCount(); ++i)
        left << model.data(model.index(i, 0), 262).toString();
    QCOMPARE(left, names);

    model.addItem(QStringLiteral("D"));
    QCOMPARE(model.rowCount(), names.size() + 1);
    // 7 lies past the rows in each data row, which hold at most four names here. The index is
    // accepted but matches no name, so the answer is "None".
    model.setLightIndex(7);
    QCOMPARE(model.getLightStr(), QStringLiteral("None"));
}

PK_TEST_MAIN(TestComDeviceSelect)
#include "tst_comdeviceselect.moc"
