#pragma once
// Renaming this computer from the server setup: the other computers find the server by its name,
// which they type in Latin letters, so a new name is checked before the system is asked.

#include <QString>
#include <QStringList>

namespace serversetup {

// Why name cannot be this computer's new name, in Korean; empty when it can: Latin letters,
// digits and '-', at most 63, not beginning or ending with '-', not digits alone.
QString computerNameProblem(const QString& name);

// The program that renames the computer (run as the administrator), empty where there is none.
QString renameProgram();

// Its arguments for the new name.
QStringList renameArguments(const QString& name);

}  // namespace serversetup
