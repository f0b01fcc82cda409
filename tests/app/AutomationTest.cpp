// The automation protocol, spoken by the real executable on a sample scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;
using test::GameProcess;

// Gives each test its own headless process on the "automation" scene, with a fixed seed and a data
// directory of its own. Tests talk to it one request and one reply at a time, so its state carries
// over from line to line within a test and never between tests.
class AutomationTest : public ::testing::Test {
 protected:
  AutomationTest()
      : dataDir_(std::filesystem::temp_directory_path() / ("flapclimb-auto-" + std::to_string(getpid()))),
        game_({"--headless", "--automation", "--seed", "3", "--scene", "automation", "--data-dir", dataDir_.string()}) {}
  ~AutomationTest() override { std::filesystem::remove_all(dataDir_); }
  // Must stay declared before game_: members are built in declaration order, and the process's
  // arguments read this path.
  std::filesystem::path dataDir_;
  GameProcess game_;
};

// One session on one clock, so the order matters: the fuse's one-second countdown starts with the
// scene, is restarted at 0.5 s and ends at 1.5 s. Each check relies on the time that the steps
// before it have used up.
TEST_F(AutomationTest, AnswersTheCoreCommandsInOrder) {
  json r = game_.Send({{"cmd", "scene"}});
  // The whole reply is compared, so an extra or a missing key fails here too.
  EXPECT_EQ(r, json({{"ok", true}, {"index", -1}, {"name", "automation"}}));

  // 30 frames must come to 0.5 s, which fixes the step at 1/60 s.
  r = game_.Send({{"cmd", "step"}, {"frames", 30}});
  ASSERT_TRUE(r["ok"]);
  EXPECT_NEAR(r["time"].get<double>(), 0.5, 1e-6);
  // Kept for later: the counts after the fuse has gone are compared with these.
  const json before = game_.Send({{"cmd", "stats"}});
  for (const char* count : {"objects", "bodies", "drawers", "sequences"})
    EXPECT_TRUE(before[count].is_number_unsigned()) << count << " in " << before;
  EXPECT_EQ(before["sequences"], 1) << "only the fuse's countdown runs";

  r = game_.Send({{"cmd", "find"}, {"tag", "Fuse"}});
  // An ASSERT, because the next lines read element 0.
  ASSERT_EQ(r["objects"].size(), 1u) << "only active objects are found: " << r;
  EXPECT_EQ(r["objects"][0]["path"], "Root/Fuse");
  EXPECT_EQ(r["objects"][0]["position"], json::array({2.0, 1.0, 5.0}));

  // The object is named by its bare name here and by its full path further down; both forms have
  // to work.
  r = game_.Send({{"cmd", "get"}, {"object", "Fuse"}, {"component", "RemoveAfter"}, {"field", "seconds"}});
  EXPECT_EQ(r["value"], 1.0);
  r = game_.Send({{"cmd", "get"}, {"component", "RemoveAfter"}, {"field", "seconds"}});
  EXPECT_EQ(r["value"], 1.0) << "without an object: the first active component of the class";

  // Restart the fuse at t = 0.5 with 1 s: it must outlive its original end at t = 1.
  r = game_.Send({{"cmd", "send"}, {"object", "Root/Fuse"}, {"message", "Restart"}, {"arg", 1.0}});
  EXPECT_EQ(r["received"], 1);
  // 0.5 + 0.75 = 1.25 s: past the original end at 1 s, but before the restarted end at 0.5 + 1 =
  // 1.5 s. The fuse is still there only if the restart replaced the first countdown.
  r = game_.Send({{"cmd", "advance"}, {"seconds", 0.75}});
  EXPECT_NEAR(r["time"].get<double>(), 1.25, 1e-6);
  EXPECT_EQ(game_.Send({{"cmd", "find"}, {"name", "Fuse"}})["objects"].size(), 1u);
  // 1.25 + 0.3 = 1.55 s, just past the restarted end, so now the fuse must be gone.
  game_.Send({{"cmd", "advance"}, {"seconds", 0.3}});
  EXPECT_EQ(game_.Send({{"cmd", "find"}, {"name", "Fuse"}})["objects"].size(), 0u);
  r = game_.Send({{"cmd", "stats"}});
  // Exactly one object fewer: the fuse went and took nothing else with it. No sequence is left, so
  // the restart did not leave the first countdown running beside the second.
  EXPECT_EQ(r["objects"], before["objects"].get<int>() - 1);
  EXPECT_EQ(r["sequences"], 0);

  // The value is sent as the whole number 4 and read back as 4.0. The json library compares
  // numbers by value, so this passes whichever kind the reply holds.
  r = game_.Send({{"cmd", "set"}, {"object", "Root/Spare"}, {"component", "RemoveAfter"}, {"field", "seconds"}, {"value", 4}});
  EXPECT_TRUE(r["ok"]) << r;
  r = game_.Send({{"cmd", "get"}, {"object", "Root/Spare"}, {"component", "RemoveAfter"}, {"field", "seconds"}});
  EXPECT_EQ(r["value"], 4.0) << "an inactive object is reachable by its path";

  // For input only the acceptance is checked here; what taps and keys do is the business of the
  // flow tests.
  EXPECT_TRUE(game_.Send({{"cmd", "tap"}})["ok"]);
  EXPECT_TRUE(game_.Send({{"cmd", "key"}, {"key", "escape"}, {"state", "down"}})["ok"]);
  EXPECT_TRUE(game_.Send({{"cmd", "key"}, {"key", "escape"}, {"state", "up"}})["ok"]);

  EXPECT_EQ(game_.Send({{"cmd", "quit"}}), json({{"ok", true}}));
  EXPECT_EQ(game_.Wait(), 0);
  // Read after Wait, when the process has ended and can add nothing more.
  EXPECT_EQ(game_.RestOfOutput(), "") << "nothing but replies on standard output";
}

// Each case pairs a raw input line with a fragment that its error must contain. All go to one
// process, so every reply also shows that the line before it did not end the session.
TEST_F(AutomationTest, BadRequestsGetAnErrorReplyAndTheSessionGoesOn) {
  // The large numbers are chosen to go wrong if they were narrowed first: 18446744073709551615 is
  // 2^64 - 1, which turns into -1 as a signed number, and 4294967305 is 2^32 + 9, which would pass
  // as 9 in 32 bits. 1e300 is finite as a double but beyond a float. The limit of 216000 frames is
  // 3600 s at 60 frames a second, the same hour that "advance" allows.
  const std::pair<std::string, std::string> cases[] = {
      {"this is not json", "one JSON object"},
      {"[1,2]", "one JSON object"},
      {R"({"frames":3})", "missing \"cmd\""},
      {R"({"cmd":"fly"})", "unknown command \"fly\""},
      {R"({"cmd":"step","frames":-1})", "\"frames\""},
      {R"({"cmd":"advance"})", "missing \"seconds\""},
      {R"({"cmd":"key","key":"f12","state":"down"})", "unknown key"},
      {R"({"cmd":"send","object":"Nobody","message":"X"})", "no object named \"Nobody\""},
      {R"({"cmd":"get","object":"Fuse","component":"MyPlayer","field":"x"})", "has no MyPlayer component"},
      {R"({"cmd":"get","object":"Fuse","component":"RemoveAfter","field":"x"})", "has no field \"x\""},
      {R"({"cmd":"set","object":"Fuse","component":"RemoveAfter","field":"seconds","value":"soon"})", "expected a number"},
      {R"({"cmd":"static","name":"Nobody.value"})", "no class-wide value"},
      // A request that could never answer, or would overflow a float or the stack, is refused.
      {R"({"cmd":"step","frames":1000000000000})", "\"frames\" must be a whole number from 0 to 216000"},
      {R"({"cmd":"step","frames":18446744073709551615})", "\"frames\" must be a whole number from 0 to 216000"},
      {R"({"cmd":"advance","seconds":1e300})", "\"seconds\" must be a number from 0 to 3600"},
      {R"({"cmd":"place","object":"Fuse","position":[1e300,0,0]})", "\"position\" is [x, y, z], each from"},
      {R"({"cmd":"send","object":"Fuse","message":"Restart","arg":4294967305})", "must fit in 32 bits"},
      {R"({"cmd":"set","object":"Fuse","component":"RemoveAfter","field":"seconds","value":1e300})", "is outside"},
      {R"({"cmd":"set","object":"Fuse","component":"RemoveAfter","field":"seconds","value":)" + std::string(100000, '[') +
           std::string(100000, ']') + "}",
       "nested deeper than 100 levels"},
  };
  for (const auto& [line, message] : cases) {
    // SendLine passes the text as it stands, since a line that is not JSON cannot be built as a
    // json value. The parse is told not to throw, so a malformed reply comes back as discarded and
    // is reported with the line that caused it.
    const json r = json::parse(game_.SendLine(line), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << line;
    EXPECT_EQ(r["ok"], false) << line;
    // A reply without "error" gives an empty text, in which the fragment is not found, so the case
    // fails with a message and does not throw.
    EXPECT_NE(r.value("error", "").find(message), std::string::npos) << line << " -> " << r;
  }
  EXPECT_TRUE(game_.Send({{"cmd", "scene"}})["ok"]);
  // No "quit" is sent, unlike in the test above: here the session has to end because its input
  // does.
  EXPECT_EQ(game_.Wait(), 0) << "end of input ends the session cleanly";
}

// Stands outside the fixture because it needs the "demo" scene. Its directory also receives the
// screenshot, so it is created before the process starts.
TEST(AutomationDemoTest, ListsAndPressesButtonsAndSavesScreenshots) {
  const auto dir = std::filesystem::temp_directory_path() / ("flapclimb-demo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  GameProcess game({"--headless", "--automation", "--scene", "demo", "--data-dir", dir.string()});
  const json buttons = game.Send({{"cmd", "buttons"}});
  ASSERT_EQ(buttons["buttons"].size(), 2u) << buttons;
  EXPECT_EQ(buttons["buttons"][0]["path"], "Canvas/Menu/Play");
  EXPECT_EQ(buttons["buttons"][0]["calls"][0]["text"], "Sparks.Emit(30)");
  EXPECT_EQ(buttons["buttons"][1]["interactable"], false);

  EXPECT_EQ(game.Send({{"cmd", "click"}, {"path", "Canvas/Menu/Play"}})["pressed"], true);
  // Two kinds of refusal: a button that exists but is not interactable answers with "pressed"
  // false, while a path that leads nowhere is an error with "ok" false.
  EXPECT_EQ(game.Send({{"cmd", "click"}, {"path", "Canvas/Menu/Shop"}})["pressed"], false) << "not interactable";
  EXPECT_EQ(game.Send({{"cmd", "click"}, {"path", "Canvas/Nowhere"}})["ok"], false);

  game.Send({{"cmd", "step"}, {"frames", 3}});
  const auto shot = dir / "frame.png";
  const json reply = game.Send({{"cmd", "screenshot"}, {"file", shot.string()}});
  EXPECT_EQ(reply["width"], 720);
  EXPECT_EQ(reply["height"], 1280);
  ASSERT_TRUE(std::filesystem::exists(shot));
  // PNG shrinks a picture of one colour to very little, so the file size tells a drawn scene from
  // a blank one without comparing pixels.
  EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "a drawn frame, not an empty image";
  game.Send({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
