#pragma once

namespace app {

/// Registers every component and data type of every library with the type registry; call once
/// before loading any scene.
void RegisterAllTypes();

}  // namespace app
