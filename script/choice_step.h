// The step of an open choice: the keyboard cursor, the hover and pressed looks of the buttons
// and the pick (choice_commands.cpp).
#pragma once

class ScriptObject;

void RunChoiceStep(ScriptObject& script);
