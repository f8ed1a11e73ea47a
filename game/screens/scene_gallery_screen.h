// The scene gallery: four pages of twenty thumbnails of the scenes seen, the others covered; a
// seen scene is replayed on the game screen, which comes back here when the replay ends.
#pragma once

#include "game/gallery_page.h"

class SceneGalleryScreen : public GalleryPage {
 public:
  SceneGalleryScreen();

  // Renews the seen marks of the page's scenes, builds the layers (unless only the page turns).
  void Enter() override;
  // Ten settling frames, then the page.
  void Interact() override;
  // Stops the four streams, deletes the group, goes to the title or to the replay.
  void Leave() override;

 protected:
  GalleryFields Fields() override;
  bool CellSeen(int number) override;
  bool ThumbnailShown(int number) override;
  void MarkSeen(int number) override;
  void ActivateCell(int number) override;
  void GoBack() override;
};
