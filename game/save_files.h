// The save files "save/save%02d.dat" (one SaveBlock each) and the save-list page files
// "save/svl%02d.dat" (one SaveListPage each): their names, the texts of a page's rows, and
// reading and writing them. Slots are numbered n = row + 10 * page - 9 (1 to 100) on pages 1 to 10
// of ten rows 0 to 9.
#pragma once

#include <ctime>
#include <string>

#include "game/save_block.h"

inline constexpr int kSavePages = 10;
inline constexpr int kSaveRowsPerPage = 10;

inline int SaveNumber(int page, int row) { return row + 10 * page - 9; }
std::string SaveFileName(int number);
std::string PageFileName(int page);

// The header of a used row: "No.nn" over the date and time.
void MakeSaveHeader(char (&header)[64], int number, const std::tm& localTime);
// The comment of a used row: the first 40 bytes of the message without its line feeds, a
// character started at byte 39 kept whole.
void CutSaveComment(char (&comment)[64], const char (&messageText)[256]);
// Ten empty rows of the page: "No.nn" over "----/--/-- --:--:--", "記録データがありません".
void FillEmptyRows(SaveListPage& list, int page);

// Whether the slot's save file exists (opens for reading).
bool SaveFileExists(int number);

// Reads a save file into `block`: the block is zeroed, the file's first 6,984 bytes are copied
// over it (a shorter file leaves the rest zero), every text is cut at the end of its field and
// a negative line count becomes 0. False, with `block` zeroed, when the file cannot be read, is
// empty or names a file outside the game's folder (a damaged save).
bool ReadSaveFile(int number, SaveBlock& block);
// Writes the block whole, atomically: 0, or DataFile::WriteWholeFile's failure code.
int WriteSaveFile(int number, const SaveBlock& block);

// Reads the page file into `list` (texts cut at the end of their fields). When it cannot be read
// it is made anew with ten empty rows, which `list` then holds; false in that case.
bool ReadPageFile(int page, SaveListPage& list);
// Writes the page whole, atomically: 0, or DataFile::WriteWholeFile's failure code.
int WritePageFile(int page, const SaveListPage& list);

// Every text field of the block terminated inside its field, a negative line count made 0.
void SanitizeSaveBlock(SaveBlock& block);
// Whether every file the block names (script, voice, streams, layer images) lies inside the
// game's folder: no absolute name, none that climbs out with "..". Terminated fields assumed.
bool NamesStayInGameFolder(const SaveBlock& block);
