/*
 * Asks both shops whether they count as open, treating one absent from the scene as closed.
 */
#include "game/hunting/Shops.h"

#include "game/hunting/RifleShop.h"
#include "game/territory/RentalShop.h"

namespace game {

bool AnyShopOpen() {
    const RifleShop* rifleShop = RifleShop::Instance();
    const RentalShop* rentalShop = RentalShop::Instance();
    return (rifleShop && rifleShop->IsInShop()) || (rentalShop && rentalShop->IsInShop());
}

}  // namespace game
