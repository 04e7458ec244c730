#pragma once
// The registered colliders' bounding volumes, in one dynamic tree for each layer and kind (solid
// or trigger), so that a query walks only the trees that its layer mask and trigger choice take
// in: a probe for obstacles never descends into a herd of animals on another layer. Private to
// engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class LayerTrees {
public:
    static constexpr int kLayers = 32;

    static int TreeOf(int layer, bool trigger) { return layer + (trigger ? kLayers : 0); }
    /// The trees of `layerMask`'s layers: their solid ones, their trigger ones, or both.
    static uint64_t Select(int layerMask, bool solids, bool triggers);

    btDbvtNode* Insert(int tree, const btDbvtVolume& volume, void* data);
    void Remove(int tree, btDbvtNode* leaf);
    /// Refits the leaf of a collider that moves now and then: exactly, at once.
    void Refit(int tree, btDbvtNode* leaf, const btDbvtVolume& volume);
    /// Refits the leaf of a collider that moves all the time, only once it has left its leaf's
    /// volume; the new volume then reaches half its size ahead along `motion`, so that a walker
    /// stays inside it for several steps.
    void Track(int tree, btDbvtNode* leaf, const btDbvtVolume& volume, const btVector3& motion);
    /// Rebuilds each tree that has had leaves inserted since the last call, and gives each other
    /// tree changed since then a few rebalancing passes, as moving leaves wear it out of shape.
    /// A tree left unchanged for a number of steps is laid out flat for the segment walks.
    void Rebalance();

    /// Calls `visit(leafData)` for each leaf in `trees` whose volume `touches` accepts (and whose
    /// ancestors' volumes it accepted), until `visit` returns false.
    template <class Touches, class Visit>
    void Walk(uint64_t trees, const Touches& touches, const Visit& visit);

    /// Calls `visit(leafData)` for each leaf in `trees` whose volume, grown by the box
    /// [`boxMin`, `boxMax`] around the origin, the segment from `from` to `to` passes through.
    template <class Visit>
    void WalkSegment(uint64_t trees, const btVector3& from, const btVector3& to, const btVector3& boxMin,
                     const btVector3& boxMax, const Visit& visit);

private:
    /// A leaf while a flat tree is built.
    struct FlatNode {
        btDbvtVolume volume;
        void* data;
    };
    /// A node of a flat tree, laid out each node before its children; `skip` is the index just
    /// past the node's subtree. Half a Bullet node's size, so that a walk reads fewer lines.
    struct WalkNode {
        float lo[3];
        uint32_t skip;
        float hi[3];
        uint32_t leaf;  // one past the leaf's index in the tree's data; 0 for an internal node
    };

    /// A flat tree's leaves bucketed by a uniform grid over x and z, the ground plane of a map:
    /// a short probe among scattered obstacles looks at the leaves of a cell or two instead of
    /// walking down the tree. Cells hold indices of leaf nodes; a leaf is listed in every cell
    /// that its box reaches, unless it reaches too many (then it is in `wide`, looked at by
    /// every query).
    struct FlatGrid {
        float originX = 0.f, originZ = 0.f;
        float inverseCell = 0.f;  // 0: the tree has no grid
        int columns = 0, rows = 0;
        std::vector<uint32_t> cellStart;  // cell c's leaves are cellLeaves[cellStart[c], cellStart[c + 1])
        std::vector<uint32_t> cellLeaves;
        std::vector<uint32_t> wide;
        std::vector<uint32_t> seen;  // per node, the query that last looked at it
        uint32_t query = 0;

        int Column(float x) const { return CellOf((x - originX) * inverseCell, columns); }
        int Row(float z) const { return CellOf((z - originZ) * inverseCell, rows); }
        /// The cell of `offset` (in cells from the origin) among `count`; clamped as a float
        /// first, so that a far point never overflows the conversion (which rounds down, as
        /// the offset is positive by then).
        static int CellOf(float offset, int count) {
            if (!(offset > 0.f)) return 0;
            return static_cast<int>(std::min(offset, static_cast<float>(count - 1)));
        }
    };

    /// A segment walk's query, worked out once: the segment (as a ray with its length) and the
    /// box it sweeps.
    struct SegmentQuery {
        SegmentQuery(const btVector3& from, const btVector3& to, const btVector3& boxMin,
                     const btVector3& boxMax);

        /// Whether a node's box overlaps the box around the whole sweep: a few comparisons that
        /// settle most nodes before the slab test, which alone decides.
        bool InSweep(const btDbvtVolume& volume) const;
        /// The same test for a flat node, without branches: most nodes of a short probe's walk
        /// fail it on some axis, and which one is not predictable.
        bool InSweep(const WalkNode& node) const;
        /// The slab test: whether the segment passes through the volume grown by the swept box.
        bool OnSegment(const btDbvtVolume& volume) const;
        bool OnSegment(const WalkNode& node) const {
            return OnSegment(btDbvtVolume::FromMM(btVector3(node.lo[0], node.lo[1], node.lo[2]),
                                                  btVector3(node.hi[0], node.hi[1], node.hi[2])));
        }

        btVector3 from, boxMin, boxMax;
        btScalar length;
        btVector3 inverse;
        unsigned int signs[3];
        float sweptMin[3], sweptMax[3];
    };

    /// A flat tree's leaves through its grid; false (nothing visited) when the tree has no grid
    /// or the sweep reaches too many cells.
    template <class Visit>
    bool WalkGridCells(int tree, const SegmentQuery& query, const Visit& visit);
    /// A flat tree in its layout order, skipping the subtrees outside the sweep.
    template <class Visit>
    void WalkFlatTree(int tree, const SegmentQuery& query, const Visit& visit);
    /// A Bullet tree, in the order of Bullet's own ray walk.
    template <class Visit>
    void WalkDynamicTree(int tree, const SegmentQuery& query, const Visit& visit);

    static constexpr int kBins = 12;
    static constexpr int kMaxSurfaceSplitDepth = 48;
    // Trees with fewer leaves walk fast enough; the grid is for a map's obstacles.
    static constexpr size_t kMinGridLeaves = 32;
    static constexpr int kMaxGridSide = 256;
    static constexpr int kMaxCellsPerLeaf = 16;
    // A sweep reaching more cells than this (a long ray) walks the tree instead.
    static constexpr int kMaxQueryCells = 16;

    void Flatten(int tree);
    void BuildGrid(int tree);
    /// Lays out `_flatLeaves[begin, end)` as a subtree at the end of `nodes`.
    void Build(std::vector<WalkNode>& nodes, std::vector<void*>& data, size_t begin, size_t end, int depth);
    /// Orders `_flatLeaves[begin, end)` into two groups and returns where the second begins.
    size_t Split(size_t begin, size_t end, const btVector3& centreMin, const btVector3& centreMax, int depth);
    void Thaw(int tree) { _flat &= ~(uint64_t{1} << tree); }

    std::array<btDbvt, 2 * kLayers> _trees;
    // Static trees (the obstacles of a map) are walked far more often than they change: their
    // flat copies are walked without a stack, from contiguous memory.
    std::array<std::vector<WalkNode>, 2 * kLayers> _flatTrees;
    std::array<std::vector<void*>, 2 * kLayers> _flatData;  // the flat trees' leaf data
    std::array<FlatGrid, 2 * kLayers> _flatGrids;
    std::array<uint8_t, 2 * kLayers> _quietSteps{};  // steps each tree has gone unchanged, while not flat
    uint64_t _flat = 0;                              // a bit for each tree whose flat copy is up to date
    uint64_t _occupied = 0;                          // a bit for each tree holding a leaf
    uint64_t _grown = 0;    // a bit for each tree with leaves inserted since the last rebalancing
    uint64_t _changed = 0;  // a bit for each tree with leaves refitted or removed since then
    std::vector<const btDbvtNode*> _stack;
    std::vector<const btDbvtNode*> _segmentStack;
    std::vector<FlatNode> _flatLeaves;  // a flat tree's leaves while it is built
};

template <class Touches, class Visit>
void LayerTrees::Walk(uint64_t trees, const Touches& touches, const Visit& visit) {
    for (uint64_t left = trees & _occupied; left != 0; left &= left - 1) {
        _stack.clear();
        _stack.push_back(_trees[__builtin_ctzll(left)].m_root);
        while (!_stack.empty()) {
            const btDbvtNode* node = _stack.back();
            _stack.pop_back();
            if (!touches(node->volume)) continue;
            if (node->isinternal()) {
                _stack.push_back(node->childs[1]);
                _stack.push_back(node->childs[0]);
            } else if (!visit(node->data)) {
                return;
            }
        }
    }
}

inline LayerTrees::SegmentQuery::SegmentQuery(const btVector3& from, const btVector3& to,
                                              const btVector3& boxMin, const btVector3& boxMax)
    : from(from), boxMin(boxMin), boxMax(boxMax) {
    const btVector3 delta = to - from;
    length = delta.length();
    const btVector3 direction = length > 0 ? delta / length : btVector3(1, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
        signs[axis] = inverse[axis] < 0;
    }
    // The slack keeps rounding from refusing a node that the slab test would take.
    constexpr btScalar kSlack = btScalar(0.01);
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    low += boxMin - btVector3(kSlack, kSlack, kSlack);
    high += boxMax + btVector3(kSlack, kSlack, kSlack);
    for (int axis = 0; axis < 3; ++axis) {
        sweptMin[axis] = low[axis];
        sweptMax[axis] = high[axis];
    }
}

inline bool LayerTrees::SegmentQuery::InSweep(const btDbvtVolume& volume) const {
    const btVector3& lo = volume.Mins();
    const btVector3& hi = volume.Maxs();
    return !(lo.x() > sweptMax[0] || lo.y() > sweptMax[1] || lo.z() > sweptMax[2] || hi.x() < sweptMin[0] ||
             hi.y() < sweptMin[1] || hi.z() < sweptMin[2]);
}

inline bool LayerTrees::SegmentQuery::InSweep(const WalkNode& node) const {
    return !((node.lo[0] > sweptMax[0]) | (node.lo[1] > sweptMax[1]) | (node.lo[2] > sweptMax[2]) |
             (node.hi[0] < sweptMin[0]) | (node.hi[1] < sweptMin[1]) | (node.hi[2] < sweptMin[2]));
}

inline bool LayerTrees::SegmentQuery::OnSegment(const btDbvtVolume& volume) const {
    const btVector3 bounds[2] = {volume.Mins() - boxMax, volume.Maxs() - boxMin};
    btScalar tmin = 1, lambdaMin = 0;
    return btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, length);
}

template <class Visit>
void LayerTrees::WalkSegment(uint64_t trees, const btVector3& from, const btVector3& to,
                             const btVector3& boxMin, const btVector3& boxMax, const Visit& visit) {
    const SegmentQuery query(from, to, boxMin, boxMax);
    for (uint64_t left = trees & _occupied; left != 0; left &= left - 1) {
        const int tree = __builtin_ctzll(left);
        if (!(_flat & (uint64_t{1} << tree)))
            WalkDynamicTree(tree, query, visit);
        else if (!WalkGridCells(tree, query, visit))
            WalkFlatTree(tree, query, visit);
    }
}

template <class Visit>
bool LayerTrees::WalkGridCells(int tree, const SegmentQuery& query, const Visit& visit) {
    FlatGrid& grid = _flatGrids[tree];
    if (!(grid.inverseCell > 0.f)) return false;
    // The leaves whose boxes the sweep's box overlaps are in the cells that it overlaps, as the
    // cells of both come from the same rounding.
    const int column0 = grid.Column(query.sweptMin[0]), column1 = grid.Column(query.sweptMax[0]);
    const int row0 = grid.Row(query.sweptMin[2]), row1 = grid.Row(query.sweptMax[2]);
    if ((column1 - column0 + 1) * (row1 - row0 + 1) > kMaxQueryCells) return false;
    if (++grid.query == 0) {
        std::fill(grid.seen.begin(), grid.seen.end(), 0u);
        grid.query = 1;
    }
    const WalkNode* nodes = _flatTrees[tree].data();
    void* const* data = _flatData[tree].data();
    const auto look = [&](uint32_t index) {
        if (grid.seen[index] == grid.query) return;
        grid.seen[index] = grid.query;
        const WalkNode& node = nodes[index];
        if (query.InSweep(node) && query.OnSegment(node)) visit(data[node.leaf - 1]);
    };
    for (uint32_t index : grid.wide)
        look(index);
    for (int row = row0; row <= row1; ++row) {
        const size_t first = static_cast<size_t>(row) * static_cast<size_t>(grid.columns);
        for (size_t cell = first + static_cast<size_t>(column0); cell <= first + static_cast<size_t>(column1);
             ++cell)
            for (uint32_t at = grid.cellStart[cell]; at < grid.cellStart[cell + 1]; ++at)
                look(grid.cellLeaves[at]);
    }
    return true;
}

template <class Visit>
void LayerTrees::WalkFlatTree(int tree, const SegmentQuery& query, const Visit& visit) {
    const WalkNode* nodes = _flatTrees[tree].data();
    void* const* data = _flatData[tree].data();
    const uint32_t end = static_cast<uint32_t>(_flatTrees[tree].size());
    for (uint32_t i = 0; i < end;) {
        const WalkNode& node = nodes[i];
        if (!query.InSweep(node)) {
            i = node.skip;
            continue;
        }
        // A leaf that the segment passes through lies in ancestors that it passes through too,
        // so the costlier slab test is left to the leaves.
        if (node.leaf && query.OnSegment(node)) visit(data[node.leaf - 1]);
        ++i;
    }
}

template <class Visit>
void LayerTrees::WalkDynamicTree(int tree, const SegmentQuery& query, const Visit& visit) {
    _segmentStack.clear();
    _segmentStack.push_back(_trees[tree].m_root);
    while (!_segmentStack.empty()) {
        const btDbvtNode* node = _segmentStack.back();
        _segmentStack.pop_back();
        if (!query.InSweep(node->volume) || !query.OnSegment(node->volume)) continue;
        if (node->isinternal()) {
            _segmentStack.push_back(node->childs[0]);
            _segmentStack.push_back(node->childs[1]);
        } else {
            visit(node->data);
        }
    }
}

}  // namespace engine
