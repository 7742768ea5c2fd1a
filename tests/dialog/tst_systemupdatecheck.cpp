// The update confirmation dialog: its form and place, the check boxes, the
// automatic confirmation, the ways it ends, and the start sequences.

#include "pktest.h"
#include "recordingrunner.h"
#include "updatefixture.h"

#include "formcheck.h"

#include "base/basecontrol/basecontrol.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "services/filedeviceparser.h"
#include "services/platformcontrol.h"
#include "services/vendordatacontrol.h"
#include "widgets/kxiconbutton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <unistd.h>

using formcheck::child;
using kxappframework::UIManager;

namespace {

// A path as the program sees it. Calls that go straight to the system, such as symlink(), need
// m_root->path() to turn it into the real one.
const QString Dev = QStringLiteral("/media/sda1");
const QString McuImage = QStringLiteral("kxpf_PU_STM32F103.img");

// Lists the boxes in child order, with "+" for checked and "-" for unchecked. isHidden() asks for
// the box's own state, so the answer does not change when a parent widget is not on screen.
QStringList shownBoxes(SystemUpdateCheck *dialog)
{
    QStringList names;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (!box->isHidden())
            names << box->objectName() + (box->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return names;
}

// The keys are property paths for the form comparison. The text is white in the active and
// inactive groups, and only the disabled colour differs between labels and boxes.
QVariantMap textLook(int pointSize, const QColor &disabled)
{
    return {{"pointSize", pointSize},
            {"palette/Active/WindowText", QColor(255, 255, 255)},
            {"palette/Inactive/WindowText", QColor(255, 255, 255)},
            {"palette/Disabled/WindowText", disabled}};
}

// The look the four boxes have in common. They are expected to be checked from the start, even
// those that stay hidden.
QVariantMap box(const QRect &geometry, const QString &text)
{
    QVariantMap props = textLook(16, QColor(190, 190, 190));
    props.insert("geometry", geometry);
    props.insert("text", text);
    props.insert("checked", true);
    props.insert("tristate", false);
    props.insert("iconSize", QSize(16, 16));
    props.insert("styleSheet", "QCheckBox::indicator { width: 30px; height: 30px; }");
    return props;
}

} // namespace

class TestSystemUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formTree_data();
    void formTree();
    void formTexts();
    void placement_data();
    void placement();
    void lifetime();
    void checkBoxMarker_data();
    void checkBoxMarker();
    void messageBelowTheBoxes_data();
    void messageBelowTheBoxes();
    void hideButtonPress_data();
    void hideButtonPress();
    void checkBoxBits_data();
    void checkBoxBits();
    void mcuBoxRenames();
    void mcuBoxStaysOnMedium();
    void unmount_data();
    void unmount();
    void unmountDuringStart_data();
    void unmountDuringStart();
    void autoConfirm();
    void autoConfirmFollowsOkButton();
    void answersEndTimers_data();
    void answersEndTimers();
    void confirmOnce();
    void startSequence_data();
    void startSequence();
    void packStartFailure_data();
    void packStartFailure();
    void autoResetFlagErrors_data();
    void autoResetFlagErrors();
    void flagFileNeverFollowsLinks();

private:
    SystemUpdateCheck *newDialog(int mask = 1, const QStringList &files = QStringList());
    void confirmAndRun(SystemUpdateCheck *dialog);

    std::unique_ptr<update::Root> m_root;
    // Turns null once the dialog is destroyed, which is how the tests tell "gone" from "hidden". A
    // plain pointer to the dialog would be left dangling.
    QPointer<SystemUpdateCheck> m_dialog;
};

void TestSystemUpdateCheck::init()
{
    pk::resetWorld();
    m_root = std::make_unique<update::Root>();
    UIManager::screenWindow()->show();
}

void TestSystemUpdateCheck::cleanup()
{
    delete m_dialog;
    // The flag is static and outlives the dialog, so the destructor has to clear it. A value left
    // at true would carry over into the next test.
    QCOMPARE(SystemUpdateCheck::bIsHaveInstance, false);
    BaseControl::getInstance()->dialogTimeSlot();
    // The black page stays until the unit restarts; the layers outlive a test.
    qDeleteAll(UIManager::getUIHerarchy(0)->findChildren<QWidget *>(QStringLiteral("kxMaskBackground")));
    m_root.reset();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

SystemUpdateCheck *TestSystemUpdateCheck::newDialog(int mask, const QStringList &files)
{
    // The files are in place before the dialog hears of the medium, so marker files can be found
    // when the name and the mask are set. An entry is a file name, or "name:content" where the
    // content matters.
    m_root->medium(Dev, files);
    // Layer 0 is the parent, but cleanup() deletes a dialog that has not ended by itself. A test
    // that needs a second dialog deletes the first one beforehand.
    m_dialog = new SystemUpdateCheck(UIManager::getUIHerarchy(0));
    m_dialog->setDevName(Dev);
    m_dialog->setUpdateType(mask);
    return m_dialog;
}

// Confirms, then fires the DAB start and black-screen timers as they come.
void TestSystemUpdateCheck::confirmAndRun(SystemUpdateCheck *dialog)
{
    dialog->startUpdate();
    // 1500 ms belongs to the DAB start and 3000 ms to the application or pack start. A mask uses
    // one of them or neither, and an interval that is not running gives id 0 and is passed over.
    for (int ms : {1500, 3000}) {
        // The guarded member is asked, not the argument, because the argument keeps its address
        // after the dialog has been deleted.
        if (!m_dialog)
            break;
        if (const int id = update::timerWithInterval(dialog, ms))
            pk::fireTimer(dialog, id);
    }
    // Delivers a pending deleteLater(), so callers can go by whether m_dialog is null as soon as
    // this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSystemUpdateCheck::formTree_data()
{
    // A row holds the object's name, its class, the name of its parent, the expected properties
    // and one more text, which is empty throughout this table.
    formcheck::addFormColumns();
    const QColor white(255, 255, 255);
    QVariantMap title = textLook(33, QColor(159, 158, 158));
    // This place overlaps the check boxes: the label starts at y = 25, while the boxes reach down
    // to 61. messageBelowTheBoxes() checks that the text keeps clear of them once they are shown.
    title.insert("geometry", QRect(25, 25, 706, 201));
    title.insert("text", "Are you sure to upgrade the software immediately?");
    title.insert("alignment", int(Qt::AlignCenter));
    title.insert("wordWrap", true);

    QTest::newRow("dialog") << "SystemUpdateCheck" << "SystemUpdateCheck" << "" << QVariantMap{{"windowTitle", "Form"}}
                            << "";
    QTest::newRow("bkgImage") << "bkgImage" << "KxMaskBackground" << "SystemUpdateCheck"
                              << QVariantMap{{"geometry", QRect(0, 0, 760, 396)}} << "";
    QTest::newRow("titlelabel") << "titlelabel" << "QLabel" << "SystemUpdateCheck" << title << "";
    QTest::newRow("confirmButton") << "confirmButton" << "QPushButton" << "SystemUpdateCheck"
                                   << QVariantMap{{"geometry", QRect(85, 255, 236, 86)}, {"text", "OK"}, {"pointSize", 36}}
                                   << "";
    QTest::newRow("cancelButton") << "cancelButton" << "QPushButton" << "SystemUpdateCheck"
                                  << QVariantMap{{"geometry", QRect(430, 255, 236, 86)}, {"text", "Cancel"}, {"pointSize", 36}}
                                  << "";
    // The boxes' places are relative to this widget. App at (10, 10) thus lies at (190, 20) in the
    // dialog and ends at y = 10 + 10 + 41 = 61.
    QTest::newRow("checkboxWidget") << "checkboxWidget" << "QWidget" << "SystemUpdateCheck"
                                    << QVariantMap{{"geometry", QRect(180, 10, 571, 61)}} << "";
    QTest::newRow("appCheckBox") << "appCheckBox" << "QCheckBox" << "checkboxWidget" << box(QRect(10, 10, 111, 41), "App") << "";
    QTest::newRow("mcuCheckBox") << "mcuCheckBox" << "QCheckBox" << "checkboxWidget" << box(QRect(130, 10, 111, 41), "MCU") << "";
    QTest::newRow("tunerCheckBox") << "tunerCheckBox" << "QCheckBox" << "checkboxWidget"
                                   << box(QRect(260, 10, 141, 41), "Tuner Fw") << "";
    QTest::newRow("CTLCheckBox") << "CTLCheckBox" << "QCheckBox" << "checkboxWidget" << box(QRect(430, 10, 131, 41), "CTL FW")
                                 << "";
    // The 2000 ms is the time the corner must be held before the boxes appear; hideButtonPress()
    // reads the same value from the running button.
    QTest::newRow("hideButton") << "hideButton" << "KxIconButton" << "SystemUpdateCheck"
                                << QVariantMap{{"geometry", QRect(0, 0, 161, 81)},
                                               {"buttonID", "ID_hideButton"},
                                               {"supportLongPress", true},
                                               {"timerInterval", 2000},
                                               {"displayText", ""},
                                               {"pressTextColor", white},
                                               {"pointSize", 18}}
                                << "";
}

void TestSystemUpdateCheck::formTree()
{
    SystemUpdateCheck *dialog = newDialog();
    // Compares the object named by the current data row and describes the differences, so an empty
    // text means a match.
    const QString diff = formcheck::compareRow(dialog);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestSystemUpdateCheck::formTexts()
{
    // Stacking, bottom to top, with the long-press corner on top.
    SystemUpdateCheck *dialog = newDialog();
    QStringList order;
    // Qt keeps child widgets in stacking order and raise() moves one to the end, so this list
    // shows what covers what. The corner has to come last or another widget could take its
    // presses.
    for (QObject *c : dialog->children()) {
        if (c->isWidgetType())
            order << c->objectName();
    }
    QCOMPARE(order, QStringList({"bkgImage", "titlelabel", "confirmButton", "cancelButton", "checkboxWidget", "hideButton"}));
    delete m_dialog;

    // Puts the context in front of each text that passes through translation. A text that comes
    // out without "SystemUpdateCheck|" was therefore set as it stands, as with OK and Tuner Fw.
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    SystemUpdateCheck *translated = newDialog();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(update::question(translated), QStringLiteral("SystemUpdateCheck|Are you sure to upgrade the software immediately?"));
    QCOMPARE(child<QPushButton>(translated, "cancelButton")->text(), QStringLiteral("SystemUpdateCheck|Cancel"));
    QCOMPARE(child<QPushButton>(translated, "confirmButton")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QCheckBox>(translated, "tunerCheckBox")->text(), QStringLiteral("Tuner Fw"));
}

void TestSystemUpdateCheck::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("place");
    // Centring would give (288, 186) on this screen, so the expected place is a fixed one.
    QTest::newRow("1366x768: the unit's place") << QSize(1366, 768) << QRect(300, 170, 790, 396);
    // The fixed place would reach x = 300 + 790 = 1090 and leave this screen. Centred it is (1024
    // - 790) / 2 = 117 and (600 - 396) / 2 = 102.
    QTest::newRow("1024x600: centred") << QSize(1024, 600) << QRect(117, 102, 790, 396);
}

void TestSystemUpdateCheck::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, place);
    // Must come before the dialog is built, since the test expects the right place without any
    // later call to move it.
    QVERIFY(UIManager::setScreenSize(screen));
    SystemUpdateCheck *dialog = newDialog();
    QCOMPARE(dialog->geometry(), place);
    QVERIFY(dialog->isVisible());
    QVERIFY(UIManager::getDeskTopRect().contains(dialog->geometry()));
}

void TestSystemUpdateCheck::lifetime()
{
    QVERIFY(!SystemUpdateCheck::bIsHaveInstance);
    // Built without newDialog(), so no medium and no mask are set. What is checked next is the
    // state straight from the constructor: type 1, the 60 s timer, no countdown and no boxes.
    auto *dialog = new SystemUpdateCheck(UIManager::getUIHerarchy(0));
    m_dialog = dialog;
    QVERIFY(SystemUpdateCheck::bIsHaveInstance);
    QCOMPARE(dialog->updateType(), 1);
    QVERIFY(update::timerWithInterval(dialog, 60000));
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    QVERIFY(shownBoxes(dialog).isEmpty());

    QSignalSpy exit(dialog, SIGNAL(exitView()));
    QVERIFY(exit.isValid());
    // Unanswered for 60 s: gone.
    pk::fireTimer(dialog, update::timerWithInterval(dialog, 60000));
    // Hidden at once but not yet deleted: that waits for the deferred delete below, so that the
    // dialog is not destroyed inside its own timer event.
    QVERIFY(dialog->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_dialog);
    QCOMPARE(exit.count(), 1);
    QVERIFY(!SystemUpdateCheck::bIsHaveInstance);
}

void TestSystemUpdateCheck::checkBoxMarker_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("marker, mask 3: App and MCU") << true << 3 << QStringList({"appCheckBox+", "mcuCheckBox+"});
    // 16 is the pack's bit, which has no box, so the marker has nothing to show.
    QTest::newRow("marker, mask 16: none") << true << 16 << QStringList();
    QTest::newRow("no marker, mask 3: none") << false << 3 << QStringList();
}

void TestSystemUpdateCheck::checkBoxMarker()
{
    QFETCH(bool, marker);
    QFETCH(int, mask);
    QFETCH(QStringList, boxes);
    SystemUpdateCheck *dialog = newDialog(mask, marker ? QStringList{"SHOW_CHECKBOX.BIN"} : QStringList());
    QCOMPARE(shownBoxes(dialog), boxes);
    // The mask reaches the shared store as soon as it is set, whether or not the boxes are
    // visible.
    QCOMPARE(AppData::GetInstance()->getUpdateType(), mask);
}

void TestSystemUpdateCheck::messageBelowTheBoxes_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<QString>("message");
    const QString exfat = QStringLiteral("(exfat)The file system format of the device does not support.");
    QTest::newRow("boxes, the exFAT refusal") << true << exfat;
    QTest::newRow("boxes, the question") << true << QStringLiteral("Are you sure to upgrade the software immediately?");
    QTest::newRow("no boxes: the form's place") << false << exfat;
}

// The message's ink lies below every check box shown, and whole in its label.
void TestSystemUpdateCheck::messageBelowTheBoxes()
{
    QFETCH(bool, marker);
    QFETCH(QString, message);
    SystemUpdateCheck *dialog = newDialog(3, marker ? QStringList{"SHOW_CHECKBOX.BIN"} : QStringList());
    // Set after the boxes are shown, so the label has to stay clear of them for a later message
    // too, not just for the question it starts with.
    dialog->setPromptMsg(message);
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("titlelabel"));
    // With no boxes in the way the label must keep the form's geometry, and the ink need not be
    // measured.
    if (!marker) {
        QCOMPARE(label->geometry(), QRect(25, 25, 706, 201));
        return;
    }
    // The rectangle the wrapped text really fills, which may be much smaller than the label. It is
    // measured in the label's coordinates and then moved to the dialog's, where it can be compared
    // with the boxes.
    const QRect ink = QFontMetrics(label->font())
                          .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, message)
                          .translated(label->mapTo(dialog, QPoint(0, 0)));
    // Moved back to the label's coordinates: text that wraps to more lines than fit would stick
    // out here and be cut off on screen.
    QVERIFY(label->rect().contains(ink.translated(-label->mapTo(dialog, QPoint(0, 0)))));
    int shown = 0;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->isHidden())
            continue;
        ++shown;
        // The lower edge in the dialog's coordinates. With the form's places App gives 61, so ink
        // that starts at 61 passes and at 60 fails.
        const int bottom = box->mapTo(dialog, QPoint(0, box->height())).y();
        QVERIFY2(ink.top() >= bottom, qPrintable(QStringLiteral("%1 ends at %2, the ink starts at %3")
                                                      .arg(box->objectName()).arg(bottom).arg(ink.top())));
    }
    // Mask 3 shows App and MCU. Without this count the loop would also pass if no box were shown
    // at all.
    QCOMPARE(shown, 2);
}

void TestSystemUpdateCheck::hideButtonPress_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("held 2 s, released") << true << QStringList({"appCheckBox+", "mcuCheckBox+"});
    QTest::newRow("a tap") << false << QStringList();
}

void TestSystemUpdateCheck::hideButtonPress()
{
    QFETCH(bool, held);
    QFETCH(QStringList, boxes);
    // No marker file, so the boxes start hidden and the long press is what can bring them up.
    SystemUpdateCheck *dialog = newDialog(3);
    auto *corner = child<KxIconButton>(dialog, "hideButton");
    QTest::mousePress(corner, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    auto *longPress = corner->findChild<QTimer *>(QStringLiteral("longPressTimer"));
    QVERIFY(longPress);
    QCOMPARE(longPress->interval(), 2000);
    // The timer is fired by hand in place of a wait of 2 s. For the tap it is left alone, and the
    // release alone must not show the boxes.
    if (held)
        QVERIFY(pk::fireTimer(longPress));
    QTest::mouseRelease(corner, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(shownBoxes(dialog), boxes);
}

void TestSystemUpdateCheck::checkBoxBits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("bit");
    QTest::newRow("App") << "appCheckBox" << 1;
    QTest::newRow("MCU") << "mcuCheckBox" << 2;
    // The bits do not follow the order on screen: the Tuner box stands to the left of CTL but has
    // the higher bit.
    QTest::newRow("CTL FW") << "CTLCheckBox" << 4;
    QTest::newRow("Tuner Fw") << "tunerCheckBox" << 8;
}

void TestSystemUpdateCheck::checkBoxBits()
{
    QFETCH(QString, box);
    QFETCH(int, bit);
    // 31 sets the five bits 1, 2, 4, 8 and 16, so a box that touches a bit other than its own is
    // noticed. Unchecking MCU, for example, must give 31 - 2 = 29.
    SystemUpdateCheck *dialog = newDialog(31);
    auto *check = dialog->findChild<QCheckBox *>(box);
    check->setChecked(false);
    QCOMPARE(dialog->updateType(), 31 & ~bit);
    // The dialog and the store hold the mask separately, so both are compared after each change.
    QCOMPARE(AppData::GetInstance()->getUpdateType(), 31 & ~bit);
    check->setChecked(true);
    QCOMPARE(dialog->updateType(), 31);
    QCOMPARE(AppData::GetInstance()->getUpdateType(), 31);
}

void TestSystemUpdateCheck::mcuBoxRenames()
{
    // An older set-aside copy of the encrypted image is replaced, as the
    // updater expects of rename(2).
    const QString enc = McuImage + ".enc";
    // The contents tell the files apart: after the renames, "secret" in the .enc.bak file proves
    // that the old "stale" copy was replaced and not kept.
    SystemUpdateCheck *dialog = newDialog(3, {McuImage + ":image", enc + ":secret", enc + ".bak:stale"});
    auto *mcu = child<QCheckBox>(dialog, "mcuCheckBox");
    mcu->setChecked(false);
    QCOMPARE(m_root->files(Dev), QStringList({McuImage + ".bak", enc + ".bak"}));
    QCOMPARE(m_root->read(Dev + "/" + enc + ".bak"), QByteArray("secret"));
    QCOMPARE(dialog->updateType(), 1);
    // Checking the box again takes the .bak ending off both files and sets bit 2, so the medium
    // and the mask are back where they began.
    mcu->setChecked(true);
    QCOMPARE(m_root->files(Dev), QStringList({McuImage, enc}));
    QCOMPARE(m_root->read(Dev + "/" + McuImage), QByteArray("image"));
    QCOMPARE(dialog->updateType(), 3);

    // The data store's MCU image name.
    delete m_dialog;
    // The store is filled before the second dialog is built. Its file name then takes the place of
    // the default image name.
    AppData::GetInstance()->setMcuType(4);
    AppData::GetInstance()->setMcuUpdateFileName(QStringLiteral("mcu_v4.img"));
    dialog = newDialog(3, {"mcu_v4.img"});
    child<QCheckBox>(dialog, "mcuCheckBox")->setChecked(false);
    QVERIFY(m_root->exists(Dev + "/mcu_v4.img.bak"));
}

void TestSystemUpdateCheck::mcuBoxStaysOnMedium()
{
    // A linked image is not the medium's file, and a name from the data
    // store with a path in it is no image name at all.
    m_root->medium("/outside", {"firmware:keep"});
    m_root->medium(Dev);
    QVERIFY(::symlink(qPrintable(m_root->path("/outside/firmware")), qPrintable(m_root->path(Dev + "/" + McuImage))) == 0);
    SystemUpdateCheck *dialog = newDialog(3);
    child<QCheckBox>(dialog, "mcuCheckBox")->setChecked(false);
    // The link is still there under its own name and no .bak has appeared, so unchecking the box
    // did not rename it.
    QCOMPARE(m_root->files(Dev), QStringList({McuImage}));
    QCOMPARE(m_root->files("/outside"), QStringList({"firmware"}));
    delete m_dialog;

    AppData::GetInstance()->setMcuType(1);
    AppData::GetInstance()->setMcuUpdateFileName(QStringLiteral("../outside/firmware"));
    dialog = newDialog(3);
    child<QCheckBox>(dialog, "mcuCheckBox")->setChecked(false);
    QCOMPARE(m_root->files("/outside"), QStringList({"firmware"}));
    // Bit 2 is cleared although no file was renamed: the mask follows the box, not the outcome of
    // the rename.
    QCOMPARE(dialog->updateType(), 1);
}

void TestSystemUpdateCheck::unmount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("closes");
    QTest::newRow("its USB medium") << int(AppMediaUsb) << Dev << true;
    QTest::newRow("another USB medium") << int(AppMediaUsb) << "/media/sdb1" << false;
    // Paths are compared with case, as the file system does, so this counts as a different medium.
    QTest::newRow("its directory, case differs") << int(AppMediaUsb) << "/media/SDA1" << false;
    QTest::newRow("a card at that directory") << int(AppMediaCard) << Dev << false;
}

void TestSystemUpdateCheck::unmount()
{
    QFETCH(int, type);
    QFETCH(QString, dir);
    QFETCH(bool, closes);
    SystemUpdateCheck *dialog = newDialog();
    // The test makes this connection itself. Connections by name are checked only at run time, and
    // connect() returns false on a wrong signature, hence the QVERIFY.
    QVERIFY(connect(FileDeviceParser::getInstance().data(), SIGNAL(deviceUnMounted(AppMediaType,QString)), dialog,
                    SLOT(deviceUnMountedSlot(AppMediaType,QString))));
    FileDeviceParser::testUnmount(AppMediaType(type), dir);
    // Closing goes through deleteLater(), so without this the dialog would still exist in the rows
    // that expect it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_dialog.isNull(), closes);
}

void TestSystemUpdateCheck::unmountDuringStart_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("stage");   // "asking", "notice" (its timer runs) or "started"
    QTest::addColumn<QString>("after");   // "gone", "gone, told" or "kept"

    QTest::newRow("1 asking: closes") << 1 << "asking" << "gone";
    QTest::newRow("1 during the notice: sound back, told") << 1 << "notice" << "gone, told";
    QTest::newRow("16 during the notice: sound back, told") << 16 << "notice" << "gone, told";
    QTest::newRow("8 during the DAB start: sound back, told") << 8 << "notice" << "gone, told";
    QTest::newRow("1 after the application start: nothing") << 1 << "started" << "kept";
    QTest::newRow("16 after the pack start: nothing") << 16 << "started" << "kept";
}

void TestSystemUpdateCheck::unmountDuringStart()
{
    QFETCH(int, mask);
    QFETCH(QString, stage);
    QFETCH(QString, after);
    // Needed for mask 16, whose pack start gives up when there is no user update data.
    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeUsb, "usb!");
    SystemUpdateCheck *dialog = newDialog(mask);
    QVERIFY(connect(FileDeviceParser::getInstance().data(), SIGNAL(deviceUnMounted(AppMediaType,QString)), dialog,
                    SLOT(deviceUnMountedSlot(AppMediaType,QString))));
    QSignalSpy dab(&BaseControl::getInstance()->mAppControl, SIGNAL(dabUpdateStart()));
    QVERIFY(dab.isValid());
    if (stage != "asking")
        dialog->startUpdate();
    // The id is 0 at the "asking" stage, where nothing has been confirmed and neither start timer
    // runs.
    const int startTimer = update::timerWithInterval(dialog, mask == 8 ? 1500 : 3000);
    if (stage == "started")
        pk::fireTimer(dialog, startTimer);
    else if (stage == "notice")
        QVERIFY(startTimer);
    // Drops the calls made by the confirmation, such as the mute, so the comparison below sees
    // just what the unmount and anything after it cause.
    standin::Record::clear();

    FileDeviceParser::testUnmount(AppMediaUsb, Dev);
    // A start step that was still to come never comes.
    if (m_dialog && startTimer)
        pk::fireTimer(dialog, startTimer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Takes the part before the comma: "gone, told" becomes "gone", and "kept" stays as it is.
    QCOMPARE(m_dialog ? QStringLiteral("kept") : QStringLiteral("gone"), after.section(',', 0, 0));
    // The sound is switched back on only where the confirmation had muted it and the start had not
    // yet happened. While the dialog is still asking there is nothing to undo.
    const QStringList expected = after == "gone, told" ? QStringList{"audio setMute(false, false)"} : QStringList();
    QCOMPARE(update::calls({"audio", "mcu", "activity", "platform", "vendor"}), expected);
    QCOMPARE(dab.count(), 0);
    bool told = false;
    // Searches the whole layer, because the message has to be shown by something other than the
    // dialog, which is gone by then.
    for (QLabel *l : UIManager::getUIHerarchy(0)->findChildren<QLabel *>())
        told = told || (l->isVisible() && l->text() == "The upgrade could not be started, please try again.");
    QCOMPARE(told, after.endsWith("told"));
}

void TestSystemUpdateCheck::autoConfirm()
{
    // Without the marker nothing but the close timer runs.
    SystemUpdateCheck *dialog = newDialog(2);
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    delete m_dialog;

    // The marker file changes two things: the question becomes an announcement, and a 10 s timer
    // runs beside the 60 s one.
    dialog = newDialog(2, {"DEFAULT_AUTO_UPDATE.BIN"});
    QCOMPARE(update::question(dialog), QStringLiteral("After 10 seconds, the system will automatically upgrade!"));
    const int id = update::timerWithInterval(dialog, 10000);
    QVERIFY(id);
    standin::Record::clear();
    pk::fireTimer(dialog, id);
    // The countdown leads to the same start as a press on OK: mask 2 opens the update activity at
    // once, with no 3 s notice before it.
    QCOMPARE(update::calls({"activity"}), QStringList({"activity startActivity(update, false)"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_dialog);
}

void TestSystemUpdateCheck::autoConfirmFollowsOkButton()
{
    SystemUpdateCheck *dialog = newDialog(16, {"DEFAULT_AUTO_UPDATE.BIN"});
    const int first = update::timerWithInterval(dialog, 10000);
    QVERIFY(first);
    // A hidden OK stops the countdown, and showing it again starts a full 10 s.
    dialog->hideOKButton(true);
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    dialog->hideOKButton(false);
    QVERIFY(update::timerWithInterval(dialog, 10000));
    // Once ended, OK shown again does not bring it back.
    dialog->stopAutoUpdate();
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    dialog->hideOKButton(true);
    dialog->hideOKButton(false);
    QVERIFY(!update::timerWithInterval(dialog, 10000));
}

void TestSystemUpdateCheck::answersEndTimers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("confirm") << "confirm";
}

void TestSystemUpdateCheck::answersEndTimers()
{
    QFETCH(QString, answer);
    SystemUpdateCheck *dialog = newDialog(1, {"DEFAULT_AUTO_UPDATE.BIN"});
    QTest::mouseClick(child<QPushButton>(dialog, answer == "cancel" ? "cancelButton" : "confirmButton"), Qt::LeftButton);
    // Either answer must stop the countdown; left running, it could confirm an update the user had
    // just cancelled.
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    if (answer == "cancel") {
        QVERIFY(dialog->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_dialog);
    } else {
        // The dialog still ends by itself, 60 s after the confirmation.
        QVERIFY(update::timerWithInterval(dialog, 60000));
    }
}

void TestSystemUpdateCheck::confirmOnce()
{
    // The old content shows that the confirmation rewrites a flag file already on the medium.
    m_root->medium(Dev, {"_NO_MCU_UPDATE_FLAG.img:old"});
    SystemUpdateCheck *dialog = newDialog(1);
    standin::Record::clear();
    dialog->startUpdate();
    const QByteArray flag = m_root->read(Dev + "/_NO_MCU_UPDATE_FLAG.img");
    QCOMPARE(flag, QByteArray("-1\n"));
    // Removed so that a second write would show: the file would be back after the repeated
    // confirmations.
    QFile::remove(m_root->path(Dev + "/_NO_MCU_UPDATE_FLAG.img"));
    const QStringList first = update::calls({"audio", "vendor", "activity", "mcu"});

    // Tries both ways in, the button and the direct call, as neither may run the sequence a second
    // time.
    QTest::mouseClick(child<QPushButton>(dialog, "confirmButton"), Qt::LeftButton);
    dialog->startUpdate();
    QVERIFY(!m_root->exists(Dev + "/_NO_MCU_UPDATE_FLAG.img"));
    QCOMPARE(update::calls({"audio", "vendor", "activity", "mcu"}), first);
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Sync).size(), 1);

    // The application start and the black page wait for this timer, so a doubled start would show
    // only now, as two calls or two pages.
    pk::fireTimer(dialog, update::timerWithInterval(dialog, 3000));
    QCOMPARE(standin::Record::count("mcu", "SendDataToMcu"), 1);
    QCOMPARE(UIManager::getUIHerarchy(0)->findChildren<QWidget *>(QStringLiteral("kxMaskBackground")).size(), 1);
}

void TestSystemUpdateCheck::startSequence_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("ota");
    QTest::addColumn<QString>("flag");      // the MCU flag file's content, "-" when absent
    QTest::addColumn<QStringList>("steps"); // audio, activity, MCU, vendor and platform calls after the confirmation
    QTest::addColumn<bool>("blackPage");
    QTest::addColumn<bool>("dabSignal");
    QTest::addColumn<QString>("after");     // the dialog then: "gone" or "hidden"

    const QString mute = "audio setMute(true, false)";
    const QString unmute = "audio setMute(false, false)";
    const QString appStart = "mcu SendDataToMcu(12, 204, 4)";
    const QString reset162 = "vendor getVendorPosOffset(162)";
    // The record of a 16-byte save at position 162. Just the first byte varies: 31 for reset flag
    // 1, 30 for reset flag 0.
    auto save162 = [](const char *c) {
        return QStringLiteral("vendor saveVendorDataString(16, 6144) [%1 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00]")
            .arg(QLatin1String(c));
    };
    // The order matters. User data and vendor position are fetched before anything is changed, so
    // a failure can still be backed out; the reset comes last, after the data has been saved.
    auto packStart = [&](int kind) {
        return QStringList{QStringLiteral("platform getUserUpdateData(%1, English)").arg(kind),
                           "vendor getVendorPosOffset(0)",
                           "mcu SendBeatHeartOnOff(1)",
                           mute,
                           QStringLiteral("vendor saveVendorDataString(4, 0) [%1]").arg(kind == 5 ? "6f 74 61 21" : "75 73 62 21"),
                           "platform softWareReset()"};
    };

    // No bit is set, so there is nothing to start: the sound is muted, the type is found wrong and
    // the sound comes back. The flag file placed by the test is removed in this case too.
    QTest::newRow("0: type error, unmuted") << 0 << 0 << "-" << QStringList{mute, unmute} << false << false << "gone";
    QTest::newRow("1: flag file, application start")
        << 1 << 0 << "-1\n" << QStringList{mute, mute, appStart} << true << false << "hidden";
    QTest::newRow("2: the update activity")
        << 2 << 0 << "-" << QStringList{mute, "activity startActivity(update, false)"} << false << false << "gone";
    // 3 includes the MCU bit, so no flag file may remain; the "old" one is deleted. Only masks
    // with App and without MCU, here 1 and 17, leave a file with -1.
    QTest::newRow("3: no flag file") << 3 << 0 << "-" << QStringList{mute, mute, appStart} << true << false << "hidden";
    QTest::newRow("4: CTL, the dab activity")
        << 4 << 0 << "-" << QStringList{mute, "activity startActivity(dab, false)"} << false << true << "gone";
    QTest::newRow("8: tuner, the dab activity")
        << 8 << 0 << "-" << QStringList{mute, "activity startActivity(dab, false)"} << false << true << "gone";
    QTest::newRow("17: reset flag 1, the application wins")
        << 17 << 0 << "-1\n" << QStringList{reset162, save162("31"), mute, mute, appStart} << true << false << "hidden";
    // 18 is 16 + 2. The MCU bit makes the reset flag 0, whereas 16, 17 and 24 lack it and save 1.
    QTest::newRow("18: reset flag 0, pack start")
        << 18 << 0 << "-" << (QStringList{reset162, save162("30"), mute} + packStart(7)) << false << false << "hidden";
    QTest::newRow("16 from USB: data kind 7")
        << 16 << 0 << "-" << (QStringList{reset162, save162("31"), mute} + packStart(7)) << false << false << "hidden";
    QTest::newRow("16 over the air: data kind 5")
        << 16 << 1 << "-" << (QStringList{reset162, save162("31"), mute} + packStart(5)) << false << false << "hidden";
    // 24 is 16 + 8. The reset flag is saved as for a pack, but the tuner goes first and no pack
    // start follows.
    QTest::newRow("24: tuner with a pack: dab, reset flag written")
        << 24 << 0 << "-" << QStringList{reset162, save162("31"), mute, "activity startActivity(dab, false)"} << false << true
        << "gone";
}

void TestSystemUpdateCheck::startSequence()
{
    QFETCH(int, mask);
    QFETCH(int, ota);
    QFETCH(QString, flag);
    QFETCH(QStringList, steps);
    QFETCH(bool, blackPage);
    QFETCH(bool, dabSignal);
    QFETCH(QString, after);

    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeUsb, "usb!");
    // Different data for the two kinds, so the saved bytes reveal which one was picked; otaFlag
    // decides between them.
    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeOta, "ota!");
    AppData::GetInstance()->otaFlag = ota;
    SystemUpdateCheck *dialog = newDialog(mask, {"_NO_MCU_UPDATE_FLAG.img:old"});
    QSignalSpy dab(&BaseControl::getInstance()->mAppControl, SIGNAL(dabUpdateStart()));
    QVERIFY(dab.isValid());
    standin::Record::clear();

    // confirmAndRun() confirms once more. That must have no effect, or the expected steps would
    // contain the first mutes twice. No events are delivered in between, so a dialog that is
    // already closing still exists for that call.
    dialog->startUpdate();
    // Before its timer the DAB signal waits, the application or the pack too.
    QCOMPARE(dab.count(), 0);
    QCOMPARE(standin::Record::count("mcu", "SendDataToMcu"), 0);
    confirmAndRun(dialog);

    const QString flagPath = Dev + "/_NO_MCU_UPDATE_FLAG.img";
    QCOMPARE(m_root->exists(flagPath) ? QString::fromLatin1(m_root->read(flagPath)) : QString("-"), flag);
    QCOMPARE(update::calls({"audio", "activity", "mcu", "vendor", "platform"}), steps);
    QCOMPARE(UIManager::getUIHerarchy(0)->findChild<QWidget *>(QStringLiteral("kxMaskBackground")) != nullptr, blackPage);
    QCOMPARE(dab.count(), dabSignal ? 1 : 0);
    QCOMPARE(m_dialog ? QStringLiteral("hidden") : QStringLiteral("gone"), after);
    // A dialog that lives on must leave the user nothing to press: it is hidden, or it shows no
    // buttons.
    if (m_dialog)
        QVERIFY(m_dialog->isHidden() || update::buttons(m_dialog).isEmpty());
    // Files are flushed after each flag written.
    const int syncs = ((mask & 3) == 1 ? 1 : 0) + ((mask & 16) ? 1 : 0);
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Sync).size(), syncs);
    for (const auto &run : RecordingRunner::global().runsOf(panekit::programs::Sync))
        QVERIFY(run.arguments.isEmpty());
}

void TestSystemUpdateCheck::packStartFailure_data()
{
    QTest::addColumn<bool>("userData");
    QTest::addColumn<bool>("position0");
    QTest::newRow("no user update data") << false << true;
    QTest::newRow("no vendor position 0") << true << false;
}

void TestSystemUpdateCheck::packStartFailure()
{
    QFETCH(bool, userData);
    QFETCH(bool, position0);
    if (userData)
        PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeUsb, "usb!");
    // Position -1 stands for "not found". The user data is present in this row, so the missing
    // position alone has to stop the start.
    if (!position0)
        VendorDataControl::testSetPosition(VendorDataControl::VendorPosUserUpdateData, 0, -1);
    SystemUpdateCheck *dialog = newDialog(16);
    standin::Record::clear();
    confirmAndRun(dialog);

    // Nothing was handed over: sound back, dialog gone, the user told.
    const QStringList audio = update::calls({"audio"});
    // Only the last audio call counts: the confirmation mutes first, and whatever else happens the
    // sound must be on at the end.
    QCOMPARE(audio.last(), QStringLiteral("audio setMute(false, false)"));
    QCOMPARE(standin::Record::count("platform", "softWareReset"), 0);
    // The heartbeat call comes before the save and the reset in a good start, so a count of 0
    // shows that the start stopped ahead of its first lasting step.
    QCOMPARE(standin::Record::count("mcu", "SendBeatHeartOnOff"), 0);
    QVERIFY(!m_dialog);
    bool told = false;
    for (QLabel *l : UIManager::getUIHerarchy(0)->findChildren<QLabel *>())
        told = told || (l->isVisible() && l->text() == "The upgrade could not be started, please try again.");
    QVERIFY(told);
}

void TestSystemUpdateCheck::autoResetFlagErrors_data()
{
    QTest::addColumn<bool>("noPosition");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("saves");
    QTest::newRow("no position 162: nothing written")
        << true << false << "[SystemUpdate] get AutoResetWhenUpgradeEnd position error." << 0;
    QTest::newRow("write fails: logged, goes on") << false << true << "[SystemUpdate] save AutoResetWhenUpgradeEnd error." << 1;
}

void TestSystemUpdateCheck::autoResetFlagErrors()
{
    QFETCH(bool, noPosition);
    QFETCH(bool, saveFails);
    QFETCH(QString, log);
    QFETCH(int, saves);
    if (noPosition)
        VendorDataControl::testSetPosition(VendorDataControl::VendorPosAutoResetWhenUpgradeEnd, 0, -1);
    VendorDataControl::testSetSaveFails(saveFails);
    // 17 writes both flags, the file on the medium and the reset flag in the vendor store, so a
    // fault in the second can be told apart from the first.
    SystemUpdateCheck *dialog = newDialog(17);
    standin::Record::clear();
    // Has to be announced before the call that logs it. Qt Test also fails the test if the message
    // never comes, so this checks the log as well.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(log));
    dialog->startUpdate();
    QCOMPARE(standin::Record::count("vendor", "saveVendorDataString"), saves);
    // One flush belongs to the flag file. The second follows the attempt to save, even a failed
    // one: 1 + 0 = 1 without a position, 1 + 1 = 2 when the write fails.
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Sync).size(), 1 + saves);
    // The update goes on.
    QVERIFY(update::timerWithInterval(dialog, 3000));
}

void TestSystemUpdateCheck::flagFileNeverFollowsLinks()
{
    m_root->medium("/outside", {"victim:keep"});
    m_root->medium(Dev);
    QVERIFY(::symlink(qPrintable(m_root->path("/outside/victim")),
                      qPrintable(m_root->path(Dev + "/_NO_MCU_UPDATE_FLAG.img"))) == 0);
    SystemUpdateCheck *dialog = newDialog(1);
    dialog->startUpdate();
    QCOMPARE(m_root->read("/outside/victim"), QByteArray("keep"));
    const QFileInfo flag(m_root->path(Dev + "/_NO_MCU_UPDATE_FLAG.img"));
    // Reading the path would follow a link and could not tell the two apart, so the type is
    // checked too: the link must have been replaced by a regular file, not written through.
    QVERIFY(!flag.isSymLink());
    QCOMPARE(m_root->read(Dev + "/_NO_MCU_UPDATE_FLAG.img"), QByteArray("-1\n"));
}

PK_TEST_MAIN(TestSystemUpdateCheck)
#include "tst_systemupdatecheck.moc"
