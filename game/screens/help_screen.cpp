/*
 * Runs the help overlay as a small state machine kept in the application object: Open builds a
 * layer group once, Interact watches its back button, and Close deletes the group and clears the
 * active and built flags. Each call polls the input, handles one state and then updates the group
 * if it still exists. The hover and press fields remember which look is on screen, so images and
 * sounds are triggered on a change and not on every frame.
 */
#include "game/screens/help_screen.h"

#include <string>

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/help_overlay_state.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"

namespace {

constexpr char kBackButton[] = "data/if/if11btn_togame";
// Positions in the sprite table of Build; reordering that table means changing these too.
constexpr int kBackLayer = 1;
constexpr int kLookLayer = 2;

KeyRecord* Keys(GameApplication& app) {
  return app.inputManager != nullptr ? app.inputManager->Record(0) : nullptr;
}

void Build(GameApplication& app) {
  app.helpOverlayLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  struct Sprite {
    const char* name;
    int width, height;
    std::string image;
    int motion;
    double x, y;
  };
  // The third sprite shares the back button's place and size and starts hidden; ShowLook later
  // gives it the hover or pressed image.
  const Sprite sprites[3] = {
      {"if_bg", 800, 600, "data/if/if11bg_short.png", SystemMotion::Show0ms, 0, 0},
      {"if_back", 193, 32, std::string(kBackButton) + "_n.png", SystemMotion::Show0ms, 599, 557},
      {"if_temp", 193, 32, std::string(kBackButton) + "_n.png", SystemMotion::Hide0ms, 599, 557},
  };
  for (const Sprite& sprite : sprites) {
    Layer* layer = app.helpOverlayLayers->CreateLayer(sprite.name, sprite.width, sprite.height);
    layer->LoadImage(sprite.image);
    StartLibraryMotion(app.motions, layer, sprite.motion);
    layer->X = sprite.x;
    layer->Y = sprite.y;
    layer->hitWidth = sprite.width;
    layer->hitHeight = sprite.height;
  }
}

// There is no check here: the group must exist and hold the index. The frame function tests the
// group before calling Interact.
Layer* LayerAt(GameApplication& app, int index) {
  return app.helpOverlayLayers->layers[static_cast<size_t>(index)];
}

void ShowLook(GameApplication& app, const char* ending) {
  Layer* back = LayerAt(app, kBackLayer);
  Layer* look = LayerAt(app, kLookLayer);
  look->LoadImage(std::string(kBackButton) + ending);
  StartLibraryMotion(app.motions, look, SystemMotion::Show0ms);
  look->X = back->X;
  look->Y = back->Y;
}

void Interact(GameApplication& app) {
  MouseState& mouse = app.mouse;
  KeyRecord* keys = Keys(app);
  Layer* back = LayerAt(app, kBackLayer);
  const int enter = static_cast<int>(InputButton::Enter);

  bool activated = false;
  // A right click anywhere is a click on the back button.
  if (mouse.changed[2] && mouse.released[2]) {
    // The pointer moves one pixel inside the button, from 599 to 600 across and 557 to 558 down,
    // so the hit test below passes and the click follows the normal path.
    mouse.x = static_cast<int>(back->X + 1.0);
    mouse.y = static_cast<int>(back->Y + 1.0);
    app.helpShownHover = 1;
    activated = true;
  }

  const int left = static_cast<int>(back->X);
  const int top = static_cast<int>(back->Y);
  // Both edges count: with the sizes set in Build, x runs from 599 to 792 and y from 557 to 589.
  const bool on = left <= mouse.x && mouse.x <= left + back->hitWidth && top <= mouse.y &&
                  mouse.y <= top + back->hitHeight;
  if (!on) {
    StartLibraryMotion(app.motions, LayerAt(app, kLookLayer), SystemMotion::Hide0ms);
    // Forgetting the looks makes the next entry load the hover image and play the over sound
    // again.
    app.helpHoverIndex = app.helpShownHover = app.helpPressIndex = app.helpShownPress = 0;
    return;
  }

  const bool enterReleased = keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter];
  const bool enterHeld = keys != nullptr && keys->btnDown[enter];
  if (activated || (mouse.changed[0] && mouse.released[0]) || enterReleased) {
    app.clickSound.Play(0, 0);
    // Only the state changes here. The layers are deleted on the next call, so this frame can
    // still update them.
    app.helpOverlayState = HelpOverlayState::Close;
  } else if (mouse.down[0] || enterHeld) {
    app.helpPressIndex = 1;
    if (app.helpShownPress != 1) {
      ShowLook(app, "_c.png");
      app.helpShownPress = 1;
      app.helpHoverIndex = 0;
    }
  } else {
    app.helpHoverIndex = 1;
    if (app.helpShownHover != 1) {
      ShowLook(app, "_o.png");
      app.helpShownHover = 1;
      app.helpPressIndex = 0;
      app.overSound.Play(0, 0);
    }
  }
}

}  // namespace

void RunHelpScreenFrame(GameApplication& app) {
  if (app.inputManager != nullptr) app.inputManager->Update();

  switch (app.helpOverlayState) {
    case HelpOverlayState::Open:
      // Asking for Open while the overlay is already built neither creates a second group nor
      // repeats the click sound.
      if (!app.helpOverlayBuilt) {
        Build(app);
        app.clickSound.Play(0, 0);
      }
      app.helpOverlayBuilt = 1;
      app.helpOverlayState = HelpOverlayState::Interact;
      app.helpHoverIndex = app.helpShownHover = app.helpPressIndex = app.helpShownPress = 0;
      break;
    case HelpOverlayState::Interact:
      if (app.helpOverlayLayers != nullptr) Interact(app);
      break;
    case HelpOverlayState::Close:
      delete app.helpOverlayLayers;
      // The null pointer makes the update at the end of this same call skip the deleted group.
      app.helpOverlayLayers = nullptr;
      app.helpOverlayClosed = 1;
      app.helpOverlayActive = 0;
      app.helpOverlayBuilt = 0;
      break;
    default:
      break;
  }

  if (app.helpOverlayLayers != nullptr) app.helpOverlayLayers->Update();
}
