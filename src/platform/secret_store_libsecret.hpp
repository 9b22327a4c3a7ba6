#pragma once
// SecretStore on the desktop keyring (the Secret Service, through libsecret).
// Items carry the attributes "service" and "account" and live in the default
// collection, so they persist across launches. Calls are synchronous.
#include <memory>

#include "platform/secret_store.hpp"

std::unique_ptr<SecretStore> make_libsecret_store();

// True when a Secret Service owns its name on the session bus (nothing is started).
bool secret_service_running();
