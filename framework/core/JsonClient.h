#pragma once
#include "engine/core/Component.h"
#include "framework/core/IJsonConverter.h"

namespace framework {

/// A JSON back end: a component on a template object that the settings point to, used in place
/// and never cloned.
class JsonClient : public engine::Component, public IJsonConverter {};

}  // namespace framework
