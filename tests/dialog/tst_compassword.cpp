/*
 * Tests ComPassWord, a screen with ten digit keys, a delete button and four marks that fill as
 * digits are typed. The fourth digit starts a 200 ms timer, and when it fires the view sends
 * inputFinished with the code as a number; a delete or clearInput before that stops it. After a
 * report the view stays full until the owner calls clearInput. A click on the background or the
 * button id ID_Back sends exit instead. The cases click the real keys, count the filled marks by
 * their icons and fire the timer by hand.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/compassword/compassword.h"

#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using formcheck::child;

namespace {

const QRect Screen(0, 0, 1024, 600);
const QString Filled = QStringLiteral(":/image/04_password_1.png");
const QString Empty = QStringLiteral(":/image/04_password_2.png");

// Takes the one direct QTimer child; with none or several it returns null, so a second timer in
// the view would break the cases that fire it.
QTimer *delayTimer(QWidget *view)
{
    const auto timers = view->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return timers.size() == 1 ? timers.first() : nullptr;
}

// Gives 0 to 4, or -1 if a mark shows some other icon. No row expects -1, so such an icon fails
// the comparison instead of passing as empty. It counts marks and does not say which ones are
// filled.
int filledMarks(QWidget *view)
{
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        const QString icon = child<KxDisLabel>(view, qPrintable(QStringLiteral("num%1").arg(i)))->icon();
        if (icon == Filled)
            ++filled;
        else if (icon != Empty)
            return -1;
    }
    return filled;
}

// Shared by the ten key rows, where just the text differs: key 7 has the text "7" and the same
// colours and size as the others.
QVariantMap keyLook(int digit)
{
    return {{"text", QString::number(digit)},
            {"pointSize", 40},
            {"fontColor", QColor(Qt::black)},
            {"pressFontColor", QColor(255, 0, 0)},
            {"normalBackgroundColor", QColor(Qt::white)},
            {"pressBackgroundColor", QColor(180, 180, 180)}};
}

} // namespace

class TestComPassWord : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void formPlacement();
    void entry_data();
    void entry();
    void clearAfterReport();
    void updateDispaly_data();
    void updateDispaly();
    void exitRequests();
    void message();
    void images();
    void textsFit_data();
    void textsFit();
};

void TestComPassWord::formTree_data()
{
    formcheck::addFormColumns();

    QTest::newRow("the form") << "PassWordForm" << "ComPassWord" << "" << QVariantMap{{"windowTitle", "Form"}}
                              << "H(0;0,0,0,0)[background]";
    QTest::newRow("background") << "background" << "KxMaskBackground" << "PassWordForm"
                                << QVariantMap{{"painterColor", QColor(116, 116, 116)}, {"holdMouseEvent", true}}
                                << "V(0;0,0,0,0)[displayview, inputview]";
    QTest::newRow("displayview")
        << "displayview" << "QWidget" << "background" << QVariantMap()
        << "V(20;0,0,0,0)[20x69 Min/E, tip, H(0;0,0,0,0)[40x20 E/Min, H(52;0,0,0,0)[num0, num1, num2, num3], "
           "H(0;60,0,0,0)[btnBackground, 40x20 E/Min]], 20x68 Min/E]";
    QTest::newRow("tip") << "tip" << "QLabel" << "displayview"
                         << QVariantMap{{"pointSize", 30}, {"alignment", int(Qt::AlignCenter)}, {"text", "Input password"}}
                         << "";
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "num" + QByteArray::number(i);
        QTest::newRow(name.constData()) << QString::fromLatin1(name) << "KxDisLabel" << "displayview"
                                        << QVariantMap{{"displayMode", 1}, {"icon", Empty}} << "";
    }
    // Alpha 0 makes this mask invisible, but it still holds the mouse, so a near miss beside the
    // delete button does not reach the background, where a click asks to exit.
    QTest::newRow("btnBackground")
        << "btnBackground" << "KxMaskBackground" << "displayview"
        << QVariantMap{{"minimumSize", QSize(60, 31)}, {"painterColor", QColor(0, 0, 0, 0)}, {"holdMouseEvent", true}}
        << "H(0;0,0,0,0)[deleteBtn]";
    QTest::newRow("deleteBtn") << "deleteBtn" << "KxIconButton" << "btnBackground"
                               << QVariantMap{{"showMode", 1},
                                              {"normalImage", ":/image/04_del_n.png"},
                                              {"pressImage", ":/image/04_del_d.png"}}
                               << "";
    QTest::newRow("inputview") << "inputview" << "QWidget" << "background" << QVariantMap()
                               << "QGridLayout(2;2,2,2,2)[btnNum0, btnNum1, btnNum2, btnNum3, btnNum4, btnNum5, "
                                  "btnNum6, btnNum7, btnNum8, btnNum9]";
    for (int d = 0; d < 10; ++d) {
        const QByteArray name = "btnNum" + QByteArray::number(d);
        QTest::newRow(name.constData()) << QString::fromLatin1(name) << "KxDisLabel" << "inputview" << keyLook(d) << "";
    }
}

void TestComPassWord::formTree()
{
    ComPassWord view(Screen, false);
    const QString diff = formcheck::compareRow(&view);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComPassWord::formPlacement()
{
    ComPassWord view(QRect(0, 0, 1366, 768), true);
    QCOMPARE(view.geometry(), QRect(0, 0, 1366, 768));
    QVERIFY(view.isHidden());
    auto *column = qobject_cast<QVBoxLayout *>(child<QWidget>(&view, "background")->layout());
    // The two parts share the height 278 to 202. Of 768 pixels the display gets about 445 and the
    // keys about 323, as long as no minimum size asks for more.
    QCOMPARE(column->stretch(0), 278);
    QCOMPARE(column->stretch(1), 202);
    auto *grid = qobject_cast<QGridLayout *>(child<QWidget>(&view, "inputview")->layout());
    for (int d = 0; d < 10; ++d) {
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(grid->indexOf(child<QWidget>(&view, qPrintable(QStringLiteral("btnNum%1").arg(d)))),
                              &row, &col, &rowSpan, &colSpan);
        // Five keys to a row: digit 7 is in row 7 / 5 = 1 and column 7 % 5 = 2.
        QCOMPARE(row, d / 5);
        QCOMPARE(col, d % 5);
    }

    // The texts are looked up in the constructor, so a second view has to be built while the
    // translator is installed; the first was made without it.
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ComPassWord translated(Screen, false);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated.windowTitle(), QStringLiteral("PassWordForm|Form"));
    QCOMPARE(child<QLabel>(&translated, "tip")->text(), QStringLiteral("PassWordForm|Input password"));
    QCOMPARE(child<KxDisLabel>(&translated, "btnNum7")->text(), QStringLiteral("PassWordForm|7"));
}

void TestComPassWord::entry_data()
{
    // marks needs one entry for each key, because entry() reads it by the key's index. report is
    // not looked at when pending is false.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("marks");   // filled marks after each key
    QTest::addColumn<bool>("pending");       // a report waits on the timer at the end
    QTest::addColumn<int>("report");

    QTest::newRow("1234") << QStringList{"1", "2", "3", "4"} << QList<int>{1, 2, 3, 4} << true << 1234;
    // The report is an int, so leading zeros are lost: 0,0,1,2 gives 0012, which is 12. Four
    // digits are still needed to start the timer.
    QTest::newRow("leading zeros: 0,0,1,2 -> 12") << QStringList{"0", "0", "1", "2"} << QList<int>{1, 2, 3, 4} << true << 12;
    QTest::newRow("1,2,del,3,4,5 -> 1345")
        << QStringList{"1", "2", "del", "3", "4", "5"} << QList<int>{1, 2, 1, 2, 3, 4} << true << 1345;
    QTest::newRow("a fifth digit is ignored")
        << QStringList{"9", "8", "7", "6", "5"} << QList<int>{1, 2, 3, 4, 4} << true << 9876;
    QTest::newRow("delete on empty") << QStringList{"del", "3"} << QList<int>{0, 1} << false << 0;
    QTest::newRow("a delete in the delay cancels the report")
        << QStringList{"0", "1", "2", "3", "del"} << QList<int>{1, 2, 3, 4, 3} << false << 0;
    // Delete takes the last digit off and stops the timer. After 0,1,2,3 and delete, 0,1,2 remain,
    // so a following 7 gives 0127 and the report 127.
    QTest::newRow("the next fourth digit reports again")
        << QStringList{"0", "1", "2", "3", "del", "7"} << QList<int>{1, 2, 3, 4, 3, 4} << true << 127;
    QTest::newRow("clearInput in the delay cancels the report")
        << QStringList{"1", "2", "3", "4", "clear"} << QList<int>{1, 2, 3, 4, 0} << false << 0;
    QTest::newRow("clearInput then four digits")
        << QStringList{"1", "2", "clear", "5", "6", "7", "8"} << QList<int>{1, 2, 0, 1, 2, 3, 4} << true << 5678;
}

void TestComPassWord::entry()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, marks);
    QFETCH(bool, pending);
    QFETCH(int, report);

    ComPassWord view(Screen, false);
    QSignalSpy finished(&view, SIGNAL(inputFinished(int)));
    QSignalSpy exits(&view, SIGNAL(exit()));
    QVERIFY(finished.isValid());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTimer *timer = delayTimer(&view);
    QVERIFY(timer);

    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        // "clear" has no key on the screen and stands for the owner's call; the other names lead
        // to a click on deleteBtn or on btnNum with the digit added.
        if (key == QLatin1String("clear"))
            view.clearInput();
        else if (key == QLatin1String("del"))
            QTest::mouseClick(child<QWidget>(&view, "deleteBtn"), Qt::LeftButton);
        else
            QTest::mouseClick(child<QWidget>(&view, qPrintable(QLatin1String("btnNum") + key)), Qt::LeftButton);
        QCOMPARE(filledMarks(&view), marks.at(i));
    }
    // Never before the 200 ms delay.
    QCOMPARE(finished.count(), 0);
    // The timer runs just when four digits are in at the end; firing it by hand takes the place of
    // the 200 ms.
    QCOMPARE(timer->isActive(), pending);
    if (pending) {
        QCOMPARE(timer->interval(), 200);
        QVERIFY(pk::fireTimer(timer));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), report);
        QVERIFY(!timer->isActive());
        // A report does not empty the marks; that is left to the owner.
        QCOMPARE(filledMarks(&view), 4);
    }
    QCOMPARE(exits.count(), 0);  // the keys report only their own release
}

void TestComPassWord::clearAfterReport()
{
    ComPassWord view(Screen, false);
    QSignalSpy finished(&view, SIGNAL(inputFinished(int)));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (const char *key : {"btnNum1", "btnNum2", "btnNum3", "btnNum4"})
        QTest::mouseClick(child<QWidget>(&view, key), Qt::LeftButton);
    QVERIFY(pk::fireTimer(delayTimer(&view)));
    QCOMPARE(finished.count(), 1);

    // Complete: further digits change nothing until the owner clears.
    QTest::mouseClick(child<QWidget>(&view, "btnNum9"), Qt::LeftButton);
    // An ignored digit must not start the timer either, or the same code would be reported twice.
    QVERIFY(!delayTimer(&view)->isActive());
    view.clearInput();
    QCOMPARE(filledMarks(&view), 0);
    // Typed in reverse so that the second report, 4321, cannot be taken for the first one, 1234.
    for (const char *key : {"btnNum4", "btnNum3", "btnNum2", "btnNum1"})
        QTest::mouseClick(child<QWidget>(&view, key), Qt::LeftButton);
    QVERIFY(pk::fireTimer(delayTimer(&view)));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(0).toInt(), 4321);
}

void TestComPassWord::updateDispaly_data()
{
    // The two limits act differently. updateDispaly(2) comes first, so with 5 the 2 marks stay,
    // while -1 clears them to 0.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("filled");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("5 changes nothing") << 5 << 2;
    QTest::newRow("-1 shows none") << -1 << 0;
}

void TestComPassWord::updateDispaly()
{
    QFETCH(int, count);
    QFETCH(int, filled);

    ComPassWord view(Screen, false);
    view.updateDispaly(2);
    view.updateDispaly(count);
    QCOMPARE(filledMarks(&view), filled);
}

void TestComPassWord::exitRequests()
{
    ComPassWord view(Screen, false);
    QSignalSpy exits(&view, SIGNAL(exit()));
    QVERIFY(exits.isValid());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The mask around the delete button is connected to nothing.
    auto *inner = child<KxMaskBackground>(&view, "btnBackground");
    // The click needs its own point here, as without one QtTest takes the centre, where the delete
    // button is.
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(exits.count(), 0);

    auto *background = child<KxMaskBackground>(&view, "background");
    QTest::mouseClick(background, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(exits.count(), 1);

    // invokeMethod returns false if no slot of this name and argument exists, so a rename fails
    // here. The counts add up: the background click made 1, ID_OK adds nothing and ID_Back makes
    // 2.
    QVERIFY(QMetaObject::invokeMethod(&view, "btnClicked", Q_ARG(QString, QStringLiteral("ID_OK"))));
    QCOMPARE(exits.count(), 1);
    QVERIFY(QMetaObject::invokeMethod(&view, "btnClicked", Q_ARG(QString, QStringLiteral("ID_Back"))));
    QCOMPARE(exits.count(), 2);
}

void TestComPassWord::message()
{
    ComPassWord view(Screen, false);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // One digit is typed first to show that a new message changes the text and leaves the entry as
    // it was.
    QTest::mouseClick(child<QWidget>(&view, "btnNum5"), Qt::LeftButton);
    view.setMessage(QStringLiteral("Wrong password"));
    QCOMPARE(child<QLabel>(&view, "tip")->text(), QStringLiteral("Wrong password"));
    QCOMPARE(filledMarks(&view), 1);
}

void TestComPassWord::images()
{
    ComPassWord view(Screen, false);
    // A path that is missing from the resources gives a null pixmap, not an error.
    for (const QString &path : {Filled, Empty})
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    // The layout gives each mark its picture's room.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(child<QWidget>(&view, "num0")->size(), QPixmap(Empty).size());
    // The delete button fits its 60x31 mask.
    auto *button = child<KxIconButton>(&view, "deleteBtn");
    QCOMPARE(QPixmap(button->normalImage()).size(), QSize(60, 31));
    QCOMPARE(QPixmap(button->pressImage()).size(), QSize(60, 31));
}

void TestComPassWord::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

void TestComPassWord::textsFit()
{
    QFETCH(QSize, screen);
    // The screen goes straight in as the rectangle, so UIManager is not needed here.
    ComPassWord view(QRect(QPoint(0, 0), screen), false);
    view.show();
    PK_VERIFY_TEXTS_FIT(&view);
}

PK_TEST_MAIN(TestComPassWord)
#include "tst_compassword.moc"
