#pragma once
// The meat the hunter carries, stacked on his back: one piece for each `_meatPerPiece` meat
// points carried (a part share counts as a piece), up to the pieces the stack has. A piece that
// joins the stack pops in from nothing to its full size of 1; its parts carry their own scales.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MeatStack : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_pieces", &MeatStack::_pieces).Field("_meatPerPiece", &MeatStack::_meatPerPiece);
    }

    /// Pieces shown for `meat` points at `meatPerPiece` a piece with `capacity` pieces.
    static int VisiblePieces(int meat, int meatPerPiece, int capacity);

    /// The pieces now shown.
    int Shown() const { return _shown; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(int count);

    std::vector<engine::Ref<engine::GameObject>> _pieces;
    int _meatPerPiece = 10;
    int _shown = 0;
};

}  // namespace game
