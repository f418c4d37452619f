/*
 * Holds the one process-wide current store and forwards the failure text and the transaction
 * brackets to it. Each forwarded call turns its result into 1 or 0 and treats a missing store as a
 * failure.
 */
#include "settings/settings_store.h"

#include <utility>

namespace {
std::unique_ptr<SettingsStore> currentStore;
}

std::unique_ptr<SettingsStore> SetCurrentSettingsStore(std::unique_ptr<SettingsStore> store) {
    // The replaced store is handed back, so its lifetime is the caller's.
    return std::exchange(currentStore, std::move(store));
}

SettingsStore* CurrentSettingsStore() {
    return currentStore.get();
}

std::string SettingsFailureReason() {
    if (!currentStore) return "no settings store is open";
    std::string reason = currentStore->FailureReason();
    // A store that fails without giving a reason still yields a non-empty text.
    return reason.empty() ? std::string("the settings store refused the change") : reason;
}

int BeginSettingsTransaction() {
    return currentStore && currentStore->BeginTransaction() ? 1 : 0;
}

int CommitSettingsTransaction() {
    return currentStore && currentStore->CommitTransaction() ? 1 : 0;
}

int RollbackSettingsTransaction() {
    return currentStore && currentStore->RollbackTransaction() ? 1 : 0;
}
