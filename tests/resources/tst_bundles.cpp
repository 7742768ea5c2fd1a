/*
 * Checks that the image bundles load, unload and agree with the image manifest. The first test
 * loads images before any test body has touched the registration; later ones take the bundles away
 * and put them back, with kSamples standing in for the bundles. The manifest tests read the real
 * list at PANEKIT_IMAGE_MANIFEST or parse short texts of their own. Registration is state of the
 * whole process, so cleanup restores it between tests and the order of the slots matters.
 */
#include "pktest.h"
#include "tests/base/contrast.h"

#include "resources/bundles.h"
#include "resources/imagegen/manifest.h"

#include <QPixmap>
#include <QSet>

namespace {

// The bundle only names the data row; path and size are what gets checked.
struct Sample
{
    const char *bundle;
    const char *path;
    QSize size;
};

// One image of each bundle.
const Sample kSamples[] = {
    {"dialogimages", ":/image/07_yes_btn_n.png", QSize(157, 49)},
    {"comimages", ":/comimage/05_prev_n.png", QSize(240, 60)},
    {"basebar_image", ":/basebar_images/HOME-N.png", QSize(122, 82)},
    {"vexv2_images", ":/vexv2_images/TPMS-N.png", QSize(164, 82)},
    {"reverse_KDLW_1366_768", ":/reverse_KDLW_1366_768/no_signal.png", QSize(1366, 768)},
};

// Returns an empty string when every sample is as expected, otherwise the paths that are not. Both
// ways of looking must agree: with expected false, a path counts as wrong if the file still exists
// or if a pixmap still loads from it.
QString samplesPresence(bool expected)
{
    QStringList wrong;
    for (const Sample &s : kSamples) {
        const QString path = QLatin1String(s.path);
        if (QFile::exists(path) != expected || QPixmap(path).isNull() == expected)
            wrong << path;
    }
    return wrong.isEmpty() ? QString()
                           : QStringLiteral("%1 expected %2").arg(wrong.join(QLatin1Char(' ')),
                                                                  expected ? "present" : "gone");
}

} // namespace

class TestBundles : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    // Runs after a failed check too, so a test that stops while the bundles are unregistered does
    // not take the images from the next one.
    void cleanup()
    {
        panekit::Bundles::registerAll();
        PK_VERIFY_NO_LEAKS();
    }

    // Runs first: nothing has called registerAll yet, so this proves the
    // registration done when the library is loaded. One row per bundle, then
    // one per manifest line.
    void imagesLoadAtTheirSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        for (const Sample &s : kSamples)
            QTest::newRow(s.bundle) << QString::fromLatin1(s.path) << s.size;
        // The manifest's line number goes into the row name, so a failing row points straight at
        // the entry to look up.
        imagegen::Manifest manifest;
        QVERIFY2(manifest.load(QStringLiteral(PANEKIT_IMAGE_MANIFEST)), qPrintable(manifest.errorString()));
        for (const imagegen::ManifestEntry &e : manifest.entries())
            QTest::newRow(qPrintable(QStringLiteral("%1 (line %2)").arg(e.resourcePath).arg(e.line))) << e.resourcePath << e.size;
    }

    void imagesLoadAtTheirSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QPixmap pixmap(path);
        QVERIFY2(!pixmap.isNull(), qPrintable(path));
        QCOMPARE(pixmap.size(), size);
    }

    // The library's pictures under texts that keep a colour of their own:
    // the keypad's black display text, and the LP gas gauge's black percent
    // on the gauge's track and on each level's fill.
    void textsReadOnTheirPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("text");
        // These rectangles go with the picture at its own size: the display covers x 38 to 394 and
        // y 17 to 73, the percent x 36 to 116 and y 70 to 120. They have to move when the pictures
        // are laid out anew.
        const QRect display(38, 17, 357, 57);
        const QRect percent(36, 70, 81, 51);
        QTest::newRow("keypad display") << ":/raviximage/vkeypad/DVD_DirectBK.png" << display;
        for (const char *level : {"gray", "green", "yellow_level3", "orange_level2", "red_level1"})
            QTest::newRow(level) << QStringLiteral(":/AGS/LPG_%1.png").arg(QLatin1String(level)) << percent;
    }

    void textsReadOnTheirPictures()
    {
        QFETCH(QString, picture);
        QFETCH(QRect, text);
        const QImage image(picture);
        QVERIFY(!image.isNull());
        const double r = contrast::ratio(Qt::black, contrast::ground(image, text));
        // The same limit that lookcheck.cpp sets for text that is not large.
        QVERIFY2(r >= 4.5, qPrintable(QString::number(r)));
    }

    void manifestCoversEveryBundle()
    {
        // The two lists of names must be equal first; then the set of bundles in use shows that
        // each name has at least one manifest line. A new bundle without an image in the manifest
        // fails the second check.
        QCOMPARE(imagegen::Manifest::bundles(), panekit::Bundles::names());
        imagegen::Manifest manifest;
        QVERIFY2(manifest.load(QStringLiteral(PANEKIT_IMAGE_MANIFEST)), qPrintable(manifest.errorString()));
        QSet<QString> used;
        for (const imagegen::ManifestEntry &e : manifest.entries())
            used.insert(e.bundle);
        const QStringList names = panekit::Bundles::names();
        QCOMPARE(used, QSet<QString>(names.cbegin(), names.cend()));
    }

    void unregisterRemovesAndRegisterRestores()
    {
        QVERIFY2(samplesPresence(true).isEmpty(), qPrintable(samplesPresence(true)));

        panekit::Bundles::unregisterAll();
        QVERIFY2(samplesPresence(false).isEmpty(), qPrintable(samplesPresence(false)));
        // Unregistering twice must be harmless: the single registerAll below still has to bring
        // every sample back.
        panekit::Bundles::unregisterAll();

        panekit::Bundles::registerAll();
        QVERIFY2(samplesPresence(true).isEmpty(), qPrintable(samplesPresence(true)));

        // A second registration keeps no extra copy that would outlive one
        // unregistration.
        panekit::Bundles::registerAll();
        panekit::Bundles::unregisterAll();
        QVERIFY2(samplesPresence(false).isEmpty(), qPrintable(samplesPresence(false)));

        panekit::Bundles::registerAll();
        QVERIFY2(samplesPresence(true).isEmpty(), qPrintable(samplesPresence(true)));
    }

    // Line 1 is always good, line 2 is the one under test.
    void manifestRejectsBadLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("too few fields") << "dialogimages :/image/a.png 10 10 icon" << "expected bundle";
        QTest::newRow("unknown bundle") << "images :/image/a.png 10 10 icon #112233" << "unknown bundle";
        QTest::newRow("parent folder") << "dialogimages :/image/../a.png 10 10 icon #112233" << "bad resource path";
        QTest::newRow("hidden segment") << "dialogimages :/.image/a.png 10 10 icon #112233" << "bad resource path";
        QTest::newRow("empty segment") << "dialogimages ://image/a.png 10 10 icon #112233" << "bad resource path";
        QTest::newRow("not a resource") << "dialogimages /tmp/a.png 10 10 icon #112233" << "bad resource path";
        QTest::newRow("not png") << "dialogimages :/image/a.jpg 10 10 icon #112233" << "bad resource path";
        // The good first line lists the same path under dialogimages, so a path may occur only
        // once across all bundles, not once per bundle.
        QTest::newRow("listed twice") << "comimages :/image/ok.png 10 10 icon #112233" << "listed twice";
        QTest::newRow("zero width") << "dialogimages :/image/a.png 0 10 icon #112233" << "bad size";
        QTest::newRow("huge") << "dialogimages :/image/a.png 10 5000 icon #112233" << "bad size";
        // The width is a one followed by a capital letter O, so a reader that stops at the first
        // bad character would wrongly take it as 1.
        QTest::newRow("not a number") << "dialogimages :/image/a.png 1O 10 icon #112233" << "bad size";
        QTest::newRow("unknown kind") << "dialogimages :/image/a.png 10 10 star #112233" << "unknown kind";
        QTest::newRow("colour name") << "dialogimages :/image/a.png 10 10 icon red" << "bad colour";
        QTest::newRow("short colour") << "dialogimages :/image/a.png 10 10 icon #123" << "bad colour";
    }

    void manifestRejectsBadLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        imagegen::Manifest manifest;
        // The tested line ends without a newline, so this also shows that an unterminated last
        // line is read.
        QVERIFY(!manifest.parse(QStringLiteral("dialogimages :/image/ok.png 10 10 icon #112233\n") + line));
        const QString message = manifest.errorString();
        QVERIFY2(message.startsWith(QLatin1String("line 2: ")) && message.contains(error), qPrintable(message));
        QVERIFY(manifest.entries().isEmpty());
    }

    void manifestReadsLabelsAndSkipsComments()
    {
        imagegen::Manifest manifest;
        QVERIFY2(manifest.parse(QStringLiteral("# comment\n\n"
                                               "  vexv2_images\t:/AGS/bg-1.2.png  1366 768  background  #800f0f0f  No  Video  \n"
                                               "dialogimages :/image/line.png 380 3 line #6e6e6e\n")),
                 qPrintable(manifest.errorString()));
        QCOMPARE(manifest.entries().size(), 2);
        const imagegen::ManifestEntry &e = manifest.entries().first();
        QCOMPARE(e.line, 3);
        QCOMPARE(e.size, QSize(1366, 768));
        // Eight digits put alpha first: 80 is 128, and each 0f is 15.
        QCOMPARE(e.colour, QColor(15, 15, 15, 128));
        // The words after the colour form the label, with runs of spaces between them reduced to
        // one and the trailing ones dropped.
        QCOMPARE(e.label, QStringLiteral("No Video"));
        QCOMPARE(e.filePath(), QStringLiteral("vexv2_images/AGS/bg-1.2.png"));
        QVERIFY(manifest.entries().at(1).label.isEmpty());
    }
};

PK_TEST_MAIN(TestBundles)
#include "tst_bundles.moc"
