// The script variables: named numbers and named strings, one table for the whole run that every
// script object reads and writes. A name occurs at most once among the numbers and at most once
// among the strings; a number and a string may share a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct NumericVariable {
  std::string name;
  double value = 0.0;
};

struct StringVariable {
  std::string name;
  std::string value;
};

class VariableTable {
 public:
  VariableTable();
  ~VariableTable();  // deletes every variable
  VariableTable(const VariableTable&) = delete;
  VariableTable& operator=(const VariableTable&) = delete;

  // The first variable whose name has exactly these bytes, or null.
  NumericVariable* FindNumber(std::string_view name) const;
  StringVariable* FindString(std::string_view name) const;

  std::vector<NumericVariable*> numbers;  // owned, in order of definition
  std::vector<StringVariable*> strings;   // owned, in order of definition
};
