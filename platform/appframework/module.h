#ifndef KXAPPFRAMEWORK_MODULE_H
#define KXAPPFRAMEWORK_MODULE_H

#include "record/standinonly.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kxappframework {

// A framework module as the module manager hands it out. Its object carries
// the module's signals and receives its events.
class Module : public QObject
{
    Q_OBJECT

public:
    // A module whose object is a recording ModuleObject of the same name.
    explicit Module(const QString &name);
    // A module with the given object, taken over (deleted with the module)
    // unless it has a parent already; nullptr makes a module without an object.
    Module(const QString &name, QObject *moduleObj);
    ~Module() override;

    PK_STANDIN_ONLY QString getModuleName() const;
    virtual QObject *getModuleObj() const;

private:
    QString m_name;
    QPointer<QObject> m_obj;
};

} // namespace kxappframework

#endif
