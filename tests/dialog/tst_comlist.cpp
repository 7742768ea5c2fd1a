/*
 * Checks a titled table of named pictures: how the list builds its label and table, how a map
 * turns into ordered rows, and what a tap reports. Test data goes in as a map from name to image,
 * reaches ComListModel through the ComList constructor or setListData(), and is read back through
 * the table or by asking the model for its role numbers. Taps come out as itemClicked with the
 * list title and the row name. Some checks call the click slot by name, to hand it indexes that a
 * real tap would not produce.
 */
#include "pktest.h"
#include "textfit.h"

#include "dialog/comlist/comlist.h"
#include "dialog/comlist/comlistmodel.h"

#include "appframework/uimanager.h"
#include "widgets/kxtablelist.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QImage picture(QRgb colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The red value is ten times the name's length, so a picture can be matched to its name: "Alpha"
// gives 50, "Beta" 40. Names of equal length share a colour. The map sorts its keys, so the order
// of the names passed in is lost.
QMap<QString, QImage> rows(const QStringList &names)
{
    QMap<QString, QImage> map;
    for (const QString &name : names)
        map.insert(name, picture(qRgb(name.size() * 10, 0, 0)));
    return map;
}

KxTableList *tableOf(ComList &list)
{
    return list.findChild<KxTableList *>();
}

} // namespace

class TestComList : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void viewTree();
    void rowOrder_data();
    void rowOrder();
    void roles();
    void tap();
    void setListDataResetsOnce();
    void rowCountPastData();
    void textsFit_data();
    void textsFit();
};

// Compares the widget tree with exact values, the style sheet down to its line breaks.
void TestComList::viewTree()
{
    ComList list(QStringLiteral("Wallpapers"), rows({"Beta"}), QRect(10, 20, 800, 600));
    QCOMPARE(list.geometry(), QRect(10, 20, 800, 600));
    QVERIFY(list.isHidden());
    QCOMPARE(list.getListTitle(), QStringLiteral("Wallpapers"));

    auto *layout = qobject_cast<QVBoxLayout *>(list.layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 2);
    auto *label = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    auto *table = qobject_cast<KxTableList *>(layout->itemAt(1)->widget());
    QVERIFY(label);
    QVERIFY(table);
    QCOMPARE(label->text(), QStringLiteral("Wallpapers"));
    QCOMPARE(label->styleSheet(), QStringLiteral("font-size:36px;color:white;"));
    QCOMPARE(label->alignment(), Qt::AlignVCenter);
    QCOMPARE(label->minimumHeight(), 100);
    QCOMPARE(table->itemHeight(), 100);
    // Both widths in this test are 50 less than the list's own: 800 gives 750 and, further down,
    // 301 gives 251.
    QCOMPARE(table->itemWidth(), 750);
    QCOMPARE(table->centerFontSize(), 30);
    QCOMPARE(table->verticalHeader()->minimumSectionSize(), 10);
    QCOMPARE(table->highlightColor(), QColor(255, 0, 0));
    QCOMPARE(table->styleSheet(),
             QStringLiteral("QTableView::item\n{\n    outline:none;\n}\n\nQTableView:focus\n{\n    background-color:"
                            "transparent;\n    outline: none;\n}\n\nQTableView\n{\n    background:transparent;\n    "
                            "color:white;\n    border-top:0;\n}"));
    // Finding the model with findChild also shows that it is a child of the list and is destroyed
    // with it.
    QCOMPARE(table->model(), list.findChild<ComListModel *>());

    // Integer division of odd sizes.
    ComList odd(QString(), rows({}), QRect(0, 0, 301, 605));
    // A height of 605 gives the same 100 as 600, as a sixth rounded down does.
    QCOMPARE(odd.findChild<QLabel *>()->minimumHeight(), 100);
    QCOMPARE(tableOf(odd)->itemWidth(), 251);
}

// Keys compare by character code, not alphabetically: "Z" is 90 and "a" is 97, so "Zeta" comes
// first. Names differing in case are separate keys and give two rows.
void TestComList::rowOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("Alpha above Beta") << QStringList{"Beta", "Alpha"} << QStringList{"Alpha", "Beta"};
    QTest::newRow("Zeta before alpha") << QStringList{"alpha", "Zeta"} << QStringList{"Zeta", "alpha"};
    QTest::newRow("case makes two rows") << QStringList{"beta", "Beta"} << QStringList{"Beta", "beta"};
    QTest::newRow("empty map") << QStringList{} << QStringList{};
}

void TestComList::rowOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, shown);

    ComList list(QStringLiteral("Title"), rows(names), QRect(0, 0, 800, 600));
    KxTableList *table = tableOf(list);
    QCOMPARE(table->model()->rowCount(), shown.size());
    for (int row = 0; row < shown.size(); ++row)
        QCOMPARE(table->textAt(row), shown.at(row));
}

// Asks the model directly, with no view attached. Names are under role 262 and pictures under 259;
// the display role gives nothing, so a standard delegate would draw no text.
void TestComList::roles()
{
    ComListModel model;
    QCOMPARE(model.rowCount(), 0);
    model.setListData(rows({"Beta", "Alpha"}));
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, 258), QVariant(0xF00F));
    QCOMPARE(model.data(first, 262), QVariant(QStringLiteral("Alpha")));
    // 50 is the colour rows() makes for the five letters of "Alpha", so the picture belongs to the
    // same row as the name.
    QCOMPARE(model.data(first, 259).value<QImage>(), picture(qRgb(50, 0, 0)));
    QVERIFY(!model.data(first, Qt::DisplayRole).isValid());
    QVERIFY(!model.data(first, 266).isValid());
    QVERIFY(!model.data(QModelIndex(), 262).isValid());
}

void TestComList::tap()
{
    ComList list(QStringLiteral("Wallpapers"), rows({"Beta", "Alpha"}), QRect(0, 0, 800, 600));
    QSignalSpy clicked(&list, SIGNAL(itemClicked(QString,QString)));
    QVERIFY(clicked.isValid());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    KxTableList *table = tableOf(list);
    // visualRect() is in viewport coordinates, which is why the click goes to the viewport and not
    // to the table.
    const QPoint firstRow = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, firstRow);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0), (QVariantList{"Wallpapers", "Alpha"}));
    QVERIFY(list.isVisible());  // stays open

    // An invalid index must be ignored. invokeMethod() returns true once the slot is found by its
    // name, so renaming the slot fails here.
    QVERIFY(QMetaObject::invokeMethod(&list, "itemClied", Q_ARG(QModelIndex, QModelIndex())));
    QCOMPARE(clicked.count(), 1);
}

// New data must arrive as a single model reset, without row insert or remove signals, so a view
// rebuilds once.
void TestComList::setListDataResetsOnce()
{
    ComList list(QStringLiteral("T"), rows({"Alpha", "Beta"}), QRect(0, 0, 800, 600));
    QAbstractItemModel *model = tableOf(list)->model();
    QSignalSpy resets(model, SIGNAL(modelReset()));
    QSignalSpy inserts(model, SIGNAL(rowsInserted(QModelIndex,int,int)));
    QSignalSpy removes(model, SIGNAL(rowsRemoved(QModelIndex,int,int)));

    list.setListData(rows({"Gamma"}));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count() + removes.count(), 0);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(tableOf(list)->textAt(0), QStringLiteral("Gamma"));
    // Row 1 existed before the change; asking for it now gives an empty text.
    QCOMPARE(tableOf(list)->textAt(1), QString());
}

// The row count can be raised above the number of entries. Here three rows stand over one entry,
// and the surplus rows must return invalid data and ignore clicks.
void TestComList::rowCountPastData()
{
    ComList list(QStringLiteral("T"), rows({"Alpha"}), QRect(0, 0, 800, 600));
    auto *model = list.findChild<ComListModel *>();
    QSignalSpy clicked(&list, SIGNAL(itemClicked(QString,QString)));
    // Has to come before index(2) is used: a list model returns an invalid index for a row beyond
    // its count, and the checks would then miss the case.
    model->updateRowCount(3);
    QCOMPARE(model->rowCount(), 3);
    for (int role : {258, 259, 262})
        QVERIFY(!model->data(model->index(2), role).isValid());
    QCOMPARE(model->data(model->index(0), 262), QVariant(QStringLiteral("Alpha")));

    QVERIFY(QMetaObject::invokeMethod(&list, "itemClied", Q_ARG(QModelIndex, model->index(2))));
    QCOMPARE(clicked.count(), 0);
}

void TestComList::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

void TestComList::textsFit()
{
    QFETCH(QSize, screen);
    // The main area is read after the screen size is set, because the list's rectangle is computed
    // from it.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    const QRect main = kxappframework::UIManager::getMainAreaRect();
    // Centres the list at half the width: an area 1024 wide gives an offset of 256 and a width of
    // 512.
    ComList list(QStringLiteral("Wallpapers"), rows({"Amber", "Blue", "Green"}),
                 QRect(main.x() + main.width() / 4, main.y(), main.width() / 2, main.height()));
    list.show();
    PK_VERIFY_TEXTS_FIT(&list);
}

PK_TEST_MAIN(TestComList)
#include "tst_comlist.moc"
