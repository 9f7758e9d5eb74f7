#pragma once
// Private to the physics module: records addressed by generational handles. A slot freed and
// reused gets a new generation, so an old handle to it finds nothing.
#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

namespace eng::physics_detail {

template <class T, class Id>
class SlotPool {
 public:
  Id Add(T value) {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.value.emplace(std::move(value));
    ++count_;
    return Id{slot + 1, s.generation};
  }

  void Remove(Id id) {
    Slot* s = Find(id);
    assert(s && "removing a dead physics handle");
    if (!s) return;
    s->value.reset();
    ++s->generation;
    free_.push_back(id.index - 1);
    --count_;
  }

  T* Get(Id id) {
    Slot* s = Find(id);
    return s ? &*s->value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotPool*>(this)->Get(id); }

  // Lookups by raw slot, as Bullet objects store it; null when the slot is free.
  T* AtSlot(uint32_t slot) { return slot < slots_.size() && slots_[slot].value ? &*slots_[slot].value : nullptr; }
  const T* AtSlot(uint32_t slot) const { return const_cast<SlotPool*>(this)->AtSlot(slot); }
  Id IdAtSlot(uint32_t slot) const {
    return slot < slots_.size() && slots_[slot].value ? Id{slot + 1, slots_[slot].generation} : Id{};
  }

  size_t Count() const { return count_; }

  // Visits live records in slot order; `fn` must not add or remove records.
  template <class F>
  void ForEach(F&& fn) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) fn(Id{i + 1, slots_[i].generation}, *slots_[i].value);
  }

  // Ids of every live record, for walks that may change the pool.
  std::vector<Id> Ids() const {
    std::vector<Id> out;
    out.reserve(count_);
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) out.push_back(Id{i + 1, slots_[i].generation});
    return out;
  }

 private:
  struct Slot {
    std::optional<T> value;
    uint32_t generation = 1;
  };

  Slot* Find(Id id) {
    if (id.index == 0 || id.index > slots_.size()) return nullptr;
    Slot& s = slots_[id.index - 1];
    return s.value && s.generation == id.generation ? &s : nullptr;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace eng::physics_detail
