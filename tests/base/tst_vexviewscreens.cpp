/*
 * Opens the four module views through the shared VEXMainControl at 1024x600 and 1366x768 and
 * measures the result: geometry, widgets running off the screen, the status bar, clock contrast,
 * text fit and the place of the fault strip. Each test sets the screen size first and then calls
 * open(), so that the view is laid out for that size. Positions are mapped to a common ancestor
 * before they are compared. As the controller lives on between tests, init() resets its state and
 * cleanup() closes the views again.
 */
#include "pktest.h"
#include "contrast.h"
#include "textfit.h"
#include "vexfixture.h"

#include "base/basebar/basebar.h"
#include "base/vexfunviewV2/vexfunviewags.h"
#include "base/vexfunviewV2/vexfunviewrv.h"
#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "dialog/commessage/commessage.h"

#include "appframework/uimanager.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/monoffbutton.h"
#include "widgets/mprogressbar.h"

#include <QLabel>
#include <QPointer>

using kxappframework::UIManager;

// The module views on both units: each is laid out for one screen and
// keeps its shares of the other one, its own status bar fitted once.
class TestVexViewScreens : public QObject
{
    Q_OBJECT

private:
    // The shared instance, fetched again by each init() and not deleted by the tests.
    VEXMainControl *ctl = nullptr;

    // Shows the view and returns the controller's pointer to it. A kind other than the first three
    // opens the RV panel.
    QWidget *open(const QString &kind)
    {
        if (kind == QLatin1String("bsd")) {
            ctl->showHideBSD(true);
            return ctl->bsdView();
        }
        if (kind == QLatin1String("tpms")) {
            ctl->showHideTPMS(true);
            return ctl->tpmsView();
        }
        if (kind == QLatin1String("ags")) {
            ctl->showHideAGS(true);
            return ctl->agsView();
        }
        ctl->showHideRV(true);
        return ctl->rvView();
    }

    static bool isControl(QWidget *w)
    {
        return qobject_cast<KxIconButton *>(w) || qobject_cast<KxMultipleButton *>(w) || qobject_cast<MOnOffButton *>(w);
    }

    // A label without text has nothing to read, so it may lie anywhere.
    static bool isText(QWidget *w)
    {
        auto *label = qobject_cast<QLabel *>(w);
        return label && !label->text().isEmpty();
    }

    // One row per unit screen, for the tests that vary by nothing else.
    static void screenRows()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize &screen : pk::unitScreens())
            QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
    }

    static QString place(QWidget *w, const QRect &r)
    {
        return QStringLiteral("%1 at (%2,%3 %4x%5)").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private slots:
    void init()
    {
        pk::resetWorld();
        ctl = VEXMainControl::getInstance();
        // Values cached by one test would otherwise show in the RV panel of the next.
        ctl->rvCache = VEXMainControl::RvCache();
        vex::drain(ctl);
    }

    void cleanup()
    {
        ctl->showHideView(0, false);
        ctl->showHideAGS(false);
        ctl->showHideRV(false);
        // Carries out pending deleteLater() calls now, so that closed views are really gone before
        // the leak check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PK_VERIFY_NO_LEAKS();
    }

    // The generator and RV forms are 760 high on a 768 screen and keep that share: 760 * 600 / 768
    // = 593.75, rounded to 594. The other two views fill either screen.
    void views_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("blind spot, its own 1024x600") << "bsd" << QSize(1024, 600) << QRect(0, 0, 1024, 600);
        QTest::newRow("blind spot on 1366x768") << "bsd" << QSize(1366, 768) << QRect(0, 0, 1366, 768);
        QTest::newRow("tyres, their own 1024x600") << "tpms" << QSize(1024, 600) << QRect(0, 0, 1024, 600);
        QTest::newRow("tyres on 1366x768") << "tpms" << QSize(1366, 768) << QRect(0, 0, 1366, 768);
        QTest::newRow("generator, its own 1366x768") << "ags" << QSize(1366, 768) << QRect(0, 0, 1366, 760);
        QTest::newRow("generator on 1024x600") << "ags" << QSize(1024, 600) << QRect(0, 0, 1024, 594);
        QTest::newRow("RV panel, its own 1366x768") << "rv" << QSize(1366, 768) << QRect(0, 0, 1366, 760);
        QTest::newRow("RV panel on 1024x600") << "rv" << QSize(1024, 600) << QRect(0, 0, 1024, 594);
    }

    // Every control and text the view shows lies on the screen, unless the
    // form puts it outside the view altogether (the tyre view's spare
    // widgets); the view covers the screen as its form covers its own.
    void views()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, screen);
        QFETCH(QRect, geometry);
        QVERIFY(UIManager::setScreenSize(screen));
        // A child counts as visible only while its window is shown, which the isVisible() check
        // below relies on.
        UIManager::screenWindow()->show();
        QWidget *view = open(kind);
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->geometry(), geometry);

        const QRect onScreen(QPoint(0, 0), screen);
        QStringList off;
        for (QWidget *w : view->findChildren<QWidget *>()) {
            // isVisibleTo() leaves out widgets the view itself keeps hidden.
            if (!w->isVisibleTo(view) || !(isControl(w) || isText(w)))
                continue;
            // The view was just found to start at (0, 0), so its coordinates can be held against
            // the screen rectangle.
            const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
            // Reports a widget that is cut off, not one wholly outside the view. On a 1024 wide
            // screen, one at x 1000 and 50 wide is reported, one at x 1100 is skipped.
            if (!onScreen.contains(r) && r.intersects(view->rect()))
                off << place(w, r);
        }
        // Collected first and checked once, so a failure names every widget that is off.
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QStringLiteral(", "))));
    }

    void barFittedOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("screen");
        for (const QString &kind : {QStringLiteral("ags"), QStringLiteral("rv")}) {
            QTest::newRow(qPrintable(kind + " 1366x768")) << kind << QSize(1366, 768);
            QTest::newRow(qPrintable(kind + " 1024x600")) << kind << QSize(1024, 600);
        }
    }

    // The view's own bar stands where the host's bar does, with the same
    // places, size limits and own fonts as a bar built on that rectangle
    // alone.
    void barFittedOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, screen);
        QVERIFY(UIManager::setScreenSize(screen));
        QWidget *view = open(kind);
        QVERIFY(view);
        auto *bar = view->findChild<BaseBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->geometry(), UIManager::getSystemBarRect());
        // The reference: a bar without a parent, fitted once to the same rectangle. If the view
        // scaled its own bar a second time, sizes would drift from this one.
        BaseBar alone(UIManager::getSystemBarRect());
        QStringList differ;
        for (QWidget *w : alone.findChildren<QWidget *>()) {
            // Widgets are paired by object name, so a name missing from the view's bar fails the
            // test.
            auto *twin = bar->findChild<QWidget *>(w->objectName());
            QVERIFY2(twin, qPrintable(w->objectName()));
            // Fonts the bar sets itself; the others come from the view.
            const bool ownFont = w->testAttribute(Qt::WA_SetFont);
            if (twin->geometry() != w->geometry() || twin->maximumSize() != w->maximumSize()
                || (ownFont && twin->font().pointSize() != w->font().pointSize()))
                differ << w->objectName();
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral(", "))));
    }

    void clocksRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("screen");
        for (const QString &kind : {QStringLiteral("tpms"), QStringLiteral("ags"), QStringLiteral("rv")}) {
            for (const QSize &screen : {QSize(1366, 768), QSize(1024, 600)})
                QTest::newRow(qPrintable(kind + QStringLiteral(" %1x%2").arg(screen.width()).arg(screen.height())))
                    << kind << screen;
        }
    }

    // The clocks the forms give no colour, the tyre view's and the one in
    // the views' own bars, read on the screen as it is drawn.
    void clocksRead()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, screen);
        QVERIFY(UIManager::setScreenSize(screen));
        QWidget *window = UIManager::screenWindow();
        window->show();
        QWidget *view = open(kind);
        // The tyre view holds its clock itself; the other two have it in their own bar.
        QWidget *holder = kind == QLatin1String("tpms") ? view : view->findChild<BaseBar *>();
        auto *clock = holder->findChild<KxDisLabel *>(QStringLiteral("timerLab"));
        QVERIFY(clock && clock->isVisible());
        // A clock without a colour of its own falls back to the palette's text colour.
        const QColor ink = clock->fontColor().isValid() ? clock->fontColor() : clock->palette().color(QPalette::WindowText);
        // The whole window is grabbed, so whatever lies behind the clock is in the picture. The
        // clock's rectangle is mapped to that same window, or the ground would be sampled in the
        // wrong place.
        const QImage shot = window->grab().toImage();
        const QColor ground = contrast::ground(shot, QRect(clock->mapTo(window, QPoint(0, 0)), clock->size()));
        const double r = contrast::ratio(ink, ground);
        // The message gives both colours and the ratio, enough to see which one to change.
        QVERIFY2(r >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(r)));
    }

    void generatorButtonsOnOneLine_data() { screenRows(); }

    // "Start" and "Stop/Prime" each on one line, 2 px inside the button.
    void generatorButtonsOnOneLine()
    {
        QFETCH(QSize, screen);
        QVERIFY(UIManager::setScreenSize(screen));
        QWidget *view = open(QStringLiteral("ags"));
        for (const char *name : {"manustart", "manustop"}) {
            auto *button = view->findChild<KxIconButton *>(QLatin1String(name));
            QVERIFY(button);
            // No wrapping is asked for, so this is the text's full width; a line break inside the
            // text would show as extra height. A button 100 wide leaves 96 for the text.
            const QSize text = QFontMetrics(button->font()).size(0, button->displayText());
            QVERIFY2(text.width() <= button->width() - 4 && text.height() <= button->height() - 4,
                     qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(QLatin1String(name)).arg(text.width())
                                    .arg(text.height()).arg(button->width()).arg(button->height())));
        }
    }

    void gasGaugeNumberClearOfThePercent_data() { screenRows(); }

    // The gauge's own number (the empty tenths) stands at its top, above
    // the percent the view lays over the gauge.
    void gasGaugeNumberClearOfThePercent()
    {
        QFETCH(QSize, screen);
        QVERIFY(UIManager::setScreenSize(screen));
        QWidget *view = open(QStringLiteral("rv"));
        auto *gauge = view->findChild<MProgressBar *>(QStringLiteral("LPG"));
        auto *percent = view->findChild<QLabel *>(QStringLiteral("LPG_label"));
        // A gauge that shows no number, or is not vertical, would make the comparison below
        // meaningless.
        QVERIFY(gauge && percent && gauge->showValue() && gauge->property("showvertical").toBool());
        // valueRect() is relative to the gauge, so it is moved into view coordinates, as the label
        // is.
        const QRect number = gauge->valueRect().translated(gauge->mapTo(view, QPoint(0, 0)));
        const QRect label(percent->mapTo(view, QPoint(0, 0)), percent->size());
        // Measures the text where the label's alignment puts it, not the label's box, which may
        // overlap the number harmlessly. "100%" is the longest percent shown.
        const QRect ink = QFontMetrics(percent->font()).boundingRect(label, int(percent->alignment()), QStringLiteral("100%"));
        // QRect::bottom() is the last row inside the rectangle, so a number ending at row 19 is
        // clear of text starting at row 20.
        QVERIFY2(number.bottom() < ink.top(), qPrintable(QStringLiteral("number ends at %1, the percent starts at %2")
                                                              .arg(number.bottom()).arg(ink.top())));
    }

    // The second strip is the first one scaled by 1366/1024 across and 768/600 down: 180 becomes
    // 240, 420 becomes 560, 340 becomes 435 and 100 becomes 128.
    void blindSpotStripBesideItsButton_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("strip");
        QTest::newRow("1024x600") << QSize(1024, 600) << QRect(180, 340, 420, 100);
        QTest::newRow("1366x768") << QSize(1366, 768) << QRect(240, 435, 560, 128);
    }

    // The fault strip of a sensor on the right stands to the left of its
    // button, on either screen.
    void blindSpotStripBesideItsButton()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, strip);
        QVERIFY(UIManager::setScreenSize(screen));
        UIManager::screenWindow()->show();
        auto *view = static_cast<VEXFunViewV2 *>(open(QStringLiteral("bsd")));
        // The button has to be up before it can be clicked; the click is what brings the strip.
        view->showHideNoSensorBtn(2, true);
        KxIconButton *button = view->getNoSensorBtn(2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // Looked up after the click and inside the view, so a strip that was not created, or was
        // given another parent, fails here.
        auto *message = view->findChild<ComMessage *>();
        QVERIFY(message);
        QCOMPARE(message->geometry(), strip);
    }
};

PK_TEST_MAIN(TestVexViewScreens)
#include "tst_vexviewscreens.moc"
