/*
 * Creates the variable table and deletes it with the script objects, leaving an empty list and a
 * null pointer.
 */
#include "game/game_application.h"
#include "script/script_object.h"
#include "script/variable_table.h"

void GameApplication::CreateVariables() { variables = new VariableTable(); }

void GameApplication::DeleteScripts() {
  for (ScriptObject* script : scriptObjects) DeleteScriptObject(script);
  scriptObjects.clear();
  delete variables;
  variables = nullptr;
}
