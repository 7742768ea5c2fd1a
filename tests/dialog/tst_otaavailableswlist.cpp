/*
 * Drives the OTA list view from its opening to the hand-over to the update check, with
 * download-client runs recorded and download ends reported by hand. The usual path is open(),
 * which makes the view and starts the list download, then finishList(), which stores a list and
 * reports its end, then choose(), which confirms a row, and then status() for each file. The tests
 * read results from the table, the message label, the recorded runs and the dialogs on UI layer 0.
 * The update root, the settings and the recorded runs are shared state, so init() sets them up
 * before the view exists and cleanup() takes the view down before the root.
 */
#include "pktest.h"
#include "recordingrunner.h"
#include "smalldisk.h"
#include "updatefixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/mapputils/mfiledownloader.h"
#include "dialog/comdetailsmsgdialog/comdetailsmsgdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "settings/setupstridconst.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"

#include <QCryptographicHash>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <memory>

namespace {

// A path inside the test root. Anything compared with a real path, such as a save path given to
// the download client, must go through m_root->path() first.
const QString OtaDir = QStringLiteral("/media/flash/userdata");
// Shown when the list was read but leaves nothing to offer, which covers an empty array, beta
// entries alone and entries without a usable file.
const QString Latest = QStringLiteral("The current software version is already the latest.");
const QString Choose =
    QStringLiteral("Please click the \"Upgrade >\" button on the right side to select software for upgrade.");
// Shown when the list itself could not be had: a failed or cancelled download, a syntax error, a
// wrong top level, a refused address or a list over the limits.
const QString ListFailed = QStringLiteral("Failed to get the software list, please try again later.");

// Builds one element of an entry's fileList. Without a digest the md5sum key is left out
// altogether rather than stored empty, so most tests run with files that have no digest.
QJsonObject file(const QString &name, const QString &url = QStringLiteral("http://127.0.0.1/x"),
                 const QString &md5 = QString())
{
    QJsonObject o{{"filename", name}, {"url", url}};
    if (!md5.isEmpty())
        o.insert("md5sum", md5);
    return o;
}

// The source, release date and changelog are fixed, and rowTexts() and the details text are
// compared against them. Tests that need other values replace the key in the returned object.
QJsonObject entry(const QString &version, const QJsonArray &files, bool beta = false)
{
    return {{"source", "Cloud"}, {"version", version}, {"releaseDate", "2026-12-01"},
            {"changelog", "fixes"}, {"isBeta", beta}, {"fileList", files}};
}

// Compact output adds no line breaks or padding, so boundedList() can bring the file to an exact
// byte count by itself.
QByteArray doc(const QJsonArray &a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// Clicks the middle of the widget in its own coordinates. The events are delivered before this
// returns, so callers look at the result at once. The widget must not be null, because its rect()
// is read first.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Gives the text of the prompt on display, or a null string when there is no prompt or it is
// hidden. An empty result therefore means that the user was told nothing.
QString promptText()
{
    // The dialog hangs on the BaseControl singleton and not on the view, so a prompt has to be
    // looked up here and not among the view's children.
    ComDialog *dialog = BaseControl::getInstance()->mModuleDialog;
    return dialog && !dialog->isHidden() ? dialog->findChild<QLabel *>("message")->text() : QString();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well as around each plain test, so
// every row starts with a new root and no view.
class TestOtaAvailableSwList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void columnWidths();
    void reader_data();
    void reader();
    void readerAppends();
    void listDownloadEnd_data();
    void listDownloadEnd();
    void abnormalNetworkReplacesTheMessage();
    void versionAndDetails();
    void detailsButtons_data();
    void detailsButtons();
    void scrollButtons();
    void threeFilesInTurn();
    void failedFileEndsTheSequence();
    void strayStatusesIgnored_data();
    void strayStatusesIgnored();
    void oldUpdateFilesGoFirst();
    void refusedWithoutUpdateDirectory_data();
    void refusedWithoutUpdateDirectory();
    void verification_data();
    void verification();
    void verificationCancelled();
    void copyHookIsInert();
    void controlFilesDropped_data();
    void controlFilesDropped();
    void boundedList_data();
    void boundedList();
    void listAddress_data();
    void listAddress();
    void stalledListFails();
    void directoryFixedForTheDownload();

private:
    OtaAvailableSwList *open();
    // Valid only while the view exists. A test in which the view closes itself must not call this
    // or message() afterwards.
    QTableWidget *table() const { return m_view->findChild<QTableWidget *>("swList"); }
    QString message() const { return m_view->findChild<QLabel *>("msgLabel")->text(); }
    void status(const QString &id, int status);
    void finishList(const QByteArray &json, int st = 1);
    void choose(int row);
    QString lastPrefix() const;
    QStringList rowTexts(int row) const;

    // Holds the directories that the view and the tests use as storage. It is replaced for each
    // test, and cleanup() drops it after the view is deleted.
    std::unique_ptr<update::Root> m_root;
    // The view can delete itself, on Cancel or after a hand-over. The guarded pointer then turns
    // null, which the tests check and which makes the delete in cleanup() harmless.
    QPointer<OtaAvailableSwList> m_view;
};

// The debug category has to be on because reader() announces debug messages with ignoreMessage(),
// and Qt Test fails a test whose announced message never comes.
void TestOtaAvailableSwList::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.update.debug=true"));
    BaseControl::getInstance();
}

void TestOtaAvailableSwList::init()
{
    // The reset comes first, since everything below it fills the new world: root, update
    // directory, list address and window.
    pk::resetWorld();
    m_root = std::make_unique<update::Root>();
    m_root->medium(OtaDir);
    AppData::GetInstance()->updateDir = OtaDir;
    // The view takes this address when it is created. A test that wants another one saves it
    // before open(), as listAddress() does.
    panekit::control::saveSetting(SetupStrIdConst::otaListUrl, "http://127.0.0.1:9/list.json");
    kxappframework::UIManager::screenWindow()->show();
    // The clicks and the isVisible() checks need a window that is really on screen. If this fails,
    // Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(kxappframework::UIManager::screenWindow()));
}

void TestOtaAvailableSwList::cleanup()
{
    // The view goes before the dialogs and the root are looked at. It may be null already, and
    // deleting null does nothing.
    delete m_view;
    BaseControl::getInstance()->dialogTimeSlot();
    // deleteLater() takes effect in an event loop, and a test function does not return to one by
    // itself. The pending deletions are carried out here so that the checks below see what really
    // remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A progress dialog sits on the UI layer and not inside the view, so deleting the view does
    // not by itself prove that the dialog is gone.
    QCOMPARE(kxappframework::UIManager::getUIHerarchy(0)->findChild<ComProgressBarDialog *>(), nullptr);
    m_root.reset();
    PK_VERIFY_NO_LEAKS();
}

// The UI layer is the parent and m_view merely watches. The view shows itself and starts the list
// download in its constructor, so the address and the recorded results must be set before this
// call.
OtaAvailableSwList *TestOtaAvailableSwList::open()
{
    m_view = new OtaAvailableSwList(kxappframework::UIManager::getUIHerarchy(0));
    return m_view;
}

// Calls the view's slot by name. View and test share a thread, so the slot has run to its end when
// this returns. The plain int lets tests send values outside the normal range, such as 0 and 4. In
// the rows of listDownloadEnd 1 is success, 2 is failure and 3 is cancelled.
void TestOtaAvailableSwList::status(const QString &id, int st)
{
    QVERIFY(QMetaObject::invokeMethod(m_view, "downloadStatusSlot", Q_ARG(QString, id),
                                      Q_ARG(MFileCopyDownloadStatus, MFileCopyDownloadStatus(st))));
}

// The list is saved under the same name that serves as its download id. The file must be there
// before the status is sent, because the slot reads it at once. It is written for a failure too,
// which shows that the view does not read it then.
void TestOtaAvailableSwList::finishList(const QByteArray &json, int st)
{
    m_root->put(OtaDir, QStringLiteral("otaConfigureFile:") + QString::fromUtf8(json));
    status("otaConfigureFile", st);
}

// Confirms a row as a user would: the button in column 3 opens the details dialog, and OK there
// starts the first file. A failed QVERIFY leaves this helper alone, so the calling test still runs
// on.
void TestOtaAvailableSwList::choose(int row)
{
    auto *button = qobject_cast<KxHorStrButton *>(table()->cellWidget(row, 3)->findChild<KxHorStrButton *>("detailBtn"));
    QVERIFY(button);
    tap(button);
    auto *dialog = m_view->findChild<ComDetailsMsgDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    tap(dialog->findChild<KxIconButton *>("okButton"));
}

// Gives the progress text of the newest file download, such as "Downloading[2/3], ".
QString TestOtaAvailableSwList::lastPrefix() const
{
    const auto downloaders = m_view->findChildren<MFileDownloader *>();
    // Siblings are listed in the order of their creation, and a finished downloader may still be
    // waiting for its deletion, so the search runs from the newest back. Downloaders without a
    // prefix are passed over.
    for (auto it = downloaders.rbegin(); it != downloaders.rend(); ++it) {
        if (!(*it)->infoPrefix.isEmpty())
            return (*it)->infoPrefix;
    }
    return QString();
}

QStringList TestOtaAvailableSwList::rowTexts(int row) const
{
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << (table()->item(row, c) ? table()->item(row, c)->text() : QString("<none>"));
    return out;
}

void TestOtaAvailableSwList::construction()
{
    // The flag must be false before the view opens, true while it lives and false again after it
    // is deleted. A view left over from an earlier test would show here.
    QVERIFY(!OtaAvailableSwList::bIsHaveInstance);
    open();
    QVERIFY(OtaAvailableSwList::bIsHaveInstance);
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->geometry(), kxappframework::UIManager::getMainAreaRect());
    // No download end has been reported yet, so the view stays in its waiting state with an empty
    // table.
    QCOMPARE(message(), QStringLiteral("Updating software list..."));
    QCOMPARE(table()->columnCount(), 4);
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(table()->horizontalHeaderItem(3)->text(), QStringLiteral("Upgrade"));
    QVERIFY(table()->verticalHeader()->isHidden());
    QCOMPARE(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(m_view->findChild<KxIconButton *>("btnUp")->disableState());
    QVERIFY(m_view->findChild<KxIconButton *>("btnDown")->disableState());
    auto *custom = m_view->findChild<QScrollBar *>("customScrollBar");
    // With no rows there is nothing to scroll, which is also why both scroll buttons start out
    // disabled.
    QCOMPARE(custom->maximum(), 0);

    // The list download starts at once, into the update directory, without a dialog.
    const auto runs = RecordingRunner::global().runsOf("downloadclient");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.at(0).arguments.at(0), QStringLiteral("http://127.0.0.1:9/list.json"));
    // Only the directory of the save path is compared, so the test does not depend on the name the
    // file carries while it is being fetched.
    QCOMPARE(QFileInfo(runs.at(0).arguments.at(1)).absolutePath(), m_root->path(OtaDir));
    QCOMPARE(kxappframework::UIManager::getUIHerarchy(0)->findChild<ComProgressBarDialog *>(), nullptr);

    // The spy keeps its own count, so it can still be read after the view it listened to is
    // deleted.
    QSignalSpy exited(m_view.data(), SIGNAL(exitView()));
    tap(m_view->findChild<KxIconButton *>("cancelButton"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_view);
    QCOMPARE(exited.count(), 1);
    QVERIFY(!OtaAvailableSwList::bIsHaveInstance);
}

// The columns take 25, 35, 20 and 20 percent of the table's width, cut down to whole pixels. At
// 1000 that is 250, 350, 200 and 200; at 999 the second is 349.65 and becomes 349, the third is
// 199.8 and becomes 199. updateColWidth() is called straight after each resize, before a layout
// pass could change the width again.
void TestOtaAvailableSwList::columnWidths()
{
    open();
    table()->resize(1000, table()->height());
    m_view->updateColWidth();
    QCOMPARE(table()->columnWidth(0), 250);
    QCOMPARE(table()->columnWidth(1), 350);
    QCOMPARE(table()->columnWidth(2), 200);
    QCOMPARE(table()->columnWidth(3), 200);
    table()->resize(999, table()->height());
    m_view->updateColWidth();
    QCOMPARE(table()->columnWidth(0), 249);  // 249.75, truncated
    QCOMPARE(table()->columnWidth(1), 349);
    QCOMPARE(table()->columnWidth(2), 199);
}

// The result column says whether the file as a whole could be used, and versions lists the entries
// that remain. One bad element costs that element, not the list: the result stays true even when
// no entry is left.
void TestOtaAvailableSwList::reader_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QString>("log");

    const QJsonArray one{file("pack.bin")};
    // The announced message is matched as a whole, so the full-width exclamation mark at its end
    // has to be there too.
    QTest::newRow("top-level object") << QByteArray("{\"version\":\"1\"}") << false << false << QStringList()
                                      << QString::fromUtf8("JSON node is not array type\uFF01");
    // An empty array gives false just as a syntax error does, yet listDownloadEnd expects a
    // different message for each. The return value alone does not tell the two apart.
    QTest::newRow("[]") << QByteArray("[]") << false << false << QStringList() << QString();
    QTest::newRow("syntax error") << QByteArray("[{\"version\":") << false << false << QStringList() << QString();
    QTest::newRow("non-object element")
        << doc({1, entry("a", one)}) << false << true << QStringList{"a"} << "invalid object format, skip it.";
    QTest::newRow("non-object file")
        << doc({entry("a", {QJsonValue("x"), file("pack.bin")})}) << false << true << QStringList{"a"}
        << "invalid object format, skip it.";
    QTest::newRow("isBeta true") << doc({entry("b", one, true), entry("c", one)}) << false << true
                                 << QStringList{"c"} << QString();
    // Only the JSON value true marks a beta. The string "true" does not count, so this entry is
    // listed.
    QJsonObject stringBeta = entry("s", one);
    stringBeta.insert("isBeta", "true");
    QTest::newRow("isBeta \"true\"") << doc({stringBeta}) << false << true << QStringList{"s"} << QString();
    QTest::newRow("no md5sum") << doc({entry("m", {file("pack.bin")})}) << false << true << QStringList{"m"}
                               << QString();
    QJsonObject numberVersion = entry("x", one);
    // A version that is not a string does not drop the entry. It is listed with an empty version
    // text.
    numberVersion.insert("version", 2);
    QTest::newRow("\"version\": 2") << doc({numberVersion}) << false << true << QStringList{""} << QString();
    QTest::newRow("no files") << doc({entry("e", {})}) << false << true << QStringList() << QString();

    // The file name becomes part of a save path, so separators, dot names, control characters and
    // backslashes are refused, and so are a name of two characters and one of 256. The list's own
    // id is refused as well, because download ends are told apart by name and such a file would be
    // taken for the list.
    const QStringList refused{"ab", "/etc/passwd", "../x.bin", "a/../b", "sub/pack.bin", "..", ".", "a\\b.bin",
                              QString("x\x01y.bin"), "otaConfigureFile", QString(256, 'n')};
    for (const QString &name : refused) {
        // Percent-encoding keeps slashes and control characters out of the row title, and 20
        // characters are enough to tell the long name from the others.
        QTest::newRow(qPrintable("name " + name.left(20).toUtf8().toPercentEncoding()))
            << doc({entry("h", {file(name)})}) << false << true << QStringList() << QString();
    }
    // The upper edge: 255 characters pass and 256, in the refused names above, do not. The letters
    // are ASCII, so characters and bytes are the same number here.
    QTest::newRow("name of 255 bytes") << doc({entry("l", {file(QString(255, 'n'))})}) << false << true
                                       << QStringList{"l"} << QString();
    QTest::newRow("short url") << doc({entry("u", {file("pack.bin", "ht")})}) << false << true << QStringList()
                               << QString();
    // The address is the first argument of the download client, where a leading dash could be read
    // as an option.
    QTest::newRow("url an agent option") << doc({entry("o", {file("pack.bin", "-o/etc/x")})}) << false << true
                                         << QStringList() << QString();
    // Only the network reaches the agent.
    for (const QString &url : {"file:///etc/shadow", "FILE:///etc/shadow", "ftp://host/pack.bin", "data:,x",
                               "/etc/shadow", "httpx://host/p", "http:/host/p"}) {
        QTest::newRow(qPrintable("url " + url)) << doc({entry("s", {file("pack.bin", url)})}) << false << true
                                                << QStringList() << QString();
    }
    // The scheme is compared without regard to case, and what follows it plays no part in these
    // rows.
    for (const QString &url : {"http://host/p", "HTTP://host/p", "https://host/p", "HtTpS://host/p"}) {
        QTest::newRow(qPrintable("url " + url)) << doc({entry("s", {file("pack.bin", url)})}) << false << true
                                                << QStringList{"s"} << QString();
    }
    // With the usb flag set the first column shows "USB", although the entry itself gives "Cloud"
    // as its source.
    QTest::newRow("usb") << doc({entry("v", one)}) << true << true << QStringList{"v"} << QString();
}

// Calls the parser directly. The download that open() started never ends here, so the rows in the
// table come from this file alone.
void TestOtaAvailableSwList::reader()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, usb);
    QFETCH(bool, result);
    QFETCH(QStringList, versions);
    QFETCH(QString, log);

    open();
    m_root->put(OtaDir, QStringLiteral("list.json:") + QString::fromUtf8(json));
    // This must come before the parse. It keeps the message out of the output and also makes the
    // test fail if the message does not appear.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    QCOMPARE(m_view->parseJsonFile(m_root->path(OtaDir + "/list.json"), usb), result);
    m_view->addListItem(0);
    QCOMPARE(table()->rowCount(), versions.size());
    for (int r = 0; r < versions.size(); ++r) {
        QCOMPARE(table()->item(r, 1)->text(), versions.at(r));
        QCOMPARE(table()->item(r, 0)->text(), usb ? QStringLiteral("USB") : QStringLiteral("Cloud"));
    }
}

// The parser adds to what it has already read and does not remove duplicates: two readings of a
// list of two give four rows, and row 3 is the second entry of the second reading.
void TestOtaAvailableSwList::readerAppends()
{
    open();
    m_root->put(OtaDir, "list.json:" + doc({entry("1", {file("a.bin")}), entry("2", {file("b.bin")})}));
    const QString path = m_root->path(OtaDir + "/list.json");
    QVERIFY(m_view->parseJsonFile(path, false));
    QVERIFY(m_view->parseJsonFile(path, false));
    m_view->addListItem(0);
    QCOMPARE(table()->rowCount(), 4);
    QCOMPARE(rowTexts(3), (QStringList{"Cloud", "2", "2026-12-01"}));
    QVERIFY(!m_view->parseJsonFile(m_root->path(OtaDir + "/missing.json"), false));
}

// The probe column tells whether a ping follows. Only the failed download causes one; an
// unreadable list or a cancelled download shows its message without asking the network.
void TestOtaAvailableSwList::listDownloadEnd_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("probe");

    const QJsonArray one{file("pack.bin")};
    QTest::newRow("two entries") << doc({entry("1", one), entry("2", one)}) << 1 << 2 << Choose << false;
    // This row and the next two are lists that arrive properly but hold nothing to offer, so the
    // user is told that the software is up to date and not that something failed.
    QTest::newRow("only beta") << doc({entry("1", one, true)}) << 1 << 0 << Latest << false;
    QTest::newRow("[]") << QByteArray("[]") << 1 << 0 << Latest << false;
    QTest::newRow("no usable entries") << doc({entry("1", {file("ab")})}) << 1 << 0 << Latest << false;
    QTest::newRow("syntax error") << QByteArray("[{") << 1 << 0 << ListFailed << false;
    QTest::newRow("not an array") << QByteArray("{}") << 1 << 0 << ListFailed << false;
    QTest::newRow("failed") << doc({entry("1", one)}) << 2 << 0 << ListFailed << true;
    QTest::newRow("cancelled") << doc({entry("1", one)}) << 3 << 0 << ListFailed << false;
}

// Checks the table and the message after the list download ends, and then that a good ping answer
// leaves both as they were.
void TestOtaAvailableSwList::listDownloadEnd()
{
    QFETCH(QByteArray, json);
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(QString, message);
    QFETCH(bool, probe);

    panekit::ProgramResult pingOk;
    pingOk.started = true;
    pingOk.exitCode = 0;
    pingOk.output = "0% packet loss";
    // The answer is set before the end is reported, because the failure row starts its ping from
    // that report.
    RecordingRunner::global().setResult(panekit::programs::Ping, pingOk);
    open();
    finishList(json, status);
    QCOMPARE(table()->rowCount(), rows);
    QCOMPARE(this->message(), message);
    QTRY_COMPARE(RecordingRunner::global().runsOf(panekit::programs::Ping).size(), probe ? 1 : 0);
    // Gives the ping's answer time to come in, so the next comparison is made after the view has
    // dealt with it.
    QTest::qWait(20);
    QCOMPARE(this->message(), message);  // a working network changes nothing
    // The list's downloader is gone; a second end changes nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_view->findChildren<MFileDownloader *>().size(), 0);
}

// The counterpart to listDownloadEnd: the ping fails, so the general failure text gives way to one
// about the network. No list file is written, because a failed download does not need one.
void TestOtaAvailableSwList::abnormalNetworkReplacesTheMessage()
{
    panekit::ProgramResult lost;
    lost.started = true;
    lost.exitCode = 1;
    lost.output = "3 packets transmitted, 0 received, 100% packet loss";
    RecordingRunner::global().setResult(panekit::programs::Ping, lost);
    open();
    status("otaConfigureFile", 2);
    QTRY_COMPARE(message(), QStringLiteral("Network connection is abnormal, please check the network."));
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Ping).first().arguments.last(), QStringLiteral("pool.ntp.org"));
}

void TestOtaAvailableSwList::versionAndDetails()
{
    open();
    // The "#&#" inside a version is shown as a space, in the table and in the details alike:
    // "1.2#&#beta" becomes "1.2 beta".
    QJsonObject e = entry("1.2#&#beta", {file("pack.bin")});
    e.insert("changelog", "line 1\nline 2");
    finishList(doc({e}));
    QCOMPARE(rowTexts(0), (QStringList{"Cloud", "1.2 beta", "2026-12-01"}));
    auto *button = table()->cellWidget(0, 3)->findChild<KxHorStrButton *>("detailBtn");
    QVERIFY(button->minimumWidth() >= 140 && button->minimumHeight() >= 50);
    QCOMPARE(button->displayString(), QStringLiteral("Upgrade"));
    QCOMPARE(button->stringPosition(), 1);
    QCOMPARE(button->normalPixmap(), QStringLiteral(":/comimage/next_n.png"));
    tap(button);
    auto *dialog = m_view->findChild<ComDetailsMsgDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    // Over the main area, where the view itself sits.
    QCOMPARE(QRect(dialog->mapTo(m_view->parentWidget(), QPoint()), dialog->size()),
             kxappframework::UIManager::getMainAreaRect());
    QCOMPARE(dialog->findChild<QLabel *>("message")->text(),
             QStringLiteral("Are you sure to use this version of software for the upgrade?"));
    // The blank after "Changelog:" belongs to the expected text, and the changelog keeps its own
    // line breaks.
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("detailMsg")->toPlainText(),
             QStringLiteral("Software source: Cloud\nVersion: 1.2 beta\nRelease date: 2026-12-01\nChangelog: \n"
                            "line 1\nline 2"));
}

void TestOtaAvailableSwList::detailsButtons_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("downloads");

    QTest::newRow("OK on a normal entry") << "Cloud" << "okButton" << 1;
    // The word "usb" anywhere in the source is enough here: OK closes the dialog but starts no
    // download.
    QTest::newRow("OK on usb") << "my usb stick" << "okButton" << 0;
    QTest::newRow("Cancel") << "Cloud" << "cancelButton" << 0;
}

void TestOtaAvailableSwList::detailsButtons()
{
    QFETCH(QString, source);
    QFETCH(QString, button);
    QFETCH(int, downloads);

    open();
    QJsonObject e = entry("1", {file("pack.bin")});
    e.insert("source", source);
    // The second entry is there for the last part of the test, which taps its row after the first
    // dialog is gone.
    finishList(doc({e, entry("2", {file("other.bin")})}));
    // The list download is already among the runs. Taking the difference counts just what the
    // button started.
    const int before = RecordingRunner::global().runsOf("downloadclient").size();
    tap(table()->cellWidget(0, 3)->findChild<KxHorStrButton *>("detailBtn"));
    // A guarded pointer, so that the test can see the dialog being deleted and not merely hidden.
    QPointer<ComDetailsMsgDialog> dialog = m_view->findChild<ComDetailsMsgDialog *>();
    tap(dialog->findChild<KxIconButton *>(button));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size() - before, downloads);
    if (downloads)
        QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/1], "));

    // A new tap makes a new dialog for the row tapped.
    tap(table()->cellWidget(1, 3)->findChild<KxHorStrButton *>("detailBtn"));
    // The first dialog was deleted above, so the one found here must be new. Its text is then
    // checked against the second row.
    dialog = m_view->findChild<ComDetailsMsgDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->findChild<QPlainTextEdit *>("detailMsg")->toPlainText().contains("Version: 2\n"));
}

// Checks that the view's own scroll bar and the table's bar follow each other, by button and by
// dragging in both directions.
void TestOtaAvailableSwList::scrollButtons()
{
    open();
    QJsonArray many;
    for (int i = 0; i < 40; ++i)
        many.append(entry(QString::number(i), {file("pack.bin")}));
    finishList(doc(many));
    auto *custom = m_view->findChild<QScrollBar *>("customScrollBar");
    // The range is worked out in a later layout pass, so it has to be waited for.
    QTRY_VERIFY(custom->maximum() > 0);
    QVERIFY(!m_view->findChild<KxIconButton *>("btnDown")->disableState());
    // The list is still at the top and the up button is enabled all the same: the buttons depend
    // on whether there is anything to scroll, not on the position.
    QVERIFY(!m_view->findChild<KxIconButton *>("btnUp")->disableState());
    tap(m_view->findChild<KxIconButton *>("btnDown"));
    // One tap moves a full page. The forty rows must leave at least one page to scroll, or the
    // value would stop at the maximum and this would fail.
    QCOMPARE(custom->value(), custom->pageStep());
    QCOMPARE(table()->verticalScrollBar()->value(), custom->pageStep());
    tap(m_view->findChild<KxIconButton *>("btnUp"));
    QCOMPARE(table()->verticalScrollBar()->value(), 0);
    // Drags without tracking: sliderMoved carries the position both ways.
    custom->setTracking(false);
    custom->setSliderDown(true);
    // With tracking off and the slider held down, this emits sliderMoved() but leaves the bar's
    // value as it is until release. The table can therefore have followed only through that
    // signal.
    custom->setSliderPosition(3);
    QCOMPARE(table()->verticalScrollBar()->value(), 3);
    custom->setSliderDown(false);
    QScrollBar *tableBar = table()->verticalScrollBar();
    tableBar->setTracking(false);
    tableBar->setSliderDown(true);
    tableBar->setSliderPosition(5);
    QCOMPARE(custom->value(), 5);
    tableBar->setSliderDown(false);
}

// The files are fetched one at a time, and the end of one starts the next. The third is left
// unfinished, since its end would start the verification that verification() covers.
void TestOtaAvailableSwList::threeFilesInTurn()
{
    open();
    finishList(doc({entry("1", {file("one.bin"), file("two.bin"), file("three.bin")})}));
    choose(0);
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/3], "));
    auto runs = RecordingRunner::global().runsOf("downloadclient");
    QCOMPARE(QFileInfo(runs.last().arguments.at(1)).absolutePath(), m_root->path(OtaDir));
    status("one.bin", 1);
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[2/3], "));
    status("two.bin", 1);
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[3/3], "));
    QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size(), 4);  // list + three
}

void TestOtaAvailableSwList::failedFileEndsTheSequence()
{
    open();
    finishList(doc({entry("1", {file("one.bin"), file("two.bin"), file("three.bin")})}));
    choose(0);
    status("one.bin", 1);
    status("two.bin", 2);
    // The list, the first file and the second file make three runs.
    QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size(), 3);  // no third
    QCOMPARE(kxappframework::UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>().size(), 0);
    // A new start begins with the first file again and does not resume at the one that failed.
    choose(0);
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/3], "));
    QCOMPARE(QFileInfo(RecordingRunner::global().runsOf("downloadclient").last().arguments.at(1)).absolutePath(),
             m_root->path(OtaDir));
}

void TestOtaAvailableSwList::strayStatusesIgnored_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("status");
    // Only 1, 2 and 3 are used as ends elsewhere in these tests; 0 and 4 lie just outside them and
    // must not move the sequence.
    QTest::newRow("status 0") << "one.bin" << 0;
    QTest::newRow("status 4") << "one.bin" << 4;
    // An end counts only for the file now being fetched, so one for the second file while the
    // first is running is ignored.
    QTest::newRow("another id") << "two.bin" << 1;
    // Ids are compared with regard to case, so this is not taken for the end of the list.
    QTest::newRow("list id case differs") << "OtaConfigureFile" << 1;
}

void TestOtaAvailableSwList::strayStatusesIgnored()
{
    QFETCH(QString, id);
    QFETCH(int, status);
    open();
    // Two files are needed: an end wrongly accepted would show as a third run and as the prefix
    // "[2/2]".
    finishList(doc({entry("1", {file("one.bin"), file("two.bin")})}));
    choose(0);
    this->status(id, status);
    QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size(), 2);
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/2], "));
    this->status("one.bin", 1);  // the sequence goes on as before
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[2/2], "));
}

// Starting an upgrade clears the old update files from the directory at once, while a file at a
// save path goes just before its own download begins.
void TestOtaAvailableSwList::oldUpdateFilesGoFirst()
{
    m_root->put(OtaDir, "ISP_UPDATE_PU.BIN=10");
    m_root->put(OtaDir, "ISPBOOOT.BIN=10");
    m_root->put(OtaDir, "DEFAULT_AUTO_UPDATE.BIN");
    m_root->put(OtaDir, "kxpf_PU_STM32F103.img.enc");
    m_root->put(OtaDir, "VELMAR_PACK.BIN:old");
    m_root->put(OtaDir, "keep.txt");
    // An old link at a save path goes, and what it points at stays.
    m_root->medium("/outside", {"target:precious"});
    QVERIFY(QFile::link(m_root->path("/outside/target"), m_root->path(OtaDir + "/SOFTWARE_INFO.BIN")));
    open();
    finishList(doc({entry("1", {file("VELMAR_PACK.BIN"), file("SOFTWARE_INFO.BIN")})}));
    choose(0);
    // Files of the old update go before the first download.
    QVERIFY(!m_root->exists(OtaDir + "/ISP_UPDATE_PU.BIN"));
    QVERIFY(!m_root->exists(OtaDir + "/ISPBOOOT.BIN"));
    QVERIFY(!m_root->exists(OtaDir + "/DEFAULT_AUTO_UPDATE.BIN"));
    QVERIFY(!m_root->exists(OtaDir + "/kxpf_PU_STM32F103.img.enc"));
    QVERIFY(!m_root->exists(OtaDir + "/VELMAR_PACK.BIN"));  // unlinked before its download
    // The clearing goes by name, so a file that has nothing to do with updates stays.
    QVERIFY(m_root->exists(OtaDir + "/keep.txt"));
    status("VELMAR_PACK.BIN", 1);  // the second file's download starts: its link goes first
    // QFileInfo::exists() follows links and the target is still there, so false can only mean that
    // the link itself was removed. The next line shows that the target was left untouched.
    QVERIFY(!QFileInfo::exists(m_root->path(OtaDir + "/SOFTWARE_INFO.BIN")));
    QCOMPARE(m_root->read("/outside/target"), QByteArray("precious"));
}

void TestOtaAvailableSwList::refusedWithoutUpdateDirectory_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("prompt");

    const QString storage = "OTA upgrade is not supported due to insufficient storage space.";
    const QString unusable = "The storage for the upgrade files is not available, please check it and try again.";
    // An empty directory means that no place with enough room was chosen, and it gets the storage
    // message. The other rows name a place that cannot be used, and they get the other one.
    QTest::newRow("none chosen: no room") << QString() << storage;
    QTest::newRow("relative") << "media/flash/userdata" << unusable;
    QTest::newRow("missing") << "/media/sdz9" << unusable;
    // A path with ".." in it is refused as it stands, although it begins with the right directory.
    QTest::newRow("not clean") << "/media/flash/userdata/../../etc" << unusable;
    QTest::newRow("a file") << OtaDir + "/keep.txt" << unusable;
    // This is a key and not a path: the test puts a read-only disk in its place.
    QTest::newRow("not writable") << "read-only" << unusable;
}

void TestOtaAvailableSwList::refusedWithoutUpdateDirectory()
{
    QFETCH(QString, dir);
    QFETCH(QString, prompt);
    m_root->put(OtaDir, "keep.txt");
    open();
    finishList(doc({entry("1", {file("one.bin")})}));
    std::unique_ptr<SmallDisk> disk;
    if (dir == "read-only") {
        // Root writes into any folder: only a read-only file system refuses it.
        disk = std::make_unique<SmallDisk>(16, SmallDisk::ReadOnly);
        PK_NEED_SMALL_DISK(*disk);
        // The root is moved to the folder that holds the disk, so the disk can be named from the
        // root. With a disk at /tmp/d the root becomes /tmp and the directory /d.
        panekit::Paths::setRoot(QFileInfo(disk->path()).path());
        dir = QLatin1Char('/') + QFileInfo(disk->path()).fileName();
    }
    // Set after the list has arrived, so the refusal comes from starting the upgrade and not from
    // the list download.
    AppData::GetInstance()->updateDir = dir;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("startOTAProcess: no usable update directory"));
    choose(0);
    QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size(), 1);  // the list only
    QCOMPARE(promptText(), prompt);
}

void TestOtaAvailableSwList::verification_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("handedOver");

    // The digest of the exact text that verification() writes as the first file's content.
    const QString good = QCryptographicHash::hash("pack", QCryptographicHash::Md5).toHex();
    // Digests are compared without regard to case; this one is in capitals and still matches.
    QTest::newRow("upper case") << good.toUpper() << true << true;
    // A digest of five characters can never equal an MD5 sum of 32 digits. It does not stop the
    // hand-over.
    QTest::newRow("5 characters") << "12345" << true << true;
    QTest::newRow("wrong") << QString(32, '0') << true << false;
    // The file is never written, so the check fails although the digest itself is the right one.
    QTest::newRow("missing") << good << false << false;
}

void TestOtaAvailableSwList::verification()
{
    QFETCH(QString, digest);
    QFETCH(bool, present);
    QFETCH(bool, handedOver);

    open();
    finishList(doc({entry("1", {file("VELMAR_PACK.BIN", "http://127.0.0.1/p", digest),
                                file("SOFTWARE_INFO.BIN")})}));
    // The file is put in place after this and not before, because the start of a download removes
    // what lies at its save path. For the same reason the second file is written only after the
    // first has ended.
    choose(0);
    if (present)
        m_root->put(OtaDir, "VELMAR_PACK.BIN:pack");
    status("VELMAR_PACK.BIN", 1);
    m_root->put(OtaDir, "SOFTWARE_INFO.BIN:info");
    status("SOFTWARE_INFO.BIN", 1);
    auto *layer = kxappframework::UIManager::getUIHerarchy(0);
    QVERIFY(layer->findChild<ComProgressBarDialog *>());  // the check shows its progress
    // The check runs on after the last status, so its end is waited for. Either the progress
    // dialog goes away or, after a hand-over, the view itself does.
    QTRY_VERIFY(!layer->findChild<ComProgressBarDialog *>() || !m_view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Success closes the view and leaves one SystemUpdateCheck on the layer. Failure keeps the
    // view open with an error prompt and no such dialog.
    QCOMPARE(!m_view, handedOver);
    auto dialogs = layer->findChildren<SystemUpdateCheck *>();
    QCOMPARE(dialogs.size(), handedOver ? 1 : 0);
    if (handedOver) {
        QCOMPARE(update::question(dialogs.first()), QStringLiteral("Performing file verification."));
        // The dialog belongs to the UI layer and outlives the view, so the test has to remove it
        // before the leak check.
        delete dialogs.first();
    } else {
        QCOMPARE(promptText(), QStringLiteral("Upgrade File verification error!"));
        // The index went back to the first file: OK starts afresh.
        status("SOFTWARE_INFO.BIN", 1);
        choose(0);
        QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/2], "));
    }
}

void TestOtaAvailableSwList::verificationCancelled()
{
    open();
    // Hashing 8 MiB takes a moment, and the digest given for it does not match. If the answer were
    // still used after the cancel, an error prompt would appear.
    const QByteArray big(8 * 1024 * 1024, 'p');
    finishList(doc({entry("1", {file("VELMAR_PACK.BIN", "http://127.0.0.1/p", QString(32, '0')),
                                file("SOFTWARE_INFO.BIN")})}));
    choose(0);
    QFile f(m_root->path(OtaDir + "/VELMAR_PACK.BIN"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    status("VELMAR_PACK.BIN", 1);
    m_root->put(OtaDir, "SOFTWARE_INFO.BIN:info");
    status("SOFTWARE_INFO.BIN", 1);
    ComProgressBarDialog *dialog = nullptr;
    // The download's own progress dialog may still be on the layer, so the one for the check is
    // picked by its text.
    for (auto *d : kxappframework::UIManager::getUIHerarchy(0)->findChildren<ComProgressBarDialog *>()) {
        if (d->findChild<QLabel *>("msgLabel")->text().startsWith("Verifying upgrade files"))
            dialog = d;
    }
    QVERIFY(dialog);
    // Pressed before the check's answer is taken in, whatever it is.
    QVERIFY(QMetaObject::invokeMethod(dialog, "btnClickedSlot", Q_ARG(QString, "ID_cancel")));
    // Lets the answer of the check arrive, so that ignoring it is really put to the test.
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_view);
    QCOMPARE(promptText(), QString());  // neither an error nor a hand-over
    QCOMPARE(kxappframework::UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>().size(), 0);
}

// The slot can be called by name, but a finished copy neither closes the view nor opens the update
// check.
void TestOtaAvailableSwList::copyHookIsInert()
{
    open();
    QVERIFY(QMetaObject::invokeMethod(m_view, "copyStatusSlot", Q_ARG(QString, "usbOtaCopyFile"),
                                      Q_ARG(MFileCopyDownloadStatus, MFileCopyDownloadFinished)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_view);
    QCOMPARE(kxappframework::UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>().size(), 0);
}

// The names are recognised without regard to case, and also with a dot or a blank at the end.
void TestOtaAvailableSwList::controlFilesDropped_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : {"DEFAULT_AUTO_UPDATE.BIN", "NOT_CHECK_FS", "SHOW_CHECKBOX.BIN",
                                "_NO_MCU_UPDATE_FLAG.img", "kxpf_PU_STM32F103.img.bak",
                                "kxpf_PU_STM32F103.img.enc.bak", "default_auto_update.bin", "NOT_CHECK_FS.",
                                "Not_Check_Fs "})
        QTest::newRow(qPrintable(name)) << name;
}

void TestOtaAvailableSwList::controlFilesDropped()
{
    QFETCH(QString, name);
    open();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropping the control file"));
    // The entry keeps its other files; one with nothing else is not listed.
    finishList(doc({entry("1", {file(name), file("VELMAR_PACK.BIN")}), entry("2", {file(name)})}));
    QCOMPARE(table()->rowCount(), 1);
    choose(0);
    // The count is taken after the control file is dropped: the entry had two files and shows
    // "[1/1]".
    QCOMPARE(lastPrefix(), QStringLiteral("Downloading[1/1], "));
    QVERIFY(QFileInfo(RecordingRunner::global().runsOf("downloadclient").last().arguments.at(1))
                .fileName()
                .contains(QLatin1String("VELMAR_PACK.BIN")));
}

// Both limits include their edge: 500 entries pass and 501 do not, 1,048,576 bytes pass and one
// more does not. A list over a limit is refused whole and not cut short, hence 0 rows.
void TestOtaAvailableSwList::boundedList_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("bytes");   // the file padded to this size
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");

    QTest::newRow("500 entries") << 500 << 0 << 500 << Choose;
    QTest::newRow("501 entries: refused") << 501 << 0 << 0 << ListFailed;
    QTest::newRow("1 MiB") << 2 << 1024 * 1024 << 2 << Choose;
    QTest::newRow("1 MiB and a byte: refused") << 2 << 1024 * 1024 + 1 << 0 << ListFailed;
}

void TestOtaAvailableSwList::boundedList()
{
    QFETCH(int, entries);
    QFETCH(int, bytes);
    QFETCH(int, rows);
    QFETCH(QString, message);
    QJsonArray list;
    for (int i = 0; i < entries; ++i)
        list.append(entry(QString::number(i), {file("pack.bin")}));
    QByteArray json = doc(list);
    // Blanks after the array are valid JSON, so the padded file differs from a good one in size
    // alone. A size of 0 means no padding.
    if (bytes > 0)
        json += QByteArray(bytes - json.size(), ' ');
    open();
    if (rows == 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OTA list: refused"));
    finishList(json);
    QCOMPARE(table()->rowCount(), rows);
    QCOMPARE(this->message(), message);
}

void TestOtaAvailableSwList::listAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("started");
    QTest::newRow("http") << "http://127.0.0.1:9/list.json" << true;
    // The scheme may be in capitals, and the address reaches the download client exactly as it was
    // saved.
    QTest::newRow("HTTPS") << "HTTPS://127.0.0.1:9/list.json" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("an option") << "--output=/etc/passwd" << false;
}

// A refused address starts no run at all, and the view reports it like a failed list download.
void TestOtaAvailableSwList::listAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, started);
    // Replaces the address from init(), and has to come before open(), which starts the download.
    panekit::control::saveSetting(SetupStrIdConst::otaListUrl, url);
    if (!started)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("OTA list: refusing the address"));
    open();
    const auto runs = RecordingRunner::global().runsOf("downloadclient");
    QCOMPARE(runs.size(), started ? 1 : 0);
    if (started)
        QCOMPARE(runs.first().arguments.first(), url);
    else
        QTRY_COMPARE(message(), ListFailed);
}

void TestOtaAvailableSwList::stalledListFails()
{
    panekit::ProgramResult lost;
    lost.started = true;
    lost.exitCode = 1;
    // This ping result has no output text; the exit code alone is enough for the network to count
    // as abnormal.
    RecordingRunner::global().setResult(panekit::programs::Ping, lost);
    open();
    QTimer *stall = nullptr;
    for (QTimer *t : m_view->findChildren<QTimer *>()) {
        // The timer is recognised by its interval of 30,000 ms, so a change to that interval has
        // to be made here too.
        if (t->interval() == 30000)
            stall = t;
    }
    QVERIFY(stall && stall->isActive() && stall->isSingleShot());
    // Progress starts the 30 s afresh.
    MFileDownloader *downloader = m_view->findChild<MFileDownloader *>();
    // Stopped by hand, so that finding it active after the progress signal proves that progress
    // starts it.
    stall->stop();
    emit downloader->downloadProgress("otaConfigureFile", 10.0f);
    QVERIFY(stall->isActive());

    // Fires the timer at once instead of waiting the 30 seconds.
    QVERIFY(pk::fireTimer(stall));
    QCOMPARE(message(), ListFailed);
    // A word from the agent that was already on its way changes nothing.
    m_root->put(OtaDir, QStringLiteral("otaConfigureFile:") + QString::fromUtf8(doc({entry("1", {file("a.bin")})})));
    // The downloader is still alive here, because its deletion waits for the event loop; the
    // pointer must not be used after the posted deletions are sent below.
    emit downloader->downloadStatus("otaConfigureFile", MFileCopyDownloadFinished);
    emit downloader->downloadStatus("otaConfigureFile", MFileCopyDownloadFailed);
    QCOMPARE(table()->rowCount(), 0);
    // The stall counts as a failed download: it starts a ping, and the ping's bad answer replaces
    // the first message.
    QTRY_COMPARE(message(), QStringLiteral("Network connection is abnormal, please check the network."));
    QTest::qWait(50);  // a second probe would have run by now
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Ping).size(), 1);
    // The stalled download is gone, its agent with it; nothing restarts the timer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_view->findChildren<MFileDownloader *>().size(), 0);
    QVERIFY(!stall->isActive());
    // The handle of the recorded run turns null once the agent behind it is gone.
    QVERIFY(!RecordingRunner::global().runsOf("downloadclient").first().handle);
}

// The directory is settled when the upgrade starts. A change of updateDir halfway neither moves
// the remaining downloads nor touches files in the new place, but it does stop the hand-over.
void TestOtaAvailableSwList::directoryFixedForTheDownload()
{
    m_root->medium("/media/sda1", {"SOFTWARE_INFO.BIN:the user's"});
    open();
    finishList(doc({entry("1", {file("VELMAR_PACK.BIN"), file("SOFTWARE_INFO.BIN")})}));
    choose(0);
    // A stick taken up by the USB check in the middle of the download.
    AppData::GetInstance()->updateDir = "/media/sda1";
    m_root->put(OtaDir, "VELMAR_PACK.BIN:pack");
    status("VELMAR_PACK.BIN", 1);
    const auto runs = RecordingRunner::global().runsOf("downloadclient");
    // updateDir already names the stick, yet the second file is still saved beside the first.
    QCOMPARE(QFileInfo(runs.last().arguments.at(1)).absolutePath(), m_root->path(OtaDir));
    m_root->put(OtaDir, "SOFTWARE_INFO.BIN:info");
    status("SOFTWARE_INFO.BIN", 1);
    auto *layer = kxappframework::UIManager::getUIHerarchy(0);
    QTRY_VERIFY(!layer->findChild<ComProgressBarDialog *>());
    // Verified where it was saved, but not handed over from another place.
    QCOMPARE(promptText(), QStringLiteral("The storage for the upgrade files changed during the download, please "
                                          "start the upgrade again."));
    QVERIFY(m_view);
    QCOMPARE(layer->findChildren<SystemUpdateCheck *>().size(), 0);
    // The view leaves the new setting as it is and does not put the old directory back.
    QCOMPARE(AppData::GetInstance()->updateDir, QStringLiteral("/media/sda1"));
    // The stick holds a file with the same name as one of the downloads. It must be neither
    // removed before the download nor overwritten by it.
    QCOMPARE(m_root->read("/media/sda1/SOFTWARE_INFO.BIN"), QByteArray("the user's"));
}

PK_TEST_MAIN(TestOtaAvailableSwList)
#include "tst_otaavailableswlist.moc"
