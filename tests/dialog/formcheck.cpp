/*
 * Describes widgets and layouts as short texts and compares them with expected ones, so that a
 * failing row can print both sides. compareRow() fetches the columns declared by addFormColumns()
 * and passes them to compare(), which finds the widget, reads its properties through actualValue()
 * and renders its layout with describe(). describe() and describeItem() call each other, which is
 * how nested layouts come out in place. compare() and methodOrder() return an empty string for
 * success, so callers test for emptiness and print the rest.
 */
#include "formcheck.h"

#include <QtTest>

#include <QBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

namespace formcheck {

namespace {

// The switch has no default label, so a compiler can warn when an enumerator has no case; the
// question mark catches values outside the enum.
QString policy(QSizePolicy::Policy p)
{
    switch (p) {
    case QSizePolicy::Fixed: return QStringLiteral("F");
    case QSizePolicy::Minimum: return QStringLiteral("Min");
    case QSizePolicy::Maximum: return QStringLiteral("Max");
    case QSizePolicy::Preferred: return QStringLiteral("P");
    case QSizePolicy::Expanding: return QStringLiteral("E");
    case QSizePolicy::MinimumExpanding: return QStringLiteral("ME");
    case QSizePolicy::Ignored: return QStringLiteral("I");
    }
    return QStringLiteral("?");
}

// Asks the item in turn whether it holds a widget, a spacer or a layout. A widget without an
// object name gives an empty entry.
QString describeItem(QLayoutItem *item)
{
    if (QWidget *w = item->widget())
        return w->objectName();
    if (QSpacerItem *s = item->spacerItem()) {
        const QSize size = s->sizeHint();
        // A 20 by 97 spacer with Minimum across and Expanding down becomes "20x97 Min/E".
        return QStringLiteral("%1x%2 %3/%4").arg(size.width()).arg(size.height())
            .arg(policy(s->sizePolicy().horizontalPolicy()), policy(s->sizePolicy().verticalPolicy()));
    }
    if (QLayout *l = item->layout())
        return describe(l);
    return QStringLiteral("?");
}

// Splits a key such as "palette/Active/Text" into its three parts. The outputs are written on
// success alone, so callers must not read them after false.
bool paletteKey(const QString &key, QPalette::ColorGroup *group, QPalette::ColorRole *role)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("palette"))
        return false;
    static const QMap<QString, QPalette::ColorGroup> groups{
        {QStringLiteral("Active"), QPalette::Active},
        {QStringLiteral("Inactive"), QPalette::Inactive},
        {QStringLiteral("Disabled"), QPalette::Disabled}};
    static const QMap<QString, QPalette::ColorRole> roles{
        {QStringLiteral("WindowText"), QPalette::WindowText},
        {QStringLiteral("Text"), QPalette::Text},
        {QStringLiteral("ButtonText"), QPalette::ButtonText}};
    // Checked before value(), which returns a zero enum for an unknown key; zero is itself a valid
    // group and role, so a typing error would go unnoticed.
    if (!groups.contains(parts.at(1)) || !roles.contains(parts.at(2)))
        return false;
    *group = groups.value(parts.at(1));
    *role = roles.value(parts.at(2));
    return true;
}

QVariant actualValue(QWidget *w, const QString &key)
{
    // Qt reports -1 for the size unit that the font was not set in, so a form that switches from
    // points to pixels shows up as a difference.
    if (key == QLatin1String("pointSize"))
        return w->font().pointSize();
    if (key == QLatin1String("pixelSize"))
        return w->font().pixelSize();
    // A widget that is not a label gives an invalid value, which show() prints as "(none)".
    if (key == QLatin1String("alignment")) {
        auto *label = qobject_cast<QLabel *>(w);
        return label ? QVariant(int(label->alignment())) : QVariant();
    }
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (paletteKey(key, &group, &role))
        return w->palette().color(group, role);
    // An unknown property name also gives an invalid value, so a misspelled key is reported and
    // does not pass.
    return w->property(key.toLatin1().constData());
}

// Sizes and rectangles have no text form in QVariant::toString(), so they are written out here.
// Colours keep their alpha: QColor(0, 0, 0, 154) prints as #9a000000.
QString show(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("(none)");
    if (v.userType() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexArgb);
    if (v.userType() == QMetaType::QSize) {
        const QSize s = v.toSize();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
    if (v.userType() == QMetaType::QRect) {
        const QRect r = v.toRect();
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return v.toString();
}

} // namespace

QString describe(const QLayout *layout)
{
    if (!layout)
        return QStringLiteral("(no layout)");
    QString kind = QString::fromLatin1(layout->metaObject()->className());
    // Box layouts are reduced to their direction; any other kind, such as a grid, keeps its class
    // name.
    if (auto *box = qobject_cast<const QBoxLayout *>(layout)) {
        const bool horizontal = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
        kind = horizontal ? QStringLiteral("H") : QStringLiteral("V");
    }
    const QMargins m = layout->contentsMargins();
    QStringList items;
    for (int i = 0; i < layout->count(); ++i)
        items << describeItem(layout->itemAt(i));
    // The item list is filled in last, because a percent sign and digit inside an object name
    // would be taken as a place marker by a later arg().
    return QStringLiteral("%1(%2;%3,%4,%5,%6)[%7]").arg(kind).arg(layout->spacing())
        .arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()).arg(items.join(QLatin1String(", ")));
}

QString compare(QWidget *root, const QString &object, const QString &className, const QString &parent,
                const QVariantMap &props, const QString &layout)
{
    // findChild() searches below root and not root itself, hence the separate test for root's
    // name.
    QWidget *w = root->objectName() == object ? root : root->findChild<QWidget *>(object);
    if (!w)
        return QStringLiteral("no widget named ") + object;
    // From here on differences are collected, so one run shows them together; a widget that isn't
    // found ends the comparison above.
    QStringList diffs;
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    if (cls != className)
        diffs << QStringLiteral("class %1, expected %2").arg(cls, className);
    // Root's parent depends on who built the tree, so the expected parent is ignored for it.
    if (w != root) {
        const QString p = w->parentWidget() ? w->parentWidget()->objectName() : QStringLiteral("(none)");
        if (p != parent)
            diffs << QStringLiteral("parent %1, expected %2").arg(p, parent);
    }
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        const QVariant actual = actualValue(w, it.key());
        if (actual != it.value())
            diffs << QStringLiteral("%1 is %2, expected %3").arg(it.key(), show(actual), show(it.value()));
    }
    if (!layout.isEmpty()) {
        // A widget that has no layout is described as "(no layout)", so an expected layout is
        // reported as a difference and no null pointer is followed.
        const QString actual = describe(w->layout());
        if (actual != layout)
            diffs << QStringLiteral("layout\n   %1\n expected\n   %2").arg(actual, layout);
    }
    return diffs.isEmpty() ? QString() : object + QStringLiteral(": ") + diffs.join(QLatin1String("; "));
}

// Names and types must match the QFETCH lines in compareRow(); QTest looks columns up at run time,
// so a mismatch still compiles.
void addFormColumns()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QVariantMap>("props");
    QTest::addColumn<QString>("layout");
}

QString compareRow(QWidget *root)
{
    QFETCH(QString, object);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QVariantMap, props);
    QFETCH(QString, layout);
    return compare(root, object, className, parent, props, layout);
}

void expectGuardLine(const char *className)
{
    // A debug line of the dialogs' category.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.dialogs.debug=true"));
    const QString pattern = QStringLiteral("^zzzzzzzzzzzzzz %1 \\d+$").arg(QLatin1String(className));
    // Must be called before the code that logs: QTest fails a test whose expected message does not
    // arrive. The trailing digits are matched by pattern, so their value is free.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(pattern));
}

// Order is judged by meta-object index, inherited methods included. Other methods may stand
// between the listed ones, and the same signature twice in a row passes.
QString methodOrder(const QMetaObject *meta, const QByteArrayList &signatures)
{
    int previous = -1;
    for (const QByteArray &signature : signatures) {
        const int index = meta->indexOfMethod(signature.constData());
        if (index < 0)
            return QStringLiteral("no method ") + QString::fromLatin1(signature);
        if (index < previous)
            return QStringLiteral("out of order: ") + QString::fromLatin1(signature);
        previous = index;
    }
    return QString();
}

// The disambiguation and the plural count are ignored, so texts that differ in these alone give
// the same answer.
QString ContextTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(sourceText);
}

} // namespace formcheck
