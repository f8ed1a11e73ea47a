// The game application's runtime block: the font handles and indices, the screen state, every
// layer-group pointer, the input manager and motion library pointers, the per-screen state, the
// backlog store and the help screen. All zero after construction, and zeroed again as a whole
// when the game restarts (GameApplication::ResetRuntime); what its pointers own is released by
// GameApplication::OnExit first.
#pragma once

#include <cstdint>

#include "platform/windows.h"

class InputManager;
class LayerGroup;
class MotionLibrary;

struct GameRuntime {
  // Fonts: the three system fonts (heights 18, 21, 29; the third is the settings screen's sample
  // font), where the gothic and mincho faces are in fontFaces, and the message font.
  HFONT systemFonts[3];
  int gothicFaceIndex;
  int minchoFaceIndex;
  HFONT messageFont;
  HFONT messageFontCopy;

  InputManager* inputManager;
  MotionLibrary* motions;

  // The screen state machine.
  int screenMode;   // ScreenMode
  int screenPhase;  // ScreenPhase
  int exitRequest;  // 0 none, 1 close without asking, 2 ask the exit question
  int resetRequest;  // 1: restart the game at the end of this frame

  // The help screen.
  int helpOverlayActive;
  int helpOverlayState;  // HelpOverlayState
  LayerGroup* helpOverlayLayers;
  int helpOverlayBuilt;
  int helpHoverIndex;
  int helpShownHover;
  int helpPressIndex;
  int helpShownPress;
  int helpOverlayClosed;

  // Layer groups, each made and deleted by its screen (the save-list lines and the settings
  // screen's groups live from start-up to exit).
  LayerGroup* logoLayers;
  LayerGroup* attentionLayers;
  LayerGroup* titleLayers;
  LayerGroup* gameLayers;
  LayerGroup* systemButtons;
  LayerGroup* saveLoadLayers;
  LayerGroup* saveListTextLayers;
  LayerGroup* configLayers;
  LayerGroup* configSampleLayers;
  LayerGroup* cgGalleryLayers;
  LayerGroup* sceneGalleryLayers;
  LayerGroup* extrasLayers;
  LayerGroup* musicRoomLayers;
  LayerGroup* backlogLayers;
  LayerGroup* backlogTextLayers;

  // Logo and attention screens: the position in their motion lists.
  int logoStep;
  int attentionStep;

  // Title screen.
  int titleBuilt;
  int titleCursor;  // button chosen with the keyboard, -1 none
  int titleHoverFrames[16];
  int titleNextMode;  // ScreenMode to switch to on leaving

  // Skip and auto mode, the click-wait icon and the choices, shared by all script objects.
  int skipState;  // SkipState
  int autoState;  // SkipState
  int autoWaiting;
  int autoCounter;
  int choiceCursor;
  int choiceLast;
  int clickIconFrame;
  int clickIconDelay;

  // The message of the game scene.
  int messageActive;  // set by IFMode; 1 or more: the button bar is shown and usable
  int messageHidden;  // the player has hidden the message window
  int voiceStarted;
  int messageLayerId;
  int messageMotionId;
  int textboxLayerId;
  int textboxOpacityApplied;

  // Game screen.
  int barHoverShown;
  int barPressed;
  int barPressShown;
  int skipIconShown;
  int autoIconShown;
  int replayState;  // ReplayState
  int replayFromExtras;
  int sceneGalleryReturnMode;
  int extrasReturnMode;

  // Save and load screens.
  int saveLoadReturnMode;
  int savePage;  // page shown, 1 to 10
  int saveLoadBuilt;
  int slotCursor;
  int saveLoadSettleFrames;
  int saveLoadHoverShown;
  int saveLoadPressShown;
  int slotHoverShown;
  int slotPressShown;

  // Settings screen.
  int configButtonState[64];  // per button 'n' or 'c'; 58 fontChar, 59 textWindowOpacity
  int configLayersBuilt;
  int configReturnMode;
  int configFromGame;
  int configHoverShown;
  int configPressShown;

  // Backlog screen.
  int backlogBuilt;
  int backlogBottom;
  int backlogNewest;
  int backlogOldest;
  int backlogSlotVoice[3];
  int backlogHoverShown;
  int backlogPressShown;
  int backlogEntryShown;
  int backlogVoicePlaying;

  // Event-picture gallery.
  int cgPage;
  int cgPageRebuild;
  int cgViewerOpen;
  int cgViewerPicture;
  int cgVariation;
  int cgHoverTarget;
  int cgHoverShown;
  int cgPressTarget;
  int cgPressShown;
  int cgSettleFrames;

  // Scene gallery.
  int scenePage;
  int scenePageRebuild;
  int sceneViewerOpen;
  int sceneHoverTarget;
  int sceneHoverShown;
  int scenePressTarget;
  int scenePressShown;
  int sceneSettleFrames;

  // Extras screen.
  int extrasHoverTarget;
  int extrasHoverShown;
  int extrasPressTarget;
  int extrasPressShown;
  int extrasSettleFrames;

  // Music room.
  int musicRoomBuilt;
  int musicCursor;
  int musicHoverTarget;
  int musicHoverShown;
  int musicPressTarget;
  int musicPressShown;
  int musicTrackButton;

  // The message history (BacklogStore): a ring of 100 entries written at backlogRing.
  char backlogText[100][256];
  char backlogVoice[100][64];
  int backlogUsed[100];
};
