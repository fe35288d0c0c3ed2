#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// What a search compares against a node: the text key of text-keyed trees and the integer of
// integer-keyed ones.
struct SearchKey
{
    std::string text;
    int32_t number = 0;
};

// A node of a CBPuu tree. Compare decides the side: -1 sends a key to the first side, +1 to the
// second; every walk visits the first side, the node, then the second side. The base node compares
// its integer key, so integer-keyed trees walk in ascending order.
class CBSolmu
{
public:
    explicit CBSolmu(int32_t key = 0);
    CBSolmu(const CBSolmu &) = delete;
    CBSolmu &operator=(const CBSolmu &) = delete;
    virtual ~CBSolmu() = default;

    virtual std::string GetKey() const;
    virtual CBSolmu *Find(const SearchKey &key);
    virtual int Compare(const SearchKey &key) const;
    virtual void PrintRange(std::ostream &stream, int32_t from, int32_t to);
    virtual void Write(std::ostream &stream);
    // Appends the nodes of this subtree in walk order.
    virtual void CollectInOrder(std::vector<CBSolmu *> &nodes);

    int32_t GetIntKey() const { return m_key; }
    SearchKey GetSearchKey() const { return SearchKey{GetKey(), m_key}; }

    CBSolmu *m_first = nullptr;
    CBSolmu *m_second = nullptr;
    CBSolmu *m_parent = nullptr;

protected:
    // The running number of printed and written lines, shared by every tree for the program's life.
    static int NextLineNumber();

private:
    int32_t m_key;
};
