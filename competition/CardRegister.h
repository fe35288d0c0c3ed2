#pragma once

#include <memory>

class CDatabaseHandler;

// The register connection of card intake. It is opened when the first card needs it and kept
// open across cards, so that a card costs a query, not an attach of the database engine. After a
// failure nothing more is tried for the same card: one card shows at most one register error.
class CardRegister
{
public:
    CardRegister();
    ~CardRegister();
    CardRegister(const CardRegister &) = delete;
    CardRegister &operator=(const CardRegister &) = delete;

    // A new card: a register that failed may be tried again.
    void BeginCard();
    // The connected handler, reset for a new operation; null when the register cannot be reached
    // for this card.
    CDatabaseHandler *Handler();
    // After an operation: a database error drops the connection for the rest of the card.
    void CheckHandler();
    // The register could not be reached for this card (its message has been shown).
    bool FailedForCard() const { return m_failedForCard; }
    void Close();

private:
    std::unique_ptr<CDatabaseHandler> m_handler;
    bool m_failedForCard = false;
};
