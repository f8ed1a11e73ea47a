// The twenty text sprites that show the save-list page `saveList` on the save and load screens:
// sprites 0 to 9 the rows' headers, 10 to 19 their comments. The group saveListTextLayers is made
// at start-up and lives until exit.
#pragma once

class GameApplication;

// Makes saveListTextLayers with its twenty sprites (once).
void CreateSaveListSprites(GameApplication& app);
// Shows every sprite at its row and draws the row's texts from app.saveList.
void ShowSaveListSprites(GameApplication& app);
// Hides every sprite.
void HideSaveListSprites(GameApplication& app);

// Start-up: reads the first page file, or makes it with ten empty rows, and makes and draws
// the sprites.
void LoadFirstSavePage(GameApplication& app);
