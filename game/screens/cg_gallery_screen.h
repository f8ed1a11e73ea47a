// The event-picture gallery: five pages of twenty thumbnails of the pictures seen, the others
// covered; a seen picture opens full screen, and each click shows its next seen variation.
#pragma once

#include "game/gallery_page.h"

class CgGalleryScreen : public GalleryPage {
 public:
  CgGalleryScreen();

  // Renews the seen marks of the page's pictures from their variations, builds the layers
  // (unless only the page turns).
  void Enter() override;
  // Ten settling frames, then the page or the viewer.
  void Interact() override;
  // Stops the four streams, deletes the group, goes to the title.
  void Leave() override;

 protected:
  GalleryFields Fields() override;
  bool CellSeen(int number) override;
  bool ThumbnailShown(int number) override;
  void MarkSeen(int number) override;
  void ActivateCell(int number) override;
  void GoBack() override;

 private:
  // The first seen variation of the viewer's picture after `after`, or 0.
  int NextVariation(int picture, int after);
  void ShowPicture(int picture, int variation);
  void ViewerStep();
  void CloseViewer();
};
