#include "engine/physics/LayerTrees.h"

namespace engine {

namespace {

// Each step rebalances this share of a tree's leaves (at least one pass).
constexpr int kRebalancePercent = 2;

}  // namespace

uint64_t LayerTrees::Select(int layerMask, bool solids, bool triggers) {
    const uint64_t layers = static_cast<uint32_t>(layerMask);
    return (solids ? layers : 0) | (triggers ? layers << kLayers : 0);
}

btDbvtNode* LayerTrees::Insert(int tree, const btDbvtVolume& volume, void* data) {
    _occupied |= uint64_t{1} << tree;
    _grown |= uint64_t{1} << tree;
    return _trees[tree].insert(volume, data);
}

void LayerTrees::Remove(int tree, btDbvtNode* leaf) {
    btDbvt& set = _trees[tree];
    set.remove(leaf);
    _changed |= uint64_t{1} << tree;
    if (set.m_leaves == 0) _occupied &= ~(uint64_t{1} << tree);
}

void LayerTrees::Refit(int tree, btDbvtNode* leaf, const btDbvtVolume& volume) {
    btDbvtVolume fitted = volume;
    _trees[tree].update(leaf, fitted);
    _changed |= uint64_t{1} << tree;
}

void LayerTrees::Track(int tree, btDbvtNode* leaf, const btDbvtVolume& volume, const btVector3& motion) {
    if (leaf->volume.Contain(volume)) return;
    btVector3 ahead = volume.Extents();
    for (int axis = 0; axis < 3; ++axis)
        if (motion[axis] < 0) ahead[axis] = -ahead[axis];
    btDbvtVolume grown = volume;
    _trees[tree].update(leaf, grown, ahead);
    _changed |= uint64_t{1} << tree;
}

void LayerTrees::Rebalance() {
    // Leaves inserted one by one (a scene load, a spawn) make a poor tree; it is rebuilt whole.
    for (uint64_t left = _grown & _occupied; left != 0; left &= left - 1)
        _trees[__builtin_ctzll(left)].optimizeTopDown();
    for (uint64_t left = _changed & ~_grown & _occupied; left != 0; left &= left - 1) {
        btDbvt& tree = _trees[__builtin_ctzll(left)];
        tree.optimizeIncremental(1 + tree.m_leaves * kRebalancePercent / 100);
    }
    _grown = 0;
    _changed = 0;
}

}  // namespace engine
