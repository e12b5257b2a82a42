#pragma once
// The account every connection of the program signs in with. The embedded engine, which opens a
// file on this computer, asks for none that matters. A Firebird server does: the installation's
// default account opens the shop's file to anyone who knows the program, so a shop that serves
// its file to the network can give its own account in User.ini, section "User":
//     DbUser=<name>
//     DbPassword=<password>
// Without them the default account is used, as every older installation expects.

#include <QString>

namespace db {
class Database;
}

namespace dataaccount {

struct Account {
    QString user;
    QString password;
};

// "host:path", "host/port:path" or "\\host\path": a server. A drive letter ("c:\...") and a
// path of this machine are no host.
bool hasHost(const QString& name);

// The installation's default account.
Account defaultAccount();

// The account for a database name: User.ini's account for a name with a host when it gives
// one, else the default.
Account accountFor(const QString& databaseName);

// Sets the database's user name and password for its current database name.
void apply(db::Database& database);
// Sets the default account: the maker's update server knows no shop's own account.
void applyDefault(db::Database& database);

}  // namespace dataaccount
