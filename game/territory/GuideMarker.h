#pragma once
// The first-minute guide: an arrow on the ground beside the hunter pointing the way, and a pin
// bobbing over where it leads. While meat is carried it leads to the nearest butcher; when the
// money in hand pays for an area, to that area's purchase zone (the nearest one); when it pays
// for a rifle not yet owned, to the rifle shop. The area and rifle leads end for good once the
// player has done the thing (bought an area, bought a rifle), and that is saved. The butcher's
// lead ends with the first sale, and comes back whenever meat has been carried unsold for a
// while (the game's clock: a pause does not count), until the next sale.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class ButcherShop;
class TriggerMoneyZone;

class GuideMarker : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_arrow", &GuideMarker::_arrow)
            .Field("_pin", &GuideMarker::_pin)
            .Field("_arrowDistance", &GuideMarker::_arrowDistance)
            .Field("_pinHeight", &GuideMarker::_pinHeight)
            .Field("_arrivedWithin", &GuideMarker::_arrivedWithin)
            .Field("_sellReminderAfter", &GuideMarker::_sellReminderAfter);
    }

    /// The saved keys: 1 once meat was sold, an area bought, a rifle bought.
    static constexpr const char* SoldKey = "SellHintDone";
    static constexpr const char* AreaKey = "AreaHintDone";
    static constexpr const char* RifleKey = "RifleHintDone";

    enum class Lead { None, Butcher, Area, Rifle };

    /// Where the guide leads now, and the point it leads to.
    Lead Current() const { return _lead; }
    const glm::vec3& Destination() const { return _destination; }

    void Start() override;
    void LateUpdate() override;

private:
    /// Notes what the player has done since the last frame, saving each first time, and how long
    /// meat has been carried since the last sale.
    void NoteProgress(int meat);
    /// Whether to lead to a butcher with `meat` in hand.
    bool WantsButcher(int meat) const;
    void MarkDone(const char* key, bool& done);
    /// The nearest butcher open for trade to `from`, if any.
    std::optional<glm::vec3> NearestButcher(const glm::vec3& from) const;
    /// The nearest purchase zone of a locked area the money in hand pays for, if any.
    std::optional<glm::vec3> NearestAffordableZone(const glm::vec3& from, int money) const;
    /// The rifle shop's spot when the money in hand pays for a rifle not yet owned.
    std::optional<glm::vec3> AffordableRifleShop(int money) const;
    void Show(const glm::vec3& hunter);
    void Hide();

    engine::Ref<engine::Transform> _arrow;
    engine::Ref<engine::Transform> _pin;
    // From the hunter to the arrow, world units; the pin's height over the destination.
    float _arrowDistance = 1.6f;
    float _pinHeight = 3.f;
    // Closer than this to the destination the arrow has nothing left to show.
    float _arrivedWithin = 3.f;
    // Seconds of carrying meat unsold after which the butcher's lead comes back.
    float _sellReminderAfter = 20.f;
    float _carryingUnsold = 0.f;

    std::vector<engine::Ref<ButcherShop>> _butchers;
    std::vector<engine::Ref<TriggerMoneyZone>> _zones;
    engine::Ref<engine::Transform> _hunter;
    Lead _lead = Lead::None;
    glm::vec3 _destination{0.f};
    int _lastMeat = 0;
    bool _soldDone = false;
    bool _areaDone = false;
    bool _rifleDone = false;
};

}  // namespace game
