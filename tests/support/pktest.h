#ifndef PKTEST_H
#define PKTEST_H

#include <QtTest>

// Shared test fixture:
//  - a message handler that fails the test on any "QObject::connect:" warning
//    (a misspelt string signature fails silently otherwise);
//  - PK_TEST_MAIN: QApplication, the handler, and every stand-in reset before
//    the first test function;
//  - pk::resetWorld(): stand-ins, clock, root prefix and program runner back
//    to their first state, and the handler above on top of QTest's own
//    (call it from init() of every test class);
//  - pk::noLeakedTopLevels(): for cleanup(), true when no visible top-level
//    widget is left behind.
namespace pk {

void installMessageHandler();
// Number of "QObject::connect:" warnings seen since the last call.
int takeConnectWarnings();
void resetWorld();
QString leakedTopLevels();

// One tick of timer id delivered to obj, as the event loop would, without
// waiting for it.
void fireTimer(QObject *obj, int id);
// One tick of a running QTimer; false when it is not running.
bool fireTimer(QTimer *timer);

} // namespace pk

#define PK_VERIFY_NO_CONNECT_WARNINGS() QCOMPARE(pk::takeConnectWarnings(), 0)
#define PK_VERIFY_NO_LEAKS() \
    do { \
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); \
        const QString leaked = pk::leakedTopLevels(); \
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked)); \
    } while (0)

#define PK_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM")); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        pk::resetWorld(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#endif
