/*
 * Steps an index through a half-open range and keeps a bounded first-in, first-out list of the
 * values it left. Next and Prev push the current index before moving. The list hangs off
 * sentinel_, while newest_ is the append point and equals the address of sentinel_ when the list
 * is empty.
 */
#include "game/index_cycler.h"

IndexCycler::IndexCycler(int max, int min, int initial, int historyCapacity)
    : max(max),
      min(min),
      current(initial),
      initial(initial),
      historyCapacity(historyCapacity),
      historyCount(0) {}

IndexCycler::~IndexCycler() { ClearHistory(); }

void IndexCycler::ClearHistory() {
  Node* node = sentinel_.next;
  while (node != nullptr) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  sentinel_.next = nullptr;
  newest_ = &sentinel_;
  historyCount = 0;
}

int IndexCycler::HistoryAt(int i) const {
  if (i < 0 || i >= historyCapacity) return -1;
  const Node* node = sentinel_.next;
  for (int k = 0; node != nullptr && k < i; ++k) node = node->next;
  return node == nullptr ? -1 : node->value;
}

int IndexCycler::Set(int v) {
  current = v;
  initial = v;
  return 0;
}

int IndexCycler::Reset() {
  ClearHistory();
  current = initial;
  return 0;
}

int IndexCycler::Push(int v) {
  if (historyCapacity <= 0) return -1;
  Node* node;
  if (historyCount < historyCapacity) {
    node = new Node{v, nullptr};
    ++historyCount;
  } else {
    // Full: the oldest node becomes the newest.
    node = sentinel_.next;
    sentinel_.next = node->next;
    // With a capacity of 1 the reused node is also newest_; without this it would be linked to
    // itself below.
    if (newest_ == node) newest_ = &sentinel_;
    node->value = v;
    node->next = nullptr;
  }
  newest_->next = node;
  newest_ = node;
  return 0;
}

int IndexCycler::Next() {
  Push(current);
  // With min 0 and max 100, a step up from 99 gives 0.
  if (++current >= max) current = min;
  return current;
}

int IndexCycler::Prev() {
  Push(current);
  if (--current < min) current = max - 1;
  return current;
}

int IndexCycler::Advance() {
  const int old = current;
  Next();
  return old;
}
