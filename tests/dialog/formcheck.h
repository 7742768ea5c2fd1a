#ifndef FORMCHECK_H
#define FORMCHECK_H

#include <QByteArrayList>
#include <QString>
#include <QTranslator>
#include <QVariantMap>
#include <QWidget>

class QLayout;
class QMetaObject;

// Checks of the kit's Designer forms and built-in widget trees, by object
// name, class, parent, property values and layout structure, and of what the
// kit's dialogs share (interface order, translation contexts, the guard's line).
namespace formcheck {

// A layout as text: "H(spacing;left,top,right,bottom)[item, item, ...]"
// with "V" for vertical layouts, widgets by object name, spacers as
// "WxH horizontal/vertical policy" (F Fixed, Min Minimum, Max Maximum,
// P Preferred, E Expanding) and nested layouts in place. Spacing and
// margins are the effective ones.
QString describe(const QLayout *layout);

// Compares one widget of root's tree (root itself when object is root's
// name) with the expected class, parent name, properties and layout (an
// empty layout text is not checked). Property keys are property names
// (dynamic ones included) or: "pointSize", "pixelSize", "alignment" (an int
// of Qt::Alignment), "palette/<Active|Inactive|Disabled>/<role>".
// Returns what differs, empty when all match.
QString compare(QWidget *root, const QString &object, const QString &className, const QString &parent,
                const QVariantMap &props, const QString &layout);

// The columns of a form table: object, className, parent, props, layout.
void addFormColumns();
// compare() for the current row of a table made with addFormColumns().
QString compareRow(QWidget *root);

template<typename T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Expects the debug line of the reverse-gear guard for className, once.
void expectGuardLine(const char *className);

// Returns what is missing or out of order among signatures (normalised,
// as string connections spell them) in the meta-object's methods.
QString methodOrder(const QMetaObject *meta, const QByteArrayList &signatures);

// Answers every lookup with "context|source", so that tests can read which
// translation context a text went through.
class ContextTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

} // namespace formcheck

#endif
