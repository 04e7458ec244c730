/*
 * Sorts collider boxes into dynamic Bullet trees, one set for solids and one for triggers, each
 * split by layer. Edits go to the dynamic tree and set its bit in _grown or _changed; Rebalance,
 * run once a physics step after the edits, reads those bits to choose a full rebuild or a few
 * incremental passes, then clears them. A tree left alone long enough is also copied into a flat
 * node array, with a grid over x and z when it has enough leaves.
 */
#include "engine/physics/internal/LayerTrees.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each step rebalances this share of a tree's leaves (at least one pass).
constexpr int kRebalancePercent = 2;

// Steps a tree must stay unchanged before it is laid out flat.
constexpr int kQuietStepsBeforeFlat = 25;

}  // namespace

uint64_t LayerTrees::Select(int layerMask, bool solids, bool triggers) {
    // The cast to 32 bits comes before the widening: a mask of -1 would otherwise sign-extend into
    // the trigger half, and a query for solids would select triggers too.
    const uint64_t layers = static_cast<uint32_t>(layerMask);
    return (solids ? layers : 0) | (triggers ? layers << kLayers : 0);
}

btDbvtNode* LayerTrees::Insert(int tree, const btDbvtVolume& volume, void* data) {
    _occupied |= uint64_t{1} << tree;
    _grown |= uint64_t{1} << tree;
    Thaw(tree);
    return _trees[tree].insert(volume, data);
}

void LayerTrees::Remove(int tree, btDbvtNode* leaf) {
    btDbvt& set = _trees[tree];
    set.remove(leaf);
    _changed |= uint64_t{1} << tree;
    Thaw(tree);
    // An emptied tree loses its bit, so that Rebalance never hands Flatten a tree without a root.
    // The leaf pointer is dead after the removal.
    if (set.m_leaves == 0) _occupied &= ~(uint64_t{1} << tree);
}

void LayerTrees::Refit(int tree, btDbvtNode* leaf, const btDbvtVolume& volume) {
    // Bullet takes the volume by non-const reference, hence the copy.
    btDbvtVolume fitted = volume;
    _trees[tree].update(leaf, fitted);
    _changed |= uint64_t{1} << tree;
    Thaw(tree);
}

// Gives a mover's leaf slack, so that small moves cost nothing: while the new box still fits in
// the leaf, the tree stays as it is. Otherwise the box is stretched by its half size towards the
// motion. With half sizes (0.5, 1, 0.5) and a motion of (-0.1, 0, 0), it reaches 0.5 further along
// -x, 1 up and 0.5 along +z, as an axis without motion counts as positive.
void LayerTrees::Track(int tree, btDbvtNode* leaf, const btDbvtVolume& volume, const btVector3& motion) {
    if (leaf->volume.Contain(volume)) return;
    btVector3 ahead = volume.Extents();
    for (int axis = 0; axis < 3; ++axis)
        if (motion[axis] < 0) ahead[axis] = -ahead[axis];
    btDbvtVolume grown = volume;
    _trees[tree].update(leaf, grown, ahead);
    _changed |= uint64_t{1} << tree;
    Thaw(tree);
}

void LayerTrees::Rebalance() {
    // Leaves inserted one by one (a scene load, a spawn) make a poor tree; it is rebuilt whole.
    for (uint64_t left = _grown & _occupied; left != 0; left &= left - 1)
        _trees[__builtin_ctzll(left)].optimizeTopDown();
    // Trees rebuilt above are left out. Passes grow with the leaves: 300 leaves get 1 + 300 * 2 /
    // 100 = 7. Both kinds of rebalancing keep leaf nodes in place in memory, so the leaf pointers
    // held by bodies stay valid.
    for (uint64_t left = _changed & ~_grown & _occupied; left != 0; left &= left - 1) {
        btDbvt& tree = _trees[__builtin_ctzll(left)];
        tree.optimizeIncremental(1 + tree.m_leaves * kRebalancePercent / 100);
    }
    // A tree is laid out flat once it has stayed unchanged for a while, so that one that
    // changes now and then does not pay a layout each time.
    for (uint64_t left = _occupied & ~_flat; left != 0; left &= left - 1) {
        const int tree = __builtin_ctzll(left);
        uint8_t& quiet = _quietSteps[static_cast<size_t>(tree)];
        // An edit restarts the count, so the layout comes on the 25th unchanged step after it.
        quiet = (_grown | _changed) & (uint64_t{1} << tree) ? 0 : quiet + 1;
        if (quiet >= kQuietStepsBeforeFlat) Flatten(tree);
    }
    _grown = 0;
    _changed = 0;
}

// Needs at least one leaf, since Build reads the first one unconditionally. The order in which the
// stack yields the leaves does not matter, because Build rearranges them.
void LayerTrees::Flatten(int tree) {
    // Bullet's own builds (one leaf at a time, or its top-down split by counts) leave wide,
    // overlapping nodes, so a short probe among scattered obstacles visits dozens of them. The
    // flat copy is built anew from the leaves, splitting by surface area.
    _flatLeaves.clear();
    _segmentStack.clear();
    _segmentStack.push_back(_trees[tree].m_root);
    while (!_segmentStack.empty()) {
        const btDbvtNode* node = _segmentStack.back();
        _segmentStack.pop_back();
        if (node->isinternal()) {
            _segmentStack.push_back(node->childs[0]);
            _segmentStack.push_back(node->childs[1]);
        } else {
            _flatLeaves.push_back({node->volume, node->data});
        }
    }
    std::vector<WalkNode>& nodes = _flatTrees[tree];
    std::vector<void*>& data = _flatData[tree];
    nodes.clear();
    data.clear();
    Build(nodes, data, 0, _flatLeaves.size(), 0);
    BuildGrid(tree);
    _flat |= uint64_t{1} << tree;
    _quietSteps[static_cast<size_t>(tree)] = 0;
}

void LayerTrees::BuildGrid(int tree) {
    FlatGrid& grid = _flatGrids[tree];
    // Reset first, so that the early returns below leave an empty grid rather than one from an
    // older layout.
    grid = FlatGrid{};
    const std::vector<WalkNode>& nodes = _flatTrees[tree];
    const size_t leaves = _flatData[tree].size();
    if (leaves < kMinGridLeaves) return;
    const WalkNode& root = nodes[0];
    const float width = root.hi[0] - root.lo[0], depth = root.hi[2] - root.lo[2];
    if (!(width > 0.f) || !(depth > 0.f)) return;
    // About one leaf a cell, and no more cells a side than kMaxGridSide.
    const float cell = std::max(
        {std::sqrt(width * depth / static_cast<float>(leaves)), width / kMaxGridSide, depth / kMaxGridSide});
    grid.originX = root.lo[0];
    grid.originZ = root.lo[2];
    grid.inverseCell = 1.f / cell;
    grid.columns = std::clamp(static_cast<int>(std::ceil(width / cell)), 1, kMaxGridSide);
    grid.rows = std::clamp(static_cast<int>(std::ceil(depth / cell)), 1, kMaxGridSide);
    const size_t cells = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
    grid.cellStart.assign(cells + 1, 0);
    // Counted first, then filled, into one array.
    const auto forCells = [&](const WalkNode& node, auto&& take) {
        const int column0 = grid.Column(node.lo[0]), column1 = grid.Column(node.hi[0]);
        const int row0 = grid.Row(node.lo[2]), row1 = grid.Row(node.hi[2]);
        for (int row = row0; row <= row1; ++row)
            for (int column = column0; column <= column1; ++column)
                take(static_cast<size_t>(row) * static_cast<size_t>(grid.columns) +
                     static_cast<size_t>(column));
    };
    // Leaves over many cells go to one separate list instead of filling the cell lists. Both
    // passes below must apply this same test, or the fill would not match the counts.
    const auto isWide = [&](const WalkNode& node) {
        const int columns = grid.Column(node.hi[0]) - grid.Column(node.lo[0]) + 1;
        const int rows = grid.Row(node.hi[2]) - grid.Row(node.lo[2]) + 1;
        return columns * rows > kMaxCellsPerLeaf;
    };
    for (const WalkNode& node : nodes) {
        if (!node.leaf || isWide(node)) continue;
        forCells(node, [&](size_t c) { ++grid.cellStart[c + 1]; });
    }
    // Turns counts into start offsets. Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0,
    // 2, 2, 5: the last cell owns entries 2 to 4, the middle one none.
    for (size_t c = 0; c < cells; ++c)
        grid.cellStart[c + 1] += grid.cellStart[c];
    grid.cellLeaves.resize(grid.cellStart[cells]);
    std::vector<uint32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const WalkNode& node = nodes[i];
        if (!node.leaf) continue;
        if (isWide(node)) {
            grid.wide.push_back(i);
            continue;
        }
        forCells(node, [&](size_t c) { grid.cellLeaves[fill[c]++] = i; });
    }
    grid.seen.assign(nodes.size(), 0u);
}

// Writes the subtree over leaves [begin, end) in depth-first order, each node's skip being the
// index just past its subtree. Three leaves split 1 and 2 give root, leaf, inner, leaf, leaf with
// skips 5, 2, 5, 4, 5. A leaf stores its data index plus one, so that 0 can mark an inner node.
void LayerTrees::Build(std::vector<WalkNode>& nodes, std::vector<void*>& data, size_t begin, size_t end,
                       int depth) {
    btDbvtVolume bounds = _flatLeaves[begin].volume;
    btVector3 centreMin = bounds.Center(), centreMax = centreMin;
    for (size_t i = begin + 1; i < end; ++i) {
        Merge(bounds, _flatLeaves[i].volume, bounds);
        centreMin.setMin(_flatLeaves[i].volume.Center());
        centreMax.setMax(_flatLeaves[i].volume.Center());
    }
    const btVector3& lo = bounds.Mins();
    const btVector3& hi = bounds.Maxs();
    if (end - begin == 1) {
        data.push_back(_flatLeaves[begin].data);
        nodes.push_back({{lo.x(), lo.y(), lo.z()},
                         static_cast<uint32_t>(nodes.size() + 1),
                         {hi.x(), hi.y(), hi.z()},
                         static_cast<uint32_t>(data.size())});
        return;
    }
    // Kept as an index because the recursive calls may reallocate the array; skip is known only
    // once both halves are written.
    const size_t index = nodes.size();
    nodes.push_back({{lo.x(), lo.y(), lo.z()}, 0, {hi.x(), hi.y(), hi.z()}, 0});

    const size_t middle = Split(begin, end, centreMin, centreMax, depth);
    Build(nodes, data, begin, middle, depth + 1);
    Build(nodes, data, middle, end, depth + 1);
    nodes[index].skip = static_cast<uint32_t>(nodes.size());
}

// Reorders leaves [begin, end) and returns the start of the second part. Both parts must be
// non-empty, as Build reads the first leaf of each; halving ensures that for the two or more
// leaves passed here.
size_t LayerTrees::Split(size_t begin, size_t end, const btVector3& centreMin, const btVector3& centreMax,
                         int depth) {
    const btVector3 spread = centreMax - centreMin;
    const int axis = spread.maxAxis();
    const auto byAxis = [axis](const FlatNode& a, const FlatNode& b) {
        return a.volume.Center()[axis] < b.volume.Center()[axis];
    };
    const size_t count = end - begin;
    auto first = _flatLeaves.begin() + static_cast<std::ptrdiff_t>(begin);
    auto last = _flatLeaves.begin() + static_cast<std::ptrdiff_t>(end);
    // Deep trees (a degenerate split after another) fall back to halves, which bounds the depth.
    if (spread[axis] <= 0 || depth > kMaxSurfaceSplitDepth) {
        std::nth_element(first, first + static_cast<std::ptrdiff_t>(count / 2), last, byAxis);
        return begin + count / 2;
    }
    // Binned surface-area split along the widest spread of the centres.
    struct Bin {
        btDbvtVolume volume = btDbvtVolume::FromCE(btVector3(0, 0, 0), btVector3(0, 0, 0));
        size_t count = 0;
    };
    std::array<Bin, kBins> bins;
    const btScalar scale = kBins / spread[axis];
    const auto binOf = [&](const FlatNode& leaf) {
        const int bin = static_cast<int>((leaf.volume.Center()[axis] - centreMin[axis]) * scale);
        // The largest centre lands on kBins itself, one past the last bin.
        return std::min(bin, kBins - 1);
    };
    for (size_t i = begin; i < end; ++i) {
        Bin& bin = bins[static_cast<size_t>(binOf(_flatLeaves[i]))];
        // The first leaf replaces the placeholder box; merging with it would stretch the bin to
        // the world origin.
        if (bin.count++ == 0)
            bin.volume = _flatLeaves[i].volume;
        else
            Merge(bin.volume, _flatLeaves[i].volume, bin.volume);
    }
    const auto area = [](const btDbvtVolume& volume) {
        const btVector3 e = volume.Lengths();
        return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
    };
    std::array<btScalar, kBins> rightCost{};
    btDbvtVolume sweep = btDbvtVolume::FromCE(btVector3(0, 0, 0), btVector3(0, 0, 0));
    size_t seen = 0;
    // Grows the swept volume by one bin's leaves.
    const auto absorb = [&sweep, &seen](const Bin& bin) {
        if (bin.count == 0) return;
        if (seen == 0)
            sweep = bin.volume;
        else
            Merge(sweep, bin.volume, sweep);
        seen += bin.count;
    };
    // Right to left, rightCost[b] becomes the area around bins b and up times their leaf count.
    for (int b = kBins - 1; b > 0; --b) {
        absorb(bins[static_cast<size_t>(b)]);
        rightCost[static_cast<size_t>(b)] = seen > 0 ? area(sweep) * static_cast<btScalar>(seen) : 0;
    }
    int bestBin = -1;
    btScalar bestCost = 0;
    // Zero makes absorb start a new box instead of growing the one left from the pass above.
    seen = 0;
    for (int b = 0; b + 1 < kBins; ++b) {
        absorb(bins[static_cast<size_t>(b)]);
        if (seen == 0 || seen == count) continue;
        // A part of area 2 with 3 leaves beside one of area 5 with 1 leaf costs 2 * 3 + 5 * 1 =
        // 11; the lowest sum wins.
        const btScalar cost =
            area(sweep) * static_cast<btScalar>(seen) + rightCost[static_cast<size_t>(b + 1)];
        if (bestBin < 0 || cost < bestCost) {
            bestBin = b;
            bestCost = cost;
        }
    }
    if (bestBin < 0) {
        std::nth_element(first, first + static_cast<std::ptrdiff_t>(count / 2), last, byAxis);
        return begin + count / 2;
    }
    // Reusing binOf puts each leaf on the side where the sweep counted it.
    const auto middle =
        std::stable_partition(first, last, [&](const FlatNode& leaf) { return binOf(leaf) <= bestBin; });
    return static_cast<size_t>(middle - _flatLeaves.begin());
}

}  // namespace engine
