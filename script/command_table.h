// The commands by name, in the order in which a command name is compared.
#pragma once

#include <array>
#include <string_view>

#include "script/command_call.h"

struct CommandEntry {
  const char* name;
  CommandHandler handler;
};

inline constexpr int kCommandCount = 38;

extern const std::array<CommandEntry, kCommandCount> CommandTable;

// The command spelt exactly as name (case matters), or null.
CommandHandler FindCommand(std::string_view name);
