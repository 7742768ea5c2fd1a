/*
 * Tests the image comparison with a small drawn screen that is changed in known ways, so that the
 * expected pixel counts can be worked out by hand. compare() runs one change per data row against
 * the default tolerance. folder() lays out real PNG files and checks the report and the diffs
 * written to disk.
 */
#include "pktest.h"

#include "imagecompare.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

// The image has 24000 pixels, so the default share of 0.001 lets 24 of them differ. folder() calls
// this repeatedly and needs the same drawing each time.
QImage screen()
{
    QImage image(200, 120, QImage::Format_ARGB32);
    image.fill(QColor(20, 20, 20));
    QPainter p(&image);
    p.fillRect(QRect(20, 20, 80, 40), QColor(47, 125, 74));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 70, 200, 40), Qt::AlignCenter, QStringLiteral("Communication Error"));
    return image;
}

} // namespace

class TestImageCompare : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void folder();
};

void TestImageCompare::compare_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("identical") << "none" << true;
    QTest::newRow("every pixel a little off") << "noise" << true;
    QTest::newRow("a few stray pixels") << "stray" << true;
    QTest::newRow("a changed region") << "region" << false;
    QTest::newRow("another size") << "size" << false;
}

void TestImageCompare::compare()
{
    QFETCH(QString, change);
    QFETCH(bool, same);
    const QImage reference = screen();
    QImage shot = reference;
    if (change == QLatin1String("noise")) {
        // lighter(110) raises brightness by a tenth, so the background goes from 20 to 22. No
        // channel moves by more than the 32 allowed, and no pixel counts as differing.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                shot.setPixel(x, y, QColor(shot.pixel(x, y)).lighter(110).rgb());
    } else if (change == QLatin1String("stray")) {
        // Both pixels are far beyond the channel limit, but 2 is within the 24 allowed.
        shot.setPixel(5, 5, qRgb(255, 255, 255));
        shot.setPixel(150, 100, qRgb(255, 255, 255));
    } else if (change == QLatin1String("region")) {
        // The 30x30 square lies on plain background, right of the panel and above the text, so
        // exactly 900 pixels differ.
        QPainter(&shot).fillRect(QRect(120, 10, 30, 30), Qt::red);
    } else if (change == QLatin1String("size")) {
        shot = shot.copy(0, 0, 180, 120);
    }

    const visual::Comparison c = visual::compare(reference, shot);
    QCOMPARE(c.same, same);
    if (change == QLatin1String("region")) {
        QCOMPARE(c.differing, 900);
        // The diff marks the region, and only it, in red.
        QCOMPARE(qRed(c.diff.pixel(135, 25)), 255);
        // Pure red has a qGray of 87, and half of that, 43, is left in green and blue.
        QVERIFY(qGreen(c.diff.pixel(135, 25)) < 128);
        // This point is inside the unchanged panel, where the diff is grey and at most 85.
        QVERIFY(qRed(c.diff.pixel(60, 40)) < 128);
    }
    if (c.same)
        QVERIFY(c.diff.isNull());
    // A reason must be given exactly when the images do not match.
    QVERIFY(c.same == c.reason.isEmpty());
}

void TestImageCompare::folder()
{
    QTemporaryDir refs;
    QTemporaryDir shots;
    // The diff folder lies inside the shots folder and does not exist yet: checkFolder() has to
    // create it, and must not take it for a shot.
    const QString diffs = shots.filePath(QStringLiteral("diff"));
    QImage changed = screen();
    QPainter(&changed).fillRect(QRect(120, 10, 30, 30), Qt::red);
    QVERIFY(screen().save(refs.filePath(QStringLiteral("same.png"))));
    QVERIFY(screen().save(refs.filePath(QStringLiteral("changed.png"))));
    QVERIFY(screen().save(refs.filePath(QStringLiteral("gone.png"))));
    QVERIFY(screen().save(shots.filePath(QStringLiteral("same.png"))));
    QVERIFY(changed.save(shots.filePath(QStringLiteral("changed.png"))));
    QVERIFY(screen().save(shots.filePath(QStringLiteral("new.png"))));

    const visual::Report report = visual::checkFolder(refs.path(), shots.path(), diffs);
    QVERIFY(!report.ok());
    // Only same.png and changed.png exist on both sides; gone.png fails without being compared.
    QCOMPARE(report.compared, 2);
    QCOMPARE(report.failures.size(), 2);
    // Failures follow the name order of the references, so changed.png comes before gone.png.
    QVERIFY(report.failures.at(0).startsWith(QStringLiteral("changed.png: 900 pixels differ")));
    QVERIFY(report.failures.at(1).startsWith(QStringLiteral("gone.png: ")));
    QCOMPARE(report.fresh, QStringList{QStringLiteral("new.png")});
    const QImage diff(QDir(diffs).filePath(QStringLiteral("changed.png")));
    QCOMPARE(qRed(diff.pixel(135, 25)), 255);
    QVERIFY(!QFileInfo::exists(QDir(diffs).filePath(QStringLiteral("same.png"))));
}

PK_TEST_MAIN(TestImageCompare)
#include "tst_imagecompare.moc"
