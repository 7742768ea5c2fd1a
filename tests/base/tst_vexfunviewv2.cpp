/*
 * Checks the blind-spot view on its own, without a controller: its form, its images, and how its
 * setters and taps change zones, distances and message strips. init() creates the view under the
 * UI hierarchy and tests call its public methods or click its buttons. A tap on a fault button
 * puts a ComMessage strip into the view and starts a timer on the view object, which later hides
 * the strip. Tests therefore read strips() for what is shown and messageTimers() for what is
 * pending, and fire the timer by its id.
 */
#include "pktest.h"
#include "textfit.h"

#include "tests/dialog/formcheck.h"

#include "base/vexfunviewV2/vexfunviewv2.h"
#include "dialog/commessage/commessage.h"

#include "appframework/uimanager.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/monoffbutton.h"

#include <QAbstractEventDispatcher>
#include <QImage>
#include <QLabel>
#include <QPointer>

class TestVexFunViewV2 : public QObject
{
    Q_OBJECT

private:
    // Null once the view is destroyed. popupSwitch() points it at a second view, and cleanup()
    // deletes whichever one it holds.
    QPointer<VEXFunViewV2> view;

    template <typename T>
    T *child(const QString &name) const
    {
        return view->findChild<T *>(name);
    }
    // Zone widgets are bsd0 to bsd7; other numbers give null.
    KxMultipleButton *zone(int k) const { return child<KxMultipleButton>(QStringLiteral("bsd%1").arg(k)); }
    // Clicks the middle of the widget in its own coordinates. On a null widget it records a
    // failure and returns to the caller, which continues.
    static void tap(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Includes hidden strips, because a strip stays a child of the view after its time is up. Use
    // isVisible() to learn whether it is showing.
    QList<ComMessage *> strips() const { return view->findChildren<ComMessage *>(); }
    // Lists the timers started on the view object itself. A QTimer child registers under its own
    // object and wouldn't appear here, so in these tests the list is empty until a strip is shown.
    QList<int> messageTimers() const
    {
        QList<int> ids;
        for (const QAbstractEventDispatcher::TimerInfo &t : QAbstractEventDispatcher::instance()->registeredTimers(view))
            ids << t.timerId;
        return ids;
    }
    static QString tipOf(ComMessage *strip) { return strip->findChild<QLabel *>(QStringLiteral("tipText"))->text(); }

private slots:
    // The size is set before the view is built, since the expected rectangles below are those of
    // the 1024x600 form.
    void init()
    {
        pk::resetWorld();
        // The unit the form is laid out for.
        QVERIFY(kxappframework::UIManager::setScreenSize(QSize(1024, 600)));
        kxappframework::UIManager::screenWindow()->show();
        view = new VEXFunViewV2(kxappframework::UIManager::getUIHerarchy(0));
        view->show();
    }

    void cleanup()
    {
        if (view)
            view->deleteLater();
        PK_VERIFY_NO_LEAKS();
    }

    // Covers the parts of the form that code depends on: object names, button ids and the lookup
    // by sensor number, which gives null outside 0 to 7.
    void form()
    {
        QCOMPARE(view->geometry(), QRect(0, 0, 1024, 600));
        QCOMPARE(view->objectName(), QStringLiteral("VEXFunView"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Form"));
        auto *mask = child<KxMaskBackground>(QStringLiteral("MaskBackground"));
        QVERIFY(mask);
        QCOMPARE(mask->painterColor(), QColor(20, 20, 20, 255));
        // These three are children of the mask and not of the view, so their positions are
        // relative to the mask and they go wherever it goes.
        for (const char *name : {"tpmsButton", "bsdPopup", "label"})
            QCOMPARE(view->findChild<QWidget *>(QLatin1String(name))->parentWidget(), mask);
        QCOMPARE(child<KxIconButton>(QStringLiteral("tpmsButton"))->buttonID(), QStringLiteral("ID_tpms"));
        QCOMPARE(child<KxIconButton>(QStringLiteral("backButton"))->buttonID(), QStringLiteral("ID_back"));
        QCOMPARE(child<QLabel>(QStringLiteral("label"))->text(), QStringLiteral("BSD Popup"));
        QCOMPARE(child<QLabel>(QStringLiteral("label_2"))->text(), QStringLiteral("BSD"));
        QVERIFY(!child<KxBackgroundImage>(QStringLiteral("Carimage"))->fitPixmapSize());
        for (int k = 0; k < 8; ++k) {
            QVERIFY(zone(k));
            QCOMPARE(zone(k)->totalValue(), 5);
            QVERIFY(!zone(k)->autoChange());
            QCOMPARE(view->getWarnBtn(k)->objectName(), QStringLiteral("warn%1").arg(k));
            QCOMPARE(view->getWarnBtn(k)->buttonID(), QStringLiteral("ID_warn%1").arg(k));
            QCOMPARE(view->getNoSensorBtn(k)->objectName(), QStringLiteral("nosensor%1").arg(k));
            // The no-sensor buttons carry the same ids as the warning buttons, ID_warn0 to
            // ID_warn7. The id alone can't tell the two kinds apart, so they are handled by
            // separate slots.
            QCOMPARE(view->getNoSensorBtn(k)->buttonID(), QStringLiteral("ID_warn%1").arg(k));
            QCOMPARE(child<QLabel>(QStringLiteral("bsddist%1").arg(k))->text(), QStringLiteral("100"));
        }
        QVERIFY(!view->getWarnBtn(8));
        QVERIFY(!view->getNoSensorBtn(-1));
        // Zone value v shows image 4 - v.
        zone(0)->setCurrentValue(0);
        QCOMPARE(zone(0)->currentImage(), QStringLiteral(":/vexv2_images/bsd/E4.png"));
        zone(0)->setCurrentValue(4);
        QCOMPARE(zone(0)->currentImage(), QStringLiteral(":/vexv2_images/bsd/E0.png"));
    }

    void formTable_data()
    {
        formcheck::addFormColumns();
        const QVariantMap labelPalette{{"palette/Active/WindowText", QColor(255, 255, 255, 255)},
                                       {"palette/Inactive/WindowText", QColor(255, 255, 255, 255)},
                                       {"palette/Disabled/WindowText", QColor(190, 190, 190, 255)}};
        // Merges two property maps; on a shared key the second one wins. The palette map is copied
        // on the way in, so it can be reused for several rows.
        auto with = [](QVariantMap props, const QVariantMap &more) {
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                props.insert(it.key(), it.value());
            return props;
        };
        auto images = [](const QString &normal, const QString &pressed) {
            return QVariantMap{{"normalImage", normal}, {"pressImage", pressed}};
        };

        QTest::newRow("the form") << "VEXFunView" << "VEXFunViewV2" << "" << QVariantMap{{"size", QSize(1024, 600)}} << "";

        // Zone k: geometry and the letter of its images.
        const QRect zones[] = {{314, 226, 118, 102}, {314, 332, 118, 102}, {594, 226, 118, 102}, {594, 332, 118, 102},
                               {408, 438, 66, 106},  {449, 438, 62, 118},  {514, 438, 61, 118},  {550, 438, 66, 106}};
        // Indexed by zone, so zones 0 to 3 use E to H and zones 4 to 7 use A to D. The digit runs
        // against the value: zone 4 at value 1 takes letter A and 4 - 1, which is A3.png.
        const char letters[] = "EFGHABCD";
        for (int k = 0; k < 8; ++k) {
            QVariantMap props{{"geometry", zones[k]}, {"currentValue", 0}, {"disableState", false}};
            // Zone 0 has no expected buttonId in its row; zones 1 to 7 have their own number.
            if (k > 0)
                props.insert("buttonId", k);
            for (int v = 0; v < 5; ++v) {
                const QString image = QStringLiteral(":/vexv2_images/bsd/%1%2.png").arg(QLatin1Char(letters[k])).arg(4 - v);
                props.insert(QStringLiteral("normalImage%1").arg(v), image);
                props.insert(QStringLiteral("pressImage%1").arg(v), image);
            }
            const QString name = QStringLiteral("bsd%1").arg(k);
            QTest::newRow(qPrintable(name)) << name << "KxMultipleButton" << "VEXFunView" << props << "";
        }

        QTest::newRow("backButton") << "backButton" << "KxIconButton" << "VEXFunView"
                                    << with(images(":/vexv2_images/tpms_images/Home_N.png", ":/vexv2_images/tpms_images/Home_P.png"),
                                            {{"geometry", QRect(0, 0, 126, 61)}})
                                    << "";
        QTest::newRow("MaskBackground") << "MaskBackground" << "KxMaskBackground" << "VEXFunView"
                                        << QVariantMap{{"geometry", QRect(0, 0, 1024, 600)}} << "";
        QTest::newRow("tpmsButton") << "tpmsButton" << "KxIconButton" << "MaskBackground"
                                    << with(images(":/vexv2_images/TPMS-N.png", ":/vexv2_images/TPMS-P.png"),
                                            {{"geometry", QRect(855, 510, 164, 82)},
                                             {"pressTextColor", QColor(255, 255, 255, 255)}})
                                    << "";
        QTest::newRow("bsdPopup") << "bsdPopup" << "MOnOffButton" << "MaskBackground"
                                  << QVariantMap{{"geometry", QRect(205, 530, 90, 44)}} << "";
        // 24 pt, not 28: "BSD Popup" at 28 pt is wider than its label.
        QTest::newRow("label") << "label" << "QLabel" << "MaskBackground"
                               << with(labelPalette, {{"geometry", QRect(15, 526, 191, 46)}, {"pointSize", 24}}) << "";

        // This array and the two after it are indexed by sensor: 0 and 1 on the left of the car, 2
        // and 3 on the right, 4 to 7 in a row behind it. faultTap_data() derives its strip
        // positions from the warning rectangles.
        const QRect warns[] = {{315, 264, 57, 45}, {315, 354, 57, 45}, {655, 264, 57, 45}, {655, 354, 57, 45},
                               {402, 495, 57, 45}, {455, 510, 57, 45}, {510, 510, 57, 45}, {565, 495, 57, 45}};
        const QRect distances[] = {{255, 254, 55, 56}, {255, 354, 55, 56}, {725, 249, 55, 56}, {725, 359, 55, 56},
                                   {390, 525, 55, 56}, {450, 545, 55, 56}, {525, 545, 55, 56}, {590, 525, 55, 56}};
        // noSensorTapWhateverTheCode() relies on entry 2, at (600, 270), for its strip position.
        const QRect noSensors[] = {{370, 270, 57, 45}, {370, 350, 57, 45}, {600, 270, 57, 45}, {600, 350, 57, 45},
                                   {415, 445, 57, 45}, {460, 455, 57, 45}, {507, 455, 57, 45}, {552, 445, 57, 45}};
        for (int k = 0; k < 8; ++k) {
            const QString warn = QStringLiteral("warn%1").arg(k);
            QTest::newRow(qPrintable(warn)) << warn << "KxIconButton" << "VEXFunView"
                                            << with(images(":/vexv2_images/bsd/1.png", ":/vexv2_images/bsd/1.png"),
                                                    {{"geometry", warns[k]}})
                                            << "";
            const QString distance = QStringLiteral("bsddist%1").arg(k);
            QTest::newRow(qPrintable(distance))
                << distance << "QLabel" << "VEXFunView"
                << with(labelPalette, {{"geometry", distances[k]}, {"pointSize", 20}, {"alignment", int(Qt::AlignCenter)}})
                << "";
            const QString noSensor = QStringLiteral("nosensor%1").arg(k);
            QTest::newRow(qPrintable(noSensor)) << noSensor << "KxIconButton" << "VEXFunView"
                                                << with(images(":/vexv2_images/bsd/2.png", ":/vexv2_images/bsd/2.png"),
                                                        {{"geometry", noSensors[k]}})
                                                << "";
        }

        QTest::newRow("Carimage") << "Carimage" << "KxBackgroundImage" << "VEXFunView"
                                  << QVariantMap{{"geometry", QRect(428, 85, 170, 348)}, {"pixmap", ":/vexv2_images/bsd/CAR.png"}}
                                  << "";
        QTest::newRow("label_2") << "label_2" << "QLabel" << "VEXFunView"
                                 << with(labelPalette, {{"geometry", QRect(120, 15, 151, 36)}, {"pointSize", 30}}) << "";
    }

    void formTable()
    {
        const QString diff = formcheck::compareRow(view);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Texts from the form are looked up under VEXFunView and those set in code under VEXFunViewV2;
    // a translation filed under the other context would not be found. The heading BSD and the
    // distance 100 must come out without a lookup.
    void translationContexts()
    {
        formcheck::ContextTranslator translator;
        // Installed before the view is built and kept until after the tap, because the form's
        // texts are made at construction and the strip's text at the tap.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QPointer<VEXFunViewV2> translated = new VEXFunViewV2(kxappframework::UIManager::getUIHerarchy(0));
        translated->show();
        translated->showHideWarningBtn(0, true, 2);
        tap(translated->getWarnBtn(0));
        const QList<ComMessage *> shown = translated->findChildren<ComMessage *>();
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(translated->windowTitle(), QStringLiteral("VEXFunView|Form"));
        QCOMPARE(translated->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("VEXFunView|BSD Popup"));
        QCOMPARE(translated->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("BSD"));
        QCOMPARE(translated->findChild<QLabel *>(QStringLiteral("bsddist0"))->text(), QStringLiteral("100"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(tipOf(shown.first()), QStringLiteral("VEXFunViewV2|Hardware Failure"));
        translated->deleteLater();
    }

    // The order of the children is the painting order, lowest first. tpmsButton, bsdPopup and
    // label are absent because they belong to the mask. Here warn5 comes after Carimage and the
    // no-sensor buttons lie on top in their own order.
    void stackingOrder()
    {
        QStringList order;
        for (QObject *o : view->children()) {
            if (o->isWidgetType())
                order << o->objectName();
        }
        const QStringList expected = QStringLiteral(
            "MaskBackground bsd0 bsd1 bsd2 bsd3 bsd4 bsd5 bsd6 bsd7 backButton warn0 warn1 warn2 warn3 warn4 warn6 warn7 "
            "bsddist0 bsddist1 bsddist2 bsddist3 bsddist4 bsddist5 bsddist6 bsddist7 Carimage warn5 label_2 "
            "nosensor3 nosensor0 nosensor2 nosensor7 nosensor6 nosensor4 nosensor1 nosensor5").split(QLatin1Char(' '));
        QCOMPARE(order, expected);
    }

    void imagesAreInTheBundleAtTheirSize()
    {
        // Problems are collected and reported together, so one run names every bad image. A file
        // that can't be loaded has size 0x0 and is listed in the same way as one of the wrong
        // size.
        QStringList missing;
        auto check = [&missing](const QString &path, const QSize &size) {
            const QImage image(path);
            if (image.size() != size)
                missing << QStringLiteral("%1 %2x%3").arg(path).arg(image.width()).arg(image.height());
        };
        for (int k = 0; k < 8; ++k) {
            for (int v = 0; v < 5; ++v) {
                check(zone(k)->normalImage(v), zone(k)->size());
                check(zone(k)->pressImage(v), zone(k)->size());
            }
            check(view->getWarnBtn(k)->normalImage(), view->getWarnBtn(k)->size());
            check(view->getNoSensorBtn(k)->pressImage(), view->getNoSensorBtn(k)->size());
        }
        for (const char *name : {"backButton", "tpmsButton"}) {
            auto *button = view->findChild<KxIconButton *>(QLatin1String(name));
            check(button->normalImage(), button->size());
            check(button->pressImage(), button->size());
        }
        auto *car = child<KxBackgroundImage>(QStringLiteral("Carimage"));
        check(car->pixmapPath(), car->size());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    // The zones overlap by the form's geometry: where two overlap, at most
    // one of them draws, whatever their levels, so both stay legible.
    void overlappingZonesStayApart()
    {
        QStringList clashes;
        for (int a = 0; a < 8; ++a) {
            for (int b = a + 1; b < 8; ++b) {
                const QRect both = zone(a)->geometry() & zone(b)->geometry();
                // By the rectangles in formTable_data(), two pairs get past this point: zones 4
                // and 5, which share x 449 to 473, and zones 6 and 7, which share 550 to 574.
                // Zones 5 and 6 end at 510 and start at 514.
                if (both.isEmpty())
                    continue;
                for (int va = 0; va < 5; ++va) {
                    const QImage ia(zone(a)->normalImage(va));
                    const QImage ib(zone(b)->normalImage(va));
                    for (int y = both.top(); y <= both.bottom(); ++y) {
                        for (int x = both.left(); x <= both.right(); ++x) {
                            const QPoint p(x, y);
                            // Subtracting a zone's position turns a form point into a pixel of its
                            // image. At x 449 that is column 41 in zone 4 and column 0 in zone 5.
                            // This works only if image and zone have the same size, which
                            // imagesAreInTheBundleAtTheirSize() checks.
                            if (qAlpha(ia.pixel(p - zone(a)->pos())) > 0 && qAlpha(ib.pixel(p - zone(b)->pos())) > 0) {
                                clashes << QStringLiteral("bsd%1/bsd%2 level %3 at %4,%5").arg(a).arg(b).arg(va).arg(x).arg(y);
                                // Moving y to the last row makes the outer loop stop as well after
                                // the break, so a pair is reported once per level and not once per
                                // pixel.
                                y = both.bottom();
                                break;
                            }
                        }
                    }
                }
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1String(", "))));
    }

    // Levels 0 to 4 go to the zone as they are and 7 is shown as 4. With 5 or 6 the zone keeps
    // what it had, the 2 that warningLevel() sets beforehand.
    void warningLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("5 leaves the zone") << 5 << 2;
        QTest::newRow("6 leaves the zone") << 6 << 2;
        QTest::newRow("7 shows as 4") << 7 << 4;
    }

    void warningLevel()
    {
        QFETCH(int, level);
        QFETCH(int, shown);
        view->setWaringLevelMsg(3, 2);
        view->setWaringLevelMsg(3, static_cast<unsigned char>(level));
        QCOMPARE(zone(3)->currentValue(), shown);
        // Other zones and sensors outside 0..7 are left alone.
        QCOMPARE(zone(2)->currentValue(), 0);
        // No result to compare here: a sensor number out of range has to be ignored without
        // touching memory outside the eight zones.
        view->setWaringLevelMsg(8, 4);
        view->setWarningLevel(-1, 4);
    }

    // The zone widgets are multi-state buttons that could step to the next value when clicked.
    // Their autoChange is off, so the level stays what the sensor reported.
    void tapOnAZoneKeepsItsLevel()
    {
        view->setWarningLevel(1, 3);
        tap(zone(1));
        QCOMPARE(zone(1)->currentValue(), 3);
    }

    // 255 blanks the label, whereas 0 is a real distance and is shown as "0". The last call uses
    // sensor 8, which has no label, and must do nothing.
    void distances()
    {
        view->setDistanceValue(0, 255);
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist0"))->text(), QString());
        view->setDistanceValue(0, 0);
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist0"))->text(), QStringLiteral("0"));
        view->setDistanceValue(7, 123);
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist7"))->text(), QStringLiteral("123"));
        view->setDistanceValue(8, 5);
    }

    // The buttons are hidden first, so the later calls have something to undo. isHidden() reads
    // the button's own state and doesn't depend on its parents being shown.
    void buttonsShowAndHide()
    {
        view->showHideWarningBtn(2, false, 0);
        view->showHideNoSensorBtn(5, false);
        QVERIFY(view->getWarnBtn(2)->isHidden());
        QVERIFY(view->getNoSensorBtn(5)->isHidden());
        view->showHideWarningBtn(2, true, 1);
        view->showHideNoSensorBtn(5, true);
        QVERIFY(!view->getWarnBtn(2)->isHidden());
        QVERIFY(!view->getNoSensorBtn(5)->isHidden());
        view->showHideWarningBtn(9, true, 1);
        view->showHideNoSensorBtn(-1, true);
    }

    // The strip is 420x100 and placed from the tapped button. Upper buttons get it 70 below and
    // lower ones 70 above: warn0 at y 264 gives 334, warn4 at y 495 gives 425. On the right side
    // its x is reduced by the strip's width, so warn2 at x 655 gives 235; starting at 655 it would
    // run to 1075, past the 1024 pixel screen.
    void faultTap_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("strip");
        QTest::newRow("warn0, hardware failure") << 0 << 2 << QStringLiteral("Hardware Failure") << QRect(315, 334, 420, 100);
        QTest::newRow("warn2, blockage") << 2 << 1 << QStringLiteral("Ringing Fault (Blockage)") << QRect(235, 334, 420, 100);
        QTest::newRow("warn4, communication") << 4 << 3 << QStringLiteral("Communication Error") << QRect(402, 425, 420, 100);
        QTest::newRow("warn3, not available") << 3 << 4 << QStringLiteral("Sensor Not Available") << QRect(235, 284, 420, 100);
        // Codes outside 1 to 4 have no text, so a tap must show nothing and start no timer.
        QTest::newRow("code 0: nothing") << 1 << 0 << QString() << QRect();
        QTest::newRow("code 5: nothing") << 1 << 5 << QString() << QRect();
    }

    void faultTap()
    {
        QFETCH(int, sensor);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QRect, strip);
        // The code is handed over with the button's state and used later, when the button is
        // tapped.
        view->showHideWarningBtn(sensor, true, static_cast<unsigned char>(code));
        tap(view->getWarnBtn(sensor));
        if (text.isEmpty()) {
            QVERIFY(strips().isEmpty());
            QVERIFY(messageTimers().isEmpty());
            return;
        }
        QCOMPARE(strips().size(), 1);
        ComMessage *message = strips().first();
        QVERIFY(message->isVisible());
        QCOMPARE(message->geometry(), strip);
        QCOMPARE(tipOf(message), text);
        const QList<int> timers = messageTimers();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(view).first().interval, 3000);

        // Firing the timer must hide the strip and also stop the timer. Left running, it would
        // fire again and could hide a strip shown later.
        pk::fireTimer(view, timers.first());
        QVERIFY(!message->isVisible());
        QVERIFY(messageTimers().isEmpty());
    }

    // The form and every fault strip, at both screens, with a strip below
    // and above the car.
    void textsFit_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<int>("code");
        for (const QSize &screen : pk::unitScreens()) {
            const QString size = pk::screenName(screen);
            // The sensor column has two special values: -1 means no tap, the form alone, and 8
            // means a tap on no-sensor button 0. Sensor 4 puts the strip above its button and
            // sensor 0 below.
            QTest::newRow(qPrintable(size + " form")) << screen << -1 << 0;
            for (int code = 1; code <= 4; ++code) {
                QTest::newRow(qPrintable(size + QStringLiteral(" fault %1 above").arg(code))) << screen << 4 << code;
                QTest::newRow(qPrintable(size + QStringLiteral(" fault %1 below").arg(code))) << screen << 0 << code;
            }
            QTest::newRow(qPrintable(size + " no sensor")) << screen << 8 << 0;
        }
    }

    void textsFit()
    {
        QFETCH(QSize, screen);
        QFETCH(int, sensor);
        QFETCH(int, code);
        // The view already exists at this point, so this also checks that it follows a change of
        // screen size.
        QVERIFY(kxappframework::UIManager::setScreenSize(screen));
        if (sensor == 8) {
            view->showHideNoSensorBtn(0, true);
            tap(view->getNoSensorBtn(0));
        } else if (sensor >= 0) {
            view->showHideWarningBtn(sensor, true, static_cast<unsigned char>(code));
            tap(view->getWarnBtn(sensor));
        }
        // Without this check a tap that opened no strip would let the row pass on the form's texts
        // alone.
        QCOMPARE(strips().size(), sensor < 0 ? 0 : 1);
        PK_VERIFY_TEXTS_FIT(view);
    }

    // Code 2 would give "Hardware Failure" on the warning button, but the no-sensor button has one
    // fixed text. Its strip follows the same placement rule: from (600, 270), x is 600 - 420 = 180
    // and y is 270 + 70 = 340.
    void noSensorTapWhateverTheCode()
    {
        view->showHideWarningBtn(2, false, 2);
        tap(view->getNoSensorBtn(2));
        QCOMPARE(strips().size(), 1);
        QCOMPARE(strips().first()->geometry(), QRect(180, 340, 420, 100));
        QCOMPARE(tipOf(strips().first()), QStringLiteral("Sensor Not Available"));
    }

    // Negative times fall back to 3000 ms with a logged warning. Zero is a valid time and must not
    // be treated as unset: it starts a timer with interval 0.
    void stripTime_data()
    {
        QTest::addColumn<int>("msec");
        QTest::addColumn<int>("interval");
        QTest::newRow("negative: the default 3000 ms") << -1 << 3000;
        QTest::newRow("far below zero") << -100000 << 3000;
        QTest::newRow("0: hidden at the next turn") << 0 << 0;
        QTest::newRow("as given") << 1500 << 1500;
    }

    void stripTime()
    {
        QFETCH(int, msec);
        QFETCH(int, interval);
        // Has to come before the call that logs. It also makes the test fail if the warning
        // doesn't appear, and the text must match exactly, including the number passed in.
        if (msec < 0)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("strip time %1 ms is negative, using 3000 ms").arg(msec)));
        view->showWarnMsg(QRect(10, 10, 420, 100), QStringLiteral("Hardware Failure"), msec);
        const QList<QAbstractEventDispatcher::TimerInfo> timers = QAbstractEventDispatcher::instance()->registeredTimers(view);
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first().interval, interval);
        ComMessage *strip = strips().first();
        QVERIFY(strip->isVisible());
        if (interval == 0) {
            // A timer with interval 0 fires when the event loop next runs. QTRY_VERIFY runs it, so
            // this row needs no firing by hand.
            QTRY_VERIFY(!strip->isVisible());
            return;
        }
        pk::fireTimer(view, timers.first().timerId);
        QVERIFY(!strip->isVisible());
    }

    // The second tap reuses the strip object with a new place and text, and one timer is left.
    // Were the first tap's timer still running, it would hide the second message too early.
    void secondTapMovesTheSameStrip()
    {
        view->showHideWarningBtn(0, true, 2);
        view->showHideWarningBtn(4, true, 3);
        tap(view->getWarnBtn(0));
        ComMessage *first = strips().first();
        tap(view->getWarnBtn(4));
        QCOMPARE(strips(), QList<ComMessage *>{first});
        QCOMPARE(first->geometry(), QRect(402, 425, 420, 100));
        QCOMPARE(tipOf(first), QStringLiteral("Communication Error"));
        QCOMPARE(messageTimers().size(), 1);
    }

    // Three kinds of bad id: a number beyond 7, an id without the ID_warn prefix, and the prefix
    // followed by something that isn't a number. The slots are invoked by name, so QVERIFY also
    // fails if one of them is renamed.
    void unknownIdsIgnored()
    {
        QVERIFY(QMetaObject::invokeMethod(view, "warnBtnClickedSlot", Q_ARG(QString, QStringLiteral("ID_warn9"))));
        QVERIFY(QMetaObject::invokeMethod(view, "noSensorBtnClicked", Q_ARG(QString, QStringLiteral("ID_back"))));
        QVERIFY(QMetaObject::invokeMethod(view, "noSensorBtnClicked", Q_ARG(QString, QStringLiteral("ID_warnx"))));
        QVERIFY(strips().isEmpty());
    }

    // SIGNAL() turns the signature into a string, which lets one table hold signals with different
    // arguments. For the TPMS button the argument is the button's own id, which tells the receiver
    // which view to open.
    void buttonSignals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("back") << QStringLiteral("backButton") << QByteArray(SIGNAL(exitVexView())) << QVariantList();
        QTest::newRow("tyre pressure") << QStringLiteral("tpmsButton") << QByteArray(SIGNAL(showViewSig(QString)))
                                       << QVariantList{QStringLiteral("ID_tpms")};
    }

    void buttonSignals()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        QSignalSpy spy(view, signal.constData());
        // A signature the view doesn't have gives an invalid spy, which would otherwise show up
        // only as a count of 0.
        QVERIFY(spy.isValid());
        tap(child<KxIconButton>(button));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), args);
    }

    // Covers both directions of the setting: a tap reports the new state through the signal, and a
    // new view takes its switch position from the store.
    void popupSwitch()
    {
        auto *popup = child<MOnOffButton>(QStringLiteral("bsdPopup"));
        QVERIFY(popup->onoffStatus()); // the store's default
        QSignalSpy spy(view, SIGNAL(onoffStatusChanged(QString,bool)));
        QVERIFY(spy.isValid());
        tap(popup);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(1).toBool(), false);

        // Saved before the second view is built, because the switch is expected to read the store
        // at construction. The old view is only queued for deletion, so both exist for a while;
        // the final check looks at the new one.
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBSDPopup, false);
        view->deleteLater();
        view = new VEXFunViewV2(kxappframework::UIManager::getUIHerarchy(0));
        QVERIFY(!child<MOnOffButton>(QStringLiteral("bsdPopup"))->onoffStatus());
    }
};

// As with any Q_OBJECT class inside a .cpp, the .moc include has to come after the class
// definition.
PK_TEST_MAIN(TestVexFunViewV2)
#include "tst_vexfunviewv2.moc"
