#ifndef INFOMODULEPLUGIN_H
#define INFOMODULEPLUGIN_H

#include "appframework/module.h"
#include "infomodule/infomodule.h"

#include <QSharedPointer>

// The framework module "info". Its module object is its InfoModule; a plugin
// built without one has neither.
class InfoModulePlugin : public kxappframework::Module
{
    Q_OBJECT

public:
    explicit InfoModulePlugin(const QSharedPointer<InfoModule> &infoModule);
    ~InfoModulePlugin() override;

    QSharedPointer<InfoModule> getInfoModule() const;
    QObject *getModuleObj() const override;

private:
    QSharedPointer<InfoModule> m_infoModule;
};

#endif
