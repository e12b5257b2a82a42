#pragma once
// Deleting one deal header, as the ledgers do. The database takes the header's goods lines and
// money rows with it. The headers saved together from one deal entry share a group key; a group
// of two that loses one member is no group any more, so the key is emptied on the other header
// and on every line and row that carries it. All in one write transaction.

class Tdbmdl_f;

namespace deals {

struct DeleteOutcome {
    bool deleted = false;    // a header of that number existed and is gone
    bool dissolved = false;  // its group of two was dissolved
};

DeleteOutcome deleteHeader(Tdbmdl_f& dm, int cs_no);

}  // namespace deals
