// An index that steps up or down by one inside [min, max) and wraps at the ends, remembering
// the last N values it stepped away from, oldest first. The message backlog's write position
// and the backlog screen's cursors are cyclers.
#pragma once

class IndexCycler {
 public:
  IndexCycler(int max, int min, int initial, int historyCapacity);
  ~IndexCycler();  // ClearHistory
  // It owns its history nodes.
  IndexCycler(const IndexCycler&) = delete;
  IndexCycler& operator=(const IndexCycler&) = delete;

  // The i-th remembered value from the oldest (0), or -1 when there is none.
  int HistoryAt(int i) const;
  // current := initial := v; the history is kept. Returns 0.
  int Set(int v);
  // Empties the history and returns to initial. Returns 0.
  int Reset();
  // Remembers v as the newest value, dropping the oldest when full. -1 when nothing is kept.
  int Push(int v);
  // One step up (wrapping to min) or down (wrapping to max - 1); returns the new index.
  int Next();
  int Prev();
  // As Next, returning the index from before the step.
  int Advance();
  void ClearHistory();

  int max;
  int min;
  int current;
  int initial;
  int historyCapacity;
  int historyCount;

 private:
  struct Node {
    int value;
    Node* next;  // the next newer node
  };
  Node sentinel_ = {-1, nullptr};  // next: the oldest node
  Node* newest_ = &sentinel_;
};
