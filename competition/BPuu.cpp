/*
 * Implements the tree's linking, searching, removal, writing and rebalancing. An insertion first
 * tries the two ends of the walk and otherwise descends from the root, and both ways finish in
 * Attach, which keeps count, height and the cached ends current. Removals drop that cache, and the
 * next insertion finds the ends again. Writing and rebalancing share a scratch array of nodes in
 * walk order, which must be filled before its ranges are visited.
 */
#include "competition/BPuu.h"

CBPuu::~CBPuu()
{
    DeleteAll();
}

CBSolmu *CBPuu::FindByText(const std::string &key)
{
    return m_root == nullptr ? nullptr : m_root->Find(SearchKey{key, 0});
}

CBSolmu *CBPuu::FindByInt(int32_t key)
{
    // Fills both parts of the key, so the search works whether the nodes compare text or numbers.
    return m_root == nullptr ? nullptr : m_root->Find(SearchKey{std::to_string(key), key});
}

CBSolmu *CBPuu::Insert(CBSolmu *node)
{
    return Link(node, true);
}

CBSolmu *CBPuu::InsertAllowingEqual(CBSolmu *node)
{
    return Link(node, false);
}

CBSolmu *CBPuu::Link(CBSolmu *node, bool rejectEqual)
{
    // Clears old links, so a node that was linked elsewhere cannot drag its former neighbours in.
    node->m_first = node->m_second = node->m_parent = nullptr;
    if (m_root == nullptr) {
        m_root = node;
        m_count = 1;
        m_height = 1;
        m_walkEndsKnown = false;
        return node;
    }
    if (CBSolmu *linked = LinkAtWalkEnd(node, rejectEqual)) {
        return linked;
    }
    const SearchKey key = node->GetSearchKey();
    // The root is at depth 1, and the loop adds one before each comparison. At the end m_depth is
    // therefore the new node's depth: 2 for a child of the root.
    m_depth = 1;
    CBSolmu *parent = m_root;
    int side = 0;
    while (true) {
        ++m_depth;
        side = parent->Compare(key);
        if (side == 0 && rejectEqual) {
            // Insert takes ownership even when it refuses, so the caller must not use the node
            // after a null result.
            delete node;
            return nullptr;
        }
        // Equal keys go to the first side, matching Find, which stops at the upper of two equal
        // nodes.
        CBSolmu *next = side <= 0 ? parent->m_first : parent->m_second;
        if (next == nullptr) {
            break;
        }
        parent = next;
    }
    Attach(node, parent, side <= 0, m_depth);
    return node;
}

CBSolmu *CBPuu::LinkAtWalkEnd(CBSolmu *node, bool rejectEqual)
{
    FindWalkEnds();
    const SearchKey key = node->GetSearchKey();
    const int firstSide = m_walkFirst->Compare(key);
    // The first node has no first child, so a key before it belongs exactly there. An equal key
    // may go there only if duplicates are allowed; otherwise the normal descent has to find and
    // reject it.
    if (firstSide < 0 || (firstSide == 0 && !rejectEqual)) {
        Attach(node, m_walkFirst, true, m_walkFirstDepth + 1);
        return node;
    }
    // A key equal to the last node is left to the descent, which rejects it or puts it on the
    // first side.
    if (m_walkLast->Compare(key) > 0) {
        Attach(node, m_walkLast, false, m_walkLastDepth + 1);
        return node;
    }
    return nullptr;
}

void CBPuu::FindWalkEnds()
{
    if (m_walkEndsKnown) {
        return;
    }
    m_walkFirst = m_walkLast = m_root;
    m_walkFirstDepth = m_walkLastDepth = 1;
    for (; m_walkFirst->m_first != nullptr; ++m_walkFirstDepth) {
        m_walkFirst = m_walkFirst->m_first;
    }
    for (; m_walkLast->m_second != nullptr; ++m_walkLastDepth) {
        m_walkLast = m_walkLast->m_second;
    }
    m_walkEndsKnown = true;
}

void CBPuu::Attach(CBSolmu *node, CBSolmu *parent, bool firstSide, int32_t depth)
{
    // The chosen side of parent must be empty, since whatever hung there would be overwritten and
    // lost.
    node->m_parent = parent;
    (firstSide ? parent->m_first : parent->m_second) = node;
    ++m_count;
    // The height only grows here; it starts again at 1 when a node enters an empty tree.
    if (depth > m_height) {
        m_height = depth;
    }
    // Moving the cached end along with the new node is what lets a sorted run of insertions avoid
    // a descent each time.
    if (m_walkEndsKnown && firstSide && parent == m_walkFirst) {
        m_walkFirst = node;
        m_walkFirstDepth = depth;
    } else if (m_walkEndsKnown && !firstSide && parent == m_walkLast) {
        m_walkLast = node;
        m_walkLastDepth = depth;
    }
}

void CBPuu::DeleteAll()
{
    DeleteSubtree(m_root);
    m_root = nullptr;
    m_walkEndsKnown = false;
}

CBSolmu *CBPuu::DeleteSubtree(CBSolmu *node)
{
    if (node == nullptr) {
        return nullptr;
    }
    // Detaches the subtree before deleting it, so the rest of the tree keeps no pointer to freed
    // nodes.
    if (node->m_parent != nullptr) {
        (node->m_parent->m_first == node ? node->m_parent->m_first : node->m_parent->m_second) = nullptr;
    } else if (node == m_root) {
        m_root = nullptr;
    }
    // An explicit list replaces recursion, because an unbalanced tree can be as deep as its node
    // count.
    std::vector<CBSolmu *> pending{node};
    while (!pending.empty()) {
        CBSolmu *current = pending.back();
        pending.pop_back();
        // The children are noted before their parent is deleted, as its links are gone afterwards.
        if (current->m_first != nullptr) {
            pending.push_back(current->m_first);
        }
        if (current->m_second != nullptr) {
            pending.push_back(current->m_second);
        }
        delete current;
        --m_count;
    }
    m_walkEndsKnown = false;
    return nullptr;
}

bool CBPuu::Remove(const CBSolmu &keyHolder)
{
    CBSolmu *node = m_root == nullptr ? nullptr : m_root->Find(keyHolder.GetSearchKey());
    if (node == nullptr) {
        return false;
    }
    // With no first child, the second child, possibly null, can take the node's place directly.
    if (node->m_first == nullptr) {
        ReplaceInParent(node, node->m_second);
    } else {
        // Takes the node just before the removed one in walk order: one step to the first side,
        // then second links to the end. It has no second child, so the removed node's second
        // subtree can hang there without breaking the order.
        CBSolmu *replacement = node->m_first;
        while (replacement->m_second != nullptr) {
            replacement = replacement->m_second;
        }
        if (replacement != node->m_first) {
            CBSolmu *replacementParent = replacement->m_parent;
            // The replacement's own first subtree moves up to its old parent before its first link
            // is reused below.
            replacementParent->m_second = replacement->m_first;
            if (replacement->m_first != nullptr) {
                replacement->m_first->m_parent = replacementParent;
            }
            replacement->m_first = node->m_first;
            node->m_first->m_parent = replacement;
        }
        replacement->m_second = node->m_second;
        if (node->m_second != nullptr) {
            node->m_second->m_parent = replacement;
        }
        ReplaceInParent(node, replacement);
    }
    // Deleting a node does not touch its children, which have already been relinked.
    delete node;
    --m_count;
    m_walkEndsKnown = false;
    return true;
}

void CBPuu::ReplaceInParent(CBSolmu *node, CBSolmu *replacement)
{
    CBSolmu *parent = node->m_parent;
    if (parent == nullptr) {
        m_root = replacement;
    } else {
        (parent->m_first == node ? parent->m_first : parent->m_second) = replacement;
    }
    // The replacement is null when a leaf is removed.
    if (replacement != nullptr) {
        replacement->m_parent = parent;
    }
}

void CBPuu::PrintRange(std::ostream &stream, int32_t from, int32_t to)
{
    if (m_root != nullptr) {
        m_root->PrintRange(stream, from, to);
    }
}

void CBPuu::WriteAll(std::ostream &stream)
{
    if (m_root == nullptr) {
        return;
    }
    FillArray();
    WriteRange(stream, 0, m_scratchFill - 1);
    m_scratch.clear();
    m_scratchFill = 0;
}

void CBPuu::WriteRange(std::ostream &stream, int first, int last)
{
    if (last < first) {
        return;
    }
    // For seven nodes the order is 3, 1, 0, 2, 5, 4, 6, so each parent is written before its
    // children.
    int middle = first + (last - first) / 2;
    m_scratch[static_cast<size_t>(middle)]->Write(stream);
    WriteRange(stream, first, middle - 1);
    WriteRange(stream, middle + 1, last);
}

void CBPuu::Rebalance()
{
    // The nodes must be collected before Reset, which forgets the root without freeing anything;
    // until they are reinserted, only m_scratch holds them.
    FillArray();
    Reset();
    for (CBSolmu *node : m_scratch) {
        node->m_first = node->m_second = node->m_parent = nullptr;
    }
    ReinsertRange(0, m_scratchFill - 1);
    m_scratch.clear();
    m_scratchFill = 0;
}

void CBPuu::ReinsertRange(int first, int last)
{
    if (last < first) {
        return;
    }
    int middle = first + (last - first) / 2;
    // Goes through the virtual Insert, so a derived tree's rule for equal keys applies here too.
    Insert(m_scratch[static_cast<size_t>(middle)]);
    ReinsertRange(first, middle - 1);
    ReinsertRange(middle + 1, last);
}

void CBPuu::Reset()
{
    m_root = nullptr;
    m_count = 0;
    m_height = 0;
    m_walkEndsKnown = false;
}

void CBPuu::FillArray()
{
    m_scratch.clear();
    m_scratch.reserve(static_cast<size_t>(m_count));
    if (m_root != nullptr) {
        m_root->CollectInOrder(m_scratch);
    }
    m_scratchFill = static_cast<int>(m_scratch.size());
}

std::pair<std::unique_ptr<CBSolmu *[]>, int> CBPuu::GetNodeArray() {
    // Uses a list of its own, leaving m_scratch alone. An empty tree gives a size of 0, and the
    // pointers are good only until their nodes are deleted.
    std::vector<CBSolmu *> nodes;
    nodes.reserve(static_cast<size_t>(m_count));
    if (m_root != nullptr) {
        m_root->CollectInOrder(nodes);
    }
    auto array = std::make_unique<CBSolmu *[]>(nodes.size());
    std::copy(nodes.begin(), nodes.end(), array.get());
    return {std::move(array), static_cast<int>(nodes.size())};
}
