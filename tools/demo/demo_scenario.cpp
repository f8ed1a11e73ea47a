// The demo scenario: a new game's script, which builds the scene and calls the first scene's
// script; each scene calls the next (the ending last, which returns to the title), so that the
// script to resume a save in is always the one running. Then the set-up scripts that rebuild
// the scene's layers and motions before a resumed game or a replay. The texts are
// compiled to Shift-JIS like every narrow literal of the program.
#include <string>
#include <vector>

#include "game_screen_data.h"

namespace demo {

namespace {

// Joins script lines into the text of one file. Each line, the last included, ends in CR LF, so
// the lists themselves carry no line ends.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The scene's layers, in the order their ids are given.
const std::vector<std::string> kLayers = {
    "#Layer\"bg\";",
    "#Layer\"bgx\";",
    "#Layer\"chara\";",
    "#TextLayer\"MSG1Lay\",70,470;",
    "#SelLayer\"sel1\",240,40;",
    "#SelLayer\"sel2\",240,40;",
    "#SelLayer\"sel3\",240,40;",
};

// The scene's motions: the message window shown and hidden, typing, the choice buttons' places
// and a slow reveal for the Blind transition.
const std::vector<std::string> kMotions = {
    "#Move\"show\"",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#Move\"reveal\"",
    ",0,\"A\",1;",
    ",60,\"END\",1;",
    "}",
    "#Move\"sel1pos\"",
    ",0,\"X\",280;",
    ",0,\"Y\",150;",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#Move\"sel2pos\"",
    ",0,\"X\",280;",
    ",0,\"Y\",210;",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#Move\"sel3pos\"",
    ",0,\"X\",280;",
    ",0,\"Y\",270;",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#MsgMove\"type\",2;",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#MsgMove\"ShowMsg\",0;",
    ",0,\"A\",1;",
    ",1,\"END\",1;",
    "}",
    "#MsgMove\"HideMsg\",0;",
    ",0,\"A\",0;",
    ",1,\"END\",1;",
    "}",
};

// The message window of a scene that is already built.
const std::vector<std::string> kWindow = {
    "#TextLayerLoad\"MSG1Lay\"\"box\";",
    "#TextLayerDraw\"MSG1Lay\"\"show\";",
    "#IFMode,1;",
};

// Puts the lists one after another in the order given. Scripts can thus share kLayers, kMotions
// and kWindow and still have their own first and last lines.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

std::vector<DemoFile> DemoScenarioScripts() {
  const std::vector<std::string> story = {
      "#LayerLoad\"bg\"\"data/bg/demo_bg01.png\";",
      "#LayerDraw\"bg\"\"sysFadein_500ms\";",
      "#BGMLoad\"\"\"data/bgm/bgm01.ogg\";",
      "#BGMDraw\"\"\"Sound_Play_Loop\";",
      "#MoveWait;",
      "#TextLayerLoad\"MSG1Lay\"\"box\";",
      "#TextLayerDraw\"MSG1Lay\"\"show\";",
      "#IFMode,1;",
      "#MsgDraw,1,\"MSG1Lay\"\"type\";",
      "ここは海辺の小さな町。",
      "潮の香りが風に乗って届く。",
      "}",
      "#InputWait;",
      "#LayerLoad\"chara\"\"data/ch/demo_ch01.png\";",
      "#LayerDraw\"chara\"\"sysFadein_250ms\";",
      "#MoveWait;",
      "#MsgDraw,2,\"MSG1Lay\"\"type\"\"data/voice/demo_v01.ogg\";",
      "「やあ、来てくれたんだね。」",
      "}",
      "#InputWait;",
      "#MsgDraw,3,\"MSG1Lay\"\"type\"\"data/voice/demo_v02.ogg\";",
      "「この町を案内するよ。",
      "　見どころはそんなに多くないけどね。」",
      "}",
      "#InputWait;",
      "#SELoad\"SE1Lay\"\"data/se/se01.ogg\";",
      "#SEDraw\"SE1Lay\"\"Sound_Play\";",
      "#MsgDraw,4,\"MSG1Lay\"\"type\";",
      "遠くで鐘が鳴った。",
      "}",
      "#InputWait;",
      "// the choice",
      "#MsgDraw,5,\"MSG1Lay\"\"type\"\"data/voice/demo_v03.ogg\";",
      "「さて、どこへ行こうか？」",
      "}",
      "#InputWait;",
      // Variables outlive the game: the route is defined once (here, so that a game resumed at
      // the choice has it too) and each choice assigns it.
      "#VarNum\"route\",0;",
      // No wait between the buttons and the choice: they appear in the frame it opens.
      "#LayerLoad\"sel1\"\"data/sel/demo_sea_n.png\";",
      "#LayerLoad\"sel2\"\"data/sel/demo_mountain_n.png\";",
      "#LayerLoad\"sel3\"\"data/sel/demo_home_n.png\";",
      "#LayerDraw\"sel1\"\"sel1pos\";",
      "#LayerDraw\"sel2\"\"sel2pos\";",
      "#LayerDraw\"sel3\"\"sel3pos\";",
      "#SelectWait;",
      "\"sel1\"\"sea\",1,0,\"海へ行く\";",
      "\"sel2\"\"mountain\",2,0,\"山へ登る\";",
      "\"sel3\"\"home\",3,0,\"家で休む\";",
      "}",
      "@sea;",
      "#VarSet\"route\",1;",
      "#LabelJump\"chosen\";",
      "@mountain;",
      "#VarSet\"route\",2;",
      "#LabelJump\"chosen\";",
      "@home;",
      "#VarSet\"route\",3;",
      "@chosen;",
      "#LayerDraw\"sel1\"\"sysHide_0ms\";",
      "#LayerDraw\"sel2\"\"sysHide_0ms\";",
      "#LayerDraw\"sel3\"\"sysHide_0ms\";",
      "#IF,[route];\"==\",1;",
      "#LabelJump\"seaside\";",
      "#ELSE;",
      "#LabelJump\"elsewhere\";",
      "#ENDIF;",
      "@seaside;",
      "#LayerLoad\"bgx\"\"data/bg/demo_bg02.png\";",
      "#LayerDraw\"bgx\"\"sysFadein_500ms\"\"Cross\"\"bg\";",
      "#MoveWait;",
      "#MsgDraw,6,\"MSG1Lay\"\"type\";",
      "夕暮れの海は、空と同じ色に染まっていた。",
      "}",
      "#InputWait;",
      "#LabelJump\"later\";",
      "@elsewhere;",
      "#LayerLoad\"bgx\"\"data/bg/demo_bg03.png\";",
      "#LayerDraw\"bgx\"\"reveal\"\"Blind\"\"bg\",0,8,2,10,0;",
      "#MoveWait;",
      "#MsgDraw,7,\"MSG1Lay\"\"type\";",
      "木々の間を抜ける道は、思ったより静かだった。",
      "}",
      "#InputWait;",
      "@later;",
      "#CGFlag,1,1;",
      "#MsgDraw,8,\"MSG1Lay\"\"type\"\"data/voice/demo_v01.ogg\";",
      "「今日は来てよかったね。」",
      "}",
      "#InputWait;",
      "#ScpCall\"data/scp/demo_02.txt\";",
  };
  const std::vector<std::string> side = {
      "// the second scene, on the way home",
      "#MsgDraw,9,\"MSG1Lay\"\"type\";",
      "帰り道、二人は少しだけ遠回りをした。",
      "}",
      "#InputWait;",
      "#MsgDraw,10,\"MSG1Lay\"\"type\"\"data/voice/demo_v03.ogg\";",
      "「また明日も、ここで会おう。」",
      "}",
      "#InputWait;",
      "#SCEFlag,1,1;",
      "#MsgDraw,11,\"MSG1Lay\"\"type\";",
      "こうして一日が終わった。",
      "}",
      "#InputWait;",
      "#ScpCall\"data/scp/SceEnd_CE.txt\";",
  };
  const std::vector<std::string> ending = {
      "// the ending",
      "#LayerDraw\"chara\"\"sysFadeout_250ms\";",
      "#LayerLoad\"bgx\"\"data/bg/demo_end.png\";",
      "#LayerDraw\"bgx\"\"sysFadein_500ms\"\"Cross\"\"bg\";",
      "#MoveWait;",
      "#MsgDraw,12,\"MSG1Lay\"\"type\";",
      "――おしまい。遊んでくれてありがとう。",
      "}",
      "#InputWait;",
      "#BGMDraw\"\"\"Sound_Stop\";",
      "#TitleBack;",
  };
  return {
      {"data/scp/AppAccess.txt",
       Lines(Join({{"// a new game: the scene, then the first scene's script"}, kLayers, kMotions,
                   {"#ScpCall\"data/scp/demo_01.txt\";"}}))},
      {"data/scp/demo_01.txt", Lines(Join({{"// the first scene"}, story}))},
      {"data/scp/demo_02.txt", Lines(side)},
      {"data/scp/SceEnd_CE.txt", Lines(ending)},
      {"data/scp/layer.txt", Lines(Join({{"// the scene's layers"}, kLayers, {"#ExitScp;"}}))},
      {"data/scp/action.txt", Lines(Join({{"// the scene's motions"}, kMotions, {"#ExitScp;"}}))},
      {"data/scp/00_IF.txt", Lines(Join({{"// the message window of a replay"}, kWindow, {"#ExitScp;"}}))},
      {"data/scp/01_IF.txt", Lines(Join({{"// the message window of a resumed game"}, kWindow, {"#ExitScp;"}}))},
  };
}

}  // namespace demo
