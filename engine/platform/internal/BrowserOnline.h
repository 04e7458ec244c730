#pragma once
// The browser's own idea of whether the network is there (navigator.onLine): a page can neither
// resolve names nor send an echo request, so the reachability check asks it instead.
namespace engine {

bool BrowserIsOnline();

}  // namespace engine
