/*
 * Answers whether the data file holds a named object by counting its rows in the matching rdb$
 * system table; the table and procedure helpers both go through the general query.
 */
#include "common/data/Catalog.h"

#include "platform/db/Rows.h"

namespace datafile {

bool holds(db::Transaction& tr, CatalogObject kind, const QString& name) {
    // Relation is the preset pair, so its case only breaks; each other kind replaces both names
    // together, since a table with another kind's column would make the statement fail.
    const char* table = "rdb$relations";
    const char* column = "rdb$relation_name";
    switch (kind) {
        case CatalogObject::Relation:
            break;
        case CatalogObject::Index:
            table = "rdb$indices", column = "rdb$index_name";
            break;
        case CatalogObject::Generator:
            table = "rdb$generators", column = "rdb$generator_name";
            break;
        case CatalogObject::Trigger:
            table = "rdb$triggers", column = "rdb$trigger_name";
            break;
        case CatalogObject::Function:
            table = "rdb$functions", column = "rdb$function_name";
            break;
        case CatalogObject::Procedure:
            table = "rdb$procedures", column = "rdb$procedure_name";
            break;
    }
    // Identifiers cannot be bound as parameters, so these two come from the literals above. The
    // name is compared exactly: "product_year" does not find PRODUCT_YEAR.
    return db::scalar<qint64>(tr,
                              QStringLiteral("select count(*) from %1 where %2 = :name")
                                  .arg(QLatin1String(table), QLatin1String(column)),
                              {{QStringLiteral("name"), name}})
               .value_or(0) > 0;
}

bool holdsTable(db::Transaction& tr, const char* name) {
    return holds(tr, CatalogObject::Relation, QString::fromLatin1(name));
}

// Only the name is compared, so true says nothing about the procedure's parameters.
bool holdsProcedure(db::Transaction& tr, const char* name) {
    return holds(tr, CatalogObject::Procedure, QString::fromLatin1(name));
}

}  // namespace datafile
