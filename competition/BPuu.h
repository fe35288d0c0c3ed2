#pragma once

#include "competition/BSolmu.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// An unbalanced binary search tree that owns its nodes; the nodes' comparison orders it. Rebalance
// rebuilds it balanced, WriteAll writes it middle-first so that a reader inserting in file order
// gets a balanced tree back.
class CBPuu
{
public:
    CBPuu() = default;
    CBPuu(const CBPuu &) = delete;
    CBPuu &operator=(const CBPuu &) = delete;
    virtual ~CBPuu();

    virtual CBSolmu *FindByText(const std::string &key);
    virtual CBSolmu *FindByInt(int32_t key);
    // Links the node and returns it; a rejected node is deleted and null returned.
    virtual CBSolmu *Insert(CBSolmu *node);
    virtual void DeleteAll();
    // Unlinks and deletes the node whose key equals the key of the given one.
    virtual bool Remove(const CBSolmu &keyHolder);
    virtual void PrintRange(std::ostream &stream, int32_t from, int32_t to);
    virtual void WriteAll(std::ostream &stream);
    virtual void Rebalance();
    virtual int32_t GetHeight() const { return m_height; }
    virtual int32_t GetCount() const { return m_count; }
    virtual CBSolmu *DeleteSubtree(CBSolmu *node);
    // Forgets every node without deleting it.
    virtual void Reset();
    virtual void ReinsertRange(int first, int last);
    virtual void FillArray();
    virtual void WriteRange(std::ostream &stream, int first, int last);

    // Every node in walk order; the array is the caller's, the nodes stay the tree's.
    std::pair<std::unique_ptr<CBSolmu *[]>, int> GetNodeArray();
    CBSolmu *GetRoot() const { return m_root; }

protected:
    // Links a node whose key may equal an existing one: it goes to the first side of equal nodes.
    CBSolmu *InsertAllowingEqual(CBSolmu *node);

private:
    CBSolmu *Link(CBSolmu *node, bool rejectEqual);
    CBSolmu *LinkAtWalkEnd(CBSolmu *node, bool rejectEqual);
    void Attach(CBSolmu *node, CBSolmu *parent, bool firstSide, int32_t depth);
    void FindWalkEnds();
    void ReplaceInParent(CBSolmu *node, CBSolmu *replacement);

    CBSolmu *m_root = nullptr;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    int32_t m_count = 0;
    std::vector<CBSolmu *> m_scratch;
    int m_scratchFill = 0;

    // The first and last node in walk order with their depths, so that keys arriving in walk order
    // (as the register delivers them) link in constant time where the descent would end anyway.
    bool m_walkEndsKnown = false;
    CBSolmu *m_walkFirst = nullptr;
    CBSolmu *m_walkLast = nullptr;
    int32_t m_walkFirstDepth = 0;
    int32_t m_walkLastDepth = 0;
};
