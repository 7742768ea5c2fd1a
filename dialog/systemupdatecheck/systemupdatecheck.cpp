// The update confirmation dialog: its form, the check boxes, the automatic
// confirmation and the ways it ends.

#include "dialog/systemupdatecheck/systemupdatecheck.h"

#include "ui_systemupdatecheck.h"

#include "base/mappcontrol/updatemedium.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

#include <cstdio>

bool SystemUpdateCheck::bIsHaveInstance = false;

namespace {

constexpr int AutoUpdateMs = 10000;
// Kind of a mounted medium: a USB stick.
constexpr int UsbMedium = 1;
const QRect DialogRect(300, 170, 790, 396);
// Room between the check boxes and the message below them.
constexpr int BoxGap = 4;

// While check boxes show, the message keeps its ink below them: its label
// starts under the lowest box shown and may reach down to the buttons, so
// that the room it loses at the top is given back below.
void keepMessageBelowBoxes(QWidget *dialog)
{
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("titlelabel"));
    if (!label)
        return;
    QWidget *area = label->parentWidget();
    auto inArea = [area](QWidget *w, const QPoint &at) { return area->mapFromGlobal(w->mapToGlobal(at)).y(); };
    int top = -1;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->isVisibleTo(dialog))
            top = qMax(top, inArea(box, QPoint(0, box->height())) + BoxGap);
    }
    if (top <= label->y())
        return;
    QRect place = label->geometry();
    place.setTop(top);
    for (const char *name : {"confirmButton", "cancelButton"}) {
        if (auto *button = dialog->findChild<QWidget *>(QLatin1String(name)))
            place.setBottom(qMax(place.bottom(), inArea(button, QPoint(0, 0)) - BoxGap - 1));
    }
    label->setGeometry(place);
}

// An absent source counts as success (0), so callers can try each possible name without testing
// first; only a failed rename gives another value.
int renameIfPresent(const QString &dir, const QString &from, const QString &to)
{
    if (!UpdateMedium::hasFile(dir, from))
        return 0;
    const QString target = UpdateMedium::filePath(dir, to);
    // rename(2) replaces a file of the target name, as the updater expects.
    const int rc = std::rename(QFile::encodeName(UpdateMedium::filePath(dir, from)).constData(),
                               QFile::encodeName(target).constData());
    if (rc != 0)
        qCWarning(lcUpdate) << "[SystemUpdate] rename failed:" << from << "->" << to;
    return rc;
}

} // namespace

SystemUpdateCheck::SystemUpdateCheck(QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_SystemUpdateCheck)
{
    m_form->setupUi(this);
    // The unit's place; a smaller screen gets the dialog in its middle.
    const QRect screen = kxappframework::UIManager::getDeskTopRect();
    // The dialog reaches to x 1090 and y 566. A screen of 1024 x 600 at the origin cannot hold
    // that width, so the dialog is centred there, with its corner at (117, 102).
    QRect place = DialogRect;
    if (!screen.contains(place))
        place.moveCenter(screen.center());
    setGeometry(place);
    raise();
    show();

    m_updateType = 1;
    bIsHaveInstance = true;

    // The widgets are looked up by name and tested, so a form without one of them simply goes
    // without that connection.
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("confirmButton")))
        connect(ok, SIGNAL(clicked()), this, SLOT(okBtnClick()));
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("cancelButton")))
        connect(cancel, SIGNAL(clicked()), this, SLOT(cancelBtnClick()));
    for (const char *name : {"cancelIconBtn", "okIconBtn"}) {
        if (auto *button = findChild<KxIconButton *>(QLatin1String(name)))
            connect(button, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    }

    m_closeTimerId = startTimer(CloseMs);

    if (auto *hide = findChild<KxIconButton *>(QStringLiteral("hideButton")))
        connect(hide, SIGNAL(btnLongRelease(QString)), this, SLOT(btnClickedSlot(QString)));

    // All four boxes start hidden. They are connected here already, so a later setChecked() in
    // showCheckBox() that changes a box also runs its slot.
    const struct {
        const char *name;
        const char *slot;
    } boxes[] = {
        {"appCheckBox", SLOT(appCheckToggled(bool))},
        {"mcuCheckBox", SLOT(mcuCheckToggled(bool))},
        {"tunerCheckBox", SLOT(tunerCheckToggled(bool))},
        {"CTLCheckBox", SLOT(ctlCheckToggled(bool))},
    };
    for (const auto &box : boxes) {
        if (auto *check = findChild<QCheckBox *>(QLatin1String(box.name))) {
            check->hide();
            connect(check, SIGNAL(toggled(bool)), this, box.slot);
        }
    }
}

SystemUpdateCheck::~SystemUpdateCheck()
{
    qCInfo(lcUpdate) << "[SystemUpdate] SystemUpdateCheck::~SystemUpdateCheck";
    // Cleared before exitView(), so that a directly connected slot no longer sees this dialog as
    // the existing one.
    bIsHaveInstance = false;
    emit exitView();
    delete m_form;
}

// Hiding only stops the countdown and leaves m_autoUpdate as it is; showing OK again starts a full
// new wait if the medium asked for one.
void SystemUpdateCheck::hideOKButton(bool hide)
{
    for (const char *name : {"confirmButton", "okIconBtn"}) {
        if (auto *button = findChild<QWidget *>(QLatin1String(name)))
            button->setHidden(hide);
    }
    // The automatic confirmation counts down only while OK can be seen.
    if (hide)
        killTimerId(m_autoUpdateTimerId);
    else
        restartAutoUpdateTimer();
}

void SystemUpdateCheck::hideCancelButton(bool hide)
{
    for (const char *name : {"cancelButton", "cancelIconBtn"}) {
        if (auto *button = findChild<QWidget *>(QLatin1String(name)))
            button->setHidden(hide);
    }
}

void SystemUpdateCheck::setPromptMsg(QString text)
{
    if (auto *label = findChild<QLabel *>(QStringLiteral("titlelabel")))
        label->setText(text);
}

void SystemUpdateCheck::showCheckBox()
{
    if (m_updateType & 1) {
        if (auto *check = findChild<QCheckBox *>(QStringLiteral("appCheckBox"))) {
            check->show();
            check->setChecked(true);
        }
    }
    if (m_updateType & 2) {
        if (auto *check = findChild<QCheckBox *>(QStringLiteral("mcuCheckBox"))) {
            check->show();
            check->setChecked(true);
        }
    }
    keepMessageBelowBoxes(this);
}

// The marker file is looked for in m_devName, which is why the directory has to be known before
// the mask.
void SystemUpdateCheck::setUpdateType(int mask)
{
    m_updateType = mask;
    AppData::GetInstance()->setUpdateType(m_updateType);
    if (UpdateMedium::hasFile(m_devName, QStringLiteral("SHOW_CHECKBOX.BIN"))) {
        qCInfo(lcUpdate) << "[SystemUpdate] show checkbox";
        showCheckBox();
    }
}

void SystemUpdateCheck::setDevName(const QString &dir)
{
    m_devName = dir;
    const QString marker = QStringLiteral("DEFAULT_AUTO_UPDATE.BIN");
    if (!UpdateMedium::hasFile(m_devName, marker))
        return;
    qCInfo(lcUpdate) << "[SystemUpdate] setDevName " << m_devName + QLatin1Char('/') + marker;
    // A medium named after the confirmation must not start another countdown.
    m_autoUpdate = !m_confirmed;
    restartAutoUpdateTimer();
    setPromptMsg(QStringLiteral("After 10 seconds, the system will automatically upgrade!"));
}

void SystemUpdateCheck::startUpdate()
{
    btnClickedSlot(QStringLiteral("ID_confirm"));
}

// Clearing the flag as well as the timer is what keeps a later hideOKButton(false) from counting
// down again.
void SystemUpdateCheck::stopAutoUpdate()
{
    m_autoUpdate = false;
    killTimerId(m_autoUpdateTimerId);
}

void SystemUpdateCheck::deviceUnMountedSlot(AppMediaType type, QString name)
{
    if (type != AppMediaType(UsbMedium) || name != m_devName)
        return;
    // Once the start has gone out the update runs on; the hidden dialog
    // stays, so that no other opens.
    if (m_startSent)
        return;
    // Muted, with the start still to come: it never comes now.
    if (m_dabTimerId != 0 || m_blackScreenTimerId != 0) {
        killTimerId(m_dabTimerId);
        killTimerId(m_blackScreenTimerId);
        failStart();
        return;
    }
    close();
}

void SystemUpdateCheck::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // Idle timer members hold 0, so an event with id 0 would match one of them.
    if (id == 0)
        return;
    // Qt timers repeat. Each branch kills its own timer before acting, which makes it fire once,
    // and leaves the member at 0 for the tests elsewhere.
    if (id == m_closeTimerId) {
        killTimerId(m_closeTimerId);
        close();
    } else if (id == m_autoUpdateTimerId) {
        killTimerId(m_autoUpdateTimerId);
        // This may start the DAB or black screen timer; both keep running while the dialog is
        // hidden.
        okBtnClick();
        hide();
    } else if (id == m_dabTimerId) {
        killTimerId(m_dabTimerId);
        dabTimerFired();
    } else if (id == m_blackScreenTimerId) {
        killTimerId(m_blackScreenTimerId);
        blackScreenTimerFired();
    }
}

// The single entry for the text buttons, the icon buttons, startUpdate() and the automatic
// confirmation. A long press on the hide button reveals the check boxes without the marker file;
// an unknown id does nothing.
void SystemUpdateCheck::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_confirm")) {
        confirmSequence();
    } else if (id == QLatin1String("ID_cancel")) {
        close();
    } else if (id == QLatin1String("ID_hideButton")) {
        showCheckBox();
    }
}

void SystemUpdateCheck::okBtnClick()
{
    btnClickedSlot(QStringLiteral("ID_confirm"));
}

void SystemUpdateCheck::cancelBtnClick()
{
    btnClickedSlot(QStringLiteral("ID_cancel"));
}

void SystemUpdateCheck::appCheckToggled(bool check)
{
    changeBit(1, check);
}

void SystemUpdateCheck::mcuCheckToggled(bool check)
{
    // The updater takes the MCU firmware it finds: set aside, it is skipped.
    const QString image = UpdateMedium::mcuImageName();
    if (!image.isEmpty()) {
        const QString enc = image + QStringLiteral(".enc");
        const QString bak = QStringLiteral(".bak");
        // For an image named fw.bin, unchecking turns fw.bin into fw.bin.bak and fw.bin.enc into
        // fw.bin.enc.bak; checking reverses both. Whichever of the files is absent is passed over.
        if (check) {
            renameIfPresent(m_devName, image + bak, image);
            renameIfPresent(m_devName, enc + bak, enc);
        } else {
            renameIfPresent(m_devName, image, image + bak);
            renameIfPresent(m_devName, enc, enc + bak);
        }
    }
    changeBit(2, check);
}

void SystemUpdateCheck::tunerCheckToggled(bool check)
{
    changeBit(8, check);
}

void SystemUpdateCheck::ctlCheckToggled(bool check)
{
    changeBit(4, check);
}

// Replaces QWidget::close() for this class. deleteLater() waits for the event loop, so a caller
// may still use the object until it returns, as failPackStart() does.
void SystemUpdateCheck::close()
{
    stopAutoUpdate();
    hide();
    deleteLater();
}

// Taking the MCU bit out of mask 3 leaves 3 & ~2 = 1, the case for which confirmSequence() writes
// the flag against an MCU update. AppData is given the new mask each time, so both stay equal.
void SystemUpdateCheck::changeBit(int bit, bool on)
{
    if (on)
        m_updateType |= bit;
    else
        m_updateType &= ~bit;
    AppData::GetInstance()->setUpdateType(m_updateType);
}

// Takes the member by reference to reset it: 0 means "not running", and confirmSequence() decides
// by that whether to close.
void SystemUpdateCheck::killTimerId(int &id)
{
    if (id != 0) {
        killTimer(id);
        id = 0;
    }
}

// The old timer goes first; otherwise it would keep firing under an id nobody remembers.
void SystemUpdateCheck::restartAutoUpdateTimer()
{
    if (!m_autoUpdate)
        return;
    killTimerId(m_autoUpdateTimerId);
    m_autoUpdateTimerId = startTimer(AutoUpdateMs);
}
