// The help screen: a picture of the shortcut keys with a back button, shown over every screen
// from the title on while it is open. It runs in place of the current screen, which stands
// still underneath.
#pragma once

class GameApplication;

// One frame of the help screen in its current state (open, interact, close).
void RunHelpScreenFrame(GameApplication& app);
