#pragma once

class CPerson;
class CPreEnteredClient;

// After a person was stored in this computer's register while the two-computer mode runs as the
// client: when the server's register does not know the person's card, the operator is asked
// (63484) whether the server's register should have the person too, and on Yes it is sent. A server
// that cannot be reached or fails the search asks nothing.
void OfferPersonToServerRegister(const CPreEnteredClient &client, const CPerson &person);
