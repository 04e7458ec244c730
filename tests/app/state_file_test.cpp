#include <gtest/gtest.h>

#include "app/StateFile.h"
#include "engine/core/Value.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {
namespace {

TEST(StateFile, EveryKeyWithItsTypeAndValue) {
    engine::PreferenceStore store;  // never opened: in memory
    EXPECT_EQ(StateOf(store), engine::Value::MakeObject());

    store.SetInt("Money", 1500);
    store.SetFloat("Volume", 0.1f);
    store.SetString("Rifle", "Hunter \"Mk2\"");
    store.SetString("Level", "replaced by an int");
    store.SetInt("Level", -3);
    EXPECT_EQ(StateOf(store).Dump(), engine::Value::Parse(R"({
        "Level": {"type": "int", "value": -3},
        "Money": {"type": "int", "value": 1500},
        "Rifle": {"type": "string", "value": "Hunter \"Mk2\""},
        "Volume": {"type": "float", "value": 0.1}
    })")
                                         .Dump());
}

}  // namespace
}  // namespace app
