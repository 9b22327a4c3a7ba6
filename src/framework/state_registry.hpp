#pragma once
// Managed state: one value per type, registered before the app runs and
// handed to the commands that name it. Values live as long as the app.
// Types may be incomplete where they are looked up.
#include <memory>
#include <unordered_map>

class StateRegistry {
 public:
  // Registers `value` for type T. Returns false (and keeps the first) when T is already managed.
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    return values_.emplace(key<T>(), std::shared_ptr<void>(std::move(value))).second;
  }
  // The managed T, or nullptr when none was registered.
  template <class T>
  T* try_get() const {
    auto it = values_.find(key<T>());
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }
  std::unordered_map<const void*, std::shared_ptr<void>> values_;
};
