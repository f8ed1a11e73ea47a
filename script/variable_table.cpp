/*
 * Lookups walk the lists from the front and return the table's own entry, which callers may modify
 * in place.
 */
#include "script/variable_table.h"

VariableTable::VariableTable() = default;

VariableTable::~VariableTable() {
  // The lists hold plain pointers, so clearing them alone would free no variable.
  for (NumericVariable* variable : numbers) delete variable;
  for (StringVariable* variable : strings) delete variable;
  numbers.clear();
  strings.clear();
}

NumericVariable* VariableTable::FindNumber(std::string_view name) const {
  for (NumericVariable* variable : numbers) {
    if (variable->name == name) return variable;
  }
  return nullptr;
}

StringVariable* VariableTable::FindString(std::string_view name) const {
  for (StringVariable* variable : strings) {
    if (variable->name == name) return variable;
  }
  return nullptr;
}
