/*
 * Supplies the integer-keyed behaviour of a tree node and the walks shared by the text-keyed ones.
 * Find and the walks follow the child links alone, while Compare alone decides the order, so a
 * derived node changes its tree's order by overriding it.
 */
#include "competition/BSolmu.h"

#include <atomic>
#include <cstdio>

CBSolmu::CBSolmu(int32_t key) : m_key(key) {}

std::string CBSolmu::GetKey() const
{
    return std::to_string(m_key);
}

CBSolmu *CBSolmu::Find(const SearchKey &key)
{
    CBSolmu *node = this;
    while (node != nullptr) {
        int side = node->Compare(key);
        if (side == 0) {
            return node;
        }
        node = side < 0 ? node->m_first : node->m_second;
    }
    return nullptr;
}

int CBSolmu::Compare(const SearchKey &key) const
{
    if (key.number < m_key) {
        return -1;
    }
    return key.number == m_key ? 0 : 1;
}

void CBSolmu::PrintRange(std::ostream &stream, int32_t from, int32_t to)
{
    // Skips a side that cannot hold keys in the range: at key 10, a range starting at 10 needs no
    // smaller keys.
    if (from < m_key && m_first != nullptr) {
        m_first->PrintRange(stream, from, to);
    }
    if (from <= m_key && m_key <= to) {
        stream << NextLineNumber() << ": " << m_key << "\r\n";
    }
    if (to > m_key && m_second != nullptr) {
        m_second->PrintRange(stream, from, to);
    }
}

void CBSolmu::Write(std::ostream &stream)
{
    char line[48];
    std::snprintf(line, sizeof line, "%d,%06d,", NextLineNumber(), m_key);
    stream << line << "\r\n";
}

void CBSolmu::CollectInOrder(std::vector<CBSolmu *> &nodes)
{
    // Holds the nodes whose first side is being visited; a deep tree therefore uses heap memory
    // instead of call stack.
    std::vector<CBSolmu *> path;
    CBSolmu *node = this;
    while (node != nullptr || !path.empty()) {
        while (node != nullptr) {
            path.push_back(node);
            node = node->m_first;
        }
        node = path.back();
        path.pop_back();
        nodes.push_back(node);
        node = node->m_second;
    }
}

int CBSolmu::NextLineNumber()
{
    // Atomic, so concurrent writers never draw the same number.
    static std::atomic<int> lineNumber{1};
    return lineNumber++;
}
