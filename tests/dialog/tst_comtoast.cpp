/*
 * Tests the toast: a message, with an optional picture, that disappears by itself after a given
 * time. The constructor takes the area, the text, the time in milliseconds and the picture path;
 * the owner shows the toast, and when its timer fires it deletes itself through the event loop.
 * Child widgets are found by object name and their state is compared after construction and after
 * each setter. Reversing has no influence on a toast.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/comtoast/comtoast.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

#include <QLabel>
#include <QPointer>

using formcheck::child;

namespace {

const QRect Area(0, 0, 1024, 600);

// Gives the toast's only direct timer, or null if there is none or more than one. Timers deeper in
// the widget tree don't count.
QTimer *displayTimer(QWidget *toast)
{
    const auto timers = toast->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return timers.size() == 1 ? timers.first() : nullptr;
}

} // namespace

class TestComToast : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void translationContext();
    void lifetime_data();
    void lifetime();
    void messages();
    void pictureLabelOnlyWithAPicture_data();
    void pictureLabelOnlyWithAPicture();
    void textsFit_data();
    void textsFit();
};

void TestComToast::formTree_data()
{
    formcheck::addFormColumns();

    QTest::newRow("the form") << "ComToastForm" << "ComToast" << "" << QVariantMap{{"windowTitle", "Form"}}
                              << "H(0;0,0,0,0)[background]";
    QTest::newRow("background")
        << "background" << "KxMaskBackground" << "ComToastForm"
        << QVariantMap{{"painterColor", QColor(0, 0, 0, 154)}, {"holdMouseEvent", true}}
        << "V(0;0,0,0,0)[20x133 Min/E, H(0;0,0,0,0)[40x20 E/Min, dialog, 40x20 E/Min], 20x132 Min/E]";
    QTest::newRow("dialog")
        << "dialog" << "KxMaskBackground" << "background"
        << QVariantMap{{"minimumSize", QSize(400, 220)}, {"painterColor", QColor(190, 190, 190, 230)},
                       {"roundX", 10}, {"roundY", 10}, {"holdMouseEvent", true}}
        << "V(0;0,0,0,0)[V(0;0,0,0,0)[20x48 Min/E, H(0;0,0,0,0)[20x20 F/Min, image, 20x20 F/Min, message, 20x20 F/Min], "
           "20x48 Min/E]]";
    // "TextLabel" is the form's placeholder. It stays in the label whatever picture is set; the
    // label is hidden when there is no picture.
    QTest::newRow("image") << "image" << "QLabel" << "dialog" << QVariantMap{{"enabled", true}, {"text", "TextLabel"}}
                           << "";
    QTest::newRow("message") << "message" << "QLabel" << "dialog"
                             << QVariantMap{{"pointSize", 37}, {"alignment", int(Qt::AlignCenter)}, {"wordWrap", true}}
                             << "";
}

void TestComToast::formTree()
{
    auto *toast = new ComToast(Area, QStringLiteral("Saved"), 1500, QString());
    const QString diff = formcheck::compareRow(toast);
    // Deleted before the check, because a failing QVERIFY2 returns from the function at once and
    // the toast would be left over for the leak check.
    delete toast;
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComToast::translationContext()
{
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // As the translator is removed right after construction, only texts translated in the
    // constructor carry the context prefix.
    ComToast toast(Area, QStringLiteral("Saved"), 1500, QStringLiteral(":/image/x.png"));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(toast.windowTitle(), QStringLiteral("ComToastForm|Form"));
    // setImage changes nothing: the picture place keeps the form's text.
    QCOMPARE(child<QLabel>(&toast, "image")->text(), QStringLiteral("ComToastForm|TextLabel"));
}

void TestComToast::lifetime_data()
{
    QTest::addColumn<int>("msec");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("reversing");

    QTest::newRow("1500 ms") << 1500 << 1500 << false;
    QTest::newRow("0 ms: gone at the next pass") << 0 << 0 << false;
    // -5 must give an interval of 0, the same as the row above, and a warning besides.
    QTest::newRow("negative taken as 0") << -5 << 0 << false;
    QTest::newRow("reversing changes nothing") << 1500 << 1500 << true;
}

void TestComToast::lifetime()
{
    QFETCH(int, msec);
    QFETCH(int, interval);
    QFETCH(bool, reversing);

    AppData::GetInstance()->setIsReversing(reversing);
    // The expected warning has to be announced before the constructor prints it. Qt Test also
    // fails the row if the message never comes, so this line checks that the warning exists.
    if (msec < 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("negative display time")));
    // The toast is on the heap because it deletes itself; the QPointer shows when that has
    // happened.
    QPointer<ComToast> toast = new ComToast(QRect(5, 6, 700, 300), QStringLiteral("Saved"), msec, QString());
    QCOMPARE(toast->geometry(), QRect(5, 6, 700, 300));
    QVERIFY(toast->isHidden());  // the owner shows it
    toast->show();
    QVERIFY(toast->isVisible());
    QVERIFY(child<QWidget>(toast.data(), "background")->isVisibleTo(toast));
    QTimer *timer = displayTimer(toast);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), interval);

    QVERIFY(pk::fireTimer(timer));
    QVERIFY(toast);  // deleted through the event loop
    // The toast still exists at this point, so its timer can be read. It must have stopped, or an
    // interval of 0 would fire again before the deletion is processed.
    QVERIFY(!timer->isActive());
    // No event loop runs in the test, so the pending deletion is carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!toast);
}

void TestComToast::messages()
{
    // Toasts on the stack must go out of scope before their time is up. A timeout would ask for
    // the deletion of an object that was not created with new.
    ComToast empty(Area, QString(), 1500, QString());
    QCOMPARE(child<QLabel>(&empty, "message")->text(), QString());

    ComToast toast(Area, QStringLiteral("Saved"), 1500, QString());
    QCOMPARE(child<QLabel>(&toast, "message")->text(), QStringLiteral("Saved"));
    toast.setMessage(QStringLiteral("Deleted"));
    QCOMPARE(child<QLabel>(&toast, "message")->text(), QStringLiteral("Deleted"));
    toast.setImage(QStringLiteral(":/image/04_del_n.png"));
    QCOMPARE(child<QLabel>(&toast, "image")->text(), QStringLiteral("TextLabel"));
}

void TestComToast::pictureLabelOnlyWithAPicture_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << QString() << false;
    QTest::newRow("a picture") << ":/image/04_del_n.png" << true;
}

// Without a picture the message stands alone, with no placeholder beside it.
void TestComToast::pictureLabelOnlyWithAPicture()
{
    QFETCH(QString, image);
    QFETCH(bool, shown);
    ComToast toast(Area, QStringLiteral("Saved"), 1500, image);
    // isVisible() is false for any child of a hidden window, so the toast must be shown before the
    // picture label can be judged.
    toast.show();
    QCOMPARE(child<QLabel>(&toast, "image")->isVisible(), shown);
    // Switches to the opposite case, so each row checks both the constructor's choice and a later
    // change: the label appears when a picture is set and goes away when the path is emptied.
    toast.setImage(shown ? QString() : QStringLiteral(":/image/04_del_n.png"));
    QCOMPARE(child<QLabel>(&toast, "image")->isVisible(), !shown);
}

void TestComToast::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("text");
    for (const QSize &screen : pk::unitScreens()) {
        // One text is short; the other is long enough to need the message label's word wrap.
        // Screen and text together form the row name, which keeps the names distinct.
        for (const QString &text : {QStringLiteral("Saved"), QStringLiteral("Settings saved, the unit restarts now")})
            QTest::newRow(qPrintable(pk::screenName(screen) + QStringLiteral(": ") + text)) << screen << text;
    }
}

void TestComToast::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, text);
    // Set first, because the main area used for the toast is read for the current screen size.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    ComToast toast(kxappframework::UIManager::getMainAreaRect(), text, 1500, QString());
    toast.show();
    PK_VERIFY_TEXTS_FIT(&toast);
}

PK_TEST_MAIN(TestComToast)
#include "tst_comtoast.moc"
