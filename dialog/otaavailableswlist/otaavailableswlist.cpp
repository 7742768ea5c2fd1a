#include "dialog/otaavailableswlist/otaavailableswlist.h"

#include "dialog/comdialogkit/comdialogkit.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/updatemedium.h"
#include "base/mapputils/mmd5verifythread.h"
#include "util/logging.h"

#include "ui_otaswlistform.h"

#include "appframework/uimanager.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTableWidget>


// Raised in the constructor and lowered in the destructor, so it stays true after exitSwList()
// until the deferred deletion has run.
bool OtaAvailableSwList::bIsHaveInstance = false;

namespace {

const QString ListDownloadId = QStringLiteral("otaConfigureFile");
constexpr int MinNameChars = 3;
constexpr int PromptMs = 3000;
// A list beyond these is no list a server means: it is refused whole.
constexpr qint64 MaxListBytes = 1024 * 1024;
constexpr int MaxListEntries = 500;
// The Upgrade buttons' string position.
constexpr int UpgradeStringPosition = 1;

// A file name from the list is used only as one plain name inside the
// update directory, and never as the list file's own name.
bool isPlainFileName(const QString &name)
{
    // An entry file bearing the list's name would replace the list on disk, and its download
    // status would be taken for the list's. "ab" is too short, while three characters are enough.
    if (name.size() < MinNameChars || !UpdateMedium::isFileName(name) || name.contains(QLatin1Char('\\'))
        || name == ListDownloadId)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString displayVersion(const QString &version)
{
    // replace() works in place, hence the copy. "1.2#&#b" becomes "1.2 b"; a second pass finds no
    // separator, so text already converted can go through again unchanged.
    QString shown = version;
    return shown.replace(QStringLiteral("#&#"), QStringLiteral(" "));
}

} // namespace

OtaAvailableSwList::OtaAvailableSwList(QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_OTASWListForm)
{
    // A queued connection can carry the status only if its type is registered under the name used
    // in the signal's signature.
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    m_form->setupUi(this);
    // The view gets its size before initUI(), which works out the column widths from the table's
    // width at that moment.
    setGeometry(kxappframework::UIManager::getMainAreaRect());
    raise();
    show();
    bIsHaveInstance = true;
    if (KxIconButton *cancel = findChild<KxIconButton *>(QStringLiteral("cancelButton")))
        connect(cancel, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    initUI();
    updateListData();
    startListDownload();
}

OtaAvailableSwList::~OtaAvailableSwList()
{
    qCDebug(lcUpdate) << "OtaAvailableSwList::~OtaAvailableSwList";
    // The check is not a child of the view and may outlive it. It is disconnected first, so that
    // no result reaches a view already being taken down, and then asked to stop.
    if (m_verifier) {
        m_verifier->disconnect(this);
        m_verifier->requestStop();
    }
    // This dialog hangs on another widget, so deleting the view would not remove it.
    closeVerifyDialog();
    bIsHaveInstance = false;
    // Directly connected receivers run inside this destructor, so they must not delete the view
    // again.
    emit exitView();
    delete m_form;
}

void OtaAvailableSwList::initUI()
{
    // Without the table nothing below is wired. The member pointers stay null, and the methods
    // that use them test for that.
    m_table = findChild<QTableWidget *>(QStringLiteral("swList"));
    if (!m_table)
        return;
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({tr("Software source"), tr("Version"), tr("Release date"), tr("Upgrade")});
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    header->setMinimumHeight(60);
    header->setMaximumHeight(200);
    m_table->setFocusPolicy(Qt::NoFocus);
    header->setFocusPolicy(Qt::NoFocus);
    updateColWidth();

    QScrollBar *tableBar = m_table->verticalScrollBar();
    m_btnDown = findChild<KxIconButton *>(QStringLiteral("btnDown"));
    m_btnUp = findChild<KxIconButton *>(QStringLiteral("btnUp"));
    if (m_btnDown) {
        connect(m_btnDown, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
        // The bar's own Show and Hide events reach eventFilter(), which switches the paging
        // buttons with them.
        tableBar->installEventFilter(this);
    }
    if (m_btnUp)
        connect(m_btnUp, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));

    m_customScrollBar = findChild<QScrollBar *>(QStringLiteral("customScrollBar"));
    if (m_customScrollBar)
        ComDialogKit::mirrorScrollBar(tableBar, m_customScrollBar);
    // The table is still empty here, so there is nothing to page through; a later range change
    // enables the buttons.
    setButtonsDisabled(true);
    if (m_customScrollBar)
        m_customScrollBar->setRange(0, 0);
    connect(tableBar, SIGNAL(rangeChanged(int,int)), this, SLOT(tableRangeChanged(int,int)));
}

void OtaAvailableSwList::setButtonsDisabled(bool disabled)
{
    if (m_btnDown)
        m_btnDown->setDisableState(disabled);
    if (m_btnUp)
        m_btnUp->setDisableState(disabled);
}

void OtaAvailableSwList::tableRangeChanged(int min, int max)
{
    // Equal ends mean that the rows fit and there is nothing to scroll: 0 to 0 disables the
    // buttons, 0 to 5 enables them.
    if (min == max) {
        setButtonsDisabled(true);
        return;
    }
    setButtonsDisabled(false);
    if (m_customScrollBar)
        m_customScrollBar->show();
}

bool OtaAvailableSwList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_table && watched == m_table->verticalScrollBar()) {
        if (event->type() == QEvent::Show)
            setButtonsDisabled(false);
        else if (event->type() == QEvent::Hide)
            setButtonsDisabled(true);
    }
    // The event is only observed; the base class decides its fate, so the scroll bar still handles
    // its own showing and hiding.
    return QWidget::eventFilter(watched, event);
}

void OtaAvailableSwList::updateColWidth()
{
    if (!m_table)
        return;
    const int w = m_table->width();
    // The shares add up to ten tenths and each is cut to whole pixels, so the columns do not
    // exceed the table: 1000 gives 250, 350, 200 and 200, while 1003 gives 250, 351, 200 and 200,
    // two pixels short.
    m_table->setColumnWidth(0, int(w * 2.5 / 10));
    m_table->setColumnWidth(1, int(w * 3.5 / 10));
    m_table->setColumnWidth(2, int(2.0 * w / 10));
    m_table->setColumnWidth(3, int(2.0 * w / 10));
}

void OtaAvailableSwList::updateListData()
{
    m_swList.clear();
    addListItem(0);
}

void OtaAvailableSwList::addListItem(int first)
{
    if (!m_table)
        return;
    m_table->setRowCount(m_swList.size());
    for (int r = qMax(0, first); r < m_swList.size(); ++r) {
        OtaSoftwareUpdateInfo &entry = m_swList[r];
        entry.version = displayVersion(entry.version);
        m_table->setItem(r, 0, new QTableWidgetItem(entry.source));
        m_table->setItem(r, 1, new QTableWidgetItem(entry.version));
        m_table->setItem(r, 2, new QTableWidgetItem(entry.releaseDate));

        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new KxHorStrButton(cell);
        button->setObjectName(QStringLiteral("detailBtn"));
        button->setMinimumSize(140, 50);
        button->setStringPosition(UpgradeStringPosition);
        button->setDisplayString(tr("Upgrade"));
        button->setNormalPixmap(QStringLiteral(":/comimage/next_n.png"));
        button->setPressPixmap(QStringLiteral(":/comimage/next_p.png"));
        button->setNormalTextColor(Qt::black);
        button->setPressTextColor(Qt::black);
        button->setProperty("swRow", r);
        connect(button, SIGNAL(clicked(QString)), this, SLOT(detailBtnClicked()));
        layout->addWidget(button, 0, Qt::AlignCenter);
        m_table->setCellWidget(r, 3, cell);
    }
}

void OtaAvailableSwList::detailBtnClicked()
{
    // sender() is null when the slot is called directly and not by a signal; nothing is opened
    // then.
    if (QObject *button = sender())
        showDetails(button->property("swRow").toInt());
}

OtaAvailableSwList::ListRead OtaAvailableSwList::readListFile(const QString &path, bool usb)
{
    QFile file(path);
    // Not in text mode: the bound counts the bytes on disk, and JSON takes a
    // carriage return for a blank anyway.
    if (!file.open(QIODevice::ReadOnly))
        return ListRead::Unreadable;
    const QByteArray bytes = file.read(MaxListBytes + 1);
    file.close();
    if (bytes.size() > MaxListBytes) {
        qCWarning(lcUpdate) << "OTA list: refused, larger than" << MaxListBytes << "bytes";
        return ListRead::Refused;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return ListRead::Invalid;
    if (!doc.isArray()) {
        qCDebug(lcUpdate) << "JSON node is not array type\uFF01";
        return ListRead::Invalid;
    }
    const QJsonArray entries = doc.array();
    if (entries.isEmpty())
        return ListRead::Empty;
    if (entries.size() > MaxListEntries) {
        qCWarning(lcUpdate) << "OTA list: refused, more than" << MaxListEntries << "entries";
        return ListRead::Refused;
    }
    for (const QJsonValue &value : entries) {
        if (!value.isObject()) {
            qCDebug(lcUpdate) << "invalid object format, skip it.";
            continue;
        }
        const QJsonObject object = value.toObject();
        OtaSoftwareUpdateInfo entry;
        entry.source = usb ? QStringLiteral("USB") : object.value(QLatin1String("source")).toString();
        entry.version = object.value(QLatin1String("version")).toString();
        entry.releaseDate = object.value(QLatin1String("releaseDate")).toString();
        entry.changelog = object.value(QLatin1String("changelog")).toString();
        entry.isBeta = object.value(QLatin1String("isBeta")).toBool();
        const QJsonArray files = object.value(QLatin1String("fileList")).toArray();
        for (const QJsonValue &fileValue : files) {
            if (!fileValue.isObject()) {
                qCDebug(lcUpdate) << "invalid object format, skip it.";
                continue;
            }
            const QJsonObject fileObject = fileValue.toObject();
            OtaFileItemInfo item;
            item.filename = fileObject.value(QLatin1String("filename")).toString();
            item.url = fileObject.value(QLatin1String("url")).toString();
            item.md5sum = fileObject.value(QLatin1String("md5sum")).toString();
            if (!isPlainFileName(item.filename) || item.url.size() < MinNameChars || !isDownloadUrl(item.url))
                continue;
            // Such a file would steer the update: confirm it by itself, let
            // an unsupported file system pass, or drop the MCU firmware.
            if (UpdateMedium::isControlFileName(item.filename)) {
                qCWarning(lcUpdate) << "OTA list: dropping the control file" << item.filename;
                continue;
            }
            entry.fileList.append(item);
        }
        if (!entry.isBeta && !entry.fileList.isEmpty())
            m_swList.append(entry);
    }
    return ListRead::Read;
}

bool OtaAvailableSwList::isDownloadUrl(const QString &url)
{
    // Only the network: another scheme would copy local files into the
    // update directory, a leading "-" reach the agent as an option.
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool OtaAvailableSwList::parseJsonFile(QString path, bool usb)
{
    // The bool merges three different endings, so the exact one is kept for the message chosen
    // after the list download.
    m_lastListRead = readListFile(path, usb);
    return m_lastListRead == ListRead::Read;
}

void OtaAvailableSwList::showDetails(int index)
{
    if (index < 0 || index >= m_swList.size())
        return;
    // The dialog is made on first use and reused until one of its buttons closes it; the signal is
    // connected here so that it is connected once.
    if (!m_detailDialog) {
        // The main area, in the view's own coordinates: the view already sits on it.
        m_detailDialog = new ComDetailsMsgDialog(kxappframework::UIManager::getMainAreaRect().translated(-pos()), this);
        connect(m_detailDialog, SIGNAL(btnClicked(ComDetailsMsgDialog::BtnId)), this,
                SLOT(detailDialogBtnClicked(ComDetailsMsgDialog::BtnId)));
    }
    // Remembered because the dialog's answer brings a button id but no row.
    m_selectedIndex = index;
    m_detailDialog->show();
    m_detailDialog->raise();
    m_detailDialog->setMessage(tr("Are you sure to use this version of software for the upgrade?"));
    const OtaSoftwareUpdateInfo &entry = m_swList.at(index);
    m_detailDialog->setDetailMessage(tr("Software source") + QStringLiteral(": ") + entry.source + QLatin1Char('\n')
                                     + tr("Version") + QStringLiteral(": ") + displayVersion(entry.version)
                                     + QLatin1Char('\n') + tr("Release date") + QStringLiteral(": ")
                                     + entry.releaseDate + QLatin1Char('\n') + tr("Changelog")
                                     + QStringLiteral(": ") + QLatin1Char('\n') + entry.changelog);
}

void OtaAvailableSwList::detailDialogBtnClicked(ComDetailsMsgDialog::BtnId id)
{
    // Any other id leaves the dialog open and the selection as it is.
    if (id != ComDetailsMsgDialog::ID_OK && id != ComDetailsMsgDialog::ID_CANCEL)
        return;
    if (id == ComDetailsMsgDialog::ID_OK && m_selectedIndex >= 0 && m_selectedIndex < m_swList.size()) {
        const OtaSoftwareUpdateInfo &entry = m_swList.at(m_selectedIndex);
        // The source text picks the route, in any case and at any position: "usb stick" goes the
        // same way as "USB".
        if (entry.source.contains(QLatin1String("USB"), Qt::CaseInsensitive))
            startUSBOTAProcess();
        else if (entry.fileList.isEmpty())
            BaseControl::getInstance()->showModuleDialog(QObject::tr("Invaild download link."), PromptMs);
        else
            startOTAProcess();
    }
    if (m_detailDialog) {
        // The slot runs inside the dialog's own signal, so the dialog must live until control is
        // back in the event loop. The null pointer makes the next showDetails() build a new one.
        m_detailDialog->deleteLater();
        m_detailDialog = nullptr;
    }
}

void OtaAvailableSwList::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_cancel")) {
        cancelByUser();
    } else if (id == QLatin1String("ID_listDown")) {
        // One page step per click; triggerAction() keeps the value within the bar's range, so a
        // click at the end does no harm.
        if (m_customScrollBar)
            m_customScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (id == QLatin1String("ID_listUp")) {
        if (m_customScrollBar)
            m_customScrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
}

void OtaAvailableSwList::exitSwList()
{
    // Callers include slots started by the view's own buttons and by its downloads, so the view
    // may not be deleted on the spot.
    deleteLater();
}

void OtaAvailableSwList::cancelByUser()
{
    exitSwList();
}

void OtaAvailableSwList::startUSBOTAProcess()
{
    // The list offers nothing to copy from a medium yet.
}

QString OtaAvailableSwList::message() const
{
    return m_form->msgLabel->text();
}

void OtaAvailableSwList::setMessage(const QString &text)
{
    m_form->msgLabel->setText(text);
}
