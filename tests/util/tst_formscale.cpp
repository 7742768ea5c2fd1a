/*
 * Checks the scaling of a form on a small widget tree, where geometry, fonts, rich text and style
 * sheets each hold a size. Each test of the whole form builds a fresh tree, applies a FormScale to
 * its top widget and reads the results back from the widgets. One test shrinks the form, one uses
 * equal sizes and expects no change, and a table-driven one maps single rectangles there and back.
 * Widths go by 1024/1366, about 0.7496, and heights by 600/768, which is 0.78125.
 */
#include "pktest.h"

#include "util/formscale.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"

#include <QLabel>
#include <QScopedPointer>

// A form of fixed places drawn for 1366x768 and shown on 1024x600.
class TestFormScale : public QObject
{
    Q_OBJECT

private:
    // The form: a font on the top widget, a nested container, texts whose
    // sizes sit in a rich text, a style sheet and an inherited size.
    struct Form
    {
        // Owns the other widgets: each is a child or grandchild of root and is deleted with it, so
        // Form needs no destructor.
        QWidget root;
        QWidget *panel;
        QLabel *rich;
        QLabel *styled;
        QLabel *family;
        KxIconButton *button;
        KxBackgroundImage *picture;

        Form()
        {
            QFont font = root.font();
            font.setPointSize(20);
            root.setFont(font);
            root.setGeometry(0, 0, 1366, 768);
            panel = new QWidget(&root);
            panel->setGeometry(100, 50, 400, 300);
            rich = new QLabel(QStringLiteral("<html><body><p><span style=\" font-size:18pt; color:#ffffff;\">A</span></p></body></html>"),
                              panel);
            rich->setGeometry(10, 20, 200, 40);
            styled = new QLabel(QStringLiteral("B"), &root);
            styled->setStyleSheet(QStringLiteral("color:rgb(255,127,0);font:24px;border:2px solid red;"));
            family = new QLabel(QStringLiteral("C"), panel);
            QFont sans;
            // Sets the family alone, so the point size stays unresolved and comes down from root
            // through panel.
            sans.setFamily(QStringLiteral("Sans"));
            family->setFont(sans);
            button = new KxIconButton(&root);
            button->setGeometry(0, 661, 122, 98);
            // Caps the height at once: the 98 set above becomes 82, which is the height that later
            // gets scaled.
            button->setMaximumSize(260, 82);
            picture = new KxBackgroundImage(&root);
            picture->setFitPixmapSize(false);
        }
    };

private slots:
    void init() { pk::resetWorld(); }
    // Each Form is local to its test, so its widgets are gone before the leak check runs.
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void scalesEveryLevelOnce()
    {
        Form form;
        QCOMPARE(form.family->font().pointSize(), 20);
        panekit::FormScale(QSize(1366, 768), QSize(1024, 600)).apply(&form.root);

        QCOMPARE(form.root.geometry(), QRect(0, 0, 1366, 768));
        // Places are rounded to the nearest pixel: 100 * 0.7496 = 74.96 gives 75, and 300 *
        // 0.78125 = 234.4 gives 234.
        QCOMPARE(form.panel->geometry(), QRect(75, 39, 300, 234));
        QCOMPARE(form.rich->geometry(), QRect(7, 16, 150, 31));
        // The height starts from the capped 82: 82 * 0.78125 = 64.06, hence 64.
        QCOMPARE(form.button->geometry(), QRect(0, 516, 91, 64));
        QCOMPARE(form.button->maximumSize(), QSize(195, 64));
        // QWIDGETSIZE_MAX means no limit, so it must come through unscaled.
        QCOMPARE(form.rich->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        // Sizes by the smaller factor (0.7496), rounded down.
        QCOMPARE(form.root.font().pointSize(), 14);
        QCOMPARE(form.panel->font().pointSize(), 14);
        // A font of its own that takes its size from the parent: once, not twice.
        QCOMPARE(form.family->font().pointSize(), 14);
        QVERIFY(form.rich->text().contains(QLatin1String("font-size:13pt; color:#ffffff;")));
        // 24 * 0.7496 = 17.99 is cut to 17; the border width is no font size and stays at 2px.
        QCOMPARE(form.styled->styleSheet(), QStringLiteral("color:rgb(255,127,0);font:17px;border:2px solid red;"));

        QCOMPARE(form.button->showMode(), int(KxIconButton::ShowStretched));
        QVERIFY(form.picture->fitPixmapSize());
    }

    void theFormsOwnScreenChangesNothing()
    {
        Form form;
        const QString richText = form.rich->text();
        const QString sheet = form.styled->styleSheet();
        const panekit::FormScale scale(QSize(1366, 768), QSize(1366, 768));
        QVERIFY(scale.isIdentity());
        scale.apply(&form.root);
        QCOMPARE(form.panel->geometry(), QRect(100, 50, 400, 300));
        QCOMPARE(form.button->geometry(), QRect(0, 661, 122, 82));
        QCOMPARE(form.root.font().pointSize(), 20);
        QCOMPARE(form.rich->text(), richText);
        QCOMPARE(form.styled->styleSheet(), sheet);
        QCOMPARE(form.button->showMode(), int(KxIconButton::ShowCentered));
        QVERIFY(!form.picture->fitPixmapSize());
    }

    void mapsBothWays_data()
    {
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("mapped");
        QTest::newRow("down to 1024x600") << QSize(1366, 768) << QSize(1024, 600) << QRect(1029, 10, 97, 90)
                                          << QRect(771, 8, 73, 70);
        QTest::newRow("up to 1366x768") << QSize(1024, 600) << QSize(1366, 768) << QRect(180, 340, 420, 100)
                                        << QRect(240, 435, 560, 128);
    }

    void mapsBothWays()
    {
        QFETCH(QSize, form);
        QFETCH(QSize, screen);
        QFETCH(QRect, place);
        QFETCH(QRect, mapped);
        const panekit::FormScale scale(form, screen);
        QCOMPARE(scale.map(place), mapped);
        const QRect back = scale.unmap(mapped);
        // Rounding in map() loses up to half a pixel, which unmap() enlarges when the form is the
        // larger side, so each value may be off by one.
        QVERIFY2(qAbs(back.x() - place.x()) <= 1 && qAbs(back.y() - place.y()) <= 1 && qAbs(back.width() - place.width()) <= 1
                     && qAbs(back.height() - place.height()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(back.x()).arg(back.y()).arg(back.width()).arg(back.height())));
    }
};

PK_TEST_MAIN(TestFormScale)
#include "tst_formscale.moc"
