#ifndef KXAPPFRAMEWORK_MODULEOBJECT_H
#define KXAPPFRAMEWORK_MODULEOBJECT_H

#include "record/standinonly.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

namespace kxappframework {

// The object of a stand-in framework module (Module::getModuleObj). Every
// SysEvent posted or sent to it is recorded under source "module", name
// "event", with (module name, type name, index, parameter, private-data
// name, private-data value); the private-data fields are an empty name and
// an invalid value when the event has none. A test sets the answer for a
// (type, index): each such event is given that answer with
// SysEvent::setRetVal, so a sent event returns it; without an answer the
// event keeps the value it was built with. Subclasses that add the module's
// own signals and slots call ModuleObject::customEvent from their override.
class PK_STANDIN_ONLY ModuleObject : public QObject
{
    Q_OBJECT

public:
    explicit ModuleObject(const QString &moduleName, QObject *parent = nullptr);
    ~ModuleObject() override;

    PK_STANDIN_ONLY QString moduleName() const;

    // Stand-in control (tests, host).
    PK_STANDIN_ONLY void setAnswer(QEvent::Type type, int idx, int retVal);
    PK_STANDIN_ONLY void clearAnswers();

protected:
    void customEvent(QEvent *event) override;

private:
    QString m_moduleName;
    QHash<QPair<int, int>, int> m_answers;
};

} // namespace kxappframework

#endif
