#ifndef RESUMESTRIDCONST_H
#define RESUMESTRIDCONST_H

#include <QString>

// Group and name of the source the unit resumes after power-on.
class ResumeStrIdConst
{
public:
    static const QString activityGroup;
    static const QString activityName;
};

#endif
