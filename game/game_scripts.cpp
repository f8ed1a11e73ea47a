#include "game/game_application.h"

void GameApplication::DeleteScripts() {
  // The script objects and the variable table arrive with the interpreter.
  scriptObjects.clear();
}

void GameApplication::CreateVariables() {
  // The variable table arrives with the interpreter.
}
