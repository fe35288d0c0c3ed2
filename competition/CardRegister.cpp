/*
 * Keeps one register connection across cards: call BeginCard for a new card, Handler before an
 * operation and CheckHandler after it, so that a failure blocks further attempts until the next
 * BeginCard.
 */
#include "competition/CardRegister.h"

#include "register/DatabaseHandler.h"

CardRegister::CardRegister() = default;

CardRegister::~CardRegister() = default;

void CardRegister::BeginCard()
{
    m_failedForCard = false;
}

CDatabaseHandler *CardRegister::Handler()
{
    if (m_failedForCard)
        return nullptr;
    if (!m_handler || !m_handler->IsConnected()) {
        m_handler = std::make_unique<CDatabaseHandler>();
        if (!m_handler->IsConnected()) {
            m_handler.reset();
            m_failedForCard = true;
            return nullptr;
        }
    }
    m_handler->Reset();
    return m_handler.get();
}

void CardRegister::CheckHandler()
{
    if (m_handler && !m_handler->GetLastError().empty()) {
        m_handler.reset();
        m_failedForCard = true;
    }
}

void CardRegister::Close()
{
    m_handler.reset();
}
