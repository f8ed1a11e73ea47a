// What the event-picture gallery and the scene gallery share: a page of twenty thumbnail cells
// under a background, two page buttons with a two-digit page number, a back button, the cover
// layer the render lays over unseen cells, a viewer layer and one highlight layer for the hover
// and pressed looks; ten settling frames after each Enter; the keys (Left and Right turn the
// pages, a right click goes back) act on the buttons by moving the pointer onto them.
#pragma once

#include <string>

#include "game/screens/screen.h"

class Layer;
class LayerGroup;
struct KeyRecord;

// The per-screen state in theApp that a gallery page works on.
struct GalleryFields {
  LayerGroup** layers;
  int* page;
  int* pageRebuild;
  int* viewerOpen;
  int* hoverTarget;
  int* hoverShown;
  int* pressTarget;
  int* pressShown;
  int* settleFrames;
};

class GalleryPage : public Screen {
 public:
  bool RunFrame(int phase) override;

 protected:
  // prefix: "data/if/if08" and the like; background: the background's name before the page
  // number; pages: how many pages there are.
  GalleryPage(const char* prefix, const char* background, int pages);

  virtual GalleryFields Fields() = 0;
  // Number n's record says it has been seen (the cell reacts), and may load its thumbnail look.
  virtual bool CellSeen(int number) = 0;
  virtual bool ThumbnailShown(int number) = 0;
  virtual void MarkSeen(int number) = 0;
  // A seen cell was activated.
  virtual void ActivateCell(int number) = 0;
  // The back button was activated.
  virtual void GoBack() = 0;

  // Enter's steps after the page's records are renewed: the layers unless the page is only
  // renewed, then Interact with every hit id and the settling count at 0.
  void EnterPage();
  // True while the settling frames run (input is swallowed).
  bool Settling();
  // The page of thumbnails: keys, buttons, cells.
  void PageStep();
  // Hides the highlight and clears the four hit ids.
  void ClearHighlight();

  Layer* LayerAt(int index);
  KeyRecord* Keys();
  bool Clicked();    // a left release edge or Enter released
  bool RightClicked();
  bool Held();       // the left button or Enter held
  std::string Name(const char* rest) const { return prefix_ + rest; }

  const std::string prefix_;
  const std::string background_;
  const int pages_;

 private:
  void ShowHighlight(const std::string& image, double x, double y);
  void ShowHighlightAt(double x, double y);
  void TurnPage(int step);
};
