#include "script/script_error.h"

const char kScriptErrorCaption[] = "スクリプトエラー";

// The switch has no default label; a number cast to ScriptError that matches no enumerator leaves
// it and reaches the return at the end.
std::string ScriptErrorText(ScriptError error, const std::string& variable) {
  switch (error) {
    case ScriptError::EndOfScript:
      return "行目：スクリプトの終端に達しました。\n";
    case ScriptError::LineTooLong:
      return "行目：バッファオーバーです(命令が長すぎます)。\n";
    case ScriptError::FileNotLoaded:
      return "行目：ファイルが正常に読み込まれていません。\n";
    case ScriptError::InvalidCommand:
      return "行目：有効な命令ではありません。命令を確認して下さい。\n";
    case ScriptError::StringNotFound:
      return "行目：文字列が見つかりません。「\"」で文字列を囲んでいない可能性があります\n";
    case ScriptError::StringNotClosed:
      return "行目：「\"」が閉じられていない可能性があります。\n";
    case ScriptError::BufferOverflow:
      return "行目：バッファーオーバーが発生しました。危険回避の為、値を取得しませんでした。\n";
    case ScriptError::StackOverflow:
      return "行目：スタックオーバーが発生しました。\n";
    case ScriptError::StackUnderflow:
      return "行目：スタックアンダーが発生しました。\n";
    case ScriptError::BadExpression:
      return "行目：式が間違っています。\n";
    case ScriptError::ParameterNotFound:
      return "行目：パラメータが見つかりません\n";
    case ScriptError::ParameterUnparsable:
      return "行目：パラメータを解析できません。\n";
    case ScriptError::NoParameter:
      return "行目：パラメータがありません。\n";
    case ScriptError::DivideByZero:
      return "行目：(DIV/0)が発生しました。(０で割ることはできません)\n";
    case ScriptError::UndefinedVariable:
      return "行目：定義されていない変数は使用できません\n";
    // The name goes in as passed; with the default empty string nothing stands between the
    // brackets.
    case ScriptError::VariableDefined:
      return "行目：すでに定義済みの変数(" + variable + ")です、再定義はできません\n";
    case ScriptError::VariableUndefined:
      return "行目：定義されていない変数(" + variable + ")は使用できません\n";
    case ScriptError::BadFormat:
      return "行目：書式が間違っています\n";
    case ScriptError::LayerDefined:
      return "行目：すでに定義されているレイヤーです\n";
    case ScriptError::LayerUndefined:
      return "行目：レイヤーが定義されていません\n";
    case ScriptError::MotionDefined:
      return "行目：すでに定義されているモーションです\n";
    case ScriptError::MotionUndefined:
      return "行目：モーションが定義されていません\n";
    case ScriptError::Blank:
      return "行目：\n";
    // None gives the same words as Unknown, so a caller must test for None before it asks for a
    // text.
    case ScriptError::None:
    case ScriptError::Unknown:
      break;
  }
  return "行目：原因不明で異常終了しました。\n";
}

std::string ScriptErrorMessage(ScriptError error, int line, const std::string& variable) {
  return std::to_string(line) + ScriptErrorText(error, variable);
}
