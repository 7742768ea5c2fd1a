#include "base/vkeyboard/vkeyboard.h"

#include "dialog/comdialogkit/comdialogkit.h"
#include "util/formscale.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"

#include "ui_vkeyboardform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>

namespace {

// The form's size of the Search and Space texts.
const int TextKeyPointSize = 34;

// Only the ASCII letters count, so an accented capital is not treated as a letter key.
bool isCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isLetterId(const QString &id)
{
    return id.size() == 1 && isCapital(id.at(0));
}

// What the debug line names: the function keys by id, never the characters
// typed, which may be a password.
QString loggedId(const QString &id)
{
    return id.startsWith(QLatin1String("ID_")) || id.isEmpty() ? id : QStringLiteral("(character)");
}

// The digit a long press on a top-row letter types.
int topRowDigit(QChar c)
{
    static const char TopRow[] = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i) {
        // Q at index 0 gives 1 and O at index 8 gives 9, while P at index 9 gives 10 % 10 = 0.
        if (c == QLatin1Char(TopRow[i]))
            return (i + 1) % 10;
    }
    return -1;
}

} // namespace

vKeyboard::vKeyboard(QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_vKeyboard)
{
    m_form->setupUi(this);
    // The texts the form gave the Search and Space keys.
    m_okText = QCoreApplication::translate("vKeyboard", "Search");
    m_spaceText = QCoreApplication::translate("vKeyboard", "Space");
    ComDialogKit::fitPointSize(m_form->KeyBtn_Search, m_okText, TextKeyPointSize);
    m_formPlaces.append({m_form->bkg, m_form->bkg->geometry()});
    for (QWidget *key : m_form->bkg->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        m_formPlaces.append({key, key->geometry()});
    connectKeys(this);

    m_capsLockKey = findChild<KxIconButton *>(QStringLiteral("KeyBtn_CapsLock"));
    if (m_capsLockKey) {
        const bool upper = AppData::GetInstance()->CapsLockState();
        initCapsLockState(upper);
        m_capsLockKey->setIsDown(upper);
    }
}

vKeyboard::~vKeyboard()
{
    delete m_form;
}

void vKeyboard::connectKeys(QWidget *root)
{
    const QObjectList children = root->children();
    for (QObject *object : children) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child)
            continue;
        if (qobject_cast<KxIconButton *>(child) || qobject_cast<KxDisLabel *>(child)) {
            wire(child);
            // A key's or label's own children are not visited.
            continue;
        }
        const QObjectList inner = child->children();
        for (QObject *innerObject : inner) {
            if (auto *innerWidget = qobject_cast<QWidget *>(innerObject))
                wire(innerWidget);
        }
    }
}

void vKeyboard::wire(QWidget *child)
{
    if (auto *key = qobject_cast<KxIconButton *>(child)) {
        connect(key, SIGNAL(btnClicked(QString)), this, SLOT(dealwithKeysClicked(QString)));
        connect(key, SIGNAL(btnLongPress(QString)), this, SLOT(dealwithKeysLongClicked(QString)));
        if (isLetterId(key->buttonID()))
            m_letterKeys.append(key);
    } else if (auto *label = qobject_cast<KxDisLabel *>(child)) {
        connect(label, SIGNAL(released(int)), this, SLOT(kxdislabelRelease(int)));
    }
}

void vKeyboard::setOKBtnText(QString text)
{
    m_okText = text;
    m_form->KeyBtn_Search->setDisplayText(text);
    const panekit::FormScale scale(QSize(FormWidth, FormHeight), size());
    ComDialogKit::fitPointSize(m_form->KeyBtn_Search, text, scale.mapFontSize(TextKeyPointSize));
}

void vKeyboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const panekit::FormScale scale(QSize(FormWidth, FormHeight), size());
    for (const FormPlace &place : qAsConst(m_formPlaces)) {
        if (place.widget)
            place.widget->setGeometry(scale.map(place.rect));
    }
    // The panel's picture is drawn at its own size on the form's panel only.
    m_form->bkg->setFitPixmapSize(!scale.isIdentity());
    ComDialogKit::fitPointSize(m_form->KeyBtn_Search, m_okText, scale.mapFontSize(TextKeyPointSize));
    ComDialogKit::fitPointSize(m_form->KeyBtn_Space, m_spaceText, scale.mapFontSize(TextKeyPointSize));
}

void vKeyboard::initCapsLockState(bool upper)
{
    for (KxIconButton *key : qAsConst(m_letterKeys)) {
        if (key)
            key->setDisplayText(upper ? key->buttonID().toUpper() : key->buttonID().toLower());
    }
}

// The event must be on the heap because postEvent takes ownership of it. It is delivered later by
// the event loop, so the text entry has not changed yet when this returns.
void vKeyboard::postKey(int key, const QString &text)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1));
}

void vKeyboard::dealwithKeysClicked(QString id)
{
    qCDebug(lcViews) << "dealwithKeysClicked" << loggedId(id);
    if (id.isEmpty())
        return;
    if (id.size() == 1) {
        // The key code is the capital in either case and only the text follows caps lock: with it
        // off, A posts code 65 with the text "a". Single characters other than A to Z and 0 to 9
        // post nothing.
        const QChar c = id.at(0);
        if (isCapital(c))
            postKey(c.unicode(), AppData::GetInstance()->CapsLockState() ? id : id.toLower());
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            postKey(c.unicode(), id);
        return;
    }
    if (id.startsWith(QLatin1String("num"))) {
        // "num7" posts 0x37 with the text "7". A suffix that is not a number converts to 0 and
        // types 0, while "num12" falls outside the range and is dropped.
        const int n = id.mid(3).toInt();
        if (n >= 0 && n <= 9)
            postKey(0x30 + n, QString::number(n));
        return;
    }
    if (id == QLatin1String("ID_Backspace")) {
        postKey(Qt::Key_Backspace, id);
    } else if (id == QLatin1String("ID_search")) {
        postKey(Qt::Key_Search, id);
    } else if (id == QLatin1String("ID_Space")) {
        postKey(Qt::Key_Space, QStringLiteral(" "));
    } else if (id == QLatin1String("ID_Hide")) {
        emit hideKeyboardSig();
    } else if (id == QLatin1String("ID_CapsLock")) {
        AppData *data = AppData::GetInstance();
        const bool upper = !data->CapsLockState();
        // The state is stored even if the form has no caps-lock key, because letter taps read it
        // from the data store and not from the labels.
        data->setCapsLockState(upper);
        if (m_capsLockKey) {
            initCapsLockState(upper);
            m_capsLockKey->setIsDown(upper);
        }
    }
}

void vKeyboard::dealwithKeysLongClicked(QString id)
{
    qCDebug(lcViews) << "dealwithKeysLongClicked" << loggedId(id);
    if (id.size() == 1) {
        // Characters outside the top row give -1 and post nothing.
        const int digit = topRowDigit(id.at(0));
        if (digit >= 0)
            postKey(0x30 + digit, QString::number(digit));
    } else if (id == QLatin1String("ID_Backspace")) {
        postKey(Qt::Key_Clear, id);
    }
}

void vKeyboard::showKeyboard()
{
    emit restartAutoExitTimer();
    show();
}

void vKeyboard::hideKeyboard()
{
    emit restartAutoExitTimer();
    hide();
}

// Label id 1 acts as the Search key, 0 posts the label's text unchanged and 2 posts it without
// spaces; other ids are ignored.
void vKeyboard::kxdislabelRelease(int id)
{
    if (id == 1) {
        postKey(Qt::Key_Search, QStringLiteral("ID_search"));
        return;
    }
    if (id != 0 && id != 2)
        return;
    // sender() is set only while a signal is being delivered, so a direct call with id 0 or 2 ends
    // here.
    auto *label = qobject_cast<KxDisLabel *>(sender());
    if (!label)
        return;
    QString text = label->text();
    if (id == 2)
        text.remove(QLatin1Char(' '));
    // The key code is Key_A whatever the label reads, so the receiver has to take the event's
    // text, which may be several characters long.
    postKey(Qt::Key_A, text);
}
